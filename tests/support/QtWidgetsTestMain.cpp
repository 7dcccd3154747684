// The Qt application of a widget test program: offscreen, with message boxes and file dialogs
// that take their default answer at once and a player that never ends its offscreen run by
// itself. Linked into the program beside GoogleTest's own main.
#include <QApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        setenv("QUILLMARK_ANSWER", "default", 1);
        setenv("QUILLMARK_OFFSCREEN_SECONDS", "0", 1);
        static int argc = 1;
        static char name[] = "quillmark-test";
        static char* argv[] = {name, nullptr};
        m_app = new QApplication(argc, argv);
        m_app->setQuitOnLastWindowClosed(false);
    }
    void TearDown() override
    {
        QCoreApplication::processEvents();
        delete m_app;
    }

private:
    QApplication* m_app = nullptr;
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
} // namespace
