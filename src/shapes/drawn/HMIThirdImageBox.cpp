/*
 * Registers the three-image box for serialization by class name, with schema 0.
 */
#include "shapes/drawn/HMIThirdImageBox.h"

#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CHMIThirdImageBox, CQZRectShape, 0)
