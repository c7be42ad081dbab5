// Test entry point: one QApplication for the whole program, offscreen unless told otherwise.
#include <QApplication>
#include <gtest/gtest.h>

#include "app/batch.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Batches run here start their workers from the program, not from this test binary.
    kestrava::app::SetWorkerProgram(QStringLiteral(KESTRAVA_PROGRAM));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
