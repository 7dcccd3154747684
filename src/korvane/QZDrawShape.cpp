// The shape record's layout is described in QZFormat.h.
#include "korvane/QZDrawShape.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPHandle.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiObjects.h"

#include <QImage>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cmath>

// Keeps the state shared by the diagram's shapes and supplies default geometry, properties,
// drawing, storage and SVG export for derived kinds to build on. Points live in three parallel
// lists: canvas integers, floating positions in the unturned frame, and tracking copies.
// TransformOwnPoints changes the floating forms and carries them to the canvas through a matrix
// built from m_rcPosition and m_nRotate, so the rectangle is set first. Position, size and turn
// changes end in OnGeometryChanged, which rebuilds the area that HitTest and GetBoundRect consult.
// A value change only raises a flag, which the next visible OnDraw delivers; picture export runs
// that same OnDraw.
IMPLEMENT_DYNAMIC(CQZBaseShape, CObject)
IMPLEMENT_SERIAL(CQZDrawShape, CQZBaseShape, 0)

namespace {
// One hook serves the whole program: SetModelHook replaces the previous function, and a null
// pointer turns the notification off.
CQZDrawShape::LifeHook g_pfnLifeHook = nullptr;

// These bit positions are written into the shape record, so renumbering one changes the meaning of
// files already saved. A new flag needs a free bit, an entry in the store branch and one in the
// load branch of SerializeBase.
enum : int {
    kFlagVisible = 1 << 0,
    kFlagFlat = 1 << 1,
    kFlagShadow = 1 << 2,
    kFlagRotateProtect = 1 << 3,
    kFlagResizeProtect = 1 << 4,
    kFlagLocked = 1 << 5,
    kFlagNullPen = 1 << 6,
    kFlagLabelShow = 1 << 7,
    kFlagItalic = 1 << 8,
    kFlagUnderline = 1 << 9,
    // Two bits carry one BOOL. When storing, exactly one of them is set, so a record with neither
    // bit can be told apart from one that says FALSE; loading then leaves m_bLabelAtFirst at the
    // value it had.
    kFlagLabelAtFirst = 1 << 10,
    kFlagLabelNotAtFirst = 1 << 11,
};
// The script is kept in m_props under this negative ID, so it is saved with the other properties
// and needs no field of its own. Once a script is stored, FindProperty reports the ID and
// AddUserProperty refuses it.
constexpr int kPidValueChangeScript = -101;
}

// ---------------------------------------------------------------- QZIUnknown

void QZIUnknown::ReleaseFile(CFile* pFile, BOOL bAbort)
{
    // A null file is accepted and ignored. Otherwise the call takes the file over and deletes it.
    // If Close throws, the delete is not reached and the file still belongs to the caller, which
    // is what lets the catch blocks of SaveDocument and OpenDocument call again with bAbort set.
    if (!pFile)
        return;
    if (bAbort)
        pFile->Abort();
    else
        pFile->Close();
    delete pFile;
}

// The caller owns the returned file and hands it back through ReleaseFile. A failed open deletes
// the object here, so null means there is nothing to release; the reason is left in pError.
CFile* QZIUnknown::GetFile(const char* lpszFileName, UINT nOpenFlags, CFileException* pError)
{
    auto* pFile = new CMirrorFile;
    if (!pFile->Open(lpszFileName, nOpenFlags, pError)) {
        delete pFile;
        return nullptr;
    }
    return pFile;
}

// ---------------------------------------------------------------- CQZBaseShape

CQZBaseShape::CQZBaseShape() = default;
CQZBaseShape::~CQZBaseShape() = default;

void CQZBaseShape::Release()
{
    // The last release deletes the object, so it must live on the heap and the caller must not
    // touch it afterwards.
    if (--m_nRef <= 0)
        delete this;
}

int CQZBaseShape::UpdateObserver(CObject*, LONG, CObject*)
{
    return 0;
}

// ---------------------------------------------------------------- construction

CQZDrawShape::CQZDrawShape() = default;


// The base is default-constructed rather than copied, so the new shape starts with a reference
// count of its own. The remaining fields come through operator=, which keeps the list of copied
// fields in one place.
CQZDrawShape::CQZDrawShape(const CQZDrawShape& src) : CQZBaseShape()
{
    *this = src;
}

namespace {
CQZDrawShape::DestroyHook g_pfnDestroyHook = nullptr;
}

void CQZDrawShape::SetDestroyHook(DestroyHook pfn) { g_pfnDestroyHook = pfn; }

CQZDrawShape::~CQZDrawShape()
{
    // The hook runs before the rest of the clean-up, but by then the derived parts of the object
    // are already destroyed. It may use the pointer as an identity or as a CQZDrawShape, not as
    // the derived class.
    if (g_pfnDestroyHook)
        g_pfnDestroyHook(this);
    // Without this the canvas would keep timers that refer to a destroyed shape.
    if (m_pCanvas)
        m_pCanvas->UnregisterShapeTimers(this);
}

// Copies what describes the shape, not what ties it to a place: canvas, model, reference count,
// running flash timer, cached pen and font, and the built property catalogue stay with the target.
// A new field that describes the shape must be added here, or Copy loses it without any sign.
CQZDrawShape& CQZDrawShape::operator=(const CQZDrawShape& src)
{
    if (this == &src)
        return *this;
    m_rcPosition = src.m_rcPosition;
    m_rcPrev = src.m_rcPrev;
    m_nType = src.m_nType;
    m_strKey1 = src.m_strKey1;
    m_strKey2 = src.m_strKey2;
    m_strKey3 = src.m_strKey3;
    m_strCaption = src.m_strCaption;
    m_nEventType = src.m_nEventType;
    m_strEventText = src.m_strEventText;
    m_nStateType = src.m_nStateType;
    m_strStateString = src.m_strStateString;
    m_pItemData = src.m_pItemData;
    m_nRotate = src.m_nRotate;
    m_nInitRotate = src.m_nInitRotate;
    m_dScaleX = src.m_dScaleX;
    m_dScaleY = src.m_dScaleY;
    m_bRotateProtect = src.m_bRotateProtect;
    m_bResizeProtect = src.m_bResizeProtect;
    m_bLocked = src.m_bLocked;
    m_bPolyObject = src.m_bPolyObject;
    m_points = src.m_points;
    m_dPoints = src.m_dPoints;
    m_trackPoints = src.m_trackPoints;
    m_anchor = src.m_anchor;
    m_extAnchor = src.m_extAnchor;
    m_rotateCenter = src.m_rotateCenter;
    m_matTrack = src.m_matTrack;
    m_area = src.m_area;
    m_rcOwnBound = src.m_rcOwnBound;
    m_crLine = src.m_crLine;
    m_crFill = src.m_crFill;
    m_crPattern = src.m_crPattern;
    m_crFont = src.m_crFont;
    m_nLineWidth = src.m_nLineWidth;
    m_nPenStyle = src.m_nPenStyle;
    m_nBrushType = src.m_nBrushType;
    m_bNullPen = src.m_bNullPen;
    m_bFlat = src.m_bFlat;
    m_bShadow = src.m_bShadow;
    m_nTransparent = src.m_nTransparent;
    m_strFace = src.m_strFace;
    m_nFontSize = src.m_nFontSize;
    m_nFontWeight = src.m_nFontWeight;
    m_bItalic = src.m_bItalic;
    m_bUnderline = src.m_bUnderline;
    m_bLabelShow = src.m_bLabelShow;
    m_bLabelAtFirst = src.m_bLabelAtFirst;
    m_bVisible = src.m_bVisible;
    m_bShown = src.m_bShown;
    m_dCurrentValue = src.m_dCurrentValue;
    m_strCurrentText = src.m_strCurrentText;
    m_props = src.m_props;
    m_userProps = src.m_userProps;
    m_nFileVersion = src.m_nFileVersion;
    return *this;
}

BOOL CQZDrawShape::Create(const QZPRect& rc, CString strCaption)
{
    m_rcPosition = rc;
    m_rcPosition.NormalizeRect();
    // The previous rectangle starts equal to the current one, so a new shape has no earlier place
    // on record.
    m_rcPrev = m_rcPosition;
    m_strCaption = strCaption;
    UpdateHitArea();
    return TRUE;
}

// Makes an object of exactly this class. A derived kind has to supply its own Copy, or the result
// is cut down to the base fields. The caller owns the copy.
CQZDrawShape* CQZDrawShape::Copy()
{
    return new CQZDrawShape(*this);
}

void CQZDrawShape::UpdatePosition()
{
    // Only point shapes derive their rectangle from their points; for the others m_rcPosition is
    // the source and stays as it is.
    if (m_bPolyObject)
        UpdateRectFromPoints();
}

void CQZDrawShape::UpdateComp()
{
    // What hangs on the shape follows its state (label and value boxes, parts).
    UpdateHitArea();
}

void CQZDrawShape::OnGeometryChanged()
{
    UpdateHitArea();
}

void CQZDrawShape::GeometryUpdated(CQZArea*)
{
}

void CQZDrawShape::UpdateHitArea()
{
    // Both are emptied first because GeometryUpdated adds to them. The base GeometryUpdated adds
    // nothing, which leaves the area empty and makes HitTest fall back to the points or the
    // rectangle.
    m_area.Clear();
    m_rcOwnBound.SetRectEmpty();
    GeometryUpdated(&m_area);
}

// ---------------------------------------------------------------- serialization

void CQZDrawShape::Serialize(CArchive& ar)
{
    SerializeBase(ar);
}

void CQZDrawShape::SerializeBase(CArchive& ar)
{
    // The store branch and the load branch must name the same fields in the same order, since the
    // record carries no tags. A class that adds fields has to write and read them at matching
    // places around this call.
    if (ar.IsStoring()) {
        int flags = (m_bVisible ? kFlagVisible : 0) | (m_bFlat ? kFlagFlat : 0) | (m_bShadow ? kFlagShadow : 0) |
                    (m_bRotateProtect ? kFlagRotateProtect : 0) | (m_bResizeProtect ? kFlagResizeProtect : 0) |
                    (m_bLocked ? kFlagLocked : 0) | (m_bNullPen ? kFlagNullPen : 0) |
                    (m_bLabelShow ? kFlagLabelShow : 0) | (m_bItalic ? kFlagItalic : 0) |
                    (m_bUnderline ? kFlagUnderline : 0) | (m_bLabelAtFirst ? kFlagLabelAtFirst : kFlagLabelNotAtFirst);
        ar << int(QZ_LIBRARY_FORMAT_VERSION) << UINT(m_nType);
        ar << m_strKey1 << m_strCaption << m_strKey2 << m_strKey3;
        ar << int(m_rcPosition.left) << int(m_rcPosition.top) << int(m_rcPosition.right) << int(m_rcPosition.bottom);
        ar << int(m_nRotate) << flags;
        ar << UINT(m_crLine) << UINT(m_crFill) << UINT(m_crPattern) << UINT(m_crFont);
        ar << int(m_nLineWidth) << int(m_nPenStyle) << UINT(m_nBrushType) << int(m_nTransparent);
        ar << m_strFace << int(m_nFontSize) << int(m_nFontWeight);
        ar << int(m_nEventType) << m_strEventText << int(m_nStateType) << m_strStateString;
        ar << m_dCurrentValue << m_strCurrentText;
        m_props.Serialize(ar);
        ar.WriteCount(m_points.size());
        for (const POINT& p : m_points)
            ar << int(p.x) << int(p.y);
        return;
    }

    const ULONGLONG start = ar.GetPosition();
    int version = 0;
    ar >> version;
    // The version is checked before anything else is read, because the layout of the following
    // bytes depends on it. Both 0 and a version newer than this library's are refused with an
    // archive exception.
    if (version < 1 || version > QZ_LIBRARY_FORMAT_VERSION)
        ar.ThrowError(CArchiveException::badSchema, start,
                      "a shape record version from 1 to " + std::to_string(QZ_LIBRARY_FORMAT_VERSION) + ", found " +
                          std::to_string(version));
    m_nFileVersion = version;
    // Outside a load scope there is no current one and nothing is noted. The shape is registered
    // before its fields are read, so a scope may hold a shape whose record then fails; Commit is
    // reached only after a complete read.
    if (CQZLoadScope* scope = CQZLoadScope::Current())
        scope->NoteLoaded(this);
    UINT type = 0;
    ar >> type;
    m_nType = type;
    ar >> m_strKey1 >> m_strCaption >> m_strKey2 >> m_strKey3;
    int l, t, r, b, rot, flags;
    ar >> l >> t >> r >> b >> rot >> flags;
    m_rcPosition.SetRect(l, t, r, b);
    m_rcPrev = m_rcPosition;
    // C++ keeps the sign of the dividend in a remainder, so one % is not enough for negative
    // angles. -450 gives -450, then 3150 after adding 3600, and the last % leaves 3150; the result
    // is always from 0 to 3599.
    m_nRotate = ((rot % 3600) + 3600) % 3600;
    m_bVisible = (flags & kFlagVisible) != 0;
    m_bFlat = (flags & kFlagFlat) != 0;
    m_bShadow = (flags & kFlagShadow) != 0;
    m_bRotateProtect = (flags & kFlagRotateProtect) != 0;
    m_bResizeProtect = (flags & kFlagResizeProtect) != 0;
    m_bLocked = (flags & kFlagLocked) != 0;
    m_bNullPen = (flags & kFlagNullPen) != 0;
    m_bLabelShow = (flags & kFlagLabelShow) != 0;
    m_bItalic = (flags & kFlagItalic) != 0;
    m_bUnderline = (flags & kFlagUnderline) != 0;
    if (flags & (kFlagLabelAtFirst | kFlagLabelNotAtFirst))
        m_bLabelAtFirst = (flags & kFlagLabelAtFirst) != 0;
    UINT crLine, crFill, crPattern, crFont, brush;
    ar >> crLine >> crFill >> crPattern >> crFont;
    m_crLine = crLine;
    m_crFill = crFill;
    m_crPattern = crPattern;
    m_crFont = crFont;
    int width, pen, transparent;
    ar >> width >> pen >> brush >> transparent;
    // Width and transparency are brought into range here because later code relies on it:
    // PrepareDC narrows m_nTransparent to a BYTE, where 256 would otherwise become 0.
    m_nLineWidth = std::max(0, width);
    m_nPenStyle = pen;
    m_nBrushType = brush;
    m_nTransparent = std::clamp(transparent, 0, 255);
    ar >> m_strFace >> m_nFontSize >> m_nFontWeight;
    ar >> m_nEventType >> m_strEventText >> m_nStateType >> m_strStateString;
    ar >> m_dCurrentValue >> m_strCurrentText;
    m_props.Serialize(ar);
    const ULONGLONG countAt = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // The count is compared with the bytes left before the vector is sized. A damaged count of
    // 1,000,000 with 80 bytes left asks for 8,000,000 and ends in an archive exception instead of
    // a large allocation.
    if (ULONGLONG(n) * 8 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, countAt,
                      std::to_string(n) + " points of 8 bytes, only " + std::to_string(ar.GetRemaining()) +
                          " bytes left");
    m_points.assign(size_t(n), POINT{});
    for (POINT& p : m_points)
        ar >> p.x >> p.y;
    // The record keeps the integer points; the other forms follow from them.
    SyncPointForms();
}

BOOL CQZDrawShape::SaveDocument(const char* lpszPathName)
{
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeCreate | CFile::modeReadWrite | CFile::shareExclusive, &fe);
    if (!pFile)
        return FALSE;
    try {
        // With bNoFlushOnDelete the archive's destructor does not write its buffer, so leaving
        // this block by an exception does not touch the file again. The normal path therefore has
        // to call Close itself, before the file is released.
        CArchive ar(pFile, CArchive::store | CArchive::bNoFlushOnDelete);
        ar.m_strFileName = lpszPathName;
        Serialize(ar);
        ar.Close();
        ReleaseFile(pFile, FALSE);
        return TRUE;
    } catch (const CException&) {
        // The archive has already been destroyed when the catch block runs, so nothing refers to
        // the file any more when it is aborted and deleted.
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
}

BOOL CQZDrawShape::OpenDocument(const char* lpszPathName)
{
    CFileException fe;
    CFile* pFile = GetFile(lpszPathName, CFile::modeRead | CFile::shareDenyWrite, &fe);
    if (!pFile)
        return FALSE;
    // An empty file holds no shape: that is a failed load, not a successful one.
    if (pFile->GetLength() == 0) {
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    // Read into a fresh object of the same class and take it over only when the whole record
    // was read, so a damaged file leaves this shape as it was.
    CObject* pObj = GetRuntimeClass()->CreateObject();
    // CreateObject can give null or an object of another family; the cast catches both. Deleting
    // pObj is then right in either case, as deleting null does nothing.
    auto* pTemp = dynamic_cast<CQZDrawShape*>(pObj);
    if (!pTemp) {
        delete pObj;
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    try {
        CArchive ar(pFile, CArchive::load | CArchive::bNoFlushOnDelete);
        ar.m_strFileName = lpszPathName;
        CQZLoadScope scope;
        pTemp->Serialize(ar);
        // Reached only when the whole record was read; an exception skips it and the scope ends
        // uncommitted.
        scope.Commit();
        ar.Close();
        ReleaseFile(pFile, FALSE);
    } catch (const CException&) {
        delete pTemp;
        ReleaseFile(pFile, TRUE);
        return FALSE;
    }
    // Take the record over through the class's own Serialize, so that every field of every
    // derived class comes across; this second read works on bytes just written.
    try {
        CMemFile mem;
        {
            CArchive out(&mem, CArchive::store);
            pTemp->Serialize(out);
            // Close pushes the archive's buffer into the memory file. The block then ends the
            // writing archive before the reading one is attached to the same file.
            out.Close();
        }
        // Writing left the position at the end, so reading without this seek would meet the end of
        // the file at once.
        mem.SeekToBegin();
        CArchive in(&mem, CArchive::load);
        CQZLoadScope scope;
        Serialize(in);
        scope.Commit();
        in.Close();
    } catch (const CException&) {
        delete pTemp;
        return FALSE;
    }
    delete pTemp;
    return TRUE;
}

// ---------------------------------------------------------------- geometry

QZPRect CQZDrawShape::GetBoundRect() const
{
    // The bound is built up in steps: the points or the turned rectangle, then the hit area, then
    // m_rcOwnBound, then the outline's half width. GetMaxRectExt ignores an empty rectangle, so
    // missing parts do not pull the result towards the origin.
    QZPRect rc;
    if (m_bPolyObject && !m_points.empty()) {
        rc = CQZDrawHelper::GetBoundRect(m_points.data(), int(m_points.size()));
        // RotateShape leaves m_nRotate alone for point shapes, so an angle found here was set
        // directly or loaded. It has to be applied to the points before they are measured.
        if (m_nRotate) {
            const QZPPoint c = m_rcPosition.Center();
            std::vector<POINT> turned(m_points.size());
            for (size_t i = 0; i < m_points.size(); ++i)
                turned[i] = QZPRotatePoint(m_points[i], c, m_nRotate);
            rc = CQZDrawHelper::GetBoundRect(turned.data(), int(turned.size()));
        }
        // A degenerate line still covers its own pixel row.
        rc.right += 1;
        rc.bottom += 1;
    } else {
        rc = QZPRotatedBound(m_rcPosition, m_nRotate);
    }
    if (!m_area.IsEmpty()) {
        QZPRect area = m_area.GetBoundingRect();
        area.right += 1;
        area.bottom += 1;
        rc = CQZDrawHelper::GetMaxRectExt(rc, area);
    }
    rc = CQZDrawHelper::GetMaxRectExt(rc, m_rcOwnBound);
    // Half the outline lies outside the figure, rounded up: width 1 gives 1, width 4 gives 2,
    // width 5 gives 3. Width 0 counts as one pixel, and a null pen adds nothing.
    const int half = IsNullPen() ? 0 : (std::max(1, m_nLineWidth) + 1) / 2;
    rc.InflateRect(half, half);
    return rc;
}

int CQZDrawShape::CalcExtraBorder() const
{
    // FillShadowPoly moves the shadow 3 pixels right and down, so 4 covers it with one to spare.
    // If that shift grows, this value has to grow with it, or repainting leaves traces of the
    // shadow.
    return m_bShadow ? 4 : 1;
}

QZPRect CQZDrawShape::CalcExtendBoundRect() const
{
    QZPRect rc = GetBoundRect();
    const int n = CalcExtraBorder();
    rc.InflateRect(n, n);
    return rc;
}

template <class Fn>
void CQZDrawShape::TransformOwnPoints(Fn fn)
{
    // The floating forms are the ones transformed, so rounding does not pile up: a point at 3
    // halved becomes 1.5 and doubled is 3 again, which a rounded integer could not give back. If
    // the lists differ in length they are rebuilt from the integer points first.
    if (m_dPoints.size() != m_points.size())
        SyncPointForms();
    for (QZPFloat& p : m_dPoints)
        p = fn(p);
    const std::vector<QZPAnchor*> anchors = MovingAnchors();
    for (QZPAnchor* a : anchors)
        a->dpt = fn(a->dpt);
    // On a turned shape the new floating positions still have to pass through the rotation, which
    // ValidatePoints does with the centre of the current m_rcPosition. Without a turn both frames
    // are the same and rounding is enough.
    if (GetMatrixData()) {
        ValidatePoints();
        return;
    }
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i] = m_dPoints[i].ToPoint();
    for (QZPAnchor* a : anchors)
        a->pt = a->dpt.ToPoint();
}

// The pointers refer to members of this shape, so the list is for immediate use and must not
// outlive it.
std::vector<QZPAnchor*> CQZDrawShape::MovingAnchors()
{
    // A rotation centre at the origin has not been placed yet (the rotation-centre handle
    // places it at its first use), so it stays there.
    if (m_rotateCenter.dpt == QZPFloat())
        return {&m_anchor, &m_extAnchor};
    return {&m_anchor, &m_extAnchor, &m_rotateCenter};
}

void CQZDrawShape::PositionShape(const QZPRect& rcNew)
{
    QZPRect rc(rcNew);
    rc.NormalizeRect();
    // The old rectangle is copied because m_rcPosition is overwritten before the points are mapped
    // from it.
    const QZPRect old = m_rcPosition;
    m_rcPrev = m_rcPosition;
    m_rcPosition = rc;
    TransformOwnPoints([&](const QZPFloat& p) {
        // Maps each axis in proportion: with an old left of 10 and width 100, and a new left of 0
        // and width 50, x = 60 becomes 0 + 50 * 50 / 100 = 25. An axis of zero extent has no
        // proportion, so its points are only shifted, which also avoids dividing by zero.
        return QZPFloat(old.Width() ? rc.left + (p.x - old.left) * rc.Width() / old.Width() : rc.left + (p.x - old.left),
                        old.Height() ? rc.top + (p.y - old.top) * rc.Height() / old.Height() : rc.top + (p.y - old.top));
    });
    OnGeometryChanged();
}

void CQZDrawShape::MoveShape(int dx, int dy)
{
    m_rcPrev = m_rcPosition;
    m_rcPosition.OffsetRect(dx, dy);
    OffsetAllPoints(dx, dy);
    OnGeometryChanged();
}

void CQZDrawShape::MoveCenterTo(const POINT& pt)
{
    const QZPPoint c = m_rcPosition.Center();
    MoveShape(pt.x - c.x, pt.y - c.y);
}

// Width and height changes keep the top left corner fixed; SetDimensions picks the mapping.
void CQZDrawShape::SetW(int cx) { SetDimensions(cx, m_rcPosition.Height()); }
void CQZDrawShape::SetH(int cy) { SetDimensions(m_rcPosition.Width(), cy); }
void CQZDrawShape::SetX(int x) { MoveTo(x, m_rcPosition.top); }
void CQZDrawShape::SetY(int y) { MoveTo(m_rcPosition.left, y); }

void CQZDrawShape::ScaleShape(double dScaleX, double dScaleY, double dOriginX, double dOriginY)
{
    const QZPRect rcOld = m_rcPosition;
    // Each edge is scaled about the origin point and rounded on its own. With origin 100 and
    // factor 2, an edge at 110 moves to 120. A negative factor swaps the edges, which
    // NormalizeRect puts back in order.
    auto x = [&](double v) { return LONG(std::lround(dOriginX + (v - dOriginX) * dScaleX)); };
    auto y = [&](double v) { return LONG(std::lround(dOriginY + (v - dOriginY) * dScaleY)); };
    QZPRect rcNew(x(rcOld.left), y(rcOld.top), x(rcOld.right), y(rcOld.bottom));
    rcNew.NormalizeRect();
    ScaleShape(rcOld, rcNew);
}

void CQZDrawShape::ScaleFromCenter(double dScaleX, double dScaleY)
{
    const QZPPoint c = m_rcPosition.Center();
    ScaleShape(dScaleX, dScaleY, double(c.x), double(c.y));
}

void CQZDrawShape::RotateShape(double dAngle, double x, double y)
{
    // Takes whole degrees with fractions and rounds to tenths, the unit of m_nRotate: 12.34
    // becomes 123. The centre is rounded to a pixel.
    RotateShapeAbout(int(std::lround(dAngle * 10.0)), POINT{LONG(std::lround(x)), LONG(std::lround(y))});
}

void CQZDrawShape::RotateFromCenter(int nAngle) { RotateShape(nAngle * 10); }

void CQZDrawShape::SetHeight(int nHeight, CDC*)
{
    const int px = nHeight < 0 ? -nHeight : nHeight;
    // Converts pixels at 96 dots per inch to points of 72 per inch, adding half the divisor to
    // round. 16 pixels give (1152 + 48) / 96 = 12 points, and GetFontPixelSize turns 12 back into
    // 16. A negative height, GDI's way to name a character height, counts by its size.
    SetPointSize((px * 72 + 48) / 96);
}

void CQZDrawShape::SetTransparent(BOOL b)
{
    // The field works as an opacity: 0 is invisible and 255 solid. Switching transparency off
    // raises only a 0 to 255, so a partial value such as 128 survives.
    if (b)
        m_nTransparent = 0;
    else if (m_nTransparent == 0)
        m_nTransparent = 255;
}

CString CQZDrawShape::GetStateTypeText() const
{
    CString s;
    s.Format("%d", m_nStateType);
    return s;
}

void CQZDrawShape::SetStateTypeText(const CString& s) { m_nStateType = std::atoi(s.GetString()); }

BOOL CQZDrawShape::GetLibrarySwitch(int nID, BOOL bDefault) const
{
    const QZ_VALUE* v = m_props.Find(nID);
    double d = 0;
    // A missing value and one that cannot be read as a number both give the default.
    return v && QZValueAsDouble(*v, d) ? BOOL(d != 0) : bDefault;
}

void CQZDrawShape::PutLibrarySwitch(int nID, BOOL b) { m_props.Put(nID, QZMakeBoolValue(b)); }

CString CQZDrawShape::GetLibraryText(int nID) const
{
    const QZ_VALUE* v = m_props.Find(nID);
    CString s;
    if (v)
        QZValueAsString(*v, s);
    return s;
}

void CQZDrawShape::PutLibraryText(int nID, const CString& s)
{
    // An empty text removes the entry instead of storing it, so unset texts take no room in the
    // saved record and read back as empty just the same.
    if (s.IsEmpty())
        m_props.Remove(nID);
    else
        m_props.Put(nID, QZMakeStringValue(s));
}

CString CQZDrawShape::GetValueChangeScript() const { return GetLibraryText(kPidValueChangeScript); }
void CQZDrawShape::SetValueChangeScript(const CString& s) { PutLibraryText(kPidValueChangeScript, s); }

void CQZDrawShape::SetDimensions(int cx, int cy)
{
    const QZPRect rcOld = m_rcPosition;
    const QZPRect rcNew(rcOld.left, rcOld.top, rcOld.left + (cx < 0 ? 0 : cx), rcOld.top + (cy < 0 ? 0 : cy));
    // ScaleShape does nothing for a rectangle without width or height, so a flat shape could not
    // be given a size through it. PositionShape copes with a zero extent.
    if (rcOld.Width() == 0 || rcOld.Height() == 0)
        PositionShape(rcNew);
    else
        ScaleShape(rcOld, rcNew);
}

void CQZDrawShape::SetScale(double dScaleX, double dScaleY)
{
    // Written as a negated comparison so that NaN is refused together with zero and negative
    // factors.
    if (!(dScaleX > 0.0) || !(dScaleY > 0.0))
        return;
    const QZPRect rcOld = m_rcPosition;
    // Scales are absolute, so the current size is first freed of the old factor. A shape 200 wide
    // at scale 2 set to scale 3 becomes 200 * 3 / 2 = 300 wide, about the same centre.
    const double cx = rcOld.Width() * dScaleX / m_dScaleX;
    const double cy = rcOld.Height() * dScaleY / m_dScaleY;
    const QZPPoint c = rcOld.Center();
    const QZPRect rcNew(LONG(std::lround(c.x - cx / 2)), LONG(std::lround(c.y - cy / 2)),
                        LONG(std::lround(c.x + cx / 2)), LONG(std::lround(c.y + cy / 2)));
    m_dScaleX = dScaleX;
    m_dScaleY = dScaleY;
    ScaleShape(rcOld, rcNew);
}

// Maps the shape by the change from rcOld to rcNew, and rcOld need not be the shape's own
// rectangle. Pass a copy, not m_rcPosition itself: the lambdas read rcOld again for the points
// after m_rcPosition has been overwritten.
void CQZDrawShape::ScaleShape(const QZPRect& rcOld, const QZPRect& rcNew)
{
    if (rcOld.Width() == 0 || rcOld.Height() == 0)
        return;
    auto mapX = [&](double x) { return rcNew.left + (x - rcOld.left) * rcNew.Width() / rcOld.Width(); };
    auto mapY = [&](double y) { return rcNew.top + (y - rcOld.top) * rcNew.Height() / rcOld.Height(); };
    m_rcPrev = m_rcPosition;
    m_rcPosition.SetRect(LONG(std::lround(mapX(m_rcPosition.left))), LONG(std::lround(mapY(m_rcPosition.top))),
                         LONG(std::lround(mapX(m_rcPosition.right))), LONG(std::lround(mapY(m_rcPosition.bottom))));
    m_rcPosition.NormalizeRect();
    TransformOwnPoints([&](const QZPFloat& p) { return QZPFloat(mapX(p.x), mapY(p.y)); });
    OnGeometryChanged();
}

void CQZDrawShape::SetRotateAngle(int nAngle10)
{
    m_nRotate = ((nAngle10 % 3600) + 3600) % 3600;
}

void CQZDrawShape::RotateShape(int nAngle10)
{
    if (m_bRotateProtect)
        return;
    // For point shapes m_nRotate does not change; the turn goes into the coordinates.
    // RotateShapeAbout and this method call each other, but for opposite kinds of shape, so the
    // calls end after one step.
    if (m_bPolyObject && !m_points.empty()) {
        // Point shapes turn their points; their rectangle stays axis-aligned around them.
        RotateShapeAbout(nAngle10, m_rcPosition.Center());
        return;
    }
    SetRotateAngle(m_nRotate + nAngle10);
    // The own frame stays; the canvas forms follow the new turn.
    ValidatePoints();
    OnGeometryChanged();
}

void CQZDrawShape::RotateShapeAbout(int nAngle10, const POINT& ptCentre)
{
    if (m_bRotateProtect)
        return;
    if (m_bPolyObject && !m_points.empty()) {
        m_rcPrev = m_rcPosition;
        TransformOwnPoints([&](const QZPFloat& p) {
            QZPFloat q = p;
            QZPRotatePointF(q.x, q.y, ptCentre.x, ptCentre.y, nAngle10);
            return q;
        });
        // The rectangle follows the turned points, so it comes after the transformation and before
        // OnGeometryChanged reads it.
        UpdateRectFromPoints();
        OnGeometryChanged();
        return;
    }
    // A shape with a frame is first carried along the circle and then turned in place. About (0,
    // 0) by 900 tenths, a centre at (100, 0) moves to (0, 100) and m_nRotate grows by 900.
    const QZPPoint c = m_rcPosition.Center();
    const QZPPoint moved = QZPRotatePoint(c, ptCentre, nAngle10);
    MoveShape(moved.x - c.x, moved.y - c.y);
    RotateShape(nAngle10);
}

void CQZDrawShape::ToLocal(double& x, double& y) const
{
    // Turning the tested point back by the shape's angle is cheaper than turning the shape, and
    // lets HitTest compare with unturned coordinates.
    if (m_nRotate == 0)
        return;
    const double cx = (m_rcPosition.left + m_rcPosition.right) / 2.0;
    const double cy = (m_rcPosition.top + m_rcPosition.bottom) / 2.0;
    QZPRotatePointF(x, y, cx, cy, -m_nRotate);
}

BOOL CQZDrawShape::HitTest(const POINT& pt, int nTolerance) const
{
    // An area filled by GeometryUpdated decides alone; the tests below serve shapes that have
    // none.
    if (!m_area.IsEmpty())
        return m_area.PtInArea(pt, nTolerance);
    if (m_bPolyObject && m_points.size() >= 2) {
        double x = pt.x, y = pt.y;
        ToLocal(x, y);
        // Half the line width is added, so a hit anywhere on a thick line counts: width 4 with a
        // tolerance of 3 accepts a distance up to 5. Only stretches between consecutive points are
        // tested, not one from the last point to the first.
        const double tol = nTolerance + std::max(1, m_nLineWidth) / 2.0;
        for (size_t i = 0; i + 1 < m_points.size(); ++i)
            if (QZPDistanceToSegment(x, y, m_points[i].x, m_points[i].y, m_points[i + 1].x, m_points[i + 1].y) <= tol)
                return TRUE;
        return FALSE;
    }
    double x = pt.x, y = pt.y;
    ToLocal(x, y);
    const QZPRect& r = m_rcPosition;
    return x >= r.left - nTolerance && x <= r.right + nTolerance && y >= r.top - nTolerance &&
           y <= r.bottom + nTolerance;
}

CQZMatrix CQZDrawShape::GetValidateMatrix() const
{
    const QZPPoint c = m_rcPosition.Center();
    return CQZMatrix::Rotation(m_nRotate, c.x, c.y);
}

void CQZDrawShape::GetRotatedCorners(POINT pts[4]) const
{
    // The corners come in the order top left, top right, bottom right, bottom left, so joining
    // them in sequence gives a closed outline. Shadow, simple polygon and turned body rely on this
    // order.
    const QZPRect& r = m_rcPosition;
    const QZPPoint c = r.Center();
    const QZPPoint corners[4] = {r.TopLeft(), r.TopRight(), r.BottomRight(), r.BottomLeft()};
    for (int i = 0; i < 4; ++i)
        pts[i] = QZPRotatePoint(corners[i], c, m_nRotate);
}

void CQZDrawShape::AllocMemory(int nCount)
{
    // Existing points are discarded: the three lists get the same length with all entries at zero.
    // A negative count gives empty lists.
    const size_t n = size_t(std::max(0, nCount));
    m_points.assign(n, POINT{});
    m_dPoints.assign(n, QZPFloat{});
    m_trackPoints.assign(n, POINT{});
}

void CQZDrawShape::SetCornerPoints(const QZPRect& rc)
{
    AllocMemory(4);
    SetPointAt(0, rc.TopLeft());
    SetPointAt(1, rc.TopRight());
    SetPointAt(2, rc.BottomRight());
    SetPointAt(3, rc.BottomLeft());
}

QZPPoint CQZDrawShape::GetPointAt(int i) const
{
    if (i < 0 || size_t(i) >= m_points.size())
        return {};
    return m_points[size_t(i)];
}

// Takes a canvas position and writes all three forms of the point. An index out of range is
// ignored. The rectangle and the hit area are left alone, so a caller changing points has to
// follow with UpdatePosition and UpdateHitArea where they matter.
void CQZDrawShape::SetPointAt(int i, const POINT& pt)
{
    if (i < 0 || size_t(i) >= m_points.size())
        return;
    if (m_dPoints.size() != m_points.size() || m_trackPoints.size() != m_points.size())
        SyncPointForms();
    QZPAnchor a;
    SetAnchorForms(a, pt);
    m_points[size_t(i)] = a.pt;
    m_dPoints[size_t(i)] = a.dpt;
    m_trackPoints[size_t(i)] = a.ptTrack;
}

void CQZDrawShape::AddPoint(const POINT& pt)
{
    // The push leaves the other two lists one short, which makes SetPointAt rebuild them from the
    // integer points. Fractions held in the floating forms are lost at that moment.
    m_points.push_back(pt);
    SetPointAt(int(m_points.size()) - 1, pt);
}

BOOL CQZDrawShape::InsertPoint(int i, const POINT& pt)
{
    if (i < 0 || size_t(i) > m_points.size())
        return FALSE;
    // The lists are brought to equal length first, since the same index is used in all three. An
    // index equal to the count is allowed and appends.
    if (m_dPoints.size() != m_points.size() || m_trackPoints.size() != m_points.size())
        SyncPointForms();
    QZPAnchor a;
    SetAnchorForms(a, pt);
    m_points.insert(m_points.begin() + i, a.pt);
    m_dPoints.insert(m_dPoints.begin() + i, a.dpt);
    m_trackPoints.insert(m_trackPoints.begin() + i, a.ptTrack);
    return TRUE;
}

BOOL CQZDrawShape::DeletePoint(int i)
{
    if (i < 0 || size_t(i) >= m_points.size())
        return FALSE;
    if (m_dPoints.size() != m_points.size() || m_trackPoints.size() != m_points.size())
        SyncPointForms();
    m_points.erase(m_points.begin() + i);
    m_dPoints.erase(m_dPoints.begin() + i);
    m_trackPoints.erase(m_trackPoints.begin() + i);
    return TRUE;
}

void CQZDrawShape::OffsetAllPoints(int dx, int dy)
{
    // A move is the same in both frames, so the floating forms move exactly.
    if (m_dPoints.size() != m_points.size())
        SyncPointForms();
    for (size_t i = 0; i < m_points.size(); ++i) {
        m_points[i].x += dx;
        m_points[i].y += dy;
        m_dPoints[i].x += dx;
        m_dPoints[i].y += dy;
    }
    for (QZPAnchor* a : MovingAnchors()) {
        a->pt.x += dx;
        a->pt.y += dy;
        a->dpt.x += dx;
        a->dpt.y += dy;
    }
}

void CQZDrawShape::UpdateRectFromPoints()
{
    if (m_points.empty())
        return;
    m_rcPosition = CQZDrawHelper::GetBoundRect(m_points.data(), int(m_points.size()));
}

// ---------------------------------------------------------------- points and anchors

void CQZDrawShape::SyncPointForms()
{
    // The reverse of ValidatePoints: canvas integers are turned back into the unturned frame. It
    // overwrites the floating and tracking lists, so it belongs where the integer points are the
    // newest form, as after loading.
    const CQZMatrix* pMatrix = GetMatrixData();
    m_dPoints.resize(m_points.size());
    for (size_t i = 0; i < m_points.size(); ++i) {
        double x = m_points[i].x, y = m_points[i].y;
        if (pMatrix)
            pMatrix->ChangeValueBack(x, y);
        m_dPoints[i] = QZPFloat(x, y);
    }
    m_trackPoints = m_points;
}

void CQZDrawShape::SetAnchorForms(QZPAnchor& a, const POINT& pt)
{
    a.pt = pt;
    a.ptTrack = pt;
    double x = pt.x, y = pt.y;
    if (const CQZMatrix* pMatrix = GetMatrixData())
        pMatrix->ChangeValueBack(x, y);
    a.dpt = QZPFloat(x, y);
}

QZPFloat CQZDrawShape::GetFloatPointAt(int i) const
{
    if (i < 0 || size_t(i) >= m_points.size())
        return {};
    if (m_dPoints.size() != m_points.size())
        return QZPFloat(m_points[size_t(i)]);
    return m_dPoints[size_t(i)];
}

void CQZDrawShape::SetFloatPointAt(int i, const QZPFloat& pt)
{
    if (i < 0 || size_t(i) >= m_points.size())
        return;
    if (m_dPoints.size() != m_points.size())
        SyncPointForms();
    // Only the floating form changes, given in the unturned frame. ValidatePoints must follow
    // before the canvas point shows it.
    m_dPoints[size_t(i)] = pt;
}

const CQZMatrix* CQZDrawShape::GetMatrixData() const
{
    // Null means that the canvas and the shape's own frame coincide: point shapes carry their turn
    // in the coordinates, and an angle of 0 needs no matrix. Otherwise the pointer refers to
    // m_matData, which the next call recomputes, so it should not be kept.
    if (m_bPolyObject || m_nRotate % 3600 == 0)
        return nullptr;
    m_matData = GetValidateMatrix();
    return &m_matData;
}

void CQZDrawShape::ValidatePoints()
{
    const CQZMatrix* pMatrix = GetMatrixData();
    auto toCanvas = [pMatrix](const QZPFloat& p) {
        QZPFloat q = p;
        if (pMatrix)
            pMatrix->ChangeValue(q.x, q.y);
        return q.ToPoint();
    };
    if (m_dPoints.size() != m_points.size())
        SyncPointForms();
    // The floating forms win here: an integer point written directly, without SetPointAt, is
    // overwritten unless the lists differ in length.
    for (size_t i = 0; i < m_points.size(); ++i)
        m_points[i] = toCanvas(m_dPoints[i]);
    for (QZPAnchor* a : {&m_anchor, &m_extAnchor, &m_rotateCenter})
        a->pt = toCanvas(a->dpt);
}

void CQZDrawShape::TrackUpdatePoints()
{
    // Starts tracking from the current geometry. Later TrackSetPointAt calls change only these
    // copies and leave the real points in place.
    m_trackPoints = m_points;
    for (QZPAnchor* a : {&m_anchor, &m_extAnchor, &m_rotateCenter})
        a->ptTrack = a->pt;
}

QZPPoint CQZDrawShape::TrackGetPointAt(int i) const
{
    if (i < 0 || size_t(i) >= m_trackPoints.size())
        return GetPointAt(i);
    return m_trackPoints[size_t(i)];
}

void CQZDrawShape::TrackSetPointAt(int i, const POINT& pt)
{
    if (i < 0 || size_t(i) >= m_points.size())
        return;
    if (m_trackPoints.size() != m_points.size())
        SyncPointForms();
    m_trackPoints[size_t(i)] = pt;
}

BOOL CQZDrawShape::OffsetAnchorPoint(const POINT&)
{
    return FALSE;
}

BOOL CQZDrawShape::TrackOffsetAnchorPoint(const POINT&)
{
    return FALSE;
}

BOOL CQZDrawShape::OffsetExtAnchorPoint(const POINT&)
{
    return FALSE;
}

BOOL CQZDrawShape::TrackOffsetExtAnchorPoint(const POINT&)
{
    return FALSE;
}

// ---------------------------------------------------------------- handles

void CQZDrawShape::GetPlusSpotLocation(CQZPHandleList&)
{
}

BOOL CQZDrawShape::GetRotateSpotLocation(POINT& pt)
{
    if (m_bRotateProtect)
        return FALSE;
    const QZPPoint c = m_rcPosition.Center();
    // The handle stands 20 pixels above the middle of the top edge and turns with the shape. When
    // turning is protected, pt is left untouched.
    pt = QZPRotatePoint(QZPPoint(c.x, m_rcPosition.top - 20), c, m_nRotate);
    return TRUE;
}

void CQZDrawShape::GetRotateCenterSpotLocation(CQZPHandleList&)
{
}

// ---------------------------------------------------------------- visibility and value

void CQZDrawShape::SetVisible(BOOL b)
{
    if (m_bVisible == b)
        return;
    m_bVisible = b;
    UpdateControl();
}

void CQZDrawShape::SetCurrentValue(const double& d)
{
    // The canvas is not told at once; the flag makes the next OnDraw do it. Several changes
    // between two draws therefore arrive as one event with the last value, and a hidden shape
    // holds its event back until it is shown.
    m_dCurrentValue = d;
    NotifyValueChange(d);
}

void CQZDrawShape::SetSimpleValue(const double& d)
{
    // The direct way for dragging: the canvas gets its slider event immediately, and
    // m_bValueChanged is not raised, so no value change event follows from this call.
    m_dCurrentValue = d;
    if (m_pCanvas)
        m_pCanvas->DoEventDragSlider(this, d);
}

void CQZDrawShape::NotifyValueChange(const double&)
{
    m_bValueChanged = TRUE;
}

void CQZDrawShape::DoCurrentValueChange(const double& d)
{
    if (m_pCanvas)
        m_pCanvas->DoCurrentValueChange(this, d);
}

void CQZDrawShape::SetCurrentTextValue(const CString& s)
{
    m_strCurrentText = s;
}

double CQZDrawShape::GetMinValue() const
{
    // The default is set before the read, which leaves it untouched when the property is missing
    // or cannot be converted. The range is then 0 to 100 together with GetMaxValue.
    double d = 0.0;
    GetPropDoubleValue(d, P_ID_MIN_VALUE);
    return d;
}

double CQZDrawShape::GetMaxValue() const
{
    double d = 100.0;
    GetPropDoubleValue(d, P_ID_MAX_VALUE);
    return d;
}

void CQZDrawShape::SetMinValue(double d)
{
    PutPropDoubleValue(P_ID_MIN_VALUE, d);
}

void CQZDrawShape::SetMaxValue(double d)
{
    PutPropDoubleValue(P_ID_MAX_VALUE, d);
}

// ---------------------------------------------------------------- custom properties

QZPCustPropArray& CQZDrawShape::GetCustPropArray() const
{
    if (!m_bCustPropsReady) {
        // Marked ready before it is filled, so that a DoAddCustProp which itself looks up a
        // property gets the list as far as it is built instead of recursing without end. The
        // const_cast is there because the catalogue is built on first use, inside const readers.
        m_bCustPropsReady = true;
        m_custProps.clear();
        const_cast<CQZDrawShape*>(this)->DoAddCustProp();
    }
    return m_custProps;
}

void CQZDrawShape::DoAddCustProp()
{
    YJDraw()->DoInitDefaultProp(m_custProps);
}

BOOL CQZDrawShape::GetPropValue(QZ_VALUE& v, int nID) const
{
    // On entry v carries the wanted type. A value stored on the shape comes first and its
    // conversion decides the result; the catalogue's default is consulted only when nothing is
    // stored.
    if (const QZ_VALUE* p = m_props.Find(nID))
        return QZValueConvertInto(*p, v);
    return QZReadProp(m_props, &GetCustPropArray(), nID, v);
}

void CQZDrawShape::PutPropValue(int nID, const QZ_VALUE& v)
{
    m_props.Put(nID, v);
    // Called after the store, so an override of OnPropertyChange already reads the new value.
    OnPropertyChange(nID);
}

namespace {
template <class T, class Conv>
BOOL ReadTyped(const CQZDrawShape& s, T& out, int nID, const QZ_VALUE& proto, Conv conv)
{
    // The prototype tells GetPropValue which type to convert to, so that conv may read the
    // matching member. On failure out keeps its old content, which lets callers preset a default.
    QZ_VALUE v = proto;
    if (!s.GetPropValue(v, nID))
        return FALSE;
    out = conv(v);
    return TRUE;
}
}

BOOL CQZDrawShape::GetPropBoolValue(BOOL& b, int nID) const
{
    return ReadTyped(*this, b, nID, QZMakeBoolValue(FALSE), [](const QZ_VALUE& v) {
        double d = 0;
        QZValueAsDouble(v, d);
        return BOOL(d != 0.0);
    });
}

BOOL CQZDrawShape::GetPropIntValue(int& n, int nID) const
{
    return ReadTyped(*this, n, nID, QZMakeIntValue(0), [](const QZ_VALUE& v) { return v.m_nValue; });
}

BOOL CQZDrawShape::GetPropUINTValue(UINT& n, int nID) const
{
    int i = int(n);
    const BOOL ok = GetPropIntValue(i, nID);
    // Goes through the int form, so the bits are kept: a stored -1 reads as 4294967295.
    if (ok)
        n = UINT(i);
    return ok;
}

BOOL CQZDrawShape::GetPropFloatValue(float& f, int nID) const
{
    return ReadTyped(*this, f, nID, QZMakeFloatValue(0.0f), [](const QZ_VALUE& v) { return v.m_fValue; });
}

BOOL CQZDrawShape::GetPropDoubleValue(double& d, int nID) const
{
    return ReadTyped(*this, d, nID, QZMakeDoubleValue(0), [](const QZ_VALUE& v) { return v.m_dValue; });
}

BOOL CQZDrawShape::GetPropDateValue(COleDateTime& dt, int nID) const
{
    return ReadTyped(*this, dt, nID, QZMakeDateValue(COleDateTime(DATE(0))),
                     [](const QZ_VALUE& v) { return v.m_dtValue; });
}

BOOL CQZDrawShape::GetPropColorValue(COLORREF& cr, int nID) const
{
    return ReadTyped(*this, cr, nID, QZMakeColorValue(0), [](const QZ_VALUE& v) { return v.m_crValue; });
}

BOOL CQZDrawShape::GetPropDWordValue(DWORD& dw, int nID) const
{
    return ReadTyped(*this, dw, nID, QZMakeDWordValue(0), [](const QZ_VALUE& v) { return v.m_dwValue; });
}

BOOL CQZDrawShape::GetPropStringValue(CString& s, int nID) const
{
    return ReadTyped(*this, s, nID, QZMakeStringValue(CString()), [](const QZ_VALUE& v) { return v.m_strValue; });
}

BOOL CQZDrawShape::PutPropBoolValue(int nID, BOOL b)
{
    PutPropValue(nID, QZMakeBoolValue(b));
    return TRUE;
}
BOOL CQZDrawShape::PutPropStringValue(int nID, const CString& s)
{
    PutPropValue(nID, QZMakeStringValue(s));
    return TRUE;
}
BOOL CQZDrawShape::PutPropIntValue(int nID, int n)
{
    PutPropValue(nID, QZMakeIntValue(n));
    return TRUE;
}
BOOL CQZDrawShape::PutPropFloatValue(int nID, float f)
{
    PutPropValue(nID, QZMakeFloatValue(f));
    return TRUE;
}
BOOL CQZDrawShape::PutPropDoubleValue(int nID, double d)
{
    PutPropValue(nID, QZMakeDoubleValue(d));
    return TRUE;
}
BOOL CQZDrawShape::PutPropDateValue(int nID, const COleDateTime& dt)
{
    PutPropValue(nID, QZMakeDateValue(dt));
    return TRUE;
}
BOOL CQZDrawShape::PutPropColorValue(int nID, COLORREF cr)
{
    PutPropValue(nID, QZMakeColorValue(cr));
    return TRUE;
}
BOOL CQZDrawShape::PutPropDWordValue(int nID, DWORD dw)
{
    PutPropValue(nID, QZMakeDWordValue(dw));
    return TRUE;
}

BOOL CQZDrawShape::AddUserProperty(long nID, const QZ_VALUE& v, const CString& strName)
{
    // Where long has 64 bits, an ID beyond int would be cut to another number, so it is refused
    // first. FindProperty also covers the catalogue, so a user property cannot take over a
    // built-in ID or one already in use.
    if (nID < INT_MIN || nID > INT_MAX || FindProperty(int(nID)))
        return FALSE;
    m_userProps.push_back({int(nID), v, strName});
    PutPropValue(int(nID), v);
    return TRUE;
}

BOOL CQZDrawShape::AddBoolUserProperty(long nID, BOOL b, const CString& strName)
{
    return AddUserProperty(nID, QZMakeBoolValue(b), strName);
}
BOOL CQZDrawShape::AddStringUserProperty(long nID, const CString& s, const CString& strName)
{
    return AddUserProperty(nID, QZMakeStringValue(s), strName);
}
BOOL CQZDrawShape::AddIntUserProperty(long nID, int n, const CString& strName)
{
    return AddUserProperty(nID, QZMakeIntValue(n), strName);
}
BOOL CQZDrawShape::AddFloatUserProperty(long nID, float f, const CString& strName)
{
    return AddUserProperty(nID, QZMakeFloatValue(f), strName);
}
BOOL CQZDrawShape::AddDoubleUserProperty(long nID, double d, const CString& strName)
{
    return AddUserProperty(nID, QZMakeDoubleValue(d), strName);
}
BOOL CQZDrawShape::AddDateUserProperty(long nID, double dt, const CString& strName)
{
    return AddUserProperty(nID, QZMakeDateValue(COleDateTime(DATE(dt))), strName);
}
BOOL CQZDrawShape::AddColorUserProperty(long nID, COLORREF cr, const CString& strName)
{
    return AddUserProperty(nID, QZMakeColorValue(cr), strName);
}
BOOL CQZDrawShape::AddDWordUserProperty(long nID, DWORD dw, const CString& strName)
{
    return AddUserProperty(nID, QZMakeDWordValue(dw), strName);
}

BOOL CQZDrawShape::FindProperty(int nID) const
{
    if (m_props.Has(nID))
        return TRUE;
    for (const auto& p : GetCustPropArray())
        if (p.nID == nID)
            return TRUE;
    return FALSE;
}

void CQZDrawShape::OnPropertyChange(int)
{
}

// ---------------------------------------------------------------- canvas

void CQZDrawShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    // Timer IDs belong to the canvas that gave them out. On a change they are returned to the old
    // canvas and the flash state is reset, so that the shape does not stay hidden halfway through
    // a flash or later cancel a foreign timer on the new canvas.
    if (m_pCanvas && m_pCanvas != pCanvas) {
        m_pCanvas->UnregisterShapeTimers(this);
        m_nFlashTimer = -1;
        m_bFlashHidden = FALSE;
    }
    m_pCanvas = pCanvas;
}

void CQZDrawShape::StartFlashTimer()
{
    if (!m_pCanvas)
        return;
    // Calling again while flashing only refills the count; the running timer is kept, so there are
    // never two of them. An ID below 0 means no timer, which is also what RegisterTimerEvent
    // returns without a canvas.
    m_nFlashLeft = kFlashHalfPeriods;
    if (m_nFlashTimer < 0)
        m_nFlashTimer = RegisterTimerEvent(this, kFlashPeriod);
}

void CQZDrawShape::OnFlashTimer()
{
    // Each tick swaps hidden and shown. The last one forces the shape visible, so it cannot end
    // hidden even if the number of half periods were odd.
    m_bFlashHidden = !m_bFlashHidden;
    if (--m_nFlashLeft <= 0) {
        UnregisterTimerEvent(m_nFlashTimer);
        m_nFlashTimer = -1;
        m_bFlashHidden = FALSE;
    }
    UpdateControl();
}

int CQZDrawShape::RegisterTimerEvent(CQZDrawShape* pShape, int nElapse)
{
    if (!m_pCanvas)
        return -1;
    return m_pCanvas->RegisterTimerEvent(pShape ? pShape : this, nElapse);
}

void CQZDrawShape::UnregisterTimerEvent(int nID)
{
    if (m_pCanvas)
        m_pCanvas->UnregisterTimerEvent(nID);
}

void CQZDrawShape::OnTimer(UINT)
{
}

int CQZDrawShape::DoAnimate()
{
    return FALSE;
}

void CQZDrawShape::UpdateControl()
{
    if (m_pCanvas)
        m_pCanvas->InvalidateShape(this);
}

void CQZDrawShape::InvalRect(const QZPRect& rc)
{
    if (m_pCanvas)
        m_pCanvas->InvalidateRectExtend(rc);
}

BOOL CQZDrawShape::IsDesignMode() const
{
    return m_pModel && m_pModel->IsDesignMode();
}

void CQZDrawShape::DoClickSelItem(const CString& strItem)
{
    if (m_pCanvas)
        m_pCanvas->DoClickSelItem(this, strItem);
}

void CQZDrawShape::SetModelHook(LifeHook pfn)
{
    g_pfnLifeHook = pfn;
}

void CQZDrawShape::NotifyModelHook(CQZDrawShape* pShape, BOOL bInserted)
{
    if (g_pfnLifeHook)
        g_pfnLifeHook(pShape, bInserted);
}

// ---------------------------------------------------------------- drawing

void CQZDrawShape::ApplyPendingUpdates()
{
    if (m_bValueChanged) {
        // Each flag is cleared before its handler runs. If the handler sets a value again, the
        // flag is raised anew and served at the next draw instead of being lost.
        m_bValueChanged = FALSE;
        DoCurrentValueChange(m_dCurrentValue);
    }
    if (m_bCompUpdate) {
        m_bCompUpdate = FALSE;
        UpdateComp();
    }
}

void CQZDrawShape::OnDraw(CDC* pDC)
{
    if (!m_bVisible)
        return;
    ApplyPendingUpdates();
    CPen* pOldPen = pDC->GetCurrentPen();
    const COLORREF oldText = pDC->GetTextColor();
    const int oldMode = pDC->GetBkMode();
    PrepareDC(pDC);
    if (m_bShadow)
        OnDrawShadow(pDC);
    if (m_bFlat)
        OnDrawFlat(pDC);
    else
        OnDraw3d(pDC);
    DoDrawText(pDC);
    ClearDC(pDC);
    // The shape's pen must not stay selected, because the shape deletes it when the line settings
    // change or the shape goes. Without an earlier pen the stock pen takes its place.
    if (pOldPen)
        pDC->SelectObject(pOldPen);
    else
        pDC->SelectStockObject(BLACK_PEN);
    pDC->SetTextColor(oldText);
    pDC->SetBkMode(oldMode);
}

void CQZDrawShape::PrepareOutline(CDC* pDC)
{
    // Styles are limited to 0 to 4, PS_SOLID to PS_DASHDOTDOT; the null pen is reached only
    // through IsNullPen. Width and colour are then zeroed, so that changing them on an invisible
    // outline does not rebuild the pen.
    const int style = IsNullPen() ? PS_NULL : std::clamp(m_nPenStyle, 0, 4);
    const int width = IsNullPen() ? 0 : m_nLineWidth;
    const COLORREF cr = IsNullPen() ? 0 : m_crLine;
    if (!m_pPen || style != m_nPenKeyStyle || width != m_nPenKeyWidth || cr != m_crPenKey) {
        m_pPen = std::make_unique<CPen>(style, width, cr);
        m_nPenKeyStyle = style;
        m_nPenKeyWidth = width;
        m_crPenKey = cr;
    }
    pDC->SelectObject(m_pPen.get());
}

void CQZDrawShape::PrepareDC(CDC* pDC)
{
    PrepareOutline(pDC);
    pDC->SetTextColor(m_crFont);
    pDC->SetBkMode(TRANSPARENT);
    BYTE alpha = BYTE(m_nTransparent);
    YJDraw()->PrepareTransX(alpha);
}

void CQZDrawShape::ClearDC(CDC*)
{
    // PrepareDC gave the drawing proxy this shape's opacity. Full opacity is put back, or the next
    // thing drawn would inherit it.
    BYTE opaque = 255;
    YJDraw()->PrepareTransX(opaque);
}

void CQZDrawShape::OnDrawFlat(CDC*)
{
}

void CQZDrawShape::OnDraw3d(CDC* pDC)
{
    // A kind that overrides only OnDrawFlat looks the same with and without m_bFlat.
    OnDrawFlat(pDC);
}

void CQZDrawShape::OnDrawShadow(CDC* pDC)
{
    POINT pts[4];
    GetRotatedCorners(pts);
    FillShadowPoly(pDC, pts, 4);
}

void CQZDrawShape::OnDrawTrackCustom(CDC*)
{
}

void CQZDrawShape::DoDrawText(CDC* pDC)
{
    CString text;
    QZPRect rc;
    UINT fmt = 0;
    COLORREF cr = 0;
    if (GetTextLayout(text, rc, fmt, cr))
        DoDrawText(pDC, text, rc, fmt, cr);
}

BOOL CQZDrawShape::GetTextLayout(CString&, QZPRect&, UINT&, COLORREF&) const
{
    return FALSE;
}

int CQZDrawShape::GetFontPixelSize() const
{
    // Points to pixels at 96 dots per inch with rounding: 9 points give (864 + 36) / 72 = 12
    // pixels.
    return (m_nFontSize * 96 + 36) / 72;
}

void CQZDrawShape::OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int)
{
    DoDrawText(pDC, m_strCaption, rc, GetDrawFormatType(), m_crFont);
}

CFont* CQZDrawShape::GetFont(CDC*)
{
    CString key;
    // The key holds every attribute the font below depends on. A new font attribute must enter it
    // too, or the cached font stays in use after a change. The returned pointer is valid until a
    // call finds a different key.
    key.Format("%s|%d|%d|%d|%d%d", m_strFace.GetString(), m_nFontSize, m_nFontWeight, m_nRotate, m_bItalic ? 1 : 0,
               m_bUnderline ? 1 : 0);
    if (!m_pFont || key != m_strFontKey) {
        LOGFONT lf;
        // A negative height is a pixel size; points at 96 dots per inch.
        lf.lfHeight = -GetFontPixelSize();
        lf.lfWeight = m_nFontWeight;
        lf.lfItalic = m_bItalic ? 1 : 0;
        lf.lfUnderline = m_bUnderline ? 1 : 0;
        // GDI counts font angles counter-clockwise while shapes turn clockwise, hence the minus
        // sign. Both are in tenths of a degree.
        lf.lfOrientation = lf.lfEscapement = -m_nRotate;
        const int n = std::min(m_strFace.GetLength(), int(LF_FACESIZE) - 1);
        std::copy(m_strFace.GetString(), m_strFace.GetString() + n, lf.lfFaceName);
        lf.lfFaceName[n] = 0;
        m_pFont = std::make_shared<CFont>();
        m_pFont->CreateFontIndirect(&lf);
        m_strFontKey = key;
    }
    return m_pFont.get();
}

namespace {
// The format of a text that may hold line breaks: such a text is laid out a line per break.
UINT LineBreakFormat(const CString& strText, UINT nFormat, int* pLines)
{
    int lines = strText.IsEmpty() ? 0 : 1;
    for (int i = 0; i < strText.GetLength(); ++i)
        if (strText[i] == '\n')
            ++lines;
    // A break at the very end starts no line of its own.
    if (lines > 1 && strText[strText.GetLength() - 1] == '\n')
        --lines;
    if (pLines)
        *pLines = lines;
    if (lines <= 1)
        return nFormat;
    // With DT_SINGLELINE, DrawText ignores line breaks, and vertical centring and bottom placement
    // work only with that flag, so all three go. "a\nb\n" counts 3, less one for the final break,
    // and loses them; "a\n" counts as one line and keeps its format.
    return nFormat & ~UINT(DT_SINGLELINE | DT_VCENTER | DT_BOTTOM);
}

// A text laid out a line per break loses the blanks and tabs that end its lines (values are
// often written "1.277\t\n"), so that its lines line up as they read.
CString WithoutLineEndBlanks(const CString& strText)
{
    CString out;
    // Blanks are held back until a visible character shows that they lie inside a line. In
    // "1.277\t\n2 3" the tab meets the break and is dropped, while the space before 3 is written.
    // Blanks at the very end of the text are never written either.
    int pending = 0;  // blanks seen since the last visible character
    for (int i = 0; i < strText.GetLength(); ++i) {
        const char c = strText[i];
        if (c == ' ' || c == '\t') {
            ++pending;
            continue;
        }
        if (c != '\n' && c != '\r')
            for (int k = i - pending; k < i; ++k)
                out += strText[k];
        pending = 0;
        out += c;
    }
    return out;
}
}

CSize CQZDrawShape::GetTextSize(CDC* pDC, const QZPRect& rc, const CString& strText, int& nLines)
{
    // nLines is filled even without a device context; only the size is then 0 by 0.
    const UINT fmt = LineBreakFormat(strText, GetDrawFormatType(), &nLines);
    if (!pDC)
        return CSize(0, 0);
    CFont* pOld = pDC->SelectObject(GetFont(pDC));
    CRect r(rc);
    pDC->DrawText(nLines > 1 ? WithoutLineEndBlanks(strText) : strText, &r, fmt | DT_CALCRECT);
    pDC->SelectObject(pOld);
    return CSize(r.Width(), r.Height());
}

void CQZDrawShape::DoDrawText(CDC* pDC, const CString& strText, const QZPRect& rc, UINT nFormat, COLORREF cr, int,
                              BOOL bLineBreaks)
{
    int lines = 1;
    const UINT fmt = bLineBreaks ? LineBreakFormat(strText, nFormat, &lines) : nFormat;
    DoDrawText(pDC, lines > 1 ? WithoutLineEndBlanks(strText) : strText, rc, fmt, cr);
}

void CQZDrawShape::DrawEditBox(CDC* pDC, const QZPRect& rc, const CString& strText, int nMode)
{
    if (!pDC)
        return;
    QZPRect box(rc);
    box.NormalizeRect();
    const CRect r(box);
    pDC->FillSolidRect(&r, RGB(255, 255, 255));
    pDC->Draw3dRect(&r, RGB(0, 0, 0), RGB(0, 0, 0));
    DoDrawText(pDC, strText, box, GetDrawFormatType(), RGB(0, 0, 0), nMode, TRUE);
}

QZPRect CQZDrawShape::CalcLabelPosition(CDC*, int& nAlign)
{
    nAlign = 1;
    QZPRect rc(m_rcPosition);
    // The label area is the unturned rectangle; its edges are ordered first, so width and height
    // are not negative.
    rc.NormalizeRect();
    return rc;
}

void CQZDrawShape::GetPathSimplePolygon(QZPSimpleCompositePolygon& poly)
{
    poly.RemoveAll();
    POINT pts[4];
    GetRotatedCorners(pts);
    QZPSimplePolygon& p = poly.AddPolygon();
    for (const POINT& pt : pts)
        p.AddPoint(pt.x, pt.y);
}

void CQZDrawShape::DoDrawText(CDC* pDC, const CString& strText, const QZPRect& rc, UINT nFormat, COLORREF cr)
{
    if (!pDC || strText.IsEmpty())
        return;
    CFont* pOld = pDC->SelectObject(GetFont(pDC));
    const COLORREF oldColor = pDC->SetTextColor(cr);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    YJDraw()->DrawTextA(pDC, strText, CRect(rc), nFormat);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
    pDC->SelectObject(pOld);
}

void CQZDrawShape::FillShadowPoly(CDC* pDC, POINT* pts, int count)
{
    std::vector<POINT> shifted(pts, pts + std::max(0, count));
    for (POINT& p : shifted) {
        p.x += 3;
        p.y += 3;
    }
    // The null pen keeps an outline from widening the shadow. It is a local object, so the old pen
    // has to be selected again before the function ends.
    CPen none(PS_NULL, 0, COLORREF(0));
    CPen* pOld = pDC->SelectObject(&none);
    YJDraw()->FillPoly(pDC, shifted.data(), count, RGB(128, 128, 128), RGB(128, 128, 128), QZP_FILL_SOLID, nullptr);
    pDC->SelectObject(pOld);
}

void CQZDrawShape::DrawRectBody(CDC* pDC, BOOL bEllipse, int nCornerX, int nCornerY)
{
    CQZPVisualProxy* proxy = YJDraw();
    // The proxy's rectangle and ellipse calls take an upright rectangle, so they serve only an
    // angle of 0.
    if (m_nRotate == 0) {
        if (bEllipse)
            proxy->FillEllipse(pDC, m_rcPosition, m_crFill, m_crPattern, m_nBrushType, nullptr);
        else if (nCornerX > 0 || nCornerY > 0)
            proxy->FillRoundRect(pDC, m_rcPosition, QZPPoint(nCornerX, nCornerY), m_crFill, m_crPattern,
                                 m_nBrushType, nullptr);
        else
            proxy->FillRect(pDC, m_rcPosition, m_crFill, m_crPattern, m_nBrushType, nullptr);
        return;
    }
    // Turned shapes are drawn as the turned outline polygon.
    std::vector<POINT> pts;
    const QZPPoint c = m_rcPosition.Center();
    if (bEllipse) {
        const double rx = m_rcPosition.Width() / 2.0, ry = m_rcPosition.Height() / 2.0;
        const double cx = (m_rcPosition.left + m_rcPosition.right) / 2.0;
        const double cy = (m_rcPosition.top + m_rcPosition.bottom) / 2.0;
        // 48 corners stand 7.5 degrees apart. They are computed and turned in floating point and
        // rounded once at the end, which keeps the outline even.
        const int n = 48;
        pts.reserve(n);
        for (int i = 0; i < n; ++i) {
            double x = cx + rx * std::cos(2 * M_PI * i / n), y = cy + ry * std::sin(2 * M_PI * i / n);
            QZPRotatePointF(x, y, cx, cy, m_nRotate);
            pts.push_back({LONG(std::lround(x)), LONG(std::lround(y))});
        }
    } else {
        pts.resize(4);
        GetRotatedCorners(pts.data());
    }
    (void)c;
    proxy->FillPoly(pDC, pts.data(), int(pts.size()), m_crFill, m_crPattern, m_nBrushType, nullptr);
}

// ---------------------------------------------------------------- vector export

CString CQZDrawShape::SVG_Rect(const QZPRect& rc) const
{
    CString s;
    // The tag is left open, so a caller can add attributes such as those of SVG_Fill and then
    // close it. SVG_Image, by contrast, returns a complete element.
    s.Format("<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\"", int(rc.left), int(rc.top), int(rc.Width()),
             int(rc.Height()));
    return s;
}

CString CQZDrawShape::SVG_Fill(COLORREF cr, int nPercent) const
{
    CString s;
    // The percentage is limited to 0 to 100 and written as a fraction: 50 gives 0.50.
    s.Format(" fill=\"%s\" fill-opacity=\"%.2f\"", CQZDrawHelper::SVG_Color(cr).GetString(),
             std::clamp(nPercent, 0, 100) / 100.0);
    return s;
}

CString CQZDrawShape::SVG_Image(const CString& strPath, const QZPRect& rc) const
{
    CString s;
    s.Format("<image x=\"%d\" y=\"%d\" width=\"%d\" height=\"%d\" href=\"%s\"/>\n", int(rc.left), int(rc.top),
             int(rc.Width()), int(rc.Height()), CQZDrawHelper::SVG_Escape(strPath).GetString());
    return s;
}

void CQZDrawShape::SVG_GenFill(CString& strOut, CString, CString)
{
    if (!m_bVisible)
        return;
    CQZDrawHelper::SVG_Rect(strOut, m_rcPosition, m_crLine, SVG_FillColor(), SVG_LineWidth(), SVG_FillStyle(), m_nRotate,
                            m_nPenStyle);
}

int CQZDrawShape::SVG_LineWidth() const
{
    // A pen of width 0 draws one pixel on the device, so it is exported as 1. Only a null pen
    // gives 0, which the SVG writers take as no outline.
    return IsNullPen() ? 0 : std::max(1, m_nLineWidth);
}

BOOL CQZDrawShape::SVG_IsPlain(BOOL bFill) const
{
    // Shadows, partial opacity and patterned fills have no counterpart in the plain SVG elements
    // used here. With bFill FALSE the brush type does not matter.
    if (m_bShadow || m_nTransparent < 255)
        return FALSE;
    return !bFill || m_nBrushType == QZP_FILL_NONE || m_nBrushType == QZP_FILL_SOLID ||
           m_nBrushType == QZP_FILL_SOLID_BACK;
}

COLORREF CQZDrawShape::SVG_FillColor() const
{
    // QZP_FILL_SOLID_BACK paints with the pattern colour; the others use the fill colour.
    return m_nBrushType == QZP_FILL_SOLID_BACK ? m_crPattern : m_crFill;
}

int CQZDrawShape::SVG_FillStyle() const
{
    return m_nBrushType == QZP_FILL_NONE ? 2 : 0;
}

BOOL CQZDrawShape::SVG_GenPictureInstead(CString& strOut, BOOL bFill)
{
    // TRUE means that the export of this shape is finished, also for a hidden one, for which
    // nothing is written. On FALSE the caller goes on and writes its figure as SVG elements.
    if (!m_bVisible)
        return TRUE;
    if (SVG_DrawsFigure() && SVG_IsPlain(bFill))
        return FALSE;
    SVG_GenPicture(strOut);
    return TRUE;
}

void CQZDrawShape::SVG_GenText(CString& strOut) const
{
    CString text;
    QZPRect rc;
    UINT fmt = 0;
    COLORREF cr = 0;
    if (GetTextLayout(text, rc, fmt, cr))
        CQZDrawHelper::SVG_TextBox(strOut, text, rc, fmt, cr, GetFontPixelSize(), m_nFontWeight, m_strFace, m_nRotate);
}

void CQZDrawShape::SVG_GenPicture(CString& strOut)
{
    if (!m_bVisible)
        return;
    // Port marks (the connection points a project may show) are no part of an export, as
    // the figures of the other kinds leave them out
    struct NoPorts {
        // The old setting is saved before the constructor body clears the flag. The destructor
        // restores it on every way out, including the early return below and an exception from the
        // drawing.
        BOOL saved = gfxData.m_bWithPort;
        NoPorts() { gfxData.m_bWithPort = FALSE; }
        ~NoPorts() { gfxData.m_bWithPort = saved; }
    } noPorts;
    // The drawing can reach a few pixels past the bounds (wide outlines, shadows); what lies
    // off the page is not shown and not exported
    QZPRect rc = CalcExtendBoundRect();
    rc.NormalizeRect();
    rc.InflateRect(4, 4);
    if (const CQZDataModel* model = GetModel(); model && !model->GetPagePosition().IsRectEmpty())
        rc = rc.Intersect(model->GetPagePosition());
    // nor is a picture of a damaged shape's absurd size
    if (rc.IsRectEmpty() || rc.Width() > 8192 || rc.Height() > 8192 || double(rc.Width()) * rc.Height() > 16e6)
        return;
    QImage image(int(rc.Width()), int(rc.Height()), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        CDC dc(&image);
        // Moves the picture's top left corner to the image's origin, so OnDraw can use its usual
        // canvas coordinates. The enclosing block ends the device context before the image is
        // read. As OnDraw applies pending updates, an export can also deliver a waiting value
        // change.
        dc.SetViewportOrg(-int(rc.left), -int(rc.top));
        OnDraw(&dc);
    }
    CQZDrawHelper::SVG_Picture(strOut, image, rc);
}

// ---------------------------------------------------------------- input

BOOL CQZDrawShape::OnLButtonDown(UINT, const CPoint&)
{
    return FALSE;
}
BOOL CQZDrawShape::OnLButtonUp(UINT, const CPoint&)
{
    return FALSE;
}
BOOL CQZDrawShape::OnLButtonDblClk(UINT, const CPoint&)
{
    return FALSE;
}
BOOL CQZDrawShape::OnMouseMove(UINT, const CPoint&)
{
    return FALSE;
}
