/*
 * Gives scripts the items of a tree shape. TreeOf finds the tree control behind the host, Handle
 * turns an item into a number for the script, and Item turns such a number back into an item of
 * this tree or null. The rows that take a handle go through Item before they touch the tree, and
 * those that take a text go through Find. StaticChain builds the rows once, after the common
 * entries, and hands them to BoundChain.
 */
#include "scripthost/HMIShapeTreeCtrlHost.h"

#include "platform/automation/HandleRegistry.h"
#include "platform/automation/ProgIdRegistry.h"
#include "script/ScriptViewLink.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/HMIShapeTreeView.h"
#include "shapes/controls/HMITreeCtrlShape.h"

REGISTER_SHAPE_HOST(CHMIShapeTreeCtrlHost, "Quillmark.HMIShapeTreeCtrlHost", "{9EADE277-2AA7-4C25-9BB8-E0D15DB69852}",
                    "{042C4CA3-5DA3-41F8-839F-F16624AED052}")

namespace {

using automation::HandleRegistry;
using V = CHMIShapeTreeView;

// The getter of every row added in this file. It gives null both for a shape that is no tree shape
// and for a tree shape that has no control at the moment.
CHMIShapeTreeView* TreeOf(const CHMIShapeHostBase& host)
{
    auto* shape = CHMIShapeHostBase::ShapeAs<CHMITreeCtrlShape>(host);
    return shape ? shape->GetTreeCtrl() : nullptr;
}

// Keeps 0 for "no item", so an empty selection, an empty tree, a missed hit test and a failed
// search all reach the script as 0.
LONG Handle(HTREEITEM item) { return item ? LONG(HandleRegistry::Global().Register(item, QM_HANDLE_TREE_ITEM)) : 0; }

// The item of this tree a handle names, null for anything else
HTREEITEM Item(const V& tree, LONG handle)
{
    // Script numbers are signed and registry ids are not; the cast keeps the bits, so an id above
    // 2147483647 that reached the script as a negative number comes back whole. ResolveAs takes
    // the pointed-to type, hence the remove_pointer.
    auto item = HandleRegistry::Global().ResolveAs<std::remove_pointer_t<HTREEITEM>>(std::uint32_t(handle), QM_HANDLE_TREE_ITEM);
    // The registry is shared by the whole program, so an item of another tree resolves as well;
    // IsItem is what turns it away.
    return item && tree.IsItem(item) ? item : nullptr;
}

// The first item holding the text (any case, any part of it), from the selection on
HTREEITEM Find(V& tree, const CString& text) { return tree.FindItem(text, FALSE, TRUE, FALSE, nullptr); }

// Expands a row of siblings and all that lies below them. It calls itself once for each item with
// children, so it goes as deep as the tree. With A over B over C, it expands A, then B, and stops
// at C, which has no children. A null first item, as in an empty tree, does nothing.
void ExpandBranch(V& tree, HTREEITEM first)
{
    for (HTREEITEM h = first; h; h = tree.GetNextSiblingItem(h))
        if (HTREEITEM child = tree.GetChildItem(h)) {
            tree.Expand(h, TVE_EXPAND);
            ExpandBranch(tree, child);
        }
}

} // namespace

const CHMIShapeHostBase::Levels& CHMIShapeTreeCtrlHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        // One lambda under two script names, TreeGetSelectItem and TreeGetSelectedItem, so that
        // both give the same answer.
        const auto selected = +[](V& v) { return Handle(v.GetSelectedItem()); };
        t.Method("TreeGetSelectItem", VT_I4, {}, &TreeOf, selected)
            .Method("TreeDeleteItem", VT_EMPTY, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) {
                        if (HTREEITEM item = Item(v, h))
                            v.DeleteItem(item);
                    })
            .Method("TreeDeleteAllItems", VT_EMPTY, {}, &TreeOf, +[](V& v) { v.DeleteAllItems(); })
            .Method("TreeExpandItem", VT_EMPTY, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) {
                        if (HTREEITEM item = Item(v, h))
                            v.Expand(item, TVE_EXPAND);
                    })
            // Every item with children, at every level
            .Method("TreeExpandAll", VT_EMPTY, {}, &TreeOf, +[](V& v) { ExpandBranch(v, v.GetRootItem()); })
            .Method("TreeCollapseItem", VT_EMPTY, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) {
                        if (HTREEITEM item = Item(v, h))
                            v.Expand(item, TVE_COLLAPSE);
                    })
            .Method("TreeGetCount", VT_I4, {}, &TreeOf, +[](V& v) { return LONG(v.GetCount()); })
            .Method("TreeGetItemText", VT_BSTR, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) {
                        HTREEITEM item = Item(v, h);
                        return item ? v.GetItemText(item) : CString();
                    })
            .Method("TreeGetRoot", VT_I4, {}, &TreeOf, +[](V& v) { return Handle(v.GetRootItem()); })
            .Method("TreeGetSelectedItem", VT_I4, {}, &TreeOf, selected)
            .Method("TreeHitTest", VT_I4, {VT_I4, VT_I4}, &TreeOf,
                    +[](V& v, LONG x, LONG y) { return Handle(v.HitTest(CPoint(int(x), int(y)))); })
            // 0 takes the selection away; a handle naming no item of the tree is refused
            .Method("TreeSelectItem", VT_BOOL, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) -> BOOL {
                        HTREEITEM item = Item(v, h);
                        // Item gives null for 0 and for a handle that names nothing, so the number
                        // itself has to tell them apart. Without this test a stale handle would go
                        // on to SelectItem as null and clear the user's selection.
                        if (!item && h != 0)
                            return FALSE;
                        return v.SelectItem(item);
                    })
            // Parent 0 adds a top-level item; a parent that is no item of the tree adds nothing
            .Method("TreeInsertItem", VT_EMPTY, {VT_BSTR, VT_I4}, &TreeOf,
                    +[](V& v, CString text, LONG parent) {
                        HTREEITEM item = Item(v, parent);
                        // The same distinction as in TreeSelectItem: a null item with parent 0
                        // goes under TVI_ROOT, while a null item with any other number is dropped.
                        // The new item goes after its siblings. Its handle is not returned; a
                        // script can look for it with TreeFindNode.
                        if (item || parent == 0)
                            v.InsertItem(text, item ? item : TVI_ROOT, TVI_LAST);
                    })
            .Method("TreeGetItemData", VT_I4, {VT_I4}, &TreeOf,
                    +[](V& v, LONG h) {
                        HTREEITEM item = Item(v, h);
                        // A 0 can mean no such item or an item whose value is 0.
                        return item ? LONG(v.GetItemData(item)) : LONG(0);
                    })
            .Method("TreeSetItemData", VT_EMPTY, {VT_I4, VT_I4}, &TreeOf,
                    +[](V& v, LONG h, LONG value) {
                        // The value goes through DWORD before it is widened, so a negative one is
                        // not sign-extended in a 64-bit build: -1 is stored as 0xFFFFFFFF, and
                        // TreeGetItemData cuts it back to -1.
                        if (HTREEITEM item = Item(v, h))
                            v.SetItemData(item, DWORD_PTR(DWORD(value)));
                    })
            .Method("TreeSetItemText", VT_EMPTY, {VT_I4, VT_BSTR}, &TreeOf,
                    +[](V& v, LONG h, CString text) {
                        if (HTREEITEM item = Item(v, h))
                            v.SetItemText(item, text);
                    })
            .Method("TreeAddSubItem", VT_EMPTY, {VT_BSTR, VT_BSTR}, &TreeOf,
                    +[](V& v, CString parentText, CString text) {
                        // The parent is found by part of its text, starting from the selection, so
                        // "Pump" may land on "Pump 12", and the same call can pick another parent
                        // once the selection has moved. If nothing matches, nothing is added.
                        if (HTREEITEM parent = Find(v, parentText))
                            v.InsertItem(text, parent, TVI_LAST);
                    })
            .Method("TreeDeleteItemText", VT_EMPTY, {VT_BSTR}, &TreeOf,
                    +[](V& v, CString text) {
                        // The loose match of Find applies here too, so a short text can delete an
                        // item that merely contains it. One call deletes at most one match.
                        if (HTREEITEM item = Find(v, text))
                            v.DeleteItem(item);
                    })
            .Method("TreeFindNode", VT_I4, {VT_BSTR}, &TreeOf, +[](V& v, CString text) { return Handle(Find(v, text)); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
