// The entries of "app" that put a composite template on the bound screen, from a template
// file or from a template resource of the program ("CompsRes", through the resource lookup
// the program hands the library).
//
// Placement: the template loads at its own size; a rectangle too small to be meant (empty, or
// at most 10 wide and under 20 high) places it at that size centred on the rectangle's first
// corner as passed, any other rectangle is filled. A template that fails to load leaves an
// empty composite, which is still placed and returned; the log names the file or the id.
// Both set the modified flag, as every shape a script adds does.
#include "script/HMIScriptMethodHost.h"

#include "korvane/QZCompositeShape.h"
#include "korvane/QZDataModel.h"
#include "korvane/QZDrawHelper.h"
#include "platform/sys/Paths.h"
#include "script/ScriptPaths.h"

#include <QtGlobal>

LONG CHMIScriptMethodHost::PlaceTemplate(int l, int t, int r, int b, const CString& caption,
                                         const std::function<BOOL(CQZCompositeShape&)>& load, const CString& what)
{
    if (!IsBound() || !m_pModel)
        return 0;
    auto* s = new CQZCompositeShape;
    // An empty rectangle: the template keeps the size it was made with
    s->Create(QZPRect(l, t, l, t), caption);
    if (!load(*s))
        qWarning("app: the composite template %s could not be loaded", what.GetString());
    const QZPRect own = s->GetDrawRect();
    const QZPRect target = CQZDrawHelper::PlaceAtOwnSize(QZPRect(l, t, r, b), own.Width(), own.Height());
    s->PositionShape(target);
    return PlaceNew(s, caption, TRUE);
}

LONG CHMIScriptMethodHost::AddCompositeShapeByFile(int l, int t, int r, int b, const CString& file, const CString& caption)
{
    if (!IsBound() || !m_pModel)
        return 0;
    const CString path = scriptpaths::Inside("app", "AddCompositeShapeByFile", file);
    return PlaceTemplate(l, t, r, b, caption, [&](CQZCompositeShape& s) { return s.LoadFromFile(path); },
                         "file \"" + path + "\"");
}

LONG CHMIScriptMethodHost::AddCompositeShapeByID(int l, int t, int r, int b, int id, const CString& caption)
{
    CString what;
    what.Format("resource %d", id);
    return PlaceTemplate(l, t, r, b, caption,
                         [&](CQZCompositeShape& s) { return s.LoadFromResource(UINT(id), "CompsRes", FALSE); }, what);
}
