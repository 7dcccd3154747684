#include "scripthost/HMIShapeMediaPlayerHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/HMIMediaPlayerShape.h"

REGISTER_SHAPE_HOST(CHMIShapeMediaPlayerHost, "Marrowgate.HMIShapeMediaPlayerHost",
                    "{806F8BDB-90FE-4733-AABD-1181EBFB9670}", "{5131CA53-0B43-409A-BADC-595EF640BB6E}")

const CHMIShapeHostBase::Levels& CHMIShapeMediaPlayerHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using M = CHMIMediaPlayerShape;
        const auto media = &ShapeAs<CHMIMediaPlayerShape>;
        t.Method("PlayMediaFile", VT_EMPTY, {}, media, +[](M& m) { m.PlayMedia(); })
            .Method("StopMediaFile", VT_EMPTY, {}, media, +[](M& m) { m.StopMedia(); })
            .Method("PauseMediaFile", VT_EMPTY, {}, media, +[](M& m) { m.PauseMedia(); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
