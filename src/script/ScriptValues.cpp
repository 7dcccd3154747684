#include "script/ScriptValues.h"

#include "platform/base/CNumber.h"
#include "app/Quillmark.h"
#include "platform/codepage/CodePage.h"

#include <cstdlib>

namespace scriptvalues {

void StoreNumber(CParamObj* p, double x, TextForm form)
{
    if (!p) return;
    QZ_VALUE& v = p->m_value;
    double cur = x;
    switch (v.GetType()) {
    case QZ_VALUE::QZ_VT_BOOL:
        v.m_bValue = x > 0.0 ? 1 : 0;
        cur = x > 0.0 ? 1.0 : 0.0;
        break;
    case QZ_VALUE::QZ_VT_STRING: {
        CString t;
        if (form == TextForm::TextPrefix) t.Format("Text%u", static_cast<unsigned>(TruncToIntRange(x)));
        else t.Format("%.2f", x);
        v.m_strValue = t;
        break;
    }
    case QZ_VALUE::QZ_VT_INT: v.m_nValue = TruncToIntRange(x); break;
    case QZ_VALUE::QZ_VT_FLOAT: v.m_fValue = static_cast<float>(x); break;
    case QZ_VALUE::QZ_VT_DOUBLE: v.m_dValue = x; break;
    default: break;
    }
    p->dPrevValue = p->dCurValue;
    p->dCurValue = cur;
}

void StoreText(CParamObj* p, const CString& text)
{
    if (!p) return;
    const double x = CAtoF(text.GetString());
    if (p->m_value.GetType() == QZ_VALUE::QZ_VT_STRING) {
        p->m_value.m_strValue = text;
        p->dPrevValue = p->dCurValue;
        p->dCurValue = x;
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
