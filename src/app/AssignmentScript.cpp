// Assignment scripts: statements "target,expression" joined by "#". Only the first comma of a
// statement separates the target from the expression, so expressions keep their own commas
// (max(a,b)). Names are case-blind: the script is lower-cased except for text between double
// quotes, which is stored as written, and the built-in names xS_W and yS_H keep their spelling.
#include "app/Quillmark.h"

#include "app/YjgFileObj.h"

namespace {

// Lower-cases outside double quotes; the built-in screen-size names keep their own spelling
CString LowerOutsideQuotes(const CString& text)
{
    CString out;
    bool quoted = false;
    const int n = text.GetLength();
    for (int i = 0; i < n; ++i) {
        const char c = text[i];
        if (c == '"')
            quoted = !quoted;
        out += quoted || c < 'A' || c > 'Z' ? c : char(c - 'A' + 'a');
    }
    // Restore xS_W / yS_H where they stand as whole names
    auto isName = [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'; };
    for (const char* builtIn : {"xS_W", "yS_H"}) {
        CString lower(builtIn);
        lower.MakeLower();
        int pos = 0;
        while ((pos = out.Find(lower, pos)) >= 0) {
            const int end = pos + lower.GetLength();
            const bool whole = (pos == 0 || !isName(out[pos - 1])) && (end >= out.GetLength() || !isName(out[end]));
            if (whole)
                out = out.Left(pos) + builtIn + out.Mid(end);
            pos = end;
        }
    }
    return out;
}

} // namespace

void CQuillmarkApp::ParseAssignmentScript(CString script, CHMINameValueArray& out)
{
    out.clear();
    if (script.IsEmpty())
        return;
    for (const CString& piece : SplitProjectText(script, "#")) {
        if (piece.IsEmpty())
            continue;
        const int comma = piece.Find(',');
        // A statement without a comma has no value and is skipped by the runner
        if (comma < 0)
            out.emplace_back(piece, CString());
        else
            out.emplace_back(piece.Left(comma), piece.Mid(comma + 1));
    }
}

BOOL CQuillmarkApp::IsQuoted(CString& text)
{
    text.Trim();
    return !text.IsEmpty() && text[0] == '"' && text[text.GetLength() - 1] == '"' ? TRUE : FALSE;
}

void CQuillmarkApp::RunAssignmentScript(const CString& script)
{
    CString copy(script);
    copy.Trim();
    copy = LowerOutsideQuotes(copy);
    if (copy.IsEmpty() || !m_pWorkSpace)
        return;
    CHMINameValueArray statements;
    ParseAssignmentScript(copy, statements);
    for (const CHMINameValue& s : statements) {
        if (s.m_strName.IsEmpty() || s.m_strValue.IsEmpty())
            continue;
        CParamObj* p = m_pWorkSpace->FindParam(s.m_strName);
        if (!p)
            continue;
        if (p->m_value.m_nType == QZ_VALUE::QZ_VT_STRING) {
            CString t = s.m_strValue;
            t.Trim();
            if (IsQuoted(t))
                t = t.GetLength() >= 2 ? t.Mid(1, t.GetLength() - 2) : CString();
            std::lock_guard g(m_varLock);
            p->m_value.m_strValue = t;
            p->dPrevValue = p->dCurValue;
            p->dCurValue = 0.0;
            continue;
        }
        CString expr = s.m_strValue;
        expr.Trim();
        double v = 0.0;
        if (expr.IsEmpty() || !Evaluate(expr, &v))
            continue;
        std::lock_guard g(m_varLock);
        switch (p->m_value.m_nType) {
        case QZ_VALUE::QZ_VT_BOOL:
            p->m_value.m_bValue = v > 0.0 ? TRUE : FALSE;
            v = v > 0.0 ? 1.0 : 0.0;
            break;
        case QZ_VALUE::QZ_VT_INT: p->m_value.m_nValue = TruncToIntRange(v); break;
        case QZ_VALUE::QZ_VT_FLOAT: p->m_value.m_fValue = float(v); break;
        case QZ_VALUE::QZ_VT_DOUBLE: p->m_value.m_dValue = v; break;
        default: break;
        }
        p->dPrevValue = p->dCurValue;
        p->dCurValue = v;
    }
}

BOOL CQuillmarkApp::RunEventScripts()
{
    // One pass at a time, whichever thread asks: the scan tick and the views both run it
    std::lock_guard g(m_varLock);
    m_bEventScriptsRunning = 1;
    BOOL result = FALSE;
    if (m_pWorkSpace) {
        for (CConditionObj* c : m_pWorkSpace->m_Conditions) {
            if (c->ConditionExpressionValue.IsEmpty())
                continue;
            CString e = c->ConditionExpressionValue;
            e.Trim();
            e.MakeLower();
            CString text;
            if (GetTextVariableValue(e, text))
                continue;
            double v = 0.0;
            if (!EvaluateExpression(e, &v))
                continue;
            const bool fires = (c->ConditionType == 0 && v == 1.0) || (c->ConditionType == 1 && v == 0.0);
            if (!fires)
                continue;
            if (!c->KeyScript.IsEmpty()) {
                m_strPendingGlobalScript = c->KeyScript;
                m_strPendingGlobalScript.Trim();
                result = TRUE;
            }
            if (!c->ConditionDescription.IsEmpty())
                RunAssignmentScript(c->ConditionDescription);
        }
    }
    m_bEventScriptsRunning = 0;
    return result;
}
