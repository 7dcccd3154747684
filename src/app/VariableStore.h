#pragma once
// How a value written from outside the engine (an operator's entry on a screen, a script
// entry) is stored into a project variable by the variable's value type. Every store first
// keeps the current number as the previous one and runs under the engine lock, since the scan
// tick may be writing variables on its worker thread at the same time.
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
#include "app/Quillmark.h"

#include <mutex>
#include <optional>

namespace variable_store {

// The finite number a text starts with (after leading blanks); FALSE when it starts with none.
BOOL ReadLeadingNumber(const CString& strText, double& dValue);

// The one protocol of every store by value type, under the engine lock: write puts the value
// into the variable and gives its new current number, or nothing for a type it leaves alone;
// a stored value keeps the old current number as the previous one. FALSE when nothing was
// stored (no variable, no running application, or a type the write leaves alone).
template <class Write>
BOOL StoreByType(CParamObj* p, Write write)
{
    CQuillmarkApp* app = GetQuillmarkApp();
    if (!p || !app)
        return FALSE;
    std::lock_guard<CHMICriticalSection> lock(app->GetVarLock());
    const std::optional<double> current = write(p->m_value);
    if (!current)
        return FALSE;
    p->dPrevValue = p->dCurValue;
    p->dCurValue = *current;
    return TRUE;
}

// Stores v by the table; bOtherTypes: types 5 to 7 take v as their current number.
void StoreNumber(CParamObj* pParam, double dValue, BOOL bOtherTypes);

// Stores a text by the table; FALSE when nothing was stored.
BOOL StoreText(CParamObj* pParam, const CString& strText);

} // namespace variable_store
