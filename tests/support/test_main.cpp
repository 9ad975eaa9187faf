// Test entry point shared by every suite. Listing tests (done at build time by
// gtest_discover_tests) must not create a Qt application: there may be no
// display, and nothing needs one to print test names.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#ifdef VANTELO_GUI_TESTS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--gtest_list_tests") == 0)
            return RUN_ALL_TESTS();
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    TestApplication app(argc, argv);
    TestApplication::setApplicationName(QStringLiteral("vantelo"));
    return RUN_ALL_TESTS();
}
