#pragma once
// The two shapes that drive another shape of the same screen by their current value: the
// move-path shape carries its linked shape along its own polyline, the scale-reference shape
// stretches its linked shape inside its own rectangle like a level bar. Both only keep the
// link; the run-time view moves the linked shape when the value changes (QuillmarkView.h).
//
// Record after the base class's: int version (1), CString link key.
#include "korvane/QZLineShape.h"
#include "korvane/QZRectShape.h"

// Type ids of the two kinds.
constexpr unsigned QZ_TYPE_MOVEPATH = 920;
constexpr unsigned QZ_TYPE_SCALEREF = 921;

class CQZPMovePathShape : public CQZLineShape {
    DECLARE_SERIAL(CQZPMovePathShape)
public:
    CQZPMovePathShape();
    CQZPMovePathShape(const CQZPMovePathShape& src) : CQZLineShape() { *this = src; }
    CQZPMovePathShape& operator=(const CQZPMovePathShape& src);
    CQZDrawShape* Copy() override { return new CQZPMovePathShape(*this); }
    // It draws as the line it is (and the scale reference as its rectangle).
    BOOL SVG_DrawsFigure() const override;
    void Serialize(CArchive& ar) override;

    const CString& GetLinkPathShape() const { return m_strLinkKey; }
    void SetLinkPathShape(const CString& s) { m_strLinkKey = s; }
    // The shape this path moves, when it was linked at the initial update (not owned).
    CQZDrawShape* GetMovingShape() const { return m_pMoving; }
    void SetMovingShape(CQZDrawShape* p) { m_pMoving = p; }

private:
    CString m_strLinkKey;
    CQZDrawShape* m_pMoving = nullptr;
};

class CQZPScaleRefShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPScaleRefShape)
public:
    CQZPScaleRefShape();
    CQZPScaleRefShape(const CQZPScaleRefShape& src) : CQZRectShape() { *this = src; }
    CQZPScaleRefShape& operator=(const CQZPScaleRefShape& src);
    CQZDrawShape* Copy() override { return new CQZPScaleRefShape(*this); }
    BOOL SVG_DrawsFigure() const override;
    void Serialize(CArchive& ar) override;

    const CString& GetLinkPathShape() const { return m_strLinkKey; }
    void SetLinkPathShape(const CString& s) { m_strLinkKey = s; }

private:
    CString m_strLinkKey;
};
