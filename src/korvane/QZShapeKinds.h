#pragma once
// Shapes made from a type id alone. A shape class that the screen model makes by type id
// registers itself beside its class record, with the id and the default size the model gives
// it when the requested rectangle is too small to be meant (0 x 0: the requested rectangle
// always stands):
//
//     IMPLEMENT_SERIAL(CExtEllipseShape, CQZEllipseShape2, 0)
//     REGISTER_SHAPE_KIND(CExtEllipseShape, CExtEllipseShape::kTypeId, 160, 160)
//
// Type ids are not unique across classes: the busbars' port class shares 601 with the tank
// gauge, and two busbar classes share 709 and 710 with the dimension lines. Such a class
// registers nothing here; screens are loaded by class name (its class record serves that), and
// its id stays with the class the model makes for it. A second registration of a taken id is
// refused and kept in a list a test looks at, so the lookup never depends on link order.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

class CQZDrawShape;

struct CQZShapeKind {
    UINT nType = 0;
    const char* pszClassName = nullptr;
    // Null in a row of a class that is not part of the program yet.
    CQZDrawShape* (*pfnMake)() = nullptr;
    int nDefaultWidth = 0;
    int nDefaultHeight = 0;
    // A plain library rectangle or ellipse: the model strips its ports and gives it a thin
    // plain outline instead of the shape's own positioning.
    bool bPlainShape = false;
    // Sample data the model hands a new shape after naming it (charts).
    void (*pfnSample)(CQZDrawShape*) = nullptr;
};

// FALSE for id 0, a kind without maker, or an id another class has taken (the first stays).
BOOL QZRegisterShapeKind(const CQZShapeKind& kind);
// The registered kind of a type id, or null.
const CQZShapeKind* QZFindShapeKind(UINT nType);
// Every registered kind, by type id.
std::vector<CQZShapeKind> QZGetShapeKinds();
// "<class> <id>" of each refused registration; empty in a sound program.
std::vector<CString> QZGetRefusedShapeKinds();

template <class T>
CQZDrawShape* QZMakeShapeOf()
{
    return new T;
}

struct CQZShapeKindRegistration {
    explicit CQZShapeKindRegistration(const CQZShapeKind& kind) { QZRegisterShapeKind(kind); }
};

#define QZ_REGISTER_SHAPE_KIND_(cls, type, w, h, plain, sample)                                     \
    static const CQZShapeKindRegistration g_shapeKindOf##cls(                                      \
        CQZShapeKind{UINT(type), #cls, &QZMakeShapeOf<cls>, (w), (h), (plain), (sample)});
#define REGISTER_SHAPE_KIND(cls, type, w, h) QZ_REGISTER_SHAPE_KIND_(cls, type, w, h, false, nullptr)
#define REGISTER_PLAIN_SHAPE_KIND(cls, type, w, h) QZ_REGISTER_SHAPE_KIND_(cls, type, w, h, true, nullptr)
#define REGISTER_SHAPE_KIND_WITH_SAMPLE(cls, type, w, h, sample) \
    QZ_REGISTER_SHAPE_KIND_(cls, type, w, h, false, (sample))
