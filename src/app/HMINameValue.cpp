#include "app/HMINameValue.h"

#include "app/YjgFileObj.h"

void ParseNameValueList(CHMINameValueArray& items, const CString& text)
{
    items.clear();
    if (text.IsEmpty())
        return;
    for (const CString& p : SplitProjectText(text, "@")) {
        const int pos = p.Find('$');
        items.emplace_back(pos < 0 ? CString() : p.Left(pos), p.Right(p.GetLength() - (pos + 1)));
    }
}
