// Record layout: QZFormat.h.
#include "korvane/QZHyLinkShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <algorithm>

// Turns presses and canvas highlighting into the link's hot look, and state menu picks into its
// state type text. The mouse handlers keep m_bPressed and pass the wanted state to SetHot, which
// asks for a repaint; OnDraw then asks IsHot, which also consults the canvas, so the highlight can
// show while m_bHot is FALSE.
IMPLEMENT_SERIAL(CQZHyLinkShape, CQZPSimpleLabelShape, 0)

CQZHyLinkShape::CQZHyLinkShape() = default;

CQZHyLinkShape& CQZHyLinkShape::operator=(const CQZHyLinkShape& src)
{
    // m_bHot and m_bPressed are not assigned: a new copy starts cold, and a link assigned to keeps
    // its own state.
    CQZPSimpleLabelShape::operator=(src);
    m_strStateTypeText = src.m_strStateTypeText;
    return *this;
}

void CQZHyLinkShape::Serialize(CArchive& ar)
{
    CQZPSimpleLabelShape::Serialize(ar);
    if (ar.IsStoring())
        ar << m_strStateTypeText;
    else
        ar >> m_strStateTypeText;
}

BOOL CQZHyLinkShape::IsHot() const
{
    if (m_bHot)
        return TRUE;
    return m_pCanvas && m_pCanvas->GetHighlitShape() == this && !m_pCanvas->IsDesignMode();
}

void CQZHyLinkShape::SetHot(BOOL b)
{
    // Any non-zero value becomes TRUE, so the comparison below holds and moves inside a pressed
    // link ask for no further repaint.
    b = b ? TRUE : FALSE;
    if (m_bHot == b)
        return;
    m_bHot = b;
    UpdateControl();
}

// ---------------------------------------------------------------- state menu

int CQZHyLinkShape::GetStateMenuItems(CStringArray& items) const
{
    items.clear();
    if (m_strStateString.IsEmpty())
        return 0;
    // When the split yields nothing, the whole string becomes the single entry, so a state string
    // that is not empty offers at least one.
    if (QZStringToStringArray(m_strStateString, "@", items) == 0)
        items.push_back(m_strStateString);
    return int(items.size());
}

BOOL CQZHyLinkShape::PickStateMenuItem(UINT nIndex)
{
    CStringArray items;
    // An empty state string gives 0 and refuses every index; with "Open@Close", index 1 picks
    // "Close" and index 2 is refused.
    if (nIndex >= UINT(GetStateMenuItems(items)))
        return FALSE;
    DoSubMenuChange(nIndex, items[nIndex]);
    return TRUE;
}

void CQZHyLinkShape::DoSubMenuChange(UINT nIndex)
{
    PickStateMenuItem(nIndex);
}

void CQZHyLinkShape::DoSubMenuChange(UINT, const CString& strText)
{
    m_strStateTypeText = strText;
    UpdateControl();
}

// ---------------------------------------------------------------- input

BOOL CQZHyLinkShape::OnLButtonDown(UINT, const CPoint&)
{
    m_bPressed = TRUE;
    SetHot(TRUE);
    return TRUE;
}

BOOL CQZHyLinkShape::OnLButtonUp(UINT, const CPoint&)
{
    m_bPressed = FALSE;
    // Clears only the link's own flag: IsHot stays TRUE while the canvas highlights the link at
    // run time.
    SetHot(FALSE);
    return TRUE;
}

BOOL CQZHyLinkShape::OnMouseMove(UINT, const CPoint& pt)
{
    if (!m_bPressed)
        return FALSE;
    // Like a push button: hot only while the pressed pointer is over the shape.
    SetHot(HitTest(pt, 0));
    return TRUE;
}

// ---------------------------------------------------------------- drawing


void CQZHyLinkShape::OnDraw(CDC* pDC)
{
    if (!m_bVisible)
        return;
    ApplyPendingUpdates();
    if (m_bShadow && gfxData.m_bWithShadow) {
        // The shadow's save and restore are finished before the body's state is saved below, so
        // the two pairs do not overlap.
        PrepareShadow(pDC);
        OnDrawShadow(pDC);
        ClearShadow(pDC);
    }
    // The pen, colours and modes this drawing selects are given back afterwards: the pen is
    // the shape's own and must not stay selected once the shape is gone.
    const int saved = pDC->SaveDC();
    PrepareDC(pDC);
    if (m_bFlat)
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    QZPRect rc = GetSnapRect();
    rc.NormalizeRect();
    if (IsHot()) {
        // rc is a local copy: highlight and text shift, the shape's stored position does not.
        rc.OffsetRect(1, 1);
        OnDrawSelect(pDC, rc);
    }
    OnDrawTextAndEdit(pDC, rc, 0);
    ClearDC(pDC);
    pDC->RestoreDC(saved);
    OnDrawPorts(pDC);
}

void CQZHyLinkShape::OnDraw3d(CDC* pDC)
{
    OnDrawFlat(pDC);
    QZPRect rc = GetDrawRect();
    rc.NormalizeRect();
    const CRect r(rc);
    pDC->Draw3dRect(&r, RGB(255, 255, 255), RGB(128, 128, 128));
}

void CQZHyLinkShape::OnDrawSelect(CDC* pDC, const QZPRect& rc)
{
    const CRect r(rc);
    pDC->Draw3dRect(&r, RGB(128, 128, 128), RGB(255, 255, 255));
}

void CQZHyLinkShape::OnDrawFace(CDC* pDC, const QZPRect& rc)
{
    YJDraw()->FillRect(pDC, rc, m_crFill, m_crPattern, m_nBrushType, nullptr);
}

void CQZHyLinkShape::PrepareShadow(CDC* pDC)
{
    m_nShadowSave = pDC->SaveDC();
}

void CQZHyLinkShape::ClearShadow(CDC* pDC)
{
    // SaveDC gives 0 on failure, so 0 means nothing to restore; the reset below keeps a second
    // call from restoring again.
    if (m_nShadowSave)
        pDC->RestoreDC(m_nShadowSave);
    m_nShadowSave = 0;
}

void CQZHyLinkShape::OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int)
{
    const CString text = GetShownText();
    if (!pDC || text.IsEmpty())
        return;
    CQZDrawShape::DoDrawText(pDC, text, rc, GetTextFormat(), m_crFont);
}

