// wordtank_help PAGE: the trainer's help window, in a process of its own (help_viewer.h). The
// trainer starts it with its help page when the desktop cannot open the page; run by hand, it
// shows the page named.
#include <unistd.h>

#include <QApplication>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/process/self_limits.h"
#include "trainer/core/chinese_qt.h"
#include "trainer/help/help_viewer.h"
#include "trainer/help/viewer_limits.h"

namespace {

constexpr char kUsage[] =
    "Usage: wordtank_help PAGE\n"
    "Shows the help page PAGE (an HTML file on this computer) in the trainer's own help window.\n"
    "Each line read on standard input names a page to show next; once a page is drawn, a line\n"
    "saying so is written on standard output. Esc closes the window.\n"
    "\n"
    "Options:\n"
    "  -h, --help    print this and exit\n";

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "%s: give one page to show\n\n%s", trainer::kHelpViewerName, kUsage);
        return 2;
    }
    // What the viewer writes goes to the trainer, which may be gone.
    std::signal(SIGPIPE, SIG_IGN);
    process::SelfLimiter limiter(trainer::HelpViewerLimits());

    if (std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QString::fromLatin1(trainer::kHelpViewerName));
    trainer::UseChineseFont(app);
    trainer::UseChineseQtTexts(app);
    trainer::HelpViewer viewer(STDIN_FILENO, STDOUT_FILENO, [&limiter] { limiter.Beat(); });
    viewer.Show(QString::fromLocal8Bit(argv[1]));
    return app.exec();
}
