#pragma once
// The player's dimension lines: at any angle (708), horizontal (709) and vertical (710). The
// library measures and draws them whole; the player's classes give them their type ids, take
// away their rotation handle, export them to SVG as a plain shape, and build them from the
// points the library's creation hands over (the dimension line 20 units from the measured
// points), which the library bases already do as the player needs. Nothing of their own is
// stored: their records are the library's. Made from screen files by class name only (709 and
// 710 belong to the busbars in the model's factory).
#include "korvane/QZDimLineShape.h"

class CMyDimLineShape : public CQZDimLineShape {
    DECLARE_SERIAL(CMyDimLineShape)
public:
    static constexpr UINT kTypeId = 708;
    CMyDimLineShape();
    CMyDimLineShape(const CMyDimLineShape& src) : CMyDimLineShape() { *this = src; }
    CMyDimLineShape& operator=(const CMyDimLineShape& src)
    {
        CQZDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CMyDimLineShape(*this); }
    // The library's creations, always with an empty caption (the one given is not used).
    BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString) override
    {
        return CQZDimLineShape::CreateByThreePoints(pt1, pt2, ptText, CString());
    }
    BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString) override
    {
        return CQZDimLineShape::CreateByTwoPoints(pt1, pt2, nValue, CString());
    }
    BOOL GetRotateSpotLocation(POINT&) override { return FALSE; }
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
};

class CMyHorzDimLineShape : public CQZPHorzDimLineShape {
    DECLARE_SERIAL(CMyHorzDimLineShape)
public:
    static constexpr UINT kTypeId = 709;
    CMyHorzDimLineShape();
    CMyHorzDimLineShape(const CMyHorzDimLineShape& src) : CMyHorzDimLineShape() { *this = src; }
    CMyHorzDimLineShape& operator=(const CMyHorzDimLineShape& src)
    {
        CQZPHorzDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CMyHorzDimLineShape(*this); }
    // The library's creations, always with an empty caption (the one given is not used).
    BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString) override
    {
        return CQZPHorzDimLineShape::CreateByThreePoints(pt1, pt2, ptText, CString());
    }
    BOOL CreateByTwoPoints(const POINT& pt1, const POINT& pt2, long nValue, CString) override
    {
        return CQZPHorzDimLineShape::CreateByTwoPoints(pt1, pt2, nValue, CString());
    }
    BOOL GetRotateSpotLocation(POINT&) override { return FALSE; }
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
};

class CMyVertDimLineShape : public CQZPVertDimLineShape {
    DECLARE_SERIAL(CMyVertDimLineShape)
public:
    static constexpr UINT kTypeId = 710;
    CMyVertDimLineShape();
    CMyVertDimLineShape(const CMyVertDimLineShape& src) : CMyVertDimLineShape() { *this = src; }
    CMyVertDimLineShape& operator=(const CMyVertDimLineShape& src)
    {
        CQZPVertDimLineShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CMyVertDimLineShape(*this); }
    // The library's creations, always with an empty caption (the one given is not used).
    BOOL CreateByThreePoints(const POINT& pt1, const POINT& pt2, const POINT& ptText, CString) override
    {
        return CQZPVertDimLineShape::CreateByThreePoints(pt1, pt2, ptText, CString());
    }
    BOOL GetRotateSpotLocation(POINT&) override { return FALSE; }
    void SVG_GenFill(CString& strOut, CString str1, CString str2) override;
};
