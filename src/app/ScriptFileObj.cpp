/*
 * Moves a script entry to or from an archive, with one field order for both directions; the layout
 * is a separate virtual call, so an override also changes what Serialize carries.
 */
#include "app/ScriptFileObj.h"

IMPLEMENT_SERIAL(CScriptFileObj, CObject, 0)

CScriptFileObj::CScriptFileObj() = default;
CScriptFileObj::~CScriptFileObj() = default;

void CScriptFileObj::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        ar << strFileName << nFileType;
    else
        ar >> strFileName >> nFileType;
    SerializeLayout(ar);
}

void CScriptFileObj::SerializeLayout(CArchive& ar)
{
    if (ar.IsStoring())
        ar << rcWndPos.left << rcWndPos.top << rcWndPos.right << rcWndPos.bottom << strCaption;
    else
        ar >> rcWndPos.left >> rcWndPos.top >> rcWndPos.right >> rcWndPos.bottom >> strCaption;
}
