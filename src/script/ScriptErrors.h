#pragma once
// Errors the script objects raise into the calling script.
#include "platform/automation/Dispatch.h"

namespace scripterrors {

constexpr SCODE kNotAvailable = static_cast<SCODE>(0x80004001u);   // E_NOTIMPL
constexpr SCODE kPermissionDenied = static_cast<SCODE>(0x800A0046u); // the languages' error 70

// Raises "<object>.<entry> is not available in the run-time player"
[[noreturn]] void RaiseNotAvailable(const char* object, const QString& entry);
[[noreturn]] void RaisePermissionDenied(const char* object, const char* entry);

} // namespace scripterrors
