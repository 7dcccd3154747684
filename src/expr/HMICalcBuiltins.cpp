/*
 * Supplies the built-in operators and functions of the expression language, together with the NaN
 * rule they compare by. A descriptor struct holds the texts and the calculation of a built-in, and
 * a class template wraps it into an item that can be registered. The calculation is reached two
 * ways: through the virtual Evaluate, which the compiler also uses to fold constants, and through
 * a static kernel that the compiled plan calls directly. Arithmetic therefore belongs in the
 * descriptor's Apply, where both paths share it. The two factory functions at the end decide what
 * is registered and in which order.
 */
#include "expr/HMICalcBuiltins.h"

#include "expr/HMICalcCompiler.h"
#include "expr/HMICalcUtils.h"
#include "expr/HMIExcep.h"
#include "platform/base/Rand.h"

#include <cmath>
#include <utility>

namespace hmicalc {

// Expressions count a pair with a NaN as both equal and less; "&", "|", "!" and if() test for
// zero under the same rule, so NaN is false. This is how projects have always read missing
// values, unlike IEEE 754.
inline bool Eq(double x, double y) { return std::isnan(x) || std::isnan(y) || x == y; }
// With a NaN on either side Lt, Le and Eq are true together, so code that chooses by Lt takes its
// "less" branch for a missing value.
inline bool Lt(double x, double y) { return std::isnan(x) || std::isnan(y) || x < y; }
inline bool Le(double x, double y) { return std::isnan(x) || std::isnan(y) || x <= y; }
// Gt and Ge are the negations of Le and Lt, so a NaN makes them false: NaN > 5 and NaN >= 5 give
// 0, while NaN < 5, NaN <= 5 and NaN == 5 give 1.
inline bool Gt(double x, double y) { return !Le(x, y); }
inline bool Ge(double x, double y) { return !Lt(x, y); }
inline bool Zero(double x) { return Eq(x, 0.0); }

// The inline helpers are not declared in the header; these two give other units the same rule.
bool IsEqual(double x, double y) { return Eq(x, y); }
bool IsLess(double x, double y) { return Lt(x, y); }

} // namespace hmicalc

namespace {

using namespace hmicalc;

// ---- operators ------------------------------------------------------------------------

// The names and texts a built-in takes from its descriptor D.
template <class Base, class D>
class Described : public Base, public HMICalcKernelSource {
public:
    // The id tells overloads apart where the symbol cannot: unary and binary plus share the symbol
    // "+" but have the ids "unaryAdd" and "+".
    CString GetId() const override { return D::id; }
    CString GetSymbol() const override { return D::symbol; }
    CString GetHelp() const override { return D::help; }
    CString GetDescription() const override { return D::desc; }
};

// D::Apply over the first values of an argument array, or over a kernel's operands in place.
template <class D, std::size_t... I>
double ApplyTo(const double* a, std::index_sequence<I...>)
{
    // The index pack spells out the call: for two indices this is Apply(a[0], a[1]), and for an
    // empty pack it is Apply().
    return D::Apply(a[I]...);
}
template <class D, std::size_t... I>
double ApplyToOperands(const HMICalcOp* o, std::index_sequence<I...>)
{
    // The operands are read through pointers at run time, so each may lie in an argument slot, in
    // a load step's result or in a variable itself.
    return D::Apply(*o->pIn[I]...);
}

// Wraps a two-operand descriptor. Its kernel reads operands through pIn, which lets BuildPlan
// point them straight at variables and skip copies.
template <class D>
class BinaryOperator final : public Described<HMICalcOperator, D> {
public:
    double Evaluate(std::uint32_t, const double* a) override { return D::Apply(a[0], a[1]); }
    int GetPrecedence() const override { return D::prec; }
    HMICalcOperator* Clone() const override { return new BinaryOperator; }
    HMICalcKernel GetKernel(std::uint32_t n, bool& usesOperands) const override
    {
        // Tells the caller that the kernel reads pIn rather than the pArgs array. It has to match
        // what Kernel really does, because BuildPlan leaves redirected argument slots unwritten.
        usesOperands = true;
        // A null kernel is not an error; the step is then run through Evaluate.
        return n == 2 ? &Kernel : nullptr;
    }
    // The result is both stored for the consuming step and returned, because the value returned by
    // a plan's last operation is the value of the expression.
    static double Kernel(const HMICalcOp* o) { return *o->pDest = D::Apply(*o->pIn[0], *o->pIn[1]); }
    HMICalcKernel GetKernelForConstant(std::uint32_t n, std::uint32_t arg, double value) const override
    {
        // Only a descriptor that has ForConstantRight is asked for a special kernel, and only for
        // its right operand (arg 1): x^2 can get one, 2^x cannot.
        if constexpr (requires { D::ForConstantRight(value); })
            return n == 2 && arg == 1 ? D::ForConstantRight(value) : nullptr;
        else
            return nullptr;
    }
};

// Wraps a one-operand descriptor; IsUnary separates it from a binary operator with the same
// symbol.
template <class D>
class UnaryOperator final : public Described<HMICalcOperator, D> {
public:
    double Evaluate(std::uint32_t, const double* a) override { return D::Apply(a[0]); }
    // Higher than the 700 of "^", so a sign binds before a power: -2^2 is (-2)^2 = 4. In 2^-1 the
    // minus is a prefix and leaves the pending "^" alone, which gives 0.5.
    int GetPrecedence() const override { return 800; }
    bool IsUnary() const override { return true; }
    HMICalcOperator* Clone() const override { return new UnaryOperator; }
    HMICalcKernel GetKernel(std::uint32_t n, bool& usesOperands) const override
    {
        usesOperands = true;
        return n == 1 ? &Kernel : nullptr;
    }
    static double Kernel(const HMICalcOp* o) { return *o->pDest = D::Apply(*o->pIn[0]); }
};

// Expr is pasted into Apply and sees the operands as x and y. Prec is compared by the compiler:
// the larger number binds tighter, and equal numbers group from the left.
#define HMI_OP(Name, Id, Sym, Prec, Help, Desc, Expr)                                         \
    struct Name {                                                                              \
        static constexpr const char* id = Id;                                                  \
        static constexpr const char* symbol = Sym;                                             \
        static constexpr const char* help = Help;                                              \
        static constexpr const char* desc = Desc;                                              \
        static constexpr int prec = Prec;                                                      \
        static double Apply(double x, double y) { return Expr; }                               \
    };
// Has no precedence parameter, since UnaryOperator fixes one value for its whole group.
#define HMI_UOP(Name, Id, Sym, Help, Desc, Expr)                                              \
    struct Name {                                                                              \
        static constexpr const char* id = Id;                                                  \
        static constexpr const char* symbol = Sym;                                             \
        static constexpr const char* help = Help;                                              \
        static constexpr const char* desc = Desc;                                              \
        static double Apply(double x) { return Expr; }                                         \
    };

// The precedences rise from "|" (100) over "&" (200), equality (300), comparison (400), sums (500)
// and products (600) to "^" (700). So 1 | 0 & 0 reads as 1 | (0 & 0) and gives 1. Division has no
// check for zero: the result is the infinity or NaN of double arithmetic, not an exception.
HMI_OP(OpAdd, "+", "+", 500, "x + y", "Addition operator", x + y)
HMI_UOP(OpUnaryAdd, "unaryAdd", "+", "+x", "Unary addition operator", x)
HMI_OP(OpMinus, "minus", "-", 500, "x - y", "Minus operator", x - y)
HMI_OP(OpMul, "*", "*", 600, "x * y", "Multiplication operator", x * y)
HMI_OP(OpDiv, "/", "/", 600, "x / y", "Division operator", x / y)
// The small whole powers that projects write most ("x^2" in a distance or an energy) are
// multiplications, which cost a tenth of pow and give the same value for a square.
struct OpPow {
    static constexpr const char* id = "^";
    static constexpr const char* symbol = "^";
    static constexpr const char* help = "x ^ y";
    static constexpr const char* desc = "Power operator. Calculates x raised to the power of y";
    static constexpr int prec = 700;
    // Serves folding and each exponent without a kernel of its own.
    static double Apply(double x, double y) { return std::pow(x, y); }
    // Reads the base only. This is valid because the kernel is chosen solely when the exponent is
    // a compile-time constant that no step overwrites.
    static double Square(const HMICalcOp* o)
    {
        const double x = *o->pIn[0];
        return *o->pDest = x * x;
    }
    static double Cube(const HMICalcOp* o)
    {
        const double x = *o->pIn[0];
        return *o->pDest = x * x * x;
    }
    // The exponent must equal 2 or 3 exactly; for 2.5 or NaN both tests fail and the null result
    // keeps the pow kernel.
    static HMICalcKernel ForConstantRight(double y) { return y == 2 ? &Square : y == 3 ? &Cube : nullptr; }
};
// The remainder from fmod takes the sign of x, so -7 % 3 is -1, and a zero divisor gives NaN. The
// comparisons go through the NaN-aware helpers, hence NaN != 5 is 0. "&", "|" and "!" treat NaN as
// false: NaN & 1 is 0, NaN | 1 is 1 and !NaN is 1.
HMI_UOP(OpUnaryMinus, "unaryMinus", "-", "-x", "Unary minus operator", -x)
HMI_OP(OpMod, "%", "%", 600, "x % y", "Modulo; find remainder of the division of x by y", std::fmod(x, y))
HMI_OP(OpGt, ">", ">", 400, "x > y", "Greater than logical operator.  Returns 1 if true, 0 if false.", Gt(x, y) ? 1.0 : 0.0)
HMI_OP(OpLt, "<", "<", 400, "x < y", "Lesser than logical operator.  Returns 1 if true, 0 if false.", Lt(x, y) ? 1.0 : 0.0)
HMI_OP(OpGe, ">=", ">=", 400, "x >= y", "Greater than or equal logical operator.  Returns 1 if true, 0 if false.", Ge(x, y) ? 1.0 : 0.0)
HMI_OP(OpLe, "<=", "<=", 400, "x <= y", "Lesser than or equal logical operator.  Returns 1 if true, 0 if false.", Le(x, y) ? 1.0 : 0.0)
HMI_OP(OpNe, "!=", "!=", 300, "x != y", "Not equal logical operator.  Returns 1 if true, 0 if false.", Eq(x, y) ? 0.0 : 1.0)
HMI_OP(OpEq, "==", "==", 300, "x == y", "Equal logical operator.  Returns 1 if true, 0 if false.", Eq(x, y) ? 1.0 : 0.0)
HMI_OP(OpAnd, "&", "&", 200, "x & y", "And logical operator.  Returns 1 if true, 0 if false.", (!Zero(x) && !Zero(y)) ? 1.0 : 0.0)
HMI_OP(OpOr, "|", "|", 100, "x | y", "Or logical operator.  Returns 1 if true, 0 if false.", (!Zero(x) || !Zero(y)) ? 1.0 : 0.0)
HMI_UOP(OpNot, "!", "!", "!x", "Logical not operator.  Returns 1 if x is 0, else 0.", Zero(x) ? 1.0 : 0.0)

// ---- functions ------------------------------------------------------------------------

// A function of N arguments; constant (folded when its arguments are) unless D says otherwise.
template <class D, std::uint32_t N>
class Function final : public Described<HMICalcFunction, D> {
    using Args = std::make_index_sequence<N>;

public:
    // A descriptor without a member named constant counts as foldable. One whose result changes
    // between calls must declare constant = false, or LinkAndFold would compute it once at compile
    // time.
    bool IsConstant() const override
    {
        if constexpr (requires { D::constant; })
            return D::constant;
        else
            return true;
    }
    double Evaluate(std::uint32_t, const double* a) override { return ApplyTo<D>(a, Args{}); }
    int GetArgCount() const override { return int(N); }
    HMICalcFunction* Clone() const override { return new Function; }
    HMICalcKernel GetKernel(std::uint32_t n, bool& usesOperands) const override
    {
        usesOperands = true;
        // BuildPlan accepts operand kernels for at most three arguments, so a function with a
        // larger N would run through Evaluate.
        return n == N ? &Kernel : nullptr;
    }
    static double Kernel(const HMICalcOp* o) { return *o->pDest = ApplyToOperands<D>(o, Args{}); }
};

// Any number of arguments, one or more.
template <class D>
class FunctionN final : public Described<HMICalcFunction, D> {
public:
    // Apply reads a[0] without a check, so an empty argument list is answered here with NaN.
    double Evaluate(std::uint32_t n, const double* a) override { return n ? D::Apply(n, a) : GetNaN(); }
    // No fixed count; the real number of arguments arrives with each call as n.
    int GetArgCount() const override { return -1; }
    HMICalcFunction* Clone() const override { return new FunctionN; }
    HMICalcKernel GetKernel(std::uint32_t n, bool& usesOperands) const override
    {
        // The kernel walks the arguments as one contiguous array, so BuildPlan has to copy
        // variables into that array instead of redirecting single operands.
        usesOperands = false;
        return n ? &Kernel : nullptr;
    }
    // Needs no test for zero arguments, because GetKernel hands this kernel out only for n > 0.
    static double Kernel(const HMICalcOp* o) { return *o->pDest = D::Apply(o->nArgCount, o->pArgs); }
};

struct FnRand0 {
    static constexpr const char* id = "rand0";
    static constexpr const char* symbol = "rand";
    static constexpr const char* help = "rand()";
    static constexpr const char* desc = "Random value between 0 and 1";
    // With no arguments the call would meet the folding condition, and rand() would return the
    // same number on every run.
    static constexpr bool constant = false;
    static double Apply() { return crt_rand() / 32767.0; }
};

// A text-argument function reading digits of one base.
template <class D>
class DigitTextFunction final : public HMICalcTextArgFunction {
public:
    CString GetSymbol() const override { return D::symbol; }
    CString GetHelp() const override { return D::help; }
    CString GetDescription() const override { return D::desc; }
    HMICalcFunction* Clone() const override { return new DigitTextFunction; }
    // Adds up the digits weighted by position, in doubles. Empty text gives 0. There is no
    // handling of signs or prefixes: a character that is not a digit of the base raises an error
    // naming the function.
    double ConvertText(const CString& text) override
    {
        const int n = text.GetLength();
        double value = 0.0;
        for (int i = 0; i < n; ++i) {
            // Digit knows upper-case letters only, so the text is raised first and "ff" reads like
            // "FF".
            const int d = D::Digit(AsciiToUpper(text[i]));
            if (d < 0) {
                HMIExcepData e(HMIPARSINGEXCEP_InvalidFuncSyntax);
                e.AddParam("itemName", D::symbol);
                e.AddParam("param1", "1");
                HMI_THROW(e);
            }
            // Scales the digit by a power of two from its distance to the end. For hex "1F" the
            // digit 1 gives 1 * 2^4 = 16 and F gives 15 * 2^0 = 15, together 31; for bin "101" the
            // sum is 4 + 0 + 1 = 5.
            value += std::ldexp(double(d), D::bits * (n - 1 - i));
        }
        return value;
    }
};

struct HexDigits {
    static constexpr const char* symbol = "hex";
    static constexpr const char* help = "hex(hexNumber)";
    static constexpr const char* desc = "Converts an hexadecimal number to a decimal number";
    static constexpr int bits = 4;
    // Expects an upper-case character; -1 marks one that is not a digit.
    static int Digit(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        return -1;
    }
};

struct BinDigits {
    static constexpr const char* symbol = "bin";
    static constexpr const char* help = "bin(binNumber)";
    static constexpr const char* desc = "Converts a binary number to a decimal number";
    static constexpr int bits = 1;
    static int Digit(char c) { return c == '0' ? 0 : c == '1' ? 1 : -1; }
};

// Uses one text as both id and symbol, so it suits functions without overloads. It sets no
// constant member, which leaves them foldable.
#define HMI_FN1(Name, Sym, Help, Desc, Expr)                                                  \
    struct Name {                                                                              \
        static constexpr const char* id = Sym;                                                 \
        static constexpr const char* symbol = Sym;                                             \
        static constexpr const char* help = Help;                                              \
        static constexpr const char* desc = Desc;                                              \
        static double Apply(double x) { return Expr; }                                         \
    };

// Halves round away from zero. Inside the 32-bit range this is the truncation through an int
// that projects were made with; outside it, and for NaN, the double keeps the value.
inline double Round(double x) { return x > 0 ? std::trunc(x + 0.5) : std::trunc(x - 0.5); }

// Up to 12! the product is the exact 32-bit one; above, the 32-bit product would overflow, so
// the factorial is formed in doubles (infinity from 171 on), which also bounds the loop.
inline double Fact(double x)
{
    // Must come before the conversion to int, which is undefined for a NaN.
    if (std::isnan(x))
        return x;
    // This is 2^31, the first value an int cannot hold; its factorial is far beyond a double
    // anyway.
    if (x >= 2147483648.0)
        return HUGE_VAL;
    // Covers 0, 1 and the negative numbers: fact(0), fact(1.9) and fact(-5) are all 1.
    if (x < 2.0)
        return 1.0;
    // The fraction is cut off, so fact(5.7) is 5! = 120.
    const int n = int(x);
    // 12! = 479001600 still fits 32 bits; 13! = 6227020800 does not.
    if (n <= 12) {
        std::int32_t p = 1;
        for (int i = 2; i <= n; ++i)
            p *= i;
        return double(p);
    }
    double p = 1.0;
    // Stopping at infinity keeps fact(1e9) short: the loop ends once 171 has been multiplied in.
    for (int i = 2; i <= n && !std::isinf(p); ++i)
        p *= i;
    return p;
}

// Round gives 3 for 2.5 and -3 for -2.5. Arguments outside a function's domain do not throw:
// sqrt(-1) and log(-1) are NaN, log(0) is minus infinity. isNaN has to ask std::isnan directly,
// because x == x is 1 in expressions even for a NaN.
HMI_FN1(FnRound, "round", "round(x)", "Round the fractional part of a number", Round(x))
HMI_FN1(FnSin, "sin", "sin(rad)", "Sine", std::sin(x))
HMI_FN1(FnAsin, "asin", "asin(rad)", "Arcsine", std::asin(x))
HMI_FN1(FnSinh, "sinh", "sinh(rad)", "Hyperbolic sine", std::sinh(x))
HMI_FN1(FnCos, "cos", "cos(rad)", "Cosine", std::cos(x))
HMI_FN1(FnAcos, "acos", "acos(rad)", "Arccosine", std::acos(x))
HMI_FN1(FnCosh, "cosh", "cosh(rad)", "Hyperbolic cosine", std::cosh(x))
HMI_FN1(FnTan, "tan", "tan(rad)", "Tangent", std::tan(x))
HMI_FN1(FnAtan, "atan", "atan(rad)", "Arctangent", std::atan(x))
HMI_FN1(FnTanh, "tanh", "tanh(rad)", "Hyperbolic tangent", std::tanh(x))
HMI_FN1(FnSqrt, "sqrt", "sqrt(x)", "Square root", std::sqrt(x))
HMI_FN1(FnAbs, "abs", "abs(x)", "Absolute value", std::fabs(x))
HMI_FN1(FnCeil, "ceil", "ceil(x)", "Ceiling", std::ceil(x))
HMI_FN1(FnFloor, "floor", "floor(x)", "Floor", std::floor(x))
HMI_FN1(FnLog, "log", "log(x)", "Natural logarithm", std::log(x))
HMI_FN1(FnLog10, "log10", "log10(x)", "Base-10 logarithm", std::log10(x))
HMI_FN1(FnFact, "fact", "fact(x)", "Returns the factorial of x: x*(x-1)*(x-2)*...(x-x+1)", Fact(x))
HMI_FN1(FnIsNaN, "isNaN", "isNan(value)", "Returns 1 if the number is a NaN value.", std::isnan(x) ? 1.0 : 0.0)
HMI_FN1(FnIsFinite, "isFinite", "isFinite(value)", "Returns 1 if the number is finite.", std::isfinite(x) ? 1.0 : 0.0)

inline double Min2(double x, double y) { return Gt(y, x) ? x : y; }
// With a NaN Lt is true, so the first argument is returned: max(5, NaN) is 5 and max(NaN, 5) is
// NaN. Min2 tests with Gt, which is false, and returns the second: min(NaN, 5) is 5 and min(5,
// NaN) is NaN.
inline double Max2(double x, double y) { return Lt(y, x) ? x : y; }

// The overloads of min share a symbol and are told apart by argument count, so each needs an id of
// its own.
struct FnMin2 {
    static constexpr const char* id = "min2";
    static constexpr const char* symbol = "min";
    static constexpr const char* help = "min(x,y)";
    static constexpr const char* desc = "Returns smaller of two values";
    static constexpr bool constant = true;
    static double Apply(double x, double y) { return Min2(x, y); }
};
struct FnMax2 {
    static constexpr const char* id = "max2";
    static constexpr const char* symbol = "max";
    static constexpr const char* help = "max(x,y)";
    static constexpr const char* desc = "Returns larger of two values";
    static constexpr bool constant = true;
    static double Apply(double x, double y) { return Max2(x, y); }
};
struct FnRand2 {
    static constexpr const char* id = "rand2";
    static constexpr const char* symbol = "rand";
    static constexpr const char* help = "rand(min, max)";
    static constexpr const char* desc = "Random value between min and max";
    // Keeps rand(1, 6) from being folded although both its arguments are constants.
    static constexpr bool constant = false;
    // Stretches the draw to the range: with lo 10, hi 20 and a draw of 0.25 the result is 0.25 *
    // 10 + 10 = 12.5.
    static double Apply(double lo, double hi) { return FnRand0::Apply() * (hi - lo) + lo; }
};
struct FnMin3 {
    static constexpr const char* id = "min3";
    static constexpr const char* symbol = "min";
    static constexpr const char* help = "min(x,y,z)";
    static constexpr const char* desc = "Returns smaller of three values";
    // Compares the smaller of the first two with z. A NaN makes Gt false, so the later value is
    // taken: min(4, 7, NaN) is NaN.
    static double Apply(double x, double y, double z)
    {
        const double m = Min2(x, y);
        return Gt(z, m) ? m : z;
    }
};
struct FnMax3 {
    static constexpr const char* id = "max3";
    static constexpr const char* symbol = "max";
    static constexpr const char* help = "max(x,y,z)";
    static constexpr const char* desc = "Returns larger of three values";
    // A NaN makes Lt true, so the earlier value is kept: max(1, 2, NaN) is 2 and max(NaN, 2, 3) is
    // NaN.
    static double Apply(double x, double y, double z)
    {
        const double m = Max2(x, y);
        return Lt(z, m) ? m : z;
    }
};
struct FnIf {
    static constexpr const char* id = "if";
    static constexpr const char* symbol = "if";
    static constexpr const char* help = "if(condition, val1, val2)";
    static constexpr const char* desc = "If the condition is true, returns val1 else returns val2.";
    // Both values have been computed by the time this runs, so the condition selects a result and
    // does not skip work. A NaN condition selects val2.
    static double Apply(double c, double a, double b) { return Zero(c) ? b : a; }
};
struct FnMinN {
    static constexpr const char* id = "minUndef";
    static constexpr const char* symbol = "min";
    static constexpr const char* help = "min(v1,v2,v3,...)";
    static constexpr const char* desc = "Returns smaller of a set of values";
    // Needs n >= 1. Since Lt is true for a NaN, a NaN replaces the minimum and is itself replaced
    // by the next value: 4, NaN, 7, 9 goes 4, NaN, 7, 7.
    static double Apply(std::uint32_t n, const double* a)
    {
        double m = a[0];
        for (std::uint32_t i = 1; i < n; ++i)
            if (Lt(a[i], m))
                m = a[i];
        return m;
    }
};
struct FnMaxN {
    static constexpr const char* id = "maxUndef";
    static constexpr const char* symbol = "max";
    static constexpr const char* help = "max(v1,v2,v3,...)";
    static constexpr const char* desc = "Returns larger of a set of values";
    // Needs n >= 1. Gt is false for a NaN, so a NaN in first place stays to the end and a later
    // one is passed over: max(3, NaN, 5, 1) is 5.
    static double Apply(std::uint32_t n, const double* a)
    {
        double m = a[0];
        for (std::uint32_t i = 1; i < n; ++i)
            if (Gt(a[i], m))
                m = a[i];
        return m;
    }
};
// Adds from left to right, and one NaN makes the whole sum NaN.
inline double Sum(std::uint32_t n, const double* a)
{
    double s = 0.0;
    for (std::uint32_t i = 0; i < n; ++i)
        s += a[i];
    return s;
}
struct FnAvg {
    static constexpr const char* id = "avg";
    static constexpr const char* symbol = "avg";
    static constexpr const char* help = "avg(v1,v2,v3,...)";
    static constexpr const char* desc = "Returns the average of a set of values";
    // n is at least 1 here, as FunctionN answers an empty list itself. The division is in doubles:
    // avg(1, 2) is 1.5.
    static double Apply(std::uint32_t n, const double* a) { return Sum(n, a) / n; }
};
struct FnSum {
    static constexpr const char* id = "sum";
    static constexpr const char* symbol = "sum";
    static constexpr const char* help = "sum(v1,v2,v3,...)";
    static constexpr const char* desc = "Returns the sum of a set of values";
    static double Apply(std::uint32_t n, const double* a) { return Sum(n, a); }
};

} // namespace

// Builds a fresh set on each call. Plus and minus appear twice, once per operand count; the
// compiler asks for the unary or the binary one by position in the text.
std::vector<std::unique_ptr<HMICalcOperator>> HMICalcCreateDefaultOperators()
{
    std::vector<std::unique_ptr<HMICalcOperator>> v;
    v.emplace_back(new BinaryOperator<OpAdd>);
    v.emplace_back(new UnaryOperator<OpUnaryAdd>);
    v.emplace_back(new BinaryOperator<OpMinus>);
    v.emplace_back(new BinaryOperator<OpMul>);
    v.emplace_back(new BinaryOperator<OpDiv>);
    v.emplace_back(new BinaryOperator<OpPow>);
    v.emplace_back(new UnaryOperator<OpUnaryMinus>);
    v.emplace_back(new BinaryOperator<OpMod>);
    v.emplace_back(new BinaryOperator<OpGt>);
    v.emplace_back(new BinaryOperator<OpLt>);
    v.emplace_back(new BinaryOperator<OpGe>);
    v.emplace_back(new BinaryOperator<OpLe>);
    v.emplace_back(new BinaryOperator<OpNe>);
    v.emplace_back(new BinaryOperator<OpEq>);
    v.emplace_back(new BinaryOperator<OpAnd>);
    v.emplace_back(new BinaryOperator<OpOr>);
    v.emplace_back(new UnaryOperator<OpNot>);
    return v;
}

// A new built-in takes effect by being added here. min and max have forms for two, three and any
// number of arguments, so a call with one value, min(x), fits only the open form, which returns
// that value.
std::vector<std::unique_ptr<HMICalcFunction>> HMICalcCreateDefaultFunctions()
{
    std::vector<std::unique_ptr<HMICalcFunction>> v;
    v.emplace_back(new Function<FnRound, 1>);
    v.emplace_back(new Function<FnSin, 1>);
    v.emplace_back(new Function<FnAsin, 1>);
    v.emplace_back(new Function<FnSinh, 1>);
    v.emplace_back(new Function<FnCos, 1>);
    v.emplace_back(new Function<FnAcos, 1>);
    v.emplace_back(new Function<FnCosh, 1>);
    v.emplace_back(new Function<FnTan, 1>);
    v.emplace_back(new Function<FnAtan, 1>);
    v.emplace_back(new Function<FnTanh, 1>);
    v.emplace_back(new Function<FnSqrt, 1>);
    v.emplace_back(new Function<FnMin2, 2>);
    v.emplace_back(new Function<FnMin3, 3>);
    v.emplace_back(new FunctionN<FnMinN>);
    v.emplace_back(new Function<FnMax2, 2>);
    v.emplace_back(new Function<FnMax3, 3>);
    v.emplace_back(new FunctionN<FnMaxN>);
    v.emplace_back(new Function<FnAbs, 1>);
    v.emplace_back(new Function<FnRand0, 0>);
    v.emplace_back(new Function<FnRand2, 2>);
    v.emplace_back(new Function<FnCeil, 1>);
    v.emplace_back(new Function<FnFloor, 1>);
    v.emplace_back(new Function<FnLog, 1>);
    v.emplace_back(new Function<FnLog10, 1>);
    v.emplace_back(new FunctionN<FnAvg>);
    v.emplace_back(new FunctionN<FnSum>);
    v.emplace_back(new Function<FnFact, 1>);
    v.emplace_back(new Function<FnIf, 3>);
    v.emplace_back(new Function<FnIsNaN, 1>);
    v.emplace_back(new Function<FnIsFinite, 1>);
    v.emplace_back(new DigitTextFunction<HexDigits>);
    v.emplace_back(new DigitTextFunction<BinDigits>);
    return v;
}
