/*
 * Builds the script table of a host that serves two kinds of shape. Playing and stopping look the
 * bound shape up as a GIF first and as an image box second, while the file name and frame entries
 * go through one GIF lookup. The table keeps no shape: the host passed with a call supplies it,
 * and the common entries come in first.
 */
#include "scripthost/HMIShapeGifHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/HMIAnimateImageBoxShape.h"
#include "shapes/controls/HMIGifShape.h"

REGISTER_SHAPE_HOST(CHMIShapeGifHost, "Probex.HMIShapeGifHost", "{1C228637-66F2-4950-A36E-A604F112910F}",
                    "{11D961ED-D702-43D9-9C27-9DA17DF55511}")

const CHMIShapeHostBase::Levels& CHMIShapeGifHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using G = CHMIGifShape;
        // The lookup shared by the last three entries; it gives null for an image box, so they do
        // nothing there and the frame count answers its empty value.
        const auto gif = &ShapeAs<CHMIGifShape>;
        t.Method("PlayGif", VT_EMPTY, {},
                 [](CHMIShapeHostBase& h, const automation::Variant*) {
                     if (auto* g = ShapeAs<CHMIGifShape>(h))
                         g->PlayGif();
                     else if (auto* box = ShapeAs<CHMIAnimateImageBoxShape>(h))
                         box->StartAnimation();
                     // The answer is empty whether or not a shape was found, so a script cannot
                     // tell the cases apart.
                     return automation::Variant();
                 })
            .Method("StopGif", VT_EMPTY, {},
                    [](CHMIShapeHostBase& h, const automation::Variant*) {
                        if (auto* g = ShapeAs<CHMIGifShape>(h))
                            g->StopGif();
                        else if (auto* box = ShapeAs<CHMIAnimateImageBoxShape>(h))
                            box->StopAnimation();
                        return automation::Variant();
                    })
            // The shape resolves the name inside the media folder only, when it next loads it
            .Method("SetGifFile", VT_EMPTY, {VT_BSTR}, gif, +[](G& g, CString file) {
                        // A name of the media folder, kept as the designer keeps it
                        scriptpaths::Inside("shape", "SetGifFile", file, GetProgramFolder() + "MediaFiles");
                        g.m_strGifFile = file;
                    })
            .Method("GIFGetFrameCount", VT_I4, {}, gif, +[](G& g) { return LONG(g.GetFrameCount()); })
            .Method("GIFSetCurrentFrame", VT_EMPTY, {VT_I4}, gif, +[](G& g, LONG frame) { g.SetCurrentFrame(int(frame)); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
