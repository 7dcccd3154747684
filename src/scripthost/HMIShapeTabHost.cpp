/*
 * Gives scripts the tabs of a tab shape, with each row passing its arguments to one method of the
 * shape; the rows are built once, after the common entries.
 */
#include "scripthost/HMIShapeTabHost.h"

#include "korvane/QZTabShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeTabHost, "Probex.HMIShapeTabHost", "{61C2A51C-0921-48A1-B69F-787ED2497CCB}",
                    "{85930F3A-9848-47E4-8570-1E31BE2CF528}")

const CHMIShapeHostBase::Levels& CHMIShapeTabHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        // ShapeAs serves as the getter of all four rows and gives null when the bound shape is no
        // tab shape.
        const auto tab = &ShapeAs<CQZTabShape>;
        using T = CQZTabShape;
        // Tabs are added and removed by their text, but the active page is chosen by number.
        t.Method("GetTabCount", VT_I2, {}, tab, +[](T& s) { return s.GetTabCount(); })
            .Method("AddTab", VT_EMPTY, {VT_BSTR}, tab, +[](T& s, CString text) { s.AddTab(text); })
            .Method("RemoveTab", VT_EMPTY, {VT_BSTR}, tab, +[](T& s, CString text) { s.RemoveTab(text); })
            .Method("SetActiveTabPage", VT_EMPTY, {VT_I2}, tab, +[](T& s, short page) { s.SetActiveTabPage(int(page)); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
