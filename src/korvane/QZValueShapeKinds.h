#pragma once
// What the screens' refresh pass asks of the library's shapes beyond their value: the shapes
// that show a second value read and write it here, and the text boxes take the text of a text
// variable. Each shape class takes these in its own way (its header says how).
#include "platform/base/CString.h"

class CQZSecondValueShape {
public:
    virtual ~CQZSecondValueShape() = default;
    virtual double GetSecondValue() const = 0;
    virtual void SetSecondValue(const double& d) = 0;
};

class CQZSimpleTextShape {
public:
    virtual ~CQZSimpleTextShape() = default;
    // The text the box shows now.
    virtual CString GetSimpleCurrentText() const = 0;
    // Shows the text, without reporting it to the canvas as an operator's entry.
    virtual void SetSimpleCurrentText(const CString& strText) = 0;
};

// Where a value lies in a range, 0 at the low end and 1 at the high end, held to 0 ... 1 (a
// range of no width, or a value that is no number, gives 0).
inline double QZRangeFraction(double dValue, double dLow, double dHigh)
{
    const double span = dHigh - dLow;
    if (!(span != 0.0) || !(dValue == dValue))
        return 0.0;
    const double f = (dValue - dLow) / span;
    return f < 0.0 ? 0.0 : (f > 1.0 ? 1.0 : f);
}
