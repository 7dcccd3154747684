// The road of a click on a running screen. The canvas reports the release of the left button
// on a shape; the view checks the user's rights on the shape (property 2301), asks for the
// electronic signature when property 2304 is set, runs the click assignment list (2185) and
// the click script (2300, engine 1009), then performs the shape's action (ShapeActions.h).
// Items of a shape's right-button menu (2302) and the project's hot keys take the same action
// switch. Any other number of a click goes to the library's own handling; of a menu item,
// nowhere.
#include "screens/QuillmarkView.h"

#include "app/Quillmark.h"
#include "korvane/QZDrawHelper.h"
#include "lists/reports/ReportDialogs.h"
#include "platform/sys/Shell.h"
#include "platform/sys/Threads.h"
#include "platform/win/CMenu.h"
#include "platform/win/FileDialog.h"
#include "platform/win/MessageBox.h"
#include "screens/ExtDataModel.h"
#include "screens/Frames.h"
#include "screens/HMICalculatorDlg.h"
#include "screens/HMIKeyboardDlg.h"
#include "screens/HMIListSelectDlg.h"
#include "screens/MainFrame.h"
#include "screens/ModelServices.h"
#include "screens/PropIds.h"
#include "screens/ShapeActions.h"

#include <QCoreApplication>

#include <functional>

using namespace screen_props;

namespace {

constexpr UINT kExitQuestion = 57665;

// A list of screen names joined by "&"; a text without "&" is the one name.
CStringArray ScreenNames(const CString& text)
{
    CStringArray names;
    // A result of 0 means there was nothing to split. The text is then pushed as the one name, so
    // "main" gives one entry and an empty text gives none.
    if (QZStringToStringArray(text, "&", names) == 0 && !text.IsEmpty())
        names.push_back(text);
    // Blanks around "&" are dropped here, so "a & b" gives "a" and "b". A name of blanks becomes
    // empty and stays in the list; the callers skip it.
    for (CString& n : names)
        n.Trim();
    return names;
}

// The variable name of the dialog actions (enter a number or a text, choose from a list or a
// file): trimmed and lower-cased; "id3" is none.
CString DialogVariableName(const CString& text)
{
    CString name(text);
    name.Trim();
    name.MakeLower();
    return name;
}

// Tested only after a dialog is closed with OK. The dialog still opens for "id3" and the user can
// type, but the entry is then written nowhere.
bool IsValidDialogName(const CString& name) { return !name.IsEmpty() && name != "id3"; }

// Opening, closing and exiting may close the screen whose view is handling this click, and
// the view and its canvas are still on the way back from it: such actions run once the event
// has been handled.
void AfterThisEvent(std::function<void()> fn)
{
    // The function runs later from the event queue, when the view may be gone, so it must capture
    // copies and never the view or a shape. Without a Qt application there is no queue and it runs
    // at once.
    if (QCoreApplication::instance())
        QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
    else
        fn();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Canvas hooks

void CRuntimeCanvas::DoEventAtAllGeometryUp(CQZDrawShape* pShape, int nAction, const CString& strAction)
{
    // The canvas hooks decide nothing themselves: each passes its arguments on unchanged to the
    // view's method of the same name. They use m_pView untested, so the view must be set before
    // the first input arrives.
    m_pView->DoEventAtAllGeometryUp(pShape, nAction, strAction);
}

void CRuntimeCanvas::DoEventAtAllGeometryDown(CQZDrawShape* pShape, const int& nType, const CString& strText)
{
    m_pView->DoEventAtAllGeometryDown(pShape, nType, strText);
}

void CRuntimeCanvas::DoEventAtRightClickUpMenu(CQZDrawShape* pShape, int nAction, const CString& strAction)
{
    m_pView->DoEventAtRightClickUpMenu(pShape, nAction, strAction);
}

void CRuntimeCanvas::DoButtonClickEvent(CQZDrawShape* pShape, const int& nState)
{
    m_pView->DoButtonClickEvent(pShape, nState);
}

void CRuntimeCanvas::DoEventDoubleClickOnShape(CQZDrawShape* pShape) { m_pView->DoEventDoubleClickOnShape(pShape); }

void CRuntimeCanvas::DoEventRButtonUpOnShape(CQZDrawShape* pShape) { m_pView->DoEventRButtonUpOnShape(pShape); }

void CRuntimeCanvas::DoEventMouseMoveOnShape(CQZDrawShape* pShape) { m_pView->DoEventMouseMoveOnShape(pShape); }

void CRuntimeCanvas::DoAfterTextEnter(CQZDrawShape* pShape, const CString& strText)
{
    m_pView->DoAfterTextEnter(pShape, strText);
}

void CRuntimeCanvas::DoClickOnTextItem(CQZDrawShape* pShape, const CString& strText)
{
    m_pView->DoClickOnTextItem(pShape, strText);
}

void CRuntimeCanvas::DoEventDragSlider(CQZDrawShape* pShape, const double& dValue)
{
    m_pView->DoEventDragSlider(pShape, dValue);
}

void CRuntimeCanvas::DoEventSecondValue(CQZDrawShape* pShape, const double& d1, const double& d2)
{
    m_pView->DoEventSecondValue(pShape, d1, d2);
}

// ---------------------------------------------------------------------------------------------
// The left button of the view's window

void CQuillmarkView::OnLButtonDown(UINT nFlags, CPoint point)
{
    // The canvas works in logical coordinates. The point is converted in place, which changes only
    // this method's own copy, and the release below must do the same so that press and release are
    // compared on one scale.
    m_canvas.QZDPtoLP(&point);
    m_canvas.OnLButtonDown(nFlags, point);
}

void CQuillmarkView::OnLButtonUp(UINT nFlags, CPoint point)
{
    m_canvas.QZDPtoLP(&point);
    m_canvas.OnLButtonUp(nFlags, point);
}

void CQuillmarkView::OnKeyDown(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_canvas.OnKeyDown(nChar, nRepCnt, nFlags);
}

void CQuillmarkView::OnKeyUp(UINT nChar, UINT nRepCnt, UINT nFlags)
{
    m_canvas.OnKeyUp(nChar, nRepCnt, nFlags);
}

// ---------------------------------------------------------------------------------------------
// Click and menu item

void CQuillmarkView::DoEventAtAllGeometryUp(CQZDrawShape* pShape, int nAction, const CString& strAction)
{
    // This gate stands before everything else: when it refuses, neither the assignments nor the
    // script nor the action runs.
    if (!MayOperate(pShape))
        return;
    CString text(strAction);
    text.Trim();
    if (pShape) {
        // The assignments run before the script, so the script and the action after it already
        // find the values that were assigned. Both steps are left out for a click without a shape.
        if (pShape->FindProperty(PID_CLICK_ASSIGN)) {
            CString list;
            pShape->GetPropStringValue(list, PID_CLICK_ASSIGN);
            RunAssignments(pShape, list);
        }
        if (pShape->FindProperty(PID_CLICK_SCRIPT)) {
            CString script;
            pShape->GetPropStringValue(script, PID_CLICK_SCRIPT);
            // The trimmed copy serves only to find out whether there is any script text. The
            // script itself is handed over as written, with its leading blanks and line breaks.
            CString trimmed(script);
            trimmed.Trim();
            if (!trimmed.IsEmpty())
                RunShapeScript(QM_EVENT_SHAPE_CLICK, pShape->GetKeyId1(), pShape, script, TRUE);
        }
    }
    // QM_ACTION_NONE counts as one of the view's own numbers here: it goes to PerformAction, whose
    // default branch does nothing, and so does not reach the library.
    if (nAction < QM_ACTION_NONE || nAction > QM_ACTION_LAST) {
        // The class name in the call matters. A plain call would be dispatched to CRuntimeCanvas's
        // override, which calls this method again, and the two would call each other without end.
        m_canvas.CQZPCanvasCore::DoEventAtAllGeometryUp(pShape, nAction, text);
        return;
    }
    PerformAction(pShape, nAction, text);
}

void CQuillmarkView::DoEventAtRightClickUpMenu(CQZDrawShape* pShape, int nAction, const CString& strAction)
{
    if (!MayOperate(pShape))
        return;
    CString text(strAction);
    text.Trim();
    // Unlike a click, a menu item runs neither the assignment list nor the click script, only its
    // action.
    if (nAction > QM_ACTION_NONE && nAction <= QM_ACTION_LAST)
        PerformAction(pShape, nAction, text);
}

// ---------------------------------------------------------------------------------------------
// The action switch

void CQuillmarkView::PerformAction(CQZDrawShape* pShape, int nAction, const CString& text)
{
    // Either pointer may be null. Each case that uses one tests it first, and the cases that need
    // neither still work without them.
    CQuillmarkApp* app = GetQuillmarkApp();
    CExtDataModel* model = GetModel();
    switch (nAction) {
    case QM_ACTION_MAIL:
        ShellExecute(nullptr, "open", CString("mailto:") + text, nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case QM_ACTION_OPEN_URL: OpenUrl(text, SW_SHOW); break;
    case QM_ACTION_OPEN_FILE:
    case QM_ACTION_OPEN_FILE_TOO:
        if (PathExists(text))
            ShellOpenFile(text);
        break;
    case QM_ACTION_OPEN_SCREENS: {
        // Asked now, while the view certainly exists. The queued function gets the answer as a
        // copy, because it must not touch the view.
        const BOOL inPopup = IsInPopupDialog();
        if (text.IsEmpty() || !app)
            break;
        AfterThisEvent([text, inPopup] {
            // Fetched again instead of captured, since the application object may be gone by the
            // time the queue gets here.
            CQuillmarkApp* app = GetQuillmarkApp();
            if (!app)
                return;
            // For "a&b" the whole sequence runs for a and then again for b, so the closing step
            // for b comes when a is already shown.
            for (const CString& name : ScreenNames(text)) {
                if (name.IsEmpty() || !app->IsScreenFile(name))
                    continue;
                const CString path = app->GetScreenFolder() + name;
                // Screens open this way only from a normal window, never from a popup, and only
                // while a project with a main application is loaded and the file exists. Otherwise
                // the name is passed over without a message.
                if (!inPopup && !app->m_strProjectFile.IsEmpty() && app->m_pWorkSpace &&
                    !app->m_pWorkSpace->strMainApp.IsEmpty() && app->FileExists(path)) {
                    app->CloseScreensBeforeOpen(path);
                    app->ShowScreen(path);
                }
            }
        });
        break;
    }
    case QM_ACTION_ALARM_REPORT: reports::ShowWarningReport(); break;
    case QM_ACTION_EXIT:
        // The question is asked inside the click, and only the exit itself is queued. The answer
        // is tested before the application pointer, so the question appears even when there is no
        // application to leave.
        if (AfxMessageBox(kExitQuestion, MB_YESNO | MB_ICONINFORMATION) == IDYES && app) {
            Sleep(200);
            AfterThisEvent([] {
                if (CQuillmarkApp* running = GetQuillmarkApp())
                    running->ExitApplication();
            });
        }
        break;
    case QM_ACTION_POPUP_SCREEN:
        // The text is taken as one screen name here; "&" does not separate names as it does for
        // opening and closing screens.
        if (!text.IsEmpty() && app && app->IsScreenFile(text))
            ShowPopupScreen(app->GetScreenFolder() + text, "Test", CSize(800, 600));
        break;
    case QM_ACTION_RUN_SCRIPT:
        // A script can run without a shape; it then gets an empty key.
        if (!text.IsEmpty())
            RunShapeScript(QM_EVENT_ACTION_SCRIPT, pShape ? pShape->GetKeyId1() : CString(), pShape, text, TRUE);
        break;
    case QM_ACTION_SET_VARIABLE:
        if (pShape && !text.IsEmpty() && text != kNoVariable)
            SetVariable(pShape, text);
        break;
    case QM_ACTION_RESET_VARIABLE:
        if (pShape && !text.IsEmpty() && text != kNoVariable)
            ResetVariable(pShape, text);
        break;
    case QM_ACTION_HIDE_SHAPE:
    case QM_ACTION_SHOW_SHAPE:
        // The text names the shape to hide or show, which need not be the one clicked. An unknown
        // name changes nothing.
        if (!text.IsEmpty() && model)
            if (CQZDrawShape* target = model->FindCompWithName(text)) {
                target->SetVisible(nAction == QM_ACTION_SHOW_SHAPE ? TRUE : FALSE);
                target->UpdateControl();
            }
        break;
    case QM_ACTION_ENTER_NUMBER: {
        if (text.IsEmpty())
            break;
        const CString name = DialogVariableName(text);
        // Without an application there is no current value to fetch, and the dialog starts from 0.
        double value = 0.0;
        if (app)
            app->GetVariableValue(name, &value);
        CHMICalcDlg dlg;
        dlg.m_dValue = value;
        if (dlg.DoModal() == IDOK && pShape && IsValidDialogName(name))
            WriteVariableNumber(pShape, name, dlg.m_dValue);
        break;
    }
    case QM_ACTION_ENTER_TEXT: {
        if (text.IsEmpty())
            break;
        const CString name = DialogVariableName(text);
        CString start;
        // A failed read may have left something in the string, so it is emptied and the dialog
        // starts blank.
        if (app && !app->GetTextVariableValue(name, start))
            start.Empty();
        CHMIKeyBoardDlg dlg;
        dlg.SetText(start);
        if (dlg.DoModal() == IDOK && pShape && IsValidDialogName(name))
            WriteVariableText(pShape, name, dlg.m_strText);
        break;
    }
    case QM_ACTION_WARNING_BAR:
        if (app)
            app->ShowWarningBar(1);
        break;
    case QM_ACTION_CLOSE_WINDOW:
        // A view inside a dialog closes that dialog and is finished. Only a view in a child frame
        // goes on to close its frame.
        if (CloseParentDialog())
            return;
        // Posted: the frame takes this view with it, and the view is still handling the click
        if (auto* frame = dynamic_cast<CChildFrame*>(GetParent()))
            frame->PostMessage(WM_CLOSE);
        break;
    case QM_ACTION_CLOSE_SCREENS:
        if (!app)
            break;
        // Closing may destroy the view that handles this click, so only the text is captured and
        // the names are split when the function runs.
        AfterThisEvent([text] {
            CQuillmarkApp* app = GetQuillmarkApp();
            if (!app)
                return;
            for (const CString& name : ScreenNames(text))
                if (!name.IsEmpty() && app->IsScreenFile(name))
                    app->CloseScreen(name);
        });
        break;
    case QM_ACTION_CHOOSE_FROM_LIST: {
        CStringArray parts;
        // Exactly two parts are needed: the variable before "@" and the list after it. A second
        // "@" makes three parts and the action does nothing.
        if (text.IsEmpty() || QZStringToStringArray(text, "@", parts) != 2 || !app)
            break;
        const CString name = DialogVariableName(parts[0]);
        if (name.IsEmpty())
            break;
        CHMIListSelectDlg dlg;
        dlg.m_strList = parts[1];
        CString current;
        // Whether the variable can be read as text decides the form of the choice. A text variable
        // is preselected by its text and gets the chosen text back. Any other is preselected by
        // number, so a value of 2.0 preselects 2, and a choice of 3 is written as 3.0.
        if (app->GetTextVariableValue(name, current)) {
            dlg.m_strSelect = current;
            if (dlg.DoModal() == IDOK && pShape && IsValidDialogName(name))
                WriteVariableText(pShape, name, dlg.m_strSelect);
        } else {
            double value = 0.0;
            app->GetVariableValue(name, &value);
            dlg.m_nSelect = CQZDrawHelper::RoundValue(value);
            if (dlg.DoModal() == IDOK && pShape && IsValidDialogName(name))
                WriteVariableNumber(pShape, name, double(dlg.m_nSelect));
        }
        break;
    }
    case QM_ACTION_WRITE_TO_DEVICE: {
        CStringArray parts;
        if (text.IsEmpty() || QZStringToStringArray(text, "@", parts) != 2 || !app)
            break;
        // The name goes to the dispatch as written
        const CString& name = parts[0];
        // Only the expression is trimmed and lower-cased. "Valve@Level" evaluates "level" and
        // sends the result to "Valve".
        CString expr = parts[1];
        if (name.IsEmpty() || expr.IsEmpty())
            break;
        expr.Trim();
        expr.MakeLower();
        double value = 0.0;
        // An expression that can't be evaluated sends nothing, so the device never receives the
        // initial 0 in place of a result.
        if (!app->EvaluateExpression(expr, &value))
            break;
        if (auto* frame = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
            frame->WriteVarValue(name, value);
        break;
    }
    case QM_ACTION_CHOOSE_FILE: {
        if (text.IsEmpty())
            break;
        const CString name = DialogVariableName(text);
        CFileDialog dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, "All Files (*.*)|*.*||",
                        AfxGetMainWnd());
        // The variable receives the full path as text, in the spelling the dialog returns; only
        // the variable's name was lower-cased.
        if (dlg.DoModal() == IDOK && pShape && IsValidDialogName(name))
            WriteVariableText(pShape, name, dlg.GetPathName());
        break;
    }
    case QM_ACTION_HISTORY_REPORT: reports::ShowHistoryReport(); break;
    default: break;
    }
}

// ---------------------------------------------------------------------------------------------
// The shape's right-button menu

void CQuillmarkView::ParseMenuItems(const CString& strDefinition, std::vector<std::pair<CString, CString>>& items)
{
    // Cleared before the test for an empty definition, so the caller never keeps the items of an
    // earlier call.
    items.clear();
    if (strDefinition.IsEmpty())
        return;
    CStringArray parts;
    // A menu of one item has no "@": it is that item
    if (QZStringToStringArray(strDefinition, "@", parts) == 0)
        parts.push_back(strDefinition);
    for (const CString& part : parts) {
        // Only the first "$" divides an item: "Open$a$b" has the label "Open" and the value "a$b".
        // Without "$", or with nothing before it, the value serves as label too, so "a" and "$a"
        // both show "a".
        const int dollar = part.Find('$');
        CString label = dollar < 0 ? CString() : part.Left(dollar);
        const CString value = dollar < 0 ? part : part.Mid(dollar + 1);
        if (label.IsEmpty())
            label = value;
        items.emplace_back(label, value);
    }
}

void CQuillmarkView::ShowShapePopupMenu(CQZDrawShape* pShape, const CPoint& pt, CQZPCanvasCore* pCanvas)
{
    if (!pShape || !pCanvas)
        return;
    CString definition;
    pShape->GetPropStringValue(definition, PID_POPUP_MENU);
    if (definition.IsEmpty())
        return;
    CMenu menu;
    if (!menu.CreatePopupMenu())
        return;
    // The point comes in the canvas window's client coordinates, while TrackPopupMenu expects
    // screen coordinates. Without a window it is used unconverted.
    CPoint screen = pt;
    CWnd* wnd = pCanvas->CanvasWnd();
    if (wnd)
        wnd->ClientToScreen(&screen);
    std::vector<std::pair<CString, CString>> items;
    ParseMenuItems(definition, items);
    // The command id carries the item's index: the third item gets QM_ID_SHAPE_MENU_FIRST + 2.
    // Whoever turns an id back into an item depends on ParseMenuItems keeping the order of the
    // definition.
    for (size_t i = 0; i < items.size(); ++i)
        menu.AppendMenu(MF_STRING, QM_ID_SHAPE_MENU_FIRST + UINT(i), items[i].first);
    // The owner is the window that receives the chosen command; the view takes that part when the
    // canvas names no other.
    CWnd* owner = pCanvas->GetMenuParentWnd();
    menu.TrackPopupMenu(TPM_RIGHTBUTTON, screen.x, screen.y, owner ? owner : this);
}
