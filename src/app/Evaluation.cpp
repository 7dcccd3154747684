// The evaluation service: ten parsers embedded in the application object and extra ones made
// on demand. Handing a parser out tests and claims its idle flag in one atomic step, so the
// user-interface thread and the scan tick never share one; the parser's own Evaluate gives it
// back when it returns, also after an error.
#include "app/Quillmark.h"

#include "korvane/QZDrawHelper.h"

#include <QtGlobal>

#include <cstdio>
#include <functional>
#include <mutex>
#include <iterator>
#include <span>
#include <string>
#include <vector>

namespace {

// The system variable that shows the scan tick's step counter
constexpr int kStepCounterId = 30019;

// Binds one name; a name the parser refuses is reported and skipped, not the end of binding
bool TryDefine(HMICalcParser& parser, const CString& name, double* address, CString& error)
{
    try {
        parser.DefineVar(name, address);
        return true;
    } catch (const HMICalcException& e) {
        error = e.GetCount() > 0 ? e.GetData(0).GetId() : CString("error");
        return false;
    } catch (const std::exception& e) {
        error = e.what();
        return false;
    }
}

} // namespace

BOOL CQuillmarkApp::InitParser(HMICalcParser& parser)
{
    try {
        parser.DefineConst("pi", 3.14159265359);
        parser.DefineConst("e", 2.718281828459045);
        HMICalcSyntax syntax = parser.GetSyntax();
        syntax.decimalPoint = '.';
        syntax.argSeparator = ',';
        parser.SetSyntax(syntax);
        parser.EnableAutoVarDefinition(true, nullptr);
    } catch (const HMICalcException&) {
    }
    return TRUE;
}

void CQuillmarkApp::BindVariables(HMICalcParser& parser) { BindVariablesInto(std::span(&parser, 1), nullptr); }

void CQuillmarkApp::BindVariablesInAllParsers()
{
    m_bindFailures.clear();
    {
        std::lock_guard g(m_parserPoolLock);
        m_parserOfText.clear();
    }
    BindVariablesInto(m_parsers, &m_bindFailures);
    // The extra parsers too: one keeps the program it compiled last, with the addresses of the
    // binding before. Bound outside the pool lock, as GetFreeParser binds a new one
    std::vector<HMICalcParser*> extras;
    {
        std::lock_guard g(m_parserPoolLock);
        for (auto& parser : m_extraParsers)
            extras.push_back(parser.get());
    }
    for (HMICalcParser* parser : extras)
        BindVariables(*parser);
    // The screens' compiled expressions read the addresses of the binding before: made anew
    m_nBinding = CWorkSpaceObj::NextParamVersion();
}

void CQuillmarkApp::BindVariablesInto(std::span<HMICalcParser> parsers, std::vector<CString>* failures)
{
    for (HMICalcParser& parser : parsers)
        parser.UndefineAllVars();
    if (!m_pWorkSpace)
        return;
    CString error;
    for (HMICalcParser& parser : parsers) {
        TryDefine(parser, "xS_W", &m_dScreenWidth, error);
        TryDefine(parser, "yS_H", &m_dScreenHeight, error);
        TryDefine(parser, "app_step", &app_step, error);
    }
    std::lock_guard g(m_varLock);
    for (CParamObj* p : m_pWorkSpace->GetParamList()) {
        if (!p->ExpTag)
            continue;
        CString name = p->strName;
        name.Trim();
        name.MakeLower();
        // The project's own entry for the step counter is the built-in bound above: the scan
        // tick keeps the two in step, so the name is bound once
        if (p->m_varType == PARAM_TYPE_SYSTEM && p->m_nUniqueID == kStepCounterId && name == "app_step")
            continue;
        p->dPrevValue = p->dCurValue;
        p->dCurValue = p->GetValueAsDouble();
        bool ok = true;
        for (HMICalcParser& parser : parsers)
            ok = TryDefine(parser, name, &p->dCurValue, error) && ok;
        if (!ok && failures) {
            // Typically two variables whose names differ only in letter case: the first keeps the name
            failures->push_back(name);
            qWarning("variable '%s' (id %d) is not bound into expressions: %s",
                         name.GetString(), p->m_nUniqueID, error.GetString());
        }
    }
}

HMICalcParser* CQuillmarkApp::GetFreeParser() { return GetFreeParser(size_t(-1)); }

HMICalcParser* CQuillmarkApp::GetFreeParser(size_t preferred)
{
    {
        std::lock_guard g(m_parserPoolLock);
        if (preferred < std::size(m_parsers) && m_parsers[preferred].TryClaim())
            return &m_parsers[preferred];
        for (HMICalcParser& parser : m_parsers)
            if (parser.TryClaim())
                return &parser;
        for (auto& parser : m_extraParsers)
            if (parser->TryClaim())
                return parser.get();
    }
    // Made and bound outside the pool lock: binding takes the engine lock, which the scan
    // tick holds while it asks the pool for a parser
    auto parser = std::make_unique<HMICalcParser>();
    InitParser(*parser);
    BindVariables(*parser);
    parser->TryClaim();
    std::lock_guard g(m_parserPoolLock);
    m_extraParsers.push_back(std::move(parser));
    return m_extraParsers.back().get();
}

size_t CQuillmarkApp::GetExtraParserCount() const
{
    std::lock_guard g(m_parserPoolLock);
    return m_extraParsers.size();
}

CParamObj* CQuillmarkApp::FindValueVariable(const CString& text) const
{
    if (QZPString(text.Left(1)).IsInt() || QZPString(text).IsInt() || !IsBareVariableName(text))
        return nullptr;
    return FindParam(text);
}

BOOL CQuillmarkApp::EvaluateExpression(const CString& text, double* out)
{
    CString t(text);
    t.Trim();
    t.MakeLower();
    *out = 0.0;
    if (t.IsEmpty())
        return FALSE;
    return Evaluate(t, out);
}

BOOL CQuillmarkApp::Evaluate(CString text, double* out)
{
    CString t(text);
    t.Trim(" ");
    if (t.IsEmpty())
        return FALSE;
    if (!IsSingleByteText(text))
        return FALSE;
    if (CParamObj* p = FindValueVariable(text)) {
        *out = p->dCurValue;
        return TRUE;
    }
    // The member parsers keep the program of the text each compiled last; a text finds its
    // parser again through m_parserOfText and runs that program instead of compiling anew.
    // A text without a free parser of its own takes the next free one in turn.
    HMICalcParser* parser = nullptr;
    {
        std::lock_guard g(m_parserPoolLock);
        auto it = m_parserOfText.find(text);
        if (it != m_parserOfText.end() && m_parsers[it->second].TryClaim())
            parser = &m_parsers[it->second];
        for (size_t k = 0; !parser && k < std::size(m_parsers); ++k) {
            const size_t i = (m_nNextParser + k) % std::size(m_parsers);
            if (m_parsers[i].TryClaim()) {
                parser = &m_parsers[i];
                m_nNextParser = (i + 1) % std::size(m_parsers);
                m_parserOfText.erase(parser->GetExpression());
                m_parserOfText[text] = i;
            }
        }
    }
    if (!parser)
        parser = GetFreeParser();
    BOOL ok = TRUE;
    try {
        if (!(parser->GetExpression() == text))
            parser->Compile(text);
        *out = parser->EvaluateCompiled();
    } catch (const HMICalcException&) {
        parser->Reset();
        ok = FALSE;
    } catch (const std::exception&) {
        parser->Reset();
        ok = FALSE;
    }
    parser->Release();
    return ok;
}

BOOL CQuillmarkApp::EvaluateBound(CBoundExpression& expr, double* out)
{
    *out = 0.0;
    if (!IsCurrent(expr))
        MakeBound(expr);
    switch (expr.m_form) {
    case CBoundExpression::Form::Variable:
        *out = expr.m_pValueParam->dCurValue;
        return TRUE;
    case CBoundExpression::Form::Program:
        try {
            *out = expr.m_program.Evaluate();
            return TRUE;
        } catch (const HMICalcException&) {
        } catch (const std::exception&) {
        }
        *out = 0.0;
        return FALSE;
    default:
        return FALSE;
    }
}

BOOL CQuillmarkApp::GetBoundText(CBoundExpression& expr, CString& out)
{
    if (!IsCurrent(expr))
        MakeBound(expr);
    CParamObj* p = expr.m_pTextParam;
    if (!p || p->m_value.m_nType != QZ_VALUE::QZ_VT_STRING)
        return FALSE;
    std::lock_guard g(m_varLock);
    out = p->m_value.m_strValue;
    return TRUE;
}

// The decisions of GetTextVariableValue and Evaluate, taken once for the text.
void CQuillmarkApp::MakeBound(CBoundExpression& expr)
{
    expr.m_nBinding = m_nBinding;
    expr.m_nParams = m_pWorkSpace ? m_pWorkSpace->GetParamVersion() : 0;
    expr.m_form = CBoundExpression::Form::Fails;
    expr.m_pValueParam = expr.m_pTextParam = nullptr;
    expr.m_program = HMICalcProgram();
    const CString& text = expr.m_strText;
    if (text.IsEmpty())
        return;
    expr.m_pTextParam = FindTextVariable(text);
    if (!IsSingleByteText(text))
        return;
    if (CParamObj* p = FindValueVariable(text)) {
        expr.m_pValueParam = p;
        expr.m_form = CBoundExpression::Form::Variable;
        return;
    }
    HMICalcParser* parser = GetFreeParser();
    try {
        parser->Compile(text);
        parser->TakeProgram(expr.m_program);
        expr.m_form = CBoundExpression::Form::Program;
    } catch (const HMICalcException&) {
        parser->Reset();
    } catch (const std::exception&) {
        parser->Reset();
    }
    parser->Release();
}
