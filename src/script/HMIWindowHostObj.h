#pragma once
// CHMIWindowHostObj: the script object "xform", the screen a script runs on. 251 entries,
// DISPIDs by position: 19 properties, then methods. Almost every entry hands its arguments to
// one operation of the bound screen model and gives back what it answers; without a bound
// model (before the view binds it) every entry does nothing and gives 0, FALSE, 0.0, "" or the
// date 0.
//
// Shapes cross as handles (HandleRegistry). A handle from a script counts only when it names
// a live shape of the bound screen (top level, composite child, link or port) or one this
// object made with DoCreateShapeByType that is not on a screen yet; any other value is no
// shape. The shapes made that way belong to this object until InsertShape, AddShape or
// ReplaceShape puts them on the screen, and go with it otherwise.
//
// Point arrays (the polyline family) come from the scripts' arrays as the automation layer
// delivers them: JScript and VBScript arrays are arrays of variants, whose elements are
// converted to 32-bit integers (BuildPointArray).
#include "platform/automation/Dispatch.h"
#include "platform/base/COleDateTime.h"
#include "script/ScriptViewLink.h"

#include "korvane/QZDataModel.h"

#include <type_traits>
#include <utility>
#include <vector>

class CQZDrawShape;
class CQZPortShape;

class CHMIWindowHostObj : public automation::DispatchObject<CHMIWindowHostObj> {
public:
    static constexpr const char* kProgID = "Quillmark.HMIWindowHostObj";
    static constexpr int kEntryCount = 251;

    CHMIWindowHostObj() = default;
    ~CHMIWindowHostObj() override;
    static const automation::DispatchMap<CHMIWindowHostObj>& Map();
    QString GetTypeName() override { return QStringLiteral("CHMIWindowHostObj"); }

    // The view binds the object (and the model its canvas shows) before every run; null unbinds.
    void Bind(CScriptViewLink* view);
    CScriptViewLink* View() const { return m_pView; }
    CQZDataModel* Model() const { return m_pModel; }

    // The point list of two script arrays, or FALSE when they are refused: both arrays of one
    // type, at least two x values and as many y values, not exactly two equal points. Arrays
    // of another element type than 16- or 32-bit integers or variants read no elements. An
    // element that is no number raises the automation error.
    static BOOL BuildPointArray(const automation::Variant& xs, const automation::Variant& ys, std::vector<POINT>& out);

    // Handles
    CQZDrawShape* ResolveShape(LONG handle) const;
    LONG ShapeHandle(CQZDrawShape* shape) const;

    // ---- 1-19 properties
    virtual LONG GetRoot();
    virtual LONG GetParent();
    LONG GetObjType() { return 0; }
    LONG GetHeight();
    void PutHeight(LONG n);
    LONG GetWidth();
    void PutWidth(LONG n);
    LONG GetShapeCount();
    LONG GetBackColor();
    void PutBackColor(LONG n);
    LONG GetPaperColor();
    void PutPaperColor(LONG n);
    LONG GetGridColor();
    void PutGridColor(LONG n);
    LONG GetPatternColor();
    void PutPatternColor(LONG n);
    LONG GetFontColor();
    void PutFontColor(LONG n);
    LONG GetPaperShadowColor() { return 0; }
    void PutPaperShadowColor(LONG) {}
    BOOL GetAllowHoleLink();
    void PutAllowHoleLink(BOOL b);
    BOOL GetDesign();
    void PutDesign(BOOL b);
    LONG GetSelection() { return 0; }
    LONG GetCanvasHeight();
    void PutCanvasHeight(LONG n) { PutHeight(n); }
    LONG GetCanvasWidth();
    void PutCanvasWidth(LONG n) { PutWidth(n); }
    LONG GetBrushType();
    void PutBrushType(LONG n);
    BOOL GetLandscape() { return FALSE; }
    void PutLandscape(BOOL) {}

    // ---- 20-44 model state and geometry
    void TestMsg();
    LONG GetShapeOnPoint(LONG x, LONG y);
    LONG GetCompsCount();
    BOOL IsEmpty();
    BOOL FindShape(LONG shape);
    void SetRectsDirty();
    void SetModifiedFlag(BOOL b);
    BOOL IsModified();
    LONG GetAllObjBoundRectStartX();
    LONG GetAllObjBoundRectStartY();
    LONG GetAllObjBoundRectEndX();
    LONG GetAllObjBoundRectEndY();
    LONG GetAllVisibleObjBoundRectStartX();
    LONG GetAllVisibleObjBoundRectStartY();
    LONG GetAllVisibleObjBoundRectEndX();
    LONG GetAllVisibleObjBoundRectEndY();
    short GetUIUnit();
    void SetUIUnit(short n);
    LONG GetPrinterPaperSizeX();
    LONG GetPrinterPaperSizeY();
    double GetUIScale();
    void SetUIScale(double d);
    void SetCanvasSize(double cx, double cy);
    void SetGridSize(double x, double y);
    void ShowAllPorts(BOOL b);

    // ---- 45-68 and 250 making shapes
    LONG AddShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text);
    LONG AddCompositeShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text);
    LONG AddCompositeShapeWithoutUndo(const CString& text, LONG l, LONG t, LONG r, LONG b, BOOL flag);
    LONG AddPortShape(short type, LONG x, LONG y);
    LONG AddDimLineShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG n, BOOL flag);
    LONG AddCalloutShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG a, LONG b, BOOL flag);
    LONG AddArcLineShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG n, BOOL flag);
    LONG AddArcLine2Shape(short type, LONG l, LONG t, LONG r, LONG b, LONG x1, LONG y1, LONG x2, LONG y2);
    LONG AddTabelShape(short type, LONG l, LONG t, LONG r, LONG b, LONG a, LONG bb, BOOL f1, BOOL f2, BOOL f3);
    LONG AddNewTabelShape(short type, LONG l, LONG t, LONG r, LONG b, LONG a, LONG bb);
    LONG AddNewGridShape(short type, LONG l, LONG t, LONG r, LONG b);
    LONG AddNewRichShape(short type, LONG l, LONG t, LONG r, LONG b);
    LONG CreateLink(short type, LONG from, LONG to);
    BOOL ToBeLinked(LONG from, LONG to);
    LONG AddLinkShape(short type, LONG x1, LONG y1, LONG x2, LONG y2, LONG from, LONG to, short last);
    LONG AddPolylineShape(short type, const automation::Variant& xs, const automation::Variant& ys, BOOL flag);
    LONG AddFreeLineShape(short type, const automation::Variant& xs, const automation::Variant& ys, BOOL flag);
    LONG AddPolygonShape(short type, const automation::Variant& xs, const automation::Variant& ys);
    LONG AddBezierShape(short type, const automation::Variant& xs, const automation::Variant& ys, BOOL flag);
    LONG AddCloseBezierShape(short type, const automation::Variant& xs, const automation::Variant& ys);
    LONG DoCreateShapeByType(short type, LONG l, LONG t, LONG r, LONG b, const CString& text);

    // ---- 50-53, 69-83 finding and placing shapes
    LONG FindShapeByCaption(const CString& s);
    LONG FindShapeByName(const CString& s);
    LONG FindShapeByID(LONG id);
    LONG GetShapeAt(LONG index);
    LONG PickNearestPort(LONG x, LONG y, LONG third);
    void ReplaceShape(LONG oldShape, LONG newShape);
    void InsertShape(LONG shape);
    void AddShape(LONG shape);
    void RemoveShape(LONG shape);
    BOOL ScaleAllShapes(double x, double y);
    LONG FindCompWithCaption(const CString& s);
    LONG FindCompWithName(const CString& s);
    LONG FindShapeWithNameInAllDepth(const CString& s);
    LONG FindShapeWithKey1(const CString& key);
    LONG FindShapeWithKey1InAllDepth(const CString& s);
    LONG FindShapeWithKey2(const CString& s);
    LONG FindShapeWithKey2InAllDepth(const CString& s);
    LONG FindShapeWithKey3(const CString& s);
    LONG FindShapeWithKey3InAllDepth(const CString& s);

    // ---- 84-87, 251 document
    void ResetContent();
    BOOL OpenDocument(const CString& path);
    BOOL SaveDocument(const CString& path);
    void ExportToSVG(const CString& path);
    CString GetWindowFile();

    // ---- 88-120 model properties
    void ChangeModelBoolProp(BOOL v, LONG id);
    void ChangeModelStringProp(const CString& v, LONG id);
    void ChangeModelIntProp(LONG v, LONG id);
    void ChangeModelUINTProp(LONG v, LONG id);
    void ChangeModelFloatProp(float v, LONG id);
    void ChangeModelDoubleProp(double v, LONG id);
    void ChangeModelDateTimeProp(const COleDateTime& v, LONG id);
    void ChangeModelColorProp(LONG v, LONG id);
    void ChangeModelDWordProp(LONG v, LONG id);
    BOOL AddBoolUserProperty(LONG id, BOOL v, const CString& name);
    BOOL AddStringUserProperty(LONG id, const CString& v, const CString& name);
    BOOL AddIntUserProperty(LONG id, LONG v, const CString& name);
    BOOL AddFloatUserProperty(LONG id, float v, const CString& name);
    BOOL AddDoubleUserProperty(LONG id, double v, const CString& name);
    BOOL AddDateUserProperty(LONG id, const COleDateTime& v, const CString& name);
    BOOL AddColorUserProperty(LONG id, LONG v, const CString& name);
    BOOL AddDWordUserProperty(LONG id, LONG v, const CString& name);
    BOOL GetPropBoolValue(LONG id);
    CString GetPropStringValue(LONG id);
    LONG GetPropIntValue(LONG id);
    float GetPropFloatValue(LONG id);
    double GetPropDoubleValue(LONG id);
    double GetPropDateValue(LONG id);
    LONG GetPropColorValue(LONG id);
    LONG GetPropDWordValue(LONG id);
    BOOL PutPropBoolValue(LONG id, BOOL v);
    BOOL PutPropStringValue(LONG id, const CString& v);
    BOOL PutPropIntValue(LONG id, LONG v);
    BOOL PutPropFloatValue(LONG id, float v);
    BOOL PutPropDoubleValue(LONG id, double v);
    BOOL PutPropDateValue(LONG id, const COleDateTime& v);
    BOOL PutPropColorValue(LONG id, LONG v);
    BOOL PutPropDWordValue(LONG id, LONG v);

    // ---- 121-150, 179-182, 227-232, 240 printing
    LONG GetPrintPositionStartX();
    LONG GetPrintPositionStartY();
    LONG GetPrintPositionEndX();
    LONG GetPrintPositionEndY();
    LONG GetPrintPageSizeStartX();
    LONG GetPrintPageSizeStartY();
    LONG GetPrintPageSizeEndX();
    LONG GetPrintPageSizeEndY();
    void UpdatePrinter();
    CString GetDefaultPrinter2();
    BOOL SetDefaultPrinter2(const CString&) { return FALSE; }
    BOOL SetPrintPageSize(short n);
    CString GetPrintDriverName();
    CString GetPrintDeviceName();
    short GetPrintOrientation();
    BOOL SetPrintOrientation(short n);
    short GetPrintPaperLength();
    CString GetPaperName();
    short GetPrinterColorMode();
    void SetPrinterGrayscaleMode(BOOL b);
    LONG GetPrintPaperWidth();
    void SetPrintPaperWidth(short n);
    void AddUserPrinterPaperSize(short a, short b);
    short GetPrintNumCopies();
    void SetPrintNumCopies(short n);
    BOOL GetDuplexMode();
    void SetPrintDuplexMode(short n);
    BOOL IsPrinterOK();
    void SetPrinterPageMargin(LONG l, LONG t, LONG r, LONG b);
    void ReCalPrintPosition();
    float GetPrintXScale();
    void SetPrintXScale(float f);
    float GetPrintYScale();
    void SetPrintYScale(float f);
    LONG GetPrinterMarginStartX();
    LONG GetPrinterMarginStartY();
    LONG GetPrinterMarginEndX();
    LONG GetPrinterMarginEndY();
    BOOL IsMarginsMeasureInches();
    void ResetAppPrinter();
    void ValidatePrinter();

    // ---- 151-170, 233-239 canvas, page and ports
    LONG GetUnit();
    void ShowPort(BOOL b);
    BOOL IsPortShow();
    LONG GetCanvasSizeX();
    LONG GetCanvasSizeY();
    LONG GetPagePositionStartX();
    LONG GetPagePositionStartY();
    LONG GetPagePositionEndX();
    LONG GetPagePositionEndY();
    void SetPageOrigin(LONG x, LONG y);
    void SetPageSize(LONG cx, LONG cy);
    void SetPagePosition(LONG x, LONG y);
    LONG GetPageWidthWithPrintPages();
    void SetPageWidthWithPrintPages(LONG n);
    LONG GetPageHeightWithPrintPages();
    void SetPageHeightWithPrintPages(LONG n);
    void ChangePositionWithPages(LONG a, LONG b);
    void EnterEditingBack();
    void EndEditingBack(BOOL b);
    LONG GetAllShapesCountInDepth();
    void OffsetCanvas(LONG x, LONG y);

    // ---- 241-249 undo history
    void ResetHistory();
    BOOL CanUndo();
    BOOL CanRedo();
    LONG GetUndoActionCount();
    void SetMaxUndoActionCount(LONG n);
    LONG GetMaxUndoActionCount();
    LONG GetRedoActionCount();
    void SetMaxRedoActionCount(LONG n);
    LONG GetMaxRedoActionCount();

    // The getter and setter pairs of the model's switches and values (171-226) are rows over
    // these two, which answer the empty value without a bound model.
    template <auto Fn>
    auto ModelGet()
    {
        using R = std::decay_t<decltype((std::declval<CQZDataModel&>().*Fn)())>;
        return m_pModel ? R((m_pModel->*Fn)()) : R();
    }
    template <auto Fn, class P>
    void ModelSet(P v)
    {
        if (m_pModel)
            (m_pModel->*Fn)(v);
    }

private:
    CQZPortShape* ResolvePort(LONG handle) const;
    LONG Made(CQZDrawShape* shape) const { return ShapeHandle(shape); }
    // Takes a shape this object made out of its keeping, for the model to own; FALSE for any
    // other shape.
    BOOL HandOver(CQZDrawShape* shape);
    LONG AddFromArrays(const automation::Variant& xs, const automation::Variant& ys,
                       CQZDrawShape* (*make)(CQZDataModel&, const std::vector<POINT>&));

    CScriptViewLink* m_pView = nullptr;
    CQZDataModel* m_pModel = nullptr;
    // Shapes made by DoCreateShapeByType and not yet on a screen, one reference each.
    std::vector<CQZDrawShape*> m_made;
};
