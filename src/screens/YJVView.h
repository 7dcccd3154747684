#pragma once
// YJVView: the run-time view of a popup screen. It has no document: the popup dialog gives its
// canvas the opener's empty model, and OpenPopupPage loads the screen file into it and starts
// the page as a page of its own (project start script on engine 1015 when no page ran it yet,
// run-time preparation, initial values, open assignment list, open script on engine 1016, the
// view timers, the data-changed notification, a first refresh). A paint only draws.
#include "screens/QuillmarkView.h"

// Script event ids of a popup page.
constexpr int QM_EVENT_POPUP_START_SCRIPT = 1015, QM_EVENT_POPUP_PAGE_OPEN = 1016;

class YJVView : public CQuillmarkView {
    DECLARE_DYNCREATE(YJVView)
public:
    YJVView() = default;

    void OnDraw(CDC* pDC) override;
    virtual void OpenPopupPage(const CString& strPath);
};
