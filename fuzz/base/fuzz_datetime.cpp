// Date and time texts from arbitrary bytes; a text that parses is formatted again.
#include "platform/base/COleDateTime.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    COleDateTime t;
    if (t.ParseDateTime(text.c_str()) && t.GetStatus() == COleDateTime::valid) {
        (void)t.Format("%Y-%m-%d %H:%M:%S %A %B %j %#d");
        (void)t.Format();
    }
    return 0;
}
