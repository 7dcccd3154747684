#include "Support.h"

// Registered before gtest_main runs the tests.
static ::testing::Environment* const g_qt = ::testing::AddGlobalTestEnvironment(new gdiplus_test::QtEnvironment);
