#pragma once
// What every window-hosting shape of the player does alike. The canvas asks the shape for its
// window (CreateWnd, with the canvas window as parent) and takes it down with DestroyWnd; a
// class supplies only its window: how it is made and set up (MakeWindow), how it is first filled
// from the shape's properties (FillWindow), and the result CreateWnd reports.
//
// The window exists only while the shape is in run mode on a canvas: CreateWnd in design mode or
// outside a model makes none. It is created disabled in the shape's drawing rectangle with the
// shape's control id and, since it is only ever made for a running screen, enabled once filled
// (unless the class keeps it disabled: a disabled window leaves its mouse input to the canvas).
// It follows the shape: moved with its geometry, hidden and shown with its visibility, and
// destroyed when the shape leaves its canvas, is removed from the model, or is destroyed.
//
// The class adds nothing to the library's screen-file record (CQZWndControlShape: the control
// id); it is not itself a stored class.
#include "korvane/QZWndControlShape.h"

#include <vector>

// Custom properties of the window-hosting shapes beyond the library's own.
enum : int {
    P_ID_MENU_OPTION = 1354,     // int: the option picked from the shape's option list
    P_ID_TREE_IMAGE = 1732,      // int: the image of every tree item
    P_ID_SLIDE_INTERVAL = 1934,  // int: ms between two pictures of a slide show started by script
};

class CHMIWndControlShape : public CQZWndControlShape {
    DECLARE_DYNAMIC(CHMIWndControlShape)
public:
    CHMIWndControlShape();
    // Copies the library state and the class fields, never the window.
    CHMIWndControlShape(const CHMIWndControlShape& src);
    ~CHMIWndControlShape() override;
    CHMIWndControlShape& operator=(const CHMIWndControlShape& src);

    int CreateWnd(CWnd* pParent) override;
    void DestroyWnd() override;
    void SetVisible(BOOL b) override;
    void OnGeometryChanged() override;
    void SetParentWnd(CQZPCanvasCore* pCanvas) override;
    // A new P_ID_TEXT_LINES reaches an existing window through RefillWindow.
    void OnPropertyChange(int nID) override;

    // Run mode: the shape belongs to a model that is not in design mode.
    BOOL IsRunMode() const;

    // The item lines of a text: cut at each "\r\n", each line trimmed of white space at both
    // ends, empty lines skipped. A lone "\r" or "\n" stays inside its line.
    static void SplitItemLines(const CString& strText, std::vector<CString>& items);
    // The item lines of the shape's P_ID_TEXT_LINES.
    void GetItemLines(std::vector<CString>& items) const;

    // A value clamped to the shape's value range (P_ID_MIN_VALUE, P_ID_MAX_VALUE) and truncated
    // toward zero: a frame or second value.
    double ClampToValueRange(double d) const;
    // The value is the stored one (two values that are not numbers count as the same).
    BOOL IsStoredValue(double d) const;

    // The full path of a media file named by a screen or a property, inside the media folder
    // only: empty for an empty name, an absolute one, one with a ".." or "." component, or one
    // that leads out of the folder through a link. "\" separates folders as "/" does, and a
    // name that differs only in letter case from a file on disk resolves to it.
    static CString ResolveMediaName(const CString& strName);

protected:
    // Allocates the window, creates it as a child of pParent over rc with the class's style and
    // GetCtrlID(), and sets it up; null (nothing kept) when creation fails.
    virtual CWnd* MakeWindow(CWnd* pParent, const QZPRect& rc) = 0;
    // First contents from the shape's properties; the window is already kept (GetWnd()).
    virtual void FillWindow(CWnd* pWnd) {}
    // The item lines changed while the window exists (classes that show them refill it).
    virtual void RefillWindow(CWnd* pWnd) {}
    // What CreateWnd reports once the window is made (the callers read nothing from it).
    virtual int GetCreateResult() const { return FALSE; }
    // A class whose window only shows (the canvas takes its mouse input) keeps it disabled.
    virtual BOOL KeepsWindowDisabled() const { return FALSE; }
    // Where the window sits: the drawing rectangle, or a class's inset of it.
    virtual QZPRect GetWindowRect() const { return GetDrawRect(); }
};
