/*
 * Gives scripts control of a Flash movie shape: playing, stepping, looping, scaling, its variables
 * and its file name. Each row hands its arguments to one method of the shape, apart from
 * SetSwfFile, which checks the name against the media folder and then stores it in a field.
 * StaticChain builds the rows once, after the common entries, and hands them to BoundChain.
 */
#include "scripthost/HMIShapeSwfHost.h"

#include "platform/automation/ProgIdRegistry.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"
#include "scripthost/HostEntries.h"
#include "shapes/controls/HMISwfShape.h"

REGISTER_SHAPE_HOST(CHMIShapeSwfHost, "Probex.HMIShapeSwfHost", "{C632E17A-6D8D-4868-8A5B-F3CFF8D41CFF}",
                    "{7C147998-217F-46A5-9A02-1BD1B5F6042E}")

const CHMIShapeHostBase::Levels& CHMIShapeSwfHost::StaticChain()
{
    static const Map own = [] {
        hostentries::Table<CHMIShapeHostBase> t;
        t.Append(CommonEntries());
        using S = CHMISwfShape;
        const auto swf = &ShapeAs<CHMISwfShape>;
        // The quoted text is the name scripts call, and its case can differ from the shape's
        // method: SWFBack runs SwfBack. Changing a quoted name breaks the scripts that use it,
        // while the method behind it can be renamed freely. The rows also convert between the
        // script's types and the shape's, such as bool and BOOL.
        t.Method("PlaySwf", VT_EMPTY, {}, swf, +[](S& s) { s.PlaySwf(); })
            .Method("StopSwf", VT_EMPTY, {}, swf, +[](S& s) { s.StopSwf(); })
            // The shape resolves the name inside the media folder only, when it next loads it
            .Method("SetSwfFile", VT_EMPTY, {VT_BSTR}, swf, +[](S& s, CString file) {
                        // A name of the media folder, kept as the designer keeps it
                        scriptpaths::Inside("shape", "SetSwfFile", file, GetProgramFolder() + "MediaFiles");
                        // Must stay after the Inside call, so that the name is held against the
                        // folder before it is kept. The row makes no call to load or play, so a
                        // movie already showing is not touched here.
                        s.m_strSwfFile = file;
                    })
            .Method("SetSwfVariable", VT_EMPTY, {VT_BSTR, VT_BSTR}, swf,
                    +[](S& s, CString name, CString value) { s.SetSwfVariable(name, value); })
            .Method("GetSwfVariable", VT_BSTR, {VT_BSTR}, swf, +[](S& s, CString name) { return s.GetSwfVariable(name); })
            .Method("SetSwfScaleMode", VT_EMPTY, {VT_I4}, swf, +[](S& s, LONG mode) { s.SetSwfScaleMode(int(mode)); })
            .Method("SetSwfLoop", VT_EMPTY, {VT_BOOL}, swf, +[](S& s, bool loop) { s.SetSwfLoop(loop ? TRUE : FALSE); })
            .Method("SwfRewind", VT_EMPTY, {}, swf, +[](S& s) { s.SwfRewind(); })
            .Method("PutSwfScale", VT_EMPTY, {VT_BSTR}, swf, +[](S& s, CString scale) { s.PutSwfScale(scale); })
            .Method("GetSwfCurrentFrame", VT_I4, {}, swf, +[](S& s) { return LONG(s.GetSwfCurrentFrame()); })
            .Method("SWFGotoFrame", VT_EMPTY, {VT_I4}, swf, +[](S& s, LONG frame) { s.SwfGotoFrame(int(frame)); })
            .Method("SWFBack", VT_EMPTY, {}, swf, +[](S& s) { s.SwfBack(); })
            .Method("SWFIsPlaying", VT_BOOL, {}, swf, +[](S& s) { return s.SwfIsPlaying() != FALSE; })
            .Method("SWFForward", VT_EMPTY, {}, swf, +[](S& s) { s.SwfForward(); });
        return t.Take();
    }();
    static const Levels levels = BoundChain(own);
    return levels;
}
