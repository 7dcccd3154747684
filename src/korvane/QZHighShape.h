#pragma once
// The level bar: a box filled from one edge in the level colour as far as its value lies in
// its value range (properties 1105 and 1106), with its second value (a set point, say) marked
// across it as a line in the mark colour, and the value written over it with the decimals
// set. Both values are held to the range when drawn, never when stored.
//
// Record (after the rectangle shape's): record version (int, 1); fill direction (int: 0 up
// from the bottom, 1 down from the top, 2 right from the left, 3 left from the right); level
// colour, mark colour (COLORREF); show-value flag (int); decimals of the value (int, 0 ... 9).
#include "korvane/QZRectShape.h"
#include "korvane/QZValueShapeKinds.h"

enum : unsigned { QZ_TYPE_HIGH = 960 };

class CQZHighShape : public CQZRectShape, public CQZSecondValueShape {
    DECLARE_SERIAL(CQZHighShape)
public:
    enum Direction { Up = 0, Down = 1, Right = 2, Left = 3 };

    CQZHighShape();
    CQZHighShape(const CQZHighShape& src) : CQZRectShape() { *this = src; }
    CQZHighShape& operator=(const CQZHighShape& src);
    CQZDrawShape* Copy() override { return new CQZHighShape(*this); }

    double GetSecondValue() const override { return m_dSecondValue; }
    void SetSecondValue(const double& d) override { m_dSecondValue = d; }

    int GetDirection() const { return m_nDirection; }
    void SetDirection(int n) { m_nDirection = n; }
    COLORREF GetLevelColor() const { return m_crLevel; }
    void SetLevelColor(COLORREF cr) { m_crLevel = cr; }
    COLORREF GetMarkColor() const { return m_crMark; }
    void SetMarkColor(COLORREF cr) { m_crMark = cr; }
    BOOL IsShowValue() const { return m_bShowValue; }
    void SetShowValue(BOOL b) { m_bShowValue = b; }
    int GetDecimals() const { return m_nDecimals; }
    void SetDecimals(int n) { m_nDecimals = n < 0 ? 0 : (n > 9 ? 9 : n); }

    // The part of the inner box the level fills, and the line of the mark.
    QZPRect GetLevelRect() const;
    QZPRect GetMarkRect() const;
    CString GetValueText() const;

    void Serialize(CArchive& ar) override;
    void OnDrawFlat(CDC* pDC) override;
    BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const override;

private:
    QZPRect InnerRect() const;
    // The part of the inner box from the fill edge to a fraction of it
    QZPRect Portion(double dFraction) const;

    int m_nDirection = Up;
    COLORREF m_crLevel = RGB(0, 120, 215);
    COLORREF m_crMark = RGB(220, 0, 0);
    BOOL m_bShowValue = TRUE;
    int m_nDecimals = 1;
    double m_dSecondValue = 0.0;
};
