// Writes of project variables from the shapes of a running screen: the set and reset actions,
// numbers and texts the operator entered, texts picked from list shapes, dragged sliders,
// two-value shapes and the mirror of motion shapes. Each changes the variable held by the
// application (no device write) and then brings the screen up to date.
#include "screens/QuillmarkView.h"

#include "app/Quillmark.h"
#include "korvane/QZDrawHelper.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/MotionShapes.h"
#include "screens/PropIds.h"
#include "screens/ViewWriteRules.h"

#include <cmath>
#include <optional>

using namespace screen_props;

// ---------------------------------------------------------------------------------------------
// Finding the variable a shape names

namespace view_writes {

// The trim comes before both tests, so a name made of blanks counts as empty and the text of
// kNoVariable with blanks around it still stands for no variable. Callers take null as nothing to
// write and end there.
CParamObj* FindNamedVariable(const CString& strName)
{
    CString name(strName);
    name.Trim();
    if (name.IsEmpty() || name == kNoVariable)
        return nullptr;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->FindParam(name) : nullptr;
}

CString Unquote(const CString& strText)
{
    CString t(strText);
    // Only the outermost pair goes: a text of length n keeps the n - 2 characters from index 1, so
    // "12" with its quotes, four characters, becomes the two characters 12.
    if (CQuillmarkApp::IsQuoted(t))
        t = t.Mid(1, t.GetLength() - 2);
    return t;
}

} // namespace view_writes

using namespace view_writes;
using namespace variable_store;

namespace {

// The variables a dragged or two-value shape edits: its third key, one name or two joined by
// ";". Empty texts stand for no variable.
void ShapeVariableNames(CQZDrawShape* pShape, CString& first, CString& second)
{
    // Both results are emptied first, so a key that cannot be split leaves no name from an earlier
    // use in them.
    first.Empty();
    second.Empty();
    CString key = pShape->GetKeyId3();
    key.Trim();
    if (key.Find(';') < 0) {
        first = key;
    } else {
        CStringArray parts;
        // "A;B" gives A and B, and further parts are ignored. A result of 1 or less leaves both
        // names empty although the key holds a separator.
        if (QZStringToStringArray(key, ";", parts) > 1) {
            first = parts[0];
            second = parts[1];
        }
    }
    // The parts are trimmed again because the first trim reached only the ends of the key: "A ; B"
    // must give A and B without blanks.
    first.Trim();
    second.Trim();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Shared steps

BOOL CQuillmarkView::MayOperate(CQZDrawShape* pShape)
{
    // Access is tested first, so CheckSignature is reached only for a shape that passed it and
    // carries the signature flag. A null shape leaves bSign FALSE. When a signature is needed but
    // no application is there, the answer is FALSE.
    if (!ScreenModelServices().CheckShapeAccess(pShape))
        return FALSE;
    BOOL bSign = FALSE;
    if (pShape)
        pShape->GetPropBoolValue(bSign, PID_NEEDS_SIGNATURE);
    if (!bSign)
        return TRUE;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app && app->CheckSignature();
}

void CQuillmarkView::RedrawChanged(const CQZCompList& list)
{
    if (list.empty())
        return;
    // The lock is lifted for this one update and then put back as it was found, so a caller that
    // holds the canvas locked still holds it afterwards.
    const BOOL wasLocked = m_canvas.IsLockUpdate();
    m_canvas.LockUpdate(FALSE);
    m_canvas.UpdateVisibleShapes(list, CPoint(0, 0));
    m_canvas.LockUpdate(wasLocked);
}

namespace {
// Each part has its own busy flag: while event scripts run, a write made by one of them does not
// start them again here, yet the screen triggers are still evaluated unless they are busy
// themselves. Scripts go first, so the triggers see what the scripts stored.
void RunConditionsAndTriggers(CExtDataModel* model)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (app && !app->m_bEventScriptsRunning)
        app->RunEventScripts();
    if (model && !model->m_bTriggersBusy)
        model->EvaluateScreenTriggers();
}
} // namespace

// Runs after the value is stored, with a shape that the callers have tested for null. The shape
// joins the list last and without a condition, so it is redrawn even when the refresh pass did not
// report it.
void CQuillmarkView::AfterShapeWrite(CQZDrawShape* pShape, const CString& strName, double dValue)
{
    CExtDataModel* model = GetModel();
    RunConditionsAndTriggers(model);
    CQZCompList changed;
    changed.reserve(10);
    if (model)
        model->UpdateShapesForTag(strName, dValue, changed);
    OnButtonClick(pShape);
    changed.push_back(pShape);
    RedrawChanged(changed);
}

// ---------------------------------------------------------------------------------------------
// The four writers of the click actions

void CQuillmarkView::SetVariable(CQZDrawShape* pShape, const CString& strName)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    CParamObj* p = FindNamedVariable(strName);
    if (!p || !GetQuillmarkApp())
        return;
    // The function edits the one field that fits the value's type and returns the same state as a
    // number: a BOOL that was TRUE becomes FALSE and gives 0.0, a string becomes "1" and gives
    // 1.0. For another type it changes nothing and returns no number.
    StoreByType(p, [](QZ_VALUE& value) -> std::optional<double> {
        switch (value.GetType()) {
        case QZ_VALUE::QZ_VT_BOOL:
            // Setting a switch flips it: the same button turns it on and off
            value.m_bValue = value.m_bValue ? FALSE : TRUE;
            return value.m_bValue ? 1.0 : 0.0;
        case QZ_VALUE::QZ_VT_STRING: value.m_strValue = "1"; return 1.0;
        case QZ_VALUE::QZ_VT_INT: value.m_nValue = 1; return 1.0;
        case QZ_VALUE::QZ_VT_FLOAT: value.m_fValue = 1.0f; return 1.0;
        case QZ_VALUE::QZ_VT_DOUBLE: value.m_dValue = 1.0; return 1.0;
        default: return std::nullopt;
        }
    });
    // FindNamedVariable trimmed only its own copy, so the name is trimmed again for the refresh
    // pass. The value passed on is read from the variable after the store.
    CString name(strName);
    name.Trim();
    AfterShapeWrite(pShape, name, p->dCurValue);
}

void CQuillmarkView::ResetVariable(CQZDrawShape* pShape, const CString& strName)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    CParamObj* p = FindNamedVariable(strName);
    if (!p || !GetQuillmarkApp())
        return;
    StoreByType(p, [](QZ_VALUE& value) -> std::optional<double> {
        switch (value.GetType()) {
        // A reset switch is off, whatever it was before
        case QZ_VALUE::QZ_VT_BOOL: value.m_bValue = FALSE; return 0.0;
        // A reset string becomes empty, not "0", while the number returned for it is 0.0.
        case QZ_VALUE::QZ_VT_STRING: value.m_strValue.Empty(); return 0.0;
        case QZ_VALUE::QZ_VT_INT: value.m_nValue = 0; return 0.0;
        case QZ_VALUE::QZ_VT_FLOAT: value.m_fValue = 0.0f; return 0.0;
        case QZ_VALUE::QZ_VT_DOUBLE: value.m_dValue = 0.0; return 0.0;
        default: return std::nullopt;
        }
    });
    CString name(strName);
    name.Trim();
    name.MakeLower();
    AfterShapeWrite(pShape, name, p->dCurValue);
}

void CQuillmarkView::WriteVariableText(CQZDrawShape* pShape, const CString& strName, const CString& strText)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    CParamObj* p = FindNamedVariable(strName);
    // A text that StoreText turns down ends the write here, before scripts, the click handler or a
    // redraw.
    if (!p || !StoreText(p, Unquote(strText)))
        return;
    CString name(strName);
    name.Trim();
    AfterShapeWrite(pShape, name, p->dCurValue);
}

void CQuillmarkView::WriteVariableNumber(CQZDrawShape* pShape, const CString& strName, const double& dValue)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    CParamObj* p = FindNamedVariable(strName);
    if (!p)
        return;
    StoreNumber(p, dValue, FALSE);
    CString name(strName);
    name.Trim();
    AfterShapeWrite(pShape, name, p->dCurValue);
}

// ---------------------------------------------------------------------------------------------
// Texts from edit and list shapes

void CQuillmarkView::WriteEnteredText(CQZDrawShape* pShape, const CString& strName, const CString& strText)
{
    // Unlike AfterShapeWrite, this refreshes the shapes before the scripts and triggers run and
    // does not call OnButtonClick; each caller adds its own follow-up.
    CParamObj* p = FindNamedVariable(strName);
    if (!p || !StoreText(p, Unquote(strText)))
        return;
    CExtDataModel* model = GetModel();
    CQZCompList changed;
    changed.reserve(10);
    if (model)
        model->UpdateShapesForTag(strName, p->dCurValue, changed);
    RunConditionsAndTriggers(model);
    (void)pShape;  // redrawn with the rest only when the refresh pass changed it
    RedrawChanged(changed);
}

void CQuillmarkView::DoAfterTextEnter(CQZDrawShape* pShape, const CString& strText)
{
    if (!pShape || !MayOperate(pShape))
        return;
    CString name = pShape->GetKeyId3();
    name.Trim();
    // WriteEnteredText reports nothing back, so OnTextEntered runs even when the name is unknown
    // or the text was refused. It gets the text as entered, with any quotes.
    WriteEnteredText(pShape, name, strText);
    OnTextEntered(pShape, name, strText);
}

void CQuillmarkView::DoClickOnTextItem(CQZDrawShape* pShape, const CString& strText)
{
    CExtDataModel* model = GetModel();
    // Design mode and a null shape are ruled out before MayOperate, which can go as far as a
    // signature check.
    if ((model && model->IsDesignMode()) || !pShape || !MayOperate(pShape))
        return;
    CString key = pShape->GetKeyId3();
    key.Trim();
    // An empty key also skips OnButtonClick; a key that names no known variable does not.
    if (key.IsEmpty())
        return;
    WriteEnteredText(pShape, key, strText);
    OnButtonClick(pShape);
}

// ---------------------------------------------------------------------------------------------
// Values of motion, slider and two-value shapes

void CQuillmarkView::MirrorShapeValue(const CString& strName, const double& dValue)
{
    // There is no shape here, so nothing is checked for access or redrawn: the number is stored,
    // then scripts and triggers run.
    CParamObj* p = FindNamedVariable(strName);
    if (!p)
        return;
    StoreNumber(p, dValue, TRUE);
    RunConditionsAndTriggers(GetModel());
}

void CQuillmarkView::DoEventDragSlider(CQZDrawShape* pShape, const double& dValue)
{
    if (!pShape || !MayOperate(pShape))
        return;
    CExtDataModel* model = GetModel();
    CString name, unused;
    // A slider edits one variable: of a key "A;B" it takes A and drops B.
    ShapeVariableNames(pShape, name, unused);
    CParamObj* p = FindNamedVariable(name);
    CQZCompList changed;
    changed.reserve(10);
    if (auto* path = dynamic_cast<CQZPMovePathShape*>(pShape)) {
        CQZDrawShape* moving = path->GetMovingShape();
        // Without a moving shape the drag ends before the store, even if the variable is known.
        if (!moving)
            return;
        // The area covers the shape's previous and present place, so that invalidating it also
        // clears the spot the shape has left.
        const QZPRect region = CQZDrawHelper::GetMaxRectExt(moving->GetPrevRect(), moving->GetBoundRect());
        if (p) {
            StoreNumber(p, dValue, TRUE);
            if (model)
                model->UpdateShapesForTag(name, p->dCurValue, changed);
            changed.push_back(pShape);
            RedrawChanged(changed);
            return;
        }
        // With no variable to store, only the area of the movement is repainted. LockUpdate hands
        // back the earlier state, which is restored below.
        const BOOL wasLocked = m_canvas.LockUpdate(FALSE);
        m_canvas.InvalidateRectExtend(region);
        m_canvas.LockUpdate(wasLocked);
        return;
    }
    // The shape is listed before the variable is looked at, so a slider without one is still
    // redrawn.
    changed.push_back(pShape);
    if (p) {
        StoreNumber(p, dValue, TRUE);
        if (model)
            model->UpdateShapesForTag(name, p->dCurValue, changed);
    }
    RedrawChanged(changed);
}

void CQuillmarkView::DoEventSecondValue(CQZDrawShape* pShape, const double& dFirst, const double& dSecond)
{
    if (!pShape || !MayOperate(pShape))
        return;
    CQZCompList changed;
    changed.reserve(10);
    changed.push_back(pShape);
    CString first, second;
    ShapeVariableNames(pShape, first, second);
    CParamObj* p1 = FindNamedVariable(first);
    CParamObj* p2 = FindNamedVariable(second);
    if (p1)
        StoreNumber(p1, dFirst, TRUE);
    if (p2)
        StoreNumber(p2, dSecond, TRUE);
    // One of the two is known here, so when p1 is null the expressions below read p2, which cannot
    // be null.
    if (p1 || p2)
        if (CExtDataModel* model = GetModel())
            model->UpdateShapesForTag(p1 ? first : second, p1 ? p1->dCurValue : p2->dCurValue, changed);
    RedrawChanged(changed);
}
