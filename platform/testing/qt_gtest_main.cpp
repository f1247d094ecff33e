#include <gtest/gtest.h>
#include <QApplication>

#include "platform/testing/test_process.h"

namespace {
process::ProcessRoot* g_root = nullptr;
}

namespace testprocess {

process::ProcessRoot& Root() {
    return *g_root;
}

}  // namespace testprocess

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, as the application has them
    g_root = &root;
    ::testing::InitGoogleTest(&argc, argv);
    const int result = RUN_ALL_TESTS();
    // Windows the tests closed with deleteLater() wait for an event loop that no longer runs:
    // delete them now. Left pending, the queued deletion keeps them reachable, so the leak check
    // at exit would see neither them nor what their destructors fail to free.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    g_root = nullptr;
    return result;
}
