#pragma once
// The library's bitmap: a picture decoded through Qt's image readers into 32-bit ARGB, with a
// backup copy for shapes that stretch and restore it. Pictures named in screen files are looked
// up in the media folder only (gfxData.ResolveMediaFile). The image-file classes of one format
// each (QZImageFiles.h) derive from it and read only their own format.
//
// An animated picture (a GIF of several frames) keeps every frame whole, as its decoder
// composes it, each a bitmap of its own with the time it stays up; the bitmap's own picture is
// the first frame. Copies share the frames; a new picture set into the bitmap has none.
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/gdiplus/GdiDefs.h"

#include <memory>
#include <vector>

#include <QImage>

class CDC;
class CBitmap;

class CQZBitmap {
public:
    CQZBitmap() = default;
    CQZBitmap(const CQZBitmap&) = default;
    CQZBitmap& operator=(const CQZBitmap&) = default;
    virtual ~CQZBitmap() = default;

    // Reads a file by path, whatever its format; FALSE (and an empty bitmap) when it cannot be
    // decoded.
    virtual BOOL Read(const CString& strPath);
    // Reads a picture named in a screen file from the media folder.
    BOOL ReadMedia(const CString& strName);
    BOOL LoadFromData(const BYTE* pData, int nSize);
    BOOL IsValidate() const { return !m_image.isNull(); }
    void Clear();

    int GetWidth() const { return m_image.width(); }
    int GetHeight() const { return m_image.height(); }
    // Size of the original picture before any Stretch.
    int GetWidthExt() const { return m_backup.isNull() ? GetWidth() : m_backup.width(); }
    int GetHeightExt() const { return m_backup.isNull() ? GetHeight() : m_backup.height(); }
    BOOL HasAlpha() const { return m_bAlpha; }
    COLORREF GetPixelColor(int x, int y) const;

    // Keeps a copy of the current picture; Stretch scales from that copy.
    void Backup();
    // Takes a copy of another bitmap's picture (a still copy of an animated one, say).
    BOOL Backup(const CQZBitmap* pSource);
    BOOL Stretch(int cx, int cy);
    // Draws the picture's source rectangle stretched onto the device context with a raster
    // operation (StretchDIBits of its device-independent form).
    BOOL Stretch(CDC* pDC, int x, int y, int cx, int cy, int xSrc, int ySrc, int cxSrc, int cySrc, DWORD dwRop);
    // Colour adjustments: brightness and the red, green and blue offsets add to every channel
    // (-255 ... 255), contrast stretches about the middle grey in percent (-100 ... 100), and
    // gamma is in tenths (10 unchanged, above 0); nFlags is reserved (0). A picture with all
    // of them neutral is left as it is.
    BOOL Adjust(int nBright, int nContrast, int nRed, int nGreen, int nBlue, float fGamma, int nFlags);
    // Turns the picture by nAngle10 tenths of a degree clockwise about its centre, growing to
    // hold the turned picture; the corners that open up take crFill. Angle 0 keeps it.
    BOOL Rotate(int nAngle10, COLORREF crFill);
    // Builds the bitmap from a GDI bitmap.
    BOOL MakeNewBitmap(CDC* pDC, CBitmap* pBitmap);

    // The picture as a 32-bit top-down device-independent bitmap (header and pixel rows, blue
    // first in each pixel), valid until the picture changes.
    const BITMAPINFO* GetDIBInfo();
    const void* GetDIBBits() const { return m_image.isNull() ? nullptr : m_image.constBits(); }
    // A GDI bitmap of the picture with its alpha, for alpha blending; null without alpha.
    CBitmap* GetAlphaBitmap();

    const QImage& GetImage() const { return m_image; }
    void SetImage(const QImage& img);

    // ---- frames of an animated picture
    // 1 for a still picture, 0 without a picture.
    int GetFrameCount() const;
    // Frame i (the bitmap itself for a still picture's frame 0); null outside the frames.
    CQZBitmap* GetFrame(int i);
    // How long frame i stays up, in ms; 0 for a still picture. Delays a GIF gives as 0 or 1
    // hundredth of a second are taken as 100 ms, as browsers show them.
    int GetFrameDelay(int i) const;
    // Shares another bitmap's frames (a still copy of an animated picture that animates).
    void ShareFrames(const CQZBitmap& src) { m_pFrames = src.m_pFrames; }

    // The forms a visual proxy draws the picture in (the picture with one colour keyed out, or
    // none: CLR_INVALID), kept per colour until the picture changes, so that a picture drawn at
    // every paint is converted once per colour and not once per paint. The proxy makes a form;
    // the picture only keeps it.
    const QImage* FindDrawForm(COLORREF crKey) const;
    const QImage& KeepDrawForm(COLORREF crKey, QImage form);
    size_t GetDrawFormCount() const { return m_pDrawForms ? m_pDrawForms->size() : 0; }
    const CString& GetFileName() const { return m_strFile; }

protected:
    // Reads a file as the format Qt names so (any format when null). Sizes are checked before
    // the pixels are decoded, and Qt's readers work under an allocation limit. With bFrames
    // every frame of an animated file is kept, up to a frame count and a pixel budget for all
    // frames together; the frames past them are left out of the animation.
    BOOL ReadAs(const CString& strPath, const char* pszFormat, bool bFrames = false);
    // Opens a regular file without waiting on it; -1 when it is not one.
    static int OpenPictureFile(const CString& strPath);

private:
    struct DrawForm {
        COLORREF crKey;
        QImage image;
    };
    struct Frame {
        std::shared_ptr<CQZBitmap> pPicture;
        int nDelay;
    };
    // Forgets everything derived from the picture, after it changed.
    void DropDerived();

    QImage m_image;
    QImage m_backup;
    std::shared_ptr<BITMAPINFO> m_pInfo;
    std::shared_ptr<CBitmap> m_pAlphaBitmap;
    // Copies share the forms of the picture they share; a change gives the changed one new forms.
    std::shared_ptr<std::vector<DrawForm>> m_pDrawForms;
    // Every frame, the first included; null for a still picture.
    std::shared_ptr<const std::vector<Frame>> m_pFrames;
    BOOL m_bAlpha = FALSE;
    CString m_strFile;
};
