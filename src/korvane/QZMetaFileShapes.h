#pragma once
// Metafile pictures from the media folder, drawn into the shape's rectangle. An enhanced
// metafile (EMF) is converted to SVG once, when it loads, and drawn through Qt SVG. A Windows
// metafile (WMF) keeps its name but is not drawn: there is no converter for the older format
// on this platform, so the shape shows its frame and "picture format not supported". An EMF
// that is missing or damaged shows its frame and the picture's name.
//
// Record (after the rectangle's): version 1, CString picture name (resolved in the media
// folder when read, as the image shape's).
#include "korvane/QZRectShape.h"

#include <QByteArray>

#include <memory>

class QSvgRenderer;

// Type ids of these classes (the library's ids, after those in QZListCtrlShape.h).
enum : unsigned { QZ_TYPE_EMF = 942, QZ_TYPE_WMF = 943 };

class CQZEMFShape : public CQZRectShape {
    DECLARE_SERIAL(CQZEMFShape)
public:
    CQZEMFShape();
    CQZEMFShape(const CQZEMFShape& src) : CQZRectShape() { *this = src; }
    // Shares the converted picture.
    CQZEMFShape& operator=(const CQZEMFShape& src);
    ~CQZEMFShape() override;
    CQZDrawShape* Copy() override { return new CQZEMFShape(*this); }

    // Loads a picture named as in a screen file (inside the media folder only); the name is
    // kept even when the load fails, and GetLoadError says why.
    virtual BOOL LoadImageA(const CString& strName);
    const CString& GetImageName() const { return m_strImageName; }
    BOOL IsPictureLoaded() const { return m_pPicture != nullptr; }
    const CString& GetLoadError() const { return m_strError; }

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;

protected:
    // The text of the empty frame
    virtual CString GetFrameText() const { return m_strImageName; }
    CString m_strImageName;
    CString m_strError;
    std::shared_ptr<QSvgRenderer> m_pPicture;
};

class CQZWMFShape : public CQZEMFShape {
    DECLARE_SERIAL(CQZWMFShape)
public:
    CQZWMFShape();
    CQZWMFShape(const CQZWMFShape& src) : CQZEMFShape() { *this = src; }
    CQZWMFShape& operator=(const CQZWMFShape& src)
    {
        CQZEMFShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZWMFShape(*this); }

    BOOL LoadImageA(const CString& strName) override;

protected:
    CString GetFrameText() const override { return "picture format not supported"; }
};
