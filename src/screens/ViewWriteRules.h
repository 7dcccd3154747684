#pragma once
// What the run-time view's variable writes share beyond the store by value type
// (app/VariableStore.h, shared with the script entries).
#include "app/VariableStore.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CParamObj;

namespace view_writes {

// The variable of a name as a shape names it: the name trimmed; null for the empty name,
// "ID3", an unknown name or no running application.
CParamObj* FindNamedVariable(const CString& strName);

// The trimmed text with one pair of surrounding double quotes removed.
CString Unquote(const CString& strText);

} // namespace view_writes
