#pragma once
// The table of shapes the screen model makes by type id: the kinds the shape classes register
// beside themselves (korvane/QZShapeKinds.h) and, for the model's ids whose class is not part of
// the player yet, a row without maker that keeps the id's default size (the id then goes to the
// library's factory). A row names the type id, the class, its maker, the default size for a
// requested rectangle too small to be meant (0 x 0: the requested rectangle always stands) and
// the extra set-up after naming.
#include "korvane/QZShapeKinds.h"

using CScreenShapeKind = CQZShapeKind;

// The row of a type id, or null when the id is none of the model's own.
const CScreenShapeKind* FindScreenShapeKind(UINT nType);
// Fills in (or replaces) the maker of a row, so that a test can stand in for a class that has
// not joined the player. FALSE for an id that has no row.
BOOL SetScreenShapeMaker(UINT nType, CQZDrawShape* (*pfnMake)(), void (*pfnSample)(CQZDrawShape*) = nullptr);
// Every type id of the table, by id.
int GetScreenShapeKindCount();
const CScreenShapeKind& GetScreenShapeKindAt(int i);
// The rows kept for classes not in the player yet, as written.
int GetAwaitedShapeKindCount();
const CScreenShapeKind& GetAwaitedShapeKindAt(int i);
