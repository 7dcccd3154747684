// Tag tables and free-form CSV rows from arbitrary bytes.
#include "FuzzFile.h"
#include "app/HMICsvFile.h"
#include "app/WorkSpaceObj.h"

#include <cstdint>

// The same bytes go to two readers: the row reader from memory, then the tag table through a file.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (std::FILE* f = fmemopen(const_cast<uint8_t*>(data), size, "rb")) {
        CHMICsvFile csv(f);
        csv.SetColumns(-1);
        // The cap on rows bounds the time one input can take in this loop.
        for (int rows = 0; rows < 1000 && csv.ReadRow(); ++rows) {
            double d;
            LONG n;
            csv.GetDouble(0, d);
            csv.GetLong(1, n);
        }
        std::fclose(f);
    }
    const FuzzFile file("fuzz-tagcsv", data, size);
    CWorkSpaceObj ws;
    ws.ReadTagCsv(file.Path());
    return 0;
}
