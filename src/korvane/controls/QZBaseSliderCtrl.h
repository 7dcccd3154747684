#pragma once
// CQZBaseSliderCtrl: the library's slider, the base of the sliders its users place in their
// windows. It is the platform's trackbar with the library's class record, so that a derived
// slider (the trend's seek slider) is found by kind and keeps the trackbar's handling for
// everything it does not handle itself.
#include "platform/win/SliderCtrl.h"

class CQZBaseSliderCtrl : public CSliderCtrl {
    DECLARE_DYNAMIC(CQZBaseSliderCtrl)
public:
    CQZBaseSliderCtrl() = default;
};
