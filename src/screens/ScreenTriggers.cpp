// Screen triggers: conditions of one screen that, while they hold, run an assignment list at
// once and leave a script for the view's next refresh. Every evaluation fires every trigger
// whose condition holds (no edge detection). Also the display text of a variable reference.
#include "korvane/QZDrawHelper.h"
#include "screens/ExtDataModel.h"
#include "screens/ModelServices.h"

#include <algorithm>

void CExtDataModel::EvaluateScreenTriggers()
{
    if (m_listTriggers.empty() || m_bTriggersBusy)
        return;
    CScreenModelServices& services = ScreenModelServices();
    m_bTriggersBusy = 1;
    // An assignment list may run a script that touches the list; walk a copy of it.
    const CConditionObjList triggers = m_listTriggers;
    for (CConditionObj* t : triggers) {
        if (t->ConditionExpressionValue.IsEmpty())
            continue;
        CString cond(t->ConditionExpressionValue);
        cond.Trim();
        cond.MakeLower();
        CString text;
        if (services.GetTextVariableValue(cond, text))
            continue;
        double v = 0;
        if (!services.EvaluateExpression(cond, v))
            continue;
        const bool fires = (t->ConditionType == 0 && v == 1.0) || (t->ConditionType == 1 && v == 0.0);
        if (!fires)
            continue;
        if (!t->KeyScript.IsEmpty()) {
            CString script(t->KeyScript);
            script.Trim();
            services.SetPendingGlobalScript(script);
        }
        if (!t->ConditionDescription.IsEmpty())
            services.RunAssignmentScript(t->ConditionDescription);
    }
    m_bTriggersBusy = 0;
}

void CExtDataModel::AddTrigger(CConditionObj* pTrigger)
{
    if (pTrigger && std::find(m_listTriggers.begin(), m_listTriggers.end(), pTrigger) == m_listTriggers.end())
        m_listTriggers.push_back(pTrigger);
}

void CExtDataModel::RemoveTrigger(CConditionObj* pTrigger)
{
    auto it = std::find(m_listTriggers.begin(), m_listTriggers.end(), pTrigger);
    if (it == m_listTriggers.end())
        return;
    m_listTriggers.erase(it);
    delete pTrigger;
}

CConditionObj* CExtDataModel::FindTrigger(const CString& strCondition)
{
    for (CConditionObj* t : m_listTriggers)
        if (CQZDrawHelper::IsTwoStringEq(t->ConditionExpressionValue, strCondition))
            return t;
    return nullptr;
}

void CExtDataModel::RemoveAllTriggers()
{
    for (CConditionObj* t : m_listTriggers)
        delete t;
    m_listTriggers.clear();
}

CString CExtDataModel::GetTagDisplayText(const CString& strExpr)
{
    CString e(strExpr);
    e.Trim();
    e.MakeLower();
    if (e.IsEmpty())
        return "0.00";
    CScreenModelServices& services = ScreenModelServices();
    CString text;
    if (services.GetTextVariableValue(e, text))
        return text;
    double v = 0;
    services.EvaluateExpression(e, v);
    CString out;
    out.Format("%.2f", v);
    return out;
}
