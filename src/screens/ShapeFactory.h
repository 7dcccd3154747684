#pragma once
// The table of shapes the screen model makes by type id. A row names the type id, the maker
// of the class (null while the class is not part of the player yet: the id then goes to the
// library's factory), the default size for a requested rectangle too small to be meant (0 x 0:
// the requested rectangle always stands) and the extra set-up after naming.
#include "platform/base/Types.h"

class CQZDrawShape;

struct CScreenShapeKind {
    UINT nType = 0;
    CQZDrawShape* (*pfnMake)() = nullptr;
    int nDefaultWidth = 0;
    int nDefaultHeight = 0;
    // Plain library rectangle and ellipse: no ports, property 1005, line width 1, pen style 1,
    // brush type 0 instead of UpdatePosition.
    bool bPlainShape = false;
    // Sample data after naming (charts).
    void (*pfnSample)(CQZDrawShape*) = nullptr;
};

// The row of a type id, or null when the id is none of the model's own.
const CScreenShapeKind* FindScreenShapeKind(UINT nType);
// Fills in (or replaces) the maker of a row, so that a shape class that joins the player later,
// or a test, can take its place in the table. FALSE for an id that has no row.
BOOL SetScreenShapeMaker(UINT nType, CQZDrawShape* (*pfnMake)(), void (*pfnSample)(CQZDrawShape*) = nullptr);
// Every type id of the table, in table order.
int GetScreenShapeKindCount();
const CScreenShapeKind& GetScreenShapeKindAt(int i);
