// Toolbox page files from arbitrary bytes; a page that loads is saved again.
#include "../FuzzGuiApp.h"
#include "korvane/QZToolBoxPage.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStartGuiApp("fuzz_toolbox_page");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Declared outside the try block so that the page outlives the load and can be stored again
    // below.
    CQZToolBoxPage page;
    try {
        CMemFile mem(data, UINT(size));
        CArchive ar(&mem, CArchive::load);
        ar.m_strFileName = "fuzz.tbx";
        page.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        // A stream rejected with an exception ends the run here, so only a page whose load
        // finished is stored.
        return 0;
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    page.Serialize(ar);
    ar.Close();
    return 0;
}
