// A plug-in shape library for the tests: it exports the entry points of the player's plug-in
// interface (all of them, or all but the last when built with QM_PLUGIN_WITHOUT_DBLCLICK),
// records every call with its context in a log the test reads (QZTestPluginLog), keeps the
// value each context was given, and draws a filled rectangle in a colour that follows it.
// QZDoResize widens the shape to at least 60 pixels.
#include "shapes/drawn/HMIPlugInApi.h"

#include <cstdarg>
#include <cstdio>
#include <map>
#include <string>

// C linkage keeps each entry point's name unmangled, so a host can look it up by its plain name,
// and default visibility keeps it exported even when the library is built with hidden symbols.
#define QM_EXPORT extern "C" __attribute__((visibility("default")))

struct QZPluginContext {
    int id;
    double value;
};

namespace {
std::string g_log;
// Ids start at 1 and are not reused, which leaves 0 free for Id() to report a null context in the
// log.
int g_next = 1;
// Holds every context between QZInitCreate and QZDestroy; its size is what QZTestPluginLive
// reports.
std::map<int, QZPluginContext*> g_live;

void Log(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void Log(const char* fmt, ...)
{
    // A line longer than 255 characters is cut by vsnprintf, so a very long caption shortens its
    // log entry; the newline is still added.
    char b[256];
    va_list ap;
    va_start(ap, fmt);
    std::vsnprintf(b, sizeof b, fmt, ap);
    va_end(ap);
    g_log += b;
    g_log += '\n';
}

int Id(QZPluginContext* c)
{
    return c ? c->id : 0;
}
}  // namespace

QM_EXPORT const char* QZTestPluginLog()
{
    // The pointer goes into g_log's own buffer: the next logged call or a reset can invalidate it,
    // so a reader must copy the text first.
    return g_log.c_str();
}
QM_EXPORT void QZTestPluginReset()
{
    // Clears the text alone. Live contexts and the id counter carry on, so ids after a reset do
    // not begin at 1 again.
    g_log.clear();
}
QM_EXPORT int QZTestPluginLive()
{
    return int(g_live.size());
}

QM_EXPORT int32_t QZGetResID(QZPluginContext* c)
{
    Log("GetResID %d", Id(c));
    return 7;
}
QM_EXPORT int32_t QZGetPreviewID(void)
{
    Log("GetPreviewID");
    return 0;
}
// The name is logged through stringizing and so keeps its prefix ("QZGetVersion"), while the
// handwritten entries log theirs without it ("GetResID").
#define UNUSED_ENTRY(name)                                                                                             \
    QM_EXPORT int32_t name(void)                                                                                       \
    {                                                                                                                  \
        Log(#name);                                                                                                    \
        return 0;                                                                                                      \
    }
UNUSED_ENTRY(QZGetVersion)
UNUSED_ENTRY(QZPGetSkinName)
UNUSED_ENTRY(QZPGetSkinAuthor)
UNUSED_ENTRY(QZGetInputValue)
UNUSED_ENTRY(QZSetTag1Value)
UNUSED_ENTRY(QZSetTag2Value)
UNUSED_ENTRY(QZSetTag3Value)
UNUSED_ENTRY(QZSetTag4Value)
UNUSED_ENTRY(QZSetTag5Value)
UNUSED_ENTRY(QZGetLinkTags)

QM_EXPORT void QZSetFirstValue(QZPluginContext* c, double v)
{
    if (c)
        c->value = v;
    Log("SetFirstValue %d %g", Id(c), v);
}
QM_EXPORT void QZSetSecondValue(QZPluginContext* c, double v)
{
    // The second value is logged but not stored, so it has no influence on the drawing.
    Log("SetSecondValue %d %g", Id(c), v);
}
QM_EXPORT QZPluginContext* QZInitCreate(QZPluginContext* c, int32_t onCanvas, QZPluginText caption, QZPluginRect rc,
                                        QZPluginRect* result)
{
    // A context passed in is used again with its id and value; a new one is made for null only,
    // starting at value 0.
    if (!c) {
        c = new QZPluginContext{g_next++, 0.0};
        g_live[c->id] = c;
    }
    if (result)
        *result = QZPluginRect{0, 0, 0, 0};
    // Texts come as pointer and length, so the precision in %.*s bounds the read and no
    // terminating zero is needed.
    Log("InitCreate %d canvas %d '%.*s' %d,%d,%d,%d", c->id, onCanvas, int(caption.nLength), caption.pText, rc.left,
        rc.top, rc.right, rc.bottom);
    return c;
}
QM_EXPORT void QZDoResize(QZPluginContext* c, QZPluginRect rc, QZPluginRect* out)
{
    Log("DoResize %d %d,%d,%d,%d", Id(c), rc.left, rc.top, rc.right, rc.bottom);
    // Only the right edge is written, and only for a narrow shape: left 10 and right 50 give 70.
    // At 60 or wider *out keeps what the caller put there.
    if (out && rc.right - rc.left < 60)
        out->right = rc.left + 60;
}
QM_EXPORT void QZDoDraw(QZPluginContext* c, QZPluginPainter* painter, const QZPluginDrawCalls* calls, QZPluginRect rc,
                        const QZPluginDrawParams* p)
{
    Log("DoDraw %d %d,%d,%d,%d '%.*s' size %u", Id(c), rc.left, rc.top, rc.right, rc.bottom, int(p->caption.nLength),
        p->caption.pText, unsigned(p->cbSize));
    // The table's size is checked before any of its functions is called, since a smaller table
    // would not hold all the entries used below. The call has been logged by then.
    if (!calls || calls->cbSize < sizeof(QZPluginDrawCalls))
        return;
    // The threshold is 1: a value of 0.5 draws red, 1 and 2 draw green, and a null context draws
    // red.
    const uint32_t cr = c && c->value >= 1 ? 0x0000C000u : 0x000000FFu;  // green when on, red when off
    // The fill stays 2 inside the frame, so 0,0,60,30 is filled from 2,2 to 58,28. The text comes
    // last to lie on top of both.
    QZPluginRect inner{rc.left + 2, rc.top + 2, rc.right - 2, rc.bottom - 2};
    calls->FillRect(painter, &inner, cr);
    calls->FrameRect(painter, &rc, 0, 1);
    calls->Text(painter, &rc, p->caption, 0x00FFFFFFu, 0x25);
}
QM_EXPORT void QZDestroy(QZPluginContext* c)
{
    Log("Destroy %d", Id(c));
    if (c) {
        // The id is read from the context, so the map entry has to go before the delete.
        g_live.erase(c->id);
        delete c;
    }
}
QM_EXPORT void QZDoSetProp(QZPluginContext* c)
{
    Log("DoSetProp %d", Id(c));
}
QM_EXPORT void QZDoStateChange(QZPluginContext* c, QZPluginText state)
{
    Log("DoStateChange %d '%.*s'", Id(c), int(state.nLength), state.pText);
}
QM_EXPORT void QZDoPropChange(QZPluginContext* c, int32_t id, const QZPluginValue* v)
{
    // A null value is logged as type -1.
    Log("DoPropChange %d %d type %d", Id(c), id, v ? v->nType : -1);
}
QM_EXPORT void QZDoEventDown(QZPluginContext* c, uint32_t flags, QZPluginPoint pt)
{
    Log("DoEventDown %d %u %d,%d", Id(c), flags, pt.x, pt.y);
}
QM_EXPORT void QZDoEventUp(QZPluginContext* c, uint32_t flags, QZPluginPoint pt)
{
    Log("DoEventUp %d %u %d,%d", Id(c), flags, pt.x, pt.y);
}
#ifndef QM_PLUGIN_WITHOUT_DBLCLICK
QM_EXPORT void QZDoDblClick(QZPluginContext* c, uint32_t flags, QZPluginPoint pt)
{
    Log("DoDblClick %d %u %d,%d", Id(c), flags, pt.x, pt.y);
}
#endif
