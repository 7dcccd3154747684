// Shape events of a running screen: double click, right-button release, mouse move, mouse
// down and button click each run the shape's assignment list and then its script, on the
// script engine of the event:
//
//   event                 assignment list  script  engine  signature (2304)
//   double click          2196             2197    1004    asked
//   right-button release  2200             2201    1005    asked
//   mouse move            2192             2193    1006    -
//   button click          2198             2199    1007    -
//   mouse down            2194             2195    1008    -
#include "screens/QuillmarkView.h"

#include "app/Quillmark.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"
#include "screens/PropIds.h"
#include "screens/ViewWriteRules.h"

using namespace screen_props;

void CQuillmarkView::RunShapeEvent(CQZDrawShape* pShape, int nAssignProp, int nScriptProp, int nEventId,
                                   BOOL bSignature)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    if (bSignature) {
        BOOL bSign = FALSE;
        pShape->GetPropBoolValue(bSign, PID_NEEDS_SIGNATURE);
        CQuillmarkApp* app = GetQuillmarkApp();
        if (bSign && (!app || !app->CheckSignature()))
            return;
    }
    if (pShape->FindProperty(nAssignProp)) {
        CString list;
        pShape->GetPropStringValue(list, nAssignProp);
        RunAssignments(pShape, list);
    }
    CString script;
    pShape->GetPropStringValue(script, nScriptProp);
    CString trimmed(script);
    trimmed.Trim();
    if (!trimmed.IsEmpty())
        RunShapeScript(nEventId, pShape->GetKeyId1(), pShape, script, TRUE);
}

void CQuillmarkView::DoEventDoubleClickOnShape(CQZDrawShape* pShape)
{
    RunShapeEvent(pShape, PID_DBLCLICK_ASSIGN, PID_DBLCLICK_SCRIPT, QM_EVENT_SHAPE_DBLCLICK, TRUE);
}

void CQuillmarkView::DoEventRButtonUpOnShape(CQZDrawShape* pShape)
{
    RunShapeEvent(pShape, PID_RBUTTON_ASSIGN, PID_RBUTTON_SCRIPT, QM_EVENT_SHAPE_RBUTTON, TRUE);
}

void CQuillmarkView::DoEventMouseMoveOnShape(CQZDrawShape* pShape)
{
    RunShapeEvent(pShape, PID_MOVE_ASSIGN, PID_MOVE_SCRIPT, QM_EVENT_SHAPE_MOUSEMOVE, FALSE);
}

void CQuillmarkView::DoEventAtAllGeometryDown(CQZDrawShape* pShape, const int&, const CString&)
{
    RunShapeEvent(pShape, PID_DOWN_ASSIGN, PID_DOWN_SCRIPT, QM_EVENT_SHAPE_MOUSEDOWN, FALSE);
}

void CQuillmarkView::DoButtonClickEvent(CQZDrawShape* pShape, const int&)
{
    if (pShape)
        OnButtonClick(pShape);
}

void CQuillmarkView::OnButtonClick(CQZDrawShape* pShape)
{
    RunShapeEvent(pShape, PID_BUTTON_ASSIGN, PID_BUTTON_SCRIPT, QM_EVENT_SHAPE_BUTTON, FALSE);
}

void CQuillmarkView::OnTextEntered(CQZDrawShape* pShape, const CString&, const CString&)
{
    OnButtonClick(pShape);
}

// An assignment list keeps the text as written: targets are found without regard to case and
// expressions are lower-cased by the evaluation, so only text values see the case, and they
// keep it.
void CQuillmarkView::RunAssignments(CQZDrawShape* pShape, const CString& strList)
{
    if (!pShape || !ScreenModelServices().CheckShapeAccess(pShape))
        return;
    CString list(strList);
    list.Trim();
    CQuillmarkApp* app = GetQuillmarkApp();
    if (list.IsEmpty() || !app)
        return;
    CHMINameValueArray statements;
    CQuillmarkApp::ParseAssignmentScript(list, statements);
    CExtDataModel* model = GetModel();
    CQZCompList changed;
    changed.reserve(10);
    for (const CHMINameValue& s : statements) {
        if (s.m_strName.IsEmpty() || s.m_strValue.IsEmpty())
            continue;
        CParamObj* p = app->FindParam(s.m_strName);
        if (!p)
            continue;
        if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) {
            variable_store::StoreText(p, view_writes::Unquote(s.m_strValue));
        } else {
            double v = 0.0;
            if (!ScreenModelServices().EvaluateExpression(s.m_strValue, v))
                continue;
            variable_store::StoreNumber(p, v, TRUE);
        }
        if (model)
            model->UpdateShapesForTag(s.m_strName, p->dCurValue, changed);
        changed.push_back(pShape);
    }
    RedrawChanged(changed);
}
