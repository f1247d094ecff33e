/*
 * Delivers pending Qt events once per call and, while RestWhile returns true, sleeps and then
 * delivers once more.
 */
#include "game/shell/input/event_pump.h"

#include <QCoreApplication>
#include <chrono>
#include <thread>

namespace shell {

void QtEventPump::DoEvents() {
    // Without an application object the call does nothing.
    if (!QCoreApplication::instance())
        return;
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    if (RestWhile && RestWhile()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(restMilliseconds));
        // This second pass delivers whatever arrived during the sleep.
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

}  // namespace shell
