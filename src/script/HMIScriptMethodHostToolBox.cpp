// The entries of "app" on a toolbox page file of the library: the app object holds at most one
// page, loaded from the file a script names (a relative name is a file of the program folder,
// and none lies outside it),
// and places copies of its templates on the screen by their first key.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "korvane/QZToolBoxPage.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"

BOOL CHMIScriptMethodHost::LoadNewLmvFile(const CString& path)
{
    if (!IsBound() || !m_pModel)
        return FALSE;
    CString given = path;
    given.Trim();
    if (given.IsEmpty())
        return FALSE;  // the page loaded before stays
    const CString file = scriptpaths::Inside("app", "LoadNewLmvFile", path);
    // The page before is gone whatever the load gives; a page that fails to load holds nothing
    m_pToolBoxPage = std::make_unique<CQZToolBoxPage>();
    if (!m_pToolBoxPage->OpenDocument(file)) {
        qWarning("app.LoadNewLmvFile: %s", m_pToolBoxPage->GetLastError().GetString());
        return FALSE;
    }
    return TRUE;
}

LONG CHMIScriptMethodHost::AddShapeByLmv(LONG x, LONG y, LONG width, LONG height, const CString& key)
{
    if (!IsBound() || !m_pModel || !m_pToolBoxPage)
        return 0;
    const CQZToolBoxItemSet& items = m_pToolBoxPage->GetItemList();
    for (int i = 0; i < items.GetCount(); ++i) {
        CQZToolBoxItem* item = items.GetAt(i);
        CQZCompositeShape* t = item ? item->GetShape() : nullptr;
        if (!t || t->GetCompCount() <= 0 || !CQZDrawHelper::IsTwoStringEq(t->GetKeyId1(), key))
            continue;
        CQZDrawShape* copy = t->Copy();
        copy->PositionShape(QZPRect(x, y, x + width, y + height));
        m_pModel->AddChildAtTail(copy);  // a new shape: the model's reference is its first
        return ShapeHandle(copy);
    }
    return 0;
}
