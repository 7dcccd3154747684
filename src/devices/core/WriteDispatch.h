#pragma once
// The one way an operator action or a script's WriteVar sends a number to a variable's
// device: a write command queued on the device that polls the variable's block, sent before
// its reads at the next polling step of its channel. Nothing is reported to the caller; the
// variable shows the new value when polling reads it back.
//
// A variable that reads one bit of its byte gets a bit write (on for any non-zero value), any
// other a word write of the number itself: the double is carried to the runner and rounded
// to a raw device value once, never passed through a two-decimal text first.
#include "devices/core/CHMIAction.h"

void WriteVarValue(CHMIChannelManager& manager, const IVariableLookup& variables, const CString& name,
                   double value);
