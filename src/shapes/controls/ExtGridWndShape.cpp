/*
 * Keeps a grid window in step with a shape's stored text lines and colours. MakeWindow creates the
 * control, and BuildColumns turns the lines into columns on the first fill as well as on each
 * refill. Both draw entries push the colours and the gradient flag into the control before the
 * base class draws. The window is looked up through a cast at each use, so the code copes with
 * having no grid.
 */
#include "shapes/controls/ExtGridWndShape.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"
#include "platform/win/Controls.h"
#include "shapes/controls/grid/QZExtGridCtrl.h"

#include <QDebug>

IMPLEMENT_SERIAL(CExtGridWndShape, CHMIWndControlShape, 0)

CExtGridWndShape::CExtGridWndShape()
{
    SetType(kTypeId);
    SetPolyObject(FALSE);
    PutPropStringValue(P_ID_TEXT_LINES, "List item0\r\nList item1\r\nList item2\r\nList item3");
}

CExtGridWndShape::CExtGridWndShape(const CExtGridWndShape& src) : CHMIWndControlShape() { *this = src; }

CExtGridWndShape& CExtGridWndShape::operator=(const CExtGridWndShape& src)
{
    CHMIWndControlShape::operator=(src);
    return *this;
}

void CExtGridWndShape::Serialize(CArchive& ar) { CHMIWndControlShape::Serialize(ar); }

void CExtGridWndShape::DoAddCustProp()
{
    CHMIWndControlShape::DoAddCustProp();
    m_custProps.push_back({P_ID_TEXT_LINES, QZMakeStringValue(CString()), CString()});
}

CShapeGridCtrl* CExtGridWndShape::GetGridCtrl() const { return dynamic_cast<CShapeGridCtrl*>(GetWnd()); }

void CExtGridWndShape::GetColumnText(CString& out) const { GetPropStringValue(out, P_ID_TEXT_LINES); }

void CExtGridWndShape::SetColumnText(const CString& text) { PutPropStringValue(P_ID_TEXT_LINES, text); }

CWnd* CExtGridWndShape::MakeWindow(CWnd* pParent, const QZPRect& rc)
{
    auto* grid = new CShapeGridCtrl;
    // A control that fails to create is deleted here, so the caller gets either a working window
    // or null.
    if (!grid->Create(0, WS_CHILD | WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | WS_TABSTOP, CRect(rc), pParent,
                      GetCtrlID())) {
        qDebug("%s", "Failed to create grid control\n");
        delete grid;
        return nullptr;
    }
    return grid;
}

void CExtGridWndShape::BuildColumns()
{
    CShapeGridCtrl* grid = GetGridCtrl();
    if (!grid)
        return;
    // The old columns go first because a refill runs this same routine; without this the captions
    // would pile up.
    grid->DeleteAllColumns();
    std::vector<CString> items;
    GetItemLines(items);
    for (const CString& caption : items) {
        const int c = grid->AddColumn(kColumnWidth, caption, DT_VCENTER | DT_NOPREFIX,
                                      DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS, 0, 0, 0);
        // The editor is attached by the index AddColumn has just returned.
        grid->SetColumnEditor(c, 0, WS_CHILD | ES_AUTOHSCROLL, 0);
    }
    grid->UpdateLayout();
    grid->Invalidate(TRUE);
}

void CExtGridWndShape::ApplyLook(BOOL bGradient)
{
    if (CShapeGridCtrl* grid = GetGridCtrl()) {
        const COLORREF back = GetBkColor(), text = GetFontColor();
        // Repainting only on a real difference matters because this runs on every draw; an
        // unconditional Invalidate would ask for a new paint each time.
        if (grid->m_bGradient != bGradient || grid->m_crBack != back || grid->m_crText != text) {
            grid->m_bGradient = bGradient;
            grid->m_crBack = back;
            grid->m_crText = text;
            grid->Invalidate(TRUE);
        }
    }
}

void CExtGridWndShape::OnDrawFlat(CDC* pDC)
{
    ApplyLook(FALSE);
    CHMIWndControlShape::OnDrawFlat(pDC);
}

void CExtGridWndShape::OnDraw3d(CDC* pDC)
{
    ApplyLook(TRUE);
    CHMIWndControlShape::OnDraw3d(pDC);
}
