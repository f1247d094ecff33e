// The application: the trainer's main window, which hands over to the battle when the learner
// enters it. The process ends when the learner leaves the trainer or the battle.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "game/shell/program/battle_program.h"
#include "platform/process/process_root.h"
#include "trainer/boot/trainer_app.h"
#include "trainer/core/chinese_qt.h"

namespace {

constexpr char kUsage[] =
    "Usage: wordtank [options]\n"
    "The vocabulary trainer: pick a word book and a unit, hear its words read aloud, take a\n"
    "dictation, and enter the tank battle from its menu.\n"
    "\n"
    "Options:\n"
    "  -h, --help    print this and exit\n"
    "Qt's own options (-platform NAME, -display DISPLAY and others) are taken as well.\n"
    "\n"
    "Environment:\n"
    "  WORDTANK_HOME  the program folder: book list, word books, settings, marks and sounds\n"
    "                 (default: the folder of this program)\n";

}  // namespace

int main(int argc, char** argv) {
    // Read before anything starts, so that it needs no display.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    // The character's windows need X11 (shaped, always on top, never focused): under Wayland run
    // through XWayland.
    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, for the whole run
    QApplication::setApplicationName(QStringLiteral("wordtank"));
    // The main window closes when the battle takes over; the process ends only when asked to.
    QApplication::setQuitOnLastWindowClosed(false);
    trainer::UseChineseFont(app);
    trainer::UseChineseQtTexts(app);
    shell::RegisterBattleProgram(root.mixer());

    trainer::TrainerApp trainerApp(root.mixer(), root.speech());
    if (!trainerApp.Start())
        return 1;
    return app.exec();
}
