// Compiles and evaluates arbitrary expression text on a parser with a few variables and macro
// functions defined. The first byte picks options: automatic variables, the ";" separator with
// "," as decimal point, a copy of the parser, and a macro defined from the input itself
// (prototype, newline, body, newline, expression), and any two syntax characters taken from
// the input. Engine errors are expected; anything else
// (a crash, another exception, a hang) is a finding.
#include "expr/HMICalcParser.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace {
double g_x = 1.5, g_y = -2.0, g_z = 0.0;

void Run(HMICalcParser& p, const CString& text)
{
    try {
        p.Evaluate(text);
        p.EvaluateCompiled();
        p.IsNaN();
        for (unsigned i = 0; i < p.GetUsedVarCount(); ++i)
            p.GetUsedVarName(i);
    } catch (const HMICalcException&) {
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1 || size > 8192)
        return 0;
    const std::uint8_t opts = data[0];
    std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    // Building a parser costs far more than a short expression; each input gets a copy of a
    // template, so that nothing an input defines carries over to the next.
    static HMICalcParser* templates[4];
    HMICalcParser*& t = templates[opts & 3];
    if (!t) {
        t = new HMICalcParser;
        t->DefineVar("x", &g_x);
        t->DefineVar("y", &g_y);
        t->DefineVar("z", &g_z);
        t->DefineConst("pi", 3.14159265359);
        t->DefineMacroFunc("m(a, b)", "a*b+if(a>b, a, b)", "");
        t->DefineMacroFunc("n()", "m(2,3)+pi", "");
        if (opts & 1)
            t->EnableAutoVarDefinition(true);
        if (opts & 2) {
            HMICalcSyntax s;
            s.decimalPoint = ',';
            s.argSeparator = ';';
            t->SetSyntax(s);
        }
    }
    HMICalcParser p(*t);
    if ((opts & 16) && text.size() >= 2) {
        HMICalcSyntax s;
        s.decimalPoint = text[0];
        s.argSeparator = text[1];
        try {
            p.SetSyntax(s);
        } catch (const HMICalcException&) {
        }
        text = text.substr(2);
    }
    if (opts & 8) {
        const size_t a = text.find('\n');
        const size_t b = a == std::string::npos ? a : text.find('\n', a + 1);
        if (b != std::string::npos) {
            try {
                p.DefineMacroFunc(CString(text.substr(0, a)), CString(text.substr(a + 1, b - a - 1)), "");
            } catch (const HMICalcException&) {
            }
            text = text.substr(b + 1);
        }
    }
    Run(p, CString(text));
    if (opts & 4) {
        HMICalcParser copy(p);
        try {
            copy.EvaluateCompiled();
        } catch (const HMICalcException&) {
        }
        Run(copy, CString(text + "+x"));
    }
    return 0;
}
