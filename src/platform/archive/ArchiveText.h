#pragma once
// The one place where the archive meets character sets: strings that the designer stored with
// 16-bit characters are turned into the project code page, in which every CString of the
// player holds its bytes.
#include "platform/base/Types.h"

#include <cstddef>
#include <string>

namespace ArchiveText {

// nChars UTF-16LE code units at p, converted into the project code page. Characters that the
// code page cannot hold become '?', as the system's own conversion does.
std::string Utf16ToCodePage(const BYTE* p, std::size_t nChars);

} // namespace ArchiveText
