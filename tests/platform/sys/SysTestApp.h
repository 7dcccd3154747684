#pragma once
// One QCoreApplication for the tests of this folder that need an event loop
#include <QCoreApplication>

inline QCoreApplication* EnsureCoreApp()
{
    if (!QCoreApplication::instance()) {
        static int argc = 1;
        static char name[] = "test_platform_sys";
        static char* argv[] = {name, nullptr};
        static QCoreApplication* app = new QCoreApplication(argc, argv);
        return app;
    }
    return QCoreApplication::instance();
}
