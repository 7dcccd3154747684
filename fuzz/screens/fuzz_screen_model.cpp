// Screen files from arbitrary bytes into a model that already shows a screen. A stream that
// fails must leave that screen exactly as it was; one that loads must save, load and save again
// to the same bytes.
#include "../FuzzGuiApp.h"
#include "app/YjgFileObj.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "screens/ExtDataModel.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {
std::vector<BYTE> Save(CExtDataModel& m)
{
    CMemFile f;
    CArchive ar(&f, CArchive::store);
    m.Serialize(ar);
    ar.Close();
    return f.Detach();
}

bool Load(CExtDataModel& m, const BYTE* data, size_t size)
{
    try {
        CMemFile mem(data, UINT(size));
        CArchive ar(&mem, CArchive::load);
        ar.m_strFileName = "fuzz.yjg";
        m.Serialize(ar);
        return true;
    } catch (const CException&) {
        return false;
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzStartGuiApp("fuzz_screen_model");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    CExtDataModel model;
    model.AddShapeByTypeNew(900, CRect(0, 0, 40, 40));
    model.SetBackImage("old.png", 3);
    auto* t = new CConditionObj;
    t->ConditionExpressionValue = "old";
    model.AddTrigger(t);
    const std::vector<BYTE> before = Save(model);
    if (!Load(model, data, size)) {
        if (Save(model) != before)
            std::abort();  // a failed load changed the screen
        return 0;
    }
    const std::vector<BYTE> first = Save(model);
    CExtDataModel again;
    if (!Load(again, first.data(), first.size()) || Save(again) != first)
        std::abort();  // what was saved does not read back the same
    return 0;
}
