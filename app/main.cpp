// The application: the trainer's main window, which hands over to the battle when the learner
// enters it. The process ends when the learner leaves the trainer or the battle.
//
//   wordtank            the trainer; its enter button saves the settings and ends the program
//   wordtank --battle   the trainer, and its enter button starts the battle
#include <QApplication>
#include <QFont>

#include <cstdlib>

#include "game/shell/program/battle_program.h"
#include "trainer/boot/trainer_app.h"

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
    // The sound library would otherwise take over SIGINT and SIGTERM and the process would not end
    // on them.
    setenv("SDL_NO_SIGNAL_HANDLERS", "1", 0);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("wordtank"));
    // The main window closes when the battle takes over; the process ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);
    UseChineseFont(app);
    if (QApplication::arguments().contains(QStringLiteral("--battle")))
        shell::RegisterBattleProgram();

    trainer::TrainerApp trainerApp;
    if (!trainerApp.Start())
        return 1;
    return app.exec();
}
