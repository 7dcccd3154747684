// The entries of "app" that put the library's drawn shapes on the bound screen (299-320, 490):
// arcs, the table grid, pie and chord segments, extension, dimension and caption lines,
// callouts, and the simple path shapes by type.
//
// Each makes the shape, lays it out with the arguments, gives it the model's unique caption
// and name for its type, sets the library's default arrow type at the ends its flag asks for,
// puts it into the model and sets the modified flag; it neither repaints nor selects.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZArcShapes.h"
#include "korvane/QZCalloutShapes.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDimLineShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZGridShape.h"

namespace {

enum class Ends { None, End, Both };

// A rectangle too small to work with (empty, or at most 10 wide and under 20 high) becomes the
// 200 by 150 one centred on its top-left corner
QZPRect SizeRule(LONG l, LONG t, LONG r, LONG b)
{
    const QZPRect rc(l, t, r, b);
    const LONG w = rc.Width(), h = rc.Height();
    if (w <= 0 || h <= 0 || (w <= 10 && h < 20))
        return QZPRect(l - 100, t - 75, l + 100, t + 75);
    return rc;
}

template <class Line> void SetArrows(Line* line, Ends ends)
{
    if (ends == Ends::None)
        return;
    const int arrow = gfxData.m_nDefaultArrowType;
    line->SetEndArrowType(arrow);
    if (ends == Ends::Both)
        line->SetStartArrowType(arrow);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The shared steps: the shape is made by the caller's create, then placed

template <class S, class MakeFn> LONG CHMIScriptMethodHost::AddLibraryShape(MakeFn make)
{
    if (!IsBound() || !m_pModel)
        return 0;
    auto* s = new S;
    make(s);  // a creation that fails leaves the shape as the library left it, and it is placed
    return PlaceNew(s, m_pModel->GetUniqueCaption(s->GetType()), TRUE);
}

LONG CHMIScriptMethodHost::AddArcLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows)
{
    return AddLibraryShape<CQZPArcShape>([&](CQZPArcShape* s) {
        s->Create(POINT{x1, y1}, POINT{x2, y2}, value);
        SetArrows(s, arrows ? Ends::Both : Ends::None);
    });
}

LONG CHMIScriptMethodHost::AddTabShape(LONG l, LONG t, LONG r, LONG b, LONG rows, LONG cols, BOOL rowHeader,
                                       BOOL colHeader, BOOL gridLines)
{
    return AddLibraryShape<CQZGridShape>([&](CQZGridShape* s) {
        s->Create(SizeRule(l, t, r, b), int(rows), int(cols), CString());
        s->ShowGridLine(gridLines);
        s->ShowFixColHeader(colHeader);
        s->ShowFixRowHeader(rowHeader);
    });
}

LONG CHMIScriptMethodHost::AddPieShape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2)
{
    return AddLibraryShape<CQZPPieShape>(
        [&](CQZPPieShape* s) { s->Create(QZPRect(l, t, r, b), POINT{x1, y1}, POINT{x2, y2}, 1); });
}

LONG CHMIScriptMethodHost::AddEllipseChordShape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2)
{
    return AddLibraryShape<CQZPChordShape>(
        [&](CQZPChordShape* s) { s->Create(QZPRect(l, t, r, b), POINT{x1, y1}, POINT{x2, y2}, 1); });
}

LONG CHMIScriptMethodHost::AddArcLine2Shape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2,
                                            BOOL arrows)
{
    return AddLibraryShape<CQZPArcShape2>([&](CQZPArcShape2* s) {
        s->Create(QZPRect(l, t, r, b), POINT{x1, y1}, POINT{x2, y2}, 1);
        SetArrows(s, arrows ? Ends::Both : Ends::None);
    });
}

LONG CHMIScriptMethodHost::AddExtLineShape(LONG x1, LONG y1, LONG x2, LONG y2, BOOL arrow)
{
    return AddLibraryShape<CQZPExtLineShape>([&](CQZPExtLineShape* s) {
        const POINT pts[2] = {{x1, y1}, {x2, y2}};
        s->Create(pts, 2);
        SetArrows(s, arrow ? Ends::End : Ends::None);
    });
}

template <class Dim> static auto DimMaker(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows)
{
    return [=](Dim* s) {
        s->Create(POINT{x1, y1}, POINT{x2, y2}, value);
        SetArrows(s, arrows ? Ends::Both : Ends::None);
    };
}

LONG CHMIScriptMethodHost::AddHorzDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows)
{
    return AddLibraryShape<CQZPHorzDimLineShape>(DimMaker<CQZPHorzDimLineShape>(x1, y1, x2, y2, value, arrows));
}

LONG CHMIScriptMethodHost::AddVertDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows)
{
    return AddLibraryShape<CQZPVertDimLineShape>(DimMaker<CQZPVertDimLineShape>(x1, y1, x2, y2, value, arrows));
}

LONG CHMIScriptMethodHost::AddRadiusDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows)
{
    return AddLibraryShape<CQZPRadiusDimLineShape>(DimMaker<CQZPRadiusDimLineShape>(x1, y1, x2, y2, value, arrows));
}

LONG CHMIScriptMethodHost::AddCaptionShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b, BOOL arrows)
{
    return AddLibraryShape<CQZCaptionShape>([&](CQZCaptionShape* s) {
        s->Create(POINT{x1, y1}, POINT{x2, y2}, a, b);
        SetArrows(s, arrows ? Ends::Both : Ends::None);
    });
}

template <class Callout> static auto CalloutMaker(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b)
{
    return [=](Callout* s) { s->Create(POINT{x1, y1}, POINT{x2, y2}, a, b); };
}

LONG CHMIScriptMethodHost::AddRectCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b)
{
    return AddLibraryShape<CQZPRectCalloutShape>(CalloutMaker<CQZPRectCalloutShape>(x1, y1, x2, y2, a, b));
}

LONG CHMIScriptMethodHost::AddRoundCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b)
{
    return AddLibraryShape<CQZPRoundCalloutShape>(CalloutMaker<CQZPRoundCalloutShape>(x1, y1, x2, y2, a, b));
}

LONG CHMIScriptMethodHost::AddCloudCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b)
{
    return AddLibraryShape<CQZPCloudCalloutShape>(CalloutMaker<CQZPCloudCalloutShape>(x1, y1, x2, y2, a, b));
}

LONG CHMIScriptMethodHost::AddSimplePathShape(LONG l, LONG t, LONG r, LONG b, int pathType)
{
    if (!IsBound() || !m_pModel)
        return 0;
    CRect rc(SizeRule(l, t, r, b));
    CQZDrawShape* s = m_pModel->DoCreatePathShapeByType(pathType, rc, CString(), nullptr);
    if (!s)
        return 0;
    m_pModel->DoInitCreateShape(s);
    m_pModel->InsertShape(s);  // takes over the reference the creation handed over
    m_pModel->SetModifiedFlag(TRUE);
    return ShapeHandle(s);
}
