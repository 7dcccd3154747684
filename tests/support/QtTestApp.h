#pragma once
// The Qt application object of a test program: one per program, offscreen, made before the
// first test by the test environment in QtTestApp.cpp, which a program takes in by adding
// ${QM_QT_TEST_MAIN} to its SOURCES. It is a QApplication where the program links Qt
// Widgets, a QGuiApplication where it links Qt Gui only, and a QCoreApplication otherwise.
// Code that needs it earlier (a static initialiser, a helper called from anywhere) reaches it
// through EnsureQtApp(), which makes it then.
#include <QCoreApplication>

namespace qmtest {

QCoreApplication& EnsureQtApp();

} // namespace qmtest
