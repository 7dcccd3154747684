// Record layouts: QZFormat.h.
#include "korvane/QZDimLineShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZPVisualProxy.h"
#include "korvane/QZRecordVersion.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <cmath>
#include <cstdlib>

// Creates, draws, saves and exports dimension lines. A creation call stores the two measured
// points and a label point, runs the base creation and, given a text point, then moves the anchor
// there. Drawing, SVG export and the hit area all take the line's ends from the virtual
// GetDimensionLine, so the derived kinds replace just that, the measured length or the text.
// Moving the anchor recomputes both offsets from the label's position. The text's size is known
// once the shape has been drawn, and a changed size refreshes the hit area.
IMPLEMENT_SERIAL(CQZDimLineShape, CQZLineShape, 0)
IMPLEMENT_SERIAL(CQZPHorzDimLineShape, CQZDimLineShape, 0)
IMPLEMENT_SERIAL(CQZPVertDimLineShape, CQZDimLineShape, 0)
IMPLEMENT_SERIAL(CQZPRadiusDimLineShape, CQZDimLineShape, 0)

namespace {
constexpr int kRecordVersion = 1;
constexpr double kLabelDistance = 20.0;

// The unit vector at right angles to the way from b to a, on the side the label of a positive
// distance goes.
QZPFloat Across(const POINT& a, const POINT& b)
{
    // For a = (0,0) and b = (100,0) the angle is pi and the result is (0,1), downwards on screen;
    // swapping the points gives (0,-1). Coincident points give an angle of 0 and so (0,-1), with
    // no division by a zero length.
    const double t = std::atan2(double(a.y - b.y), double(a.x - b.x));
    return {std::sin(t), -std::cos(t)};
}

QZPPoint Moved(const POINT& p, const QZPFloat& dir, double d)
{
    return {CQZDrawHelper::RoundValue(p.x + dir.x * d), CQZDrawHelper::RoundValue(p.y + dir.y * d)};
}
}

// ---------------------------------------------------------------- CQZDimLineShape

CQZDimLineShape::CQZDimLineShape()
{
    m_nType = QZ_TYPE_DIMLINE;
    // OnDrawFlat and SVG_GenFill write the text only while this flag is set along with
    // m_bLabelShow.
    m_bLabelAtFirst = TRUE;
}

CQZDimLineShape& CQZDimLineShape::operator=(const CQZDimLineShape& src)
{
    CQZLineShape::operator=(src);
    m_dOffset1 = src.m_dOffset1;
    m_dOffset2 = src.m_dOffset2;
    m_bOffsetSet = src.m_bOffsetSet;
    // Copied so that the copy's hit area covers the text box before the copy has been drawn
    // itself.
    m_sizeText = src.m_sizeText;
    return *this;
}

BOOL CQZDimLineShape::Create(const POINT& pt1, const POINT& pt2, long nLength)
{
    return CreateByTwoPoints(pt1, pt2, nLength, CString());
}

void CQZDimLineShape::SetUpMeasure(const POINT& pt1, const POINT& pt2, const POINT& ptLabel)
{
    AllocMemory(2);
    SetPointAt(0, pt1);
    SetPointAt(1, pt2);
    SetLabelPoint(ptLabel);
    SetShowLabelAtFirst(TRUE);
}

BOOL CQZDimLineShape::CreateAligned(const POINT& pt0, const POINT& pt1, const POINT& ptLabel, const POINT* pText,
                                    CString strCaption)
{
    SetUpMeasure(pt0, pt1, ptLabel);
    SetRotateProtect(TRUE);
    // The return value is the base creation's result; the move to the text point below does not
    // change it.
    const BOOL ok = CQZDrawShape::Create(GetMaxRect(), strCaption);
    if (pText) {
        // The move is the wanted point minus the present label point, so the label ends exactly on
        // the text point.
        OffsetAnchorPoint(QZPPoint(*pText) - GetLabelPoint());
        UpdateDataManager();
        TrackUpdatePoints();
        UpdateComp();
    }
    return ok;
}

BOOL CQZDimLineShape::CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long, CString strCaption)
{
    // For (0,0) and (100,0) the label starts at (0,20), and offsets of 20 put the dimension line
    // from (0,20) to (100,20).
    SetUpMeasure(pt1, pt2, Moved(pt1, Across(pt1, pt2), kLabelDistance));
    SetOffsets(kLabelDistance, kLabelDistance);
    return CQZDrawShape::Create(QZPRect(pt1.x, pt1.y, pt2.x, pt2.y), strCaption);
}

BOOL CQZDimLineShape::CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString strCaption)
{
    // For (0,0) and (100,0) the label starts at (0,-20). A text point of (50,-40) then gives a
    // delta of (50,-20), and OffsetAnchorPoint turns both offsets into -40.
    SetUpMeasure(pt1, pt2, Moved(pt1, Across(pt1, pt2), -kLabelDistance));
    SetOffsets(-kLabelDistance, -kLabelDistance);
    const BOOL ok = CQZDrawShape::Create(QZPRect(pt1.x, pt1.y, pt2.x, pt2.y), strCaption);
    TrackUpdatePoints();
    // Taken once, before either call moves anything, so that the tracked and the real anchor shift
    // by the same amount.
    const QZPPoint delta = QZPPoint(ptText) - GetLabelPoint();
    TrackOffsetAnchorPoint(delta);
    OffsetAnchorPoint(delta);
    UpdateDataManager();
    TrackUpdatePoints();
    UpdateComp();
    SetRotateProtect(TRUE);
    return ok;
}

void CQZDimLineShape::SetOffsets(double d1, double d2)
{
    m_dOffset1 = d1;
    m_dOffset2 = d2;
    m_bOffsetSet = TRUE;
}

double CQZDimLineShape::LabelDistance() const
{
    // Projects the way from point 0 to the label onto the unit normal, which gives a signed
    // distance. With points (0,0) and (100,0), a label at (30,20) gives 20 and one at (30,-20)
    // gives -20; sliding the label along the line changes nothing.
    const QZPPoint p0 = GetPointAt(0), p1 = GetPointAt(1), l = GetLabelPoint();
    const QZPFloat n = Across(p0, p1);
    return (l.x - p0.x) * n.x + (l.y - p0.y) * n.y;
}

BOOL CQZDimLineShape::OffsetAnchorPoint(const POINT& ptOffset)
{
    QZPAnchor& a = GetAnchor();
    a.dpt.x += ptOffset.x;
    a.dpt.y += ptOffset.y;
    // Must come before LabelDistance, which reads the label point and has to see the moved anchor.
    ValidatePoints();
    const double d = LabelDistance();
    // Both ends get the same distance, so a line tilted by unequal offsets becomes parallel to the
    // measured points again.
    SetOffsets(d, d);
    OnGeometryChanged();
    return TRUE;
}

BOOL CQZDimLineShape::TrackOffsetAnchorPoint(const POINT& ptOffset)
{
    GetTrackMatrix() = GetValidateMatrix();
    // Just the tracking position changes here; the stored anchor and the offsets stay as they are
    // until OffsetAnchorPoint runs.
    GetAnchor().ptTrack = GetLabelPoint() + QZPPoint(ptOffset);
    return TRUE;
}

void CQZDimLineShape::GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const
{
    const QZPPoint p0 = GetPointAt(0), p1 = GetPointAt(1);
    const QZPFloat n = Across(p0, p1);
    const double d = LabelDistance();
    // Each end has its own offset, so 20 and 40 on points (0,0) and (100,0) give a tilted line
    // from (0,20) to (100,40). Until offsets are set, both ends follow the label.
    ptEnd0 = Moved(p0, n, m_bOffsetSet ? m_dOffset1 : d);
    ptEnd1 = Moved(p1, n, m_bOffsetSet ? m_dOffset2 : d);
}

int CQZDimLineShape::GetMeasuredLength() const
{
    // Points (0,0) and (30,40) measure 50.
    return CQZDrawHelper::RoundValue(CQZDrawHelper::Distance(GetPointAt(0), GetPointAt(1)));
}

CString CQZDimLineShape::GetDimText() const
{
    return YJDraw()->GenerateDimText(GetMeasuredLength());
}

QZPRect CQZDimLineShape::TextBox() const
{
    return QZPRect::CreateFromCenter(GetLabelPoint(), m_sizeText.cx, m_sizeText.cy);
}

void CQZDimLineShape::GeometryUpdated(CQZArea* pArea)
{
    if (!pArea || GetPointCount() < 2)
        return;
    POINT e0, e1;
    GetDimensionLine(e0, e1);
    // The corners go out along one extension line, across the dimension line and back along the
    // other, so the band is a closed outline in drawing order.
    const POINT band[4] = {GetPointAt(0), e0, e1, GetPointAt(1)};
    pArea->BuildArea(band, 4);
    if (m_sizeText.cx > 0 && m_sizeText.cy > 0) {
        CQZArea text;
        text.BuildArea(TextBox());
        pArea->CombineArea(text);
    }
}

void CQZDimLineShape::OnDrawFlat(CDC* pDC)
{
    if (GetPointCount() < 2)
        return;
    CQZPVisualProxy* proxy = YJDraw();
    const QZPPoint p0 = GetPointAt(0), p1 = GetPointAt(1);
    POINT e0, e1;
    GetDimensionLine(e0, e1);
    proxy->DoDrawLine(pDC, CPoint(p0), CPoint(e0));
    proxy->DoDrawLine(pDC, CPoint(p1), CPoint(e1));
    proxy->DoDrawLine(pDC, CPoint(e0), CPoint(e1));
    // The two calls pass the ends in opposite order so that the heads face opposite ways.
    if (m_nStartArrow)
        QZDrawArrowHead(pDC, e1, e0, m_nLineWidth, m_crLine);
    if (m_nEndArrow)
        QZDrawArrowHead(pDC, e0, e1, m_nLineWidth, m_crLine);
    if (!m_bLabelShow || !m_bLabelAtFirst)
        return;
    const CString text = GetDimText();
    int lines = 0;
    const CSize size = GetTextSize(pDC, QZPRect(0, 0, 20000, 20000), text, lines);
    // A small margin is added around the measured text: 40 by 12 becomes a box of 44 by 14.
    const CSize box(size.cx + 4, size.cy + 2);
    if (box.cx != m_sizeText.cx || box.cy != m_sizeText.cy) {
        // The text box is part of what the shape covers: its first draw tells how large it is.
        m_sizeText = box;
        // Runs just when the box has changed, so repeated draws of the same text do not rebuild
        // the hit area.
        UpdateHitArea();
    }
    DoDrawText(pDC, text, TextBox(), DT_CENTER | DT_VCENTER | DT_SINGLELINE, m_crFont);
}

void CQZDimLineShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (!m_bVisible || GetPointCount() < 2)
        return;
    POINT e0, e1;
    GetDimensionLine(e0, e1);
    CQZDrawHelper::SVG_Line(strOut, GetPointAt(0), e0, m_crLine, m_nLineWidth);
    CQZDrawHelper::SVG_Line(strOut, GetPointAt(1), e1, m_crLine, m_nLineWidth);
    CQZDrawHelper::SVG_Line(strOut, e0, e1, m_crLine, m_nLineWidth);
    if (m_bLabelShow && m_bLabelAtFirst)
        CQZDrawHelper::SVG_AddText(strOut, GetDimText(), GetLabelPoint(), m_crFont, m_nFontSize, 1, m_strFace);
}

void CQZDimLineShape::Serialize(CArchive& ar)
{
    CQZLineShape::Serialize(ar);
    QZSerializeRecordVersion(ar, kRecordVersion, "dimension line");
    QZPAnchor& a = GetAnchor();
    if (ar.IsStoring()) {
        // The field order here must match the read below. The text size is not stored, since
        // drawing measures it again.
        ar << a.dpt.x << a.dpt.y << m_dOffset1 << m_dOffset2 << int(m_bOffsetSet);
        return;
    }
    int set = 0;
    ar >> a.dpt.x >> a.dpt.y >> m_dOffset1 >> m_dOffset2 >> set;
    // One infinite or NaN offset discards both and clears the flag, so GetDimensionLine falls back
    // to the label's distance instead of computing with a bad number.
    if (!std::isfinite(m_dOffset1) || !std::isfinite(m_dOffset2))
        m_dOffset1 = m_dOffset2 = 0.0, set = 0;
    m_bOffsetSet = set != 0;
    // The archive held just the anchor's displacement, so the points that depend on it are brought
    // up to date after the read.
    ValidatePoints();
    TrackUpdatePoints();
}

// ---------------------------------------------------------------- CQZPHorzDimLineShape

CQZPHorzDimLineShape::CQZPHorzDimLineShape()
{
    m_nType = QZ_TYPE_HORZ_DIMLINE;
}

BOOL CQZPHorzDimLineShape::CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long, CString strCaption)
{
    // For pt1 = (0,0) and pt2 = (100,30) the label is at (0,50), the dimension line runs from
    // (100,50) to (0,50), and the measured length is 100.
    return CreateAligned(pt2, pt1, QZPPoint(pt1.x, pt2.y + LONG(kLabelDistance)), nullptr, strCaption);
}

BOOL CQZPHorzDimLineShape::CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText,
                                               CString strCaption)
{
    return CreateAligned(pt2, pt1, QZPPoint(pt1.x, pt2.y - LONG(kLabelDistance)), &ptText, strCaption);
}

void CQZPHorzDimLineShape::GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const
{
    const LONG y = GetLabelPoint().y;
    ptEnd0 = QZPPoint(GetPointAt(0).x, y);
    ptEnd1 = QZPPoint(GetPointAt(1).x, y);
}

int CQZPHorzDimLineShape::GetMeasuredLength() const
{
    return std::abs(GetPointAt(0).x - GetPointAt(1).x);
}

// ---------------------------------------------------------------- CQZPVertDimLineShape

CQZPVertDimLineShape::CQZPVertDimLineShape()
{
    m_nType = QZ_TYPE_VERT_DIMLINE;
    // Set here as well as in CreateAligned, so an object that has not gone through a creation call
    // is protected too.
    m_bRotateProtect = TRUE;
}

BOOL CQZPVertDimLineShape::CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long, CString strCaption)
{
    // For pt1 = (0,0) and pt2 = (30,100) the label is at (50,0), the dimension line runs from
    // (50,0) to (50,100), and the measured length is 100.
    return CreateAligned(pt1, pt2, QZPPoint(pt2.x + LONG(kLabelDistance), pt1.y), nullptr, strCaption);
}

BOOL CQZPVertDimLineShape::CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText,
                                               CString strCaption)
{
    return CreateAligned(pt1, pt2, QZPPoint(pt2.x - LONG(kLabelDistance), pt1.y), &ptText, strCaption);
}

void CQZPVertDimLineShape::GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const
{
    const LONG x = GetLabelPoint().x;
    ptEnd0 = QZPPoint(x, GetPointAt(0).y);
    ptEnd1 = QZPPoint(x, GetPointAt(1).y);
}

int CQZPVertDimLineShape::GetMeasuredLength() const
{
    return std::abs(GetPointAt(0).y - GetPointAt(1).y);
}

// ---------------------------------------------------------------- CQZPRadiusDimLineShape

CQZPRadiusDimLineShape::CQZPRadiusDimLineShape()
{
    m_nType = QZ_TYPE_RADIUS_DIMLINE;
}

BOOL CQZPRadiusDimLineShape::CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long, CString strCaption)
{
    // The label sits at the midpoint, halved in whole numbers. Points (0,0) and (30,40) put it at
    // (15,20), with the text made of "R" and the proxy's text for 50.
    SetUpMeasure(pt1, pt2, QZPPoint((pt1.x + pt2.x) / 2, (pt1.y + pt2.y) / 2));
    return CQZDrawShape::Create(QZPRect(pt1.x, pt1.y, pt2.x, pt2.y), strCaption);
}

void CQZPRadiusDimLineShape::GetDimensionLine(POINT& ptEnd0, POINT& ptEnd1) const
{
    // The line joins the measured points themselves, whatever the label's position or the offsets,
    // so the extension lines have no length.
    ptEnd0 = GetPointAt(0);
    ptEnd1 = GetPointAt(1);
}

CString CQZPRadiusDimLineShape::GetDimText() const
{
    return "R" + CQZDimLineShape::GetDimText();
}
