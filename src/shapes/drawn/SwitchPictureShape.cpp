/*
 * Builds switch symbols from a composite template and flips them by showing one child picture and
 * hiding the other. The on picture's visibility is the whole state: a release reads it through
 * IsOn and writes the opposite through ShowState. Copying, creating and loading replace the
 * children, so each of them also resets the two part finders.
 */
#include "shapes/drawn/SwitchPictureShape.h"

#include "korvane/QZShapeKinds.h"
#include "platform/archive/CArchive.h"

IMPLEMENT_SERIAL(CMySwitchShape1, CQZCompositeShape, 0)
IMPLEMENT_SERIAL(CMySwitchShape2, CQZCompositeShape, 0)
IMPLEMENT_SERIAL(CMySwitchShape3, CQZCompositeShape, 0)
REGISTER_SHAPE_KIND(CMySwitchShape1, CMySwitchShape1::kTypeId, 40, 40)
REGISTER_SHAPE_KIND(CMySwitchShape2, CMySwitchShape2::kTypeId, 40, 40)
REGISTER_SHAPE_KIND(CMySwitchShape3, CMySwitchShape3::kTypeId, 40, 40)

using hmishape::CTemplatePart;

CSwitchPictureShape::CSwitchPictureShape(UINT nType, UINT nTemplateId, const char* pszOnKey, const char* pszOffKey)
    : m_nTemplateId(nTemplateId), m_on(CTemplatePart::By::Key, pszOnKey), m_off(CTemplatePart::By::Key, pszOffKey)
{
    SetType(nType);
}

CSwitchPictureShape& CSwitchPictureShape::operator=(const CSwitchPictureShape& src)
{
    // The template id and the picture keys are not assigned here; they stay as the constructor set
    // them.
    CQZCompositeShape::operator=(src);
    ResetParts();
    return *this;
}

void CSwitchPictureShape::ResetParts()
{
    m_on.Reset();
    m_off.Reset();
}

BOOL CSwitchPictureShape::Create(const QZPRect& rc, CString strCaption)
{
    ResetParts();
    const BOOL bLoaded = hmishape::CreateFromTemplate(*this, rc, strCaption, m_nTemplateId);
    if (CQZDrawShape* off = GetOffShape())
        off->SetVisible(FALSE);
    OnStateShown(TRUE);
    return bLoaded;
}

void CSwitchPictureShape::Serialize(CArchive& ar)
{
    CQZCompositeShape::Serialize(ar);
    if (ar.IsLoading())
        ResetParts();
}

BOOL CSwitchPictureShape::IsOn()
{
    CQZDrawShape* on = GetOnShape();
    return on && on->IsVisible();
}

void CSwitchPictureShape::ShowState(BOOL bOn)
{
    CQZDrawShape* on = GetOnShape();
    CQZDrawShape* off = GetOffShape();
    // With one picture missing nothing changes, so the other is not hidden with nothing to take
    // its place.
    if (!on || !off)
        return;
    on->SetVisible(bOn);
    off->SetVisible(!bOn);
    OnStateShown(bOn);
}

BOOL CSwitchPictureShape::OnLButtonUp(UINT nFlags, const CPoint& pt)
{
    // The swap comes first, so the base handles the release with the new picture already showing.
    if (TakesClickAt(pt))
        ShowState(!IsOn());
    return CQZCompositeShape::OnLButtonUp(nFlags, pt);
}
