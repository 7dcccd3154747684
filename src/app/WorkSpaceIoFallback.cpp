// Stand-ins for the project's XML operations while their own source (WorkSpaceXml.cpp) is not
// in the library. Each is a weak definition: the real one, once linked, replaces it. They
// report failure and change nothing.
#include "app/ScriptFileObj.h"
#include "app/WorkSpaceObj.h"
#include "app/YjgFileObj.h"

#define QM_WEAK __attribute__((weak))

QM_WEAK BOOL CWorkSpaceObj::SaveXmlFile(const CString&) { return FALSE; }
QM_WEAK BOOL CWorkSpaceObj::LoadXmlFile(const CString&) { return FALSE; }
QM_WEAK BOOL CWorkSpaceObj::ExportRecipes(const CString&) { return FALSE; }
QM_WEAK BOOL CWorkSpaceObj::ImportRecipes(CRecipeList&, const CString&) { return FALSE; }
QM_WEAK void CWorkSpaceObj::WriteXml(CYJXml&) {}
QM_WEAK void CWorkSpaceObj::ReadXml(CYJXmlNode&) {}
