/*
 * Specialises the shared switch picture: the bar part is recoloured whenever a state is shown, and
 * a click counts only within the click part. Both parts are looked up by key through holders that
 * are reset together with the base's.
 */
#include "shapes/controls/MyNewSwitchShape.h"

#include "korvane/QZShapeKinds.h"

IMPLEMENT_SERIAL(CMyNewSwitchShape, CQZCompositeShape, 0)
REGISTER_SHAPE_KIND(CMyNewSwitchShape, CMyNewSwitchShape::kTypeId, 40, 40)

CMyNewSwitchShape::CMyNewSwitchShape() : CSwitchPictureShape(kTypeId, 134, "S_ON", "S_OFF")
{
}

CMyNewSwitchShape& CMyNewSwitchShape::operator=(const CMyNewSwitchShape& src)
{
    // The part holders stay out of the copy, so this shape does not take over those of src.
    CSwitchPictureShape::operator=(src);
    return *this;
}

void CMyNewSwitchShape::ResetParts()
{
    CSwitchPictureShape::ResetParts();
    m_bar.Reset();
    m_click.Reset();
}

BOOL CMyNewSwitchShape::TakesClickAt(const CPoint& pt)
{
    // Without a click part no point is accepted.
    CQZDrawShape* click = GetClickPart();
    return click && click->GetSnapRect().PtInRect(pt);
}

void CMyNewSwitchShape::OnStateShown(BOOL bOn)
{
    if (CQZDrawShape* bar = GetBarPart())
        bar->SetBkColor(bOn ? kOnColor : kOffColor);
}
