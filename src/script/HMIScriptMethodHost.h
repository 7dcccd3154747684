#pragma once
// CHMIScriptMethodHost: the script object "app" of one screen view. Its dispatch map has 598
// methods whose DISPIDs are their positions. The run-time entries (variables, refresh, shape
// values, screens, timers, users, sounds, folders, messages, events: 520-598) live in
// HMIScriptMethodHost.cpp; the entries on the screen's shapes (lookup, properties, geometry,
// points, links, selection, adding and removing) in HMIScriptMethodHostDiagram.cpp; the view,
// zoom and canvas settings in HMIScriptMethodHostCanvas.cpp, the model's editing and page
// settings in HMIScriptMethodHostModel.cpp and the view's commands (drawing tools, arrange,
// export, preview) in HMIScriptMethodHostCommands.cpp.
//
// Shapes cross as handles (HandleRegistry); a shape's handle is forgotten when the shape dies,
// so a stale handle resolves to nothing and is never followed. Copies a script makes
// (CloneShape) belong to this object until it places them or it ends.
#include "app/Quillmark.h"
#include "platform/automation/Dispatch.h"
#include "korvane/QZDrawShape.h"
#include "script/ScriptViewLink.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

class CQZCompositeShape;
class CQZScriptView;
class CQZToolBoxPage;

class CHMIScriptMethodHost : public automation::DispatchObject<CHMIScriptMethodHost> {
public:
    static constexpr const char* kProgID = "Marrowgate.HMIScriptMethodHost";
    static constexpr int kEntryCount = 598;

    CHMIScriptMethodHost();
    static const automation::DispatchMap<CHMIScriptMethodHost>& Map();
    QString GetTypeName() override { return QStringLiteral("CHMIScriptMethodHost"); }

    // The view binds the object before every run; null unbinds
    void Bind(CScriptViewLink* view)
    {
        m_pView = view;
        m_pModel = view ? view->GetModel() : nullptr;
    }
    BOOL IsBound() const { return m_pView != nullptr; }
    // The application (the running one unless a test sets another)
    void SetApplication(CQuillmarkApp* app) { m_pApp = app; }
    CQuillmarkApp* App() const { return m_pApp ? m_pApp : GetQuillmarkApp(); }

    // Handles: a shape of the bound screen, a variable of the project
    CQZDrawShape* ResolveShape(LONG handle) const;
    LONG ShapeHandle(CQZDrawShape* shape) const;
    CParamObj* ResolveVariable(LONG handle) const;
    static LONG VariableHandle(CParamObj* param);

    CQZDataModel* m_pModel = nullptr;
    CScriptViewLink* m_pView = nullptr;
    std::vector<POINT> m_arPoints;

    ~CHMIScriptMethodHost() override;
    CQZPCanvasCore* Canvas() const { return m_pView ? m_pView->GetCanvas() : nullptr; }
    // The bound view's canvas when it is the library's scriptable view (null otherwise)
    CQZScriptView* ScriptView() const;
    // A live shape this object made and still holds off the screen (null for any other)
    CQZDrawShape* ResolveOffScreen(LONG handle) const;
    // The shape after the kind test of T (null when it fails)
    template <class T> T* ResolveAs(LONG handle) const { return dynamic_cast<T*>(ResolveShape(handle)); }

    // ---- 1-98 shape lookup, single-shape operations, points, user properties, links, adding
    LONG Test(const CString& text);
    void NewMethod(const CString& text);
    LONG GetCanvasWidth();
    LONG GetCanvasHeight();
    LONG AddShapeWithoutUndo(LONG shape);
    LONG FindShapeWithKey1(const CString& key);
    LONG FindShapeWithKey2(const CString& key);
    LONG FindShapeWithKey3(const CString& key);
    LONG FindShapeWithKeyInComp1(LONG comp, const CString& key);
    LONG FindShapeWithKeyInComp2(LONG comp, const CString& key);
    LONG FindShapeWithKeyInComp3(LONG comp, const CString& key);
    void RotateFromCenter(LONG shape, int angle);
    void MoveCenterTo(LONG shape, LONG x, LONG y);
    void ScaleFromCenter(LONG shape, double fx, double fy);
    void UpdateControl(LONG shape);
    CString GetRunTimeInputText();
    void SetFocusOnShape(LONG shape);
    LONG GetShapeType(LONG shape);
    CString GetCurrentText(LONG shape);
    void SetCurrentText(LONG shape, const CString& text);
    BOOL IsOstrelShape(LONG shape);
    LONG GetOstrelFocusShape();
    void SetShapeDimension(LONG shape, LONG first, LONG second);
    BOOL GetShapeShowLabelAtFirst(LONG shape);
    void SetShapeShowLabelAtFirst(LONG shape, BOOL flag);
    BOOL GetShapeWithLabelShow(LONG shape);
    void SetShapeWithLabelShow(LONG shape, BOOL flag);
    BOOL GetShapeWithLabelEditing(LONG shape);
    void SetShapeWithLabelEditing(LONG shape, BOOL flag);
    void MPreparePtAry();
    void MAddPtToAry(LONG x, LONG y);
    LONG MAddPolylineShape(const CString& caption);
    LONG MAddPolygonShape(const CString& caption);
    LONG MAddBezierLineShape(const CString& caption);
    LONG MAddCloseBezierLineShape(const CString& caption);
    LONG MAddExtBezierLineShape(const CString& caption);
    LONG GetShapeCenterPort(LONG shape);
    void SetApplicationName(const CString& name);
    BOOL FindShapeWithinDataModel(LONG shape);
    BOOL AddBoolUserProperty(LONG shape, LONG id, BOOL value);
    BOOL AddStringUserProperty(LONG shape, LONG id, const CString& value);
    BOOL AddIntUserProperty(LONG shape, LONG id, LONG value);
    BOOL AddFloatUserProperty(LONG shape, LONG id, float value);
    BOOL AddDoubleUserProperty(LONG shape, LONG id, double value);
    BOOL AddDateUserProperty(LONG shape, LONG id, const COleDateTime& value);
    BOOL AddColorUserProperty(LONG shape, LONG id, LONG value);
    BOOL AddDWordUserProperty(LONG shape, LONG id, LONG value);
    void ChangeShapeBoolWithoutUndo(LONG shape, LONG id, BOOL value);
    void ChangeShapeStringWithoutUndo(LONG shape, LONG id, const CString& value);
    void ChangeShapeIntWithoutUndo(LONG shape, LONG id, LONG value);
    void ChangeShapeFloatWithoutUndo(LONG shape, LONG id, float value);
    void ChangeShapeDoubleWithoutUndo(LONG shape, LONG id, double value);
    void ChangeShapeDWordWithoutUndo(LONG shape, LONG id, LONG value);
    void ChangeShapeColorWithoutUndo(LONG shape, LONG id, LONG value);
    void ChangeShapeDateWithoutUndo(LONG shape, LONG id, const COleDateTime& value);
    LONG GetLinkCount();
    LONG GetLinkAt(LONG index);
    LONG GetSelectedLinkCount();
    LONG GetSelectedLinkAt(LONG index);
    void RemoveShapeWithoutUndo(LONG shape);
    LONG GetShapeLinksCount(LONG shape);
    LONG GetShapeLinksAtIndex(LONG shape, LONG index);
    LONG GetShapeFromLinksCount(LONG shape);
    LONG GetShapeFromLinksAtIndex(LONG shape, LONG index);
    LONG GetShapeToLinksCount(LONG shape);
    LONG GetShapeToLinksAtIndex(LONG shape, LONG index);
    LONG GetDirectLinkedShapeCount(LONG shape);
    LONG GetDirectLinkedShapeAt(LONG shape, LONG index);
    LONG GetDirectLinkedFromShapeCount(LONG shape);
    LONG GetDirectLinkedFromShapeAt(LONG shape, LONG index);
    LONG GetDirectLinkedToShapeCount(LONG shape);
    LONG GetDirectLinkedToShapeAt(LONG shape, LONG index);
    LONG GetAllLinkedShapeCount(LONG shape);
    LONG GetAllLinkedShapeAt(LONG shape, LONG index);
    LONG GetAllLinkedFromShapeCount(LONG shape);
    LONG GetAllLinkedFromShapeAt(LONG shape, LONG index);
    LONG GetAllLinkedToShapeCount(LONG shape);
    LONG GetAllLinkedToShapeAt(LONG shape, LONG index);
    LONG GetFocusShape();
    LONG AddRectShape(int l, int t, int r, int b, const CString& caption);
    LONG AddHyLinkShape(int l, int t, int r, int b, const CString& caption);
    LONG AddTextShape(int l, int t, int r, int b, const CString& caption);
    LONG AddEllipseShape(int l, int t, int r, int b, const CString& caption);
    LONG AddRoundRectShape(int l, int t, int r, int b, const CString& caption);
    LONG AddBmpFileShape(int l, int t, int r, int b, const CString& file, const CString& caption);
    LONG AddEmfFileShape(int l, int t, int r, int b, const CString& file, const CString& caption);
    LONG AddWmfFileShape(int l, int t, int r, int b, const CString& file, const CString& caption);
    LONG AddCompositeShapeByFile(int l, int t, int r, int b, const CString& file, const CString& caption);
    LONG AddCompositeShapeByID(int l, int t, int r, int b, int id, const CString& caption);
    LONG AddShapeByType(int type, int l, int t, int r, int b, const CString& caption);
    LONG AddLineShape(LONG x1, LONG y1, LONG x2, LONG y2, BOOL arrow);
    LONG AddDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG length, BOOL arrows);
    // 299-320: the library's arcs, table grid, pie and chord, extension, dimension and caption
    // lines and callouts (HMIScriptMethodHostLibraryShapes.cpp)
    LONG AddArcLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows);
    LONG AddTabShape(LONG l, LONG t, LONG r, LONG b, LONG rows, LONG cols, BOOL rowHeader, BOOL colHeader, BOOL gridLines);
    LONG AddPieShape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2);
    LONG AddEllipseChordShape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2);
    LONG AddArcLine2Shape(LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2, BOOL arrows);
    LONG AddExtLineShape(LONG x1, LONG y1, LONG x2, LONG y2, BOOL arrow);
    LONG AddHorzDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows);
    LONG AddVertDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows);
    LONG AddRadiusDimLineShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG value, BOOL arrows);
    LONG AddCaptionShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b, BOOL arrows);
    LONG AddRectCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b);
    LONG AddRoundCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b);
    LONG AddCloudCalloutShape(LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b);
    LONG AddSimplePathShape(LONG l, LONG t, LONG r, LONG b, int pathType);
    // ---- screen file (HMIScriptMethodHostScreenFile.cpp) and modified flag
    BOOL LoadYjgFromFile(const CString& path);
    void SaveToYjgFile(const CString& path);
    BOOL Read(const CString& path);
    BOOL Write(const CString& path);
    void SetModifiedFlag(BOOL flag);
    BOOL GetModifiedFlag();
    // ---- the scriptable view (HMIScriptMethodHostView.cpp): export, undo, clipboard, cache,
    // delete action, links and ports it makes
    void Export();
    void Undo();
    void Redo();
    void Cut();
    void Copy();
    void Paste();
    void Clear();
    void ClearAll();
    void SelectAll();
    LONG GetCommandState();
    BOOL CanUndo();
    BOOL CanRedo();
    BOOL CanPaste();
    void RemoveShape(LONG shape);
    BOOL AddToCache(const CString& key);
    LONG GetCacheShapeCount();
    LONG GetCacheShapeAt2(const CString& key);
    LONG GetCacheShapeAt(int index);
    void ClearCacheShapes();
    void MAddLinkShape(int linkType, LONG startPort, LONG endPort, int last);
    LONG AddLinkShapeNoUndo(LONG from, LONG to, int first, int second);
    void AddShapePort(double x, double y);
    LONG ConnectTwoShapes(LONG from, LONG to);
    LONG ConnectWithTwoPorts(LONG from, LONG to);
    void InitLinkTypeAndArrow(int linkType, int arrowType);
    // ---- 507-508 toolbox page file (HMIScriptMethodHostToolBox.cpp)
    BOOL LoadNewLmvFile(const CString& path);
    LONG AddShapeByLmv(LONG x, LONG y, LONG width, LONG height, const CString& key);
    std::unique_ptr<CQZToolBoxPage> m_pToolBoxPage;
    // ---- 237-265 typed property changes, user data
    void ChangeModelBoolProp(BOOL v, LONG id);
    void ChangeModelStringProp(const CString& v, LONG id);
    void ChangeModelIntProp(LONG v, LONG id);
    void ChangeModelUINTProp(LONG v, LONG id);
    void ChangeModelFloatProp(float v, LONG id);
    void ChangeModelDoubleProp(double v, LONG id);
    void ChangeModelDateTimeProp(const COleDateTime& v, LONG id);
    void ChangeModelColorProp(LONG v, LONG id);
    void ChangeModelDWordProp(LONG v, int id);
    void ChangeSingleShapeBoolProp(LONG shape, BOOL v, LONG id);
    void ChangeSingleShapeStringProp(LONG shape, const CString& v, LONG id);
    void ChangeSingleShapeIntProp(LONG shape, LONG v, LONG id);
    void ChangeSingleShapeUINTProp(LONG shape, LONG v, LONG id);
    void ChangeSingleShapeFloatProp(LONG shape, float v, LONG id);
    void ChangeSingleShapeDoubleProp(LONG shape, double v, LONG id);
    void ChangeSingleShapeDateTimeProp(LONG shape, const COleDateTime& v, LONG id);
    void ChangeSingleShapeColorProp(LONG shape, LONG v, LONG id);
    void ChangeSingleShapeDWordProp(LONG shape, LONG v, LONG id);
    void ChangeSelectionBoolProp(BOOL v, LONG id);
    void ChangeSelectionStringProp(const CString& v, LONG id);
    void ChangeSelectionIntProp(LONG v, LONG id);
    void ChangeSelectionUINTProp(LONG v, LONG id);
    void ChangeSelectionFloatProp(float v, LONG id);
    void ChangeSelectionDoubleProp(double v, LONG id);
    void ChangeSelectionDateTimeProp(const COleDateTime& v, LONG id);
    void ChangeSelectionColorProp(LONG v, LONG id);
    void ChangeSelectionDWordProp(LONG v, LONG id);
    void AddUserData(LONG shape, LONG value);
    LONG GetUserData(LONG shape);
    // ---- 266-272 geometry, selection, lookup
    void MoveShape(LONG shape, LONG dx, LONG dy);
    void ResizeShape(LONG shape, double a, double b, double c, double d);
    void RotateShape(LONG shape, LONG angle, double x, double y);
    void PositionShape(LONG shape, LONG l, LONG t, LONG r, LONG b);
    LONG GetCurrentSelectShape();
    LONG FindShapeByCaption(const CString& caption);
    LONG FindShapeByName(const CString& name);
    // ---- 385-421 selection, typed reads, kinds, rectangles
    void AddToSelection(LONG shape);
    BOOL GetShapeBoolProp(LONG shape, LONG id);
    CString GetShapeStringProp(LONG shape, LONG id);
    LONG GetShapeIntProp(LONG shape, LONG id);
    int GetShapeUINTProp(LONG shape, LONG id);
    float GetShapeFloatProp(LONG shape, LONG id);
    double GetShapeDoubleProp(LONG shape, LONG id);
    double GetShapeDateTimeProp(LONG shape, LONG id);
    LONG GetShapeColorProp(LONG shape, LONG id);
    LONG GetShapeDwordProp(LONG shape, LONG id);
    BOOL IsShapeLinked(LONG shape);
    LONG GetBoundXPos(LONG shape);
    LONG GetBoundYPos(LONG shape);
    LONG GetBoundWidth(LONG shape);
    LONG GetBoundHeight(LONG shape);
    LONG GetSnapXPos(LONG shape);
    LONG GetSnapYPos(LONG shape);
    LONG GetSnapWidth(LONG shape);
    LONG GetSnapHeight(LONG shape);
    BOOL IsPolyObject(LONG shape);
    void SetInitRotateAngle(LONG shape, LONG angle);
    void UpdateComp(LONG shape);
    BOOL IsShapeClosed(LONG shape);
    void SetWithLabelShow(LONG shape, BOOL flag);
    void SetWithLabelEditing(LONG shape, BOOL flag);
    BOOL IsLinkShape(LONG shape);
    BOOL IsStaticShape(LONG shape);
    BOOL IsGroupShape(LONG shape);
    BOOL isCompositeShape(LONG shape);
    BOOL IsKindShape(LONG shape, LONG type);
    LONG GetSelectionCount();
    LONG GetSelection(LONG index);
    LONG GetShapeAt(LONG index);
    LONG GetCompositeShapeChildCount(LONG comp);
    LONG GetCompositeShapeAt(LONG comp, LONG index);
    // ---- 422-470 ports, selection, background, clones, points, coordinates
    LONG GetPortsShapePortCount(LONG shape);
    LONG GetPortsShapePortShapeAt(LONG shape, LONG index);
    LONG GetPortLinkCount(LONG port);
    LONG GetPortLinkShapeAt(LONG port, LONG index);
    LONG GetLinkFromShape(LONG link);
    LONG GetLinkToShape(LONG link);
    LONG GetLinkFromPort(LONG link);
    LONG GetLinkToPort(LONG link);
    void RemoveCurShapeToSelection(LONG shape);
    BOOL IsShapeSelected(LONG shape);
    BOOL IsPortShape(LONG shape);
    LONG AddDefaultPort(LONG shape, double x, double y);
    void FlashShape(LONG shape, int value);
    void SelectShape(LONG shape);
    LONG GetBackgroundShapeCount();
    LONG GetBackShapeAt(LONG index);
    void AddShapeToBack(LONG shape);
    void RemoveShapeFromBack(LONG shape);
    void RemoveAllShapesFromBack();
    LONG FindShapeWithNameFromBack(const CString& name);
    LONG CloneShape(LONG shape);
    void RemoveAllPorts(LONG shape);
    LONG GetShapePointCount(LONG shape);
    LONG GetShapePointXAt(LONG shape, LONG index);
    LONG GetShapePointYAt(LONG shape, LONG index);
    void AddShapePoint(LONG shape, LONG x, LONG y);
    void RemoveShapePoint(LONG shape, LONG index);
    void InsertShapePoint(LONG shape, LONG index, LONG x, LONG y);
    void SetShapePointAt(LONG shape, LONG index, LONG x, LONG y);
    LONG QZDPtoLPX(LONG x);
    LONG QZDPtoLPY(LONG y);
    LONG QZLPtoDPX(int x);
    LONG QZLPtoDPY(LONG y);
    LONG GetPortParentShape(LONG port);
    LONG CreateShape(int type, int l, int t, int r, int b, const CString& text);
    void UpdateShapeGeo(LONG shape);
    void AddListField(LONG list, int index, BOOL key, BOOL required, const CString& caption);
    LONG FindPortFromIndex(LONG list, int index, BOOL right);
    LONG LinkTwoField(LONG port1, LONG port2);
    LONG GetFieldCountOfListCtrl(LONG list);
    CString GetFieldCaption(LONG list, int index);
    // ---- 476-517 model reads, selection, sub-paths
    BOOL GetModelBoolProp(LONG id);
    CString GetModelStringProp(LONG id);
    LONG GetModelIntProp(LONG id);
    float GetModelFloatProp(LONG id);
    double GetModelDoubleProp(LONG id);
    double GetModelDateTimeProp(LONG id);
    LONG GetModelColorProp(float id);
    LONG GetModelDWordProp(LONG id);
    BOOL IsModified();
    void MoveShapeTo(LONG shape, LONG x, LONG y);
    void RemoveAllFromSelection(BOOL flag);
    LONG GetShapeColorProp2(LONG shape, LONG id);
    int GetSubPathCount(LONG shape);
    int GetPointCountSubPath(LONG shape, int sub);
    int GetSegmentType(LONG shape, int sub, int seg);
    void SelectNewShape(LONG shape);

    // ---- variables ----
    void SetTag(CParamObj* p, double x, int kind);
    void SetTagText(CParamObj* p, const CString& text, int kind);
    CParamObj* FindByName(const CString& name) const;
    CParamObj* FindById(int id) const;
    BOOL AddTag(const CString& name, int id, int valueType, double init, int kind);
    BOOL DeleteTag(CParamObj* p);

    // The members of the dispatch table (its rows in HMIScriptMethodHost.cpp), by DISPID.
    // 520-530 shape values and canvas
    double ConvertToMapLog(double value, int n, BOOL flag);
    double GetGaugeCurrentValue(LONG shape);
    void SetGaugeCurrentValue(LONG shape, double value);
    double GetCurrentValue(LONG shape);
    void SetCurrentValue(LONG shape, double value);
    void ShowScrollBar(BOOL horizontal, BOOL vertical);
    LONG GetShapeID(LONG shape);
    void SetShapeID(LONG shape, LONG id);
    LONG FindShapeByID(LONG id);
    void LockUpdate(BOOL lock);
    BOOL IsLockUpdate();
    // 531-544
    double GetVarValue(const CString& name);
    CString GetVarValue2(const CString& name);
    void CloseApp();
    double GetGVarValue(const CString& name);
    void SetGVarValue(const CString& name, double value);
    int GetCurTimerStep();
    void SetCurTimerStep(int n);
    void CloseThisDialog();
    void ShowYjgInDialog(const CString& name);
    double EvaluateExp(const CString& text);
    void TrackNumber(LONG n);
    void TraceText(const CString& text);
    int GetAppTimerCount();
    void SetAppTimerCount(int n);
    // 545-553 screens, timers, reports
    void ShowYjgWindow(const CString& name);
    void CloseYjgWindow(const CString& name);
    int GetCurTimerStep2();
    void SetCurTimerStep2(int n);
    int GetCurTimerStep1();
    void SetCurTimerStep1(int n);
    // The report dialogs, modal and without a parent; each returns when its dialog is closed
    void ShowWarnReport();
    void ShowTrendDlg();
    void ShowHistoryReport();
    // 554-565 users, sounds, folders
    void LogonWith(const CString& name, const CString& password);
    CString GetAllUsers();
    void ShowWarnBar(BOOL show);
    BOOL VADAdaySound(const CString& file);
    CString GetAppPath();
    CString GetMediaPath();
    CString GetYjgPath();
    void SetAppPath(const CString& path);
    BOOL InitAppData();
    void StartAutoRun();
    void StopAutoRun();
    void UpdatePlayer();
    // 566-577 tag entries
    void SetDRTag(const CString& name, double value);
    void SetDRTagExt(LONG id, double value);
    void SetSRTag(const CString& name, const CString& text);
    void SetSRTagExt(LONG id, const CString& text);
    void SetDGTag(const CString& name, double value);
    void SetDGTagExt(LONG id, double value);
    void SetSGTag(const CString& name, const CString& text);
    void SetSGTagExt(LONG id, const CString& text);
    double GetDTag(const CString& name);
    double GetDTagExt(LONG id);
    CString GetSTag(const CString& name);
    CString GetSTagExt(LONG id);
    // 578-581 values of run-time shapes
    void SetResDValue(const CString& name, double value);
    void SetResDValueExt(LONG id, double value);
    void SetResSValue(const CString& name, const CString& text);
    void SetResSValueExt(LONG id, const CString& text);
    // 582-585 enumeration
    LONG GetTagSize();
    LONG GetTagAt(LONG index);
    CString GetTagName(LONG handle);
    double GetTagValue(LONG handle);
    // 586-598
    void PlaySound(const CString& file);
    BOOL CanPlaySound();
    void UpdateVarChange();
    BOOL AddGTag(const CString& name, LONG id, int valueType, double init);
    BOOL AddRTag(const CString& name, LONG id, int valueType, double init);
    BOOL DeleteTagWithName(const CString& name);
    BOOL DeleteTagWithId(LONG id);
    void FlashShapeWithName(const CString& name);
    void UpdateRect(LONG left, LONG top, LONG right, LONG bottom);
    void MsgBox(const CString& text, int kind);
    void Beep(int sound);
    void AddEvent(const CString& name, const COleDateTime& time, const CString& description, int type);
    void PrintScreen();

    // ---- the view, the canvas and their settings (HMIScriptMethodHostCanvas.cpp)
    BOOL GetShowGrid();
    void SetShowGrid(BOOL flag);
    BOOL GetDesignMode();
    void SetDesignMode(BOOL flag);
    BOOL GetGlueToHandle();
    void SetGlueToHandle(BOOL flag);
    BOOL GetShowPageBreakLine();
    void SetShowPageBreakLine(BOOL flag);
    BOOL GetShowPort();
    void SetShowPort(BOOL flag);
    LONG GetZoomPercent();
    void SetZoomPercent(LONG percent);
    void ZoomIn();
    void ZoomOut();
    void ZoomToFitPage();
    void ZoomToFitPageHeight();
    void ZoomToFitPageWidth();
    void ZoomToFitSelect();
    void ZoomToRect(LONG left, LONG top, LONG right, LONG bottom);
    void ZoomToSelection();
    void UpdateScrollSize();
    LONG HitTest(LONG x, LONG y);
    LONG HitTestPort(LONG x, LONG y);
    LONG GetCompsCount();
    LONG GetGridX();
    void SetGridX(LONG spacing);
    LONG GetGridY();
    void SetGridY(LONG spacing);
    LONG GetBkColor();
    void SetBkColor(LONG color);
    LONG GetPageBkColor();
    void SetPageBkColor(LONG color);
    LONG GetBrushType();
    void SetBrushType(int type);
    LONG GetPatternColor();
    void SetPatternColor(LONG color);
    BOOL IsEditSpots();
    LONG GetTotalGroupShapes();
    BOOL IsTabOrder();
    LONG GetDrawType();
    BOOL IsPanWndShow();
    void EnableDisappearHandle(BOOL flag);
    BOOL IsEnablePickNearest();
    void EnablePickNearest(BOOL flag);
    BOOL IsAngleSnapEnabled();
    void EnableAngleSnap(BOOL flag);
    void SetSnapAngle(LONG angle);
    LONG GetSnapAngle();
    void SetPrimarySelectionColor(LONG color);
    void SetSecondarySelectionColor(LONG color);
    BOOL IsCenterDrawAllowed();
    void EnableCenterDraw(BOOL flag);
    BOOL IsRulerVisible();
    void ShowRulers(BOOL flag);
    void SetRulerUnit(int unit);
    void EnableContinueDraw(BOOL flag);
    void EnableFreeFormDrawing(BOOL flag);
    BOOL IsFreeFormDrawing();
    void ShowPortPinName(BOOL flag);

    // ---- the model's editing and page settings (HMIScriptMethodHostModel.cpp)
    void SetPointLimitWithPage(BOOL flag);
    BOOL GetSnapToGrid();
    void SetSnapToGrid(BOOL flag);
    void SetPagePosition(LONG left, LONG top, LONG right, LONG bottom);
    void ChangePositionWithPages(LONG across, LONG down);
    void SetLockWithPages(BOOL flag);
    LONG GetGridColor();
    void SetGridColor(LONG color);
    BOOL IsFormMode();
    void SetFormMode(BOOL flag);
    LONG GetGridStyle();
    void SetGridLineType(int type);
    void SetHlpLineVisible(BOOL flag);
    BOOL IsHlpLineVisible();
    BOOL IsEnableSnapToHelpLine();
    void EnableSnapToHelpLine(BOOL flag);
    BOOL IsEnableSnapToControlHandle();
    void EnableSnapToControlHandle(BOOL flag);
    BOOL IsEnableSnapToSpot();
    void EnableSnapToSpot(BOOL flag);
    BOOL IsEnableSnapToIntersectPoint();
    void EnableSnapToIntersectPoint(BOOL flag);
    BOOL IsEnableSnapDynGrid();
    void EnableSnapDynGrid(BOOL flag);
    void EnableSnapAidLine(BOOL flag);
    BOOL IsEnableSnapAidLine();
    LONG GetMaxUndoActionCount();
    LONG GetMaxRedoActionCount();
    void SetMaxUndoActionCount(int count);
    void SetMaxRedoActionCount(int count);
    void ChangeRulerUnit(int unit);
    void EnableUniqueCaption(BOOL flag);
    void EnableUniqueName(BOOL flag);
    void EnterEditingBack();
    void EndEditingBack();
    void SetAllowHoleLink(BOOL flag);

    // ---- commands of the view: drawing tools, arrange, editing, dialogs, export, preview
    // (HMIScriptMethodHostCommands.cpp)
    // Selects the drawing tool on the view (the operator would draw with it in the designer)
    template <int Type> void DrawTool()
    {
        if (CQZScriptView* view = ScriptView())
            SetDrawTool(*view, Type);
    }
    // A fixed-length entry name as a template argument, so one member serves every dialog row
    template <std::size_t N> struct EntryName {
        constexpr EntryName(const char (&text)[N]) { std::copy_n(text, N, name); }
        char name[N];
    };
    // The designer's dialogs: one log line naming the entry, nothing shown
    template <EntryName Entry> void DesignerDialog() { LogDesignerDialog(Entry.name); }
    // The designer's point editing, merging, conversion, shear and bend: not in the player
    void DesignerCommand() {}
    BOOL DesignerCommandAllowed() { return FALSE; }
    void DoRotate();
    void DoRotateLeft();
    void DoRotateRight();
    void DoFlipHorz();
    void DoFlipVert();
    void RotateAngle(LONG angle);
    LONG GetRotateShapeCount();
    void Group();
    void UnGroup();
    BOOL EnableUnGroup();
    template <int How> void Align()
    {
        if (CQZScriptView* view = ScriptView())
            AlignSelection(*view, How);
    }
    void DoSpaceAcross();
    void DoSpaceDown();
    void DoSizeWidth();
    void DoSizeHeight();
    void DoSizeAll();
    void DoLockcomp();
    void DoUnlockcomp();
    void DoMoveForward();
    void DoMoveBack();
    void DoMoveBackward();
    void DoMoveFront();
    void DoReverseOrder();
    void DoInfrontShape();
    void DoBehindShape();
    template <int Dx, int Dy> void Nudge()
    {
        if (CQZScriptView* view = ScriptView())
            NudgeSelection(*view, Dx, Dy);
    }
    void DoCmdAutoPan();
    LONG GetTotalSelect();
    void DoEditSpot();
    void ClearSelectionHandles();
    void RestoreSelectionHandles();
    void UpdateSelection();
    void DoTabOrder();
    void DoDrawCustomShapeID(LONG type);
    void DoDrawCustomShapeFile(const CString& file);
    void UpdateAllShapes();
    void UpdateCanvas();
    BOOL IsMultiSelectMode();
    BOOL IsEllipseSelectMode();
    void ConnectSelectShapes();
    void ExportAsBitmapFile(const CString& path);
    void ExportAsEMFFile(const CString& path);
    void DoDrawImageNode();
    void DoMakeSubgraph();
    void UnGroupSubgraph();
    void DoVCPrintPreview();
    void DoAutoReroute();

private:
    static void SetDrawTool(CQZScriptView& view, int type);
    static void AlignSelection(CQZScriptView& view, int how);
    static void NudgeSelection(CQZScriptView& view, int dx, int dy);
    static void LogDesignerDialog(const char* entry);
    // Inserts a new shape with its caption and a unique name and hands back its handle
    LONG PlaceNew(CQZDrawShape* shape, const CString& caption, BOOL modified);
    template <class T>
    LONG AddMetaFileShape(int l, int t, int r, int b, const CString& file, const CString& caption, const char* entry);
    // A composite loaded by `load`, placed by the template rule (`what` names it in the log)
    LONG PlaceTemplate(int l, int t, int r, int b, const CString& caption,
                       const std::function<BOOL(CQZCompositeShape&)>& load, const CString& what);
    // A new S made by `make` and placed with the model's unique caption, modified flag set
    template <class S, class MakeFn> LONG AddLibraryShape(MakeFn make);
    // A new path shape of class T along the point list
    template <class T> LONG AddAlongPoints(const CString& caption);
    BOOL AddUserProperty(LONG shape, LONG id, const QZ_VALUE& value);
    void ChangeWithoutUndo(LONG shape, LONG id, const QZ_VALUE& value);
    void ChangeSingle(LONG shape, LONG id, const QZ_VALUE& value);
    void ChangeSelection(LONG id, const QZ_VALUE& value);
    QZ_VALUE ReadShape(LONG shape, LONG id, int type) const;
    QZ_VALUE ReadModel(LONG id, int type) const;
    // Repaints the old and the new bound of a changed shape, as one rectangle or (when
    // bSplit and they do not meet) as two
    void RepaintChange(const QZPRect& rcOld, CQZDrawShape* shape, BOOL bSplit);

    CQuillmarkApp* m_pApp = nullptr;
    std::vector<CQZDrawShape*> m_offScreen;  // one reference each
};
