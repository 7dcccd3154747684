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
