#pragma once
// The push button of the screens (type 7831): a hyperlink whose 3D face is an ellipse
// (property 2380 TRUE) or a rounded rectangle filled with an anti-aliased 45-degree gradient
// from the background colour to its shade at 20 percent; while hot, an inner face with the
// gradient reversed shows it pressed. Corner radii and the inner inset grow with the button:
// the scale is the smaller side over 200.
//
// It adds nothing to the screen file (class schema 0, the hyperlink's record); its cached
// rectangles and scale are recomputed at every 3D drawing and are neither stored nor copied.
#include "korvane/QZHyLinkShape.h"
#include "platform/gdiplus/Gdiplus.h"

#include <ostream>

class CFile;

class CHMINewButtonShape1 : public CQZHyLinkShape {
    DECLARE_SERIAL(CHMINewButtonShape1)
public:
    static constexpr UINT kTypeId = 7831;

    CHMINewButtonShape1();
    ~CHMINewButtonShape1() override;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;
    BOOL SaveDocument(const char* lpszPathName) override;
    BOOL OpenDocument(const char* lpszPathName) override;
    void ReleaseFile(CFile* pFile, BOOL bAbort) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void GeometryUpdated(CQZArea* pArea) override;
    CQZDrawShape* Copy() override;
    // Entry 0 of the state menu ("Ellipse") makes the face elliptic, any other a rounded
    // rectangle; the entry's text becomes the state type text.
    void DoSubMenuChange(UINT nIndex, const CString& strText) override;
    using CQZHyLinkShape::DoSubMenuChange;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    // The hyperlink's properties, then 2380 (bool, FALSE).
    void DoAddCustProp() override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void PrepareDC(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    // The button's own face (the hyperlink's 3D drawing is not used).
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void ClearDC(CDC* pDC) override;
    // The link selection; the button's own drawing never calls it.
    void OnDrawSelect(CDC* pDC, const QZPRect& rc) override;
    void OnDrawFace(CDC* pDC, const QZPRect& rc) override;

    // Rectangles are (left, top, width, height); each returns TRUE.
    virtual bool FillBackground(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);
    virtual bool FillFace(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);
    // The caption with a shadow, in GDI+; nothing calls it.
    virtual bool DrawCaptionText(Gdiplus::Graphics* pGraphics, const Gdiplus::Rect& rc);

    // What the last 3D drawing computed.
    const Gdiplus::Rect& GetOuterRect() const { return m_rcOuter; }
    const Gdiplus::Rect& GetFaceRect() const { return m_rcFace; }
    float GetScale() const { return m_fScale; }
    BOOL IsElliptic() const;

    // The rounded-rectangle outline of rc: four 90-degree arcs in squares of
    // (radius x scale x 2) truncated, joined by the straight sides.
    static void BuildRoundRectPath(Gdiplus::GraphicsPath& path, const Gdiplus::Rect& rc, int nRadius, float fScale);
    // Each colour channel times (1 + (p - 100) / 100), limited to 0 .. 255 and truncated;
    // alpha stays.
    static Gdiplus::Color ShadeColor(const Gdiplus::Color& c, int nPercent);

private:
    Gdiplus::Rect m_rcOuter{0, 0, 0, 0};
    Gdiplus::Rect m_rcFace{0, 0, 0, 0};
    float m_fScale = 1.0f;
};
