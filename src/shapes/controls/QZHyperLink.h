#pragma once
// CQZHyperLink: a static text that behaves as a link: link colours (normal, visited, and the
// hover colour while the mouse is over it), underlined, a pointing-hand cursor and a tooltip with
// its target. A click opens the target through the desktop (the shell sink of platform/sys):
// an address with a scheme of kAllowedSchemes, or an existing file or folder, never a command
// line and never a program started from the text. Anything else is refused with a beep and the
// message "Unable to open hyperlink:" and the reason. Nothing in the player creates one; a
// dialog attaches it to a static control of its own (SubclassDlgItem) or makes it with Create.
#include "platform/gdiplus/GdiObjects.h"
#include "platform/win/Controls.h"

#include <QObject>
#include <QPointer>

class CQZHyperLink : public CStatic {
    DECLARE_DYNAMIC(CQZHyperLink)
public:
    static constexpr const char* kAllowedSchemes[] = {"http", "https", "ftp", "mailto", "file"};

    CQZHyperLink();
    ~CQZHyperLink() override;

    virtual void SetTarget(const CString& strTarget);
    virtual CString GetTarget() const { return m_strTarget; }
    // Hover -1 is the system highlight colour.
    virtual void SetLinkColors(COLORREF crNormal, COLORREF crVisited, COLORREF crHover);
    virtual COLORREF GetNormalColor() const { return m_crNormal; }
    virtual COLORREF GetVisitedColor() const { return m_crVisited; }
    virtual COLORREF GetHoverColor() const { return m_crHover; }
    virtual void MarkVisited(BOOL bVisited);
    virtual BOOL WasVisited() const { return m_bVisited; }
    virtual void SetUnderlined(BOOL bUnderlined);
    virtual BOOL IsUnderlined() const { return m_bUnderlined; }
    virtual void SetFitToText(BOOL bFit);
    virtual BOOL IsFitToText() const { return m_bFitToText; }
    // Above 32 on success, else the code of the failure (2 not found, 5 refused).
    virtual INT_PTR OpenTarget(const CString& strTarget);
    virtual void ShowOpenError(int nCode);
    virtual void FitToText();
    // The message of a failure code, after "Unable to open hyperlink:\n\n".
    static CString OpenErrorText(int nCode);
    // The address a target opens, or an empty one when it is refused.
    static QUrl TargetUrl(const CString& strTarget);

    void PreSubclassWindow() override;
    // The operator's click (STN_CLICKED), hover and leave; the widget's events lead here.
    void OnClicked();
    void SetHover(BOOL bHover);
    BOOL IsHover() const { return m_bHover; }
    // The colour the text shows now.
    COLORREF GetTextColor() const;

private:
    void ApplyLook();

    COLORREF m_crNormal;
    COLORREF m_crVisited;
    COLORREF m_crHover;
    BOOL m_bHover = FALSE;
    BOOL m_bVisited = FALSE;
    BOOL m_bUnderlined = TRUE;
    BOOL m_bFitToText = TRUE;
    CString m_strTarget;
    // Owned by the widget, which may outlive the link (a window's controls go with the window,
    // after the dialog's members): the link takes its filter away when it goes.
    QPointer<QObject> m_pFilter;
};
