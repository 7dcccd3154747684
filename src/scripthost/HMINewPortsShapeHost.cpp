/*
 * Registers the ports host and builds the table that the factory-only composite and form hosts
 * also put under their own. Entries picked from CHMIShapePortsHost alternate with stubs that
 * answer 0 where a list of links, shapes or ports would be returned. A change to this chain
 * therefore shows in those two hosts as well.
 */
#include "scripthost/HMINewPortsShapeHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapePortsHost.h"

REGISTER_SHAPE_HOST(CHMINewPortsShapeHost, "Quillmark.HMINewPortsShapeHost", "{878D74FE-0376-42B1-AD56-D232C5435DD9}",
                    "{769369C3-6BA2-457B-9A04-271373965218}")

CHMINewPortsShapeHost::CHMINewPortsShapeHost() { automation::LockApp(); }
// Must stay paired with the constructor's LockApp, because derived hosts run this destructor too
// and add a lock of their own.
CHMINewPortsShapeHost::~CHMINewPortsShapeHost() { automation::UnlockApp(); }

const CHMIShapeHostBase::Levels& CHMINewPortsShapeHost::StaticChain()
{
    const Map& ports = CHMIShapePortsHost::PortsEntries();
    // The picks are split so that each stub falls at its own position: 13 picks, 6 stubs and
    // IsLinkFrom put GetLinksWithShape at 21. The stubs that take a VT_I4 still declare it, so a
    // script passes the usual argument and gets 0.
    static const Map own = Map()
                               .Append(ports.Pick({"GetPortsCount", "GetCenterPort", "GetPortByIndex", "HideAllPorts",
                                                   "IsShapeLinked", "GetCurShape", "RemoveAllPorts", "RemoveAllLinks",
                                                   "FindPort", "FindPortByName", "FindPortByKey1", "FindPortByID",
                                                   "GetPortAt"}))
                               .Append(Stubs(VT_I4, {}, {"GetAllLinkShapes", "GetAllLinkToShapes", "GetAllLinkFromShapes",
                                                         "GetAllLinks", "GetAllFromLinks", "GetAllToLinks"}))
                               .Append(ports.Pick({"IsLinkFrom"}))
                               .Append(Stubs(VT_I4, {VT_I4}, {"GetLinksWithShape", "GetLinksToShape", "GetLinksFromShape"}))
                               .Append(ports.Pick({"GetOtherEndPortOnLink", "GetPortOnLink"}))
                               .Append(Stubs(VT_I4, {VT_I4}, {"GetLinksOnPort"}))
                               .Append(ports.Pick({"GetOtherEndShapeOnLink"}))
                               .Append(Stubs(VT_I4, {}, {"GetShapesLinked", "GetShapesLinkedFrom", "GetShapesLinkedTo", "GetAllPorts"}))
                               .Append(ports.Pick({"Collapse", "IsExpanded", "Expand", "ExpandAll", "CreateDefaultPort",
                                                   "CreateDefaultPortExt"}));
    static const Levels levels = FactoryChain(own, CHMIShapeNewHost::StaticChain());
    return levels;
}
