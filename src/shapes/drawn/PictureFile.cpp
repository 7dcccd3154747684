/*
 * LoadCachedPicture asks the shared cache first and decodes through ReadPictureOfType only on a
 * miss. Each reader leaves its result in p and ok, and a single check at the end turns a failed or
 * invalid picture into null, so no such picture is passed on to the cache.
 */
#include "shapes/drawn/PictureFile.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZImageData.h"
#include "korvane/QZImageFiles.h"

namespace hmipicture {

std::shared_ptr<CQZBitmap> ReadPictureOfType(const CString& strPath, int nType, COLORREF crBack)
{
    std::shared_ptr<CQZBitmap> p;
    BOOL ok = FALSE;
    switch (nType) {
    case QZ_IMAGE_BMP:
        p = std::make_shared<CQZBitmap>();
        ok = p->Read(strPath);
        break;
    case QZ_IMAGE_ICO: {
        auto icon = std::make_shared<CQZImageIcon>();
        ok = icon->LoadIconFile(strPath, crBack);
        p = icon;
        break;
    }
    case QZ_IMAGE_PCX: p = std::make_shared<CQZImagePCX>(); ok = p->Read(strPath); break;
    case QZ_IMAGE_JPEG: p = std::make_shared<CQZImageJPEG>(); ok = p->Read(strPath); break;
    case QZ_IMAGE_PNG: p = std::make_shared<CQZImagePNG>(); ok = p->Read(strPath); break;
    case QZ_IMAGE_TGA: p = std::make_shared<CQZImageTGA>(); ok = p->Read(strPath); break;
    case QZ_IMAGE_MNG: p = std::make_shared<CQZImageMNG>(); ok = p->Read(strPath); break;
    case QZ_IMAGE_GIF: {
        // The still picture is the first frame; the frames go with it for the image shape's
        // animation (the cache hands one picture to every shape of the file)
        CQZDrawImageGIF gif;
        p = std::make_shared<CQZBitmap>();
        // The frames must be read before the bitmap is taken over. The reader is local to this
        // case, so p has to receive both picture and frames before it ends.
        ok = gif.ReadFrames(strPath) && p->Backup(gif.GetBitmap());
        if (ok)
            p->ShareFrames(gif);
        break;
    }
    default: {
        p = std::make_shared<CQZBitmap>();
        ok = p->Read(strPath);
        if (!ok) {
            auto icon = std::make_shared<CQZImageIcon>();
            ok = icon->LoadIconFile(strPath, crBack);
            // The icon replaces the bitmap that failed, so the final check looks at the last
            // reader tried.
            p = icon;
        }
        break;
    }
    }
    return ok && p->IsValidate() ? p : nullptr;
}

std::shared_ptr<CQZBitmap> LoadCachedPicture(const CString& strPath, int nType, COLORREF crBack)
{
    CQZImageData& cache = CQZImageData::Shared();
    // The lookup goes by path alone; type and background matter only when the file is decoded.
    if (std::shared_ptr<CQZBitmap> p = cache.Lookup(strPath))
        return p;
    std::shared_ptr<CQZBitmap> p = ReadPictureOfType(strPath, nType, crBack);
    // The caller gets the picture the cache answers with, which need not be the one just read.
    return p ? cache.FindImage(p) : nullptr;
}

}  // namespace hmipicture
