#include "app/HMIRandom.h"

void CHMIRandom::Seed(float s)
{
    if (!m_pTable)
        m_pTable = new float[55]();
    volatile float* t = m_pTable;  // keep every step in float precision
    t[54] = s;
    float k = 1.0e-9f;
    float j = s;
    for (int n = 1; n <= 53; ++n) {
        const int i = (21 * n) % 55;
        t[i] = k;
        float d = j - k;
        if (d < 0.0f)
            d = d + 1.0f;
        k = d;
        j = t[i];
    }
    Refill();
    Refill();
    Refill();
    m_nIndex = 0;
}

void CHMIRandom::Refill()
{
    volatile float* t = m_pTable;
    for (int i = 0; i <= 23; ++i) {
        float d = t[i] - t[i + 31];
        if (d < 0.0f)
            d = d + 1.0f;
        t[i] = d;
    }
    for (int i = 24; i <= 54; ++i) {
        float d = t[i] - t[i - 24];
        if (d < 0.0f)
            d = d + 1.0f;
        t[i] = d;
    }
}

float CHMIRandom::Next()
{
    if (!m_pTable)
        return 0.0f;
    if (++m_nIndex > 54) {
        m_nIndex = 1;
        Refill();
    }
    return m_pTable[m_nIndex];
}
