// Text drawing needs the Qt application object, made once for the whole suite.
#include <QGuiApplication>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {
class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        setenv("QT_QPA_PLATFORM", "offscreen", 0);
        static int argc = 1;
        static char name[] = "test_screens_linkshapes";
        static char* argv[] = {name, nullptr};
        m_app = new QGuiApplication(argc, argv);
    }
    void TearDown() override { delete m_app; }

private:
    QGuiApplication* m_app = nullptr;
};
const auto* const g_env = ::testing::AddGlobalTestEnvironment(new QtEnvironment);
}
