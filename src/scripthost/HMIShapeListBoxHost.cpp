#include "scripthost/HMIShapeListBoxHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/HMIAdvanceListBoxShape.h"
#include "shapes/controls/HMIListBoxEx.h"

REGISTER_SHAPE_HOST(CHMIShapeListBoxHost, "Quillmark.HMIShapeListBoxHost", "{570EAA71-2004-45EB-BD24-7D14A7780D08}",
                    "{E080CC73-5870-4DA4-865B-3F5D72570057}")

namespace {

// The list of the bound list box shape, while its window exists
CHMILISTBOXEx* ListOf(const CHMIShapeHostBase& host)
{
    auto* shape = CHMIShapeHostBase::ShapeAs<CHMIAdvanceListBoxShape>(host);
    return shape ? shape->GetListBox() : nullptr;
}

} // namespace

const CHMIShapeHostBase::Levels& CHMIShapeListBoxHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using L = CHMILISTBOXEx;
        const auto deleteItem = +[](L& l, LONG i) { l.DeleteString(UINT(i)); };
        const auto insertItem = +[](L& l, LONG i, CString text) { l.InsertSystemColorItem(int(i), text); };
        t.Method("ListDeleteAllItems", VT_EMPTY, {}, &ListOf, +[](L& l) { l.ResetContent(); })
            .Method("ListDeleteColumn", VT_EMPTY, {VT_I4}, &ListOf, deleteItem)
            .Method("ListDeleteItem", VT_EMPTY, {VT_I4}, &ListOf, deleteItem)
            .Method("ListGetItemCount", VT_I4, {}, &ListOf, +[](L& l) { return LONG(l.GetCount()); })
            .Method("ListGetItemText", VT_BSTR, {VT_I4, VT_I4}, &ListOf,
                    +[](L& l, LONG i, LONG) {
                        CString text;
                        l.GetText(int(i), text); // outside the list: empty
                        return text;
                    })
            .Method("ListInsertColumn", VT_EMPTY, {VT_I4, VT_BSTR}, &ListOf, insertItem)
            .Method("ListInsertItem", VT_EMPTY, {VT_I4, VT_BSTR}, &ListOf, insertItem)
            // Kept for the scripts that call it: no list operation stands behind it
            .Method("ListSetItemText", VT_EMPTY, {VT_I4, VT_I4, VT_BSTR}, &ListOf, +[](L&, LONG, LONG, CString) {})
            .Method("ListUpdate", VT_EMPTY, {VT_I4}, &ListOf, +[](L& l, LONG) { l.UpdateWindow(); })
            .Method("ListGetItemData", VT_I4, {VT_I4}, &ListOf, +[](L& l, LONG i) { return LONG(l.GetItemData(int(i))); })
            .Method("ListSetItemData", VT_EMPTY, {VT_I4, VT_I4}, &ListOf,
                    +[](L& l, LONG i, LONG v) { l.SetItemData(int(i), DWORD_PTR(DWORD(v))); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
