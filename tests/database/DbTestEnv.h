#pragma once
// The database tests use the ODBC layer's private driver-manager folder (odbc.ini, driver list).
#include "../platform/odbc/OdbcTestEnv.h"
