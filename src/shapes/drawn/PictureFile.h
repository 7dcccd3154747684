#pragma once
// Reading one picture file for the page background and the image shape: the image class by
// the library's picture type of the file's extension, the picture named by its full path and
// shared through the library's picture cache (CQZImageData), so shapes showing one file share
// one decoded picture and a screen opened again takes it from the cache while the file is
// unchanged. Names come from screen files: callers resolve them inside the media folder first.
#include "korvane/QZBitmap.h"
#include "platform/base/CString.h"

#include <memory>

namespace hmipicture {

// The picture of the file read as the type says (QZ_IMAGETYPE): a bitmap, an icon flattened on
// crBack, PCX, JPEG, PNG, the first frame of a GIF, TGA, MNG, and for any other type the bitmap
// reader and then the icon reader. Null when the file cannot be read.
std::shared_ptr<CQZBitmap> ReadPictureOfType(const CString& strPath, int nType, COLORREF crBack);
// The same through the shared cache.
std::shared_ptr<CQZBitmap> LoadCachedPicture(const CString& strPath, int nType, COLORREF crBack);

}  // namespace hmipicture
