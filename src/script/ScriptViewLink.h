#pragma once
// What the script objects need of the screen view they are bound to. The run-time view
// implements it; tests use small stand-ins. Every operation has a harmless default, so a view
// can offer them one by one.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <vector>

class CQZDrawShape;
class CQZDataModel;
class CQZPCanvasCore;
class CParamObj;

// Kinds of the handles that the script objects hand out (automation::HandleRegistry)
enum : unsigned {
    QM_HANDLE_SHAPE = 1,
    QM_HANDLE_TREE_ITEM = 4, // an item of a tree shape's tree
    QM_HANDLE_VARIABLE = 5,
};

class CScriptViewLink {
public:
    virtual ~CScriptViewLink() = default;

    // The screen model the view shows, and the canvas that shows it
    virtual CQZDataModel* GetModel() { return nullptr; }
    virtual CQZPCanvasCore* GetCanvas() { return nullptr; }
    // What the operator last typed into an input shape at run time
    virtual CString GetRunTimeInputText() { return CString(); }
    // TRUE when the shape is alive and reachable from this view's screen (shape list, children
    // of composites, links, ports, background layer)
    virtual BOOL IsShapeOnScreen(const CQZDrawShape* shape) { return FALSE; }
    // The run-time shape under a key (blanks trimmed, compared lower-cased); null when none
    virtual CQZDrawShape* FindRuntimeShape(const CString& key) { return nullptr; }
    virtual CQZDrawShape* FindShapeByID(UINT id) { return nullptr; }
    // A script loaded another screen file into the model: the view takes the new shapes into
    // its run-time set and key map (the engine that runs stays)
    virtual void OnScreenReplaced() {}
    // The screen written as SVG with its preview page (FALSE when the file could not be
    // written), and the path of the screen file the view's document shows ("" for none)
    virtual BOOL ExportSvg(const CString& path) { return FALSE; }
    virtual CString GetWindowFile() { return CString(); }

    // Script objects and engines: the view closes its engines (deferred for one that runs)
    // and builds its script objects again, so the next run sees the current variables
    virtual void CloseScriptEngines() {}
    virtual void BuildScriptObjects() {}

    // Refresh: bound shapes, pending global script, animation lists
    virtual void RefreshFromData() {}
    // Refreshes the shapes bound to the variable; the shapes that changed go to changed
    virtual void UpdateShapesForTag(CParamObj* param, std::vector<CQZDrawShape*>& changed) {}
    virtual void UpdateVisibleShapes(const std::vector<CQZDrawShape*>& shapes) {}

    // Canvas
    virtual BOOL IsLockUpdate() { return FALSE; }
    virtual void LockUpdate(BOOL lock) {}
    virtual void InvalidateRectExtend(const RECT& rect) {}
    virtual void HideAllScrollBars() {}
    virtual double GetGaugeCurrentValue(CQZDrawShape* shape) { return 0.0; }
    virtual void SetGaugeCurrentValue(CQZDrawShape* shape, double value) {}
    virtual void ConvertToMapLog(double& value, int& n, BOOL flag) {}
    virtual void StartFlashTimer(CQZDrawShape* shape) {}

    // Page timers
    virtual int GetTimer1Runs() { return 0; }
    virtual void SetTimer1Runs(int n) {}
    virtual double GetTimer1Step() { return 0.0; }
    virtual void SetTimer1Step(double d) {}
    virtual double GetTimer2Step() { return 0.0; }
    virtual void SetTimer2Step(double d) {}

    virtual void PrintPage() {}
    // The print preview of the page (returns when it has closed)
    virtual void PrintPreview() {}

    // Popup screens: the screen file shown as a modal popup over this view (returns when the
    // popup has closed), and the end of the popup dialog this view sits in (none: nothing)
    virtual void ShowPopupScreen(const CString& path, const CString& title, int cx, int cy) {}
    virtual void CloseParentDialog() {}
};

// What xmain needs of its view beyond the screen: the main frame's device write and the list
// chooser of recipes and screen files
class CScriptAppLink {
public:
    virtual ~CScriptAppLink() = default;
    // The value goes to the variable's device as a write request (nothing without a main frame)
    virtual void WriteVarValue(const CString& name, double value) {}
    // The list chooser: TRUE on OK with the chosen item in selection (preset with preselect)
    virtual BOOL SelectFromList(const std::vector<CString>& items, const CString& preselect, CString& selection)
    {
        return FALSE;
    }
    // TRUE when the shape is alive on one of the open screens; its access list (areas
    // separated by ",") goes to accessList
    virtual BOOL FindShapeOnOpenScreens(const CQZDrawShape* shape, CString& accessList) { return FALSE; }
};
