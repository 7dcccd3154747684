#pragma once
// Errors the script objects raise into the calling script. The error numbers and texts both
// languages share are the script control's (platform/scriptctl/ScriptErrors.h).
#include "platform/automation/Dispatch.h"
#include "platform/base/CString.h"
#include "platform/scriptctl/ScriptErrors.h"

namespace scripterrors {

constexpr SCODE kNotAvailable = static_cast<SCODE>(0x80004001u);   // E_NOTIMPL
constexpr SCODE kPermissionDenied = scriptctl::LanguageError(scriptctl::err::PermissionDenied);
constexpr SCODE kInvalidCall = scriptctl::LanguageError(scriptctl::err::InvalidCall);

// Raises "<object>.<entry> is not available in the run-time player"
[[noreturn]] void RaiseNotAvailable(const char* object, const QString& entry);
[[noreturn]] void RaisePermissionDenied(const char* object, const char* entry);
// Raises "Invalid procedure call or argument: <object>.<entry> names an ODBC driver by its name
// in the driver list, never by a library: <driver>"
[[noreturn]] void RaiseDriverNotByName(const char* object, const char* entry, const CString& driver);
// Raises "Permission denied: <object>.<entry> works inside the program folder only: <path>"
[[noreturn]] void RaiseOutsideProgramFolder(const char* object, const char* entry, const CString& path);
// Raises "Permission denied: <object>.<entry> starts programs of the program folder only, or
// those the setting shell/allowed_programs names: <path>"
[[noreturn]] void RaiseProgramNotAllowed(const char* object, const char* entry, const CString& path);

} // namespace scripterrors
