#pragma once
#include "expr/HMICalcParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

// Runs fn and returns the id of the newest record of the engine error it raises ("" if none).
inline std::string ErrorIdOf(const std::function<void()>& fn, HMICalcException* out = nullptr)
{
    try {
        fn();
    } catch (const HMICalcException& e) {
        if (out)
            *out = e;
        return e.GetData(0).GetId().str();
    }
    return std::string();
}

// bump(): a custom function that adds one to a bound double while the program runs.
class BumpFn final : public HMICalcFunction {
public:
    explicit BumpFn(double* target) : m_target(target) {}
    CString GetSymbol() const override { return "bump"; }
    CString GetHelp() const override { return ""; }
    CString GetDescription() const override { return ""; }
    bool IsConstant() const override { return false; }
    double Evaluate(std::uint32_t, const double*) override { return ++*m_target, 0.0; }
    int GetArgCount() const override { return 0; }
    HMICalcFunction* Clone() const override { return new BumpFn(m_target); }

private:
    double* m_target;
};
