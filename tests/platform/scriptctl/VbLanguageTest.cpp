// The VBScript language and built-ins: each case runs a few statements, then evaluates an
// expression; the result's text (or "ERR n" with the error number) is compared.
#include <gtest/gtest.h>

#include "platform/automation/Dispatch.h"
#include "platform/base/Clock.h"
#include "platform/scriptctl/vbscript/VbInterpreter.h"

using automation::Variant;

namespace {

// One row of a table. The code runs first and the expression is then evaluated in the same
// interpreter, so the expression sees the variables, procedures and classes the code left behind.
// A row stores bare pointers and owns none of its text, so whatever they point to has to live as
// long as the tests do; literals and the namespace-scope strings further down satisfy that.
struct VbCase {
    // Statements run at module level. If they end in an error that On Error Resume Next did not
    // absorb, that error is the row's result and the expression is never evaluated.
    const char* code;
    // Rows that expect the code itself to fail put a plain 1 here: were the code to succeed by
    // mistake, the result would be Integer:1, which cannot match an expected ERR text.
    const char* expr;
    // Either type name, colon and text, such as Integer:3, or the bare word Null, or ERR and the
    // low 16 bits of the error number. An Empty value has no text, so it reads "Empty:" with
    // nothing after the colon.
    const char* expected;
    // Last in the struct and with a default, so rows may leave it out; the rows that set it to
    // false are those where MsgBox or InputBox has to fail with error 70.
    bool allowUI = true; // as the host sets it; the player allows none
};

// Turns a run into one comparable text. Each call builds its own interpreter, so no variable,
// class or Err state passes from one row to the next. An error from the statements and one from
// the expression come back in the same form, so a row does not tell which step failed.
QString RunVb(const char* code, const char* expr, bool allowUI = true)
{
    vbscript::Interpreter vb;
    // Bounds a case that would otherwise loop forever, so it comes back as a failed comparison and
    // does not hang the test run.
    vb.SetStepLimit(1000000);
    vb.SetAllowUI(allowUI);
    scriptctl::ScriptError e;
    // The mask drops the high bits that an HRESULT-style number carries: 0x800A000B would come out
    // as 11, the number a script author knows for division by zero.
    if (!vb.AddCode(QString::fromUtf8(code), e)) return QStringLiteral("ERR %1").arg(e.number & 0xFFFF);
    Variant r;
    // Expressions fail here in their own right: CInt("x") gives ERR 13 although no statement
    // before it went wrong.
    if (!vb.Eval(QString::fromUtf8(expr), r, e)) return QStringLiteral("ERR %1").arg(e.number & 0xFFFF);
    // Arrays and Null leave before the general form is built, so they carry no type prefix: Null +
    // 1 is expected as "Null" and not as "Null:".
    if (r.IsArray()) return QStringLiteral("array");
    if (r.IsNull()) return QStringLiteral("Null");
    // The type name is part of the result because the subtype matters as much as the value: 1 + 2
    // * 3 - 4 / 2 must be Double:5, since / yields a Double even when it divides evenly, and a
    // plain 5 would hide an Integer.
    return TypeNameOf(r) + ":" + r.ToString();
}

// The fixture keeps no state of its own; it only lets the six tables share one test body.
class VbLanguage : public ::testing::TestWithParam<VbCase> {};

TEST_P(VbLanguage, Evaluates)
{
    const VbCase& c = GetParam();
    // Converting to std::string makes this a comparison of contents, not of pointers. The script
    // and expression are added to the message because a parameterized test is otherwise known only
    // by its table and row index.
    EXPECT_EQ(RunVb(c.code, c.expr, c.allowUI).toStdString(), c.expected) << c.code << "\n=> " << c.expr;
}

// clang-format off
const VbCase kStatements[] = {
    {"Dim a, b : a = 1 : b = 2", "a + b", "Integer:3"},
    {"Const K = 10\nx = K * 2", "x", "Integer:20"},
    {"Const K = 10\nK = 3", "K", "ERR 501"},
    {"Option Explicit\nDim a\na = 1\nb = 2", "a", "ERR 500"},
    {"x = 1 + _\n  2 + _\n  3", "x", "Integer:6"},
    {"x = 5 ' comment\nRem another\ny = x", "y", "Integer:5"},
    {"If 1 > 2 Then x = 1 Else x = 2", "x", "Integer:2"},
    {"If 1 < 2 Then x = 1 : y = 2 Else x = 3", "x * 10 + y", "Integer:12"},
    {"n = 7\nIf n < 5 Then\n r = \"low\"\nElseIf n < 10 Then\n r = \"mid\"\nElse\n r = \"high\"\nEnd If", "r", "String:mid"},
    {"Function f(v)\n Select Case v\n Case 1, 2\n f = \"a\"\n Case 3, 4, 2 + 3\n f = \"b\"\n Case Else\n f = \"d\"\n End Select\nEnd Function",
     "f(2) & f(4) & f(5) & f(50)", "String:abbd"},
    // VBScript's Case takes values only: no "Case Is" and no ranges
    {"Select Case 5\nCase Is > 1\n r = 1\nEnd Select", "r", "ERR 1002"},
    {"Select Case 5\nCase 1 To 9\n r = 1\nEnd Select", "r", "ERR 1002"},
    {"Select Case \"x\"\nCase \"y\": r = 1\nCase \"x\": r = 2\nEnd Select", "r", "Integer:2"},
    {"For i = 1 To 10 Step 3 : s = s & i : Next", "s", "String:14710"},
    {"For i = 10 To 1 Step -4\n s = s & i & \",\"\nNext\n", "s & i", "String:10,6,2,-2"},
    {"For i = 1 To 100\n If i = 5 Then Exit For\nNext", "i", "Integer:5"},
    {"a = Array(1, 2, 3)\nFor Each v In a\n s = s + v\nNext", "s", "Integer:6"},
    {"i = 0\nDo While i < 5\n i = i + 1\nLoop", "i", "Integer:5"},
    {"i = 0\nDo\n i = i + 2\nLoop Until i >= 7", "i", "Integer:8"},
    {"i = 10\nDo Until i < 3\n i = i - 3\nLoop", "i", "Integer:1"},
    {"i = 0\nDo\n i = i + 1\n If i = 4 Then Exit Do\nLoop", "i", "Integer:4"},
    {"i = 0\nWhile i < 3\n i = i + 1\nWend", "i", "Integer:3"},
    {"Sub s(x)\n x = x * 2\nEnd Sub\nv = 4\ns v\nCall s(v)", "v", "Integer:16"},
    {"Sub s(ByVal x)\n x = x * 2\nEnd Sub\nv = 4\ns v", "v", "Integer:4"},
    {"Function f(n)\n If n <= 1 Then\n  f = 1\n Else\n  f = n * f(n - 1)\n End If\nEnd Function", "f(10)", "Long:3628800"},
    {"Function f()\n f = 1\n Exit Function\n f = 2\nEnd Function", "f()", "Integer:1"},
    {"Dim a(2, 3)\na(1, 2) = \"x\"\na(2, 3) = 5", "a(1, 2) & UBound(a, 1) & UBound(a, 2) & LBound(a)", "String:x230"},
    {"Dim a()\nReDim a(2)\na(2) = 9\nReDim Preserve a(4)", "a(2) & UBound(a)", "String:94"},
    {"Dim a(2)\nReDim a(5)", "1", "ERR 10"},
    {"Dim a(2)\nx = a(3)", "1", "ERR 9"},
    {"a = Array(1, 2)\nb = a\nb(0) = 99", "a(0)", "Integer:1"},
    {"On Error Resume Next\nx = 1 / 0\nn = Err.Number\nErr.Clear", "n & \"/\" & Err.Number", "String:11/0"},
    {"On Error Resume Next\nErr.Raise 1000, \"me\", \"custom\"", "Err.Number & Err.Source & Err.Description", "String:1000mecustom"},
    {"On Error Resume Next\nx = CInt(\"abc\")\nOn Error GoTo 0\ny = Err.Number", "y", "Long:0"},
    {"Sub inner()\n x = 1 / 0\nEnd Sub\nOn Error Resume Next\ninner\nr = Err.Number", "r", "Long:11"},
    {"x = 1 / 0", "1", "ERR 11"},
    {"x = 0 / 0", "1", "ERR 6"},
    {"x = 0 \\ 0", "1", "ERR 11"},
    {"Set o = Nothing", "o Is Nothing", "Boolean:True"},
    {"o = Nothing", "1", "ERR 91"},
    {"Set o = 5", "1", "ERR 424"},
    {"x = Undefinedfunc(1)", "1", "ERR 13"},
    {"Sub s(a, b)\nEnd Sub\ns 1", "1", "ERR 450"},
    {"x = 1 \nIf x Then y = 2 End If", "y", "ERR 1002"},
    {"If x Then\n y = 1\n", "1", "ERR 1002"},
    {"Dim a(10)\nFor i = 0 To 10 : a(i) = i * i : Next", "a(10) + a(3)", "Integer:109"},
};

// These rows mostly pin precedence and the type of the result. ^ binds tighter than unary minus,
// so -2 ^ 2 is -(2 ^ 2) = -4. Integer arithmetic widens instead of overflowing: 32767 + 1 is a
// Long, 2147483647 + 1 a Double. And, Or and Xor work bit by bit on numbers: 5 Xor 3 is 101
// against 011, giving 110 = 6. &HFFFF fills 16 bits and is therefore the Integer -1. + joins two
// strings but adds when one side is a number.
const VbCase kOperators[] = {
    {"", "7 \\ 2 & \",\" & 7 Mod 3 & \",\" & 2 ^ 10 & \",\" & 7 / 2", "String:3,1,1024,3.5"},
    {"", "-2 ^ 2", "Double:-4"},
    {"", "1 + 2 * 3 - 4 / 2", "Double:5"},
    {"", "\"a\" & 1 & True", "String:a1True"},
    {"", "\"1\" + 2", "Double:3"},
    {"", "\"1\" + \"2\"", "String:12"},
    {"", "\"a\" + 1", "ERR 13"},
    {"", "32767 + 1", "Long:32768"},
    {"", "2147483647 + 1", "Double:2147483648"},
    {"", "Not 0", "Integer:-1"},
    {"", "True And False Or True", "Boolean:True"},
    {"", "5 And 3", "Integer:1"},
    {"", "5 Xor 3", "Integer:6"},
    {"", "True Eqv False", "Boolean:False"},
    {"", "False Imp False", "Boolean:True"},
    {"", "Null + 1", "Null"},
    {"", "Null & \"x\"", "String:x"},
    {"", "\"abc\" < \"abd\"", "Boolean:True"},
    {"", "\"B\" = \"b\"", "Boolean:False"},
    {"x = 10", "x = \"10\"", "Boolean:True"},     // a literal converts to the variable's type
    {"x = 10 : s = \"10\"", "x = s", "Boolean:False"}, // two variables: a number is less than a string
    {"x = 10 : s = \"9\"", "x < s", "Boolean:True"},
    {"", "Empty = 0", "Boolean:True"},
    {"", "Empty = \"\"", "Boolean:True"},
    {"", "&HFF + &O10", "Integer:263"},
    {"", "&HFFFF", "Integer:-1"},
    {"", "TypeName(#2024-03-05# + 1) & CDbl(#2024-03-05# + 1)", "String:Date45357"},
};

// Rows often join several results with &, so the expected text is read piece by piece: CInt(2.5) &
// CInt(3.5) & CLng("12") & CDbl("1.5") * 2 is 2, 4, 12 and 3, hence 24123. CInt and Round take a
// half to the even neighbour, while FormatNumber takes it away from zero, so Round(2.5) is 2 and
// FormatNumber(0.5, 0) is 1. RGB caps a part at 255 but rejects a negative one: RGB(300, 0, 256)
// is 255 + 255 * 65536 = 16711935. Results that depend on the clock or on Rnd are tested as
// comparisons, not as fixed values.
const VbCase kBuiltins[] = {
    {"", "Len(\"hello\") & Left(\"hello\", 2) & Right(\"hello\", 3) & Mid(\"hello\", 2, 3) & Mid(\"hello\", 4)", "String:5helloelllo"},
    {"", "InStr(\"hello\", \"l\") & InStr(4, \"hello\", \"l\") & InStr(\"hello\", \"z\") & InStr(1, \"HeLLo\", \"ll\", 1)", "String:3403"},
    {"", "InStrRev(\"a.b.c\", \".\")", "Long:4"},
    {"", "Replace(\"a-b-c\", \"-\", \"+\") & Replace(\"aXbx\", \"x\", \"_\", 1, -1, 1)", "String:a+b+ca_b_"},
    {"", "\"[\" & Trim(\"  x  \") & LTrim(\" y \") & RTrim(\" z \") & \"]\"", "String:[xy  z]"},
    {"", "UCase(\"aB\") & LCase(\"aB\") & Space(2) & String(3, \"z\") & StrReverse(\"abc\")", "String:ABab  zzzcba"},
    {"", "StrComp(\"a\", \"B\") & StrComp(\"a\", \"A\", 1)", "String:10"},
    {"p = Split(\"a,b,,c\", \",\")", "UBound(p) & p(3) & Join(p, \"|\")", "String:3ca|b||c"},
    {"p = Filter(Array(\"apple\", \"pear\", \"grape\"), \"ap\")", "Join(p, \",\")", "String:apple,grape"},
    {"", "Asc(\"A\") & Chr(66)", "String:65B"},
    // The language's named constants, in any letter case; a script's own variable of that name wins
    {"", "Len(vbCrLf) & Asc(vbTab) & Asc(vbLf) & Asc(VBCR) & Len(vbNullString) & Len(vbNewLine)", "String:29101302"},
    {"", "vbRed + vbGreen * 0 & \",\" & vbWhite & \",\" & vbYesNo + vbQuestion & \",\" & vbTrue & vbString", "String:255,16777215,36,-18"},
    {"", "TypeName(vbBlue) & TypeName(vbYes) & TypeName(vbTab)", "String:LongIntegerString"},
    {"", "vbObjectError + 1", "Long:-2147221503"},
    {"Dim vbTab : vbTab = \"own\"", "vbTab", "String:own"},
    {"", "CInt(2.5) & CInt(3.5) & CLng(\"12\") & CDbl(\"1.5\") * 2", "String:24123"},
    {"", "CInt(40000)", "ERR 6"},
    {"", "CInt(\"x\")", "ERR 13"},
    {"", "CBool(\"True\") & CBool(0) & CStr(1.25) & CByte(255)", "String:TrueFalse1.25255"},
    {"", "Int(-2.5) & Fix(-2.5) & Round(2.5) & Round(3.14159, 2)", "String:-3-223.14"},
    {"", "Hex(255) & Oct(8) & Hex(-1)", "String:FF10FFFF"},
    {"", "RGB(255, 0, 0) & \",\" & RGB(1, 2, 3) & \",\" & RGB(300, 0, 256)", "String:255,197121,16711935"},
    {"", "RGB(0, -1, 0)", "ERR 5"},
    {"", "IsNumeric(\"12.5\") & IsNumeric(\"x\") & IsEmpty(y) & IsNull(Null) & IsArray(Array()) & IsObject(Nothing)", "String:TrueFalseTrueTrueTrueTrue"},
    {"", "TypeName(1) & TypeName(100000) & TypeName(1.5) & TypeName(\"s\") & TypeName(True) & TypeName(Empty) & TypeName(Null) & TypeName(Array(1))", "String:IntegerLongDoubleStringBooleanEmptyNullVariant()"},
    {"", "VarType(\"s\") & VarType(1) & VarType(Array(1))", "String:828204"},
    {"", "FormatNumber(1234567.891) & \"|\" & FormatNumber(-0.5, 1) & \"|\" & FormatNumber(0.5, 0)", "String:1,234,567.89|-0.5|1"},
    {"", "Val(\" 12 34abc\") + Val(\"1e2\")", "Double:1334"},
    {"", "Abs(-3) & Sgn(-2) & Sqr(16) & Int(Exp(0)) & Log(1) & Sin(0) & Cos(0) & Tan(0) & Atn(0)", "String:3-14100100"},
    {"", "Sqr(-1)", "ERR 5"},
    {"Rnd -1\nRandomize 42\na = Rnd\nRnd -1\nRandomize 42\nb = Rnd", "a = b And a >= 0 And a < 1", "Boolean:True"},
    {"", "Rnd(-1) = Rnd(-1)", "Boolean:True"},
    {"d = DateSerial(2024, 2, 29) + TimeSerial(13, 45, 30)", "Year(d) & \"-\" & Month(d) & \"-\" & Day(d) & \" \" & Hour(d) & \":\" & Minute(d) & \":\" & Second(d) & \" \" & Weekday(d)", "String:2024-2-29 13:45:30 5"},
    {"", "DateSerial(2024, 13, 1) = DateSerial(2025, 1, 1)", "Boolean:True"},
    {"", "Day(DateSerial(2024, 3, 0))", "Integer:29"},
    {"", "DateAdd(\"m\", 1, #2024-01-31#) = #2024-02-29#", "Boolean:True"},
    {"", "DateAdd(\"d\", -1, #2024-03-01#) = #2024-02-29#", "Boolean:True"},
    {"", "DateAdd(\"h\", 25, #2024-03-01#) = #2024-03-02 01:00#", "Boolean:True"},
    {"", "DateDiff(\"d\", #2024-01-01#, #2024-03-01#) & \",\" & DateDiff(\"m\", #2023-12-31#, #2024-01-01#) & \",\" & DateDiff(\"yyyy\", #2020-06-01#, #2024-01-01#)", "String:60,1,4"},
    {"", "DateDiff(\"n\", #2024-01-01 10:00#, #2024-01-01 11:30#)", "Long:90"},
    {"", "DatePart(\"q\", #2024-08-15#) & DatePart(\"y\", #2024-02-01#) & DatePart(\"w\", #2024-08-15#)", "String:3325"},
    {"", "MonthName(2) & MonthName(12, True) & WeekdayName(1) & WeekdayName(2, True)", "String:FebruaryDecSundayMon"},
    {"", "DateValue(\"2024-03-05 10:20\") = #2024-03-05#", "Boolean:True"},
    {"", "Hour(TimeValue(\"2024-03-05 10:20\"))", "Integer:10"},
    {"", "IsDate(\"2024-03-05\") & IsDate(\"tomorrow\")", "String:TrueFalse"},
    {"", "Year(Now) >= 2024 And Date <= Now", "Boolean:True"},
    {"", "UBound(Array()) & LBound(Array(1, 2))", "String:-10"},
    {"", "Left(\"x\", -1)", "ERR 5"},
    {"", "Len(Null)", "Null"},
};
// The rest of the language's library: the Format functions with their optional arguments,
// Currency, Timer, GetRef, the byte and escape functions, the locale and version functions,
// and what is refused on purpose. The defaults are the player's fixed regional settings.
const VbCase kLibrary[] = {
    {"", "FormatNumber(1234.5)", "String:1,234.50"},
    {"", "FormatNumber(1234.5678, 3)", "String:1,234.568"},
    {"", "FormatNumber(2.675, 2) & \"|\" & FormatNumber(-2.5, 0) & \"|\" & FormatNumber(0.125, 2)", "String:2.68|-3|0.13"},
    {"", "FormatNumber(-0.5, 1, 0) & \"|\" & FormatNumber(0.5, 1, vbFalse) & \"|\" & FormatNumber(0.5, 1, vbUseDefault)", "String:-.5|.5|0.5"},
    {"", "FormatNumber(-12.5, , , -1) & \"|\" & FormatNumber(-12.5, , , 0) & \"|\" & FormatNumber(-0.001)", "String:(12.50)|-12.50|0.00"},
    {"", "FormatNumber(1234567.891, 0, , , 0) & \"|\" & FormatNumber(1234567.891, -1, , , -2)", "String:1234568|1,234,567.89"},
    {"", "FormatNumber(1E+20, 0) & \"|\" & FormatNumber(999.996) & \"|\" & FormatNumber(\"12.5\")", "String:100,000,000,000,000,000,000|1,000.00|12.50"},
    {"", "FormatNumber(\"pump\")", "ERR 13"},
    {"", "FormatNumber(1, -3)", "ERR 5"},
    {"", "FormatCurrency(1234.5) & \"|\" & FormatCurrency(-5) & \"|\" & FormatCurrency(-5, 0, , -1) & \"|\" & FormatCurrency(0.2, , 0)", "String:$1,234.50|-$5.00|($5)|$.20"},
    {"", "FormatPercent(0.256) & \"|\" & FormatPercent(-0.5, 0, , -1) & \"|\" & FormatPercent(1, 0) & \"|\" & FormatPercent(0.00125, 3)", "String:25.60%|(50%)|100%|0.125%"},
    {"d = #3/4/2009 13:05:09#", "FormatDateTime(d) & \"|\" & FormatDateTime(d, vbGeneralDate) & \"|\" & FormatDateTime(d, 1)", "String:3/4/2009 1:05:09 PM|3/4/2009 1:05:09 PM|Wednesday, March 4, 2009"},
    {"d = #3/4/2009 13:05:09#", "FormatDateTime(d, 2) & \"|\" & FormatDateTime(d, 3) & \"|\" & FormatDateTime(d, vbShortTime) & \"|\" & FormatDateTime(#3/4/2009#)", "String:3/4/2009|1:05:09 PM|13:05|3/4/2009"},
    {"", "FormatDateTime(#3/4/2009#, 5)", "ERR 5"},
    // Currency: four decimals, exact, its own arithmetic and range
    {"", "CCur(1.23456)", "Currency:1.2346"},
    {"", "VarType(CCur(1)) & TypeName(CCur(1))", "String:6Currency"},
    {"", "CCur(0.1) + CCur(0.2) = CCur(0.3)", "Boolean:True"},
    {"", "CCur(1.5) * 3", "Currency:4.5"},
    {"", "CCur(1) + 1", "Currency:2"},
    {"", "CCur(1) + 1.5", "Double:2.5"},
    {"", "CCur(1) / 4", "Double:0.25"},
    {"", "CCur(0.0003) * CCur(0.5)", "Currency:0.0002"},
    {"", "-CCur(3) & \"|\" & Abs(CCur(-3.25)) & \"|\" & Int(CCur(-1.5)) & \"|\" & Fix(CCur(-1.5)) & \"|\" & Round(CCur(2.5))", "String:-3|3.25|-2|-1|2"},
    {"", "CCur(\"922337203685477.5807\")", "Currency:922337203685477.5807"},
    {"", "CCur(\"-922337203685477.5808\")", "Currency:-922337203685477.5808"},
    {"", "CCur(\"922337203685477.5808\")", "ERR 6"},
    {"", "CCur(922337203685477) * 10", "ERR 6"},
    {"", "CCur(922337203685477) + CCur(1)", "ERR 6"},
    {"", "CCur(1E+300)", "ERR 6"},
    {"", "CCur(\"abc\")", "ERR 13"},
    {"", "CStr(CCur(-12.5)) & \"|\" & CInt(CCur(2.5)) & \"|\" & CDbl(CCur(1.0001)) & \"|\" & FormatNumber(CCur(\"922337203685477.5807\"), 4)", "String:-12.5|2|1.0001|922,337,203,685,477.5807"},
    // Timer, GetRef
    {"", "TypeName(Timer) & (Timer >= 0 And Timer < 86400)", "String:SingleTrue"},
    {"Function Add(a, b)\n Add = a + b\nEnd Function\nSet f = GetRef(\"add\")", "f(2, 3) & TypeName(f) & IsObject(f)", "String:5ObjectTrue"},
    {"Dim log\nSub Note(x)\n log = log & x\nEnd Sub\nSet f = GetRef(\"Note\")\nf \"a\"\nCall f(\"b\")\nSet g = f\ng \"c\"", "log", "String:abc"},
    {"Function Boom()\n Boom = 1 / 0\nEnd Function\nSet f = GetRef(\"Boom\")\nOn Error Resume Next\nx = f()\nn = Err.Number", "n", "Long:11"},
    {"Set f = GetRef(\"Nothing_here\")", "1", "ERR 5"},
    // the byte and escape functions, the locale and the engine's version
    {"", "LenB(\"abc\") & \"|\" & AscB(\"A\") & \"|\" & LeftB(\"abcd\", 4) & \"|\" & RightB(\"abcd\", 2) & \"|\" & MidB(\"abcd\", 3, 2) & \"|\" & InStrB(\"abcd\", \"c\")", "String:6|65|ab|d|b|5"},
    {"", "Escape(\"a b&\" & ChrW(233) & ChrW(8364) & \"@*_+-./\")", "String:a%20b%26%E9%u20AC@*_+-./"},
    {"", "Unescape(\"a%20b%26%E9%u20AC%zz\") = \"a b&\" & ChrW(233) & ChrW(8364) & \"%zz\"", "Boolean:True"},
    {"", "GetLocale & \"|\" & SetLocale(\"de-de\") & \"|\" & GetLocale & \"|\" & SetLocale(1033) & \"|\" & FormatNumber(1.5) & CStr(2.5)", "String:1033|1033|1031|1031|1.502.5"},
    {"", "SetLocale(\"xx-yy\")", "ERR 5"},
    {"", "ScriptEngine & ScriptEngineMajorVersion & \".\" & ScriptEngineMinorVersion & (ScriptEngineBuildVersion > 0)", "String:VBScript5.8True"},
    {"Private Const K = 3\nPublic Const L = 4\nPublic P\nPrivate Q", "K + L", "Integer:7"},
    {"", "vbMsgBoxHelpButton + vbMsgBoxSetForeground", "Long:81920"},
    // refused on purpose: what would reach outside the program folder, and UI the host forbids
    {"Set fso = CreateObject(\"Scripting.FileSystemObject\")", "1", "ERR 429"},
    {"Set x = CreateObject(\"Excel.Application\")", "1", "ERR 429"},
    {"Set x = GetObject(\"c:\\report.xls\")", "1", "ERR 429"},
    {"Set x = GetObject(, \"Excel.Application\")", "1", "ERR 429"},
    {"Set p = LoadPicture(\"logo.bmp\")", "1", "ERR 70"},
};

// RegExp and Scripting.Dictionary as script authors use them
const VbCase kObjects[] = {
    {"Set re = New RegExp\nre.Pattern = \"(\\d+)-(\\d+)\"\nre.Global = True\nSet ms = re.Execute(\"a 12-34 b 5-6\")\n"
     "For Each m In ms\n s = s & m.Value & \"@\" & m.FirstIndex & \"/\" & m.Length & \"[\" & m.SubMatches(0) & \",\" & m.SubMatches(1) & \"]\"\nNext",
     "ms.Count & \":\" & s", "String:2:12-34@2/5[12,34]5-6@10/3[5,6]"},
    {"Set re = New RegExp\nre.Pattern = \"(\\w+)@(\\w+)\\.com\"\nre.Global = True",
     "re.Replace(\"ann@plant.com, bob@site.com\", \"$2:$1 ($&)$$\")", "String:plant:ann (ann@plant.com)$, site:bob (bob@site.com)$"},
    {"Set re = New RegExp\nre.Pattern = \"o\"", "re.Replace(\"foo\", \"0\") & \"|\" & re.Execute(\"foo\").Count", "String:f0o|1"},
    {"Set re = New RegExp\nre.Pattern = \"^PUMP\"\nre.IgnoreCase = True\nre.Multiline = True",
     "re.Test(\"valve\" & vbLf & \"pump 2\") & re.Execute(\"valve\" & vbLf & \"pump 2\")(0).FirstIndex", "String:True6"},
    {"Set re = New RegExp\nre.Pattern = \"^pump\"", "re.Test(\"valve\" & vbLf & \"pump\") & re.Test(\"Pump\")", "String:FalseFalse"},
    // $ is the end of the text only (not before a last line break) unless Multiline
    {"Set re = New RegExp\nre.Pattern = \"a$\"", "re.Test(\"a\" & vbLf) & re.Test(\"ba\")", "String:FalseTrue"},
    {"Set re = New RegExp\nre.Pattern = \"\\u0041\\x42[\\b]\\q\"", "re.Test(\"AB\" & Chr(8) & \"q\")", "Boolean:True"},
    {"Set re = New RegExp\nre.Pattern = \"[[:]+\"", "re.Replace(\"a[:]b\", \"-\")", "String:a-]b"},
    {"Set re = New RegExp\nre.Pattern = \"(a)|(b)\"\nSet m = re.Execute(\"b\")(0)", "IsEmpty(m.SubMatches(0)) & m.SubMatches(1) & m.SubMatches.Count", "String:Trueb2"},
    {"Set re = New RegExp\nre.Pattern = \"x*\"\nre.Global = True", "re.Replace(\"abc\", \"-\") & re.Execute(\"abc\").Count", "String:-a-b-c-4"},
    {"Set re = CreateObject(\"VBScript.RegExp\")\nre.Pattern = \"(a\"", "re.Test(\"a\")", "ERR 5017"},
    {"Set re = New RegExp\nre.Pattern = \"a\"\nSet ms = re.Execute(\"b\")", "ms.Count & TypeName(ms) & TypeName(re)", "String:0IMatchCollection2IRegExp2"},
    {"Set re = New RegExp\nSet ms = re.Execute(\"ab\")\nx = ms(5)", "1", "ERR 5"},
    {"Class RegExp\n Public Pattern\nEnd Class\nSet r = New RegExp\nr.Pattern = 1", "TypeName(r)", "String:RegExp"}, // a script's own class wins
    // Dictionary
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"b\", 2\nd(\"c\") = 3\nd.Item(\"a\") = 10\nx = d(\"zz\")\n"
     "For Each k In d\n s = s & k & \"=\" & d(k) & \";\"\nNext",
     "d.Count & \":\" & s & \":\" & d.Exists(\"zz\") & d.Exists(\"q\")", "String:4:a=10;b=2;c=3;zz=;:TrueFalse"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"a\", 2", "1", "ERR 457"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.CompareMode = vbTextCompare\nd.Add \"Key\", 1\nd.Key(\"key\") = \"New\"\n"
     "k = d.Keys\ni = d.Items\nd.Remove \"NEW\"", "k(0) & i(0) & d.Count & d.CompareMode", "String:New101"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add 1, \"one\"\nd.Add \"1\", \"text\"", "d(1) & d(\"1\") & d(CLng(1)) & d(1.0) & d.Count", "String:onetextoneone2"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Remove \"x\"", "1", "ERR 32811"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"b\", 2\nd.Key(\"a\") = \"b\"", "1", "ERR 457"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.CompareMode = 1", "1", "ERR 5"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add \"a\", 1\nd.Add \"b\", 2\nd.RemoveAll\nd.Add \"c\", 3", "d.Count & Join(d.Keys, \",\") & UBound(d.Items)", "String:1c0"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nSet o = New RegExp\nd.Add o, \"obj\"\nd(\"list\") = Array(1, 2)\na = d(\"list\")\na(0) = 9",
     "d(o) & d(\"list\")(0) & TypeName(d)", "String:obj1Dictionary"},
    {"Set d = CreateObject(\"Scripting.Dictionary\")\nd.Add Array(1), 1", "1", "ERR 13"},
    {"x = 5\nFor Each v In x\nNext", "1", "ERR 451"},
};
// Classes, declarations, calls, With, Exit, Erase, ReDim Preserve, Execute and Eval, and the
// host's AllowUI
const char* const kCounter =
    "Class Counter\n"
    "  Private m_n\n"
    "  Public Name\n"
    "  Private Sub Class_Initialize()\n"
    "    m_n = 10\n"
    "  End Sub\n"
    "  Public Property Get Value\n"
    "    Value = m_n\n"
    "  End Property\n"
    "  Public Property Let Value(v)\n"
    "    m_n = v\n"
    "  End Property\n"
    "  Public Sub Add(k)\n"
    "    m_n = m_n + k\n"
    "  End Sub\n"
    "  Function Twice()\n"
    "    Twice = m_n * 2\n"
    "  End Function\n"
    "End Class\n"
    "Set c = New Counter\n";
// Each T writes its Id into the module's log as it ends, so the position of "T1;" among the other
// entries shows when Class_Terminate ran. The Id has to be set right after New, or the entry would
// carry no number.
const char* const kTerminateLog =
    "Dim log\n"
    "Class T\n"
    "  Public Id\n"
    "  Private Sub Class_Terminate()\n"
    "    log = log & \"T\" & Id & \";\"\n"
    "  End Sub\n"
    "End Class\n";
// kCounter and kTerminateLog are pointers, not literals, so the compiler cannot paste further text
// onto them. Nothing is put between the two parts; the first must end in a line break, as both
// scripts do, or its last statement would run into the next one.
std::string Concat(const char* a, const char* b) { return std::string(a) + b; }
// A named object and not a temporary, because the table keeps only its c_str(). Class_Initialize
// sets the private m_n to 10, Add 5 makes it 15, and reading Value and writing it back plus one
// makes it 16, so Twice gives 32.
const std::string kCounterUse = Concat(kCounter, "c.Add 5\nc.Value = c.Value + 1\nc.Name = \"pump\"");
// Two variables refer to one object. Clearing a must leave it alive, so "after a;" comes first;
// clearing b drops the last reference, and "T1;" is written before the next statement adds "after
// b;".
const std::string kLastReference = Concat(kTerminateLog,
    "Set a = New T : a.Id = 1\nSet b = a\nSet a = Nothing\nlog = log & \"after a;\"\nSet b = Nothing\nlog = log & \"after b;\"");
// The local o holds the only reference, so the object ends as Work returns: after "work;" but
// before the caller writes "back;".
const std::string kLocalObject = Concat(kTerminateLog,
    "Sub Work()\n Dim o\n Set o = New T\n o.Id = 2\n log = log & \"work;\"\nEnd Sub\nWork\nlog = log & \"back;\"");
// Storing a second object in a drops the only reference to the first, so "T1;" precedes "now;".
// The second is still held when the log is read, so no "T2;" appears.
const std::string kReplaced = Concat(kTerminateLog, "Set a = New T : a.Id = 1\nSet a = New T : a.Id = 2\nlog = log & \"now;\"");

// Has to stay below the std::string constants: objects in one source file are initialized in order
// of definition, and the c_str() calls in these rows run during that initialization. In the
// argument rows, Inc c and Call Inc(c) change the variable while Inc (c) and Call Inc((c)) change
// a copy, so c goes from 1 to 2 to 3 and stays there. In the nested With row a leading dot means
// the innermost object: w.A becomes 1 + 9 = 10 and w.B stays 2, so the text is 10, 2 and 2.
const VbCase kStatementSet[] = {
    {kCounterUse.c_str(), "c.Value & \",\" & c.Twice() & \",\" & c.Name & \",\" & TypeName(c) & \",\" & IsObject(c)", "String:16,32,pump,Counter,True"},
    {kCounter, "c.m_n", "ERR 438"}, // private members are the class's own
    {kCounter, "Counter", "Empty:"}, // a class's name is not a value
    {kCounter, "Add(1)", "ERR 13"}, // nor are its procedures the module's
    {"Class Holder\n Private m_o\n Public Property Set Item(o)\n  Set m_o = o\n End Property\n"
     " Public Property Get Item\n  Set Item = m_o\n End Property\nEnd Class\n"
     "Class Leaf\n Public Tag\nEnd Class\n"
     "Set h = New Holder\nSet l = New Leaf\nl.Tag = \"x\"\nSet h.Item = l",
     "h.Item.Tag & (h.Item Is l) & (h.Item Is New Leaf)", "String:xTrueFalse"},
    {"Class P\n Public Default Property Get Text\n  Text = \"P:\" & Me.Kind\n End Property\n"
     " Public Function Kind()\n  Kind = \"pump\"\n End Function\nEnd Class\nSet p = New P",
     "p & \"|\" & p.Text & \"|\" & p", "String:P:pump|P:pump|P:pump"},
    {"Class Q\n Public Items(2)\n Private Sub Class_Initialize()\n  Items(0) = \"a\"\n End Sub\nEnd Class\n"
     "Set q = New Q\nq.Items(1) = \"b\"",
     "q.Items(0) & q.Items(1) & UBound(q.Items)", "String:ab2"},
    {"Class E\n Public Property Get V\n  V = 1\n  Exit Property\n  V = 2\n End Property\nEnd Class\nSet e = New E", "e.V", "Integer:1"},
    {"Class R\n Public Function Fact(n)\n  If n <= 1 Then\n   Fact = 1\n  Else\n   Fact = n * Fact(n - 1)\n  End If\n End Function\nEnd Class\nSet r = New R",
     "r.Fact(6)", "Integer:720"},
    {"Class C\n Function F()\n  F = 1 / 0\n End Function\nEnd Class\nSet c = New C\nOn Error Resume Next\nx = c.F()\nn = Err.Number", "n", "Long:11"},
    {"Class C\n Private Sub Class_Initialize()\n  Err.Raise 1234\n End Sub\nEnd Class\nSet c = New C", "1", "ERR 1234"},
    {"Set o = New Missing", "1", "ERR 506"},
    {"Class C\nEnd Class\nSet o = New C\nx = o", "1", "ERR 438"}, // no default member
    {"Class C\n Dim a\n Dim a\nEnd Class", "1", "ERR 1041"},
    {"Class C\n Public Sub S()\n End Sub\n Property Get S\n End Property\nEnd Class", "1", "ERR 1041"},
    {"Class C\n Private Sub Class_Initialize(x)\n End Sub\nEnd Class", "1", "ERR 1002"},
    {"Class C\n Private Default Function F()\n End Function\nEnd Class", "1", "ERR 1002"},
    {"Sub s()\n Class C\n End Class\nEnd Sub", "1", "ERR 1002"},
    // Class_Terminate runs when the last reference goes, not before
    {kLastReference.c_str(), "log", "String:after a;T1;after b;"},
    {kLocalObject.c_str(), "log", "String:work;T2;back;"},
    {kReplaced.c_str(), "log", "String:T1;now;"},
    {"Class T\n Private Sub Class_Terminate()\n  x = 1 / 0\n End Sub\nEnd Class\nSet a = New T\nSet a = Nothing\ny = 2", "y", "Integer:2"},
    // a name declared twice in one scope
    {"Dim a\nDim a", "1", "ERR 1041"},
    {"Dim a, b, a", "1", "ERR 1041"},
    {"Const K = 1\nDim K", "1", "ERR 1041"},
    {"If True Then\n Dim a\nEnd If\nDim a", "1", "ERR 1041"},
    {"Sub s(x)\n Dim x\nEnd Sub", "1", "ERR 1041"},
    {"Sub s()\n Dim y\n If True Then\n  Dim y\n End If\nEnd Sub", "1", "ERR 1041"},
    {"Sub s()\nEnd Sub\nSub s()\nEnd Sub", "1", "ERR 1041"},
    {"Dim a\nSub s()\n Dim a\n a = 1\nEnd Sub\na = 3\ns", "a", "Integer:3"}, // another scope
    {"Dim a()\nReDim a(2)\nReDim a(3)", "UBound(a)", "Long:3"},
    // parentheses around an argument make it an expression, passed as a copy
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nc = 1\nInc (c)", "c", "Integer:1"},
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nc = 1\nInc(c)", "c", "Integer:1"},
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nc = 1\nInc c\nCall Inc(c)\nCall Inc((c))\nInc (c), 0", "c", "ERR 450"},
    {"Sub Inc(x)\n x = x + 1\nEnd Sub\nc = 1\nInc c\nCall Inc(c)\nCall Inc((c))", "c", "Integer:3"},
    {"Function f(x)\n x = 5\n f = 1\nEnd Function\nv = 0\nf(v)\nw = 0\nr = f(w)", "v & w", "String:05"},
    {"Sub s(a, b)\nEnd Sub\ns(1, 2)", "1", "ERR 1044"},
    {"Class K\n Public Sub Inc(x)\n  x = x + 1\n End Sub\nEnd Class\nSet k = New K\nn = 1\nk.Inc n\nk.Inc (n)\nCall k.Inc(n)", "n", "Integer:3"},
    // With
    {"Class W\n Public A, B\n Public Sub SetA(v)\n  A = v\n End Sub\nEnd Class\nSet w = New W\n"
     "With w\n .SetA 1\n .B = .A + 1\n With New W\n  .A = 9\n  w.A = w.A + .A\n End With\n x = .B\nEnd With",
     "w.A & w.B & x", "String:1022"},
    {"x = .A", "1", "ERR 1002"},
    {"With 5\n x = .A\nEnd With", "1", "ERR 424"},
    // Exit only where it has something to leave
    {"For i = 1 To 3\n Do\n  Exit For\n Loop\nNext", "i", "Integer:1"},
    {"Do\n For i = 1 To 3\n  Exit Do\n Next\nLoop", "i", "Integer:1"},
    {"Exit For", "1", "ERR 1039"},
    {"Exit Sub", "1", "ERR 1039"},
    {"Sub s()\n Exit Function\nEnd Sub", "1", "ERR 1039"},
    {"Function f()\n For Each x In Array(1)\n  Exit Do\n Next\nEnd Function", "1", "ERR 1039"},
    // Erase
    {"Dim a(2)\na(1) = 5\nErase a", "IsEmpty(a(1)) & UBound(a)", "String:True2"},
    {"Dim b()\nReDim b(3)\nErase b", "UBound(b)", "ERR 9"},
    {"Dim a(1), b()\nReDim b(1)\na(0) = 1 : b(0) = 2\nErase a, b", "IsEmpty(a(0)) & IsArray(b)", "String:TrueTrue"},
    {"x = 1\nErase x", "1", "ERR 13"},
    // ReDim Preserve changes only the last bound
    {"Dim a()\nReDim a(1, 2)\na(1, 2) = \"x\"\nReDim Preserve a(1, 4)\na(1, 4) = \"y\"", "a(1, 2) & a(1, 4) & UBound(a, 2)", "String:xy4"},
    {"Dim a()\nReDim a(1, 2)\nReDim Preserve a(2, 2)", "1", "ERR 9"},
    // Eval, Execute and ExecuteGlobal
    {"Execute \"x = 1 : y = x + 1\"", "y", "Integer:2"},
    {"Dim r\nSub s()\n Execute \"Dim z : z = 5\"\n r = z\nEnd Sub\ns", "r & \"|\" & IsEmpty(z)", "String:5|True"},
    {"Sub s()\n ExecuteGlobal \"g = 7\"\nEnd Sub\ns", "g", "Integer:7"},
    {"ExecuteGlobal \"Function sq(n) : sq = n * n : End Function\"", "sq(4)", "Integer:16"},
    {"Function f(a)\n f = Eval(\"a * 2\")\nEnd Function", "f(21)", "Integer:42"},
    {"x = Eval(\"1 +\")", "1", "ERR 1002"},
    {"Execute \"Dim q : Dim q\"", "1", "ERR 1041"},
    {"On Error Resume Next\nExecute \"y = 1 / 0\"\nn = Err.Number", "n", "Long:11"},
    // the host's AllowUI
    {"r = MsgBox(\"hi\")", "r", "Integer:1"},
    {"MsgBox \"hi\"", "1", "ERR 70", false},
    {"x = InputBox(\"level\")", "1", "ERR 70", false},
    {"On Error Resume Next\nMsgBox \"hi\"\nn = Err.Number", "n", "Long:70", false},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Statements, VbLanguage, ::testing::ValuesIn(kStatements));
// ValuesIn takes the array's length from its type, so a row added to a table becomes a test with
// no other edit. Tests are numbered by position, so a row inserted in the middle shifts the
// numbers of those after it.
INSTANTIATE_TEST_SUITE_P(StatementSet, VbLanguage, ::testing::ValuesIn(kStatementSet));
// Row numbers start at 0 again in each table; the separate prefix is what keeps the test names
// apart.
INSTANTIATE_TEST_SUITE_P(Operators, VbLanguage, ::testing::ValuesIn(kOperators));
// The date rows rest on carrying and on counting boundaries. DateSerial accepts parts out of
// range: month 13 of 2024 is January 2025, and day 0 of March 2024 is February 29. DateAdd by a
// month stops at the end of a shorter month, so January 31 goes to February 29. DateDiff counts
// the boundaries crossed, not the time elapsed, so December 31 to January 1 is a whole month.
INSTANTIATE_TEST_SUITE_P(Builtins, VbLanguage, ::testing::ValuesIn(kBuiltins));
INSTANTIATE_TEST_SUITE_P(Library, VbLanguage, ::testing::ValuesIn(kLibrary));
INSTANTIATE_TEST_SUITE_P(Objects, VbLanguage, ::testing::ValuesIn(kObjects));

// The hooks are set through free functions that take no interpreter, so they are put in place
// before the script runs and taken out again at the end, or they would stay active for later tests
// in the same process.
TEST(VbHooks, MsgBoxAndInputBoxGoThroughTheReplaceableHooks)
{
    QStringList seen;
    // Records the prompt, buttons and title as they arrive from the script, joined with slashes so
    // that a whole call can be compared as one text.
    vbscript::SetMsgBoxHook([&](const QString& p, int b, const QString& t) {
        seen << QStringLiteral("%1/%2/%3").arg(p).arg(b).arg(t);
        // Becomes the value of MsgBox in the script, so r is 7. The second call is a statement,
        // and its result is dropped.
        return 7;
    });
    // Returns the prompt followed by the default text and leaves the title aside, which shows that
    // both reach the hook in their own places: "Level" and "5" make "Level5".
    vbscript::SetInputBoxHook([&](const QString& p, const QString&, const QString& def) { return p + def; });
    vbscript::Interpreter vb;
    scriptctl::ScriptError e;
    ASSERT_TRUE(vb.AddCode("r = MsgBox(\"Stop?\", 4, \"Pump\")\nMsgBox \"done\"\ns = InputBox(\"Level\", \"t\", \"5\")", e));
    Variant r;
    ASSERT_TRUE(vb.Eval("r & s", r, e));
    // The 7 from the first hook and "Level5" from the second, joined by the script's own &.
    EXPECT_EQ(r.strVal(), "7Level5");
    // The order shows that the calls ran one after the other. The second gave only a prompt, so
    // its buttons arrive as 0 and its title as empty text, leaving "done/0/".
    EXPECT_EQ(seen, (QStringList{"Stop?/4/Pump", "done/0/"}));
    // The lambda refers to the local list seen, so a hook still installed after this function
    // returned would write to a list that is gone.
    vbscript::SetMsgBoxHook(nullptr);
    vbscript::SetInputBoxHook(nullptr);
}

// Collects what scripts log
class Logger : public automation::DispatchObject<Logger> {
public:
    static const automation::DispatchMap<Logger>& Map()
    {
        // Built at the first call and then shared by every Logger. That works because the handler
        // is given its object as an argument and captures none.
        static const automation::DispatchMap<Logger> m =
            automation::DispatchMap<Logger>().Method("Log", VT_EMPTY, {VT_BSTR}, [](Logger& l, const Variant* a) {
                // The method is declared with one text parameter, so the handler reads a single
                // argument; the empty Variant it returns goes with the declared VT_EMPTY result.
                l.lines << a[0].strVal();
                return Variant();
            });
        return m;
    }
    // Public so that the test can read it directly, without going through a dispatch call.
    QStringList lines;
};

// Follows two objects of one script class past the end of their interpreter: one held by a script
// variable, the other only by this function. The first must still run its Class_Terminate while
// the engine closes; the second must stay valid as an object but can no longer run script.
TEST(VbClasses, ObjectsEndWithTheirScript)
{
    // This reference keeps the logger alive after the interpreter is gone, and the log is read
    // after that point.
    automation::DispatchPtr host = automation::MakeDispatch<Logger>();
    // Refers to the list inside the logger, so it shows later entries without being fetched again.
    // The cast is right because MakeDispatch was asked for exactly this type.
    const QStringList& log = static_cast<Logger*>(host.get())->lines;
    // Declared outside the block so that it outlives the interpreter that creates its object.
    Variant outside;
    {
        // Lives only to the end of this block; its destruction is the event the checks further
        // down are about.
        vbscript::Interpreter vb;
        scriptctl::ScriptError e;
        // The script's Class_Terminate calls host.Log, and for the object in kept that happens as
        // late as the closing of the engine, so the name has to work until then.
        ASSERT_TRUE(vb.AddObject("host", host, false, e));
        ASSERT_TRUE(vb.AddCode("Class T\n Public Id\n Public Function Twice()\n  Twice = Id * 2\n End Function\n"
                               " Private Sub Class_Terminate()\n  host.Log \"end \" & Id\n End Sub\nEnd Class\n"
                               "Set kept = New T : kept.Id = 1\n",
                               e));
        // No script variable refers to this object; the result in outside is what keeps it alive.
        // Its Id is still unset.
        ASSERT_TRUE(vb.Eval("New T", outside, e));
        ASSERT_TRUE(outside.vt() == VT_DISPATCH && outside.dispVal());
        // a caller outside the script reaches the object's public members through IDispatch
        DISPID id = 0;
        // Declared as Id in the script and asked for as ID: names are matched without regard to
        // letter case. The same holds for "twice" below.
        ASSERT_EQ(outside.dispVal()->GetIDsOfNames("ID", id), S_OK);
        const Variant seven = Variant::I2(7);
        // A property put passes the new value as its single argument, and there is no result to
        // collect.
        ASSERT_EQ(outside.dispVal()->Invoke(id, DISPATCH_PROPERTYPUT, &seven, 1, nullptr, nullptr), S_OK);
        ASSERT_EQ(outside.dispVal()->GetIDsOfNames("twice", id), S_OK);
        Variant r;
        ASSERT_EQ(outside.dispVal()->Invoke(id, DISPATCH_METHOD, nullptr, 0, &r, nullptr), S_OK);
        // Id was put as 7 and Twice doubles it, so 14 shows that the put and the method call
        // reached the same object.
        EXPECT_EQ(r.ToLong(), 14);
        EXPECT_EQ(outside.dispVal()->GetTypeName(), "T");
        // Both objects are still referenced here, so neither may have ended yet.
        EXPECT_TRUE(log.isEmpty());
    }
    // the engine closed: the object it held ended with it, the one held here did not
    EXPECT_EQ(log, QStringList{"end 1"});
    DISPID id = 0;
    // The name is still resolved after the engine has closed, so the failure checked next comes
    // from running the method and not from looking it up.
    ASSERT_EQ(outside.dispVal()->GetIDsOfNames("twice", id), S_OK);
    Variant r;
    // Twice would need the interpreter that has been destroyed; the call has to report failure
    // instead of reaching for it.
    EXPECT_TRUE(FAILED(outside.dispVal()->Invoke(id, DISPATCH_METHOD, nullptr, 0, &r, nullptr)));
    // Had Class_Terminate run for this object, the log would have gained "end 7"; it has to stay
    // at the single entry.
    outside = Variant(); // and goes without running script
    EXPECT_EQ(log, QStringList{"end 1"});
}

// What a script's values hold together is bounded, wherever they sit: arrays of texts, a
// procedure's own variables, objects of the script's classes, a dictionary. A text held many
// times counts once.
TEST(VbLimits, WhatAScriptHoldsIsBounded)
{
    struct Case {
        const char* code;
        int number; // 0: runs to its end
    };
    // The failing rows try to hold 100 or 101 texts of a million characters each, over the limit
    // even at one byte a character, while one such text fits easily. The rows with 0 show what
    // must not add up: texts released in each round, and one text stored in 1001 elements. In the
    // last row On Error Resume Next absorbs the error, so the script runs to its end.
    const Case cases[] = {
        {"Dim a(100)\nFor i = 0 To 100 : a(i) = Space(1000000) : Next", scriptctl::err::OutOfMemory},
        {"Function Build()\n Dim local(100)\n For i = 0 To 100 : local(i) = Space(1000000) : Next\nEnd Function\nBuild",
         scriptctl::err::OutOfMemory},
        {"Class Node\n Public Data, NextNode\nEnd Class\nSet head = Nothing\nFor i = 1 To 100\n Set n = New Node\n n.Data = String(1000000, \"x\")\n"
         " Set n.NextNode = head\n Set head = n\nNext",
         scriptctl::err::OutOfMemory},
        {"Set d = CreateObject(\"Scripting.Dictionary\")\nFor i = 1 To 100 : d.Add i, Space(1000000) : Next",
         scriptctl::err::OutOfMemory},
        {"Dim a(100)\nFor i = 0 To 100\n a(i) = Space(1000000)\n a(i) = Empty\nNext", 0}, // made and let go
        {"s = Space(1000000)\nDim a(1000)\nFor i = 0 To 1000 : a(i) = s : Next", 0},
        {"On Error Resume Next\nDim a(100)\nFor i = 0 To 100 : a(i) = Space(1000000) : Next\nn = Err.Number\nErase a", 0},
    };
    for (const Case& c : cases) {
        // A new interpreter for each row, so what one script still holds does not count against
        // the next.
        vbscript::Interpreter vb;
        // 64 MiB, or 67,108,864 bytes: enough for a few of the large texts, too little for a
        // hundred.
        vb.SetMemoryLimit(64 * 1024 * 1024);
        scriptctl::ScriptError e;
        // AddCode must succeed exactly for the rows whose number is 0; the next check then
        // compares the number itself, which must also be 0 after success.
        EXPECT_EQ(vb.AddCode(c.code, e), c.number == 0) << c.code;
        EXPECT_EQ(e.number & 0xFFFF, c.number) << c.code << "\n" << e.description.toStdString();
    }
}

// Each script here would run, grow or recurse without end, or ask for far too much at once. Every
// one must come back from AddCode as an ordinary error, and the number shows which limit stopped
// it.
TEST(VbLimits, HostileScriptsEndWithAnErrorNotACrash)
{
    struct Limit {
        const char* code;
        int number;
    };
    // Which limit is met first matters. Doubling a one-character text reaches 2^20 characters
    // after 20 rounds, long before 200000 steps, so that row ends as out of memory and not as a
    // timeout. The Sub that calls itself must likewise run out of stack before it runs out of
    // steps. The default property that reads Me as text calls itself again through its own
    // conversion.
    const Limit cases[] = {
        {"Do\nLoop", scriptctl::err::Timeout},
        {"s = \"x\"\nDo\n s = s & s\nLoop", scriptctl::err::OutOfMemory},
        {"ReDim a(100000000)", scriptctl::err::OutOfMemory},
        {"Sub r()\n r\nEnd Sub\nr", scriptctl::err::OutOfStack},
        {"On Error Resume Next\nDo\nLoop", scriptctl::err::Timeout}, // a timeout is not swallowed
        // each object's Class_Terminate makes and drops another
        {"Class T\n Private Sub Class_Terminate()\n  Dim y : Set y = New T\n End Sub\nEnd Class\nSet x = New T\nSet x = Nothing",
         scriptctl::err::Timeout},
        {"Class T\n Public Default Property Get V\n  V = Me & \"x\"\n End Property\nEnd Class\nSet t = New T\ny = t & \"\"",
         scriptctl::err::OutOfStack},
    };
    for (const auto& c : cases) {
        vbscript::Interpreter vb;
        // Lower than the limit used for the tables, so the endless loops end quickly, yet high
        // enough for the stack and string rows to reach their own limits first.
        vb.SetStepLimit(200000);
        // Bounds a single text at 1,048,576 characters, so the doubling script is stopped while
        // its text is still small.
        vb.SetMaxStringLength(1 << 20);
        scriptctl::ScriptError e;
        EXPECT_FALSE(vb.AddCode(c.code, e)) << c.code;
        EXPECT_EQ(e.number & 0xFFFF, c.number) << c.code;
    }
    // nesting deeper than the parser allows is a syntax error
    QString deep = QStringLiteral("x = ") + QString(500, u'(') + "1" + QString(500, u')');
    // No limits are set on this interpreter, so the refusal has to come from the parser's own
    // bound on nesting and not from a step or memory limit chosen here.
    vbscript::Interpreter vb;
    scriptctl::ScriptError e;
    EXPECT_FALSE(vb.AddCode(deep, e));
    EXPECT_EQ(e.number & 0xFFFF, scriptctl::err::SyntaxError);
    // This text has no parentheses, but addition groups from the left, as ((1 + 1) + 1) + 1, so a
    // long chain is deep as well: 5000 additions make 5000 levels. Only the refusal is checked,
    // not its number.
    QString chain = QStringLiteral("x = 1");
    for (int i = 0; i < 5000; ++i) chain += " + 1";
    EXPECT_FALSE(vb.AddCode(chain, e));
}

} // namespace
