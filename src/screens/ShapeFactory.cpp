// Shapes made by type id: the model's own kinds from the table below, every other id by the
// library's factory.
#include "screens/ShapeFactory.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZRectShape.h"
#include "screens/ExtDataModel.h"
#include "screens/PropIds.h"
#include "shapes/gauges/ExtEllipseShape.h"
#include "shapes/gauges/MyDeferentShape.h"

#include <new>

namespace {

template <class T>
CQZDrawShape* Make()
{
    return new T;
}

// Rows whose class is not in the player yet have no maker; they keep their place so that the
// class only has to be named here when it arrives (the default sizes are the model's, not the
// class's).
CScreenShapeKind g_kinds[] = {
    {601, nullptr, 80, 160},    // CQZPGaugeTankShape
    {602, nullptr, 240, 240},   // CQZPGaugeMultiPhaseEllipseShape
    {603, nullptr, 240, 240},   // CQZPGaugeKnobShape
    {604, nullptr, 70, 280},    // CQZPGaugeMultiPhaseBarShape
    {677, nullptr, 500, 320},   // CHMITimeChartShape, one sample series
    {802, nullptr, 120, 160},   // CAnchorShape
    {803, nullptr, 160, 160},   // CExtMeterShape
    {804, &Make<CExtEllipseShape>, 160, 160},
    {900, &Make<CQZRectShape>, 70, 40, true},
    {901, &Make<CQZEllipseShape2>, 70, 40, true},
    {8001, nullptr, 0, 0},      // CTankShape
    {8002, nullptr, 0, 0},      // CMyNewTankShape
    {8003, nullptr, 0, 0},      // CMotorShape
    {8004, nullptr, 160, 160},  // CMyPieProgressShape
    {8005, nullptr, 160, 160},  // CAnimatedLinkShape
    {8007, nullptr, 500, 320},  // CQZCpuUsageShape
    {8008, nullptr, 40, 40},    // CMySwitchShape1
    {8009, nullptr, 40, 40},    // CMyNewSwitchShape
    {8010, nullptr, 40, 40},    // CMySwitchShape2
    {8011, nullptr, 40, 160},   // CMyVertSliderShape
    {8012, nullptr, 160, 40},   // CMyHorzSliderShape
    {8013, nullptr, 500, 320},  // CMyPushChartShape, two lines and eight sample values
    {8014, &Make<CMyDeferentShape>, 240, 60},
    {8015, nullptr, 40, 40},    // CMySwitchShape3
};

} // namespace

const CScreenShapeKind* FindScreenShapeKind(UINT nType)
{
    for (const CScreenShapeKind& k : g_kinds)
        if (k.nType == nType)
            return &k;
    return nullptr;
}

BOOL SetScreenShapeMaker(UINT nType, CQZDrawShape* (*pfnMake)(), void (*pfnSample)(CQZDrawShape*))
{
    for (CScreenShapeKind& k : g_kinds)
        if (k.nType == nType) {
            k.pfnMake = pfnMake;
            k.pfnSample = pfnSample;
            return TRUE;
        }
    return FALSE;
}

int GetScreenShapeKindCount()
{
    return int(std::size(g_kinds));
}

const CScreenShapeKind& GetScreenShapeKindAt(int i)
{
    return g_kinds[i];
}

CQZDrawShape* CExtDataModel::DoCreateShapeByType(UINT nType, CRect& rc, CString strFile, CQZToolBoxItem*)
{
    if (nType == 0)
        return nullptr;
    const CScreenShapeKind* kind = FindScreenShapeKind(nType);
    if (!kind || !kind->pfnMake)
        return CQZDataModel::DoCreateShapeByType(nType, rc, strFile, nullptr);

    const POINT corner{rc.left, rc.top};
    QZPRect r(rc);
    r.NormalizeRect();
    const bool tooSmall = r.IsRectEmpty() || (r.Width() <= 10 && r.Height() < 20);
    if (tooSmall && kind->nDefaultWidth > 0 && kind->nDefaultHeight > 0) {
        const int w = kind->nDefaultWidth, h = kind->nDefaultHeight;
        r.SetRect(corner.x - w / 2, corner.y - h / 2, corner.x + w / 2, corner.y + h / 2);
    }

    CQZDrawShape* p = nullptr;
    try {
        p = kind->pfnMake();
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    if (!p)
        return nullptr;
    p->AddRef();
    p->Create(r, CString());
    if (kind->bPlainShape) {
        if (auto* ports = dynamic_cast<CQZDrawPortsShape*>(p))
            ports->RemoveAllPorts();
        p->PutPropBoolValue(screen_props::PID_PLAIN_SHAPE, TRUE);
        p->SetLineWidth(1);
        p->SetPenStyle(1);
        p->SetBrushType(0);
    } else {
        p->UpdatePosition();
    }
    p->SetObjectCaption(GetUniqueCaption(p->GetType()));
    p->SetObjectName(GetUniqueName(p->GetType()));
    if (kind->pfnSample)
        kind->pfnSample(p);
    // A new shape takes its first bound value even when it equals what it shows.
    p->SetForceUpdate(TRUE);
    return p;
}

void CExtDataModel::DoInitCreateShape(CQZDrawShape* pShape)
{
    CQZDataModel::DoInitCreateShape(pShape);
}

CQZCompositeShape* CExtDataModel::DoCreateCompositeShapeByType(UINT nType, CRect& rc, void*, CString strFile, UINT,
                                                              CQZToolBoxItem* pItem)
{
    // The library offers no composite factory of its own: a composite by type id is what its
    // shape factory makes for that id, when that is a composite.
    CQZDrawShape* p = CQZDataModel::DoCreateShapeByType(nType, rc, strFile, pItem);
    if (auto* comp = dynamic_cast<CQZCompositeShape*>(p))
        return comp;
    if (p)
        p->Release();
    return nullptr;
}
