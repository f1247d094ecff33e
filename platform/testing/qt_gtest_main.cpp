#include <gtest/gtest.h>
#include <QApplication>

#include "platform/process/process_root.h"

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    process::ProcessRoot root;  // the mixer and the speech session, as the application has them
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
