#pragma once
// The hyperlink shape: a labelled rectangle that the operator presses like a button. While the
// left button is held down on it, and while its canvas highlights it under the pointer at run
// time, the link is hot and draws its highlight (OnDrawSelect) with its text one pixel lower
// and to the right; releasing the button, or leaving the shape with the button still down,
// ends the pressed state. The hot state is a run-time state only: it is neither stored nor
// copied.
//
// Classes built on it offer their faces in a state menu: the state string lists the entries
// separated by "@", and picking entry i stores its text as the state type text and calls
// DoSubMenuChange(i, text).
#include "korvane/QZDrawHelper.h"
#include "korvane/QZLabelShape.h"

class CQZHyLinkShape : public CQZPSimpleLabelShape {
    DECLARE_SERIAL(CQZHyLinkShape)
public:
    CQZHyLinkShape();
    CQZHyLinkShape(const CQZHyLinkShape& src) : CQZPSimpleLabelShape() { *this = src; }
    // The library state and the state type text; never the hot or pressed state.
    CQZHyLinkShape& operator=(const CQZHyLinkShape& src);
    CQZDrawShape* Copy() override { return new CQZHyLinkShape(*this); }

    void Serialize(CArchive& ar) override;

    // ---- hot state
    BOOL IsHot() const;
    // Repaints the shape when the state changes.
    void SetHot(BOOL b);

    // ---- state menu
    CString GetStateTypeText() const override { return m_strStateTypeText; }
    void SetStateTypeText(const CString& s) override { m_strStateTypeText = s; }
    // The entries of the state string in order (none for an empty string); returns the count.
    int GetStateMenuItems(CStringArray& items) const;
    // Picks entry nIndex: FALSE, and nothing changes, when there is no such entry.
    BOOL PickStateMenuItem(UINT nIndex);
    // The designer's hook by index: the entry's text is looked up and handed on.
    void DoSubMenuChange(UINT nIndex) override;
    virtual void DoSubMenuChange(UINT nIndex, const CString& strText);

    // ---- input
    BOOL OnLButtonDown(UINT nFlags, const CPoint& pt) override;
    BOOL OnLButtonUp(UINT nFlags, const CPoint& pt) override;
    BOOL OnMouseMove(UINT nFlags, const CPoint& pt) override;

    // ---- drawing
    void OnDraw(CDC* pDC) override;
    // The flat drawing inside a raised frame.
    void OnDraw3d(CDC* pDC) override;
    // The highlight of a hot link over rc (a sunken frame).
    virtual void OnDrawSelect(CDC* pDC, const QZPRect& rc);
    // The face of the link over rc in its fill.
    virtual void OnDrawFace(CDC* pDC, const QZPRect& rc);
    // Around OnDrawShadow: the device context's state is kept and given back.
    virtual void PrepareShadow(CDC* pDC);
    virtual void ClearShadow(CDC* pDC);
    // The shown text (caption or current text) in rc with the label's alignment and font.
    void OnDrawTextAndEdit(CDC* pDC, const QZPRect& rc, int nMode) override;

protected:
    BOOL m_bHot = FALSE;
    BOOL m_bPressed = FALSE;
    CString m_strStateTypeText;

private:
    int m_nShadowSave = 0;
};
