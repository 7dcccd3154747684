#include "script/ScriptValues.h"

#include "platform/base/CNumber.h"
#include "app/Quillmark.h"
#include "app/VariableStore.h"
#include "platform/codepage/CodePage.h"

#include <cstdlib>

namespace scriptvalues {

void StoreNumber(CParamObj* p, double x, TextForm form)
{
    // Through the operator writes' one protocol: under the engine lock, since the scan tick
    // may be writing the same variable on its worker thread
    variable_store::StoreByType(p, [x, form](QZ_VALUE& v) -> std::optional<double> {
        switch (v.GetType()) {
        case QZ_VALUE::QZ_VT_BOOL:
            v.m_bValue = x > 0.0 ? 1 : 0;
            return x > 0.0 ? 1.0 : 0.0;
        case QZ_VALUE::QZ_VT_STRING:
            if (form == TextForm::TextPrefix)
                v.m_strValue.Format("Text%u", static_cast<unsigned>(TruncToIntRange(x)));
            else
                v.m_strValue.Format("%.2f", x);
            return x;
        case QZ_VALUE::QZ_VT_INT: v.m_nValue = TruncToIntRange(x); return x;
        case QZ_VALUE::QZ_VT_FLOAT: v.m_fValue = static_cast<float>(x); return x;
        case QZ_VALUE::QZ_VT_DOUBLE: v.m_dValue = x; return x;
        default: return x; // the other types keep their slot and take the number
        }
    });
}

void StoreText(CParamObj* p, const CString& text)
{
    if (!p) return;
    const double x = CAtoF(text.GetString());
    if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) {
        variable_store::StoreByType(p, [&text, x](QZ_VALUE& v) -> std::optional<double> {
            v.m_strValue = text;
            return x;
        });
        return;
    }
    StoreNumber(p, x, TextForm::TwoDecimals);
}

double ReadNumber(const CParamObj* p)
{
    if (!p) return 0.0;
    if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) return CAtoF(p->m_value.m_strValue.GetString());
    return p->dCurValue;
}

CString ReadText(const CParamObj* p)
{
    if (!p) return CString();
    if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) return p->m_value.m_strValue;
    CString t;
    t.Format("%.2f", p->dCurValue);
    return t;
}

// Names and numbers are almost always plain ASCII, which every code page maps to itself:
// those skip the code-page conversion
CString ToAnsi(const QString& s)
{
    const qsizetype n = s.size();
    const QChar* d = s.constData();
    for (qsizetype i = 0; i < n; ++i)
        if (d[i].unicode() >= 0x80) return FromQString(s);
    CString out;
    char* buf = out.GetBuffer(static_cast<int>(n));
    for (qsizetype i = 0; i < n; ++i) buf[i] = static_cast<char>(d[i].unicode());
    out.ReleaseBuffer(static_cast<int>(n));
    return out;
}

QString FromAnsi(const CString& s)
{
    const int n = s.GetLength();
    const char* d = s.GetString();
    for (int i = 0; i < n; ++i)
        if (static_cast<unsigned char>(d[i]) >= 0x80) return ToQString(s);
    return QString::fromLatin1(d, n);
}

} // namespace scriptvalues
