/*
 * Turns marked-up text lines into the items of a tree control and ties each item to a number that
 * serves as the shape's value. CreateWnd of the base class calls MakeWindow and then FillWindow,
 * which runs BuildTree; changes of text, image or back colour run it again. BuildTree stores the
 * number as item data, GetCurrentValue reads it from the selected item, and SetCurrentValue
 * searches the tree for it. Without a window these methods do nothing or give 0.
 */
#include "shapes/controls/HMITreeCtrlShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "shapes/controls/HMIShapeTreeView.h"

IMPLEMENT_SERIAL(CHMITreeCtrlShape, CHMIWndControlShape, 0)

CHMITreeCtrlShape::CHMITreeCtrlShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    // BuildTree makes four top-level items of this text, numbered 0 to 3.
    PutPropStringValue(P_ID_TEXT_LINES, "List item0\r\nList item1\r\nList item2\r\nList item3");
}

CHMITreeCtrlShape::CHMITreeCtrlShape(const CHMITreeCtrlShape& src) : CHMIWndControlShape() { *this = src; }

CHMITreeCtrlShape& CHMITreeCtrlShape::operator=(const CHMITreeCtrlShape& src)
{
    // The class has no data members of its own, so the base assignment covers everything; a member
    // added later must be copied here.
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CHMITreeCtrlShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

void CHMITreeCtrlShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
    m_custProps.push_back({P_ID_TREE_IMAGE, QZMakeIntValue(0), CString()});
}

CHMITreeHelperWnd* CHMITreeCtrlShape::GetHelperWnd() const { return dynamic_cast<CHMITreeHelperWnd*>(GetWnd()); }

CHMIShapeTreeView* CHMITreeCtrlShape::GetTreeCtrl() const
{
    CHMITreeHelperWnd* host = GetHelperWnd();
    return host ? host->GetTree() : nullptr;
}

// Creation and later moves both take their rectangle from here, so they agree. A drawing rectangle
// of 100 by 50 gives a window of 96 by 46.
QZPRect CHMITreeCtrlShape::GetWindowRect() const
{
    QZPRect rc = GetDrawRect();
    rc.DeflateRect(2, 2);
    return rc;
}

CWnd* CHMITreeCtrlShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* host = new CHMITreeHelperWnd;
    host->m_crBack = GetBkColor();
    host->m_crText = GetFontColor();
    // The order of the tests matters: the tree is asked for only after the host was created, and
    // its handle only if there is a tree. A host without a working tree counts as failure and is
    // deleted.
    if (!host->Create(WS_CHILD | WS_VISIBLE, CRect(rc), pParent, GetCtrlID()) || !host->GetTree() ||
        !host->GetTree()->m_hWnd) {
        delete host;
        return nullptr;
    }
    host->ModifyStyle(0, 0x50000005);
    // A plain back pointer that owns nothing; SetCurrentValue clears it for the length of a
    // selection.
    host->GetTree()->m_pOwnerShape = this;
    return host;
}

void CHMITreeCtrlShape::FillWindow(CWnd*)
{
    BuildTree();
    PutPropBoolValue(P_ID_VALUE_BOUND, TRUE);
}

void CHMITreeCtrlShape::OnPropertyChange(int nID)
{
    CHMIWndControlShape::OnPropertyChange(nID);  // the text lines rebuild through RefillWindow
    // P_ID_TEXT_LINES is not tested because the base call has already rebuilt the tree for it;
    // adding it would build the tree twice.
    if (nID == P_ID_BK_COLOR || nID == P_ID_TREE_IMAGE)
        BuildTree();
}

CString CHMITreeCtrlShape::GetItemsText() const
{
    CString s;
    GetPropStringValue(s, P_ID_TEXT_LINES);
    return s;
}

void CHMITreeCtrlShape::SetItemsText(const CString& text) { PutPropValue(P_ID_TEXT_LINES, QZMakeStringValue(text)); }

// The lines "A", "#B", "##C", "#D@E" give A (0), under it B (1) with child C (2), and D (3) with
// child E, numbered 3 * 100 + 1 + 100 = 401. Existing items go first, and the selection goes with
// them.
void CHMITreeCtrlShape::BuildTree()
{
    CHMIShapeTreeView* tree = GetTreeCtrl();
    if (!tree)
        return;
    tree->DeleteAllItems();
    int image = 0;
    GetPropIntValue(image, P_ID_TREE_IMAGE);
    CString text = GetItemsText();

    // The items of one line, chained a > b > c; the last one made, or null when every part is
    // empty.
    auto insertLine = [&](const CString& line, HTREEITEM parent, int n) -> HTREEITEM {
        CStringArray parts;
        if (QZStringToStringArray(line, "@", parts) == 0)
            parts.push_back(line);
        HTREEITEM last = nullptr;
        for (size_t i = 0; i < parts.size(); ++i) {
            CString part = parts[i];
            part.TrimLeft();
            part.TrimRight();
            if (part.IsEmpty())
                continue;
            const LPARAM number = last ? LPARAM(n * 100 + int(i) + 100) : LPARAM(n);
            TVINSERTSTRUCT ins;
            ins.hParent = last ? last : (parent ? parent : TVI_ROOT);
            ins.hInsertAfter = TVI_LAST;
            ins.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE | TVIF_STATE | TVIF_CHILDREN | TVIF_PARAM;
            // The pointer leads into the local part, so it holds only for the InsertItem call in
            // this pass.
            ins.item.pszText = const_cast<LPTSTR>(part.GetString());
            ins.item.iImage = ins.item.iSelectedImage = image;
            ins.item.state = ins.item.stateMask = TVIS_EXPANDED | TVIS_EXPANDEDONCE;
            ins.item.cChildren = 1;
            ins.item.lParam = number;
            last = tree->InsertItem(&ins);
        }
        // Returning the end of the chain decides where deeper lines go: after "a@b", a line "#c"
        // is placed under b, not under a.
        return last;
    };

    HTREEITEM root = nullptr, level1 = nullptr;
    int level = -1;  // nothing made yet
    int n = 0;
    while (!text.IsEmpty()) {
        CString line;
        const int at = text.Find("\r\n");
        if (at < 0) {
            line = text;
            text.Empty();
        } else {
            line = text.Left(at);
            text = text.Mid(at + 2);
        }
        line.TrimLeft();
        line.TrimRight();
        if (!line.IsEmpty()) {
            // A line that yields no item (all its parts empty) leaves no parent for the next
            // level's lines, which then go to the top level.
            if (level >= 1 && line.Left(2) == "##") {
                // Consecutive "##" lines are siblings under the last "#" item.
                insertLine(line.Mid(2), level1, n);
                level = 2;
            } else if (level >= 0 && line[0] == '#') {
                // A "##x" straight after a top-level line also lands here, as level is still 0.
                // Only one "#" is cut, so the item reads "#x".
                level1 = insertLine(line.Mid(1), root, n);
                level = 1;
            } else {
                // A "#x" before any top-level line comes here too and keeps its "#" in the text.
                root = insertLine(line, nullptr, n);
                level1 = nullptr;
                level = 0;
            }
            // Counts lines, not items: a line "@" makes no item but uses up a number, while a
            // blank line does not.
            ++n;
        }
        tree->ApplyColors();
    }
}

double CHMITreeCtrlShape::GetCurrentValue() const
{
    CHMIShapeTreeView* tree = GetTreeCtrl();
    HTREEITEM sel = tree ? tree->GetSelectedItem() : nullptr;
    // 0 is also the number of the first line's item, so this result alone does not prove that
    // nothing is selected.
    return sel ? double(uint32_t(tree->GetItemData(sel))) : 0.0;
}

void CHMITreeCtrlShape::SetCurrentValue(const double& d)
{
    CHMIShapeTreeView* tree = GetTreeCtrl();
    if (!tree)
        return;
    for (HTREEITEM h = tree->GetRootItem(); h; h = tree->GetNextTreeItem(h)) {
        if (double(uint32_t(tree->GetItemData(h))) == d) {
            // A selection that follows the variable is not an operator's choice: no report.
            CQZDrawShape* owner = tree->m_pOwnerShape;
            tree->m_pOwnerShape = nullptr;
            tree->CTreeCtrl::SelectItem(h);
            // Must be restored before returning, or later choices by the operator would find no
            // shape to report to.
            tree->m_pOwnerShape = owner;
            return;
        }
    }
}

void CHMITreeCtrlShape::OnDraw3d(CDC* pDC)
{
    CHMIShapeTreeView* tree = GetTreeCtrl();
    // Brings a changed font colour to the tree, which OnPropertyChange does not handle. The new
    // colours are stored before Invalidate, so the next drawing finds them equal and does not
    // invalidate again.
    if (tree && (tree->m_crBack != GetBkColor() || tree->m_crText != GetFontColor())) {
        tree->m_crBack = GetBkColor();
        tree->m_crText = GetFontColor();
        tree->Invalidate(TRUE);
    }
    YJDraw()->FillRect(pDC, GetDrawRect(), GetBkColor(), GetPatternColor(), GetBrushType(), nullptr);
}

void CHMITreeCtrlShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CHMIWndControlShape::SVG_GenFill(strOut, str1, str2);
    // Covers the full drawing rectangle, not the inset one of GetWindowRect.
    CQZDrawHelper::SVG_Rect(strOut, GetDrawRect(), GetLineColor(), GetBkColor(), 1, 0);
}
