// Stand-ins for the project's XML and tag-table operations while their own sources
// (WorkSpaceXml.cpp, HMICsvFile.cpp, YjgFileObjXml.cpp) are not in the library. Each is a
// weak definition: the real one, once linked, replaces it. They report failure and change
// nothing, so a save still writes the project file and only the tag table is missing.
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

// Hook for the tag table written beside the project on every save.
QM_WEAK BOOL CWorkSpaceObj::WriteTagCsv(const CString&) { return FALSE; }
QM_WEAK BOOL CWorkSpaceObj::ReadTagCsv(const CString&) { return FALSE; }
