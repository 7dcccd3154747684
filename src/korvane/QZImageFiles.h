#pragma once
// The library's image-file classes: one bitmap class per picture format, each reading only its
// own format, so that a file whose contents do not match its extension fails to load instead of
// being shown as something else. The picture module of the shapes picks the class by the type
// number CQZDrawHelper::FindType gives for the file's extension.
//
// Icons are flattened onto a background colour as they are read; a GIF read keeps only its
// first frame, which GetBitmap offers, unless it is read with its frames (ReadFrames) for a
// shape that animates it; PCX pictures are decoded by our own reader (QZPcxReader.h).
#include "korvane/QZBitmap.h"

class CQZImageIcon : public CQZBitmap {
public:
    // Reads the largest picture of an icon file; its transparent pixels take crBack.
    BOOL LoadIconFile(const CString& strPath, COLORREF crBack);
    BOOL Read(const CString& strPath) override { return LoadIconFile(strPath, 0xFFFFFF); }
};

class CQZImagePCX : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override;
};

class CQZImageJPEG : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override { return ReadAs(strPath, "jpeg"); }
};

class CQZImagePNG : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override { return ReadAs(strPath, "png"); }
};

class CQZImageTGA : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override { return ReadAs(strPath, "tga"); }
};

class CQZImageMNG : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override { return ReadAs(strPath, "mng"); }
};

class CQZDrawImageGIF : public CQZBitmap {
public:
    BOOL Read(const CString& strPath) override;
    // Reads every frame (QZBitmap.h); the still picture is the first.
    BOOL ReadFrames(const CString& strPath);
    // The still picture read (the first frame), or null before a successful read.
    CQZBitmap* GetBitmap() { return IsValidate() ? this : nullptr; }
};
