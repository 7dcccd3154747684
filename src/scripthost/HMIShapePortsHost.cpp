/*
 * Builds the table of calls a script can make on a shape that carries ports. Most rows fetch the
 * bound shape as a ports shape, call one of its methods and turn a resulting port or shape into a
 * number through ShapeHandle, so that scripts hold handles and not pointers. Rows that take a link
 * or another shape receive a handle too, which WithHandle turns into a reference before the lambda
 * runs. StaticChain joins the common entries and the whole of PortsEntries and passes them to
 * BoundChain.
 */
#include "scripthost/HMIShapePortsHost.h"

#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapePortsHost, "Probex.HMIShapePortsHost", "{F8FE2899-0144-400D-9023-082AAD0AFB7D}",
                    "{D7512212-8EEC-409E-AB29-D58D54E11514}")

using hostentries::WithHandle;

const CHMIShapeHostBase::Map& CHMIShapePortsHost::PortsEntries()
{
    using H = CHMIShapeHostBase;
    using S = CQZDrawPortsShape;
    using L = CQZLinkShape;
    static const Map map = [] {
        // The rows are typed on the base host and not on this class, which is what lets other
        // hosts derived from it take them.
        hostentries::Table<H> t;
        // The getter for every row but two: GetCurShape, which accepts a shape of any kind, and
        // IsExpanded, which fetches the shape itself.
        const auto ports = &H::AsDrawPortsShape;
        // The rows that find or make a port pass the result to ShapeHandle without a test of their
        // own, so what a script gets for a port that was not found is settled there and not row by
        // row.
        t.Method("GetPortsCount", VT_I4, {}, ports, +[](S& s) { return s.GetPortsCount(); })
            .Method("GetCenterPort", VT_I4, {}, ports, +[](S& s) { return H::ShapeHandle(s.GetCenterPort()); })
            .Method("GetPortByIndex", VT_I4, {VT_I4}, ports, +[](S& s, LONG i) { return H::ShapeHandle(s.GetPortByIndex(i)); })
            .Method("HideAllPorts", VT_EMPTY, {}, ports, +[](S& s) { s.HideAllPorts(); })
            .Method("IsShapeLinked", VT_BOOL, {VT_I4}, WithHandle<H>(ports, VT_BOOL, +[](S& s, S& other) { return s.IsShapeLinked(&other); }))
            // No kind test: the bound shape's handle, as ObjType gives it
            .Method("GetCurShape", VT_I4, {}, &H::GetShape, +[](CQZDrawShape& s) { return H::ShapeHandle(&s); })
            .Method("RemoveAllPorts", VT_EMPTY, {}, ports, +[](S& s) { s.RemoveAllPorts(); })
            .Method("RemoveAllLinks", VT_EMPTY, {}, ports, +[](S& s) { s.RemoveAllLinks(); })
            .Method("FindPort", VT_I4, {VT_R8, VT_R8}, ports, +[](S& s, double x, double y) { return H::ShapeHandle(s.FindPort(x, y)); })
            .Method("FindPortByName", VT_I4, {VT_BSTR}, ports, +[](S& s, CString n) { return H::ShapeHandle(s.FindPortByName(n)); })
            .Method("FindPortByKey1", VT_I4, {VT_BSTR}, ports, +[](S& s, CString k) { return H::ShapeHandle(s.FindPortByKey1(k)); })
            .Method("FindPortByID", VT_I4, {VT_I4}, ports, +[](S& s, LONG id) { return H::ShapeHandle(s.FindPortByID(id)); })
            .Method("GetPortAt", VT_I4, {VT_I4}, ports, +[](S& s, LONG i) { return H::ShapeHandle(s.GetPortAt(i)); })
            .Method("IsLinkFrom", VT_BOOL, {VT_I4}, WithHandle<H>(ports, VT_BOOL, +[](S& s, L& l) { return s.IsLinkFrom(&l); }))
            .Method("GetOtherEndPortOnLink", VT_I4, {VT_I4},
                    WithHandle<H>(ports, VT_I4, +[](S& s, L& l) { return H::ShapeHandle(s.GetOtherEndPortOnLink(&l)); }))
            .Method("GetPortOnLink", VT_I4, {VT_I4},
                    WithHandle<H>(ports, VT_I4, +[](S& s, L& l) { return H::ShapeHandle(s.GetPortOnLink(&l)); }))
            .Method("GetOtherEndShapeOnLink", VT_I4, {VT_I4},
                    WithHandle<H>(ports, VT_I4, +[](S& s, L& l) { return H::ShapeHandle(s.GetOtherEndShapeOnLink(&l)); }))
            .Method("Collapse", VT_EMPTY, {}, ports, +[](S& s) { s.Collapse(); })
            // A shape that is not there reads as expanded, as it always has
            .Method("IsExpanded", VT_BOOL, {},
                    [](H& h, const automation::Variant*) {
                        // This row takes the host in place of the shape, because it has to give
                        // its own answer when there is no shape.
                        S* s = h.AsDrawPortsShape();
                        // The null test comes first and guards the call after it. No shape gives
                        // TRUE, an expanded shape TRUE, a collapsed one FALSE; a script that must
                        // tell the first two apart can't do it with this call.
                        return automation::Variant::Bool(!s || s->IsExpanded());
                    })
            // Whether the shape is expanded now (it has always answered FALSE, even after
            // expanding, which a script cannot tell from a failure)
            .Method("Expand", VT_BOOL, {}, ports, +[](S& s) {
                // Expand has to run before the state is read: the answer is what IsExpanded
                // reports afterwards, not a result of Expand itself.
                s.Expand();
                return s.IsExpanded();
            })
            .Method("ExpandAll", VT_EMPTY, {}, ports, +[](S& s) { s.ExpandAll(); })
            .Method("CreateDefaultPort", VT_I4, {VT_R8, VT_R8}, ports,
                    +[](S& s, double x, double y) { return H::ShapeHandle(s.CreateDefaultPort(x, y)); })
            .Method("CreateDefaultPortExt", VT_I4, {VT_I4}, ports,
                    +[](S& s, LONG pos) { return H::ShapeHandle(s.CreateDefaultPortExt(S::PortPositon(pos))); });
        return t.Take();
    }();
    return map;
}

const CHMIShapeHostBase::Levels& CHMIShapePortsHost::StaticChain()
{
    // The whole table is taken, without a Pick, so a row added to PortsEntries shows up in this
    // host at once.
    static const Map own = Map().Append(CommonEntries()).Append(PortsEntries());
    static const Levels levels = BoundChain(own);
    return levels;
}
