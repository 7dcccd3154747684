// The Qt application of a test program (QtTestApp.h): offscreen, with message boxes and file
// dialogs that take their default answer at once and a player that never ends its offscreen
// run by itself. Linked into the program beside GoogleTest's own main.
#include "QtTestApp.h"

#include <gtest/gtest.h>

#include <cstdlib>

#if __has_include(<QApplication>)
#include <QApplication>
using TestApplication = QApplication;
#elif __has_include(<QGuiApplication>)
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#else
using TestApplication = QCoreApplication;
#endif

#include <clocale>

namespace qmtest {

QCoreApplication& EnsureQtApp()
{
    if (QCoreApplication* app = QCoreApplication::instance())
        return *app;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("QUILLMARK_ANSWER", "default", 1);
    setenv("QUILLMARK_OFFSCREEN_SECONDS", "0", 1);
    static int argc = 1;
    static char name[] = "quillmark-test";
    static char* argv[] = {name, nullptr};
    auto* app = new TestApplication(argc, argv);
    // As the player does: Qt sets the process locale, numbers stay in the C locale's form
    std::setlocale(LC_NUMERIC, "C");
#if __has_include(<QGuiApplication>)
    app->setQuitOnLastWindowClosed(false);
#endif
    return *app;
}

} // namespace qmtest

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { qmtest::EnsureQtApp(); }
    void TearDown() override
    {
        // Windows and timers the tests left go while Qt is still whole
        QCoreApplication::processEvents();
        delete QCoreApplication::instance();
    }
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
