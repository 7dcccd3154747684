// The link shape, and what it shares with the button shape: the arrow glyph, the link
// selection, the run-time drawing order and the single-shape file.
#include "screens/HMIHyLinkShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CException.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Cursor.h"

IMPLEMENT_SERIAL(CHMIHyLinkShape, CQZHyLinkShape, 0)

// ---------------------------------------------------------------- shared helpers

QZPRect HMIArrowBox(const QZPRect& rcDraw)
{
    QZPRect rc = rcDraw;
    rc.NormalizeRect();
    const LONG x = rc.left, y = (rc.top + rc.bottom) / 2;
    QZPRect box(x - 8, y - 8, x + 8, y + 8);
    box.OffsetRect(12, 0);
    box.DeflateRect(1, 1);
    return box;
}

std::array<POINT, 6> HMIArrowLines(const QZPRect& box)
{
    const LONG cx = (box.left + box.right) / 2, cy = (box.top + box.bottom) / 2;
    return {POINT{box.left + 2, cy}, POINT{box.right - 2, cy},  // shaft
            POINT{box.right, cy},    POINT{cx, box.top},        // upper stroke of the head
            POINT{box.right, cy},    POINT{cx, box.bottom}};    // lower stroke
}

void HMIDrawArrow(CDC* pDC, const QZPRect& box)
{
    CPen pen(PS_SOLID, HMI_ARROW_WIDTH, HMI_ARROW_COLOR);
    CPen* pOld = pDC->SelectObject(&pen);
    const auto pts = HMIArrowLines(box);
    for (size_t i = 0; i < pts.size(); i += 2) {
        pDC->MoveTo(pts[i]);
        pDC->LineTo(pts[i + 1]);
    }
    if (pOld)
        pDC->SelectObject(pOld);
    else
        pDC->SelectStockObject(BLACK_PEN);
}

void HMIDrawLinkSelection(CQZHyLinkShape* pShape, CDC* pDC, const QZPRect& rc)
{
    CQZDrawHelper::FillTwoSegmentGradient(pDC, rc, RGB(255, 250, 216), RGB(255, 232, 167), RGB(255, 215, 105),
                                           RGB(255, 228, 152), 1, 50);
    const CRect frame(rc);
    pDC->Draw3dRect(&frame, RGB(0, 0, 0), RGB(255, 255, 255));
    QZPRect box = HMIArrowBox(pShape->GetDrawRect());
    box.OffsetRect(1, 1);
    HMIDrawArrow(pDC, box);
}

namespace {
// Drawing of these shapes goes through plain GDI (the button opens its own GDI+ surface): the
// proxy's GDI+ switch is off while one of them draws and comes back however the drawing ends.
class CGdiPlusOff {
public:
    CGdiPlusOff() : m_proxy(YJDraw()), m_bWasOn(m_proxy->GetGDIPlus())
    {
        if (m_bWasOn)
            m_proxy->Create(FALSE);
    }
    ~CGdiPlusOff()
    {
        if (m_bWasOn)
            m_proxy->Create(TRUE);
    }
    CGdiPlusOff(const CGdiPlusOff&) = delete;
    CGdiPlusOff& operator=(const CGdiPlusOff&) = delete;

private:
    CQZPVisualProxy* m_proxy;
    BOOL m_bWasOn;
};
}

void HMIDrawLinkLike(CQZHyLinkShape* s, CDC* pDC, BOOL bSelect)
{
    if (!s->IsVisible())
        return;
    CGdiPlusOff gdiPlusOff;
    s->ApplyPendingUpdates();
    if (s->GetShadow() && gfxData.m_bWithShadow) {
        s->PrepareShadow(pDC);
        s->OnDrawShadow(pDC);
        s->ClearShadow(pDC);
    }
    // The shape's own pen and the colours it selects must not outlive its drawing.
    const int saved = pDC->SaveDC();
    s->PrepareDC(pDC);
    if (s->IsFlat())
        s->OnDrawFlat(pDC);
    else
        s->OnDraw3d(pDC);
    if (s->IsHot()) {
        QZPRect rc = s->GetDrawRect();
        rc.NormalizeRect();
        rc.OffsetRect(1, 1);
        if (bSelect)
            s->OnDrawSelect(pDC, rc);
        s->OnDrawTextAndEdit(pDC, rc, 0);
    } else {
        QZPRect rc = s->GetSnapRect();
        rc.NormalizeRect();
        s->OnDrawTextAndEdit(pDC, rc, 0);
    }
    s->ClearDC(pDC);
    pDC->RestoreDC(saved);
    s->OnDrawPorts(pDC);
}

BOOL HMISaveShapeDocument(CQZDrawShape* pShape, const char* lpszPathName)
{
    CFileException fe;
    CFile* pFile =
        pShape->GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile)
        return FALSE;
    try {
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        ar.m_strFileName = lpszPathName;
        CWaitCursor wait;
        pShape->Serialize(ar);
        ar.Close();
        pShape->ReleaseFile(pFile, FALSE);
        return TRUE;
    } catch (const CException&) {
        pShape->ReleaseFile(pFile, TRUE);
        return FALSE;
    }
}

BOOL HMIOpenShapeDocument(CQZDrawShape* pShape, const char* lpszPathName)
{
    CFileException fe;
    CFile* pFile = pShape->GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile)
        return FALSE;
    // An empty file holds no shape: a failed load, as for the library's own shapes.
    if (pFile->GetLength() == 0) {
        pShape->ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    // The record is read into a fresh object of the same class; the shape takes it over only
    // when the whole record was read, so a damaged file leaves the shape as it was.
    CObject* pObj = pShape->GetRuntimeClass()->CreateObject();
    auto* pTemp = dynamic_cast<CQZDrawShape*>(pObj);
    if (!pTemp) {
        delete pObj;
        pShape->ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    try {
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
        ar.m_strFileName = lpszPathName;
        CWaitCursor wait;
        CQZLoadScope scope;
        pTemp->Serialize(ar);
        scope.Commit();
        ar.Close();
        pShape->ReleaseFile(pFile, FALSE);
    } catch (const CException&) {
        delete pTemp;
        pShape->ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    // Taken over through the class's own Serialize on bytes just written, so every field of
    // every class in between comes across.
    BOOL ok = TRUE;
    try {
        CMemFile mem;
        {
            CArchive out(&mem, CArchive::store);
            pTemp->Serialize(out);
            out.Close();
        }
        mem.SeekToBegin();
        CArchive in(&mem, CArchive::load);
        CQZLoadScope scope;
        pShape->Serialize(in);
        scope.Commit();
        in.Close();
    } catch (const CException&) {
        ok = FALSE;
    }
    delete pTemp;
    return ok;
}

// ---------------------------------------------------------------- the link shape

CHMIHyLinkShape::CHMIHyLinkShape()
{
    m_nType = kTypeId;
}

CHMIHyLinkShape::~CHMIHyLinkShape() = default;

void CHMIHyLinkShape::Serialize(CArchive& ar)
{
    CQZHyLinkShape::Serialize(ar);
}

void CHMIHyLinkShape::AssertValid() const
{
    CQZHyLinkShape::AssertValid();
}

void CHMIHyLinkShape::Dump(std::ostream& dc) const
{
    CQZHyLinkShape::Dump(dc);
}

BOOL CHMIHyLinkShape::SaveDocument(const char* lpszPathName)
{
    return HMISaveShapeDocument(this, lpszPathName);
}

BOOL CHMIHyLinkShape::OpenDocument(const char* lpszPathName)
{
    return HMIOpenShapeDocument(this, lpszPathName);
}

void CHMIHyLinkShape::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    CQZHyLinkShape::ReleaseFile(pFile, bAbort);
}

BOOL CHMIHyLinkShape::Create(const QZPRect& rc, CString strCaption)
{
    return CQZHyLinkShape::Create(rc, strCaption);
}

void CHMIHyLinkShape::GeometryUpdated(CQZArea* pArea)
{
    CQZHyLinkShape::GeometryUpdated(pArea);
}

CQZDrawShape* CHMIHyLinkShape::Copy()
{
    auto* p = new CHMIHyLinkShape;
    static_cast<CQZHyLinkShape&>(*p) = *this;
    return p;
}

BOOL CHMIHyLinkShape::OnLButtonDown(UINT nFlags, const CPoint& pt)
{
    return CQZHyLinkShape::OnLButtonDown(nFlags, pt);
}

BOOL CHMIHyLinkShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    return CQZHyLinkShape::OnLButtonUp(nFlags, pt);
}

void CHMIHyLinkShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    CQZHyLinkShape::SVG_GenFill(strOut, str1, str2);
    // The library writes nothing for a hidden shape; its arrow stays out as well.
    if (!m_bVisible)
        return;
    const auto pts = HMIArrowLines(HMIArrowBox(GetDrawRect()));
    for (size_t i = 0; i < pts.size(); i += 2)
        CQZDrawHelper::SVG_Line(strOut, pts[i], pts[i + 1], HMI_ARROW_COLOR, HMI_ARROW_WIDTH);
}

void CHMIHyLinkShape::DoAddCustProp()
{
    CQZHyLinkShape::DoAddCustProp();
}

void CHMIHyLinkShape::OnDrawTrackCustom(CDC* pDC)
{
    CQZHyLinkShape::OnDrawTrackCustom(pDC);
}

void CHMIHyLinkShape::OnDrawShadow(CDC* pDC)
{
    CQZHyLinkShape::OnDrawShadow(pDC);
}

void CHMIHyLinkShape::PrepareDC(CDC* pDC)
{
    CQZHyLinkShape::PrepareDC(pDC);
}

void CHMIHyLinkShape::OnDrawFlat(CDC* pDC)
{
    CQZHyLinkShape::OnDrawFlat(pDC);
}

void CHMIHyLinkShape::OnDraw3d(CDC* pDC)
{
    CQZHyLinkShape::OnDraw3d(pDC);
    HMIDrawArrow(pDC, HMIArrowBox(GetDrawRect()));
}

void CHMIHyLinkShape::OnDraw(CDC* pDC)
{
    HMIDrawLinkLike(this, pDC, TRUE);
}

void CHMIHyLinkShape::ClearDC(CDC* pDC)
{
    CQZHyLinkShape::ClearDC(pDC);
}

void CHMIHyLinkShape::OnDrawSelect(CDC* pDC, const QZPRect& rc)
{
    HMIDrawLinkSelection(this, pDC, rc);
}

void CHMIHyLinkShape::OnDrawFace(CDC* pDC, const QZPRect& rc)
{
    CQZHyLinkShape::OnDrawFace(pDC, rc);
}
