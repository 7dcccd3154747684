// Record layouts: QZFormat.h.
#include "korvane/QZPortShape.h"

#include "korvane/QZGlobal.h"
#include "korvane/QZLinkShape.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZPCanvasCore.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/archive/CArchive.h"
#include "platform/gdiplus/CDC.h"

#include <QImage>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cmath>

// The run-time class records made here let ReadObject create ports from an archive and
// CreatePortWithClass create them by class.
IMPLEMENT_SERIAL(CQZPortShape, CQZDrawShape, 0)
IMPLEMENT_SERIAL(CQZDrawPortsShape, CQZDrawShape, 0)

// ---------------------------------------------------------------- CQZPortShape

CQZPortShape::CQZPortShape()
{
    m_nType = QZ_TYPE_PORT;
    m_crFill = RGB(0, 0, 255);
    m_crLine = RGB(0, 0, 128);
}

CQZPortShape::CQZPortShape(const CQZPortShape& src) : CQZDrawShape()
{
    *this = src;
}

// The loop runs over a copy of the list, so a link that takes itself out of m_links while being
// told cannot upset the iteration.
CQZPortShape::~CQZPortShape()
{
    // Links keep pointers to their ports; tell them before going.
    const auto links = m_links;
    for (CQZLinkShape* pLink : links)
        pLink->OnPortDeleted(this);
}

// m_links is left out on purpose of the copied fields: the links still name the source as their
// end, so a port made by Copy starts unconnected, and an assigned one keeps the links it had.
CQZPortShape& CQZPortShape::operator=(const CQZPortShape& src)
{
    CQZDrawShape::operator=(src);
    m_dFracX = src.m_dFracX;
    m_dFracY = src.m_dFracY;
    m_nPortType = src.m_nPortType;
    m_nConnectType = src.m_nConnectType;
    m_nPortWidth = src.m_nPortWidth;
    m_nPortHeight = src.m_nPortHeight;
    m_nPortIndex = src.m_nPortIndex;
    return *this;
}

CQZDrawShape* CQZPortShape::Copy()
{
    return new CQZPortShape(*this);
}

// The fractions are a position within the owner's rectangle: (0, 0) is its top left corner, (1, 1)
// its bottom right. This sets only the back pointer; the port enters the owner's list through
// AdoptPort.
BOOL CQZPortShape::Create(double dFracX, double dFracY, CQZDrawPortsShape* pOwner)
{
    m_dFracX = dFracX;
    m_dFracY = dFracY;
    m_pParentComp = pOwner;
    return TRUE;
}

void CQZPortShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_dFracX << m_dFracY << m_nPortType << m_nConnectType << m_nPortWidth << m_nPortHeight << m_nPortIndex;
    } else {
        ar >> m_dFracX >> m_dFracY >> m_nPortType >> m_nConnectType >> m_nPortWidth >> m_nPortHeight >> m_nPortIndex;
        // One NaN or infinite fraction sends the port to the owner's centre on both axes, since
        // rounding such a value in GetPortCenter has no usable result. Finite values outside 0 to
        // 1 are kept.
        if (!std::isfinite(m_dFracX) || !std::isfinite(m_dFracY))
            m_dFracX = m_dFracY = 0.5;
    }
}

// The cast is unchecked, so the parent of a port must be a CQZDrawPortsShape.
CQZDrawPortsShape* CQZPortShape::GetParentComp() const
{
    return static_cast<CQZDrawPortsShape*>(m_pParentComp);
}

// The position is computed on each call, so a port follows its owner without being moved itself.
// The fraction is laid on the unrotated rectangle and the point is then turned about the centre by
// the owner's angle. With a rectangle from 100 to 300 across and 0 to 100 down, fraction (1, 0.5)
// at angle 0 gives (300, 50). A port without an owner uses its own rectangle.
QZPPoint CQZPortShape::GetPortCenter() const
{
    const CQZDrawShape* pOwner = m_pParentComp;
    if (!pOwner)
        return m_rcPosition.Center();
    const QZPRect& r = pOwner->GetDrawRect();
    double x = r.left + m_dFracX * r.Width();
    double y = r.top + m_dFracY * r.Height();
    QZPRotatePointF(x, y, (r.left + r.right) / 2.0, (r.top + r.bottom) / 2.0, pOwner->GetRotateAngle());
    return {LONG(std::lround(x)), LONG(std::lround(y))};
}

void CQZPortShape::SetLinkPoint(const POINT& pt)
{
    const CQZDrawShape* pOwner = m_pParentComp;
    if (!pOwner)
        return;
    double x = pt.x, y = pt.y;
    pOwner->ToLocal(x, y);
    const QZPRect& r = pOwner->GetDrawRect();
    m_dFracX = r.Width() ? (x - r.left) / r.Width() : 0.5;
    m_dFracY = r.Height() ? (y - r.top) / r.Height() : 0.5;
}

CSize CQZPortShape::DoGenDirs(CQZLinkShape*, const POINT&, const QZPRect&, CQZPortShape*)
{
    return CSize(0, 0);
}

CSize CQZPortShape::DoGenTrackDirs(CQZLinkShape*, const POINT&, const QZPRect&, CQZPortShape*)
{
    return CSize(0, 0);
}

int CQZPortShape::NumLinksBetween(const CQZPortShape* pOther) const
{
    int n = 0;
    for (CQZLinkShape* l : m_links)
        if (l->GetOtherPort(this) == pOther)
            ++n;
    return n;
}

// A link is listed once however often it is added; NumLinksBetween and the link walks of the owner
// count on that. The list holds plain pointers and takes no reference.
void CQZPortShape::AddLinkShape(CQZLinkShape* pLink)
{
    if (pLink && !ContainsLink(pLink))
        m_links.push_back(pLink);
}

void CQZPortShape::RemoveLinkShape(CQZLinkShape* pLink)
{
    m_links.erase(std::remove(m_links.begin(), m_links.end(), pLink), m_links.end());
}

BOOL CQZPortShape::ContainsLink(CQZLinkShape* pLink) const
{
    return std::find(m_links.begin(), m_links.end(), pLink) != m_links.end();
}

QZPRect CQZPortShape::GetBoundRect() const
{
    QZPRect rc = QZPRect::CreateFromCenter(GetPortCenter(), m_nPortWidth, m_nPortHeight);
    rc.InflateRect(1, 1);
    return rc;
}

// The box stays upright even when the owner is rotated; only its centre turns. The tolerance is
// added on all four sides.
BOOL CQZPortShape::HitTest(const POINT& pt, int nTolerance) const
{
    QZPRect rc = QZPRect::CreateFromCenter(GetPortCenter(), m_nPortWidth, m_nPortHeight);
    rc.InflateRect(nTolerance, nTolerance);
    return rc.Contains(pt);
}

void CQZPortShape::OnDrawFlat(CDC* pDC)
{
    if (!gfxData.m_bWithPort)
        return;
    QZPRect rc = QZPRect::CreateFromCenter(GetPortCenter(), m_nPortWidth, m_nPortHeight);
    YJDraw()->FillRect(pDC, rc, m_crFill, m_crPattern, QZP_FILL_SOLID, nullptr);
}

// ---------------------------------------------------------------- CQZDrawPortsShape

CQZDrawPortsShape::CQZDrawPortsShape() = default;

CQZDrawPortsShape::CQZDrawPortsShape(const CQZDrawPortsShape& src) : CQZDrawShape()
{
    *this = src;
}

// Ports are detached before they are released, so one that is still referenced elsewhere does not
// keep a pointer to this shape.
CQZDrawPortsShape::~CQZDrawPortsShape()
{
    RemoveAllPorts();
}

CQZDrawPortsShape& CQZDrawPortsShape::operator=(const CQZDrawPortsShape& src)
{
    // Without this test, self-assignment would empty the very list that is copied below.
    if (this == &src)
        return *this;
    CQZDrawShape::operator=(src);
    RemoveAllPorts();
    // The copied ports are new objects without links, and AdoptPort numbers them by their place in
    // the new list, replacing the index copied from the source.
    for (CQZPortShape* p : src.m_ports) {
        auto* q = static_cast<CQZPortShape*>(p->Copy());
        AdoptPort(q);
    }
    return *this;
}

CQZDrawShape* CQZDrawPortsShape::Copy()
{
    return new CQZDrawPortsShape(*this);
}

// The places of the default ports come from the registered visual proxy, which is given the
// shape's type, so an application can choose them by overriding GenerateDefaultPorts. Ports from
// an earlier call are dropped first.
BOOL CQZDrawPortsShape::Create(const QZPRect& rc, CString strCaption)
{
    CQZDrawShape::Create(rc, strCaption);
    RemoveAllPorts();
    QZPPortScaleArray scales;
    int type = int(m_nType);
    YJDraw()->GenerateDefaultPorts(&scales, type);
    for (const auto& s : scales)
        CreateDefaultPort(s.dx, s.dy);
    return TRUE;
}

// The one way into m_ports. It gives the port the same model and canvas as its owner, which
// SetModel and SetParentWnd later keep in step, and numbers it by its place at the end of the
// list.
void CQZDrawPortsShape::AdoptPort(CQZPortShape* pPort)
{
    pPort->SetParentComp(this);
    pPort->SetModel(m_pModel);
    pPort->SetParentWnd(m_pCanvas);
    pPort->SetPortIndex(int(m_ports.size()));
    // The list's own reference, given back by Release in RemovePort and RemoveAllPorts.
    pPort->AddRef();
    m_ports.push_back(pPort);
}

CQZPortShape* CQZDrawPortsShape::CreateDefaultPort(double dFracX, double dFracY)
{
    return CreatePortWithClass(RUNTIME_CLASS(CQZPortShape), dFracX, dFracY);
}

CQZPortShape* CQZDrawPortsShape::CreatePortWithClass(CRuntimeClass* pClass, double dFracX, double dFracY)
{
    // The class test is what makes the static_cast below valid. CreateObject returns null for a
    // class that does not support dynamic creation, and that is passed on to the caller.
    if (!pClass || !pClass->IsDerivedFrom(RUNTIME_CLASS(CQZPortShape)))
        return nullptr;
    auto* pPort = static_cast<CQZPortShape*>(pClass->CreateObject());
    if (!pPort)
        return nullptr;
    pPort->Create(dFracX, dFracY, this);
    AdoptPort(pPort);
    return pPort;
}

void CQZDrawPortsShape::RemoveAllPorts()
{
    // The list is emptied before a port is released, because a port's destructor calls its links,
    // and code reached from there must not find half-released ports in this shape.
    auto ports = std::move(m_ports);
    m_ports.clear();
    for (CQZPortShape* p : ports) {
        p->SetParentComp(nullptr);
        p->Release();
    }
}

void CQZDrawPortsShape::RemovePort(CQZPortShape* pPort)
{
    auto it = std::find(m_ports.begin(), m_ports.end(), pPort);
    if (it == m_ports.end())
        return;
    m_ports.erase(it);
    // Once released the port may be destroyed, so pPort is not touched after that. The remaining
    // ports keep their index numbers.
    pPort->SetParentComp(nullptr);
    pPort->Release();
}

CQZPortShape* CQZDrawPortsShape::GetPortAt(int i) const
{
    return (i >= 0 && size_t(i) < m_ports.size()) ? m_ports[size_t(i)] : nullptr;
}

// Looks for the stored number, not the place in the list. The two differ after a removal: when the
// first of three ports is removed, GetPortAt(0) returns the port numbered 1.
CQZPortShape* CQZDrawPortsShape::GetPortByIndex(int nIndex) const
{
    for (CQZPortShape* p : m_ports)
        if (p->GetPortIndex() == nIndex)
            return p;
    return nullptr;
}

CQZPortShape* CQZDrawPortsShape::GetCenterPort() const
{
    for (CQZPortShape* p : m_ports)
        if (p->IsCenterPort())
            return p;
    return nullptr;
}

// A link leaves through a port when that port is its from end, and arrives when it is its to end.
// A link joining two ports of this shape is met twice but listed once. The result is a separate
// vector, so callers may change the ports' link lists while walking it.
std::vector<CQZLinkShape*> CQZDrawPortsShape::LinksOf(LinkWay way) const
{
    std::vector<CQZLinkShape*> out;
    for (CQZPortShape* p : m_ports)
        for (int i = 0; i < p->GetLinkCount(); ++i) {
            CQZLinkShape* l = p->GetLinkAt(i);
            const bool fits = way == LinkWay::Any || (way == LinkWay::Leaving ? l->GetFromPort() == p : l->GetToPort() == p);
            if (fits && std::find(out.begin(), out.end(), l) == out.end())
                out.push_back(l);
        }
    return out;
}

// Shapes one link away, each once and never this shape itself. A link with a free end, or with a
// far port that has no owner, adds nothing.
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::NeighboursOf(LinkWay way) const
{
    std::vector<CQZDrawPortsShape*> out;
    for (CQZLinkShape* l : LinksOf(way)) {
        // The far end: for a link that both leaves and arrives here, the other of its ports
        CQZPortShape* far = way == LinkWay::Leaving    ? l->GetToPort()
                            : way == LinkWay::Arriving ? l->GetFromPort()
                            : (l->GetFromPort() && l->GetFromPort()->GetParentComp() == this ? l->GetToPort() : l->GetFromPort());
        CQZDrawPortsShape* s = far ? far->GetParentComp() : nullptr;
        if (s && s != this && std::find(out.begin(), out.end(), s) == out.end())
            out.push_back(s);
    }
    return out;
}

// Follows links to any depth. The vector is both the queue and the record of shapes already met,
// so rings end: for A to B to C and back to A, starting at A and following leaving links gives B,
// then C, and A is skipped. The outer loop uses an index because push_back may move the elements.
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::ReachedBy(LinkWay way) const
{
    std::vector<CQZDrawPortsShape*> out = NeighboursOf(way);
    for (size_t i = 0; i < out.size(); ++i)
        for (CQZDrawPortsShape* s : out[i]->NeighboursOf(way))
            if (s != this && std::find(out.begin(), out.end(), s) == out.end())
                out.push_back(s);
    return out;
}

std::vector<CQZLinkShape*> CQZDrawPortsShape::GetAllLinks() const { return LinksOf(LinkWay::Any); }
std::vector<CQZLinkShape*> CQZDrawPortsShape::GetAllFromLinks() const { return LinksOf(LinkWay::Leaving); }
std::vector<CQZLinkShape*> CQZDrawPortsShape::GetAllToLinks() const { return LinksOf(LinkWay::Arriving); }
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetAllLinkShapes() const { return NeighboursOf(LinkWay::Any); }
// The direction is that of the link as seen from this shape. For a link from A to B, this returns
// B when called on A and nothing when called on B, while GetAllLinkToShapes on B returns A.
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetAllLinkFromShapes() const { return NeighboursOf(LinkWay::Leaving); }
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetAllLinkToShapes() const { return NeighboursOf(LinkWay::Arriving); }
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetShapesLinked() const { return ReachedBy(LinkWay::Any); }
// The same directions followed through further shapes: for A to B to C, A gets B and C here, and C
// gets B and A from GetShapesLinkedTo.
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetShapesLinkedFrom() const { return ReachedBy(LinkWay::Leaving); }
std::vector<CQZDrawPortsShape*> CQZDrawPortsShape::GetShapesLinkedTo() const { return ReachedBy(LinkWay::Arriving); }

void CQZDrawPortsShape::SetModel(CQZDataModel* pModel)
{
    CQZDrawShape::SetModel(pModel);
    for (CQZPortShape* p : m_ports)
        p->SetModel(pModel);
}

void CQZDrawPortsShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    CQZDrawShape::SetParentWnd(pCanvas);
    for (CQZPortShape* p : m_ports)
        p->SetParentWnd(pCanvas);
}

void CQZDrawPortsShape::OnGeometryChanged()
{
    CQZDrawShape::OnGeometryChanged();
    // Ports need no update, as their centres are computed from the rectangle, but the links must
    // be laid out again to meet them. GetAllLinks names a link between two own ports once, so it
    // is laid out once.
    for (CQZLinkShape* l : GetAllLinks())
        l->RelayoutTrackPoints();
}

// A port on an edge lies half outside the shape's rectangle, so the area to be drawn has to
// include it while ports are shown.
QZPRect CQZDrawPortsShape::CalcExtendBoundRect() const
{
    QZPRect rc = CQZDrawShape::CalcExtendBoundRect();
    if (gfxData.m_bWithPort)
        for (CQZPortShape* p : m_ports)
            rc = rc.Union(p->GetBoundRect());
    return rc;
}

namespace {
// The innermost live batch of this thread, or null when marks are to be painted at once.
thread_local CQZPortMarkBatch* t_pBatch = nullptr;

// Marks are opaque squares, thousands of them on a screen: on a plain 32-bit image under a
// whole-pixel mapping each is written straight into the image's rows, the pixels Qt's fill
// of it would lay, without a painter call per mark. FALSE leaves them to the painter.
bool WriteMarks(CDC* pDC, const std::vector<std::pair<QZPRect, COLORREF>>& marks)
{
    QImage* img = pDC->Image();
    if (!img || (img->format() != QImage::Format_ARGB32 && img->format() != QImage::Format_ARGB32_Premultiplied &&
                 img->format() != QImage::Format_RGB32))
        return false;
    const QTransform t = pDC->LogicalToDevice();
    // Only a shift by whole pixels maps a logical box exactly onto pixels. Scaling, rotation or a
    // fractional shift would need rounding or smoothing, which is left to the painter.
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return false;
    for (const auto& mark : marks)
        if (mark.first.Width() < 0 || mark.first.Height() < 0)
            return false;  // the painter's fill turns such a box round
    const QPoint shift(int(t.dx()), int(t.dy()));
    const std::optional<QRegion> clip = pDC->DeviceClip();
    uchar* bits = img->bits();
    const qsizetype stride = img->bytesPerLine();
    auto fill = [&](const QRect& r, QRgb v) {
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb*>(bits + y * stride) + r.left(), r.width(), v);
    };
    for (const auto& [rc, cr] : marks) {
        // The intersection with the image keeps the row writes inside its memory; a mark wholly
        // outside is skipped.
        const QRect d = QRect(rc.left, rc.top, rc.Width(), rc.Height()).translated(shift) & img->rect();
        if (d.isEmpty())
            continue;
        // qRgb sets alpha to 255, and for an opaque pixel the value is the same in all three
        // accepted formats, premultiplied or not.
        const QRgb v = qRgb(GetRValue(cr), GetGValue(cr), GetBValue(cr));
        if (!clip)
            fill(d, v);
        else
            for (const QRect& r : clip->intersected(d))
                fill(r, v);
    }
    return true;
}

void PaintMarks(CDC* pDC, const std::vector<std::pair<QZPRect, COLORREF>>& marks)
{
    QPainter* painter = pDC->Painter();
    // WriteMarks comes last in this test because it does the drawing itself; the painter is used
    // only when it returned false, in which case it has written nothing.
    if (!painter || marks.empty() || WriteMarks(pDC, marks))
        return;
    painter->save();
    pDC->PrepareDevicePainter();
    painter->setTransform(pDC->LogicalToDevice(), true);
    for (const auto& [rc, cr] : marks)
        painter->fillRect(QRect(rc.left, rc.top, rc.Width(), rc.Height()), QColor(GetRValue(cr), GetGValue(cr), GetBValue(cr)));
    painter->restore();
}
}

// While this object lives, OnDrawPorts on the same thread adds its marks here instead of painting
// them. Batches nest through m_pOuter, so they must end in the reverse order of their creation and
// on the thread that made them.
CQZPortMarkBatch::CQZPortMarkBatch(CDC* pDC) : m_pDC(pDC), m_pOuter(t_pBatch)
{
    t_pBatch = this;
}

// The collected marks are painted only now, over whatever was drawn during the batch's life, so
// the device context must still exist at this point.
CQZPortMarkBatch::~CQZPortMarkBatch()
{
    t_pBatch = m_pOuter;
    std::vector<std::pair<QZPRect, COLORREF>> marks;
    marks.reserve(m_marks.size());
    for (const Mark& m : m_marks)
        marks.emplace_back(m.rc, m.cr);
    PaintMarks(m_pDC, marks);
}

CQZPortMarkBatch* CQZPortMarkBatch::Current()
{
    return t_pBatch;
}

void CQZDrawPortsShape::OnDrawPorts(CDC* pDC)
{
    if (!gfxData.m_bWithPort || m_ports.empty())
        return;
    // Port marks are plain squares; they go to the painter in batches rather than as one GDI
    // rectangle each, since every shape of a screen carries several.
    std::vector<std::pair<QZPRect, COLORREF>> marks;
    CQZPortMarkBatch* batch = CQZPortMarkBatch::Current();
    for (CQZPortShape* p : m_ports) {
        if (!p->IsVisible() || p->IsFlashHidden())
            continue;
        const QZPRect rc = QZPRect::CreateFromCenter(p->GetPortCenter(), p->GetPortWidth(), p->GetPortHeight());
        // With a batch open the local list stays empty and the PaintMarks call below returns
        // without drawing; pDC is then not used for marks.
        if (batch)
            batch->Add(rc, p->GetBkColor());
        else
            marks.emplace_back(rc, p->GetBkColor());
    }
    PaintMarks(pDC, marks);
}

void CQZDrawPortsShape::OnDraw(CDC* pDC)
{
    CQZDrawShape::OnDraw(pDC);
    if (m_bVisible)
        OnDrawPorts(pDC);
}

void CQZDrawPortsShape::Serialize(CArchive& ar)
{
    CQZDrawShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_ports.size());
        for (CQZPortShape* p : m_ports)
            ar.WriteObject(p);
        return;
    }
    RemoveAllPorts();
    // Taken before the count is read, so that an error names the place of the count and not the
    // bytes after it.
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // Every port takes at least its two-byte object tag.
    if (ULONGLONG(n) * 2 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      std::to_string(n) + " ports, only " + std::to_string(ar.GetRemaining()) + " bytes left");
    for (DWORD_PTR i = 0; i < n; ++i) {
        const ULONGLONG objAt = ar.GetPosition();
        // ReadObject is given the expected class and throws for an object of another one, so the
        // cast below holds. A null tag is still possible and is caught next.
        CObject* pObj = ar.ReadObject(RUNTIME_CLASS(CQZPortShape));
        auto* pPort = static_cast<CQZPortShape*>(pObj);
        if (!pPort)
            ar.ThrowError(CArchiveException::badClass, objAt, "a port object, found the null tag");
        // A link read before may name it as an end; an owner may not hold it yet.
        QZClaimReadShape(ar, pPort, objAt, "a new port of this shape");
        // The place in the list replaces the index that was read from the archive with the port.
        const int index = int(m_ports.size());
        AdoptPort(pPort);
        pPort->SetPortIndex(index);
    }
}

// ---------------------------------------------------------------------------------------------
// For scripts

namespace {
// Key of the collapsed switch in the property bag. A shape without an entry counts as expanded, so
// Expand removes the entry instead of storing FALSE.
constexpr int kPidCollapsed = -113;
}

void CQZPortShape::SetCenterAtSide(const QZPPortCenterAtSide& side)
{
    // Indexed by the enum value, so the rows must keep its order: centre, left, top, right,
    // bottom. The range test below guards the lookup.
    static const double kAt[][2] = {{0.5, 0.5}, {0.0, 0.5}, {0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0}};
    if (side < QZP_PORT_CENTER || side > QZP_PORT_BOTTOM)
        return;
    SetFraction(kAt[side][0], kAt[side][1]);
    // The port has moved while its owner has not, so OnGeometryChanged does not run and the links
    // are laid out from here.
    for (CQZLinkShape* l : m_links)
        l->RelayoutPoints();
}

CQZPortShape* CQZDrawPortsShape::CreateDefaultPortExt(PortPositon pos)
{
    // The first five rows match the table in SetCenterAtSide; the four corners follow in the order
    // top left, top right, bottom left, bottom right.
    static const double kAt[][2] = {{0.5, 0.5}, {0.0, 0.5}, {0.5, 0.0}, {1.0, 0.5}, {0.5, 1.0},
                                    {0.0, 0.0}, {1.0, 0.0}, {0.0, 1.0}, {1.0, 1.0}};
    if (pos < PORT_CENTER || pos > PORT_BOTTOM_RIGHT)
        return nullptr;
    return CreateDefaultPort(kAt[pos][0], kAt[pos][1]);
}

// Acts on the ports present now; one added later is not hidden by it.
void CQZDrawPortsShape::HideAllPorts()
{
    for (CQZPortShape* p : m_ports)
        p->SetVisible(FALSE);
}

// True for a direct link in either direction; shapes joined only through a third one do not count.
// A link between two ports of this shape makes it linked to itself.
BOOL CQZDrawPortsShape::IsShapeLinked(const CQZDrawPortsShape* pOther) const
{
    if (!pOther)
        return FALSE;
    for (CQZLinkShape* l : GetAllLinks())
        if (GetOtherEndShapeOnLink(l) == pOther)
            return TRUE;
    return FALSE;
}

void CQZDrawPortsShape::RemoveAllLinks()
{
    for (CQZLinkShape* l : GetAllLinks())
        for (CQZPortShape* p : m_ports)
            l->BreakFromPort(p);
}

// The fractions are compared exactly. Values such as 0.5 or 1.0 are found reliably, but one
// computed by SetLinkPoint matches only the identical double.
CQZPortShape* CQZDrawPortsShape::FindPort(double dFracX, double dFracY) const
{
    for (CQZPortShape* p : m_ports)
        if (p->GetFracX() == dFracX && p->GetFracY() == dFracY)
            return p;
    return nullptr;
}

CQZPortShape* CQZDrawPortsShape::FindPortByName(const CString& strName) const
{
    for (CQZPortShape* p : m_ports)
        if (p->GetObjectName().CompareNoCase(strName) == 0)
            return p;
    return nullptr;
}

CQZPortShape* CQZDrawPortsShape::FindPortByKey1(const CString& strKey) const
{
    for (CQZPortShape* p : m_ports)
        if (p->GetKeyId1().CompareNoCase(strKey) == 0)
            return p;
    return nullptr;
}

// Ports are tried in list order, so for a link with both ends on this shape the earlier port is
// returned, whichever end it is. GetOtherEndPortOnLink then gives the later one.
CQZPortShape* CQZDrawPortsShape::GetPortOnLink(const CQZLinkShape* pLink) const
{
    if (!pLink)
        return nullptr;
    for (CQZPortShape* p : m_ports)
        if (pLink->IsFromPort(p) || pLink->IsToPort(p))
            return p;
    return nullptr;
}

BOOL CQZDrawPortsShape::IsLinkFrom(const CQZLinkShape* pLink) const
{
    const CQZPortShape* p = pLink ? pLink->GetFromPort() : nullptr;
    return p && std::find(m_ports.begin(), m_ports.end(), p) != m_ports.end();
}

CQZPortShape* CQZDrawPortsShape::GetOtherEndPortOnLink(const CQZLinkShape* pLink) const
{
    const CQZPortShape* here = GetPortOnLink(pLink);
    // A null link also ends here, since GetPortOnLink returns null for it.
    return here ? pLink->GetOtherPort(here) : nullptr;
}

CQZDrawShape* CQZDrawPortsShape::GetOtherEndShapeOnLink(const CQZLinkShape* pLink) const
{
    const CQZPortShape* there = GetOtherEndPortOnLink(pLink);
    return there ? there->GetParentComp() : nullptr;
}

void CQZDrawPortsShape::Collapse() { PutLibrarySwitch(kPidCollapsed, TRUE); }
BOOL CQZDrawPortsShape::IsExpanded() const { return !GetLibrarySwitch(kPidCollapsed, FALSE); }
void CQZDrawPortsShape::Expand() { GetPropertyBag().Remove(kPidCollapsed); }

void CQZDrawPortsShape::ExpandAll()
{
    Expand();
    // Follows leaving links to any depth and ends on rings too. The walk leaves out the starting
    // shape, which is why it is expanded separately first.
    for (CQZDrawPortsShape* s : GetShapesLinkedFrom())
        s->Expand();
}
