#pragma once
// CHMIRandom: a subtractive (lagged Fibonacci) generator in single-precision floats with values
// in [0, 1). Its sequence depends on the seed alone; every sum and difference is rounded to a
// float before it is compared or stored, which is what keeps the sequence the same everywhere.
// Not thread-safe: its owners draw from one thread.
class CHMIRandom {
public:
    CHMIRandom() = default;
    ~CHMIRandom() { delete[] m_pTable; }
    CHMIRandom(const CHMIRandom&) = delete;
    CHMIRandom& operator=(const CHMIRandom&) = delete;

    void Seed(float seed);
    // The next value; Seed must have been called (an unseeded generator answers 0).
    float Next();

private:
    void Refill();

    int m_nIndex = 0;
    float* m_pTable = nullptr;
};
