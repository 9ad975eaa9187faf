// Test entry point shared by every suite. Listing tests (done at build time by
// gtest_discover_tests) must not create a Qt application: there may be no
// display, and nothing needs one to print test names.
#include <gtest/gtest.h>

#include <QByteArray>
#include <QFileInfo>
#include <QStandardPaths>

#include <cstdio>
#include <cstring>
#include <memory>

#ifdef VANTELO_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

namespace {

// The tests run the program's `shutdown` for real, and this machine may run
// them as root: whoever starts a test executable (ctest or a person), the
// recording stand-in comes first on PATH, and nothing runs when `shutdown`
// would still resolve to anything else.
bool putShutdownStandInFirst()
{
    const QByteArray folder = VANTELO_SOURCE_DIR "/tests/support/bin";
    const QByteArray path = qgetenv("PATH");
    if (!path.startsWith(folder + ':') && path != folder)
        qputenv("PATH", path.isEmpty() ? folder : folder + ':' + path);
    const QString found = QFileInfo(QStandardPaths::findExecutable(QStringLiteral("shutdown"))).canonicalFilePath();
    const QString standIn = QFileInfo(QString::fromLocal8Bit(folder + "/shutdown")).canonicalFilePath();
    if (!standIn.isEmpty() && found == standIn)
        return true;
    std::fprintf(stderr, "refusing to run: `shutdown` resolves to \"%s\", not the recording stand-in %s/shutdown\n",
                 qPrintable(found), folder.constData());
    return false;
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (!putShutdownStandInFirst())
        return 1;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("vantelo"));
    return RUN_ALL_TESTS();
}
