#include "scripthost/HMIShapeListCtrlHost.h"

#include "charts/HMIListCtrlShape.h"
#include "charts/HMIRecordListCtrl.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeListCtrlHost, "Probex.HMIShapeListCtrlHost", "{7375489A-98E3-4A5F-96E0-5B51B5D104C1}",
                    "{9082DD3C-09B5-43F7-94D3-EC5E9A10E517}")

namespace {

using L = CHMIRecordListCtrl;

// The list of the bound record list shape, while its window exists
L* ListOf(const CHMIShapeHostBase& host)
{
    auto* shape = CHMIShapeHostBase::ShapeAs<CHMIListCtrlShape>(host);
    return shape ? shape->GetListCtrl() : nullptr;
}

} // namespace

const CHMIShapeHostBase::Levels& CHMIShapeListCtrlHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        t.Method("ListDeleteAllItems", VT_EMPTY, {}, &ListOf, +[](L& l) { l.DeleteAllItems(HMI_ROW_ANY); })
            .Method("ListDeleteColumn", VT_EMPTY, {VT_I4}, &ListOf, +[](L& l, LONG col) { l.DeleteColumn(int(col)); })
            .Method("ListDeleteItem", VT_EMPTY, {VT_I4}, &ListOf, +[](L& l, LONG row) { l.DeleteItem(int(row), FALSE); })
            .Method("ListGetItemCount", VT_I4, {}, &ListOf, +[](L& l) { return LONG(l.GetItemCount(HMI_ROW_ANY)); })
            .Method("ListGetItemText", VT_BSTR, {VT_I4, VT_I4}, &ListOf,
                    +[](L& l, LONG row, LONG col) { return l.GetItemText(int(row), int(col)); })
            .Method("ListInsertColumn", VT_EMPTY, {VT_I4, VT_BSTR}, &ListOf,
                    +[](L& l, LONG col, CString heading) { l.InsertColumn(int(col), heading, LVCFMT_LEFT, -1, -1); })
            .Method("ListInsertItem", VT_I4, {VT_I4, VT_BSTR}, &ListOf,
                    +[](L& l, LONG row, CString text) { return LONG(l.InsertItemImage(int(row), text, 1)); })
            .Method("ListSetItemText", VT_EMPTY, {VT_I4, VT_I4, VT_BSTR}, &ListOf,
                    +[](L& l, LONG row, LONG col, CString text) { l.SetItemText(int(row), int(col), text); })
            .Method("ListUpdate", VT_EMPTY, {VT_I4}, &ListOf, +[](L& l, LONG row) { l.Update(int(row)); })
            .Method("ListInsertColumnExt", VT_EMPTY, {VT_I4, VT_BSTR, VT_I4}, &ListOf,
                    +[](L& l, LONG col, CString heading, LONG width) {
                        l.InsertColumn(int(col), heading, LVCFMT_LEFT, int(width), -1);
                    })
            .Method("ListExecuteHistorySql", VT_EMPTY, {VT_BSTR}, &ListOf, +[](L& l, CString sql) { l.ExecuteHistorySql(sql); })
            .Method("ListExecuteSimpleSql", VT_EMPTY, {VT_BSTR}, &ListOf, +[](L& l, CString sql) { l.ExecuteSimpleSql(sql); })
            .Method("ListPrint", VT_EMPTY, {}, &ListOf, +[](L& l) { l.PrintList(); })
            .Method("ListGetItemData", VT_I4, {VT_I4}, &ListOf, +[](L& l, LONG row) { return LONG(l.GetItemData(int(row))); })
            .Method("ListSetItemData", VT_EMPTY, {VT_I4, VT_I4}, &ListOf,
                    +[](L& l, LONG row, LONG v) { l.SetItemData(int(row), DWORD_PTR(DWORD(v))); })
            .Method("ListGetCurSel", VT_I4, {}, &ListOf, +[](L& l) { return LONG(l.GetCurSel()); })
            .Method("ListSetCurSel", VT_EMPTY, {VT_I2}, &ListOf, +[](L& l, short row) { l.SetCurSel(row, TRUE); })
            .Method("ListGetSelCount", VT_I4, {}, &ListOf, +[](L& l) { return LONG(l.GetSelectedCount()); })
            .Method("ListIsItemSelected", VT_BOOL, {VT_I2}, &ListOf, +[](L& l, short row) { return l.IsItemSelected(row); })
            .Method("ListSelectAll", VT_EMPTY, {}, &ListOf, +[](L& l) { l.SelectAll(); })
            .Method("ListUnSelectAll", VT_EMPTY, {}, &ListOf, +[](L& l) { l.UnselectAll(); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
