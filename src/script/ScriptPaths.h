#pragma once
// The gate of every script entry that takes a path, in every object (app, xform, xmain, the
// shape hosts), reading or writing: the path goes through ResolveInsideProgramFolder
// (platform/sys/Paths.h), relative to the folder the entry reads its names from, and the entry
// acts on the path the gate hands back, never on the text as the script gave it. A path that
// leads out of the program folder ends the entry with one script error, the same from every
// entry: "Permission denied: <object>.<entry> works inside the program folder only, ...".
#include "platform/base/CString.h"

#include <QString>

namespace scriptpaths {

// The resolved path in the project code page (for the library's operations that take a
// CString), or the entry raises the error
CString Inside(const char* object, const char* entry, const CString& path, const CString& base = CString());
// The same in the file system's form (for the open helper and Qt)
QString InsideNative(const char* object, const char* entry, const CString& path, const CString& base = CString());

} // namespace scriptpaths
