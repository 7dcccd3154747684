#pragma once
// The driver manager's headers, made to sit beside our Types.h: the Windows names they would
// define are ours already (with Win32 sizes), so only the ones we lack are supplied here.
// Include this, never <sql.h> directly, and only from .cpp files.
#include "platform/base/Types.h"

#ifndef ALREADY_HAVE_WINDOWS_TYPE
#define ALREADY_HAVE_WINDOWS_TYPE 1
#endif
#ifndef FAR
#define FAR
#endif
#ifndef CALLBACK
#define CALLBACK
#endif
#ifndef SQL_API
#define SQL_API
#endif
using CHAR = char;
using HWND = void*;
using SQLHWND = void*;
using UCHAR = unsigned char;
using SCHAR = signed char;
using SQLSCHAR = signed char;
using SDWORD = int;
using UDWORD = unsigned int;
using SWORD = short;
using UWORD = unsigned short;
using SLONG = long;
using SSHORT = short;
using SDOUBLE = double;
using LDOUBLE = double;
using SFLOAT = float;
using PTR = void*;
using RETCODE = short;
using LPDWORD = DWORD*;

#include <sql.h>
#include <sqlext.h>
