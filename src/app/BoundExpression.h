#pragma once
// An expression that the screens evaluate on every refresh pass, compiled once. It gives the
// answer CQuillmarkApp::EvaluateExpression gives for the same text, without reading the text
// again: a bare variable name is kept as its variable, any other text as its compiled
// program. It is made at its first evaluation under a binding of the variables, and made
// again after its text changed or the variables were bound again, added, removed or renamed,
// since the program reads the variables' values at the addresses bound when it was made.
//
// Made and run on one thread (the user-interface thread's refresh pass); the compile borrows a
// parser of the application's pool.
#include "expr/HMICalcProgram.h"
#include "platform/base/CString.h"

#include <cstdint>

class CParamObj;
class CQuillmarkApp;

class CBoundExpression {
public:
    CBoundExpression() = default;
    explicit CBoundExpression(const CString& text) { SetText(text); }
    CBoundExpression(CBoundExpression&&) noexcept = default;
    CBoundExpression& operator=(CBoundExpression&&) noexcept = default;

    // Trimmed and lower-cased, as the evaluation service takes a text; made again at the next
    // evaluation when it differs from the text held.
    void SetText(const CString& text);
    const CString& GetText() const { return m_strText; }
    bool IsEmpty() const { return m_strText.IsEmpty(); }

private:
    friend class CQuillmarkApp;
    enum class Form : unsigned char { Fails, Variable, Program };

    CString m_strText;
    // The binding and the variable list it was made under; 0: not made yet.
    std::uint64_t m_nBinding = 0;
    std::uint64_t m_nParams = 0;
    Form m_form = Form::Fails;
    CParamObj* m_pValueParam = nullptr;   // the bare variable name that evaluates to its value
    CParamObj* m_pTextParam = nullptr;    // the bare variable name read as a text variable
    HMICalcProgram m_program;
};
