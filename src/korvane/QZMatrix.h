#pragma once
// A 2-D affine transformation (x' = a x + c y + e, y' = b x + d y + f), as the library's shapes
// use it to take points between their unturned frame and the canvas.
#include "platform/base/Types.h"

class CQZMatrix {
public:
    CQZMatrix() = default;
    CQZMatrix(double a, double b, double c, double d, double e, double f) : m_a(a), m_b(b), m_c(c), m_d(d), m_e(e), m_f(f) {}
    // Rotation by nAngle10 tenths of a degree (clockwise on screen) about (cx, cy).
    static CQZMatrix Rotation(int nAngle10, double cx, double cy);
    BOOL IsIdentity() const;
    // Applies the transformation to the point (rounded to the nearest integer).
    void ChangeValue(POINT& pt) const;
    void ChangeValue(double& x, double& y) const;
    // Applies the inverse; a matrix that cannot be inverted leaves the point.
    void ChangeValueBack(POINT& pt) const;
    void ChangeValueBack(double& x, double& y) const;
    CQZMatrix operator*(const CQZMatrix& o) const;

private:
    double m_a = 1, m_b = 0, m_c = 0, m_d = 1, m_e = 0, m_f = 0;
};
