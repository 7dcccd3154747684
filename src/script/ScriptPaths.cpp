/*
 * Resolves a path from a script against the program folder, or ends the entry with a script error;
 * both forms share the one check in InsideNative.
 */
#include "script/ScriptPaths.h"

#include "platform/sys/Paths.h"
#include "script/ObjectErrors.h"

namespace scriptpaths {

QString InsideNative(const char* object, const char* entry, const CString& path, const CString& base)
{
    QString resolved;
    if (!ResolveInsideProgramFolder(path, base, resolved))
        scripterrors::RaiseOutsideProgramFolder(object, entry, path);
    // Reached only with a resolved path, because the raise does not return.
    return resolved;
}

CString Inside(const char* object, const char* entry, const CString& path, const CString& base)
{
    return FromNativePath(InsideNative(object, entry, path, base));
}

} // namespace scriptpaths
