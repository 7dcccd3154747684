/*
 * Registers the link host under its program id and lays the unchanged map of CHMIShapeLinkHost
 * over the fallback host's levels, in a chain built on first use and shared by the whole class.
 */
#include "scripthost/HMINewLinkShapeHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeLinkHost.h"

REGISTER_SHAPE_HOST(CHMINewLinkShapeHost, "Quillmark.HMINewLinkShapeHost", "{C57A121D-5A58-41AD-832F-087343862625}",
                    "{89F71257-5AF4-4DF6-A8D7-81965E989E66}")

CHMINewLinkShapeHost::CHMINewLinkShapeHost() { automation::LockApp(); }
CHMINewLinkShapeHost::~CHMINewLinkShapeHost() { automation::UnlockApp(); }

const CHMIShapeHostBase::Levels& CHMINewLinkShapeHost::StaticChain()
{
    static const Levels levels = FactoryChain(CHMIShapeLinkHost::LinkEntries(), CHMIShapeNewHost::StaticChain());
    return levels;
}
