/*
 * Reads pictures into slots, derives their transparency bitmaps and draws them. LoadStateImages
 * turns names into paths and gives each to LoadImageFile, which replaces pSource and drops the
 * caches; DrawImageSlot hands the picture to the GDI+ proxy or uses plain GDI, where the first
 * transparent paint calls BuildMaskBitmaps. A slot owns its three bitmaps through raw pointers, so
 * a deleted one is replaced or set to null at once. The slot does not remember which colour its
 * mask was built for, so a change of colour needs DropMasks before the next paint.
 */
#include "shapes/gauges/ImageSlot.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZDrawShape.h"
#include "korvane/QZGlobal.h"
#include "korvane/QZImageFiles.h"
#include "korvane/QZPVisualProxy.h"
#include "platform/gdiplus/CDC.h"
#include "platform/gdiplus/GdiBitmaps.h"
#include "platform/sys/Paths.h"

#include <QFileInfo>

ImageSlot::~ImageSlot()
{
    ReleaseImageSlot(*this);
}

void ImageSlot::DropMasks()
{
    delete pMasked;
    pMasked = nullptr;
    delete pMask;
    pMask = nullptr;
}

namespace hmipicture {

CString MediaFilePath(const CString& strName)
{
    return gfxData.ResolveMediaFile(strName);
}

BOOL FileExists(const CString& strPath)
{
    return !strPath.IsEmpty() && PathFileExists(strPath);
}

CString SvgMediaHref(const CString& strPath)
{
    // The path must begin with the media path, since its length is cut off without a comparison.
    // The loop below removes the separators left over: with "/app/MediaFiles", the path
    // "/app/MediaFiles/pumps/a.png" becomes "MediaFiles/pumps/a.png".
    CString rel = strPath.Mid(gfxData.m_strMediaPath.GetLength());
    while (rel.GetLength() && (rel[0] == '/' || rel[0] == '\\'))
        rel = rel.Mid(1);
    return "MediaFiles/" + rel;
}

}  // namespace hmipicture

BOOL LoadImageFile(ImageSlot& slot, const CString& strPath)
{
    CString ext = CQZDrawHelper::FindExtension(strPath);
    ext.MakeLower();
    if (ext.IsEmpty() || ext == ".")
        return FALSE;
    const int type = CQZDrawHelper::FindType(ext);
    // The old picture goes before the new file is read, so a failed read does not leave the
    // previous picture showing.
    delete slot.pSource;
    slot.pSource = nullptr;
    BOOL ok = FALSE;
    switch (type) {
    case QZ_IMAGE_ICO: {
        auto* icon = new CQZImageIcon;
        slot.pSource = icon;
        ok = icon->LoadIconFile(strPath, 0xFFFFFF);
        break;
    }
    case QZ_IMAGE_PCX: slot.pSource = new CQZImagePCX; break;
    case QZ_IMAGE_JPEG: slot.pSource = new CQZImageJPEG; break;
    case QZ_IMAGE_PNG: slot.pSource = new CQZImagePNG; break;
    case QZ_IMAGE_TGA: slot.pSource = new CQZImageTGA; break;
    // MNG has a reader of its own here; the plain bitmap reader would never read it
    case QZ_IMAGE_MNG: slot.pSource = new CQZImageMNG; break;
    case QZ_IMAGE_GIF: {
        // Only a still picture is kept: the first frame
        CQZDrawImageGIF gif;
        ok = gif.Read(strPath);
        slot.pSource = new CQZBitmap;
        if (ok)
            slot.pSource->Backup(gif.GetBitmap());
        break;
    }
    default: slot.pSource = new CQZBitmap; break;
    }
    // Icons and GIFs were read in their own cases; a second read here would overwrite their
    // result.
    if (type != QZ_IMAGE_ICO && type != QZ_IMAGE_GIF)
        ok = slot.pSource->Read(strPath);
    slot.DropMasks();
    return ok;
}

void ReleaseImageSlot(ImageSlot& slot)
{
    slot.DropMasks();
    delete slot.pSource;
    slot.pSource = nullptr;
}

BOOL BuildMaskBitmaps(ImageSlot& slot, COLORREF crTransparent)
{
    CQZBitmap* src = slot.pSource;
    if (!src || !src->IsValidate())
        return FALSE;
    // The library's pictures are 32-bit and carry no palette, so no palette is selected here
    const int w = src->GetWidth(), h = src->GetHeight();
    const BITMAPINFO* info = src->GetDIBInfo();
    CDC dcImage, dcMask, dcResult;
    dcImage.CreateCompatibleDC(nullptr);
    dcMask.CreateCompatibleDC(nullptr);
    dcResult.CreateCompatibleDC(nullptr);
    CBitmap image;
    image.Attach(CreateDIBitmap(nullptr, &info->bmiHeader, CBM_INIT, src->GetDIBBits(), info, DIB_RGB_COLORS));
    CBitmap* oldImage = dcImage.SelectObject(&image);

    CBitmap mask;
    mask.CreateBitmap(w, h, 1, 1, nullptr);
    CBitmap* oldMask = dcMask.SelectObject(&mask);
    const COLORREF oldBk = dcImage.SetBkColor(crTransparent);
    // Copying from colour to monochrome turns pixels equal to the source's background colour white
    // and the others black, which is why crTransparent is set just before.
    dcMask.BitBlt(0, 0, w, h, &dcImage, 0, 0, SRCCOPY);
    dcImage.SetBkColor(oldBk);
    delete slot.pMask;
    slot.pMask = new CQZBitmap;
    slot.pMask->MakeNewBitmap(&dcMask, &mask);

    CBitmap result;
    // The bitmap must be compatible with dcImage, which has the colour picture selected; a fresh
    // memory context would yield a monochrome one.
    result.CreateCompatibleBitmap(&dcImage, w, h);
    CBitmap* oldResult = dcResult.SelectObject(&result);
    // The inverted mask is black at transparent pixels and white elsewhere. ANDing the picture
    // over it keeps 0x123456 where the mask was black and gives 0 where it was white.
    dcResult.BitBlt(0, 0, w, h, &dcMask, 0, 0, NOTSRCCOPY);
    dcResult.BitBlt(0, 0, w, h, &dcImage, 0, 0, SRCAND);
    delete slot.pMasked;
    slot.pMasked = new CQZBitmap;
    slot.pMasked->MakeNewBitmap(&dcResult, &result);

    // The bitmaps are destroyed before the contexts, being declared after them, and GDI does not
    // delete a bitmap that is still selected.
    dcImage.SelectObject(oldImage);
    dcMask.SelectObject(oldMask);
    dcResult.SelectObject(oldResult);
    return TRUE;
}

void DrawCross(CDC* pDC, const CRect& rc)
{
    pDC->MoveTo(rc.left, rc.top);
    pDC->LineTo(rc.right, rc.bottom);
    pDC->MoveTo(rc.right, rc.top);
    pDC->LineTo(rc.left, rc.bottom);
}

void DrawImageSlot(CQZDrawShape* pOwner, CDC* pDC, const CRect& rc, ImageSlot& slot, int bTransparent,
                   COLORREF crTransparent)
{
    CQZBitmap* src = slot.pSource;
    if (!src || !src->IsValidate()) {
        DrawCross(pDC, rc);
        return;
    }
    const int w = src->GetWidth(), h = src->GetHeight();
    CQZPVisualProxy* proxy = YJDraw();
    if (proxy->IsGDIPlus()) {
        proxy->PrepareTransparent(BYTE(pOwner ? pOwner->GetTransparentValue() : 0));
        proxy->DoDrawBitmap(pDC, src, rc, 0, 0, w, h, 1, crTransparent, 0);
        return;
    }
    if (!bTransparent) {
        src->Stretch(pDC, rc.left, rc.top, rc.Width(), rc.Height(), 0, 0, w, h, SRCCOPY);
        return;
    }
    if (!slot.pMask || !slot.pMasked)
        BuildMaskBitmaps(slot, crTransparent);
    if (!slot.pMask || !slot.pMasked)
        return;
    const COLORREF oldBk = pDC->SetBkColor(crTransparent);
    // The AND must come before the OR. An opaque pixel is first cleared to 0 and then takes the
    // picture's colour; a transparent one is ANDed with white and ORed with black, so the
    // background D stays D.
    StretchDIBits(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), 0, 0, w, h, slot.pMask->GetDIBBits(),
                  slot.pMask->GetDIBInfo(), DIB_RGB_COLORS, SRCAND);
    StretchDIBits(pDC->GetSafeHdc(), rc.left, rc.top, rc.Width(), rc.Height(), 0, 0, w, h,
                  slot.pMasked->GetDIBBits(), slot.pMasked->GetDIBInfo(), DIB_RGB_COLORS, SRCPAINT);
    pDC->SetBkColor(oldBk);
}

BOOL LoadStateImages(ImageSlot* pSlots, const CString* pNames, int n)
{
    // Freeing comes before any check, so a refused set leaves empty slots, drawn as crosses, and
    // not the previous pictures.
    for (int i = 0; i < n; ++i)
        ReleaseImageSlot(pSlots[i]);
    for (int i = 0; i < n; ++i)
        if (pNames[i].IsEmpty())
            return FALSE;
    CString paths[8];
    if (n > 8)
        return FALSE;
    // All paths are checked before the first load, so one missing file does not leave a
    // half-filled set.
    for (int i = 0; i < n; ++i) {
        paths[i] = hmipicture::MediaFilePath(pNames[i]);
        if (!hmipicture::FileExists(paths[i]))
            return FALSE;
    }
    for (int i = 0; i < n; ++i) {
        if (CQZDrawHelper::FindExtension(paths[i]).GetLength() <= 1)
            return FALSE;
        LoadImageFile(pSlots[i], paths[i]);
    }
    return TRUE;
}
