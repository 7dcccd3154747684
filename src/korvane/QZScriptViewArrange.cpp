// The scriptable view's settings, arrange commands on the selection and the bitmap export.
//
// The arrange commands move shapes the way the designer's do, without its mouse: each acts on
// the current selection and leaves it selected. Changing the drawing order takes a shape out
// of the model and puts it back at its new place, so a view that keeps lists of its own
// shapes is told through OnShapesRestored, as after an undo.
#include "korvane/QZScriptView.h"

#include "korvane/QZBasicShapes.h"
#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZLinkShape.h"
#include "platform/gdiplus/CDC.h"
#include "platform/sys/Paths.h"

#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

#include <algorithm>
#include <climits>

// ---------------------------------------------------------------- settings

void CQZScriptView::SetDesignMode(BOOL bDesign)
{
    // With no current model the mode is kept nowhere, since this view has no copy of it; the
    // repaint is still asked for.
    if (CQZDataModel* model = GetCurrentModel())
        model->SetDesignMode(bDesign ? TRUE : FALSE);
    QZPInvalidate();
}

// Any non-zero argument is stored as TRUE, so the getter hands back exactly TRUE or FALSE.
void CQZScriptView::ShowPageBreakLine(BOOL b)
{
    m_bPageBreakLine = b ? TRUE : FALSE;
    QZPInvalidate();
}

void CQZScriptView::ShowPort(BOOL b)
{
    // The flag lies in the shared gfxData, not in this view. Only this view is repainted here, so
    // another canvas that reads the flag shows the change when it next paints.
    gfxData.m_bWithPort = b ? TRUE : FALSE;
    QZPInvalidate();
}

// ---------------------------------------------------------------- selection helpers

CQZCompList CQZScriptView::SelectedTopLevel() const
{
    // The result borrows its pointers and adds no references. A caller that takes a shape out of
    // the model must hold one of its own first.
    CQZCompList out;
    CQZDataModel* model = GetCurrentModel();
    if (!model)
        return out;
    // Walking the model instead of the selection gives drawing order, bottom first, whatever order
    // the shapes were selected in. It also leaves out selected children of composites, which are
    // not in the model's own list.
    for (CQZDrawShape* s : model->GetShapes())
        if (std::find(GetSelectShapes().begin(), GetSelectShapes().end(), s) != GetSelectShapes().end())
            out.push_back(s);
    return out;
}

// Union of the bound rectangles. An empty list gives 0, 0, 0, 0, so callers can use the result
// without a check of their own.
static QZPRect BoundsOf(const CQZCompList& shapes)
{
    QZPRect rc(0, 0, 0, 0);
    // The first shape sets the rectangle instead of being joined to the zero one, which would
    // otherwise pull the origin into the result.
    bool first = true;
    for (CQZDrawShape* s : shapes) {
        rc = first ? s->GetBoundRect() : rc.Union(s->GetBoundRect());
        first = false;
    }
    return rc;
}

// Repaints where the shapes were and where they are now
static void Moved(CQZScriptView& view, const CQZCompList& shapes, const QZPRect& rcBefore)
{
    // The old area has to be passed in, because by now the shapes can only tell their new one.
    // Callers therefore take BoundsOf before they change anything.
    view.InvalidateRectExtend(rcBefore);
    for (CQZDrawShape* s : shapes)
        view.InvalidateShape(s);
}

// ---------------------------------------------------------------- rotate and flip

void CQZScriptView::RotateAngle(int nAngle)
{
    const CQZCompList sel = GetSelectShapes();
    const QZPRect before = BoundsOf(sel);
    // Shapes turn in tenths of a degree, so 90 degrees is passed as 900 and -90 as -900.
    for (CQZDrawShape* s : sel)
        if (!s->IsLock())
            s->RotateShape(nAngle * 10);
    Moved(*this, sel, before);
}

// Counts what the selection holds at every level, children of composites included; a command state
// can be taken from it without changing anything.
int CQZScriptView::GetRotateShapeCount() const
{
    return int(std::count_if(GetSelectShapes().begin(), GetSelectShapes().end(),
                             [](CQZDrawShape* s) { return !s->IsLock() && !s->IsRotateProtect(); }));
}

void CQZScriptView::Flip(BOOL bHorz)
{
    // Locked shapes are dropped before the box is measured, so they neither move nor shift the
    // axis the others mirror about.
    CQZCompList sel;
    for (CQZDrawShape* s : GetSelectShapes())
        if (!s->IsLock())
            sel.push_back(s);
    if (sel.empty())
        return;
    const QZPRect box = BoundsOf(sel);
    // The box mapped onto itself turned over: positions and points mirror inside it
    const QZPRect mirrored = bHorz ? QZPRect(box.right, box.top, box.left, box.bottom)
                                   : QZPRect(box.left, box.bottom, box.right, box.top);
    // With a box from 100 to 300 across, a shape at 100 to 150 lands at 250 to 300. ScaleShape
    // maps from the first rectangle to the second, and the swapped edges of the second do the
    // mirroring.
    for (CQZDrawShape* s : sel) {
        s->ScaleShape(box, mirrored);
        // A shape that is not a poly object keeps its turn as an angle in tenths of a degree,
        // which mirroring the rectangle does not alter. An angle of 300 becomes 3300 in a
        // horizontal flip and 1500 in a vertical one.
        if (!s->IsPolyObject() && s->GetRotateAngle() != 0)
            s->SetRotateAngle(bHorz ? 3600 - s->GetRotateAngle() : 1800 - s->GetRotateAngle());
    }
    Moved(*this, sel, box);
}

void CQZScriptView::DoFlipHorz() { Flip(TRUE); }
void CQZScriptView::DoFlipVert() { Flip(FALSE); }

// ---------------------------------------------------------------- group

void CQZScriptView::Group()
{
    CQZDataModel* model = GetCurrentModel();
    // Drawing order matters twice here: back() is the topmost shape, and the children enter the
    // group in the same stacking order they had in the model.
    CQZCompList shapes = SelectedTopLevel();
    if (!model || shapes.size() < 2)
        return;
    // The index is worked out before the removals, for the list as it will be after them. With
    // shapes at 1, 3 and 4 selected it is 4 - 3 + 1 = 2: the unselected shapes from 0 and 2 stay
    // below the group, the one from 5 above it.
    const int at = model->IndexOfShape(shapes.back()) - int(shapes.size()) + 1;
    auto* group = new CQZGroupShape;
    group->Create(BoundsOf(shapes), CString());
    for (CQZDrawShape* s : shapes) {
        s->AddRef();  // the model lets go, the group takes this one over
        model->RemoveShape(s);
        group->AddShape(s);
    }
    group->RecalcRect();
    model->InsertShapeAt(std::max(0, at), group);
    // The old selection names shapes that are now children of the group; it is emptied so that the
    // group alone is selected.
    RemoveAllFromSelection();
    SelectShape(group, TRUE);
    OnShapesRestored({group});
    InvalidateShape(group);
}

void CQZScriptView::UnGroup()
{
    CQZDataModel* model = GetCurrentModel();
    if (!model)
        return;
    CQZCompList freed;
    // The list is built once, before any group is opened, so a group nested in a selected one
    // comes out whole and stays a group.
    for (CQZDrawShape* s : SelectedTopLevel()) {
        auto* group = dynamic_cast<CQZGroupShape*>(s);
        if (!group)
            continue;
        // Looked up afresh for each group, as opening an earlier one has shifted the indexes above
        // it.
        int at = model->IndexOfShape(group);
        // A copy, because RemoveShape below changes the group's own list during the loop.
        const CQZCompList children = group->GetChildren();
        // Keeps the group alive after the model lets go, until its last child is out; the Release
        // after the loop ends this hold.
        group->AddRef();
        model->RemoveShape(group);
        for (CQZDrawShape* c : children) {
            c->AddRef();
            group->RemoveShape(c);
            // The index rises with each child, so the children keep their order: a group at 2 with
            // three children leaves them at 2, 3 and 4.
            model->InsertShapeAt(at++, c);  // takes the reference held over
            freed.push_back(c);
        }
        group->Release();
    }
    // When no group was selected, the selection stays as it was.
    if (freed.empty())
        return;
    RemoveAllFromSelection();
    for (CQZDrawShape* c : freed)
        SelectShape(c, TRUE);
    OnShapesRestored(freed);
    Moved(*this, freed, BoundsOf(freed));
}

BOOL CQZScriptView::EnableUnGroup() const { return GetTotalGroupShapes() > 0; }

int CQZScriptView::GetTotalGroupShapes() const
{
    return int(std::count_if(GetSelectShapes().begin(), GetSelectShapes().end(),
                             [](CQZDrawShape* s) { return dynamic_cast<CQZGroupShape*>(s) != nullptr; }));
}

// ---------------------------------------------------------------- align, space, size, lock

void CQZScriptView::Align(AlignTo nHow)
{
    const CQZCompList sel = GetSelectShapes();
    // The page alignments do not measure against the current shape, yet they too do nothing
    // without one.
    CQZDrawShape* ref = GetCurrentSelectShape();
    CQZDataModel* model = GetCurrentModel();
    if (!ref || !model)
        return;
    const QZPRect r = ref->GetBoundRect();
    const QZPRect page = model->GetPagePosition();
    const QZPRect before = BoundsOf(sel);
    for (CQZDrawShape* s : sel) {
        // The current shape stays put as the reference, except when aligning to the page, where it
        // moves like the rest.
        if (s->IsLock() || (s == ref && nHow != ALIGN_PAGE_HORZ && nHow != ALIGN_PAGE_VERT))
            continue;
        const QZPRect b = s->GetBoundRect();
        int dx = 0, dy = 0;
        // Each case gives the distance from the shape's edge or middle to the target. With the
        // reference's left at 100 and the shape's at 130, dx is -30. Middles are halved in whole
        // units, so an odd width can leave a shape half a unit off.
        switch (nHow) {
        case ALIGN_LEFT: dx = r.left - b.left; break;
        case ALIGN_RIGHT: dx = r.right - b.right; break;
        case ALIGN_TOP: dy = r.top - b.top; break;
        case ALIGN_BOTTOM: dy = r.bottom - b.bottom; break;
        case ALIGN_CENTER: dx = (r.left + r.right) / 2 - (b.left + b.right) / 2; break;
        case ALIGN_VCENTER: dy = (r.top + r.bottom) / 2 - (b.top + b.bottom) / 2; break;
        case ALIGN_PAGE_HORZ: dx = (page.left + page.right) / 2 - (b.left + b.right) / 2; break;
        case ALIGN_PAGE_VERT: dy = (page.top + page.bottom) / 2 - (b.top + b.bottom) / 2; break;
        }
        if (dx || dy)
            s->MoveShape(dx, dy);
    }
    Moved(*this, sel, before);
}

void CQZScriptView::Space(BOOL bAcross)
{
    // A copy that may be sorted; the selection itself must keep its order, since its last shape is
    // the current one.
    CQZCompList sel = GetSelectShapes();
    if (sel.size() < 3)
        return;
    auto lo = [bAcross](CQZDrawShape* s) { return bAcross ? s->GetBoundRect().left : s->GetBoundRect().top; };
    auto len = [bAcross](CQZDrawShape* s) {
        return bAcross ? s->GetBoundRect().Width() : s->GetBoundRect().Height();
    };
    std::stable_sort(sel.begin(), sel.end(), [&](CQZDrawShape* a, CQZDrawShape* b) { return lo(a) < lo(b); });
    const QZPRect before = BoundsOf(sel);
    long long total = 0;
    for (CQZDrawShape* s : sel)
        total += len(s);
    // Runs from the start of the first shape to the end of the last in sorted order. With shapes
    // at 0, 50 and 100 of lengths 20, 10 and 30, span is 130, total 60 and gap (130 - 60) / 2 =
    // 35. Where the shapes are together longer than the span, gap is negative and they overlap
    // evenly.
    const long long span = (lo(sel.back()) + len(sel.back())) - lo(sel.front());
    const double gap = double(span - total) / double(sel.size() - 1);
    double pos = lo(sel.front()) + len(sel.front()) + gap;
    // The first and last are left out as the fixed ends. In the same example pos starts at 0 + 20
    // + 35 = 55, so the middle shape moves by 5.
    for (size_t i = 1; i + 1 < sel.size(); ++i) {
        CQZDrawShape* s = sel[i];
        const int d = int(std::lround(pos)) - lo(s);
        if (!s->IsLock() && d)
            s->MoveShape(bAcross ? d : 0, bAcross ? 0 : d);
        // pos stays a double and is rounded only for each move, so rounding errors do not add up
        // along the row. It advances past a locked shape as if that one had taken its place.
        pos += len(s) + gap;
    }
    Moved(*this, sel, before);
}

void CQZScriptView::SameSize(BOOL bWidth, BOOL bHeight)
{
    CQZDrawShape* ref = GetCurrentSelectShape();
    if (!ref)
        return;
    const QZPRect r = ref->GetDrawRect();
    const CQZCompList sel = GetSelectShapes();
    const QZPRect before = BoundsOf(sel);
    for (CQZDrawShape* s : sel) {
        if (s == ref || s->IsLock())
            continue;
        const QZPRect p = s->GetDrawRect();
        // The dimension not asked for is passed as the shape's own, so it stays the same.
        s->SetDimensions(bWidth ? r.Width() : p.Width(), bHeight ? r.Height() : p.Height());
    }
    Moved(*this, sel, before);
}

void CQZScriptView::LockSelection(BOOL bLock)
{
    for (CQZDrawShape* s : GetSelectShapes())
        s->SetLock(bLock);
}

void CQZScriptView::Nudge(int dx, int dy)
{
    // dx and dy go to MoveShape as given, so the length of the step is the caller's choice.
    const CQZCompList sel = GetSelectShapes();
    const QZPRect before = BoundsOf(sel);
    for (CQZDrawShape* s : sel)
        if (!s->IsLock())
            s->MoveShape(dx, dy);
    Moved(*this, sel, before);
}

// ---------------------------------------------------------------- drawing order

namespace {

// Puts the shapes at the places of the new order (a permutation of the model's list)
void Reorder(CQZScriptView& view, CQZDataModel& model, const CQZCompList& order)
{
    CQZCompList moved;
    const CQZCompList old = model.GetShapes();
    // order must hold the same shapes as the model, each once, so the two lists can be compared
    // place by place. Moving B to the front of A B C D gives A C D B: A keeps its place, and C, D
    // and B count as moved.
    for (size_t i = 0; i < order.size(); ++i) {
        if (old[i] == order[i])
            continue;
        moved.push_back(order[i]);
    }
    if (moved.empty())
        return;
    // The shapes that change places leave and come back at their new indexes, in order; the
    // selection stays as it was
    const CQZCompList selection = view.GetSelectShapes();
    // Every moved shape leaves before any comes back. What remains are the shapes whose index is
    // already right.
    for (CQZDrawShape* s : moved) {
        s->AddRef();
        model.RemoveShape(s);
    }
    // Going upward, all places below i are already filled, so index i is the final one. In another
    // sequence, later inserts would push earlier ones off their places.
    for (size_t i = 0; i < order.size(); ++i)
        if (std::find(moved.begin(), moved.end(), order[i]) != moved.end())
            model.InsertShapeAt(int(i), order[i]);  // takes the reference held over
    // Shapes are selected again in their former sequence, so the last one, which the alignment and
    // size commands use as reference, is the same as before.
    view.RemoveAllFromSelection();
    for (CQZDrawShape* s : selection)
        view.SelectShape(s, TRUE);
    view.OnShapesRestored(moved);
    for (CQZDrawShape* s : moved)
        view.InvalidateShape(s);
}

bool Has(const CQZCompList& list, const CQZDrawShape* s) { return std::find(list.begin(), list.end(), s) != list.end(); }

} // namespace

// The selected shapes go to the end of the list, which is drawn last, and keep their order among
// themselves.
void CQZScriptView::DoMoveFront()
{
    CQZDataModel* model = GetCurrentModel();
    const CQZCompList sel = SelectedTopLevel();
    if (!model || sel.empty())
        return;
    CQZCompList order;
    for (CQZDrawShape* s : model->GetShapes())
        if (!Has(sel, s))
            order.push_back(s);
    order.insert(order.end(), sel.begin(), sel.end());
    Reorder(*this, *model, order);
}

// The mirror case of DoMoveFront: the selected shapes start the list, then come the others in
// their old order.
void CQZScriptView::DoMoveBack()
{
    CQZDataModel* model = GetCurrentModel();
    const CQZCompList sel = SelectedTopLevel();
    if (!model || sel.empty())
        return;
    CQZCompList order = sel;
    for (CQZDrawShape* s : model->GetShapes())
        if (!Has(sel, s))
            order.push_back(s);
    Reorder(*this, *model, order);
}

// Moves each selected shape up by one place. With B and C selected in A B C D, C passes D first
// and then B does, giving A D B C.
void CQZScriptView::DoMoveForward()
{
    CQZDataModel* model = GetCurrentModel();
    const CQZCompList sel = SelectedTopLevel();
    if (!model || sel.empty())
        return;
    CQZCompList order = model->GetShapes();
    // From the top down, each selected shape swaps with an unselected one above it
    for (size_t i = order.size(); i-- > 1;)
        if (Has(sel, order[i - 1]) && !Has(sel, order[i]))
            std::swap(order[i - 1], order[i]);
    Reorder(*this, *model, order);
}

// Runs from the bottom up for the same reason that DoMoveForward runs down: B and C in A B C D
// become B C A D, one place each.
void CQZScriptView::DoMoveBackward()
{
    CQZDataModel* model = GetCurrentModel();
    const CQZCompList sel = SelectedTopLevel();
    if (!model || sel.empty())
        return;
    CQZCompList order = model->GetShapes();
    for (size_t i = 0; i + 1 < order.size(); ++i)
        if (Has(sel, order[i + 1]) && !Has(sel, order[i]))
            std::swap(order[i], order[i + 1]);
    Reorder(*this, *model, order);
}

// Only the places held by selected shapes are refilled, from the topmost shape down. With A, B and
// D selected in A B C D the result is D B C A, and C does not move.
void CQZScriptView::DoReverseOrder()
{
    CQZDataModel* model = GetCurrentModel();
    const CQZCompList sel = SelectedTopLevel();
    if (!model || sel.size() < 2)
        return;
    CQZCompList order = model->GetShapes();
    auto r = sel.rbegin();
    for (CQZDrawShape*& s : order)
        if (Has(sel, s))
            s = *r++;
    Reorder(*this, *model, order);
}

// The other selected top-level shapes go just in front of (or behind) the current one
static void PlaceBesideCurrent(CQZScriptView& view, CQZCompList sel, BOOL bInFront)
{
    CQZDataModel* model = view.GetCurrentModel();
    CQZDrawShape* ref = view.GetCurrentSelectShape();
    // The index check turns away a current shape that is a child of a composite. Such a shape is
    // not in sel, and the erase below needs it there.
    if (!model || !ref || model->IndexOfShape(ref) < 0 || sel.size() < 2)
        return;
    sel.erase(std::find(sel.begin(), sel.end(), ref));
    CQZCompList order;
    // With A, C and E selected in A B C D E and C current, in front gives B C A E D and behind
    // gives B A E C D.
    for (CQZDrawShape* s : model->GetShapes()) {
        if (Has(sel, s))
            continue;
        if (s == ref && !bInFront)
            order.insert(order.end(), sel.begin(), sel.end());
        order.push_back(s);
        if (s == ref && bInFront)
            order.insert(order.end(), sel.begin(), sel.end());
    }
    Reorder(view, *model, order);
}

void CQZScriptView::DoInfrontShape() { PlaceBesideCurrent(*this, SelectedTopLevel(), TRUE); }
void CQZScriptView::DoBehindShape() { PlaceBesideCurrent(*this, SelectedTopLevel(), FALSE); }

// ---------------------------------------------------------------- links and updates

void CQZScriptView::ConnectSelectShapes()
{
    // A copy, so the loop does not depend on the selection staying unchanged while links are made.
    const CQZCompList sel = GetSelectShapes();
    CQZDrawPortsShape* prev = nullptr;
    for (CQZDrawShape* s : sel) {
        auto* p = dynamic_cast<CQZDrawPortsShape*>(s);
        // Links and shapes without ports are passed over without breaking the chain: prev stays,
        // and the next shape with ports is joined to it.
        if (!p || dynamic_cast<CQZLinkShape*>(s))
            continue;
        // Each call is an undo step of its own, so three shapes A, B and C give the links A to B
        // and B to C and take two undos.
        if (prev)
            ConnectTwoShapes(prev, p);
        prev = p;
    }
}

// Goes through the model's own list only; links inside composites are not laid out again here.
void CQZScriptView::DoAutoReroute()
{
    CQZDataModel* model = GetCurrentModel();
    if (!model)
        return;
    for (CQZDrawShape* s : model->GetShapes())
        if (auto* link = dynamic_cast<CQZLinkShape*>(s))
            link->RelayoutTrackPoints();
    QZPInvalidate();
}

void CQZScriptView::UpdateSelection()
{
    for (CQZDrawShape* s : GetSelectShapes())
        InvalidateShape(s);
}

// Unlike DoAutoReroute this also reaches the children inside composites, through the deep walk.
void CQZScriptView::UpdateAllShapes()
{
    if (CQZDataModel* model = GetCurrentModel())
        QZForEachShapeDeep(model->GetShapes(), [](CQZDrawShape* s) { s->UpdateComp(); });
    QZPInvalidate();
}

// ---------------------------------------------------------------- export

BOOL CQZScriptView::ExportAsBitmap(const CString& strPath)
{
    CQZDataModel* model = GetCurrentModel();
    if (!model || strPath.IsEmpty())
        return FALSE;
    const QZPRect page = model->GetPagePosition();
    // A page too large for one picture is refused rather than half written
    if (page.Width() <= 0 || page.Height() <= 0 || page.Width() > 16384 || page.Height() > 16384) {
        qWarning("bitmap export to \"%s\": the page (%d x %d) is not a picture size", strPath.GetString(),
                 int(page.Width()), int(page.Height()));
        return FALSE;
    }
    QImage image(int(page.Width()), int(page.Height()), QImage::Format_RGB32);
    // QImage does not clear its pixels when it is made, so whatever Draw leaves unpainted would
    // show arbitrary colours without this fill.
    image.fill(Qt::white);
    {
        CDC dc(&image);
        // Puts the page's top left corner at pixel 0, 0: with page.left at 50, a shape at 50 is
        // drawn in the first column. The extents of 1 to 1 keep one unit to one pixel.
        dc.SetWindowOrg(page.left, page.top);
        dc.SetMapMode(MM_ANISOTROPIC);
        dc.SetWindowExt(1, 1);
        dc.SetViewportExt(1, 1);
        Draw(&dc);
    }
    const QString path = ToNativePath(strPath);
    QSaveFile file(path);
    // The order of the tests matters: commit is reached only after the whole picture was written.
    // After a failure the QSaveFile goes away uncommitted, and a file already at the path keeps
    // its contents.
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, "BMP") || !file.commit()) {
        qWarning("bitmap export to \"%s\" failed: %s", strPath.GetString(), file.errorString().toLocal8Bit().constData());
        return FALSE;
    }
    return TRUE;
}
