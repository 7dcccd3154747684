#include "scripthost/HMIShapeOstrelHost.h"

#include "korvane/QZPOstrelBaseShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeOstrelHost, "Probex.HMIShapeOstrelHost", "{42B0C6F7-E478-4507-A06E-FE9AADBC63F3}",
                    "{18AECDEE-25C4-4C12-B0A5-4977FB370790}")

const CHMIShapeHostBase::Map& CHMIShapeOstrelHost::OstrelEntries()
{
    static const Map map = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        const auto form = &CHMIShapeHostBase::AsOstrelShape;
        using O = CQZPOstrelBaseShape;
        t.Method("SetEditText", VT_EMPTY, {VT_BSTR}, form, +[](O& s, CString text) { s.SetEditText(text.GetString()); })
            .Method("GetCurrentText", VT_BSTR, {}, form, +[](O& s) { return s.GetCurrentText(); })
            .Method("SetCurrentText", VT_EMPTY, {VT_BSTR}, form, +[](O& s, CString text) { s.SetCurrentText(text); })
            .Method("GetChoiceList", VT_BSTR, {}, form, +[](O& s) { return s.GetChoiceList(); })
            .Method("SetChoiceList", VT_EMPTY, {VT_BSTR}, form, +[](O& s, CString list) { s.SetChoiceList(list); });
        return t.Take();
    }();
    return map;
}

const CHMIShapeHostBase::Levels& CHMIShapeOstrelHost::StaticChain()
{
    static const Map own = Map().Append(CommonEntries()).Append(OstrelEntries());
    static const Levels levels = BoundChain(own);
    return levels;
}
