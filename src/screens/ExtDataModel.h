#pragma once
// CExtDataModel: the model of one screen. The diagram library's model (shapes, page settings,
// its own part of the screen file) plus what the player needs at run time: the screen's
// triggers, the page background picture, the default shape style, three blink lists, and the
// runtime shape set and key map through which the view and the scripts reach shapes by key.
//
// Where the operations live:
//   ExtDataModel.cpp     construction, copy, screen file, lookup and hit test
//   ShapeFactory.cpp     shapes made by type id
//   ShapeBinding.cpp     the refresh pass that hands variable values to bound shapes
//   ScreenTriggers.cpp   screen triggers and the display text of a variable reference
//   ScreenExport.cpp     SVG document and HTML preview page
//
// Screen file: the library's model record (korvane/QZFormat.h), whose first int is the file
// version, followed by the model's trailer (little-endian, archive conventions):
//
//   field                      encoding                                          read from
//   background image name      CString (BYTE len < 255; 0xFF WORD len < 0xFFFE;  version 4
//                              0xFF 0xFFFF DWORD len), 8-bit characters
//   background centring        int: non-zero centres the picture on the page,   version 4
//                              0 in its own rectangle
//   screen triggers            count (WORD, or WORD 0xFFFF DWORD), then each     version 14
//                              trigger by WriteObject: class CConditionObj,
//                              schema 0 (new-class tag 0xFFFF, WORD schema, WORD
//                              name length, name; later ones 0x8000 | class
//                              index), then the condition's own record
//   default shape style        CQZPShapeDefaultStyle record (ShapeDefaultStyle.h) version 16
//
// The writer always writes all four fields whatever version it stamps. A load reads the whole
// record (library part and trailer) before it changes anything: a damaged or short stream
// raises CArchiveException with the offset and what was expected, and the model keeps what it
// had. A load replaces the trigger list with the file's (none before version 14); the
// background name and mode and the default style stay as they were when the file is older than
// their versions.
#include "app/BoundExpression.h"
#include "app/YjgFileObj.h"
#include "korvane/QZDataModel.h"
#include "screens/ShapeDefaultStyle.h"

#include <cstdint>
#include <map>
#include <unordered_map>
#include <vector>

class CQZBackShape;
class CQZToolBoxItem;
struct CBindingKind;

using CConditionObjList = std::vector<CConditionObj*>;

// Trailer fields appear from these file versions on.
constexpr int kScreenVersionBackImage = 4;
constexpr int kScreenVersionTriggers = 14;
constexpr int kScreenVersionDefaultStyle = 16;

class CExtDataModel : public CQZDataModel {
    DECLARE_SERIAL(CExtDataModel)
public:
    CExtDataModel();
    // Copies the library model, the background name and mode, and the triggers; not the
    // default style, the blink lists, the runtime shape set or the key map.
    CExtDataModel(const CExtDataModel& src);
    ~CExtDataModel() override;
    CExtDataModel& operator=(const CExtDataModel&) = delete;
    virtual CExtDataModel* CreateCopy();

    // ---- screen file
    void Serialize(CArchive& ar) override;
    void SerializeS2(CArchive& ar, int& nFlags) override;
    // FALSE when the file cannot be opened or is damaged; GetLastError names the file, the
    // offset and what was expected, and the model is unchanged. An empty file opens
    // successfully and reads nothing.
    BOOL OpenDocument(const char* lpszPathName) override;
    // Safe save: written to a temporary file beside the target and renamed over it on success.
    BOOL SaveDocument(const char* lpszPathName) override;
    BOOL LoadFromFile(const char* lpszPathName) { return OpenDocument(lpszPathName); }
    BOOL SaveToFile(const char* lpszPathName) { return SaveDocument(lpszPathName); }
    void SetModified(const int& bModified) { SetModifiedFlag(bModified); }

    // ---- page background picture (name looked up in the media folder only); the mode is the
    // background's centring: non-zero centres the picture on the page, 0 in its own rectangle
    const CString& GetBackImage() const { return m_strBackImage; }
    int GetBackImageMode() const { return m_nBackImageMode; }
    // Keeps the name as given and hands it and the mode to the page background.
    void SetBackImage(const CString& strName, int nMode);
    CQZPShapeDefaultStyle& GetDefaultStyle() { return m_DefaultStyle; }

    // ---- factory (ShapeFactory.cpp)
    CQZDrawShape* DoCreateShapeByType(UINT nType, CRect& rc, CString strFile, CQZToolBoxItem* pItem) override;
    void DoInitCreateShape(CQZDrawShape* pShape) override;

    // ---- runtime shapes (filled by the view)
    CQZDrawShapeSet& GetRuntimeShapes() { return m_RuntimeShapes; }
    std::map<CString, CQZDrawShape*>& GetKeyMap() { return m_mapKeyToShape; }
    CQZCompList& GetWndShapes() { return m_listWndShapes; }
    // Adds a shape to the runtime set and, with a non-empty key, to the key map (the window
    // shapes are the view's to file).
    void AddRuntimeShape(CQZDrawShape* pShape);
    void ClearRuntimeShapes();
    // A shape that leaves the screen leaves the run-time set, the key map and the records kept
    // with them, so nothing holds it when it dies
    void OnShapeDetached(CQZDrawShape* pShape) override;
    // The shape of the key, trimmed and lower-cased; null for an empty or unknown key.
    virtual CQZDrawShape* FindRuntimeShape(CString strKey);
    // Every shape with a key that the current user may operate, at any depth of composites.
    void BuildRuntimeShapeSet();
    // The first visible, marked shape under the point.
    CQZDrawShape* HitTestVisibleShape(const POINT& pt);
    virtual void ApplyPendingShapeRect();

    // ---- binding and the refresh pass (ShapeBinding.cpp)
    void UpdateShapesFromTags(CQZCompList& changed);
    void UpdateShapesForTag(const CString& strName, double dValue, CQZCompList& changed);
    void UpdateShapeFromTag(CQZCompList& changed, CQZDrawShape* pShape);
    void UpdateBlink(CQZCompList& list, CQZDrawShape* pShape);
    void UpdateVisibility(CQZCompList& changed, CQZDrawShape* pShape);
    void UpdateDisabled(CQZCompList& changed, CQZDrawShape* pShape);
    void UpdateMotion(CQZCompList& changed, CQZDrawShape* pShape);
    BOOL EvaluateTagValue(CQZDrawShape* pShape, const CString& strExpr, double& dValue);
    // The value of one of a shape's conditions, for the canvas's blink, hide and disable
    // decisions: while the pass asks about a shape, from the program the pass keeps for that
    // condition; for any other shape or text, by evaluating the text.
    BOOL EvaluateShapeExpression(CQZDrawShape* pShape, const CString& strExpr, double& dValue);
    void ApplyVariableValue(const CString& strName, const QZ_VALUE& value, CQZCompList& changed);
    POINT GetRotationAnchorPoint(CQZDrawShape* pShape);
    static double TextToDouble(const CString& s);

    // Run-time state the pass keeps per shape beside the library's own fields.
    struct ShapeState {
        BOOL bVisible = TRUE;   // remembered visibility
        BOOL bDisabled = FALSE; // remembered disabled state (mirrored into 1733)
        int nRotation = 0;      // applied rotation, tenths of a degree
        POINT ptCentre{0, 0};   // rotation centre (the view sets it from 2303/2184)
        BOOL bCentreSet = FALSE;
    };
    ShapeState& GetShapeState(CQZDrawShape* pShape);

    CQZCompList m_listBlinkSlow;
    CQZCompList m_listBlink;
    CQZCompList m_listBlinkQuick;

    // ---- triggers (ScreenTriggers.cpp)
    void EvaluateScreenTriggers();
    CConditionObjList& GetTriggerList() { return m_listTriggers; }
    void AddTrigger(CConditionObj* pTrigger);
    void RemoveTrigger(CConditionObj* pTrigger);
    CConditionObj* FindTrigger(const CString& strCondition);
    void RemoveAllTriggers();
    CString GetTagDisplayText(const CString& strExpr) override;
    int m_bTriggersBusy = 0;

    // ---- export (ScreenExport.cpp)
    // Writes the screen as SVG to the path and the preview page SVG_Preview.html into the
    // temporary folder. FALSE with GetLastError when the SVG file could not be written.
    virtual BOOL ExportSvg(const CString& strPath);
    // The SVG document of the screen as text (what ExportSvg writes, with "\n" line ends).
    CString GenerateSvgDocument();
    // The preview page's folder; empty means the system's temporary folder.
    static void SetPreviewFolder(const CString& strFolder);
    static CString GetPreviewPath();

protected:
    // The page background every screen model gets; a later page-background class replaces
    // this one.
    virtual CQZBackShape* CreateBackShape();
    void ApplyBackImage();

private:
    void CopyOwnFieldsFrom(const CExtDataModel& src);
    // Takes over the library state that a scratch model has read.
    void TakeLoadedContent(CExtDataModel& from);

    CQZPShapeDefaultStyle m_DefaultStyle;
    CString m_strBackImage;
    int m_nBackImageMode = 1;
    CQZDrawShapeSet m_RuntimeShapes;
    std::map<CString, CQZDrawShape*> m_mapKeyToShape;
    CQZCompList m_listWndShapes;
    CConditionObjList m_listTriggers;
    std::unordered_map<CQZDrawShape*, ShapeState> m_shapeState;

    // What the refresh pass reads of one shape's properties, with its expressions compiled,
    // kept until the properties change (their version moves) or the shape kinds known change.
    struct BoundShape {
        CQZDrawShape* pShape = nullptr;
        std::uint64_t nPropVersion = 0;
        unsigned nKinds = 0;
        const CBindingKind* pKind = nullptr;
        bool bHasSeries = false;
        bool bValueBound = false;
        bool bFirstNamed = false;   // not empty and not the no-variable mark in any case
        bool bFirstValid = false;   // not empty and not the no-variable mark as written
        bool bHasSecond = false;
        bool bBlinkEnabled = false;
        int nBlinkSpeed = 1;
        bool bVisibleControl = false;
        bool bDisableControl = false;
        bool bRotateLocked = true;
        bool bRotateByValue = false;
        int nRotateSpan = 0;
        CBoundExpression first, second, blink, hide, disable, rotate;
    };
    // The record of a shape, read again when it is out of date.
    BoundShape& Bound(BoundShape& b, CQZDrawShape* pShape);
    BoundShape& BoundFor(CQZDrawShape* pShape);
    void UpdateShapeFromTag(CQZCompList& changed, CQZDrawShape* s, BoundShape& b);
    void UpdateBlink(CQZCompList& list, CQZDrawShape* s, BoundShape& b);
    void UpdateVisibility(CQZDrawShape* s, BoundShape& b);
    void UpdateDisabled(CQZCompList& changed, CQZDrawShape* s, BoundShape& b);
    void UpdateMotion(CQZDrawShape* s, BoundShape& b);
    // Asks the canvas with the condition's text; EvaluateShapeExpression answers from e meanwhile.
    template <class Ask>
    BOOL AskCanvas(CQZDrawShape* s, CBoundExpression& e, Ask ask);
    // One per runtime shape, by index; records of shapes outside the set are made in the
    // scratch record, which keeps the last one.
    std::vector<BoundShape> m_boundShapes;
    BoundShape m_scratchBound;
    // The shape and condition the canvas is being asked about.
    CQZDrawShape* m_pAskShape = nullptr;
    CBoundExpression* m_pAskExpr = nullptr;
};
