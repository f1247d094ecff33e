// The application: the trainer's main window, which hands over to the battle when the learner
// enters it. The process ends when the learner leaves the trainer or the battle.
#include <QApplication>
#include <QFont>

#include <cstdlib>

#include "game/shell/program/battle_program.h"
#include "platform/process/process_root.h"
#include "trainer/boot/trainer_app.h"
#include "trainer/core/chinese_qt.h"

namespace {

// Chinese captions everywhere need a CJK face; Latin text keeps the same one for an even look.
void UseChineseFont(QApplication& app) {
    QFont font = app.font();
    font.setFamilies({QStringLiteral("WenQuanYi Micro Hei"), QStringLiteral("Noto Sans CJK SC"),
                      QStringLiteral("Droid Sans Fallback")});
    if (font.pointSizeF() < 10)
        font.setPointSizeF(10);
    app.setFont(font);
}

}  // namespace

int main(int argc, char** argv) {
    // The character's windows need X11 (shaped, always on top, never focused): under Wayland run
    // through XWayland.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, for the whole run
    QApplication::setApplicationName(QStringLiteral("wordtank"));
    // The main window closes when the battle takes over; the process ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseFont(app);
    trainer::UseChineseQtTexts(app);
    shell::RegisterBattleProgram(root.mixer());

    trainer::TrainerApp trainerApp(root.mixer(), root.speech());
    if (!trainerApp.Start())
        return 1;
    return app.exec();
}
