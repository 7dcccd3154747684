// Shapes made by type id: the kinds the shape classes register (korvane/QZShapeKinds.h), the
// defaults of the model's ids whose class is not in the player yet, and every other id by the
// library's factory.
#include "screens/ShapeFactory.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDrawHelper.h"
#include "screens/ExtDataModel.h"
#include "screens/PropIds.h"

#include <algorithm>
#include <new>

namespace {

// The model's ids whose class has not joined the player: they keep their default size here
// until the class registers itself (and its row goes). The sizes are the model's, not the
// class's.
constexpr CScreenShapeKind kAwaited[] = {
    {677, "CHMITimeChartShape", nullptr, 500, 320},  // with one sample series
    {8007, "CQZCpuUsageShape", nullptr, 500, 320},
    {8013, "CMyPushChartShape", nullptr, 500, 320},  // with two lines and eight sample values
};

// The registered kinds and the awaited rows, by type id; built once, after every static
// registration has run. Tests replace makers in it (SetScreenShapeMaker).
std::vector<CScreenShapeKind>& Kinds()
{
    static std::vector<CScreenShapeKind> kinds = [] {
        std::vector<CScreenShapeKind> v = QZGetShapeKinds();
        for (const CScreenShapeKind& k : kAwaited)
            if (!QZFindShapeKind(k.nType))
                v.push_back(k);
        std::sort(v.begin(), v.end(), [](const auto& a, const auto& b) { return a.nType < b.nType; });
        return v;
    }();
    return kinds;
}

} // namespace

const CScreenShapeKind* FindScreenShapeKind(UINT nType)
{
    for (const CScreenShapeKind& k : Kinds())
        if (k.nType == nType)
            return &k;
    return nullptr;
}

BOOL SetScreenShapeMaker(UINT nType, CQZDrawShape* (*pfnMake)(), void (*pfnSample)(CQZDrawShape*))
{
    for (CScreenShapeKind& k : Kinds())
        if (k.nType == nType) {
            k.pfnMake = pfnMake;
            k.pfnSample = pfnSample;
            return TRUE;
        }
    return FALSE;
}

int GetScreenShapeKindCount()
{
    return int(Kinds().size());
}

const CScreenShapeKind& GetScreenShapeKindAt(int i)
{
    return Kinds()[size_t(i)];
}

int GetAwaitedShapeKindCount()
{
    return int(std::size(kAwaited));
}

const CScreenShapeKind& GetAwaitedShapeKindAt(int i)
{
    return kAwaited[i];
}

CQZDrawShape* CExtDataModel::DoCreateShapeByType(UINT nType, CRect& rc, CString strFile, CQZToolBoxItem*)
{
    if (nType == 0)
        return nullptr;
    const CScreenShapeKind* kind = FindScreenShapeKind(nType);
    if (!kind || !kind->pfnMake)
        return CQZDataModel::DoCreateShapeByType(nType, rc, strFile, nullptr);

    QZPRect r(rc);
    r.NormalizeRect();
    if (kind->nDefaultWidth > 0 && kind->nDefaultHeight > 0)
        r = CQZDrawHelper::PlaceAtOwnSize(rc, kind->nDefaultWidth, kind->nDefaultHeight);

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
