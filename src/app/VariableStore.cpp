#include "app/VariableStore.h"

#include "platform/base/CNumber.h"
#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace variable_store {

BOOL ReadLeadingNumber(const CString& strText, double& dValue)
{
    const char* begin = strText.GetString();
    char* end = nullptr;
    errno = 0;
    const double d = CStrToD(begin, &end);
    // "nan" and "inf" are texts an operator types by mistake, not values for a plant
    if (end == begin || !std::isfinite(d))
        return FALSE;
    dValue = d;
    return TRUE;
}

void StoreNumber(CParamObj* p, double v, BOOL bOtherTypes)
{
    StoreByType(p, [v, bOtherTypes](QZ_VALUE& value) -> std::optional<double> {
        switch (value.GetType()) {
        case QZ_VALUE::QZ_VT_BOOL:
            value.m_bValue = v > 0.0 ? TRUE : FALSE;
            return v > 0.0 ? 1.0 : 0.0;
        case QZ_VALUE::QZ_VT_STRING: value.m_strValue.Format("%.2f", v); return v;
        case QZ_VALUE::QZ_VT_INT: value.m_nValue = TruncToIntRange(v); return v;
        case QZ_VALUE::QZ_VT_FLOAT: value.m_fValue = float(v); return v;
        case QZ_VALUE::QZ_VT_DOUBLE: value.m_dValue = v; return v;
        default: return bOtherTypes ? std::optional<double>(v) : std::nullopt;
        }
    });
}

BOOL StoreText(CParamObj* p, const CString& strText)
{
    if (!p || !GetQuillmarkApp())
        return FALSE;
    const int type = p->m_value.GetType();
    if (type == QZ_VALUE::QZ_VT_STRING)
        return StoreByType(p, [&strText](QZ_VALUE& value) -> std::optional<double> {
            value.m_strValue = strText;
            return 0.0;
        });
    if (type > QZ_VALUE::QZ_VT_DOUBLE)
        return FALSE;
    double n = 0.0;
    if (!ReadLeadingNumber(strText, n))
        return FALSE;
    StoreNumber(p, n, FALSE);
    return TRUE;
}

} // namespace variable_store
