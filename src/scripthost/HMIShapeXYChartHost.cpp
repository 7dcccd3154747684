/*
 * Gives scripts an XY plot to draw on: elements added, named and deleted, points plotted, and
 * axes, grid and range set. Each row reaches the graph control through GraphOf and passes its
 * arguments to one method of it. StaticChain builds the rows once, after the common entries, and
 * hands them to BoundChain.
 */
#include "scripthost/HMIShapeXYChartHost.h"

#include "charts/HMIGraphCtrl.h"
#include "charts/HMINewPlotShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapeXYChartHost, "Quillmark.HMIShapeXYChartHost", "{A2FEC2CF-A2EC-4961-A9C7-BAFA6A088FCE}",
                    "{91D3730E-192F-4B65-B94E-49D03BFD3EA4}")

namespace {

// The graph of the bound plot shape, while its window exists
CHMIGraphCtrl* GraphOf(const CHMIShapeHostBase& host)
{
    // Looked up again on each call, since the graph can come and go while the table of rows stays.
    // Null means that the shape is no plot shape or has no graph now.
    auto* shape = CHMIShapeHostBase::ShapeAs<CHMINewPlotShape>(host);
    return shape ? shape->GetGraphCtrl() : nullptr;
}

} // namespace

const CHMIShapeHostBase::Levels& CHMIShapeXYChartHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using G = CHMIGraphCtrl;
        // DeleteElement, PlotXY and PlotY carry an element number; SetElementName and
        // SetElementLineColor carry none, so the graph decides which element they touch. SetRange
        // takes both x limits before both y limits: 0, 100, -5, 5 means x from 0 to 100 and y from
        // -5 to 5.
        t.Method("AddElement", VT_EMPTY, {}, &GraphOf, +[](G& g) { g.AddElement(); })
            .Method("DeleteElement", VT_EMPTY, {VT_I2}, &GraphOf, +[](G& g, short i) { g.DeleteElement(i); })
            .Method("ClearGraph", VT_EMPTY, {}, &GraphOf, +[](G& g) { g.ClearGraph(); })
            .Method("SetAxisColor", VT_EMPTY, {VT_I4}, &GraphOf, +[](G& g, LONG c) { g.SetAxisColor(COLORREF(c)); })
            .Method("SetGridColor", VT_EMPTY, {VT_I4}, &GraphOf, +[](G& g, LONG c) { g.SetGridColor(COLORREF(c)); })
            .Method("SetShowGrid", VT_EMPTY, {VT_BOOL}, &GraphOf, +[](G& g, bool b) { g.SetShowGrid(b ? TRUE : FALSE); })
            .Method("SetElementName", VT_EMPTY, {VT_BSTR}, &GraphOf, +[](G& g, CString s) { g.SetElementName(s); })
            .Method("SetElementLineColor", VT_EMPTY, {VT_I4}, &GraphOf,
                    +[](G& g, LONG c) { g.SetElementLineColor(COLORREF(c)); })
            .Method("SetRange", VT_EMPTY, {VT_R8, VT_R8, VT_R8, VT_R8}, &GraphOf,
                    +[](G& g, double x0, double x1, double y0, double y1) { g.SetRange(x0, x1, y0, y1); })
            .Method("PlotXY", VT_EMPTY, {VT_R8, VT_R8, VT_I2}, &GraphOf,
                    +[](G& g, double x, double y, short e) { g.PlotXY(x, y, e); })
            .Method("PlotY", VT_EMPTY, {VT_R8, VT_I2}, &GraphOf, +[](G& g, double y, short e) { g.PlotY(y, e); });
        return t.Take();
    }();
    // Has to follow own, from which it is made.
    static const Levels levels = BoundChain(own);
    return levels;
}
