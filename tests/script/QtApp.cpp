// The JScript engine needs an application object; the test program has no main of its own.
#include <QCoreApplication>

namespace {
int g_argc = 1;
char g_name[] = "test_script";
char* g_argv[] = {g_name, nullptr};
const QCoreApplication* const g_app = new QCoreApplication(g_argc, g_argv);
} // namespace
