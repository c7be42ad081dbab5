// Test entry point: one QApplication for the whole program, offscreen unless told otherwise.
// The offscreen screen is given the size of a common desktop (1920 x 1080 at 96 dpi) so
// that the zoomed screens fit on it as they would on a real one.
#include <gtest/gtest.h>
#include <QApplication>
#include <QDir>
#include <QFile>

int main(int argc, char** argv) {
    QString config;
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        config = QDir::temp().filePath(
            QStringLiteral("kestrava-screen-tests-%1.json").arg(QCoreApplication::applicationPid()));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920, "height": 1080,)"
                       R"( "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + QFile::encodeName(config));
        } else {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
    }
    QApplication app(argc, argv);
    if (!config.isEmpty()) {
        // Programs the tests start (the real program) get the plain offscreen screen: the
        // file is gone once the application has read it.
        QFile::remove(config);
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
