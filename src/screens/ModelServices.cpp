/*
 * Passes the screen model's questions on to the running application object, which each method
 * looks up again through GetQuillmarkApp. Callers reach the services through
 * ScreenModelServices(), whose pointer starts at a static default object and can be switched by
 * SetScreenModelServices. Without an application the evaluations and text lookups return FALSE,
 * the access check returns TRUE, and the script calls have no effect.
 */
#include "screens/ModelServices.h"

#include "app/Quillmark.h"
#include "korvane/QZDrawShape.h"
#include "screens/PropIds.h"

namespace {
CScreenModelServices g_appServices;
CScreenModelServices* g_pServices = &g_appServices;
}

CScreenModelServices& ScreenModelServices()
{
    return *g_pServices;
}

void SetScreenModelServices(CScreenModelServices* p)
{
    // The pointer is only borrowed, so whoever installs an object must pass null here before
    // destroying it.
    g_pServices = p ? p : &g_appServices;
}

BOOL CScreenModelServices::CheckShapeAccess(CQZDrawShape* pShape)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!pShape || !app)
        return TRUE;
    CString areas;
    pShape->GetPropStringValue(areas, screen_props::PID_ACCESS_AREAS);
    return app->CheckShapeAccessText(areas);
}

BOOL CScreenModelServices::EvaluateExpression(const CString& strExpr, double& dValue)
{
    // Cleared first, so a caller without an application reads 0.0 and not an old number.
    dValue = 0.0;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->EvaluateExpression(strExpr, &dValue) : FALSE;
}

BOOL CScreenModelServices::GetTextVariableValue(const CString& strName, CString& strText)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->GetTextVariableValue(strName, strText) : FALSE;
}

BOOL CScreenModelServices::EvaluateBound(CBoundExpression& expr, double& dValue)
{
    dValue = 0.0;
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->EvaluateBound(expr, &dValue) : FALSE;
}

BOOL CScreenModelServices::GetBoundText(CBoundExpression& expr, CString& strText)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->GetBoundText(expr, strText) : FALSE;
}

void CScreenModelServices::RunAssignmentScript(const CString& strScript)
{
    if (CQuillmarkApp* app = GetQuillmarkApp())
        app->RunAssignmentScript(strScript);
}

void CScreenModelServices::SetPendingGlobalScript(const CString& strScript)
{
    if (CQuillmarkApp* app = GetQuillmarkApp())
        app->m_strPendingGlobalScript = strScript;
}

CString CScreenModelServices::GetPendingGlobalScript()
{
    CQuillmarkApp* app = GetQuillmarkApp();
    return app ? app->m_strPendingGlobalScript : CString();
}
