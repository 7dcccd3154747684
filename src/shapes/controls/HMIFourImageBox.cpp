/*
 * Registers the four-image box for creation by name from an archive.
 */
#include "shapes/controls/HMIFourImageBox.h"

#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CHMIFourImageBox, CQZRectShape, 0)
