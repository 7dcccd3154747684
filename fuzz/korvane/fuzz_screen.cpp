// Screen streams (the diagram library's part of a screen file) from arbitrary bytes; a model
// that loads is drawn once, exported as SVG and saved again.
#include "../FuzzGuiApp.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZPCanvasCore.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>

#include <cstdint>
#include <cstdlib>

// Drawing text loads fonts through fontconfig, which keeps allocations it no longer points to
// for the life of the process; they are its own, not the screen's.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStartGuiApp("fuzz_screen");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CQZDataModel model;
    try {
        CMemFile mem(data, UINT(size));
        CArchive ar(&mem, CArchive::load);
        ar.m_strFileName = "fuzz.yjg";
        int flags = 0;
        model.SerializeS2(ar, flags);
        ar.Close();
    } catch (const CException&) {
        return 0;
    }
    QImage image(320, 240, QImage::Format_ARGB32);
    {
        CQZPCanvasCore canvas;
        canvas.SetCurrentModel(&model);
        CDC dc(&image);
        canvas.Draw(&dc);
        canvas.SetCurrentModel(nullptr);
    }
    CString svg;
    model.ExportShapesToSVG(svg);
    CMemFile out;
    CArchive ar(&out, CArchive::store);
    int flags = 0;
    model.SerializeS2(ar, flags);
    ar.Close();
    return 0;
}
