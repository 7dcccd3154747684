#pragma once
// The Win32 functions between device-independent bitmaps and device contexts. A DIB is a
// BITMAPINFO header (with its palette for 1, 4 and 8 bits) and rows padded to 4 bytes, bottom
// row first when biHeight is positive.
#include "platform/gdiplus/CDC.h"

constexpr DWORD CBM_INIT = 0x04;

// A colour bitmap compatible with the device context, from the DIB when CBM_INIT is given.
// The handle is freed by DeleteObject (or taken over by CBitmap::Attach).
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* header, DWORD init, const void* bits,
                       const BITMAPINFO* info, UINT usage);

// Stretches a DIB onto the device context with a raster operation. The source rectangle is in
// the DIB's own coordinates: for a bottom-up DIB ySrc counts from its bottom row. Returns the
// number of scan lines copied, 0 on failure.
int StretchDIBits(HDC hdc, int xDest, int yDest, int wDest, int hDest, int xSrc, int ySrc, int wSrc, int hSrc,
                  const void* bits, const BITMAPINFO* info, UINT usage, DWORD rop);

// Reads a bitmap's rows as a DIB of the header's bit count (1, 24 or 32; 0 asks for the size
// and format only and fills the header as a 32-bit DIB). Rows are bottom-up for a positive
// biHeight. Returns the number of scan lines copied (or the bitmap height for a header query).
int GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT lines, void* bits, BITMAPINFO* info, UINT usage);

// The device context's selection and device queries as free functions.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h);
int GetDeviceCaps(HDC hdc, int index);

// Creation functions that return bare handles (freed by DeleteObject).
HPEN CreatePen(int style, int width, COLORREF color);
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* brush, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HFONT CreateFontIndirect(const LOGFONT* lf);

// DrawState for bitmaps (DST_BITMAP): copied at (x, y), cx by cy (0 takes the bitmap's size);
// DSS_DISABLED draws it embossed in the shadow and highlight colours, DSS_MONO in the brush's
// colour where the bitmap is dark.
constexpr UINT DST_BITMAP = 0x0004, DSS_NORMAL = 0x0000, DSS_DISABLED = 0x0020, DSS_MONO = 0x0080;
BOOL DrawState(HDC hdc, HBRUSH brush, void* callback, LPARAM data, WPARAM wData, int x, int y, int cx, int cy, UINT flags);
