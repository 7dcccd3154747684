/*
 * Builds the table of calls a script can make on a port. Each row gives a name, a result type,
 * argument types, a getter that finds the shape behind the host, and a lambda that does the work.
 * PortEntries holds the full set of rows; StaticChain picks some of them by name, puts the common
 * entries ahead of them and hands the result to BoundChain. Both tables are function-local
 * statics, so they are built at first use and then shared by all hosts of this class.
 */
#include "scripthost/HMIShapePortHost.h"

#include "korvane/QZLinkShape.h"
#include "korvane/QZPortShape.h"
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"

REGISTER_SHAPE_HOST(CHMIShapePortHost, "Probex.HMIShapePortHost", "{4D18146E-93C0-4114-8400-2673D14D6A6C}",
                    "{87B8F2C8-D749-4EA9-A2B2-08453D38A1FC}")

using hostentries::WithHandle;
using hostentries::WithHandles;

const CHMIShapeHostBase::Map& CHMIShapePortHost::PortEntries()
{
    using H = CHMIShapeHostBase;
    using P = CQZPortShape;
    using L = CQZLinkShape;
    // The lambda runs once, on the first call, and the static keeps its result. C++ makes later
    // callers, on other threads too, wait until it is built.
    static const Map map = [] {
        hostentries::Table<H> t;
        // The getter for every row here but StartFlashTimer, which takes the plain shape and so
        // does not ask for a port.
        const auto port = &H::AsPortShape;
        t.Method("SetPortCenterAtSide", VT_EMPTY, {VT_I2}, port,
                 +[](P& p, short side) { p.SetCenterAtSide(QZPPortCenterAtSide(side)); })
            .Method("IsPortInSameNode", VT_BOOL, {VT_I4, VT_I4},
                    WithHandles<H>(port, VT_BOOL, +[](P& p, P& a, P& b) { return p.IsInSameNode(&a, &b); }))
            .Method("IsTwoPortLinked", VT_BOOL, {VT_I4, VT_I4},
                    WithHandles<H>(port, VT_BOOL, +[](P& p, P& a, P& b) { return p.IsLinked(&a, &b); }))
            .Method("NumLinksBetween", VT_I4, {VT_I4, VT_I4},
                    WithHandles<H>(port, VT_I4, +[](P& p, P& a, P& b) { return p.NumLinksBetween(&a, &b); }))
            .Method("GetPortLinkCount", VT_I4, {}, port, +[](P& p) { return p.GetLinkCount(); })
            .Method("ContainsLink", VT_BOOL, {VT_I4}, WithHandle<H>(port, VT_BOOL, +[](P& p, L& l) { return p.ContainsLink(&l); }))
            .Method("AddLinkShape", VT_EMPTY, {VT_I4}, WithHandle<H>(port, VT_EMPTY, +[](P& p, L& l) {
                        // This lists a link that already ends here and attaches nothing. For a
                        // link from port A to port B, the call on A or B lists it; on a third port
                        // C it changes nothing, and the script gets no answer either way.
                        if (l.IsFromPort(&p) || l.IsToPort(&p))
                            p.AddLinkShape(&l);
                    }))
            .Method("RemoveLinkShape", VT_EMPTY, {VT_I4}, WithHandle<H>(port, VT_EMPTY, +[](P& p, L& l) {
                        // The removal goes through the link, so that its end is opened as well;
                        // dropping it from the port's list alone would leave the link still ending
                        // here. A link that is not listed is left as it is.
                        if (p.ContainsLink(&l))
                            l.BreakFromPort(&p);
                    }))
            .Method("IsCenterPort", VT_BOOL, {}, port, +[](P& p) { return p.IsCenterPort(); })
            .Method("SetPortIndex", VT_EMPTY, {VT_I4}, port, +[](P& p, LONG n) { p.SetPortIndex(n); })
            .Method("GetPortIndex", VT_I4, {}, port, +[](P& p) { return p.GetPortIndex(); })
            .Method("CanAddMoreLink", VT_BOOL, {}, port, +[](P& p) { return p.CanAddMoreLink(); })
            // The shape's own flashing, whatever its kind; it ends by itself
            .Method("StartFlashTimer", VT_EMPTY, {}, &H::GetShape, +[](CQZDrawShape& s) { s.StartFlashTimer(); })
            // For the factory-only port host
            .Method("GetPortWidth", VT_I4, {}, port, +[](P& p) { return p.GetPortWidth(); })
            .Method("GetPortHeight", VT_I4, {}, port, +[](P& p) { return p.GetPortHeight(); })
            .Method("SetPortWidth", VT_EMPTY, {VT_I4}, port, +[](P& p, LONG n) { p.SetPortWidth(n); })
            .Method("SetPortHeight", VT_EMPTY, {VT_I4}, port, +[](P& p, LONG n) { p.SetPortHeight(n); })
            .Method("GetPortType", VT_I2, {}, port, +[](P& p) { return short(p.GetPortType()); })
            .Method("SetPortType", VT_EMPTY, {VT_I2}, port, +[](P& p, short n) { p.SetPortType(n); })
            .Method("GetPortConnectType", VT_I2, {}, port, +[](P& p) { return short(p.GetPortConnectType()); })
            .Method("SetPortConnectType", VT_EMPTY, {VT_I2}, port, +[](P& p, short n) { p.SetPortConnectType(n); });
        return t.Take();
    }();
    return map;
}

const CHMIShapeHostBase::Levels& CHMIShapePortHost::StaticChain()
{
    // The names must match rows of PortEntries. A row added there stays out of this host until its
    // name is added here too.
    static const Map own = Map().Append(CommonEntries()).Append(PortEntries().Pick({
        "SetPortCenterAtSide", "IsPortInSameNode", "IsTwoPortLinked", "NumLinksBetween", "GetPortLinkCount",
        "ContainsLink", "AddLinkShape", "RemoveLinkShape", "IsCenterPort", "SetPortIndex", "GetPortIndex",
        "CanAddMoreLink", "StartFlashTimer"}));
    // Made from own, so it has to come after it. Both are statics, which keeps the returned
    // reference good for later calls.
    static const Levels levels = BoundChain(own);
    return levels;
}
