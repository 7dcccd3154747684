/*
 * Tells variable cells from plain ones and reports a refresh as a change when the text really
 * differs.
 */
#include "korvane/QZTableVars.h"

#include "korvane/QZDataModel.h"

BOOL QZIsVariableCell(const CString& strText)
{
    // A lone "=" names nothing and counts as plain text.
    return strText.GetLength() > 1 && strText[0] == '=';
}

BOOL QZUpdateCellVariable(CQZDataModel* pModel, const CString& strText, CString& strShown)
{
    if (!pModel || !QZIsVariableCell(strText))
        return FALSE;
    CString name = strText.Mid(1);
    name.Trim();
    const CString text = pModel->GetTagDisplayText(name);
    if (text == strShown)
        return FALSE;
    strShown = text;
    return TRUE;
}
