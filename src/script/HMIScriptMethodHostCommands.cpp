// The entries of "app" that run the view's commands: the drawing tools, the arrange commands
// on the selection, the selection handles, the bitmap export and the print preview.
//
// The designer's editors are not the player's. A drawing tool only sets the view's drawing
// type (GetDrawType reads it back); the designer's dialogs write one log line naming the entry
// and show nothing; point editing, merging, conversion, shear and bend do nothing and their
// IsAllow tests answer FALSE. Without a bound view whose canvas is the library's scriptable
// view, an entry does nothing and answers 0 or FALSE.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZDataModel.h"
#include "korvane/QZScriptView.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"

void CHMIScriptMethodHost::SetDrawTool(CQZScriptView& view, int type) { view.SetDrawType(type); }

void CHMIScriptMethodHost::LogDesignerDialog(const char* entry)
{
    qInfo("app.%s: the designer's dialog is not part of the player; nothing was shown", entry);
}

void CHMIScriptMethodHost::AlignSelection(CQZScriptView& view, int how)
{
    view.Align(static_cast<CQZScriptView::AlignTo>(how));
}

void CHMIScriptMethodHost::NudgeSelection(CQZScriptView& view, int dx, int dy) { view.Nudge(dx, dy); }

// ---------------------------------------------------------------------------------------------
// 167-206: arrange commands and the selection

void CHMIScriptMethodHost::DoRotate() { DrawTool<QZ_DRAW_ROTATE>(); }

void CHMIScriptMethodHost::DoRotateLeft()
{
    if (CQZScriptView* view = ScriptView())
        view->DoRotateLeft();
}

void CHMIScriptMethodHost::DoRotateRight()
{
    if (CQZScriptView* view = ScriptView())
        view->DoRotateRight();
}

void CHMIScriptMethodHost::DoFlipHorz()
{
    if (CQZScriptView* view = ScriptView())
        view->DoFlipHorz();
}

void CHMIScriptMethodHost::DoFlipVert()
{
    if (CQZScriptView* view = ScriptView())
        view->DoFlipVert();
}

void CHMIScriptMethodHost::RotateAngle(LONG angle)
{
    if (CQZScriptView* view = ScriptView())
        view->RotateAngle(int(angle));
}

LONG CHMIScriptMethodHost::GetRotateShapeCount()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetRotateShapeCount() : 0;
}

void CHMIScriptMethodHost::Group()
{
    if (CQZScriptView* view = ScriptView())
        view->Group();
}

void CHMIScriptMethodHost::UnGroup()
{
    if (CQZScriptView* view = ScriptView())
        view->UnGroup();
}

BOOL CHMIScriptMethodHost::EnableUnGroup()
{
    CQZScriptView* view = ScriptView();
    return view && view->EnableUnGroup();
}

void CHMIScriptMethodHost::DoSpaceAcross()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSpaceAcross();
}

void CHMIScriptMethodHost::DoSpaceDown()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSpaceDown();
}

void CHMIScriptMethodHost::DoSizeWidth()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSizeWidth();
}

void CHMIScriptMethodHost::DoSizeHeight()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSizeHeight();
}

void CHMIScriptMethodHost::DoSizeAll()
{
    if (CQZScriptView* view = ScriptView())
        view->DoSizeAll();
}

void CHMIScriptMethodHost::DoLockcomp()
{
    if (CQZScriptView* view = ScriptView())
        view->DoLockcomp();
}

void CHMIScriptMethodHost::DoUnlockcomp()
{
    if (CQZScriptView* view = ScriptView())
        view->DoUnlockcomp();
}

void CHMIScriptMethodHost::DoMoveForward()
{
    if (CQZScriptView* view = ScriptView())
        view->DoMoveForward();
}

void CHMIScriptMethodHost::DoMoveBack()
{
    if (CQZScriptView* view = ScriptView())
        view->DoMoveBack();
}

void CHMIScriptMethodHost::DoMoveBackward()
{
    if (CQZScriptView* view = ScriptView())
        view->DoMoveBackward();
}

void CHMIScriptMethodHost::DoMoveFront()
{
    if (CQZScriptView* view = ScriptView())
        view->DoMoveFront();
}

void CHMIScriptMethodHost::DoReverseOrder()
{
    if (CQZScriptView* view = ScriptView())
        view->DoReverseOrder();
}

void CHMIScriptMethodHost::DoInfrontShape()
{
    if (CQZScriptView* view = ScriptView())
        view->DoInfrontShape();
}

void CHMIScriptMethodHost::DoBehindShape()
{
    if (CQZScriptView* view = ScriptView())
        view->DoBehindShape();
}

void CHMIScriptMethodHost::DoCmdAutoPan()
{
    if (CQZScriptView* view = ScriptView())
        view->DoCmdAutoPan();
}

LONG CHMIScriptMethodHost::GetTotalSelect()
{
    CQZScriptView* view = ScriptView();
    return view ? view->GetTotalSelect() : 0;
}

void CHMIScriptMethodHost::DoEditSpot()
{
    if (CQZScriptView* view = ScriptView())
        view->DoEditSpot();
}

void CHMIScriptMethodHost::ClearSelectionHandles()
{
    if (CQZScriptView* view = ScriptView())
        view->ClearSelectionHandles();
}

void CHMIScriptMethodHost::RestoreSelectionHandles()
{
    if (CQZScriptView* view = ScriptView())
        view->RestoreSelectionHandles();
}

void CHMIScriptMethodHost::UpdateSelection()
{
    if (CQZScriptView* view = ScriptView())
        view->UpdateSelection();
}

void CHMIScriptMethodHost::DoTabOrder()
{
    if (CQZScriptView* view = ScriptView())
        view->DoTabOrder();
}

// ---------------------------------------------------------------------------------------------
// 273-519: drawing modes, updates, links, export, preview

void CHMIScriptMethodHost::DoDrawCustomShapeID(LONG type)
{
    if (CQZScriptView* view = ScriptView())
        view->StartCustomShapeID(int(type));
}

void CHMIScriptMethodHost::DoDrawCustomShapeFile(const CString& file)
{
    if (CQZScriptView* view = ScriptView())
        view->StartCustomShapeFile(scriptpaths::Inside("app", "DoDrawCustomShapeFile", file));
}

void CHMIScriptMethodHost::UpdateAllShapes()
{
    if (CQZScriptView* view = ScriptView())
        view->UpdateAllShapes();
}

void CHMIScriptMethodHost::UpdateCanvas()
{
    if (CQZScriptView* view = ScriptView())
        view->UpdateCanvas();
}

BOOL CHMIScriptMethodHost::IsMultiSelectMode()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsMultiSelectMode();
}

BOOL CHMIScriptMethodHost::IsEllipseSelectMode()
{
    CQZScriptView* view = ScriptView();
    return view && view->IsEllipseSelectMode();
}

void CHMIScriptMethodHost::ConnectSelectShapes()
{
    if (CQZScriptView* view = ScriptView())
        view->ConnectSelectShapes();
}

// A relative path is a file of the program folder, and none lies outside it
void CHMIScriptMethodHost::ExportAsBitmapFile(const CString& path)
{
    CQZScriptView* view = ScriptView();
    CString given = path;
    given.Trim();
    if (view && !given.IsEmpty())
        view->ExportAsBitmap(scriptpaths::Inside("app", "ExportAsBitmapFile", path));
}

// The player reads EMF pictures but writes none: the entry says so and writes nothing
void CHMIScriptMethodHost::ExportAsEMFFile(const CString& path)
{
    if (ScriptView() && !scriptpaths::Inside("app", "ExportAsEMFFile", path).IsEmpty())
        qWarning("app.ExportAsEMFFile: \"%s\" was not written; the player does not write EMF pictures "
                 "(ExportAsBitmapFile writes the page as a bitmap)",
                 path.GetString());
}

// The entry hands no picture object in this player's map: there is nothing to draw with
void CHMIScriptMethodHost::DoDrawImageNode() {}

// A subgraph at run time is a group of the selected shapes
void CHMIScriptMethodHost::DoMakeSubgraph() { Group(); }
void CHMIScriptMethodHost::UnGroupSubgraph() { UnGroup(); }

void CHMIScriptMethodHost::DoVCPrintPreview()
{
    if (ScriptView())
        m_pView->PrintPreview();
}

void CHMIScriptMethodHost::DoAutoReroute()
{
    if (CQZScriptView* view = ScriptView())
        view->DoAutoReroute();
}
