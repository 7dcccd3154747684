/*
 * Shows one of several state images, where the library's state type holds 101 plus the image
 * index. A bound value picks the state directly, while the second value switches the animation
 * property, whose timer steps through the states by way of DoAnimate. Images are not copied or
 * stored, only their names, so copying and loading both end by loading the slots again. The timer
 * id is shared by painting, period changes, the second value and the destructor, which start or
 * stop the timer through the same helpers.
 */
#include "shapes/gauges/HMIImageBox.h"

#include "korvane/QZBitmap.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"
#include "shapes/gauges/ShapeTimer.h"
#include "shapes/gauges/ValueToInt.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

CHMIImageBox::CHMIImageBox(UINT nType, int nStates, int nNames) : m_nStates(nStates), m_nNames(nNames)
{
    SetType(nType);
    SetBkColor(kBackColor);
    SetRotateProtect(TRUE);
    SetLineWidth(1);
    SetBrushType(1);
    CString states;
    // Three states give "101@102@103".
    for (int i = 0; i < nStates; ++i) {
        if (i)
            states += "@";
        CString n;
        n.Format("%d", 101 + i);
        states += n;
    }
    SetStateString(states);
    SetStateType(101);
}

CHMIImageBox::~CHMIImageBox()
{
    hmishape::StopTimer(*this, m_nTimerId);
}

void CHMIImageBox::CopyFrom(const CHMIImageBox& src)
{
    CQZRectShape::operator=(src);
    m_nAnimateIndex = 0;
    m_nTimerId = -1;
    m_bTransparent = src.m_bTransparent;
    m_crTransparent = src.m_crTransparent;
    m_strImages = src.m_strImages;
    m_dSecondValue = src.m_dSecondValue;
    m_nAnimatePeriod = src.m_nAnimatePeriod;
    LoadStateImages(FALSE);
}

void CHMIImageBox::Serialize(CArchive& ar)
{
    CQZRectShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_bTransparent << DWORD(m_crTransparent);
        // The record holds as many names as the type declares, not as many as are filled; reading
        // must use the same count and order, or the period after them would be read from the wrong
        // place.
        for (int i = 0; i < m_nNames; ++i)
            ar << m_strImages[size_t(i)];
        ar << m_nAnimatePeriod;
    } else {
        DWORD cr = 0;
        ar >> m_bTransparent >> cr;
        m_crTransparent = cr;
        for (int i = 0; i < m_nNames; ++i)
            ar >> m_strImages[size_t(i)];
        m_nAnimateIndex = 0;
        ar >> m_nAnimatePeriod;
        LoadStateImages(FALSE);
    }
}

void CHMIImageBox::DoAddCustProp()
{
    CQZRectShape::DoAddCustProp();
    m_custProps.push_back({P_ID_ANIMATE_ON, QZMakeBoolValue(FALSE), CString()});
}

void CHMIImageBox::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    hmishape::SetParentWnd(*this, m_nTimerId, pCanvas, m_pCanvas);
}

int CHMIImageBox::EffectivePeriod() const
{
    // Applied on use only, so a too short stored period is kept and saved as it is.
    return std::max(m_nAnimatePeriod, kMinPeriod);
}

void CHMIImageBox::CheckAnimateTimer()
{
    hmishape::CheckTimerSized(*this, m_nTimerId, EffectivePeriod(), hmishape::CanAnimateRect(GetDrawRect()));
}

void CHMIImageBox::SetStateIndex(int i)
{
    SetStateType(101 + i);
}

int CHMIImageBox::GetStateNumber() const
{
    return GetStateType();
}

void CHMIImageBox::SetCurrentValue(const double& d)
{
    // Outside run mode the chosen state stays put, and neither the value nor a notification goes
    // through.
    if (!GetModel() || GetModel()->IsDesignMode())
        return;
    m_dCurrentValue = d;
    SetStateIndex(StateForValue(d));
    NotifyValueChange(d);
}

void CHMIImageBox::SetSecondValue(const double& d)
{
    const double dMax = GetMaxValue(), dMin = GetMinValue();
    double x = d;
    // NaN fails this test and takes the minimum; with a range starting at 0 it therefore stops the
    // animation.
    if (!(d >= dMin))
        x = dMin;
    if (d > dMax)
        x = dMax;
    const int n = hmidrawn::ValueToInt(x);
    m_dSecondValue = double(n);
    // Other integers, such as 2, are stored but leave the animation as it is.
    if (n == 1) {
        PutPropBoolValue(P_ID_ANIMATE_ON, TRUE);
        CheckAnimateTimer();
    } else if (n == 0) {
        PutPropBoolValue(P_ID_ANIMATE_ON, FALSE);
        hmishape::StopTimer(*this, m_nTimerId);
    }
    // No value notification: the bound value did not change
}

int CHMIImageBox::DoAnimate()
{
    if (!GetModel() || GetModel()->IsDesignMode())
        return FALSE;
    // The range test also keeps the modulo from running with zero states. With three states the
    // ticks show 0, 1, 2, then 0 again.
    if (m_nAnimateIndex >= 0 && m_nAnimateIndex < m_nStates) {
        SetStateIndex(m_nAnimateIndex);
        m_nAnimateIndex = (m_nAnimateIndex + 1) % m_nStates;
    }
    return TRUE;
}

void CHMIImageBox::OnTimer(UINT nID)
{
    // The sign is tested first because an id of -1 would turn into a huge unsigned number.
    if (m_nTimerId > 0 && nID == UINT(m_nTimerId)) {
        DoAnimate();
        UpdateComp();
        UpdateControl();
        return;
    }
    CQZRectShape::OnTimer(nID);
}

void CHMIImageBox::DoSubMenuChange(const int&, const CString& strText)
{
    // The menu text is the state number itself, such as "102"; text without a leading number gives
    // 0, which matches no image.
    SetStateType(hmidrawn::ValueToInt(std::atof(strText.GetString())));
}

CRect CHMIImageBox::CalcImageRect(int cx, int cy)
{
    QZPRect rc = GetDrawRect();
    rc.NormalizeRect();
    return CRect(rc.left, rc.top, rc.left + cx, rc.top + cy);
}

BOOL CHMIImageBox::LoadStateImages(const BOOL& bResize)
{
    // The leading :: is needed to reach the free function, since this member hides its name. The
    // shape takes the first image's size only if all images loaded and a resize was asked for.
    const BOOL all = ::LoadStateImages(m_slots.data(), m_strImages.data(), m_nStates);
    if (all && bResize && m_slots[0].pSource)
        PositionShape(CalcImageRect(m_slots[0].pSource->GetWidth(), m_slots[0].pSource->GetHeight()));
    return FALSE;
}

void CHMIImageBox::FitToImage()
{
    if (m_slots[0].pSource && m_slots[0].pSource->IsValidate())
        PositionShape(CalcImageRect(m_slots[0].pSource->GetWidth(), m_slots[0].pSource->GetHeight()));
}

void CHMIImageBox::SetTransparentColor(COLORREF cr)
{
    // Masks are built for one colour, so old ones must go before the new colour is used.
    for (auto& s : m_slots)
        s.DropMasks();
    m_crTransparent = cr;
}

void CHMIImageBox::SetTransparent(int b)
{
    for (auto& s : m_slots)
        s.DropMasks();
    m_bTransparent = b;
}

void CHMIImageBox::SetAnimatePeriod(const int& n)
{
    m_nAnimatePeriod = n;
    // Stopped first so that a running timer is started again with the new period.
    hmishape::StopTimer(*this, m_nTimerId);
    BOOL on = TRUE;
    GetPropBoolValue(on, P_ID_ANIMATE_ON);
    if (on)
        CheckAnimateTimer();
}

void CHMIImageBox::OnDraw3d(CDC* pDC)
{
    // The background rectangle in the fill colour
    CQZRectShape::OnDrawFlat(pDC);
    QZPRect r = GetDrawRect();
    r.NormalizeRect();
    const CRect rc(r);
    BOOL on = TRUE;
    GetPropBoolValue(on, P_ID_ANIMATE_ON);
    // Painting also starts the timer, which is how an animation gets going after a load.
    if (on)
        CheckAnimateTimer();
    // The first image decides: without it the cross is drawn even if the current state has an
    // image.
    if (!m_slots[0].pSource) {
        DrawCross(pDC, rc);
        return;
    }
    // State 103 draws slot 2; a number outside the range leaves just the background.
    const int i = GetStateNumber() - 101;
    if (i >= 0 && i < m_nStates)
        DrawStateImage(this, pDC, rc, m_slots[size_t(i)], m_bTransparent, m_crTransparent);
}

void CHMIImageBox::OnDrawShadow(CDC* pDC)
{
    POINT pts[4] = {{m_rcPosition.left, m_rcPosition.top}, {m_rcPosition.right, m_rcPosition.top},
                    {m_rcPosition.right, m_rcPosition.bottom}, {m_rcPosition.left, m_rcPosition.bottom}};
    FillShadowPoly(pDC, pts, 4);
}

void CHMIImageBox::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZRectShape::SVG_GenFill(strOut, str1, str2);
    if (m_strImages[0].IsEmpty())
        return;
    const int i = GetStateNumber() - 101;
    // Unlike the screen drawing, a state number out of range falls back to the first image here.
    const CString& name = i >= 1 && i < m_nNames ? m_strImages[size_t(i)] : m_strImages[0];
    const CString path = hmipicture::MediaFilePath(name);
    // A missing file leaves the plain rectangle already written by the base.
    if (!hmipicture::FileExists(path))
        return;
    strOut += SVG_Image(hmipicture::SvgMediaHref(path), GetDrawRect());
}
