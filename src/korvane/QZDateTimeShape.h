#pragma once
// The library's date and time shape: a rectangle that keeps one date and time value, which
// scripts read through its host.
#include "korvane/QZRectShape.h"
#include "platform/base/COleDateTime.h"

class CQZDateTimeShape : public CQZRectShape {
    DECLARE_SERIAL(CQZDateTimeShape)
public:
    CQZDateTimeShape();
    CQZDateTimeShape(const CQZDateTimeShape& src) : CQZRectShape() { *this = src; }
    CQZDateTimeShape& operator=(const CQZDateTimeShape& src);
    CQZDrawShape* Copy() override { return new CQZDateTimeShape(*this); }

    // The shape's date and time (day 0, midnight of 30 December 1899, until one is set).
    COleDateTime GetDateTime() const { return m_dtValue; }
    void SetDateTime(const COleDateTime& dt) { m_dtValue = dt; }

    void Serialize(CArchive& ar) override;

private:
    COleDateTime m_dtValue{DATE(0)};
};
