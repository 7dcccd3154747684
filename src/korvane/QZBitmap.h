#pragma once
// The library's bitmap: a picture decoded through Qt's image readers into 32-bit ARGB, with a
// backup copy for shapes that stretch and restore it. Pictures named in screen files are looked
// up in the media folder only (gfxData.ResolveMediaFile).
#include "platform/base/CString.h"
#include "platform/base/Types.h"
#include "platform/gdiplus/GdiDefs.h"

#include <memory>

#include <QImage>

class CDC;
class CBitmap;

class CQZBitmap {
public:
    CQZBitmap() = default;

    // Reads a file by path; FALSE (and an empty bitmap) when it cannot be decoded.
    BOOL Read(const CString& strPath);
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
    BOOL Stretch(int cx, int cy);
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
    const CString& GetFileName() const { return m_strFile; }

private:
    QImage m_image;
    QImage m_backup;
    std::shared_ptr<BITMAPINFO> m_pInfo;
    std::shared_ptr<CBitmap> m_pAlphaBitmap;
    BOOL m_bAlpha = FALSE;
    CString m_strFile;
};
