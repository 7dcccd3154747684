#pragma once
// The seventeen operators and thirty-two functions every parser starts with, in their order of
// registration. The caller owns the items returned.
#include "expr/HMICalcItem.h"

#include <memory>
#include <vector>

std::vector<std::unique_ptr<HMICalcOperator>> HMICalcCreateDefaultOperators();
std::vector<std::unique_ptr<HMICalcFunction>> HMICalcCreateDefaultFunctions();

// The comparison rule of expressions: a pair with a NaN counts as equal and less.
namespace hmicalc {
bool IsEqual(double x, double y);
bool IsLess(double x, double y);
}
