// Toolbox page files from arbitrary bytes; a page that loads is saved again.
#include "korvane/QZToolBoxPage.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    static int argc = 1;
    static char name[] = "fuzz_toolbox_page";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQZToolBoxPage page;
    try {
        CMemFile mem(data, UINT(size));
        CArchive ar(&mem, CArchive::load);
        ar.m_strFileName = "fuzz.tbx";
        page.Serialize(ar);
        ar.Close();
    } catch (const CException&) {
        return 0;
    }
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    page.Serialize(ar);
    ar.Close();
    return 0;
}
