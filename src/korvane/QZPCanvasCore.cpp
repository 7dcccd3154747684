#include "korvane/QZPCanvasCore.h"

#include "korvane/QZBackShape.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZWndControlShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QTimer>

#include <algorithm>
#include <climits>
#include <cmath>

// ---------------------------------------------------------------- QTimer driver

namespace {
class CQtTimerDriver : public CQZTimerDriver {
public:
    ~CQtTimerDriver() override
    {
        for (auto& [h, t] : m_timers)
            delete t;
    }
    int Start(int nElapse, std::function<void()> fn) override
    {
        auto* t = new QTimer;
        t->setInterval(std::max(1, nElapse));
        QObject::connect(t, &QTimer::timeout, std::move(fn));
        t->start();
        const int h = m_nNext++;
        m_timers[h] = t;
        return h;
    }
    void Stop(int nHandle) override
    {
        auto it = m_timers.find(nHandle);
        if (it == m_timers.end())
            return;
        it->second->stop();
        // The timer may be the one whose timeout runs right now.
        it->second->deleteLater();
        m_timers.erase(it);
    }

private:
    std::map<int, QTimer*> m_timers;
    int m_nNext = 1;
};
}

std::unique_ptr<CQZTimerDriver> QZCreateQtTimerDriver()
{
    return std::make_unique<CQtTimerDriver>();
}

// ---------------------------------------------------------------- shape tooltips

CString QZGetShapeToolTip(const CQZDrawShape* pShape)
{
    CString s;
    if (pShape)
        pShape->GetPropStringValue(s, QZ_PROP_TOOLTIP);
    return s;
}

void QZSetShapeToolTip(CQZDrawShape* pShape, const CString& strText)
{
    if (pShape)
        pShape->PutPropStringValue(QZ_PROP_TOOLTIP, strText);
}

// ---------------------------------------------------------------- canvas

CQZPCanvasCore::CQZPCanvasCore() : m_pDriver(QZCreateQtTimerDriver())
{
}

CQZPCanvasCore::~CQZPCanvasCore()
{
    for (auto& [id, t] : m_timers)
        StopTimer(t);
    m_timers.clear();
    if (m_pModel && m_pModel->GetCanvas() == this)
        m_pModel->SetCanvas(nullptr);
}

void CQZPCanvasCore::SetCurrentModel(CQZDataModel* pModel)
{
    if (m_pModel == pModel)
        return;
    if (m_pModel && m_pModel->GetCanvas() == this)
        m_pModel->SetCanvas(nullptr);
    m_pModel = pModel;
    m_pPressed = nullptr;
    m_pKeyShape = nullptr;
    m_pHighlit = nullptr;
    m_pLastTipShape = nullptr;
    m_rcLastTip.SetRectEmpty();
    m_selection.clear();
    if (m_pModel) {
        m_pModel->SetCanvas(this);
        for (CQZDrawShape* s : m_pModel->GetShapes())
            OnShapeAdded(s);
    }
    QZPInvalidate();
}

BOOL CQZPCanvasCore::LoadYjgFromFile(const CString& strPath)
{
    return m_pModel && m_pModel->OpenDocument(strPath) ? (QZPInvalidate(), TRUE) : FALSE;
}

BOOL CQZPCanvasCore::SaveYjgFile(const CString& strPath)
{
    return m_pModel && m_pModel->SaveDocument(strPath);
}

void CQZPCanvasCore::SetCanvasWnd(CWnd* pWnd)
{
    m_pWnd = pWnd;
    if (m_pModel)
        for (CQZDrawShape* s : m_pModel->GetShapes())
            OnShapeAdded(s);
}

void CQZPCanvasCore::CreateCtrlWnd(CQZWndControlShape* pShape)
{
    if (pShape && m_pWnd && !pShape->GetWnd())
        pShape->CreateWnd(m_pWnd);
}

void CQZPCanvasCore::CreateCompositeCtrlWnd(CQZCompositeShape* pShape)
{
    if (!pShape)
        return;
    QZForEachShapeDeep(pShape->GetChildren(), [this](CQZDrawShape* c) {
        if (auto* w = dynamic_cast<CQZWndControlShape*>(c))
            CreateCtrlWnd(w);
    });
}

void CQZPCanvasCore::OnShapeAdded(CQZDrawShape* pShape)
{
    if (!m_pWnd)
        return;
    if (auto* w = dynamic_cast<CQZWndControlShape*>(pShape))
        CreateCtrlWnd(w);
    else if (auto* comp = dynamic_cast<CQZCompositeShape*>(pShape))
        CreateCompositeCtrlWnd(comp);
}

void CQZPCanvasCore::OnShapeRemoved(CQZDrawShape* pShape)
{
    if (pShape == m_pPressed)
        m_pPressed = nullptr;
    if (pShape == m_pKeyShape)
        m_pKeyShape = nullptr;
    if (pShape == m_pHighlit)
        m_pHighlit = nullptr;
    if (pShape == m_pLastTipShape)
        m_pLastTipShape = nullptr;
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), pShape), m_selection.end());
    if (auto* w = dynamic_cast<CQZWndControlShape*>(pShape))
        w->DestroyWnd();
}

BOOL CQZPCanvasCore::IsDesignMode() const
{
    return m_pModel && m_pModel->IsDesignMode();
}

void CQZPCanvasCore::OnDesignModeChanged()
{
    const BOOL design = IsDesignMode();
    for (auto& [id, t] : m_timers) {
        if (design)
            StopTimer(t);
        else if (t.nHandle < 0)
            StartTimer(id, t);
    }
    QZPInvalidate();
}

// ---------------------------------------------------------------- invalidation

void CQZPCanvasCore::Pass(const QZPRect& rc)
{
    m_rcInvalid = m_rcInvalid.Union(rc);
    QZPInvalidateRect(rc, FALSE, FALSE);
}

void CQZPCanvasCore::QZPInvalidateRect(const QZPRect& rc, BOOL, BOOL)
{
    if (m_sink)
        m_sink(rc);
}

BOOL CQZPCanvasCore::LockUpdate(BOOL bLock)
{
    const BOOL old = m_bLockUpdate;
    m_bLockUpdate = bLock ? TRUE : FALSE;
    if (old && !m_bLockUpdate && !m_rcPending.IsRectEmpty()) {
        const QZPRect rc = m_rcPending;
        m_rcPending.SetRectEmpty();
        Pass(rc);
    }
    return old;
}

void CQZPCanvasCore::InvalidateRectExtend(const QZPRect& rcIn)
{
    QZPRect rc(rcIn);
    rc.NormalizeRect();
    rc.InflateRect(1, 1);
    if (rc.IsRectEmpty())
        return;
    if (m_bLockUpdate)
        m_rcPending = m_rcPending.Union(rc);
    else
        Pass(rc);
}

void CQZPCanvasCore::QZPInvalidate()
{
    if (!m_pModel)
        return;
    QZPRect rc = m_pModel->GetPagePosition();
    rc = rc.Union(m_pModel->GetAllVisibleObjBoundRect());
    InvalidateRectExtend(rc);
}

void CQZPCanvasCore::InvalidateShape(CQZDrawShape* pShape)
{
    if (pShape)
        InvalidateRectExtend(pShape->CalcExtendBoundRect());
}

void CQZPCanvasCore::UpdateVisibleShapes(const CQZCompList& list, const CPoint&)
{
    if (m_bLockUpdate || list.empty())
        return;
    QZPRect rc;
    for (CQZDrawShape* s : list)
        if (s)
            rc = rc.Union(s->CalcExtendBoundRect());
    InvalidateRectExtend(rc);
}

QZPRect CQZPCanvasCore::TakeInvalidRect()
{
    const QZPRect rc = m_rcInvalid;
    m_rcInvalid.SetRectEmpty();
    return rc;
}

void CQZPCanvasCore::Draw(CDC* pDC)
{
    if (!m_pModel)
        return;
    CRect clip;
    QZPRect rc = m_pModel->GetPagePosition();
    if (pDC->GetClipBox(&clip) != NULLREGION && !clip.IsRectEmpty())
        rc = QZPRect(clip);
    DrawRect(pDC, rc);
}

void CQZPCanvasCore::DrawRect(CDC* pDC, const QZPRect& rcClip)
{
    if (!m_pModel)
        return;
    const QZPRect page = m_pModel->GetPagePosition();
    CQZPortMarkBatch portMarks(pDC);
    // The page colour is the model's; the background object adds its picture and its shapes
    const QZPRect fill = page.Intersect(rcClip);
    if (!fill.IsRectEmpty())
        pDC->FillSolidRect(&fill, m_pModel->GetPageBkColor());
    // The grid is an editing aid: on screen only in design mode, on paper only when the page
    // asks for a printable grid
    if (m_pModel->IsGrid() && (pDC->IsPrinting() ? m_pModel->IsGridPrintable() : IsDesignMode()))
        DrawGrid(pDC, fill);
    if (CQZBackShape* pBack = m_pModel->GetBackDrawComp())
        pBack->OnDraw(pDC);
    for (CQZDrawShape* s : m_pModel->GetShapes()) {
        if (!s->IsVisible() || s->IsFlashHidden())
            continue;
        if (!s->CalcExtendBoundRect().IsIntersection(rcClip))
            continue;
        s->OnDraw(pDC);
    }
    if (m_pHighlit && m_pHighlit->IsVisible() && !IsDesignMode()) {
        QZPRect rc = HighlightRect(m_pHighlit);
        if (rc.IsIntersection(rcClip)) {
            CBrush brush(RGB(0, 120, 215));
            pDC->FrameRect(&rc, &brush);
            rc.DeflateRect(1, 1);
            pDC->FrameRect(&rc, &brush);
        }
    }
    if (IsDesignMode() && m_bHandlesShown)
        DrawSelectionHandles(pDC, rcClip);
}

void CQZPCanvasCore::DrawGrid(CDC* pDC, const QZPRect& rcArea)
{
    const double dx = double(m_pModel->GetGridX()), dy = double(m_pModel->GetGridY());
    // A spacing below two units would only grey the page out
    if (rcArea.IsRectEmpty() || dx < 2.0 || dy < 2.0)
        return;
    const QZPRect page = m_pModel->GetPagePosition();
    CPen pen(PS_SOLID, 1, QZGridColorOf(*m_pModel));
    CPen* old = pDC->SelectObject(&pen);
    const BOOL bDots = QZGridLineTypeOf(*m_pModel) != 0;
    const double x0 = page.left + std::ceil((rcArea.left - page.left) / dx) * dx;
    const double y0 = page.top + std::ceil((rcArea.top - page.top) / dy) * dy;
    if (bDots) {
        for (double y = y0; y < rcArea.bottom; y += dy)
            for (double x = x0; x < rcArea.right; x += dx)
                pDC->FillSolidRect(int(std::lround(x)), int(std::lround(y)), 1, 1, QZGridColorOf(*m_pModel));
    } else {
        for (double x = x0; x < rcArea.right; x += dx) {
            pDC->MoveTo(int(std::lround(x)), rcArea.top);
            pDC->LineTo(int(std::lround(x)), rcArea.bottom);
        }
        for (double y = y0; y < rcArea.bottom; y += dy) {
            pDC->MoveTo(rcArea.left, int(std::lround(y)));
            pDC->LineTo(rcArea.right, int(std::lround(y)));
        }
    }
    pDC->SelectObject(old);
}

void CQZPCanvasCore::DrawSelectionHandles(CDC* pDC, const QZPRect& rcClip)
{
    const CQZDrawShape* current = GetCurrentSelectShape();
    for (CQZDrawShape* s : m_selection) {
        const QZPRect rc = s->GetBoundRect();
        if (!rc.IsIntersection(rcClip))
            continue;
        CBrush brush(s == current ? m_crPrimarySel : m_crSecondarySel);
        const LONG xs[3] = {rc.left, (rc.left + rc.right) / 2, rc.right};
        const LONG ys[3] = {rc.top, (rc.top + rc.bottom) / 2, rc.bottom};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
                if (i == 1 && j == 1)
                    continue;
                QZPRect h(xs[i] - 3, ys[j] - 3, xs[i] + 4, ys[j] + 4);
                pDC->FillSolidRect(&h, RGB(255, 255, 255));
                pDC->FrameRect(&h, &brush);
            }
    }
}

QZPRect CQZPCanvasCore::HighlightRect(const CQZDrawShape* pShape)
{
    QZPRect rc = pShape->GetBoundRect();
    rc.InflateRect(3, 3);
    return rc;
}

void CQZPCanvasCore::Highlit(CQZDrawShape* pShape)
{
    if (pShape == m_pHighlit)
        return;
    if (m_pHighlit)
        InvalidateRectExtend(HighlightRect(m_pHighlit));
    m_pHighlit = pShape;
    if (m_pHighlit)
        InvalidateRectExtend(HighlightRect(m_pHighlit));
}

int CQZPCanvasCore::UpdateObserver(CObject*, LONG, CObject*)
{
    return 0;
}

// ---------------------------------------------------------------- timers

void CQZPCanvasCore::SetTimerDriver(std::unique_ptr<CQZTimerDriver> pDriver)
{
    for (auto& [id, t] : m_timers)
        StopTimer(t);
    m_pDriver = std::move(pDriver);
    if (!IsDesignMode())
        for (auto& [id, t] : m_timers)
            StartTimer(id, t);
}

void CQZPCanvasCore::StartTimer(int nID, Timer& t)
{
    if (!m_pDriver || t.nHandle >= 0)
        return;
    const UINT id = UINT(nID);
    t.nHandle = m_pDriver->Start(t.nElapse, [this, id] { FireTimer(id); });
}

void CQZPCanvasCore::StopTimer(Timer& t)
{
    if (m_pDriver && t.nHandle >= 0)
        m_pDriver->Stop(t.nHandle);
    t.nHandle = -1;
}

int CQZPCanvasCore::RegisterTimerEvent(CQZDrawShape* pShape, int nElapse)
{
    if (!pShape)
        return -1;
    // Ids count up from 1 and are never handed out twice while the canvas lives, so a shape
    // never mistakes another shape's timer for its own.
    if (m_nNextTimerID == INT_MAX)
        m_nNextTimerID = 1;
    while (m_timers.count(m_nNextTimerID))
        ++m_nNextTimerID;
    const int id = m_nNextTimerID++;
    Timer t;
    t.pShape = pShape;
    t.nElapse = std::clamp(nElapse, 10, INT_MAX);
    auto& slot = m_timers[id] = t;
    if (!IsDesignMode())
        StartTimer(id, slot);
    return id;
}

void CQZPCanvasCore::UnregisterTimerEvent(int nID)
{
    auto it = m_timers.find(nID);
    if (it == m_timers.end())
        return;
    StopTimer(it->second);
    m_timers.erase(it);
}

void CQZPCanvasCore::UnregisterShapeTimers(CQZDrawShape* pShape)
{
    for (auto it = m_timers.begin(); it != m_timers.end();) {
        if (it->second.pShape == pShape) {
            StopTimer(it->second);
            it = m_timers.erase(it);
        } else
            ++it;
    }
}

void CQZPCanvasCore::DoTimerEvent(UINT nID)
{
    if (!m_pDriver)
        FireTimer(nID);
}

void CQZPCanvasCore::FireTimer(UINT nID)
{
    auto it = m_timers.find(int(nID));
    if (it == m_timers.end() || IsDesignMode())
        return;
    CQZDrawShape* s = it->second.pShape;
    if (int(nID) == s->GetFlashTimerID())
        s->OnFlashTimer();
    else
        s->OnTimer(nID);
}

int CQZPCanvasCore::GetRunningTimerCount() const
{
    int n = 0;
    for (auto& [id, t] : m_timers)
        n += t.nHandle >= 0;
    return n;
}

CQZDrawShape* CQZPCanvasCore::GetTimerShape(int nID) const
{
    auto it = m_timers.find(nID);
    return it == m_timers.end() ? nullptr : it->second.pShape;
}

// ---------------------------------------------------------------- selection and zoom

void CQZPCanvasCore::RemoveFromSelection(CQZDrawShape* pShape)
{
    m_selection.erase(std::remove(m_selection.begin(), m_selection.end(), pShape), m_selection.end());
}

void CQZPCanvasCore::SelectShape(CQZDrawShape* pShape, BOOL bAdd)
{
    if (!bAdd)
        m_selection.clear();
    if (pShape && std::find(m_selection.begin(), m_selection.end(), pShape) == m_selection.end())
        m_selection.push_back(pShape);
}

// ---------------------------------------------------------------- input

CQZDrawShape* CQZPCanvasCore::ShapeAt(const POINT& pt) const
{
    return m_pModel ? m_pModel->HitTest(pt, 3) : nullptr;
}

void CQZPCanvasCore::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    m_pPressed = ShapeAt(pt);
    m_pKeyShape = m_pPressed;
    if (m_pPressed && !IsDesignMode() && DoLButtonDownHitRunTime(m_pPressed)) {
        m_pPressed = nullptr;
        return;
    }
    if (m_pPressed) {
        m_pPressed->OnLButtonDown(nFlags, pt);
        const int type = m_pPressed->GetEventType();
        DoEventAtAllGeometryDown(m_pPressed, type, m_pPressed->GetEventString());
    }
}

void CQZPCanvasCore::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    CQZDrawShape* pShape = ShapeAt(pt);
    if (m_pPressed)
        m_pPressed->OnLButtonUp(nFlags, pt);
    if (pShape && pShape == m_pPressed && !IsDesignMode())
        DoEventAtAllGeometryUp(pShape, pShape->GetEventType(), pShape->GetEventString());
    m_pPressed = nullptr;
}

void CQZPCanvasCore::OnLButtonDblClk(UINT nFlags, const CPoint& pt)
{
    if (CQZDrawShape* pShape = ShapeAt(pt)) {
        pShape->OnLButtonDblClk(nFlags, pt);
        DoEventDoubleClickOnShape(pShape);
    }
}

void CQZPCanvasCore::OnRButtonUp(UINT nFlags, const CPoint& pt)
{
    HitEventWithClick(nFlags, pt, ShapeAt(pt));
}

void CQZPCanvasCore::HitEventWithClick(UINT, const CPoint&, CQZDrawShape* pHit)
{
    if (pHit)
        DoEventRButtonUpOnShape(pHit);
}

BOOL CQZPCanvasCore::DoLButtonDownHitRunTime(CQZDrawShape*)
{
    return FALSE;
}

BOOL CQZPCanvasCore::DoRButtonUpHitRunTime(CQZDrawShape*)
{
    return FALSE;
}

void CQZPCanvasCore::OnMouseMove(UINT nFlags, const CPoint& pt)
{
    TrackMouseMove(nFlags, pt);
    if (CQZDrawShape* pShape = ShapeAt(pt))
        DoEventMouseMoveOnShape(pShape);
}

void CQZPCanvasCore::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pKeyShape)
        m_pKeyShape->OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQZPCanvasCore::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    if (m_pKeyShape)
        m_pKeyShape->OnKeyUp(nChar, nRepCnt, nFlags);
}

void CQZPCanvasCore::OnCancelMode()
{
    CQZDrawShape* pShape = m_pPressed;
    m_pPressed = nullptr;
    if (pShape)
        pShape->OnCancelMode();
}

void CQZPCanvasCore::TrackMouseMove(UINT nFlags, const CPoint& pt)
{
    if (m_pPressed)
        m_pPressed->OnMouseMove(nFlags, pt);
}

// ---------------------------------------------------------------- tooltips

BOOL CQZPCanvasCore::GenToolTip(const CPoint&, QZP_TOOLTIP_INFO&)
{
    return FALSE;
}

void CQZPCanvasCore::RelayToolTip(const CPoint& pt)
{
    QZP_TOOLTIP_INFO info;
    if (!GenToolTip(pt, info) || !m_tipSink)
        return;
    CString text = info.strText;
    text.Replace("@", "\n");
    m_tipSink(pt, text);
}

// ---------------------------------------------------------------- hooks

void CQZPCanvasCore::DoEventAtAllGeometryUp(CQZDrawShape*, int, const CString&) {}
void CQZPCanvasCore::DoEventAtAllGeometryDown(CQZDrawShape*, const int&, const CString&) {}
void CQZPCanvasCore::DoEventAtRightClickUpMenu(CQZDrawShape*, int, const CString&) {}
void CQZPCanvasCore::DoButtonClickEvent(CQZDrawShape*, const int&) {}
void CQZPCanvasCore::DoClickEventOn(CQZDrawShape*, int) {}
void CQZPCanvasCore::DoEditTextChangeEvent(CQZDrawShape*, const CString&) {}
void CQZPCanvasCore::DoClickSelItem(CQZDrawShape*, const CString&) {}
void CQZPCanvasCore::DoEventDoubleClickOnShape(CQZDrawShape*) {}
void CQZPCanvasCore::DoEventRButtonUpOnShape(CQZDrawShape*) {}
void CQZPCanvasCore::DoEventMouseMoveOnShape(CQZDrawShape*) {}
void CQZPCanvasCore::DoAfterTextEnter(CQZDrawShape*, const CString&) {}
void CQZPCanvasCore::DoClickOnTextItem(CQZDrawShape*, const CString&) {}
void CQZPCanvasCore::DoEventDragSlider(CQZDrawShape*, const double&) {}
void CQZPCanvasCore::DoEventSecondValue(CQZDrawShape*, const double&, const double&) {}
void CQZPCanvasCore::DoCurrentValueChange(CQZDrawShape*, const double&) {}

BOOL CQZPCanvasCore::DoBlinkShape(CQZCompList&, CQZDrawShape*, const CString&)
{
    return TRUE;
}
BOOL CQZPCanvasCore::DoVisibleShape(CQZDrawShape*, const CString&)
{
    return TRUE;
}
BOOL CQZPCanvasCore::DoDisableShape(CQZDrawShape*, const CString&)
{
    return TRUE;
}
