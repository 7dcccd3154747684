#pragma once
// CHMINameValue: a pair of texts, name then value. One statement of an assignment script
// (target, expression) or one item of a chart's series list (key, value).
#include "platform/base/CString.h"

#include <vector>

class CHMINameValue {
public:
    CHMINameValue() = default;
    CHMINameValue(const CString& name, const CString& value) : m_strName(name), m_strValue(value) {}

    CString m_strName;
    CString m_strValue;
};
using CHMINameValueArray = std::vector<CHMINameValue>;

// Cuts text at every "@"; each piece becomes {text before its first "$", text after it}, or
// {"", piece} when it has no "$". An empty text gives no items.
void ParseNameValueList(CHMINameValueArray& items, const CString& text);
