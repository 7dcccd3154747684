#pragma once
// The cells of the library's tables that show a variable: a cell whose text starts with "="
// shows the screen model's display text of the variable (or expression) after it
// (CQZDataModel::GetTagDisplayText), refreshed by the table's UpdateVar on every refresh of
// its screen; any other cell shows its text as it stands. The text kept and stored is the
// cell's own, "=" and all.
#include "platform/base/CString.h"

class CQZDataModel;

BOOL QZIsVariableCell(const CString& strText);
// What a cell shows: its variable's last display text, or its own text.
inline const CString& QZCellShownText(const CString& strText, const CString& strShown)
{
    return QZIsVariableCell(strText) ? strShown : strText;
}
// Asks the model for the display text of a variable cell; TRUE when it differs from what the
// cell showed (which it then becomes). Other cells, and a table without a model, change nothing.
BOOL QZUpdateCellVariable(CQZDataModel* pModel, const CString& strText, CString& strShown);
