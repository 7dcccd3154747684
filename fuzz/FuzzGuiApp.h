// The offscreen Qt application of a fuzz target that draws: made once and never destroyed.
// Qt's per-thread font caches are torn down before a static application would be, and the
// font faces they hold would then show as leaks at exit.
#pragma once

#include <QGuiApplication>

#include <cstdlib>

inline void FuzzStartGuiApp(const char* name)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char* argv[] = {const_cast<char*>(name), nullptr};
    static QGuiApplication* app = new QGuiApplication(argc, argv);
    (void)app;
}
