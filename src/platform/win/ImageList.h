#pragma once
// An image list: equally sized images, most often cut from one bitmap strip in which one colour
// stands for "transparent" (the mask colour). Lists and buttons draw their images from here by
// index; the application keeps its shared lists of row and dialog images in two of them.
#include "platform/gdiplus/GdiDefs.h"
#include "platform/win/CommonControls.h"

#include <QImage>

#include <vector>

class CDC;
class CBitmap;

class CImageList {
public:
    CImageList() = default;
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;
    virtual ~CImageList() = default;

    // Cuts the strip into images imageWidth pixels wide and as high as the strip; pixels of the
    // mask colour become transparent. A last partial image is dropped. grow is the count by
    // which the list grows when images are added, kept for the callers that ask. FALSE (and the
    // list left empty) for an empty strip or a width of 0 or less.
    BOOL Create(const QImage& strip, int imageWidth, int grow, COLORREF mask);
    // The same from a bitmap resource (res::Bitmap); FALSE when there is no such bitmap.
    BOOL Create(UINT nBitmapID, int cx, int nGrow, COLORREF crMask);
    // An empty list of images cx by cy (ILC_MASK: images added with a mask colour keep it).
    BOOL Create(int cx, int cy, UINT nFlags, int nInitial, int nGrow);
    BOOL DeleteImageList();
    // Appends the images of a strip as wide as the list's images; the index of the first, or -1.
    int Add(CBitmap* pbmImage, COLORREF crMask);
    int Add(const QImage& image, COLORREF crMask);

    BOOL IsCreated() const { return m_bCreated; }
    // The handle (the list itself while it exists), as GetSafeHandle answers it
    CImageList* GetSafeHandle() const { return m_bCreated ? const_cast<CImageList*>(this) : nullptr; }
    int GetImageCount() const { return int(m_images.size()); }
    // The image of that index; a null image outside the list.
    QImage GetImage(int index) const;
    int GetImageWidth() const { return m_width; }
    int GetImageHeight() const { return m_height; }
    int GetGrowCount() const { return m_grow; }
    COLORREF GetMaskColor() const { return m_mask; }

    // The colour transparent pixels are drawn in with ILD_NORMAL; CLR_NONE draws them not at all.
    COLORREF SetBkColor(COLORREF cr);
    COLORREF GetBkColor() const { return m_crBack; }
    // Draws an image with its top-left corner at pt (logical units). ILD_TRANSPARENT leaves the
    // transparent pixels alone whatever the background colour; ILD_SELECTED (ILD_BLEND50) and
    // ILD_FOCUS (ILD_BLEND25) blend the image with the system highlight colour. FALSE for an
    // index outside the list.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, UINT nStyle) const;
    // The same for the part of the image source (in the image's pixels) only.
    BOOL Draw(CDC* pDC, int nImage, POINT pt, const QRect& source, UINT nStyle) const;

private:
    std::vector<QImage> m_images;
    int m_width = 0;
    int m_height = 0;
    int m_grow = 0;
    COLORREF m_mask = 0;
    COLORREF m_crBack = CLR_NONE;
    BOOL m_bCreated = FALSE;
};
using HIMAGELIST = CImageList*;

// The draw request of ImageList_DrawIndirect: image i of himl at (x, y) on hdcDst, the part cx by
// cy from (xBitmap, yBitmap) of the image (0 for the whole width or height), in the style
// fStyle (ILD_*). rgbBk, rgbFg, dwRop, fState, Frame and crEffect are kept for the callers that
// fill them; the list's own background colour stands for CLR_DEFAULT.
struct IMAGELISTDRAWPARAMS {
    DWORD cbSize = 0;
    HIMAGELIST himl = nullptr;
    int i = 0;
    CDC* hdcDst = nullptr;
    int x = 0;
    int y = 0;
    int cx = 0;
    int cy = 0;
    int xBitmap = 0;
    int yBitmap = 0;
    COLORREF rgbBk = 0;
    COLORREF rgbFg = 0;
    UINT fStyle = 0;
    DWORD dwRop = 0;
    DWORD fState = 0;
    DWORD Frame = 0;
    COLORREF crEffect = 0;
};
// FALSE without a list or device context, or for an image outside the list.
BOOL ImageList_DrawIndirect(IMAGELISTDRAWPARAMS* pimldp);
