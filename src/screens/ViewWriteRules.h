#pragma once
// How the run-time view stores a value into a project variable by the variable's value type.
// Every store first keeps the current number as the previous one and runs under the engine
// lock, since the scan tick may be writing variables on its worker thread at the same time.
//
//   value type        StoreNumber(v)                       StoreText(t)
//   0 bool            flag = v > 0; current 1.0 or 0.0     flag = n > 0; current 1.0 or 0.0
//   1 text            v as "%.2f"; current v               t; current 0.0
//   2 int             v truncated; current v               n truncated; current n
//   3 float           v in single precision; current v     n; current n
//   4 double          v; current v                         n; current n
//   5 to 7            current v when asked, else nothing   nothing
//
// n is the number at the start of the text; a text without one stores nothing into a number
// variable (it never becomes 0 behind the operator's back).
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CParamObj;
class CQuillmarkApp;

namespace view_writes {

// The variable of a name as a shape names it: the name trimmed; null for the empty name,
// "ID3", an unknown name or no running application.
CParamObj* FindNamedVariable(const CString& strName);

// The finite number a text starts with (after leading blanks); FALSE when it starts with none.
BOOL ReadLeadingNumber(const CString& strText, double& dValue);

// The trimmed text with one pair of surrounding double quotes removed.
CString Unquote(const CString& strText);

// Stores v by the table; bOtherTypes: types 5 to 7 take v as their current number.
void StoreNumber(CParamObj* pParam, double dValue, BOOL bOtherTypes);

// Stores a text by the table; FALSE when nothing was stored.
BOOL StoreText(CParamObj* pParam, const CString& strText);

} // namespace view_writes
