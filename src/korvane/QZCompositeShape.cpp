// Record layout: QZFormat.h.
#include "korvane/QZCompositeShape.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZLoadContext.h"
#include "korvane/QZBasicShapes.h"
#include "korvane/QZLineShape.h"
#include "korvane/QZLinkShape.h"
#include "platform/archive/CArchive.h"
#include "platform/archive/CFile.h"
#include "platform/gdiplus/CDC.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

// Keeps an ordered list of child shapes and passes movement, scaling, drawing, hit tests and style
// changes on to them. Children come in through InsertShapeAt and leave through RemoveShape or
// RemoveAllShapes, which together keep the parent, canvas and reference count in step. Two kinds
// of search share the tree: QZFindShapeDeep visits a shape and then its children, while
// FindRecursive tries a whole list of siblings before going deeper. Loading runs from resource or
// file to LoadFromData, which reads a separate template composite and takes its children only once
// the read has succeeded. The list and m_rcPosition are separate state, so adding or removing a
// child does not resize the composite until RecalcRect is called.
IMPLEMENT_SERIAL(CQZCompositeShape, CQZDrawPortsShape, 0)

namespace {
QZCompositeResourceLoader g_resourceLoader;
}

void QZSetCompositeResourceLoader(QZCompositeResourceLoader fn)
{
    // Replaces the one loader shared by all composites; an empty function makes LoadFromResource
    // report the template as missing.
    g_resourceLoader = std::move(fn);
}

CQZCompositeShape::CQZCompositeShape()
{
    m_nType = QZ_TYPE_COMPOSITE;
    m_nBrushType = 0;
    m_bNullPen = TRUE;
}

// The base is default-constructed because the assignment in the body copies the base state as well
// as the children.
CQZCompositeShape::CQZCompositeShape(const CQZCompositeShape& src) : CQZDrawPortsShape()
{
    *this = src;
}

CQZCompositeShape::~CQZCompositeShape()
{
    // Children that someone else still references live on, with their parent and canvas pointers
    // cleared, so they do not point back at a destroyed composite.
    RemoveAllShapes();
}

CQZCompositeShape& CQZCompositeShape::operator=(const CQZCompositeShape& src)
{
    // Without this test a self-assignment would release the children before they could be copied.
    if (this == &src)
        return *this;
    CQZDrawPortsShape::operator=(src);
    RemoveAllShapes();
    // Copies are appended in source order, which keeps the z-order.
    for (CQZDrawShape* c : src.m_children)
        AddShape(c->Copy());
    return *this;
}

void CQZCompositeShape::AddShape(CQZDrawShape* pShape) { InsertShapeAt(int(m_children.size()), pShape); }

int CQZCompositeShape::IndexOfShape(const CQZDrawShape* pShape) const
{
    auto it = std::find(m_children.begin(), m_children.end(), pShape);
    return it == m_children.end() ? -1 : int(it - m_children.begin());
}

void CQZCompositeShape::InsertShapeAt(int nIndex, CQZDrawShape* pShape)
{
    // A null pointer or a shape that is already a child is ignored, so no child is listed, or
    // later released, twice.
    if (!pShape || std::find(m_children.begin(), m_children.end(), pShape) != m_children.end())
        return;
    // A new shape with count 0 goes to 1 here; a shape that arrives with count 1 stays at 1, and
    // the caller's reference becomes the composite's. A caller that wants to go on holding the
    // shape must add a reference of its own.
    if (pShape->GetRefCount() <= 0)
        pShape->AddRef();
    pShape->SetParentComp(this);
    pShape->SetModel(m_pModel);
    pShape->SetParentWnd(m_pCanvas);
    // The index is clamped: with 3 children, -5 inserts at 0 and 10 inserts at 3, the end of the
    // list and the top of the z-order.
    m_children.insert(m_children.begin() + std::clamp(nIndex, 0, int(m_children.size())), pShape);
}

void CQZCompositeShape::RemoveShape(CQZDrawShape* pShape)
{
    auto it = std::find(m_children.begin(), m_children.end(), pShape);
    if (it == m_children.end())
        return;
    // The pointers are cleared before Release because that call may destroy the shape. A caller
    // that still needs the shape must hold its own reference first, as TakeChildrenFrom does.
    m_children.erase(it);
    pShape->SetParentWnd(nullptr);
    pShape->SetParentComp(nullptr);
    pShape->Release();
}

void CQZCompositeShape::RemoveAllShapes()
{
    // The list is emptied before any child is released, so code that runs during the release finds
    // no half-removed children here.
    auto children = std::move(m_children);
    m_children.clear();
    for (CQZDrawShape* c : children) {
        c->SetParentWnd(nullptr);
        c->SetParentComp(nullptr);
        c->Release();
    }
}

CQZDrawShape* CQZCompositeShape::GetShapeAt(int i) const
{
    return (i >= 0 && size_t(i) < m_children.size()) ? m_children[size_t(i)] : nullptr;
}

CQZDrawShape* QZFindShapeDeep(const CQZCompList& list, const std::function<bool(CQZDrawShape*)>& pred)
{
    // Preorder walk: the predicate sees a composite before that composite's children, and a
    // non-null result from any level ends the whole walk. The predicate must not add or remove
    // shapes in the lists being walked, as that would invalidate the iteration.
    for (CQZDrawShape* s : list) {
        if (pred(s))
            return s;
        if (auto* comp = dynamic_cast<CQZCompositeShape*>(s))
            if (CQZDrawShape* found = QZFindShapeDeep(comp->GetChildren(), pred))
                return found;
    }
    return nullptr;
}

void CQZCompositeShape::ForGroup(const std::function<void(CQZDrawShape*)>& fn)
{
    // The composite is handled first and separately, since the walk below starts at its children.
    fn(this);
    QZForEachShapeDeep(m_children, fn);
}

void CQZCompositeShape::SetGroupLineWidth(const int& n) { ForGroup([&](CQZDrawShape* s) { s->SetLineWidth(n); }); }
void CQZCompositeShape::SetGroupFaceName(const char* lpszFace)
{
    // The local copy turns null into empty text and keeps the name valid for every shape, even if
    // lpszFace points into a string that the first setter overwrites.
    const CString face = lpszFace ? lpszFace : "";
    ForGroup([&](CQZDrawShape* s) { s->SetFaceName(face); });
}
void CQZCompositeShape::SetGroupPointSize(const int& n, CDC* pDC)
{
    ForGroup([&](CQZDrawShape* s) { s->SetPointSize(n, pDC); });
}
void CQZCompositeShape::SetGroupHeight(const int& n, CDC* pDC) { ForGroup([&](CQZDrawShape* s) { s->SetHeight(n, pDC); }); }
void CQZCompositeShape::SetGroupWeight(const int& n) { ForGroup([&](CQZDrawShape* s) { s->SetWeight(n); }); }
void CQZCompositeShape::SetGroupBrushHatch(const int& n) { ForGroup([&](CQZDrawShape* s) { s->SetBrushHatch(n); }); }
void CQZCompositeShape::SetGroupShadowColor(const COLORREF& cr)
{
    ForGroup([&](CQZDrawShape* s) { s->SetShadowColor(cr); });
}
void CQZCompositeShape::SetGroupCurValue(const double& d) { ForGroup([&](CQZDrawShape* s) { s->SetCurrentValue(d); }); }
void CQZCompositeShape::SetGroupMinValue(const double& d) { ForGroup([&](CQZDrawShape* s) { s->SetMinValue(d); }); }
void CQZCompositeShape::SetGroupMaxValue(const double& d) { ForGroup([&](CQZDrawShape* s) { s->SetMaxValue(d); }); }

namespace {
enum : int { kPidAllowHitChild = -102, kPidAllowLabelSelect = -103, kPidHitLabelLocked = -104, kPidHitLabelVisible = -105 };

BOOL IsTextShape(const CQZDrawShape* s) { return s->IsKindOf(RUNTIME_CLASS(CQZStaticShape)); }
BOOL IsPathShape(const CQZDrawShape* s)
{
    // IsKindOf accepts derived classes too, so a class derived from either of these also counts.
    return s->IsKindOf(RUNTIME_CLASS(CQZLineShape)) || s->IsKindOf(RUNTIME_CLASS(CQZPathShape));
}

// Every leaf below (composites looked into) passes, and there is one leaf at least
template <class Pred>
BOOL AllLeaves(const CQZCompList& list, Pred pred)
{
    int leaves = 0;
    // The search looks for a leaf that fails the test and stops there. For two labels nothing
    // fails and leaves is 2, so the text test gives TRUE; a composite holding just an empty
    // composite has leaves 0 and gives FALSE.
    const CQZDrawShape* bad = QZFindShapeDeep(list, [&](CQZDrawShape* s) {
        if (s->IsKindOf(RUNTIME_CLASS(CQZCompositeShape)))
            return false;
        ++leaves;
        return !pred(s);
    });
    return !bad && leaves > 0;
}
} // namespace

BOOL CQZCompositeShape::IsAllTextComp() const { return AllLeaves(m_children, IsTextShape); }

// Looks at the direct child only: a single nested composite that holds one label gives FALSE. The
// size test comes first because front() on an empty list is undefined.
BOOL CQZCompositeShape::IsOnlyOneLabel() const { return m_children.size() == 1 && IsTextShape(m_children.front()); }

BOOL CQZCompositeShape::IsAllPathShape() const { return AllLeaves(m_children, IsPathShape); }

BOOL CQZCompositeShape::IsShapeWithin(const CQZDrawShape* pShape) const { return SearchShapeWithIn(pShape) > 0; }

int CQZCompositeShape::GetAllShapesCountInDepth() const
{
    int n = 0;
    // Nested composites are counted as well as their contents: children A, B and D with C inside B
    // give 4. This composite is not counted.
    QZForEachShapeDeep(m_children, [&n](CQZDrawShape*) { ++n; });
    return n;
}

int CQZCompositeShape::SearchShapeWithIn(const CQZDrawShape* pShape) const
{
    if (!pShape)
        return 0;
    for (const CQZDrawShape* c : m_children) {
        if (c == pShape)
            return 1;
        // Each level adds one to the depth found below it: a grandchild is 1 in the inner
        // composite and so 2 here. Zero means not found, which is why it is passed over and not
        // incremented.
        if (c->IsKindOf(RUNTIME_CLASS(CQZCompositeShape)))
            if (const int d = static_cast<const CQZCompositeShape*>(c)->SearchShapeWithIn(pShape))
                return d + 1;
    }
    return 0;
}

int CQZCompositeShape::GetShapeIndex(const CQZDrawShape* pShape) const
{
    int index = -1, i = 0;
    QZFindShapeDeep(m_children, [&](CQZDrawShape* s) {
        // Counts shapes in walk order: for children A, B and D with C inside B, the places are A
        // 0, B 1, C 2 and D 3. The place is not a child index and must not be passed to GetShapeAt
        // or RemoveShape.
        if (s == pShape)
            index = i;
        ++i;
        return s == pShape;
    });
    return index;
}

BOOL CQZCompositeShape::RemoveShape(const int& nIndex)
{
    if (nIndex < 0 || nIndex >= int(m_children.size()))
        return FALSE;
    // The pointer is passed by value, so it stays usable after the overload erases its slot in the
    // list.
    RemoveShape(m_children[size_t(nIndex)]);
    return TRUE;
}

BOOL CQZCompositeShape::IsAllowHitChild() const { return GetLibrarySwitch(kPidAllowHitChild, FALSE); }
void CQZCompositeShape::SetAllowHitChild(const BOOL& b) { PutLibrarySwitch(kPidAllowHitChild, b); }
BOOL CQZCompositeShape::IsAllowLabelSelect() const { return GetLibrarySwitch(kPidAllowLabelSelect, FALSE); }
void CQZCompositeShape::AllowLabelSelect(const BOOL& b) { PutLibrarySwitch(kPidAllowLabelSelect, b); }
BOOL CQZCompositeShape::IsHitLabelLocked() const { return GetLibrarySwitch(kPidHitLabelLocked, FALSE); }
void CQZCompositeShape::LockHitLabel(const BOOL& b) { PutLibrarySwitch(kPidHitLabelLocked, b); }
// The fallback here is TRUE, while the other three switches fall back to FALSE.
BOOL CQZCompositeShape::IsHitLabelVisible() const { return GetLibrarySwitch(kPidHitLabelVisible, TRUE); }
void CQZCompositeShape::SetHitLabelVisible(const BOOL& b) { PutLibrarySwitch(kPidHitLabelVisible, b); }

void CQZCompositeShape::SetGroupLineColor(const COLORREF& cr) { ForGroup([&](CQZDrawShape* s) { s->SetLineColor(cr); }); }
void CQZCompositeShape::SetGroupNullPen(const BOOL& b) { ForGroup([&](CQZDrawShape* s) { s->SetNullPen(b); }); }
void CQZCompositeShape::SetGroupPenStyle(const int& n) { ForGroup([&](CQZDrawShape* s) { s->SetPenStyle(n); }); }
void CQZCompositeShape::SetGroupFontColor(const COLORREF& cr) { ForGroup([&](CQZDrawShape* s) { s->SetFontColor(cr); }); }
void CQZCompositeShape::SetGroupBkColor(const COLORREF& cr) { ForGroup([&](CQZDrawShape* s) { s->SetBkColor(cr); }); }
void CQZCompositeShape::SetGroupTransparent(const BOOL& b) { ForGroup([&](CQZDrawShape* s) { s->SetTransparent(b); }); }
void CQZCompositeShape::SetGroupBrushType(const UINT& n) { ForGroup([&](CQZDrawShape* s) { s->SetBrushType(n); }); }
void CQZCompositeShape::SetGroupPatternColor(const COLORREF& cr)
{
    ForGroup([&](CQZDrawShape* s) { s->SetPatternColor(cr); });
}
void CQZCompositeShape::SetGroupShadow(const BOOL& b) { ForGroup([&](CQZDrawShape* s) { s->SetShadow(b); }); }

void QZForEachShapeDeep(const CQZCompList& list, const std::function<void(CQZDrawShape*)>& fn)
{
    // The predicate never accepts a shape, so the search runs through the whole tree.
    QZFindShapeDeep(list, [&fn](CQZDrawShape* s) {
        fn(s);
        return false;
    });
}

namespace {
// A composite's own searches look at its direct children before any grandchild.
template <class Pred>
CQZDrawShape* FindRecursive(const CQZCompList& list, Pred pred)
{
    // With children G and Y, and X inside G, a key shared by X and Y finds Y here, whereas
    // QZFindShapeDeep would find X. Below the siblings each subtree is searched in full before the
    // next one, so this is not strictly level by level.
    for (CQZDrawShape* c : list)
        if (pred(c))
            return c;
    for (CQZDrawShape* c : list)
        if (auto* comp = dynamic_cast<CQZCompositeShape*>(c))
            if (CQZDrawShape* found = FindRecursive(comp->GetChildren(), pred))
                return found;
    return nullptr;
}
}

CQZDrawShape* CQZCompositeShape::FindShapeWithKey1(const CString& strKey) const
{
    // An empty key is refused up front; otherwise it could match the first shape that has no key.
    // The other searches below do the same.
    if (strKey.IsEmpty())
        return nullptr;
    return FindRecursive(m_children, [&](CQZDrawShape* c) { return CQZDrawHelper::IsTwoStringEq(c->GetKeyId1(), strKey); });
}

CQZDrawShape* CQZCompositeShape::FindShapeWithKey2(const CString& strKey) const
{
    if (strKey.IsEmpty())
        return nullptr;
    return FindRecursive(m_children, [&](CQZDrawShape* c) { return CQZDrawHelper::IsTwoStringEq(c->GetKeyId2(), strKey); });
}

CQZDrawShape* CQZCompositeShape::FindShapeWithKey3(const CString& strKey) const
{
    if (strKey.IsEmpty())
        return nullptr;
    return FindRecursive(m_children, [&](CQZDrawShape* c) { return CQZDrawHelper::IsTwoStringEq(c->GetKeyId3(), strKey); });
}

CQZDrawShape* CQZCompositeShape::FindShapeWithName(const CString& strName) const
{
    // Names are looked up through key 1, so an empty name finds nothing here either.
    return FindShapeWithKey1(strName);
}

CQZDrawShape* CQZCompositeShape::FindShapeWithCaption(const CString& strCaption) const
{
    if (strCaption.IsEmpty())
        return nullptr;
    return FindRecursive(m_children,
                         [&](CQZDrawShape* c) { return CQZDrawHelper::IsTwoStringEq(c->GetObjectCaption(), strCaption); });
}

void CQZCompositeShape::RecalcRect()
{
    // An empty composite keeps its rectangle instead of collapsing to nothing.
    if (m_children.empty())
        return;
    QZPRect rc;
    bool first = true;
    for (CQZDrawShape* c : m_children) {
        // Uses each child's rectangle after rotation and includes hidden children, unlike
        // GetBoundRect. The first child replaces rc, so the initial default rectangle does not
        // take part in the union.
        const QZPRect b = QZPRotatedBound(c->GetDrawRect(), c->GetRotateAngle());
        rc = first ? b : rc.Union(b);
        first = false;
    }
    m_rcPosition = rc;
}

void CQZCompositeShape::SetModel(CQZDataModel* pModel)
{
    CQZDrawPortsShape::SetModel(pModel);
    // SetModel is virtual, so a nested composite passes the model on to its own children.
    for (CQZDrawShape* c : m_children)
        c->SetModel(pModel);
}

void CQZCompositeShape::SetParentWnd(CQZPCanvasCore* pCanvas)
{
    CQZDrawPortsShape::SetParentWnd(pCanvas);
    for (CQZDrawShape* c : m_children)
        c->SetParentWnd(pCanvas);
}

void CQZCompositeShape::PositionShape(const QZPRect& rcNew)
{
    QZPRect rc(rcNew);
    rc.NormalizeRect();
    const QZPRect old = m_rcPosition;
    // Children are scaled from the old rectangle to the new one, which needs an old width and
    // height to form a ratio. When the old rectangle has no area only the composite's own
    // rectangle changes. The base call comes last, after the old rectangle has been used.
    if (old.Width() > 0 && old.Height() > 0)
        for (CQZDrawShape* c : m_children)
            c->ScaleShape(old, rc);
    CQZDrawPortsShape::PositionShape(rc);
}

void CQZCompositeShape::MoveShape(int dx, int dy)
{
    for (CQZDrawShape* c : m_children)
        c->MoveShape(dx, dy);
    CQZDrawPortsShape::MoveShape(dx, dy);
}

void CQZCompositeShape::ScaleShape(const QZPRect& rcOld, const QZPRect& rcNew)
{
    // A zero width or height gives no scale ratio, so neither the children nor the composite
    // change.
    if (rcOld.Width() == 0 || rcOld.Height() == 0)
        return;
    for (CQZDrawShape* c : m_children)
        c->ScaleShape(rcOld, rcNew);
    CQZDrawPortsShape::ScaleShape(rcOld, rcNew);
}

void CQZCompositeShape::RotateShape(int nAngle10)
{
    if (m_bRotateProtect)
        return;
    // Children turn about the composite's centre: their centres move, and each turns itself.
    const QZPPoint c = m_rcPosition.Center();
    for (CQZDrawShape* child : m_children) {
        // Moving by the difference between the two centres carries the child along the arc without
        // changing its size; its own turn then happens about its new centre. A child already at
        // the composite's centre moves by 0, 0 and only turns.
        const QZPPoint oc = child->GetCenter();
        const QZPPoint nc = QZPRotatePoint(oc, c, nAngle10);
        child->MoveShape(nc.x - oc.x, nc.y - oc.y);
        child->RotateShape(nAngle10);
    }
    SetRotateAngle(m_nRotate + nAngle10);
    OnGeometryChanged();
}

QZPRect CQZCompositeShape::GetBoundRect() const
{
    if (m_children.empty())
        return CQZDrawPortsShape::GetBoundRect();
    QZPRect rc;
    bool first = true;
    for (CQZDrawShape* c : m_children) {
        // Hidden children do not widen the bounds. If every child is hidden, first stays true and
        // the composite's own bounds are returned.
        if (!c->IsVisible())
            continue;
        rc = first ? c->GetBoundRect() : rc.Union(c->GetBoundRect());
        first = false;
    }
    return first ? CQZDrawPortsShape::GetBoundRect() : rc;
}

BOOL CQZCompositeShape::HitTest(const POINT& pt, int nTolerance) const
{
    if (m_children.empty())
        return CQZDrawPortsShape::HitTest(pt, nTolerance);
    // Goes from the topmost child down and stops at the first hit. Once there are children, the
    // gaps between them do not count as part of the composite.
    for (auto it = m_children.rbegin(); it != m_children.rend(); ++it)
        if ((*it)->IsVisible() && (*it)->HitTest(pt, nTolerance))
            return TRUE;
    return FALSE;
}

void CQZCompositeShape::OnDraw(CDC* pDC)
{
    if (!m_bVisible)
        return;
    // Drawing follows list order, so later children cover earlier ones. The flash state is tested
    // here by the parent, and the ports are drawn last, on top of the children.
    for (CQZDrawShape* c : m_children)
        if (!c->IsFlashHidden())
            c->OnDraw(pDC);
    OnDrawPorts(pDC);
}

BOOL CQZCompositeShape::SVG_DrawsFigure() const
{
    // An exact class match, not IsKindOf: a derived class gets FALSE unless it overrides this, and
    // SVG_GenFill then exports it through SVG_GenPicture.
    return GetRuntimeClass() == RUNTIME_CLASS(CQZCompositeShape);
}

void CQZCompositeShape::SVG_GenFill(CString& strOut, CString str1, CString str2)
{
    if (!m_bVisible)
        return;
    if (!SVG_DrawsFigure()) {
        SVG_GenPicture(strOut);
        return;
    }
    strOut += "<g>\n";
    for (CQZDrawShape* c : m_children)
        c->SVG_GenFill(strOut, str1, str2);
    strOut += "</g>\n";
}

void CQZCompositeShape::Serialize(CArchive& ar)
{
    CQZDrawPortsShape::Serialize(ar);
    if (ar.IsStoring()) {
        ar.WriteCount(m_children.size());
        for (CQZDrawShape* c : m_children)
            ar.WriteObject(c);
        return;
    }
    // Reading replaces the children, so the old ones are released before the new count is read.
    RemoveAllShapes();
    const ULONGLONG at = ar.GetPosition();
    const DWORD_PTR n = ar.ReadCount();
    // An object in the archive takes at least a two-byte tag, so 100 children need 200 bytes; with
    // 150 left the count must be damaged and the read stops before the loop. Widening to ULONGLONG
    // keeps the product from overflowing.
    if (ULONGLONG(n) * 2 > ar.GetRemaining())
        ar.ThrowError(CArchiveException::endOfFile, at,
                      std::to_string(n) + " child shapes, only " + std::to_string(ar.GetRemaining()) + " bytes left");
    for (DWORD_PTR i = 0; i < n; ++i) {
        const ULONGLONG objAt = ar.GetPosition();
        auto* pChild = static_cast<CQZDrawShape*>(ar.ReadObject(RUNTIME_CLASS(CQZDrawShape)));
        if (!pChild)
            ar.ThrowError(CArchiveException::badClass, objAt, "a child shape, found the null tag");
        // An archive can answer a read with an object it has already returned. The claim comes
        // before AddShape, so that a child gets its parent only after it has been accepted as new.
        QZClaimReadShape(ar, pChild, objAt, "a new child shape");
        AddShape(pChild);
    }
}

void CQZCompositeShape::TakeChildrenFrom(CQZCompositeShape& src, const QZPRect& rcTarget)
{
    RemoveAllShapes();
    const QZPRect from = src.GetDrawRect();
    // A copy of the list is walked because RemoveShape edits the source's own list during the
    // loop.
    auto children = src.m_children;
    for (CQZDrawShape* c : children) {
        c->AddRef();
        src.RemoveShape(c);  // leaves the reference taken above, which this composite takes over
        // Scaling also does the moving: when the two rectangles have equal size, the child is only
        // shifted.
        if (from.Width() > 0 && from.Height() > 0 && !rcTarget.IsRectEmpty())
            c->ScaleShape(from, rcTarget);
        AddShape(c);
    }
}

BOOL CQZCompositeShape::LoadFromData(const std::vector<BYTE>& data, BOOL bKeepRect)
{
    m_strLoadError.Empty();
    // The upper limit also keeps the cast to UINT below from losing bits.
    if (data.empty() || data.size() > 0x7FFFFFFF) {
        m_strLoadError = data.empty() ? "no bytes" : "too large";
        return FALSE;
    }
    CQZCompositeShape* pTemplate = nullptr;
    try {
        CMemFile mem(data.data(), UINT(data.size()));
        CArchive ar(&mem, CArchive::load);
        // Tracks the shapes created by this read until Commit. The returns and exceptions before
        // that point leave this composite's children and rectangle untouched.
        CQZLoadScope scope;
        pTemplate = static_cast<CQZCompositeShape*>(ar.ReadObject(RUNTIME_CLASS(CQZCompositeShape)));
        if (!pTemplate) {
            m_strLoadError = "no composite in the bytes";
            return FALSE;
        }
        if (!scope.Unowned().empty()) {
            delete pTemplate;
            m_strLoadError = "shapes read that no composite holds";
            return FALSE;
        }
        scope.Commit();
        ar.Close();
    } catch (const CException& e) {
        e.GetErrorMessage(m_strLoadError);
        if (m_strLoadError.IsEmpty())
            m_strLoadError = "damaged";
        return FALSE;
    }
    // For a template at (0,0,100,50) and a composite at (20,30,220,130), bKeepRect gives the
    // composite's rectangle and doubles the children; without it the target is (20,30,120,80) and
    // the children only move.
    QZPRect target = pTemplate->GetDrawRect();
    if (!m_rcPosition.IsRectEmpty()) {
        if (bKeepRect)
            target = m_rcPosition;
        else
            target.OffsetRect(m_rcPosition.left - target.left, m_rcPosition.top - target.top);
    }
    TakeChildrenFrom(*pTemplate, target);
    m_rcPosition = target;
    // The template is an empty shell by now, since its children and their references have moved to
    // this composite.
    delete pTemplate;
    return TRUE;
}

BOOL CQZCompositeShape::LoadFromResource(UINT nID, const char* lpszType, BOOL bKeepRect)
{
    std::vector<BYTE> data;
    const char* type = lpszType ? lpszType : "CompsRes";
    // The loader is tested first because calling an empty std::function throws.
    if (!g_resourceLoader || !g_resourceLoader(nID, type, data)) {
        m_strLoadError.Format("%s template %u does not exist", type, nID);
        return FALSE;
    }
    if (LoadFromData(data, bKeepRect))
        return TRUE;
    // Copied first, because m_strLoadError is both the source of the reason and the target of
    // Format.
    CString why = m_strLoadError;
    m_strLoadError.Format("%s template %u: %s", type, nID, why.GetString());
    qWarning("%s", m_strLoadError.GetString());
    return FALSE;
}

BOOL CQZCompositeShape::LoadFromFile(const CString& strPath)
{
    CFile file;
    if (!file.Open(strPath, CFile::modeRead))
        return FALSE;
    std::vector<BYTE> data;
    try {
        const ULONGLONG len = file.GetLength();
        // The length is checked before the buffer is sized, so an empty file or one above 64 MB is
        // refused without allocating anything.
        if (len == 0 || len > 64 * 1024 * 1024)
            return FALSE;
        data.resize(size_t(len));
        if (file.Read(data.data(), UINT(len)) != len)
            return FALSE;
        file.Close();
    } catch (const CException&) {
        return FALSE;
    }
    // Relies on the default bKeepRect of TRUE, so the content is fitted into the composite's
    // rectangle if it has one.
    return LoadFromData(data);
}
