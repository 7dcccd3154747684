#pragma once
// Typed writes of project variables shared by the variable objects and the app entries. Every
// write goes through the operator writes' store (app/VariableStore.h): one protocol under the
// engine lock; the rules of what lands in the slot are the scripts' own.
#include "app/YjgFileObj.h"
#include "platform/base/CString.h"

#include <QString>

namespace scriptvalues {

// How a number is written into a text variable
enum class TextForm { TextPrefix /* "Text%u" */, TwoDecimals /* "%.2f" */ };
// Stores x by the variable's value type; previous := current; current := the stored number
// (1.0/0.0 for bool, x otherwise)
void StoreNumber(CParamObj* p, double x, TextForm form);
// Stores a text: x := atof(text); a text variable takes the text itself, the others x by type
void StoreText(CParamObj* p, const CString& text);
// The variable read as a number without changing it: text variables by atof of the text,
// the others their current value
double ReadNumber(const CParamObj* p);
// The text form: text variables their text, the others the current value as "%.2f"
CString ReadText(const CParamObj* p);

CString ToAnsi(const QString& s);
QString FromAnsi(const CString& s);

} // namespace scriptvalues
