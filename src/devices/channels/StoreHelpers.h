#pragma once
// Shared checks of the device configuration's readers.
#include "platform/archive/CArchive.h"

// A count read from a file that cannot be right (negative) ends the load as a bad record,
// naming the field.
void CheckStoredCount(CArchive& ar, int count, const char* field);
