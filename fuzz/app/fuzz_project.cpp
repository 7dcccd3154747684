// Project-file reader: arbitrary bytes loaded into a workspace from a memory archive. A load
// either succeeds or fails with a message; the workspace must stay usable either way (it is
// saved again after every input).
#include "app/WorkSpaceObj.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static CWorkSpaceObj* workspace = new CWorkSpaceObj;
    if (workspace->OpenFromMemory(data, size, "fuzz.qpj")) {
        // What was read must be writable and read back the same.
        std::vector<BYTE> saved = workspace->SaveToMemory();
        CWorkSpaceObj again;
        if (!again.OpenFromMemory(saved.data(), saved.size(), "fuzz-saved.qpj"))
            __builtin_trap();
        if (again.SaveToMemory() != saved)
            __builtin_trap();
    } else if (workspace->GetLastFileError().IsEmpty()) {
        __builtin_trap();
    }
    return 0;
}
