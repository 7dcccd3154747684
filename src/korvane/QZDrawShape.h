#pragma once
// The shape object model of the diagram library. CQZBaseShape holds what every shape has in
// common for the canvas and the model (identity, position, rotation, the canvas and model
// links); CQZDrawShape adds the look, the value, the custom properties, the overridable
// drawing, serialization, animation and event operations that every shape class builds on.
//
// Geometry: a shape has an unrotated position rectangle (GetDrawRect) and a rotation in tenths
// of a degree about the rectangle's centre. GetBoundRect is the axis-aligned rectangle that
// holds the turned shape and its outline; hit tests take the point back into the unrotated
// frame. Shapes with their own points (lines, paths) keep them in canvas coordinates.
//
// Ownership: shapes are reference counted (AddRef/Release); a model holds one reference for
// every shape it contains and composites one for every child. A new shape has no reference;
// inserting it into a model or composite takes one (or takes over the one the factory made).
// A shape that belongs to a model or composite is given up with Release, never deleted.
#include "korvane/QZArea.h"
#include "korvane/QZFormat.h"
#include "korvane/QZMatrix.h"
#include "korvane/QZObserver.h"
#include "korvane/QZPGeometry.h"
#include "korvane/QZPPolygon.h"
#include "korvane/QZPropBag.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/gdiplus/Geometry.h"

#include <memory>
#include <vector>

class CArchive;
class CPen;
class CFont;
class CDC;
class CFile;
class CFileException;
class CQZDataModel;
class CQZPCanvasCore;
class CQZDrawShape;
class CQZPHandleList;

using CQZCompList = std::vector<CQZDrawShape*>;
using CQZDrawShapeSet = std::vector<CQZDrawShape*>;

// Ids of the library's own custom properties that the library itself reads.
enum : int {
    P_ID_PLAIN_SHAPE = 1005,
    P_ID_TEXT_LINES = 1100,
    P_ID_MIN_VALUE = 1105,
    P_ID_MAX_VALUE = 1106,
    P_ID_ROTATE_LOCKED = 1539,
    P_ID_VALUE_BOUND = 1543,
    P_ID_BK_COLOR = 1712,
    P_ID_DISABLED = 1733,
    P_ID_ANIMATE_ON = 1924,
};

// The shape file operations of the framework's document style, with the fault mended that an
// empty file loaded as a success.
class QZIUnknown {
public:
    virtual ~QZIUnknown() = default;
    virtual void AddRef() = 0;
    virtual void Release() = 0;
    virtual BOOL SaveDocument(const char* lpszPathName) = 0;
    virtual BOOL OpenDocument(const char* lpszPathName) = 0;
    virtual void ReleaseFile(CFile* pFile, BOOL bAbort);
    CFile* GetFile(const char* lpszFileName, UINT nOpenFlags, CFileException* pError);
};

class CQZBaseShape : public CObject, public CQZObserver, public QZIUnknown {
    DECLARE_DYNAMIC(CQZBaseShape)
public:
    CQZBaseShape();
    ~CQZBaseShape() override;

    void AddRef() override { ++m_nRef; }
    void Release() override;
    int GetRefCount() const { return m_nRef; }

    // Unrotated position rectangle in canvas coordinates.
    const QZPRect& GetDrawRect() const { return m_rcPosition; }
    QZPRect GetPrevRect() const { return m_rcPrev; }

    int UpdateObserver(CObject* pSender, LONG lCode, CObject* pHint) override;

    CQZDataModel* GetModel() const { return m_pModel; }
    virtual void SetModel(CQZDataModel* pModel) { m_pModel = pModel; }

protected:
    QZPRect m_rcPosition;
    QZPRect m_rcPrev;
    CQZDataModel* m_pModel = nullptr;
    int m_nRef = 0;
};

class CQZDrawShape : public CQZBaseShape {
    DECLARE_SERIAL(CQZDrawShape)
public:
    CQZDrawShape();
    CQZDrawShape(const CQZDrawShape& src);
    ~CQZDrawShape() override;
    // Assigns the library state: type, keys, geometry, look, value, properties and points; never
    // the model, canvas, timers or reference count.
    CQZDrawShape& operator=(const CQZDrawShape& src);

    // ---- creation and copy
    virtual BOOL Create(const QZPRect& rc, CString strCaption);
    // A new shape of the same class with the same library state (the clone operation).
    virtual CQZDrawShape* Copy();
    virtual void UpdatePosition();
    virtual void UpdateComp();
    // The library's reaction to a change of geometry, run by every operation that moves, sizes
    // or turns the shape: the hit area is built again (GeometryUpdated with the area), then
    // library classes lay out what hangs on the shape (links follow ports, composites their
    // children). Overrides call the base first.
    virtual void OnGeometryChanged();
    // Builds the shape's hit area, handed over empty, after every change of geometry. A class
    // that answers the mouse in an outline of its own builds the area here (and may take its
    // position rectangle from it); the library's version leaves it empty, and an empty area
    // leaves hit tests to the class's HitTest rule. The area's bounding rectangle widens
    // GetBoundRect.
    virtual void GeometryUpdated(CQZArea* pArea);
    const CQZArea& GetHitArea() const { return m_area; }
    // Clears the hit area and has the class build it again (after Create and after a load).
    void UpdateHitArea();

    // ---- serialization
    void Serialize(CArchive& ar) override;
    // The record version read with the shape (the writer's library format version).
    int GetFileVersion() const { return m_nFileVersion; }
    BOOL SaveDocument(const char* lpszPathName) override;
    BOOL OpenDocument(const char* lpszPathName) override;

    // ---- identity
    UINT GetType() const { return m_nType; }
    void SetType(UINT n) { m_nType = n; }
    const CString& GetKeyId1() const { return m_strKey1; }
    void SetKeyId1(const CString& s) { m_strKey1 = s; }
    const CString& GetKeyId2() const { return m_strKey2; }
    void SetKeyId2(const CString& s) { m_strKey2 = s; }
    const CString& GetKeyId3() const { return m_strKey3; }
    void SetKeyId3(const CString& s) { m_strKey3 = s; }
    // Key 1, 2 or 3 by number (any other number gives key 1).
    const CString& GetKeyId(int n) const { return n == 2 ? m_strKey2 : (n == 3 ? m_strKey3 : m_strKey1); }
    const CString& GetObjectName() const { return m_strKey1; }
    void SetObjectName(const CString& s) { m_strKey1 = s; }
    const CString& GetObjectCaption() const { return m_strCaption; }
    void SetObjectCaption(const CString& s) { m_strCaption = s; }
    int GetEventType() const { return m_nEventType; }
    void SetEventType(int n) { m_nEventType = n; }
    const CString& GetEventString() const { return m_strEventText; }
    void SetEventString(const CString& s) { m_strEventText = s; }
    void* GetItemData() const { return m_pItemData; }
    void SetItemData(void* p) { m_pItemData = p; }
    // The library's state kind and state text that shape classes stamp in their constructors.
    int GetStateType() const { return m_nStateType; }
    void SetStateType(int n) { m_nStateType = n; }
    // The state type as text: the number, unless a shape class keeps a text of its own
    virtual CString GetStateTypeText() const;
    virtual void SetStateTypeText(const CString& s);
    // The script run when the shape's value changes (kept among the custom properties)
    CString GetValueChangeScript() const;
    void SetValueChangeScript(const CString& s);
    const CString& GetStateString() const { return m_strStateString; }
    void SetStateString(const CString& s) { m_strStateString = s; }
    UINT GetShapeID() const { return m_nShapeID; }
    void SetShapeID(UINT n) { m_nShapeID = n; }

    // ---- geometry
    // The rectangle the shape snaps and is measured by: its position rectangle, unless a class
    // answers with a part of itself (a busbar with its bar).
    virtual QZPRect GetSnapRect() const { return m_rcPosition; }
    // Axis-aligned bound of the turned shape with half the line width around it.
    virtual QZPRect GetBoundRect() const;
    // The bound widened by the extra border that selection marks and shadows need.
    virtual QZPRect CalcExtendBoundRect() const;
    // Called from a class's GeometryUpdated with the bounding rectangle it worked out (say the
    // shape with the label boxes beside it): GetBoundRect covers it until the next change of
    // geometry.
    void CalcExtendBoundRect(const QZPRect& rcBound) { m_rcOwnBound = rcBound; }
    virtual int CalcExtraBorder() const;
    QZPRect GetMaxRect() const { return CalcExtendBoundRect(); }
    virtual void PositionShape(const QZPRect& rc);
    virtual void MoveShape(int dx, int dy);
    void MoveCenterTo(const POINT& pt);
    // Moves the shape so that its position rectangle's top-left corner is at the point.
    void MoveTo(int x, int y) { MoveShape(x - m_rcPosition.left, y - m_rcPosition.top); }
    void MoveCenterTo(int x, int y) { MoveCenterTo(POINT{x, y}); }
    // Every point of the shape, and the shape with them, moves by the offset
    virtual void OffsetAllPoints(const POINT& ptOffset) { MoveShape(ptOffset.x, ptOffset.y); }
    // One side of the size or one coordinate of the top left corner; the rest stays
    virtual void SetW(int cx);
    virtual void SetH(int cy);
    virtual void SetX(int x);
    virtual void SetY(int y);
    // Moves the shape's origin (its top left corner) by the offset
    virtual void OffsetOrigin(int dx, int dy) { MoveShape(dx, dy); }
    // Scales by the factors about the point (dOriginX, dOriginY)
    virtual void ScaleShape(double dScaleX, double dScaleY, double dOriginX, double dOriginY);
    // Scales by the factors about the centre (each factor relative to the size it has now)
    virtual void ScaleFromCenter(double dScaleX, double dScaleY);
    // Rotates by dAngle degrees about the point (x, y)
    virtual void RotateShape(double dAngle, double x, double y);
    // Rotates by nAngle degrees about the centre
    virtual void RotateFromCenter(int nAngle);
    // Sizes the shape to cx by cy keeping its top-left corner (negative sizes count as 0).
    virtual void SetDimensions(int cx, int cy);
    // Scale factors against the size the shape had at factor 1: setting them scales the
    // shape about its centre by the ratio to the factors it had. A factor of 0 or below is
    // refused (it cannot be undone by a later factor).
    void SetScale(double dScaleX, double dScaleY);
    double GetScaleX() const { return m_dScaleX; }
    double GetScaleY() const { return m_dScaleY; }
    // The angle (tenths of a degree) the shape was designed at, kept beside the rotation.
    int GetInitRotate() const { return m_nInitRotate; }
    void SetInitRotate(int nAngle10) { m_nInitRotate = nAngle10; }
    virtual void ScaleShape(const QZPRect& rcOld, const QZPRect& rcNew);
    // Turns the shape by nAngle10 tenths of a degree (clockwise) about its centre.
    virtual void RotateShape(int nAngle10);
    // Turns the shape by nAngle10 tenths of a degree (clockwise) about a canvas point: polygon
    // objects turn their points, other shapes move their centre round it and turn.
    void RotateShapeAbout(int nAngle10, const POINT& ptCentre);
    // The turn the shape is drawn with; a class whose look never turns answers 0.
    virtual int GetRotateAngle() const { return m_nRotate; }
    void SetRotateAngle(int nAngle10);
    BOOL IsRotateProtect() const { return m_bRotateProtect; }
    void SetRotateProtect(BOOL b) { m_bRotateProtect = b; }
    BOOL IsResizeProtect() const { return m_bResizeProtect; }
    // The designer keeps the width or the height while the shape is sized (set by classes).
    BOOL IsWidthProtect() const { return m_bWidthProtect; }
    void SetWidthProtect(BOOL b) { m_bWidthProtect = b; }
    BOOL IsHeightProtect() const { return m_bHeightProtect; }
    void SetHeightProtect(BOOL b) { m_bHeightProtect = b; }
    BOOL IsLock() const { return m_bLocked; }
    void SetLock(BOOL b) { m_bLocked = b; }
    QZPPoint GetCenter() const { return m_rcPosition.Center(); }
    // A canvas point taken back into the shape's unrotated frame.
    void ToLocal(double& x, double& y) const;
    // TRUE when the point lies on the shape within the tolerance (pixels).
    virtual BOOL HitTest(const POINT& pt, int nTolerance) const;
    BOOL IntersectsRect(const QZPRect& rc) const { return GetBoundRect().IsIntersection(rc); }

    // Shapes with their own points.
    BOOL IsPolyObject() const { return m_bPolyObject; }
    void SetPolyObject(BOOL b) { m_bPolyObject = b; }
    void AllocMemory(int nCount);
    // Four points at the rectangle's corners: top-left, top-right, bottom-right, bottom-left.
    void SetCornerPoints(const QZPRect& rc);
    int GetPointCount() const { return int(m_points.size()); }
    QZPPoint GetPointAt(int i) const;
    void SetPointAt(int i, const POINT& pt);
    void AddPoint(const POINT& pt);
    // Insert before / delete the point at an index; FALSE and nothing changed when the index
    // is out of range (an insert at the count appends).
    virtual BOOL InsertPoint(int i, const POINT& pt);
    virtual BOOL DeletePoint(int i);
    // TRUE for shapes whose outline is closed (polygons, closed paths).
    virtual BOOL IsShapeClosed() const { return FALSE; }
    POINT* GetPoints() { return m_points.empty() ? nullptr : m_points.data(); }
    void OffsetAllPoints(int dx, int dy);
    // Rebuilds the position rectangle from the points.
    void UpdateRectFromPoints();

    // ---- points and anchors in their three forms (QZPAnchor in QZPGeometry.h)
    // Every point of the shape is kept as the integer point in canvas coordinates (what drawing
    // uses: GetPointAt), as a floating point in the shape's own frame and as a tracking copy.
    // The shape's transformation matrix takes the own frame to the canvas; a shape has none
    // (GetMatrixData null) while it is not turned, and polygon objects never have one, since
    // they turn their points themselves. Library operations keep the three forms in step;
    // a class that writes the floating forms calls ValidatePoints afterwards.
    QZPFloat GetFloatPointAt(int i) const;
    void SetFloatPointAt(int i, const QZPFloat& pt);
    // The transformation matrix, or null when the shape has none.
    const CQZMatrix* GetMatrixData() const;
    // The integer forms of every point and anchor from the floating ones (through the matrix
    // when there is one). The tracking copies are left alone.
    void ValidatePoints();
    // The tracking copies of every point and anchor from the integer forms.
    void TrackUpdatePoints();
    QZPPoint TrackGetPointAt(int i) const;
    void TrackSetPointAt(int i, const POINT& pt);
    // The matrix that tracking outlines are drawn through.
    CQZMatrix& GetTrackMatrix() { return m_matTrack; }
    const CQZMatrix& GetTrackMatrix() const { return m_matTrack; }

    // The anchor, which shapes also call their label point, and the second text point. A set
    // takes the integer point and gives all three forms.
    QZPAnchor& GetAnchor() { return m_anchor; }
    const QZPAnchor& GetAnchor() const { return m_anchor; }
    QZPPoint GetLabelPoint() const { return m_anchor.pt; }
    void SetLabelPoint(const POINT& pt) { SetAnchorForms(m_anchor, pt); }
    QZPAnchor& GetExtAnchor() { return m_extAnchor; }
    const QZPAnchor& GetExtAnchor() const { return m_extAnchor; }
    QZPPoint GetExtAnchorPoint() const { return m_extAnchor.pt; }
    void SetExtAnchorPoint(const POINT& pt) { SetAnchorForms(m_extAnchor, pt); }
    // The centre the shape turns about when the operator moves its rotation-centre handle.
    QZPAnchor& GetRotateCenter() { return m_rotateCenter; }
    const QZPAnchor& GetRotateCenter() const { return m_rotateCenter; }
    void SetRotateCenterPoint(const POINT& pt) { SetAnchorForms(m_rotateCenter, pt); }
    // The designer's handles move these by an offset in canvas coordinates; classes with an
    // anchor of their own answer TRUE when they took the move. The library's shapes have none.
    virtual BOOL OffsetAnchorPoint(const POINT& ptOffset);
    virtual BOOL TrackOffsetAnchorPoint(const POINT& ptOffset);
    virtual BOOL OffsetExtAnchorPoint(const POINT& ptOffset);
    virtual BOOL TrackOffsetExtAnchorPoint(const POINT& ptOffset);

    // ---- handles (QZPHandle.h)
    // The extra handles of the class (anchors, text points); the library's shapes have none.
    virtual int GetPlusSpotCount() const { return 0; }
    virtual void GetPlusSpotLocation(CQZPHandleList& list);
    // The rotation handle: TRUE with its place (above the top edge's middle, turned with the
    // shape) unless the shape is rotation protected.
    virtual BOOL GetRotateSpotLocation(POINT& pt);
    // The rotation-centre handle; the library's shapes offer none.
    virtual void GetRotateCenterSpotLocation(CQZPHandleList& list);

    // ---- look
    COLORREF GetLineColor() const { return m_crLine; }
    void SetLineColor(COLORREF cr) { m_crLine = cr; }
    COLORREF GetBkColor() const { return m_crFill; }
    void SetBkColor(COLORREF cr) { m_crFill = cr; }
    COLORREF GetPatternColor() const { return m_crPattern; }
    void SetPatternColor(COLORREF cr) { m_crPattern = cr; }
    COLORREF GetFontColor() const { return m_crFont; }
    void SetFontColor(COLORREF cr) { m_crFont = cr; }
    int GetLineWidth() const { return m_nLineWidth; }
    void SetLineWidth(int n) { m_nLineWidth = n < 0 ? 0 : n; }
    int GetPenStyle() const { return m_nPenStyle; }
    void SetPenStyle(int n) { m_nPenStyle = n; }
    UINT GetBrushType() const { return m_nBrushType; }
    void SetBrushType(UINT n) { m_nBrushType = n; }
    BOOL IsNullPen() const { return m_bNullPen || m_nPenStyle == 5; }
    void SetNullPen(BOOL b) { m_bNullPen = b; }
    BOOL IsFlat() const { return m_bFlat; }
    void SetFlat(BOOL b) { m_bFlat = b; }
    BOOL GetShadow() const { return m_bShadow; }
    void SetShadow(BOOL b) { m_bShadow = b; }
    // Hatch of a hatched fill and colour of the shadow, for scripts (not drawn, not stored)
    int GetBrushHatch() const { return m_nBrushHatch; }
    void SetBrushHatch(int n) { m_nBrushHatch = n; }
    COLORREF GetShadowColor() const { return m_crShadow; }
    void SetShadowColor(COLORREF cr) { m_crShadow = cr; }
    int GetTransparentValue() const { return m_nTransparent; }
    void SetTransparentValue(int n) { m_nTransparent = n < 0 ? 0 : (n > 255 ? 255 : n); }
    const CString& GetFaceName() const { return m_strFace; }
    void SetFaceName(const CString& s) { m_strFace = s; }
    int GetPointSize() const { return m_nFontSize; }
    void SetPointSize(int n) { m_nFontSize = n; }
    int GetWeight() const { return m_nFontWeight; }
    void SetWeight(int n) { m_nFontWeight = n; }
    BOOL GetItalic() const { return m_bItalic; }
    void SetItalic(BOOL b) { m_bItalic = b; }
    BOOL GetUnderline() const { return m_bUnderline; }
    void SetUnderline(BOOL b) { m_bUnderline = b; }
    // The font's height as a logical-font height: negative, the pixel size at 96 dots per inch
    int GetHeight() const { return -GetFontPixelSize(); }
    // A height of either sign is a pixel size; the point size follows (the device context is
    // not needed: screens are 96 dots per inch)
    void SetHeight(int nHeight, CDC* pDC = nullptr);
    void SetPointSize(int n, CDC*) { SetPointSize(n); }
    // No fill at all (a fully transparent fill); clearing it makes the fill opaque again
    BOOL GetTransparent() const { return m_nTransparent == 0; }
    void SetTransparent(BOOL b);
    // Arrow ends of the shapes that draw them (lines and links); 0 and nothing for the others
    virtual int GetStartArrowType() const { return 0; }
    virtual void SetStartArrowType2(const int&) {}
    virtual int GetEndArrowType() const { return 0; }
    virtual void SetEndArrowType2(const int&) {}
    BOOL GetWithLabelShow() const { return m_bLabelShow; }
    void SetWithLabelShow(BOOL b) { m_bLabelShow = b; }
    BOOL GetWithLabelEditing() const { return m_bLabelEditing; }
    void SetWithLabelEditing(BOOL b) { m_bLabelEditing = b; }
    BOOL GetShowLabelAtFirst() const { return m_bLabelAtFirst; }
    void SetShowLabelAtFirst(BOOL b) { m_bLabelAtFirst = b; }
    // The label is being edited in place (the designer's editing state; never at run time).
    BOOL IsEditingLabel() const { return m_bEditingLabel; }
    void SetEditingLabel(BOOL b) { m_bEditingLabel = b; }
    // The designer keeps the shape's width to height ratio while it is sized.
    BOOL GetAspectRatio() const { return m_bAspectRatio; }
    void SetAspectRatio(BOOL b) { m_bAspectRatio = b; }
    // The shape's font (face, point size, weight; turned with the shape), kept by the shape.
    CFont* GetFont(CDC* pDC = nullptr);
    // DrawText flags of the shape's own text: centred on one line.
    virtual UINT GetDrawFormatType() const { return 0x25; }
    // Extent of a text in the shape's font, and its number of lines: a text that holds line
    // breaks is measured a line per break whatever the format says.
    CSize GetTextSize(CDC* pDC, const QZPRect& rc, const CString& strText, int& nLines);
    // Draws a text into a rectangle with the shape's font, the format and the colour.
    void DoDrawText(CDC* pDC, const CString& strText, const QZPRect& rc, UINT nFormat, COLORREF cr);
    // The same for the label drawing of shape classes: nMode is the caller's drawing mode
    // (handed through), and with bLineBreaks a text that holds line breaks is laid out a line
    // per break from the rectangle's top, as GetTextSize measured it.
    void DoDrawText(CDC* pDC, const CString& strText, const QZPRect& rc, UINT nFormat, COLORREF cr, int nMode,
                    BOOL bLineBreaks);
    // The text the shape draws of its own: the words, their rectangle, DrawText flags and
    // colour; FALSE when it draws none (the library's plain shapes). Its drawing (DoDrawText)
    // and its SVG export both take the text from here.
    virtual BOOL GetTextLayout(CString& strText, QZPRect& rc, UINT& nFormat, COLORREF& cr) const;
    // The height of the shape's font in pixels (its point size at 96 dots per inch).
    int GetFontPixelSize() const;
    // The in-place editing box of a label: the rectangle filled white, framed in black, the text
    // inside it.
    void DrawEditBox(CDC* pDC, const QZPRect& rc, const CString& strText, int nMode);
    // Where the label goes and its alignment: the position rectangle, centred (1).
    virtual QZPRect CalcLabelPosition(CDC* pDC, int& nAlign);
    // The text the label editing shows (the caption unless a class says otherwise).
    virtual CString GenEditingLabel() { return m_strCaption; }
    // The moment or text an editing shape holds; a shape with a window reads and sets its
    // window's (without a window the text argument is left as it was).
    virtual void GetCurrentEditText(CString& s) const { s = m_strEditText; }
    virtual void SetCurrentEditText(const CString& s) { m_strEditText = s; }
    CString GetCurrentEditText() const
    {
        CString s;
        GetCurrentEditText(s);
        return s;
    }

    // Blink support the run-time view keeps on every shape.
    BOOL m_bBlinking = FALSE;
    COLORREF m_crBlinkSavedLine = 0;
    COLORREF m_crBlinkSavedBack = 0;
    COLORREF m_crBlinkSavedPattern = 0;
    int m_nBlinkSavedLineWidth = 1;

    // ---- visibility
    BOOL IsVisible() const { return m_bVisible; }
    virtual void SetVisible(BOOL b);
    // The mark that the model's visible-shape hit test requires (set when placed on a page).
    BOOL IsShown() const { return m_bShown; }
    void SetShown(BOOL b) { m_bShown = b; }

    // ---- value
    // A shape whose value is its window's state (a list's selection) answers from the window.
    virtual double GetCurrentValue() const { return m_dCurrentValue; }
    virtual void SetCurrentValue(const double& d);
    // Stores the value without any reaction, then tells the canvas (list boxes and the like).
    virtual void SetSimpleValue(const double& d);
    virtual void NotifyValueChange(const double& d);
    const CString& GetCurrentTextValue() const { return m_strCurrentText; }
    virtual void SetCurrentTextValue(const CString& s);
    double GetMinValue() const;
    double GetMaxValue() const;
    void SetMinValue(double d);
    void SetMaxValue(double d);
    // The force-update flag makes the model's binding pass hand a value over even when unchanged.
    BOOL IsForceUpdate() const { return m_bForceUpdate; }
    void SetForceUpdate(BOOL b) { m_bForceUpdate = b; }
    // The pending-composition mark: the next draw rebuilds the shape (UpdateComp) first.
    BOOL IsCompUpdate() const { return m_bCompUpdate; }
    void SetCompUpdate(BOOL b) { m_bCompUpdate = b; }
    BOOL IsValueChanged() const { return m_bValueChanged; }
    void SetValueChanged(BOOL b) { m_bValueChanged = b; }
    virtual void DoCurrentValueChange(const double& d);
    // Runs what the two marks above hold pending, each cleared first: the value change, then
    // the rebuild. Every drawing of a shape starts with it.
    void ApplyPendingUpdates();

    // ---- custom properties (preset rule: see QZPropBag.h)
    // The typed reads write the out value only when the shape has the property (TRUE); the
    // typed writes store the value under the id, with the value's own type, and answer TRUE.
    // An override of the reads that answers some ids from elsewhere than the bag calls
    // NotePropertyChange when those answers change: readers keep what they derived from the
    // properties until GetPropVersion moves.
    virtual BOOL GetPropValue(QZ_VALUE& v, int nID) const;
    virtual void PutPropValue(int nID, const QZ_VALUE& v);
    virtual BOOL GetPropBoolValue(BOOL& b, int nID) const;
    virtual BOOL GetPropStringValue(CString& s, int nID) const;
    virtual BOOL GetPropIntValue(int& n, int nID) const;
    virtual BOOL GetPropFloatValue(float& f, int nID) const;
    virtual BOOL GetPropDoubleValue(double& d, int nID) const;
    virtual BOOL GetPropDateValue(COleDateTime& dt, int nID) const;
    virtual BOOL GetPropColorValue(COLORREF& cr, int nID) const;
    virtual BOOL GetPropDWordValue(DWORD& dw, int nID) const;
    BOOL GetPropUINTValue(UINT& n, int nID) const;
    virtual BOOL PutPropBoolValue(int nID, BOOL b);
    virtual BOOL PutPropStringValue(int nID, const CString& s);
    virtual BOOL PutPropIntValue(int nID, int n);
    virtual BOOL PutPropFloatValue(int nID, float f);
    virtual BOOL PutPropDoubleValue(int nID, double d);
    virtual BOOL PutPropDateValue(int nID, const COleDateTime& dt);
    virtual BOOL PutPropColorValue(int nID, COLORREF cr);
    virtual BOOL PutPropDWordValue(int nID, DWORD dw);
    // User properties: a property that a script or the engineer adds to one shape, with a name.
    // FALSE, and nothing changed, when the shape already has a property with the id (declared
    // by its class or added before); otherwise the value is stored and the name kept with it.
    BOOL AddBoolUserProperty(long nID, BOOL b, const CString& strName);
    BOOL AddStringUserProperty(long nID, const CString& s, const CString& strName);
    BOOL AddIntUserProperty(long nID, int n, const CString& strName);
    BOOL AddFloatUserProperty(long nID, float f, const CString& strName);
    BOOL AddDoubleUserProperty(long nID, double d, const CString& strName);
    BOOL AddDateUserProperty(long nID, double dt, const CString& strName);
    BOOL AddColorUserProperty(long nID, COLORREF cr, const CString& strName);
    BOOL AddDWordUserProperty(long nID, DWORD dw, const CString& strName);
    // The user properties added to this shape, in the order added, with the values they were
    // added with (their current values are the bag's). The names live with the shape and are
    // not stored in the screen file.
    const QZPCustPropArray& GetUserProperties() const { return m_userProps; }
    BOOL FindProperty(int nID) const;
    virtual void OnPropertyChange(int nID);
    // Appends the records of the properties this class declares; overrides call the base first.
    virtual void DoAddCustProp();
    QZPCustPropArray& GetCustPropArray() const;
    CQZPropertyBag& GetPropertyBag() { return m_props; }
    // Moves with every change of the custom properties (see CQZPropertyBag::GetVersion).
    std::uint64_t GetPropVersion() const { return m_props.GetVersion(); }
    void NotePropertyChange() { m_props.NoteChange(); }
    const CQZPropertyBag& GetPropertyBag() const { return m_props; }

    // ---- model and canvas
    CQZPCanvasCore* GetParentWnd() const { return m_pCanvas; }
    // Links the shape to its canvas (null: detached). The library's version gives back every
    // timer the shape holds on a canvas it leaves; an override that does not call it stores
    // the link in m_pCanvas itself and gives its own timer back.
    virtual void SetParentWnd(CQZPCanvasCore* pCanvas);
    // Asks the canvas for a periodic timer: returns its id (>= 1), or -1 without a canvas.
    int RegisterTimerEvent(CQZDrawShape* pShape, int nElapse);
    void UnregisterTimerEvent(int nID);
    virtual void OnTimer(UINT nID);
    // Flashing: the shape is hidden and shown on its canvas's timer, kFlashHalfPeriods times
    // kFlashPeriod ms, and ends shown; a start while it flashes counts again from the start.
    // Without a canvas nothing happens. The canvas sends the flash timer to OnFlashTimer,
    // never to OnTimer, which the shape classes override for timers of their own.
    void StartFlashTimer();
    BOOL IsFlashing() const { return m_nFlashTimer > 0; }
    BOOL IsFlashHidden() const { return m_bFlashHidden; }
    int GetFlashTimerID() const { return m_nFlashTimer; }
    void OnFlashTimer();
    static constexpr int kFlashPeriod = 500;
    static constexpr int kFlashHalfPeriods = 6;
    virtual int DoAnimate();
    // Asks the canvas to repaint the shape.
    virtual void UpdateControl();
    void InvalRect(const QZPRect& rc);
    // The composite that holds this shape, or null for a top-level shape.
    CQZDrawShape* GetParentComp() const { return m_pParentComp; }
    void SetParentComp(CQZDrawShape* p) { m_pParentComp = p; }
    BOOL IsDesignMode() const;

    // ---- events the shape reports to its canvas
    void DoClickSelItem(const CString& strItem);

    // ---- drawing (the canvas calls OnDraw)
    virtual void OnDraw(CDC* pDC);
    virtual void PrepareDC(CDC* pDC);
    virtual void ClearDC(CDC* pDC);
    virtual void OnDrawFlat(CDC* pDC);
    virtual void OnDraw3d(CDC* pDC);
    virtual void OnDrawShadow(CDC* pDC);
    virtual void OnDrawTrackCustom(CDC* pDC);
    virtual void DoDrawText(CDC* pDC);
    virtual void OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode);
    // Fills the polygon offset by the shadow distance in the shadow colour.
    void FillShadowPoly(CDC* pDC, POINT* pts, int count);
    // One step of a composite's cycle animation (blinking groups); nothing for plain shapes.
    virtual void DoCycleAnimate() {}
    // The transformation that takes unturned shape coordinates to the canvas (the rotation
    // about the rectangle's centre).
    CQZMatrix GetValidateMatrix() const;
    // The outline of the turned position rectangle (4 points, clockwise from top-left).
    void GetRotatedCorners(POINT pts[4]) const;
    // The shape's outline as polygons (for paths and exports): the turned position rectangle
    // unless a class has a figure of its own.
    virtual void GetPathSimplePolygon(QZPSimpleCompositePolygon& poly);

    // ---- vector export
    // Appends the shape's SVG elements to the text of a screen export; the two further texts
    // are handed down unchanged to the bases (the library uses none).
    virtual void SVG_GenFill(CString& strOut, CString str1, CString str2);
    void ExportToSVG(CString& strOut) { SVG_GenFill(strOut, CString(), CString()); }
    // The opening of an SVG rectangle element over rc (without its end, so that callers add
    // attributes), and a fill attribute of a colour at an opacity in percent.
    CString SVG_Rect(const QZPRect& rc) const;
    CString SVG_Fill(COLORREF cr, int nPercent) const;
    // An SVG image element for a picture file over the rectangle.
    CString SVG_Image(const CString& strPath, const QZPRect& rc) const;
    // What the shape kinds compose their export of, so that it shows what the shape draws:
    // the outline's width (0 without an outline, 1 for GDI's thinnest pen), whether the
    // drawing is plain enough for SVG figures (an opaque solid fill or none, no shadow; bFill:
    // the fill counts), the shape's own text, and a picture of the shape as it draws itself
    // (for what plain figures cannot show).
    int SVG_LineWidth() const;
    BOOL SVG_IsPlain(BOOL bFill = TRUE) const;
    // The body's fill colour and fill style (2: none) for the SVG element writers.
    COLORREF SVG_FillColor() const;
    int SVG_FillStyle() const;
    // The start of a figure kind's export: nothing for a hidden shape, the picture when the
    // figure cannot stand for the drawing; TRUE when that was the whole export.
    BOOL SVG_GenPictureInstead(CString& strOut, BOOL bFill = TRUE);
    // TRUE when the shape draws exactly the figure of its library kind (body, outline and the
    // text of GetTextLayout), which that kind exports as SVG figures. Each class that draws so
    // answers it for its own class only, so that a kind which draws more of its own is
    // exported as a picture of its drawing.
    virtual BOOL SVG_DrawsFigure() const { return FALSE; }
    void SVG_GenText(CString& strOut) const;
    void SVG_GenPicture(CString& strOut);

    // ---- hooks the designer's commands reach; nothing at run time
    virtual void DoSubMenuChange(UINT) {}
    virtual void OnCustomProperties() {}
    virtual void OnCancelMode() {}
    virtual void UpdateDataManager() {}
    QZPRect GetTrackPosition() const { return GetBoundRect(); }

    // ---- input (the canvas calls these with canvas coordinates)
    virtual BOOL OnLButtonDown(UINT nFlags, const CPoint& pt);
    virtual BOOL OnLButtonUp(UINT nFlags, const CPoint& pt);
    virtual BOOL OnLButtonDblClk(UINT nFlags, const CPoint& pt);
    virtual BOOL OnMouseMove(UINT nFlags, const CPoint& pt);
    // Keys reach the shape the left button last went down on (virtual-key codes).
    virtual BOOL OnKeyDown(UINT, UINT, UINT) { return FALSE; }
    virtual BOOL OnKeyUp(UINT, UINT, UINT) { return FALSE; }

    // Called once per shape when it enters (TRUE) or leaves (FALSE) a model, so that handle
    // registries can follow which shapes a screen holds.
    using LifeHook = void (*)(CQZDrawShape* pShape, BOOL bInserted);
    static void SetModelHook(LifeHook pfn);
    static void NotifyModelHook(CQZDrawShape* pShape, BOOL bInserted);
    // Called as every shape dies, so that nothing keeps its address (handle registries).
    using DestroyHook = void (*)(CQZDrawShape* pShape);
    static void SetDestroyHook(DestroyHook pfn);

protected:
    // Switches and texts the library keeps among the custom properties (ids below 0, listed
    // in QZFormat.h), so that they are stored without a change of the shape record; an empty
    // text removes its property
    BOOL GetLibrarySwitch(int nID, BOOL bDefault) const;
    void PutLibrarySwitch(int nID, BOOL b);
    CString GetLibraryText(int nID) const;
    void PutLibraryText(int nID, const CString& s);
    void PrepareOutline(CDC* pDC);
    BOOL AddUserProperty(long nID, const QZ_VALUE& v, const CString& strName);
    // The floating and tracking forms of every point again from the integer points, for code
    // that writes the integer points directly.
    void SyncPointForms();
    // The anchors that move with the shape's geometry.
    std::vector<QZPAnchor*> MovingAnchors();
    // Sets the integer form and its tracking copy, and the floating form through the matrix.
    void SetAnchorForms(QZPAnchor& a, const POINT& pt);
    // Applies a change of canvas coordinates to every point and anchor: fn maps a floating
    // point; the integer forms follow (rounded, or through the matrix).
    template <class Fn>
    void TransformOwnPoints(Fn fn);
    void DrawRectBody(CDC* pDC, BOOL bEllipse, int nCornerX, int nCornerY);
    void SerializeBase(CArchive& ar);

    UINT m_nType = 0;
    CString m_strKey1, m_strKey2, m_strKey3, m_strCaption;
    int m_nEventType = 0;
    CString m_strEventText;
    int m_nStateType = 0;
    CString m_strStateString;
    void* m_pItemData = nullptr;
    UINT m_nShapeID = 0;

    int m_nRotate = 0;
    int m_nInitRotate = 0;
    double m_dScaleX = 1.0;
    double m_dScaleY = 1.0;
    BOOL m_bRotateProtect = FALSE;
    BOOL m_bResizeProtect = FALSE;
    BOOL m_bWidthProtect = FALSE;
    BOOL m_bHeightProtect = FALSE;
    BOOL m_bLocked = FALSE;
    BOOL m_bPolyObject = FALSE;
    std::vector<POINT> m_points;
    std::vector<QZPFloat> m_dPoints;
    std::vector<POINT> m_trackPoints;
    QZPAnchor m_anchor;
    QZPAnchor m_extAnchor;
    QZPAnchor m_rotateCenter;
    CQZMatrix m_matTrack;
    mutable CQZMatrix m_matData;
    CQZArea m_area;
    QZPRect m_rcOwnBound;

    COLORREF m_crLine = 0x000000;
    COLORREF m_crFill = 0xFFFFFF;
    COLORREF m_crPattern = 0xC0C0C0;
    COLORREF m_crFont = 0x000000;
    int m_nLineWidth = 1;
    int m_nPenStyle = 0;
    UINT m_nBrushType = 1;
    BOOL m_bNullPen = FALSE;
    BOOL m_bFlat = TRUE;
    BOOL m_bShadow = FALSE;
    int m_nTransparent = 255;
    CString m_strFace = "Arial";
    int m_nFontSize = 9;
    int m_nFontWeight = 400;
    BOOL m_bItalic = FALSE;
    int m_nBrushHatch = 0;
    int m_nFlashTimer = -1;    // a canvas timer id while the shape flashes
    int m_nFlashLeft = 0;      // half periods still to go
    BOOL m_bFlashHidden = FALSE;
    COLORREF m_crShadow = 0x808080;
    BOOL m_bUnderline = FALSE;
    BOOL m_bLabelShow = TRUE;
    BOOL m_bLabelEditing = FALSE;
    BOOL m_bLabelAtFirst = FALSE;
    BOOL m_bEditingLabel = FALSE;
    BOOL m_bAspectRatio = FALSE;
    CString m_strEditText;
    std::shared_ptr<CFont> m_pFont;
    CString m_strFontKey;

    BOOL m_bVisible = TRUE;
    BOOL m_bShown = TRUE;

    double m_dCurrentValue = 0.0;
    CString m_strCurrentText;
    BOOL m_bForceUpdate = FALSE;
    BOOL m_bValueChanged = FALSE;
    BOOL m_bCompUpdate = FALSE;

    CQZPropertyBag m_props;
    mutable QZPCustPropArray m_custProps;
    QZPCustPropArray m_userProps;
    // The outline pen, made again only when the look changes (drawing is the hot path).
    std::unique_ptr<CPen> m_pPen;
    int m_nPenKeyStyle = -1, m_nPenKeyWidth = -1;
    COLORREF m_crPenKey = 0;
    mutable bool m_bCustPropsReady = false;

    CQZPCanvasCore* m_pCanvas = nullptr;
    CQZDrawShape* m_pParentComp = nullptr;
    int m_nFileVersion = QZ_LIBRARY_FORMAT_VERSION;
};
