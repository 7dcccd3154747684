/*
 * Registers the two-image box with the archive under its class name.
 */
#include "shapes/gauges/HMITwoImageBox.h"

#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CHMITwoImageBox, CQZRectShape, 0)
