/*
 * Registers a port host whose table mixes working entries picked from CHMIShapePortHost with stubs
 * typed VT_DISPATCH. The picked entries carry the port's tests, sizes, types and link changes,
 * while the stubs stand where a parent, a link shape or a list would be handed out. The result
 * lies over the fallback host's levels.
 */
#include "scripthost/HMIPortShapeHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapePortHost.h"

REGISTER_SHAPE_HOST(CHMIPortShapeHost, "Quillmark.HMIPortShapeHost", "{66FE05BE-C9AE-40BA-8738-3E526B93EC9C}",
                    "{84645080-EE0E-448B-BAC5-855F13695FCF}")

CHMIPortShapeHost::CHMIPortShapeHost() { automation::LockApp(); }
CHMIPortShapeHost::~CHMIPortShapeHost() { automation::UnlockApp(); }

const CHMIShapeHostBase::Levels& CHMIPortShapeHost::StaticChain()
{
    // PortEntries builds its map on first call, so taking the reference here does not depend on
    // the start-up order of other source files. The runs below keep the order of the table: one
    // stub, three picks, one stub and nine picks put GetPortLinksList at 15.
    const Map& port = CHMIShapePortHost::PortEntries();
    // The list and parent entries hand out no object: a script gets a null one
    static const Map own = Map()
                               .Append(Stubs(VT_DISPATCH, {}, {"GetPortParent"}))
                               .Append(port.Pick({"SetPortCenterAtSide", "IsPortInSameNode", "IsTwoPortLinked"}))
                               .Append(Stubs(VT_DISPATCH, {VT_I4}, {"GetPortLinkedLinkShape"}))
                               .Append(port.Pick({"GetPortWidth", "GetPortHeight", "SetPortWidth", "SetPortHeight",
                                                  "GetPortType", "SetPortType", "GetPortConnectType",
                                                  "SetPortConnectType", "NumLinksBetween"}))
                               .Append(Stubs(VT_DISPATCH, {}, {"GetPortLinksList"}))
                               .Append(port.Pick({"GetPortLinkCount", "ContainsLink", "AddLinkShape", "RemoveLinkShape"}))
                               .Append(Stubs(VT_DISPATCH, {}, {"GetLinkToThisPortShapes", "GetLinkFromThisPortShapes"}))
                               .Append(port.Pick({"IsCenterPort", "SetPortIndex", "GetPortIndex", "CanAddMoreLink"}));
    static const Levels levels = FactoryChain(own, CHMIShapeNewHost::StaticChain());
    return levels;
}
