#pragma once
// What the screen model asks of the application: rights, evaluation of expressions, text
// variables, assignment lists and the pending global script. The default goes to the running
// application object; without one (tools that only read screen files) nothing evaluates and
// every shape may be operated. Tests and popups may install another.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CBoundExpression;
class CQZDrawShape;

class CScreenModelServices {
public:
    virtual ~CScreenModelServices() = default;
    // TRUE for a null shape, with no current user or the built-in user; otherwise whether one
    // of the areas of property 2301 belongs to the current user.
    virtual BOOL CheckShapeAccess(CQZDrawShape* pShape);
    // The application's expression evaluation (trims, lower-cases; 0 and FALSE on failure).
    virtual BOOL EvaluateExpression(const CString& strExpr, double& dValue);
    // TRUE with the text when the name is that of a text variable.
    virtual BOOL GetTextVariableValue(const CString& strName, CString& strText);
    // The same two answers for an expression the screen keeps compiled (app/BoundExpression.h):
    // what the refresh pass asks on every pass.
    virtual BOOL EvaluateBound(CBoundExpression& expr, double& dValue);
    virtual BOOL GetBoundText(CBoundExpression& expr, CString& strText);
    virtual void RunAssignmentScript(const CString& strScript);
    virtual void SetPendingGlobalScript(const CString& strScript);
    virtual CString GetPendingGlobalScript();
};

// The services in effect; never null.
CScreenModelServices& ScreenModelServices();
// Installs other services (not owned); null restores the application's.
void SetScreenModelServices(CScreenModelServices* p);
