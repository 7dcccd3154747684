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
