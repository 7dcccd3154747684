#pragma once
// The framework's GDI object classes. Each object keeps its description as an immutable record
// behind a shared pointer; a device context that selects the object takes a reference to that
// record, so drawing never reads an object that the caller has since re-created or destroyed.
#include "platform/gdiplus/GdiDefs.h"
#include "platform/gdiplus/Geometry.h"

#include <QImage>
#include <QRegion>

#include <memory>
#include <vector>

struct GdiPenRecord {
    LOGPEN log;                    // style (with the extended type, cap and join bits), width, colour
    bool extended = false;         // made by the extended form: GetLogPen fails, GetObject gives EXTLOGPEN
    LOGBRUSH brush;                // the extended pen's brush
    std::vector<DWORD> styleEntries;
};

struct GdiBrushRecord {
    LOGBRUSH log;
    std::shared_ptr<const QImage> pattern;  // BS_PATTERN: the tile, device-aligned
    bool monoPattern = false;               // a 1-bit pattern takes the DC's text and background colours
};

struct GdiBitmapRecord {
    QImage image;                  // Format_ARGB32; a monochrome bitmap holds only black and white
    bool mono = false;
    const void* selectedInto = nullptr;  // the memory device context drawing into it, if any
};

class CGdiObject {
public:
    CGdiObject() = default;
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    virtual ~CGdiObject() = default;

    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    virtual BOOL DeleteObject();
    // Size of the object's record, or with a buffer the bytes copied; 0 on failure (Win32 GetObject)
    virtual int GetObject(int nCount, LPVOID lpObject) const = 0;
    // Our own: a process-wide object that DeleteObject leaves alone (stock and system-colour objects).
    void MakeStock() { m_bStock = true; }
    // Our own: an object made by a Win32-style function that returns a bare handle; the free
    // function DeleteObject frees it with its GDI object.
    void MakeHandleOwned() { m_bHandleOwned = true; }
    bool IsHandleOwned() const { return m_bHandleOwned; }

protected:
    void MarkCreated() { m_hObject = this; }
    virtual void ClearRecord() = 0;
    bool m_bStock = false;
    bool m_bHandleOwned = false;
};

class CPen : public CGdiObject {
public:
    CPen() = default;
    CPen(int nPenStyle, int nWidth, COLORREF crColor) { CreatePen(nPenStyle, nWidth, crColor); }
    CPen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr)
    {
        CreatePen(nPenStyle, nWidth, pLogBrush, nStyleCount, lpStyle);
    }
    operator HPEN() const { return static_cast<HPEN>(const_cast<CGdiObject*>(m_hObject)); }

    BOOL CreatePen(int nPenStyle, int nWidth, COLORREF crColor);
    BOOL CreatePen(int nPenStyle, int nWidth, const LOGBRUSH* pLogBrush, int nStyleCount = 0, const DWORD* lpStyle = nullptr);
    BOOL GetLogPen(LOGPEN* pLogPen) const;
    BOOL GetExtLogPen(EXTLOGPEN* pLogPen) const;
    int GetObject(int nCount, LPVOID lpObject) const override;

    std::shared_ptr<const GdiPenRecord> Record() const { return m_rec; }

protected:
    void ClearRecord() override { m_rec.reset(); }

private:
    std::shared_ptr<const GdiPenRecord> m_rec;
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    explicit CBrush(COLORREF crColor) { CreateSolidBrush(crColor); }
    CBrush(int nIndex, COLORREF crColor) { CreateHatchBrush(nIndex, crColor); }
    explicit CBrush(CBitmap* pBitmap) { CreatePatternBrush(pBitmap); }
    operator HBRUSH() const { return static_cast<HBRUSH>(const_cast<CGdiObject*>(m_hObject)); }

    BOOL CreateSolidBrush(COLORREF crColor);
    BOOL CreateHatchBrush(int nIndex, COLORREF crColor);
    BOOL CreatePatternBrush(CBitmap* pBitmap);
    BOOL CreateBrushIndirect(const LOGBRUSH* lpLogBrush);
    BOOL CreateSysColorBrush(int nIndex);
    BOOL GetLogBrush(LOGBRUSH* pLogBrush) const;
    int GetObject(int nCount, LPVOID lpObject) const override;

    std::shared_ptr<const GdiBrushRecord> Record() const { return m_rec; }

protected:
    void ClearRecord() override { m_rec.reset(); }

private:
    std::shared_ptr<const GdiBrushRecord> m_rec;
};

class CFont : public CGdiObject {
public:
    CFont() = default;
    operator HFONT() const { return static_cast<HFONT>(const_cast<CGdiObject*>(m_hObject)); }

    BOOL CreateFontIndirect(const LOGFONT* lpLogFont);
    BOOL CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int nWeight, BYTE bItalic,
                    BYTE bUnderline, BYTE cStrikeOut, BYTE nCharSet, BYTE nOutPrecision, BYTE nClipPrecision,
                    BYTE nQuality, BYTE nPitchAndFamily, LPCTSTR lpszFacename);
    // Point size in tenths; the height follows the device context's vertical resolution
    // (96 dots per inch when none is given).
    BOOL CreatePointFont(int nPointSize, LPCTSTR lpszFaceName, CDC* pDC = nullptr);
    BOOL CreatePointFontIndirect(const LOGFONT* lpLogFont, CDC* pDC = nullptr);
    int GetLogFont(LOGFONT* pLogFont) const;
    int GetObject(int nCount, LPVOID lpObject) const override;

    std::shared_ptr<const LOGFONT> Record() const { return m_rec; }

protected:
    void ClearRecord() override { m_rec.reset(); }

private:
    std::shared_ptr<const LOGFONT> m_rec;
};

class CBitmap : public CGdiObject {
public:
    CBitmap() = default;
    operator HBITMAP() const { return static_cast<HBITMAP>(const_cast<CGdiObject*>(m_hObject)); }

    // Planes times bits per pixel of 1 makes a monochrome bitmap; anything else a colour one.
    // lpBits, when given, holds rows of the stated depth, each padded to 2 bytes (Win32 rule).
    BOOL CreateBitmap(int nWidth, int nHeight, UINT nPlanes, UINT nBitcount, const void* lpBits);
    BOOL CreateCompatibleBitmap(CDC* pDC, int nWidth, int nHeight);
    // A colour bitmap from a device-independent bitmap (1, 4, 8, 24 or 32 bits, BI_RGB). The
    // bits must hold every row the header promises; the form with a size checks that (and
    // that a palette the header promises lies within infoSize bytes of the header's start).
    BOOL CreateFromDIB(const BITMAPINFO* pInfo, const void* lpBits);
    BOOL CreateFromDIB(const BITMAPINFO* pInfo, size_t infoSize, const void* lpBits, size_t bitsSize);
    // The bytes of pixel rows a header needs (0 for a header that cannot be read).
    static size_t DIBBitsSize(const BITMAPINFOHEADER& header);
    // Our own entry: the bitmap takes a copy of an image (the resource loader's and tests' way in).
    BOOL CreateFromImage(const QImage& image, bool mono = false);
    // Takes over the GDI object of a bare handle (one from CreateDIBitmap, say); a handle-owned
    // object is freed, so the handle must not be used afterwards.
    BOOL Attach(HBITMAP hBitmap);
    // Gives the GDI object up as a new handle-owned object; this one is left empty.
    HBITMAP Detach();
    int GetBitmap(BITMAP* pBitMap) const;
    int GetObject(int nCount, LPVOID lpObject) const override;

    // The pixels; a memory device context draws into this very image while the bitmap is selected.
    std::shared_ptr<GdiBitmapRecord> Record() const { return m_rec; }
    QImage* Image() const { return m_rec ? &m_rec->image : nullptr; }
    bool IsMono() const { return m_rec && m_rec->mono; }

protected:
    void ClearRecord() override { m_rec.reset(); }

private:
    std::shared_ptr<GdiBitmapRecord> m_rec;
};

class CRgn : public CGdiObject {
public:
    CRgn() = default;
    operator HRGN() const { return static_cast<HRGN>(const_cast<CGdiObject*>(m_hObject)); }

    BOOL CreateRectRgn(int x1, int y1, int x2, int y2);
    BOOL CreateEllipticRgn(int x1, int y1, int x2, int y2);
    int CombineRgn(const CRgn* pRgn1, const CRgn* pRgn2, int nCombineMode);
    BOOL PtInRegion(int x, int y) const;
    BOOL PtInRegion(POINT p) const { return PtInRegion(p.x, p.y); }
    int GetObject(int nCount, LPVOID lpObject) const override { return 0; }

    const QRegion& Region() const { return m_region; }
    void SetRegion(const QRegion& r) { m_region = r; MarkCreated(); }
    int Complexity() const;

protected:
    void ClearRecord() override { m_region = QRegion(); }

private:
    QRegion m_region;
};

// Win32 free functions over handles
HGDIOBJ GetStockObject(int nIndex);
int GetObject(HGDIOBJ h, int nCount, LPVOID lpObject);
BOOL DeleteObject(HGDIOBJ h);
