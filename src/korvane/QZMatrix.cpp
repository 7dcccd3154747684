/*
 * Builds rotations, applies an affine map or its inverse to points, and joins two maps into one.
 * The POINT forms work through the double forms and round only at the end.
 */
#include "korvane/QZMatrix.h"

#include <cmath>

CQZMatrix CQZMatrix::Rotation(int nAngle10, double cx, double cy)
{
    // Whole turns give the exact identity. Computed sines and cosines may be off by a tiny amount,
    // which the exact comparison in IsIdentity would not accept.
    if (nAngle10 % 3600 == 0)
        return {};
    // A quarter turn (900) about (10, 10) gives s = 1, c about 0 and offsets 20 and 0, so (20, 10)
    // goes to (10, 20).
    const double t = nAngle10 * M_PI / 1800.0, s = std::sin(t), c = std::cos(t);
    // Translate to the centre, turn, translate back.
    return {c, s, -s, c, cx - c * cx + s * cy, cy - s * cx - c * cy};
}

BOOL CQZMatrix::IsIdentity() const
{
    return m_a == 1 && m_b == 0 && m_c == 0 && m_d == 1 && m_e == 0 && m_f == 0;
}

void CQZMatrix::ChangeValue(double& x, double& y) const
{
    // Both results are computed before x is overwritten, since ny needs the old x.
    const double nx = m_a * x + m_c * y + m_e;
    const double ny = m_b * x + m_d * y + m_f;
    x = nx;
    y = ny;
}

void CQZMatrix::ChangeValue(POINT& pt) const
{
    double x = pt.x, y = pt.y;
    ChangeValue(x, y);
    pt.x = LONG(std::lround(x));
    pt.y = LONG(std::lround(y));
}

void CQZMatrix::ChangeValueBack(double& x, double& y) const
{
    const double det = m_a * m_d - m_b * m_c;
    if (std::fabs(det) < 1e-12)
        return;
    // The offset is taken off first, then the inverse of the 2 by 2 part is applied.
    const double dx = x - m_e, dy = y - m_f;
    x = (m_d * dx - m_c * dy) / det;
    y = (-m_b * dx + m_a * dy) / det;
}

void CQZMatrix::ChangeValueBack(POINT& pt) const
{
    double x = pt.x, y = pt.y;
    ChangeValueBack(x, y);
    pt.x = LONG(std::lround(x));
    pt.y = LONG(std::lround(y));
}

CQZMatrix CQZMatrix::operator*(const CQZMatrix& o) const
{
    // (this after o)
    return {m_a * o.m_a + m_c * o.m_b, m_b * o.m_a + m_d * o.m_b, m_a * o.m_c + m_c * o.m_d,
            m_b * o.m_c + m_d * o.m_d, m_a * o.m_e + m_c * o.m_f + m_e, m_b * o.m_e + m_d * o.m_f + m_f};
}
