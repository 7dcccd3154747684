#pragma once
// The picture module of the shapes that show pictures from the media folder (the image boxes,
// the image buttons): an image slot holds one picture as read with its two transparency caches;
// the module loads a slot from a file, loads all slots of a shape from its picture names,
// builds the caches and draws a slot stretched into a rectangle.
//
// Picture names come from screen files and are resolved inside the media folder only
// (gfxData.ResolveMediaFile), so a name never reaches a file elsewhere.
//
// Drawing goes through the registered visual proxy when it draws with GDI+: the picture is
// stretched with the transparent colour keyed out, whatever the owner's transparent flag says
// (screens drawn by the designer rely on that look); the proxy keeps the keyed form with the
// picture, so a picture is converted once per transparent colour, not at every paint, and the
// form goes with the picture when the slot is loaded again or freed. Without GDI+ it draws with plain GDI: opaque
// while the flag is 0, otherwise through a monochrome mask (white where the picture has the
// transparent colour) ANDed onto the device and the picture with those pixels turned black ORed
// over it. The two caches are built at the first such paint and kept until the picture or the
// transparent settings change.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/gdiplus/Geometry.h"

class CDC;
class CQZBitmap;
class CQZDrawShape;

struct ImageSlot {
    CQZBitmap* pSource = nullptr;  // the picture as read
    CQZBitmap* pMask = nullptr;    // white where pSource has the transparent colour, black elsewhere
    CQZBitmap* pMasked = nullptr;  // pSource with the transparent-colour pixels black

    ImageSlot() = default;
    ImageSlot(const ImageSlot&) = delete;
    ImageSlot& operator=(const ImageSlot&) = delete;
    ~ImageSlot();
    // Drops the two caches (after a change of the transparent colour or flag).
    void DropMasks();
};

namespace hmipicture {

// Full path of a picture name inside the media folder, empty when the name is refused.
CString MediaFilePath(const CString& strName);
// Whether the file of a full path is there.
BOOL FileExists(const CString& strPath);
// How an SVG export names a picture of the media folder (a full path from MediaFilePath): by
// its place in the program folder, "MediaFiles/...", never by this machine's path.
CString SvgMediaHref(const CString& strPath);

}  // namespace hmipicture

// Replaces the slot's picture with the file (the class chosen by the extension's picture type);
// the read's result, or FALSE without touching the slot when the path has no extension.
BOOL LoadImageFile(ImageSlot& slot, const CString& strPath);
// Deletes the masked copy, the mask and the picture, in that order.
void ReleaseImageSlot(ImageSlot& slot);
inline void FreeStateImage(ImageSlot& slot) { ReleaseImageSlot(slot); }
// (Re)builds the two caches from the picture; FALSE when the slot has no picture.
BOOL BuildMaskBitmaps(ImageSlot& slot, COLORREF crTransparent);
inline BOOL BuildTransparentMask(ImageSlot& slot, COLORREF crTransparent)
{
    return BuildMaskBitmaps(slot, crTransparent);
}
// The placeholder of a missing picture: the two diagonals with the device context's pen.
void DrawCross(CDC* pDC, const CRect& rc);
// Draws the slot's picture stretched into rc, or the cross when it has none.
void DrawImageSlot(CQZDrawShape* pOwner, CDC* pDC, const CRect& rc, ImageSlot& slot, int bTransparent,
                   COLORREF crTransparent);
inline void DrawStateImage(CQZDrawShape* pOwner, CDC* pDC, const CRect& rc, ImageSlot& slot, int bTransparent,
                           COLORREF crTransparent)
{
    DrawImageSlot(pOwner, pDC, rc, slot, bTransparent, crTransparent);
}
// Loads n slots from n picture names: every slot is freed first; nothing is loaded unless all n
// names are set and all n files are there; loading stops at the first name without an extension.
// TRUE when every slot was reached (a file that cannot be read leaves an invalid picture in its
// slot and does not stop the loading), so that the owner may take slot 1's size.
BOOL LoadStateImages(ImageSlot* pSlots, const CString* pNames, int n);
