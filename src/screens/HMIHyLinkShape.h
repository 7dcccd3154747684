#pragma once
// The link shape of the screens (type 7764): the library's hyperlink whose hot state shows a
// gold two-segment gradient in a sunken frame with an orange arrow, drawn one pixel lower and
// to the right so that the link looks pressed. In 3D it shows the arrow at rest as well, and
// its SVG export carries the arrow's three lines.
//
// It adds nothing to the screen file: its record is the hyperlink's, under its own class name
// (class schema 0). The helpers below are shared with the button shape, which is built on the
// same hyperlink.
#include "korvane/QZHyLinkShape.h"

#include <array>
#include <ostream>

class CFile;

class CHMIHyLinkShape : public CQZHyLinkShape {
    DECLARE_SERIAL(CHMIHyLinkShape)
public:
    static constexpr UINT kTypeId = 7764;

    CHMIHyLinkShape();
    ~CHMIHyLinkShape() override;

    void Serialize(CArchive& ar) override;
    void AssertValid() const override;
    void Dump(std::ostream& dc) const override;
    // The shape alone in a file of its own; FALSE on any file or archive error, and a failed
    // load leaves the shape as it was.
    BOOL SaveDocument(const char* lpszPathName) override;
    BOOL OpenDocument(const char* lpszPathName) override;
    void ReleaseFile(CFile* pFile, BOOL bAbort) override;
    BOOL Create(const QZPRect& rc, CString strCaption) override;
    void GeometryUpdated(CQZArea* pArea) override;
    CQZDrawShape* Copy() override;
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    // The hyperlink's SVG, then the arrow's three lines.
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
    void DoAddCustProp() override;
    void OnDrawTrackCustom(CDC* pDC) override;
    void OnDrawShadow(CDC* pDC) override;
    void PrepareDC(CDC* pDC) override;
    void OnDrawFlat(CDC* pDC) override;
    // The hyperlink's 3D drawing, then the arrow.
    void OnDraw3d(CDC* pDC) override;
    void OnDraw(CDC* pDC) override;
    void ClearDC(CDC* pDC) override;
    // Gold gradient, black-over-white 3D frame and the arrow moved by (1, 1).
    void OnDrawSelect(CDC* pDC, const QZPRect& rc) override;
    void OnDrawFace(CDC* pDC, const QZPRect& rc) override;
};

// ---- shared by the link and the button

constexpr COLORREF HMI_ARROW_COLOR = RGB(217, 104, 13);
constexpr int HMI_ARROW_WIDTH = 2;

// The arrow's box: a 16 x 16 square centred on the middle of the left edge of the draw
// rectangle, moved 12 to the right and made 1 smaller on every side.
QZPRect HMIArrowBox(const QZPRect& rcDraw);
// The arrow's three lines in the box, as (from, to) pairs: the shaft, then the upper and the
// lower stroke of the head, both from the middle of the box's right edge.
std::array<POINT, 6> HMIArrowLines(const QZPRect& box);
void HMIDrawArrow(CDC* pDC, const QZPRect& box);
// The link selection over rc: the gold gradient, the 3D frame and the arrow one pixel lower
// and to the right of its place at rest.
void HMIDrawLinkSelection(CQZHyLinkShape* pShape, CDC* pDC, const QZPRect& rc);
// The run-time drawing common to both shapes; bSelect draws the link selection while hot.
void HMIDrawLinkLike(CQZHyLinkShape* pShape, CDC* pDC, BOOL bSelect);
// The single-shape file of either shape (see SaveDocument / OpenDocument above).
BOOL HMISaveShapeDocument(CQZDrawShape* pShape, const char* lpszPathName);
BOOL HMIOpenShapeDocument(CQZDrawShape* pShape, const char* lpszPathName);
