#include "korvane/QZBaseSliderCtrl.h"

IMPLEMENT_DYNAMIC(CQZBaseSliderCtrl, CSliderCtrl)
