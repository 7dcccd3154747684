#pragma once
// Pictures of the media shapes read through Qt's image readers, with bounded sizes: a picture
// above kMaxPictureSide pixels a side or kMaxPicturePixels in all is refused before its pixels
// are read, and so is a file above kMaxPictureFile bytes. Nothing here throws; a refused or
// unreadable picture is a null image.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QImage>

constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 16LL * 1024 * 1024;
constexpr long long kMaxPictureFile = 256LL * 1024 * 1024;

bool HMIPictureSizeAllowed(int nWidth, int nHeight);
// ARGB32, or null.
QImage HMIDecodePicture(const BYTE* pData, size_t nSize);
QImage HMIReadPictureFile(const CString& strPath);
