#pragma once
/* The interface between the player and plug-in shape libraries (shared libraries in the
 * program's ExtendLib/ folder). A library exports the 24 entry points below, with C linkage,
 * under exactly these names; the player looks them up in this order and refuses a library that
 * lacks any of them. Eleven are looked up but never called by the player.
 *
 * Every instance of a plug-in shape has its own context: the library makes one when the player
 * calls QZInitCreate with a null context, returns it, and every later call of that shape passes
 * it back (QZInitCreate again, when the shape is attached to another canvas, gets the context it
 * returned and returns the one to keep). QZDestroy ends one context, never the library's other
 * instances. The player calls an entry other than QZInitCreate only while the shape holds a
 * context.
 *
 * Layout rules: little-endian, natural alignment, 64-bit pointers and size_t. Each block that
 * crosses the interface opens with its size in bytes and a version; a library reads only the
 * fields the size covers. Texts are 8-bit in the project's code page, passed as a pointer and a
 * length (the bytes need not end in NUL, though the player's do), valid for the call only and
 * never written by the library.
 *
 * Drawing: QZDoDraw gets an opaque painter handle and a table of drawing calls on it; the
 * player draws what the calls ask into the shape's device context during the call.
 *
 * The composite template a library offers (QZGetResID) is a Qt resource compiled into the
 * library, at ":/plugins/<library base name, lower case>/CompsRes/<id>", holding a composite
 * template in the diagram library's template format; it is read with the archive's checks.
 */
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QZ_PLUGIN_VERSION 1u

typedef struct QZPluginContext QZPluginContext; /* the library's own, per shape */
typedef struct QZPluginPainter QZPluginPainter; /* the player's, for one QZDoDraw call */

typedef struct {
    int32_t left, top, right, bottom;
} QZPluginRect;

typedef struct {
    int32_t x, y;
} QZPluginPoint;

typedef struct {
    const char* pText;
    size_t nLength;
} QZPluginText;

/* What the shape hands to QZDoDraw (colours are 0x00BBGGRR). */
typedef struct {
    uint32_t cbSize;
    uint32_t nVersion;
    QZPluginText caption;
    QZPluginText name;
    double dMinValue;
    double dMaxValue;
    QZPluginText faceName;
    int32_t nPointSize;
    int32_t bBold; /* weight 700 or more */
    int32_t nLineWidth;
    int32_t nPenStyle;
    uint32_t crLine;
    int32_t nBrushType;
    uint32_t crBack;
    uint32_t crPattern;
    int32_t bResizeProtect;
    int32_t bRotateProtect;
    int32_t bLocked;
    QZPluginText stateString;
    QZPluginText stateType;
} QZPluginDrawParams;

/* The drawing calls a library may make on the painter during QZDoDraw. */
typedef struct {
    uint32_t cbSize;
    uint32_t nVersion;
    void (*FillRect)(QZPluginPainter* p, const QZPluginRect* rc, uint32_t cr);
    void (*FrameRect)(QZPluginPainter* p, const QZPluginRect* rc, uint32_t cr, int32_t nWidth);
    void (*Line)(QZPluginPainter* p, QZPluginPoint from, QZPluginPoint to, uint32_t cr, int32_t nWidth);
    void (*Ellipse)(QZPluginPainter* p, const QZPluginRect* rc, uint32_t crFill, uint32_t crLine);
    /* DrawText format flags: 1 centre, 2 right, 4 vertical centre, 8 bottom, 0x20 one line */
    void (*Text)(QZPluginPainter* p, const QZPluginRect* rc, QZPluginText text, uint32_t cr, uint32_t nFormat);
} QZPluginDrawCalls;

/* The mouse flags of the button events: 1 left button, 4 shift, 8 control. */
typedef int32_t (*QZGetResIDFn)(QZPluginContext* ctx);
typedef int32_t (*QZPluginUnusedFn)(void); /* the eleven entries the player never calls */
typedef void (*QZSetValueFn)(QZPluginContext* ctx, double dValue);
typedef QZPluginContext* (*QZInitCreateFn)(QZPluginContext* ctx, int32_t bOnCanvas, QZPluginText caption,
                                           QZPluginRect rc, QZPluginRect* pResult);
typedef void (*QZDoResizeFn)(QZPluginContext* ctx, QZPluginRect rc, QZPluginRect* pNew);
typedef void (*QZDoDrawFn)(QZPluginContext* ctx, QZPluginPainter* painter, const QZPluginDrawCalls* calls,
                           QZPluginRect rc, const QZPluginDrawParams* params);
typedef void (*QZDestroyFn)(QZPluginContext* ctx);
typedef void (*QZDoSetPropFn)(QZPluginContext* ctx);
typedef void (*QZDoStateChangeFn)(QZPluginContext* ctx, QZPluginText state);
/* The property value: its type (0 bool, 1 text, 2 int, 3 float, 4 double) and member. */
typedef struct {
    uint32_t cbSize;
    int32_t nType;
    int32_t nValue;
    double dValue;
    QZPluginText text;
} QZPluginValue;
typedef void (*QZDoPropChangeFn)(QZPluginContext* ctx, int32_t nID, const QZPluginValue* pValue);
typedef void (*QZDoMouseFn)(QZPluginContext* ctx, uint32_t nFlags, QZPluginPoint pt);

#ifdef __cplusplus
}
#endif

#ifdef __cplusplus
/* The entry names in the order they are looked up. */
inline constexpr const char* kQZPluginEntryNames[24] = {
    "QZGetResID",      "QZGetPreviewID",   "QZGetVersion",     "QZPGetSkinName",  "QZPGetSkinAuthor",
    "QZGetInputValue", "QZSetTag1Value",   "QZSetTag2Value",   "QZSetTag3Value",  "QZSetTag4Value",
    "QZSetTag5Value",  "QZSetFirstValue",  "QZSetSecondValue", "QZInitCreate",    "QZDoResize",
    "QZDoDraw",        "QZDestroy",        "QZDoSetProp",      "QZGetLinkTags",   "QZDoStateChange",
    "QZDoPropChange",  "QZDoEventDown",    "QZDoEventUp",      "QZDoDblClick",
};
#endif
