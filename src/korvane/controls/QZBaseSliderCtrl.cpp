#include "korvane/controls/QZBaseSliderCtrl.h"

IMPLEMENT_DYNAMIC(CQZBaseSliderCtrl, CSliderCtrl)
