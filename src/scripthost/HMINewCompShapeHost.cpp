/*
 * Registers a composite host that is created by program id and decides which entries a script
 * finds on it. Its table reuses the maps of CHMIShapeCompHost and puts constant answers where the
 * lists would be. That table goes over the ports host's levels, which already include the fallback
 * host's.
 */
#include "scripthost/HMINewCompShapeHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeCompHost.h"

REGISTER_SHAPE_HOST(CHMINewCompShapeHost, "Quillmark.HMINewCompShapeHost", "{C0C84E0D-7B76-4588-A331-F2B914923259}",
                    "{EA1CB8AC-3B41-4C61-99EC-C2AC4C0ED682}")

CHMINewCompShapeHost::CHMINewCompShapeHost() { automation::LockApp(); }
// Gives back the lock taken by this class; the ports base class then gives back its own, so one
// object accounts for at least two.
CHMINewCompShapeHost::~CHMINewCompShapeHost() { automation::UnlockApp(); }

const CHMIShapeHostBase::Levels& CHMINewCompShapeHost::StaticChain()
{
    const Map& child = CHMIShapeCompHost::ChildEntries();
    // The Append order sets the positions: 17 picked entries put GetCompList at 18, and four more
    // put GetAllShapesInDepth at 23. Pick goes by name, so an entry renamed in ChildEntries must
    // be renamed here too.
    static const Map own = Map()
                               .Append(child.Pick({"LoadFromFile", "IsAllTextComp", "IsOnlyOneLabel", "IsAllPathShape",
                                                   "IsShapeWithin", "GetAllShapesCountInDepth", "SearchShapeWithIn",
                                                   "IsAllowHitChild", "SetAllowHitChild", "IndexOf", "IsAllowLabelSelect",
                                                   "AllowLabelSelect", "IsHitLabelLocked", "LockHitLabel",
                                                   "IsHitLabelVisible", "SetHitLabelVisible", "GetCompCount"}))
                               .Append(Stubs(VT_I4, {}, {"GetCompList"}))
                               .Append(child.Pick({"AddShape", "RemoveShape", "RemoveShape2", "RemoveAllShapes"}))
                               .Append(Stubs(VT_I4, {}, {"GetAllShapesInDepth"}))
                               .Append(child.Pick({"GetShapeIndex", "GetShapeAt", "FindShapeWithNameInAllDepth",
                                                   "FindShapeWithKey1InAllDepth", "FindShapeWithKey2InAllDepth",
                                                   "FindShapeWithKey3InAllDepth", "FindShapeWithCaptionInAllDepth"}))
                               .Append(CHMIShapeCompHost::GroupEntries());
    static const Levels levels = FactoryChain(own, CHMINewPortsShapeHost::StaticChain());
    return levels;
}
