#pragma once
// The library's grid shape, which keeps and draws its cells itself. This base carries its class
// record and its stored form; what the grid's script host calls on it is added with that host.
#include "korvane/QZRectShape.h"

class CQZPNewGridShape : public CQZRectShape {
    DECLARE_SERIAL(CQZPNewGridShape)
public:
    CQZPNewGridShape();
    CQZPNewGridShape(const CQZPNewGridShape& src) : CQZRectShape() { *this = src; }
    CQZPNewGridShape& operator=(const CQZPNewGridShape& src)
    {
        CQZRectShape::operator=(src);
        return *this;
    }
    CQZDrawShape* Copy() override { return new CQZPNewGridShape(*this); }

    void Serialize(CArchive& ar) override;
};
