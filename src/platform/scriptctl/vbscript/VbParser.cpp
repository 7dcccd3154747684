/*
 * Turns script text into the syntax tree in two passes: the Lexer makes the whole token list
 * first, then the Parser walks it by recursive descent and builds statements and expressions.
 * Parse reads a whole script and ParseExpression a single expression; both make a fresh Lexer and
 * Parser for the call, so no state carries over between texts. Errors travel inside as a thrown
 * Fail, which these two turn into a ParseError and a false result. Nesting and tree height are
 * both limited, so that deeply nested text ends in a syntax error and not in an exhausted stack.
 */
#include <QHash>
#include <QSet>

#include "platform/scriptctl/ScriptErrors.h"
#include "platform/scriptctl/vbscript/VbAst.h"

using automation::Variant;

namespace vbscript {

namespace {

using scriptctl::ErrorDescription;
namespace err = scriptctl::err;

// Keywords have no type of their own: they come as Ident, and the parser tells them apart by
// lname. That lets a keyword still serve as a member name after a dot.
enum class T { Ident, Number, String, Date, Op, NewLine, Colon, End };

// value is filled for numbers, strings and dates, so the parser copies it into a literal without
// reading the text again. Lines count from 1 and columns from 0.
struct Token {
    T type = T::End;
    QString text, lname; // Ident: name; Op: the operator text
    Variant value;
    int line = 1, col = 0;
};

// The exception for a rejected script. It is caught in Parse and ParseExpression; number is a
// syntax error unless the thrower names a more exact one, such as a redefined name.
struct Fail {
    int line, col;
    QString text;
    int number = scriptctl::err::SyntaxError;
};

// Limits the Depth guards alive at one time, not the levels seen in the source. A parenthesis
// takes two of them, one in ParsePrimary and one in ParseExpr, and a nested block also takes two,
// one in ParseStatement and one in ParseBlockUntil.
constexpr int kMaxDepth = 120;
// Limits the height of an expression tree. It is needed besides kMaxDepth because a chain such as
// 1 + 1 + 1 is read by a loop, without deeper recursion in the parser, yet makes the tree one
// level taller per operator for whatever walks it recursively.
constexpr int kMaxHeight = 200;

// Holds the words that cannot be used as plain names, in lower case, to be looked up with lname.
// Words such as property, default, explicit and error are left out on purpose of use: they act as
// keywords just where the parser looks for them and are ordinary names elsewhere.
const QSet<QString>& Keywords()
{
    static const QSet<QString> k = {
        "and", "byref", "byval", "call", "case", "class", "const", "dim", "do", "each", "else", "elseif", "empty",
        "end", "eqv", "erase", "exit", "false", "for", "function", "goto", "if", "imp", "in", "is", "let", "loop",
        "mod", "new", "next", "not", "nothing", "null", "on", "option", "or", "preserve", "private", "public",
        "redim", "rem", "resume", "select", "set", "step", "sub", "then", "to", "true", "until", "wend", "while",
        "with", "xor"};
    return k;
}

// Keeps a reference to the text and no copy, so the text must outlive the Lexer. Run moves m_i
// forward to the end once, so an object serves for a single run.
class Lexer {
public:
    explicit Lexer(const QString& s) : m_s(s) {}
    // The order of the tests matters: a continuation "_" comes before names, which may also start
    // with "_"; "&H" and "&O" come before the & operator; and two-character operators come before
    // single ones, or "<=" would split in two.
    std::vector<Token> Run()
    {
        std::vector<Token> out;
        const int n = m_s.size();
        while (m_i < n) {
            const QChar c = m_s[m_i];
            if (c == u' ' || c == u'\t' || c == u'\r' || c == QChar(0xA0)) { ++m_i; continue; }
            // The token is made before the line counter moves, so a line end belongs to the line
            // it closes.
            if (c == u'\n') { Push(out, T::NewLine, "\n"); ++m_i; ++m_line; m_lineStart = m_i; continue; }
            if (c == u'\'') { SkipComment(); continue; }
            if (c == u':') { Push(out, T::Colon, ":"); ++m_i; continue; }
            if (c == u'_' && RestIsBlank()) { // line continuation
                while (m_i < n && m_s[m_i] != u'\n') ++m_i;
                // No NewLine token is made, so the statement goes on, but the line counter still
                // moves and later errors keep their place in the source.
                if (m_i < n) { ++m_i; ++m_line; m_lineStart = m_i; }
                continue;
            }
            if (c.isLetter() || (c == u'_')) { Ident(out); continue; }
            if (c == u'[') { // [bracketed name]
                // The brackets let a name hold characters that would otherwise end it, such as the
                // blank in [my name]. The name must close on the same line.
                const int start = ++m_i;
                while (m_i < n && m_s[m_i] != u']' && m_s[m_i] != u'\n') ++m_i;
                if (m_i >= n || m_s[m_i] != u']') throw Fail{m_line, Col(), "Expected ']'"};
                Token t = Make(T::Ident, m_s.mid(start, m_i - start));
                t.lname = t.text.toLower();
                ++m_i;
                out.push_back(t);
                continue;
            }
            // A dot starts a number as in .5 unless it follows an operand, where it is a member
            // access.
            if (c.isDigit() || (c == u'.' && m_i + 1 < n && m_s[m_i + 1].isDigit() && !AfterOperand(out))) { Number(out); continue; }
            // An & with H or O right behind it is taken as a number prefix, so joining with a name
            // that starts with h needs a blank after the &.
            if (c == u'&' && m_i + 1 < n && (m_s[m_i + 1] == u'H' || m_s[m_i + 1] == u'h' || m_s[m_i + 1] == u'O' || m_s[m_i + 1] == u'o')) {
                HexOct(out);
                continue;
            }
            if (c == u'"') { String(out); continue; }
            if (c == u'#') { DateLit(out); continue; }
            static const QString two[] = {"<>", "<=", ">=", "=<", "=>"};
            if (m_i + 1 < n) {
                const QString p = m_s.mid(m_i, 2);
                bool found = false;
                for (const auto& t : two)
                    if (p == t) {
                        // The reversed spellings are brought to one form here, so CompareOp has to
                        // know just "<=" and ">=".
                        QString norm = p == "=<" ? "<=" : p == "=>" ? ">=" : p;
                        Push(out, T::Op, norm);
                        m_i += 2;
                        found = true;
                        break;
                    }
                if (found) continue;
            }
            if (QStringLiteral("()+-*/\\^&=<>,.").contains(c)) { Push(out, T::Op, QString(c)); ++m_i; continue; }
            throw Fail{m_line, Col(), QStringLiteral("Invalid character")};
        }
        // The closing NewLine ends a last statement that has no line end of its own. End is the
        // last token in the list, which the parser's Cur, At and Next rely on to stay inside it.
        Push(out, T::NewLine, "\n");
        Push(out, T::End, "");
        return out;
    }

private:
    int Col() const { return m_i - m_lineStart; }
    Token Make(T type, const QString& text)
    {
        Token t;
        t.type = type;
        t.text = text;
        t.line = m_line;
        t.col = Col();
        return t;
    }
    void Push(std::vector<Token>& out, T type, const QString& text) { out.push_back(Make(type, text)); }
    bool AfterOperand(const std::vector<Token>& out) const
    {
        // Tells whether the last token could end an operand. Keywords do not count, so in "If .5 <
        // x" the .5 is still a number.
        if (out.empty()) return false;
        const Token& t = out.back();
        return (t.type == T::Ident && !Keywords().contains(t.lname)) || (t.type == T::Op && t.text == ")") ||
               t.type == T::Number || t.type == T::String;
    }
    bool RestIsBlank() const
    {
        // An underscore straight after a letter, digit or underscore is not a continuation.
        // Otherwise just blanks may follow up to the line end; the end of the text serves as well.
        if (m_i > 0 && (m_s[m_i - 1].isLetterOrNumber() || m_s[m_i - 1] == u'_')) return false;
        for (int j = m_i + 1; j < m_s.size(); ++j) {
            if (m_s[j] == u'\n') return true;
            if (m_s[j] != u' ' && m_s[j] != u'\t' && m_s[j] != u'\r') return false;
        }
        return true;
    }
    void SkipComment()
    {
        while (m_i < m_s.size() && m_s[m_i] != u'\n') ++m_i;
    }
    void Ident(std::vector<Token>& out)
    {
        const int start = m_i;
        while (m_i < m_s.size() && (m_s[m_i].isLetterOrNumber() || m_s[m_i] == u'_')) ++m_i;
        Token t = Make(T::Ident, m_s.mid(start, m_i - start));
        // Make takes the column from m_i, which by now is past the word, so the column is set back
        // to its start. The other token readers do the same.
        t.col = start - m_lineStart;
        t.lname = t.text.toLower();
        // Rem turns the rest of the line into a comment and leaves no token; the line end stays
        // for Run, so the statement before it still ends. After a dot, as in x.rem, it is a member
        // name.
        if (t.lname == QLatin1String("rem") && !(!out.empty() && out.back().type == T::Op && out.back().text == ".")) {
            SkipComment();
            return;
        }
        // type suffixes of old Basic are not VBScript; "$" etc. stay invalid characters
        out.push_back(t);
    }
    void Number(std::vector<Token>& out)
    {
        const int start = m_i;
        bool real = false;
        while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
        if (m_i < m_s.size() && m_s[m_i] == u'.') {
            real = true;
            ++m_i;
            while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
        }
        if (m_i < m_s.size() && (m_s[m_i] == u'e' || m_s[m_i] == u'E')) {
            int j = m_i + 1;
            if (j < m_s.size() && (m_s[j] == u'+' || m_s[j] == u'-')) ++j;
            // The exponent is taken only if a digit follows, so in "y = 1Else" the number is 1 and
            // the E is left to start the word Else.
            if (j < m_s.size() && m_s[j].isDigit()) {
                real = true;
                m_i = j;
                while (m_i < m_s.size() && m_s[m_i].isDigit()) ++m_i;
            }
        }
        const QString text = m_s.mid(start, m_i - start);
        Token t = Make(T::Number, text);
        t.col = start - m_lineStart;
        // The literal's type follows its size and form: 32767 is an Integer, 32768 a Long,
        // 2147483648 a Double, and anything with a point or an exponent, such as 1.0, is a Double
        // too. The sign is no part of the literal; ParseUnary adds it.
        const double d = text.toDouble();
        if (!real && d <= 32767) t.value = Variant::I2(static_cast<std::int16_t>(d));
        else if (!real && d <= 2147483647.0) t.value = Variant::I4(static_cast<std::int32_t>(d));
        else t.value = Variant::R8(d);
        out.push_back(t);
    }
    // Reads &H and &O numbers. In the hexadecimal form all letters are taken in, so &H1G fails as
    // one bad number and does not split into a number and a name; the digits 8 and 9 in an octal
    // number fail in the conversion likewise.
    void HexOct(std::vector<Token>& out)
    {
        const int start = m_i;
        const bool hex = m_s[m_i + 1] == u'H' || m_s[m_i + 1] == u'h';
        m_i += 2;
        const int ds = m_i;
        while (m_i < m_s.size() && (hex ? m_s[m_i].isLetterOrNumber() : m_s[m_i].isDigit())) ++m_i;
        if (m_i < m_s.size() && m_s[m_i] == u'&') ++m_i; // &HFFFF& : long suffix
        bool ok = false;
        QString digits = m_s.mid(ds, m_i - ds);
        const bool longSuffix = digits.endsWith(u'&');
        if (longSuffix) digits.chop(1);
        const qulonglong v = digits.toULongLong(&ok, hex ? 16 : 8);
        if (!ok || v > 0xFFFFFFFFull) throw Fail{m_line, start - m_lineStart, QStringLiteral("Invalid number")};
        Token t = Make(T::Number, m_s.mid(start, m_i - start));
        t.col = start - m_lineStart;
        // Up to four hexadecimal digits' worth of value is an Integer with the same bits, so
        // &HFFFF is -1; with the suffix, &HFFFF& is the Long 65535. Larger values are Longs by
        // their bits, which makes &HFFFFFFFF -1 as well.
        if (v <= 0xFFFF && !longSuffix) t.value = Variant::I2(static_cast<std::int16_t>(static_cast<std::uint16_t>(v)));
        else t.value = Variant::I4(static_cast<std::int32_t>(static_cast<std::uint32_t>(v)));
        out.push_back(t);
    }
    void String(std::vector<Token>& out)
    {
        const int start = m_i;
        ++m_i;
        QString s;
        for (;;) {
            if (m_i >= m_s.size() || m_s[m_i] == u'\n') throw Fail{m_line, start - m_lineStart, "Unterminated string constant"};
            if (m_s[m_i] == u'"') {
                // A doubled quote stands for one quote inside the text: "a""b" gives a"b. A single
                // quote mark ends the constant.
                if (m_i + 1 < m_s.size() && m_s[m_i + 1] == u'"') {
                    s += u'"';
                    m_i += 2;
                    continue;
                }
                ++m_i;
                break;
            }
            s += m_s[m_i++];
        }
        Token t = Make(T::String, s);
        t.col = start - m_lineStart;
        t.value = Variant::Str(s);
        out.push_back(t);
    }
    void DateLit(std::vector<Token>& out)
    {
        const int start = m_i++;
        while (m_i < m_s.size() && m_s[m_i] != u'#' && m_s[m_i] != u'\n') ++m_i;
        if (m_i >= m_s.size() || m_s[m_i] != u'#') throw Fail{m_line, start - m_lineStart, "Syntax error"};
        const QString body = m_s.mid(start + 1, m_i - start - 1);
        ++m_i;
        Variant d;
        // The date is converted while the script is read, so a bad one is an error of the whole
        // text, reported at its opening #, and not a run-time error.
        if (FAILED(automation::ChangeType(d, Variant::Str(body), VT_DATE)))
            throw Fail{m_line, start - m_lineStart, QStringLiteral("Invalid date literal")};
        Token t = Make(T::Date, body);
        t.col = start - m_lineStart;
        t.value = d;
        out.push_back(t);
    }

    const QString& m_s;
    int m_i = 0, m_line = 1, m_lineStart = 0;
};

// Walks the token list forward with m_p and never steps back; where one token does not decide, it
// looks ahead with At or ParenIsArgList. The counters and the scope pointer are put back on normal
// return but not when a Fail passes through, so a Parser is finished after its first error.
class Parser {
public:
    explicit Parser(std::vector<Token> toks) : m_t(std::move(toks)) {}

    // Sorts the top level: classes and procedures go to their own lists, and all other statements
    // go to prog.global in source order.
    void ParseProgram(Program& prog)
    {
        m_prog = &prog;
        m_scope = &m_moduleNames;
        for (;;) {
            SkipSeps();
            if (Cur().type == T::End) break;
            if (IsKw("class")) {
                prog.classes.push_back(ParseClass());
                continue;
            }
            // k is the number of words before Sub or Function, 1 after Private or Public. The
            // lookahead is needed because the same words also start a variable or constant
            // declaration.
            int k = 0;
            if (IsKw("private") || IsKw("public")) k = 1;
            if (IsKwAt(k, "sub") || IsKwAt(k, "function")) {
                if (k) Next();
                auto proc = ParseProc();
                // The procedure is declared after its body has been read, with the line kept from
                // its start, so a clash is reported there and not behind its end.
                Declare(m_moduleNames, proc->lname, proc->line, 0);
                prog.procs.push_back(proc);
                continue;
            }
            // properties and default members belong to classes
            if ((k == 1 && (IsKwAt(1, "property") || IsKwAt(1, "default"))) ||
                (k == 0 && IsKw("property") && (IsKwAt(1, "get") || IsKwAt(1, "let") || IsKwAt(1, "set"))))
                Error("Syntax error");
            ParseStatementInto(prog.global, false);
        }
    }
    ExprPtr ParseOnlyExpression()
    {
        // Line ends and colons around the expression are allowed, but a second expression or
        // statement is not. No program is set here, so m_prog stays null.
        SkipSeps();
        ExprPtr e = ParseExpr();
        SkipSeps();
        if (Cur().type != T::End) Error("Expected end of statement");
        return e;
    }

private:
    // ---- token helpers ----
    const Token& Cur() const { return m_t[m_p]; }
    // A look past the end gives the End token, so callers can test any distance without a range
    // check.
    const Token& At(int k) const { return m_t[std::min(m_p + k, static_cast<int>(m_t.size()) - 1)]; }
    void Next()
    {
        // The position stops at the End token, which keeps Cur valid however often Next is called.
        if (m_p + 1 < static_cast<int>(m_t.size())) ++m_p;
    }
    [[noreturn]] void Error(const QString& text) const { throw Fail{Cur().line, Cur().col, text}; }
    bool IsKw(const char* kw) const { return Cur().type == T::Ident && Cur().lname == QLatin1String(kw); }
    bool IsKwAt(int k, const char* kw) const { return At(k).type == T::Ident && At(k).lname == QLatin1String(kw); }
    bool IsOp(const char* op) const { return Cur().type == T::Op && Cur().text == QLatin1String(op); }
    void ExpectKw(const char* kw)
    {
        if (!IsKw(kw)) Error(QStringLiteral("Expected '%1'").arg(QLatin1String(kw)));
        Next();
    }
    void ExpectOp(const char* op)
    {
        if (!IsOp(op)) Error(QStringLiteral("Expected '%1'").arg(QLatin1String(op)));
        Next();
    }
    // Else ends a statement just inside a single-line If, as in "If a Then x Else y"; the counter
    // tells that case from a stray Else in a block.
    bool AtStatementEnd() const
    {
        return Cur().type == T::NewLine || Cur().type == T::Colon || Cur().type == T::End ||
               (m_singleLineIf > 0 && IsKw("else"));
    }
    // Takes one separator. Before an Else or the end of the text nothing is consumed, as the
    // caller still has to see it.
    void EndOfStatement()
    {
        if (!AtStatementEnd()) Error("Expected end of statement");
        if (Cur().type == T::NewLine || Cur().type == T::Colon) Next();
    }
    void SkipSeps()
    {
        while (Cur().type == T::NewLine || Cur().type == T::Colon) Next();
    }
    QString ExpectIdent(QString* lname = nullptr)
    {
        if (Cur().type != T::Ident || Keywords().contains(Cur().lname)) Error("Expected identifier");
        QString n = Cur().text;
        if (lname) *lname = Cur().lname;
        Next();
        return n;
    }
    // A guard for one level of recursion. Functions that can reach themselves again hold one while
    // they run, and its destructor gives the level back on each way out.
    struct Depth {
        explicit Depth(Parser* p) : p(p)
        {
            if (++p->m_depth > kMaxDepth) p->Error("Nesting too deep");
        }
        ~Depth() { --p->m_depth; }
        Parser* p;
    };

    // ---- declarations ----
    // A name declared twice in one scope (module, class or procedure) is a compilation error
    void Declare(QSet<QString>& scope, const QString& lname, int line, int col)
    {
        // Names are compared in lower case, so Foo and FOO clash.
        if (scope.contains(lname)) throw Fail{line, col, ErrorDescription(err::NameRedefined), err::NameRedefined};
        scope.insert(lname);
    }
    void DeclareHere(const QString& lname, int line, int col) { Declare(*m_scope, lname, line, col); }

    // ---- procedures ----
    // At "Sub", "Function" or "Property"; with the words before it already read
    std::shared_ptr<Proc> ParseProc()
    {
        auto proc = std::make_shared<Proc>();
        proc->line = Cur().line;
        // The closing word must match the opening one: End Function does not stop the body of a
        // Sub, and the End then fails as a statement.
        const char* endKw = "sub";
        if (IsKw("property")) {
            if (!m_inClass) Error("Syntax error");
            Next();
            if (IsKw("get")) proc->kind = ProcKind::PropertyGet;
            else if (IsKw("let")) proc->kind = ProcKind::PropertyLet;
            else if (IsKw("set")) proc->kind = ProcKind::PropertySet;
            else Error("Expected 'Get', 'Let' or 'Set'");
            endKw = "property";
        } else if (IsKw("function")) {
            proc->kind = ProcKind::Function;
            endKw = "function";
        }
        // A Function and a Property Get both give back a value; Sub, Let and Set do not.
        proc->isFunction = proc->kind == ProcKind::Function || proc->kind == ProcKind::PropertyGet;
        Next();
        proc->name = ExpectIdent(&proc->lname);
        // Starts with the parameters and then serves as the scope of the body, so a Dim that
        // repeats a parameter's name is rejected.
        QSet<QString> names;
        if (IsOp("(")) {
            Next();
            if (!IsOp(")")) {
                for (;;) {
                    Param p;
                    if (IsKw("byval")) { p.byVal = true; Next(); }
                    else if (IsKw("byref")) Next();
                    const int line = Cur().line, col = Cur().col;
                    p.name = ExpectIdent(&p.lname);
                    Declare(names, p.lname, line, col);
                    // Empty parentheses after a parameter, as in "Sub f(a())", are accepted and
                    // leave no trace in the Param.
                    if (IsOp("(")) { Next(); ExpectOp(")"); }
                    proc->params.push_back(p);
                    if (!IsOp(",")) break;
                    Next();
                }
            }
            ExpectOp(")");
        }
        if ((proc->kind == ProcKind::PropertyLet || proc->kind == ProcKind::PropertySet) && proc->params.empty())
            Error("Syntax error"); // the value is the last parameter
        EndOfStatement();
        QSet<QString>* outer = m_scope;
        // The scope now points at a local set, so it must be set back before this method returns.
        // The fresh context keeps loops outside from validating an Exit inside, and records the
        // kind of procedure for Exit Sub, Exit Function and Exit Property.
        m_scope = &names;
        const Context ctx = m_ctx;
        m_ctx = Context{};
        m_ctx.proc = proc->kind;
        m_ctx.inProc = true;
        ParseBlockUntil(proc->body, [&] { return IsKw("end") && IsKwAt(1, endKw); });
        m_ctx = ctx;
        m_scope = outer;
        // ParseBlockUntil stops in front of the closing words, so End and the word after it are
        // stepped over here.
        Next();
        Next();
        EndOfStatement();
        return proc;
    }

    // Class name / members / End Class. Members: variables (Dim, Public, Private), Sub,
    // Function and Property Get/Let/Set, each Public (the default) or Private; one Public
    // Default Function or Property Get is the object's value.
    std::shared_ptr<ClassDef> ParseClass()
    {
        if (m_ctx.inProc) Error("Syntax error");
        auto c = std::make_shared<ClassDef>();
        c->line = Cur().line;
        Next();
        const int nameLine = Cur().line, nameCol = Cur().col;
        c->name = ExpectIdent(&c->lname);
        // The class name is taken in the module's names, together with procedures and module
        // variables, so none of them can share it.
        Declare(m_moduleNames, c->lname, nameLine, nameCol);
        EndOfStatement();
        QSet<QString> fields; // variables and procedures share the class's names
        // Get, Let and Set have a set each, so one property may have all three under a single name
        // while two Gets of that name clash.
        QSet<QString> gets, lets, sets;
        m_inClass = true;
        for (;;) {
            SkipSeps();
            if (Cur().type == T::End) Error("Expected 'End Class'");
            if (IsKw("end") && IsKwAt(1, "class")) break;
            bool isPublic = true, isDefault = false, sawAccess = false;
            if (IsKw("public") || IsKw("private")) {
                isPublic = IsKw("public");
                sawAccess = true;
                Next();
                if (IsKw("default")) {
                    if (!isPublic) Error("'Default' must go with 'Public'");
                    isDefault = true;
                    Next();
                }
            } else if (IsKw("dim")) {
                sawAccess = true;
                Next();
            }
            if (IsKw("sub") || IsKw("function") || IsKw("property")) {
                const int line = Cur().line, col = Cur().col;
                auto proc = ParseProc();
                proc->isPublic = isPublic;
                proc->isDefault = isDefault;
                if (isDefault && proc->kind != ProcKind::Function && proc->kind != ProcKind::PropertyGet)
                    throw Fail{line, col, QStringLiteral("'Default' is allowed only on Property Get or Function")};
                const bool classEvent = proc->lname == QLatin1String("class_initialize") ||
                                        proc->lname == QLatin1String("class_terminate");
                if (classEvent && (proc->kind != ProcKind::Sub || !proc->params.empty()))
                    throw Fail{line, col, QStringLiteral("Class initialize or terminate do not have arguments")};
                // Stays -1 for a new name. A property whose Get, Let or Set came earlier finds
                // that member through the index, so that all its procedures end up in one
                // ClassMember.
                int member = -1;
                if (proc->kind == ProcKind::Sub || proc->kind == ProcKind::Function) {
                    Declare(fields, proc->lname, line, col);
                } else {
                    QSet<QString>& set = proc->kind == ProcKind::PropertyGet ? gets : proc->kind == ProcKind::PropertyLet ? lets : sets;
                    Declare(set, proc->lname, line, col);
                    // Both orders have to be checked: here a property that follows a variable or
                    // method of the same name, and below a method that follows a property.
                    if (fields.contains(proc->lname)) throw Fail{line, col, ErrorDescription(err::NameRedefined), err::NameRedefined};
                    auto it = c->index.find(proc->lname);
                    if (it != c->index.end()) member = it.value();
                }
                if (proc->kind == ProcKind::Sub || proc->kind == ProcKind::Function) {
                    if (gets.contains(proc->lname) || lets.contains(proc->lname) || sets.contains(proc->lname))
                        throw Fail{line, col, ErrorDescription(err::NameRedefined), err::NameRedefined};
                }
                if (member < 0) {
                    ClassMember m;
                    m.name = proc->name;
                    m.lname = proc->lname;
                    c->members.push_back(std::move(m));
                    member = static_cast<int>(c->members.size()) - 1;
                    c->index.insert(proc->lname, member);
                }
                // The reference is taken after the push_back above, which may move the members.
                ClassMember& m = c->members[static_cast<std::size_t>(member)];
                // The member as a whole is public only if all the procedures added to it are; the
                // access word of each one is kept in its proc.
                m.isPublic = m.isPublic && isPublic;
                switch (proc->kind) {
                case ProcKind::PropertyGet: m.get = proc; break;
                case ProcKind::PropertyLet: m.let = proc; break;
                case ProcKind::PropertySet: m.set = proc; break;
                default: m.method = proc; break;
                }
                if (isDefault) {
                    // One class has at most one default member, and the error is placed at the
                    // second one.
                    if (c->defaultMember >= 0 && c->defaultMember != member)
                        throw Fail{line, col, QStringLiteral("Cannot have multiple default property/method in a Class")};
                    c->defaultMember = member;
                }
                // These two are also reached directly through the class, besides their entry among
                // the members.
                if (proc->lname == QLatin1String("class_initialize")) c->initialize = proc;
                if (proc->lname == QLatin1String("class_terminate")) c->terminate = proc;
                continue;
            }
            // A variable line needs Dim, Public or Private in front, and Default cannot go with a
            // variable.
            if (!sawAccess || isDefault) Error("Syntax error");
            // variables
            for (;;) {
                const int line = Cur().line, col = Cur().col;
                // Declaring is switched off because m_scope is still the module's set here; the
                // class checks its own four sets instead.
                DimItem it = ParseDimItem(false, false);
                if (fields.contains(it.lname) || gets.contains(it.lname) || lets.contains(it.lname) || sets.contains(it.lname))
                    throw Fail{line, col, ErrorDescription(err::NameRedefined), err::NameRedefined};
                fields.insert(it.lname);
                ClassMember m;
                m.name = it.name;
                m.lname = it.lname;
                m.isPublic = isPublic;
                m.isField = true;
                m.field = std::move(it);
                c->members.push_back(std::move(m));
                // The name is read from the stored member, as m has been moved from.
                c->index.insert(c->members.back().lname, static_cast<int>(c->members.size()) - 1);
                if (!IsOp(",")) break;
                Next();
            }
            EndOfStatement();
        }
        m_inClass = false;
        Next();
        Next();
        EndOfStatement();
        return c;
    }

    // Reads statements until stop holds at the start of one, and leaves the closing words unread
    // for the caller. Running out of text first is an error, and so is a procedure or class inside
    // a block.
    template <class Stop> void ParseBlockUntil(Block& b, Stop stop)
    {
        Depth d(this);
        for (;;) {
            SkipSeps();
            if (Cur().type == T::End) Error("Unexpected end of script");
            if (stop()) return;
            if (IsKw("sub") || IsKw("function") || IsKw("class")) Error("Syntax error");
            ParseStatementInto(b, false);
        }
    }

    // ---- statements ----
    void ParseStatementInto(Block& b, bool singleLine)
    {
        StmtPtr s = ParseStatement(singleLine);
        // Option Explicit and Stop give a null statement, which is not added to the block.
        if (s) b.push_back(std::move(s));
    }

    StmtPtr NewStmt(StmtKind k)
    {
        auto s = std::make_unique<Stmt>();
        s->kind = k;
        // The line is that of the current token, so this has to be called before the statement's
        // first word is passed.
        s->line = Cur().line;
        return s;
    }

    // Chooses by the first word, and each branch reads its statement to the end. With singleLine
    // the separator behind it is checked but left, because ParseSingleLineStatements decides by it
    // whether to go on.
    StmtPtr ParseStatement(bool singleLine)
    {
        Depth d(this);
        if (IsOp(".") && m_withDepth > 0) return ParseAssignOrCall(singleLine);
        if (Cur().type != T::Ident) Error("Syntax error");
        const QString k = Cur().lname;
        bool isConst = k == "const";
        if (k == "private" || k == "public") {
            if (m_ctx.inProc) Error("Syntax error"); // only the module declares Public and Private names
            // In "Private Const" the access word is stepped over and the rest is read as a plain
            // Const; without Const the same words declare variables like Dim.
            if (IsKwAt(1, "const")) {
                Next();
                isConst = true;
            }
        }
        if (!isConst && (k == "dim" || k == "private" || k == "public")) {
            auto s = NewStmt(StmtKind::Dim);
            Next();
            ParseDimItems(*s, false);
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "redim") {
            auto s = NewStmt(StmtKind::ReDim);
            Next();
            if (IsKw("preserve")) { s->preserve = true; Next(); }
            ParseDimItems(*s, true);
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (isConst) {
            auto s = NewStmt(StmtKind::Const);
            Next();
            for (;;) {
                DimItem it;
                const int line = Cur().line, col = Cur().col;
                it.name = ExpectIdent(&it.lname);
                DeclareHere(it.lname, line, col);
                ExpectOp("=");
                it.value = ParseExpr();
                s->items.push_back(std::move(it));
                if (!IsOp(",")) break;
                Next();
            }
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "erase") {
            auto s = NewStmt(StmtKind::Erase);
            Next();
            for (;;) {
                DimItem it;
                it.name = ExpectIdent(&it.lname);
                s->items.push_back(std::move(it));
                if (!IsOp(",")) break;
                Next();
            }
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "option") {
            Next();
            ExpectKw("explicit");
            // The option is a flag of the program and makes no statement.
            if (m_prog) m_prog->optionExplicit = true;
            EndOfStatementUnlessSingle(singleLine);
            return nullptr;
        }
        if (k == "stop") { // a breakpoint: nothing without a debugger
            Next();
            EndOfStatementUnlessSingle(singleLine);
            return nullptr;
        }
        if (k == "set") {
            auto s = NewStmt(StmtKind::Set);
            Next();
            s->target = ParseTarget();
            ExpectOp("=");
            s->value = ParseExpr();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "let") Next();
        if (k == "call") {
            auto s = NewStmt(StmtKind::Call);
            Next();
            // After Call, parentheses always hold the argument list, so the target is read without
            // the lookahead that ParseAssignOrCall needs.
            s->target = ParseTarget();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "if") return ParseIf(singleLine);
        if (k == "select") return ParseSelect(singleLine);
        if (k == "for") return ParseFor(singleLine);
        if (k == "do") return ParseDo(singleLine);
        if (k == "with") {
            auto s = NewStmt(StmtKind::With);
            Next();
            // The object is read before m_withDepth grows, so a leading dot in it, as in "With
            // .Child", is valid just inside another With.
            s->test = ParseExpr();
            EndOfStatement();
            ++m_withDepth;
            ParseBlockUntil(s->body, [&] { return IsKw("end") && IsKwAt(1, "with"); });
            --m_withDepth;
            Next();
            Next();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "while") {
            auto s = NewStmt(StmtKind::While);
            Next();
            s->test = ParseExpr();
            EndOfStatement();
            ParseBlockUntil(s->body, [&] { return IsKw("wend"); });
            Next();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "exit") {
            auto s = NewStmt(StmtKind::Exit);
            Next();
            bool valid = false;
            // Whether an Exit fits its place is settled while parsing. Loops are counted by kind,
            // so Exit Do inside a For is valid if a Do lies around the For in the same procedure.
            if (IsKw("do")) { s->exitKind = ExitKind::Do; valid = m_ctx.doDepth > 0; }
            else if (IsKw("for")) { s->exitKind = ExitKind::For; valid = m_ctx.forDepth > 0; }
            else if (IsKw("sub")) { s->exitKind = ExitKind::Sub; valid = m_ctx.inProc && m_ctx.proc == ProcKind::Sub; }
            else if (IsKw("function")) { s->exitKind = ExitKind::Function; valid = m_ctx.inProc && m_ctx.proc == ProcKind::Function; }
            else if (IsKw("property")) {
                s->exitKind = ExitKind::Property;
                valid = m_ctx.inProc && m_ctx.proc != ProcKind::Sub && m_ctx.proc != ProcKind::Function;
            } else Error("Expected 'Do', 'For', 'Sub', 'Function' or 'Property'");
            if (!valid) throw Fail{Cur().line, Cur().col, ErrorDescription(err::InvalidExit), err::InvalidExit};
            Next();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        if (k == "on") {
            Next();
            ExpectKw("error");
            StmtPtr s;
            if (IsKw("resume")) {
                s = NewStmt(StmtKind::OnErrorResumeNext);
                Next();
                ExpectKw("next");
            } else if (IsKw("goto")) {
                s = NewStmt(StmtKind::OnErrorGoto0);
                Next();
                // The one accepted target is 0, which switches error handling off; labels are not
                // supported.
                if (Cur().type != T::Number || Cur().text != "0") Error("Syntax error");
                Next();
            } else {
                Error("Syntax error");
            }
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        // A keyword that gets here starts no statement, such as a Loop, Wend or Next without its
        // opening.
        if (Keywords().contains(k)) Error("Syntax error");
        return ParseAssignOrCall(singleLine);
    }

    // The target of Set and Call: a name, or ".name" inside With, with its members and calls
    ExprPtr ParseTarget()
    {
        if (IsOp(".") && m_withDepth > 0) return ParsePostfix(false, WithObject());
        return ParsePostfix(false);
    }

    // Reads the left side first and decides by what follows. An = makes it an assignment, so in "a
    // = b = c" the first = assigns and the second compares; anything else is a call.
    StmtPtr ParseAssignOrCall(bool singleLine)
    {
        const int line = Cur().line;
        ExprPtr lhs = IsOp(".") ? ParsePostfix(true, WithObject()) : ParsePostfix(true);
        if (IsOp("=")) {
            auto s = NewStmt(StmtKind::Assign);
            // NewStmt took the line of the = sign, which may lie on a later line after a
            // continuation, so the statement's first line is put back.
            s->line = line;
            Next();
            s->target = std::move(lhs);
            s->value = ParseExpr();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        auto s = NewStmt(StmtKind::Call);
        s->line = line;
        if (!AtStatementEnd()) {
            // arguments without parentheses
            auto call = std::make_unique<Expr>();
            call->kind = ExprKind::Apply;
            call->line = line;
            call->a = std::move(lhs);
            for (;;) {
                if (IsOp(",")) {
                    // An omitted argument becomes an Empty literal that keeps its place: "f , 2"
                    // passes two arguments.
                    call->args.push_back(Literal(Variant()));
                } else {
                    call->args.push_back(ParseExpr());
                }
                if (!IsOp(",")) break;
                Next();
            }
            SetHeight(*call);
            lhs = std::move(call);
        } else if (lhs->kind == ExprKind::Apply && lhs->parenArgs) {
            // "name(x)" without Call: the parentheses belong to the argument, which is an
            // expression and so passed as a copy; more than one argument cannot be written so
            if (lhs->args.size() > 1)
                throw Fail{line, 0, ErrorDescription(err::ParenthesesOnSubCall), err::ParenthesesOnSubCall};
            if (lhs->args.size() == 1) lhs->args[0]->paren = true;
        }
        s->target = std::move(lhs);
        EndOfStatementUnlessSingle(singleLine);
        return s;
    }

    // In a single-line If the separator must stay unread, since a colon there means that more
    // statements of the same If follow.
    void EndOfStatementUnlessSingle(bool singleLine)
    {
        if (singleLine) {
            if (!AtStatementEnd()) Error("Expected end of statement");
            return;
        }
        EndOfStatement();
    }

    DimItem ParseDimItem(bool redim, bool declare = true)
    {
        DimItem it;
        const int line = Cur().line, col = Cur().col;
        it.name = ExpectIdent(&it.lname);
        if (IsOp("(")) {
            // "Dim a()" gives an array without bounds, "Dim a(3)" one with a bound; an empty dims
            // list tells them apart.
            it.isArray = true;
            Next();
            if (!IsOp(")")) {
                for (;;) {
                    it.dims.push_back(ParseExpr());
                    if (!IsOp(",")) break;
                    Next();
                }
            }
            ExpectOp(")");
        }
        // ReDim needs at least one bound. It does not declare the name, so resizing an array that
        // a Dim has declared is no clash.
        if (redim && it.dims.empty()) Error("Expected '('");
        if (!redim && declare) DeclareHere(it.lname, line, col);
        return it;
    }

    void ParseDimItems(Stmt& s, bool redim)
    {
        for (;;) {
            s.items.push_back(ParseDimItem(redim));
            if (!IsOp(",")) break;
            Next();
        }
    }

    // Builds one block per condition plus a last one for Else, which is empty when there is none,
    // so blocks is always one longer than conds. What follows Then chooses the form: a line end
    // starts a block If, other text a single-line one.
    StmtPtr ParseIf(bool outerSingle)
    {
        auto s = NewStmt(StmtKind::If);
        Next();
        s->conds.push_back(ParseExpr());
        ExpectKw("then");
        if (Cur().type != T::NewLine && Cur().type != T::End) {
            // single-line form: statements up to the end of the line, with an optional Else
            ++m_singleLineIf;
            s->blocks.emplace_back();
            ParseSingleLineStatements(s->blocks.back());
            s->blocks.emplace_back();
            // An inner single-line If has already taken the nearest Else when control gets back
            // here, so in "If a Then If b Then x Else y" the Else belongs to the inner one.
            if (IsKw("else")) {
                Next();
                s->hasElse = true;
                ParseSingleLineStatements(s->blocks.back());
            }
            --m_singleLineIf;
            // An End If at the end of the single line is accepted and skipped.
            if (IsKw("end") && IsKwAt(1, "if")) { Next(); Next(); }
            if (!outerSingle) EndOfStatement();
            return s;
        }
        EndOfStatement();
        s->blocks.emplace_back();
        for (;;) {
            ParseBlockUntil(s->blocks.back(), [&] { return IsKw("elseif") || IsKw("else") || (IsKw("end") && IsKwAt(1, "if")); });
            if (IsKw("elseif")) {
                Next();
                s->conds.push_back(ParseExpr());
                ExpectKw("then");
                if (Cur().type != T::NewLine) {
                    // "ElseIf c Then stmt" on one line inside a block If
                    s->blocks.emplace_back();
                    ++m_singleLineIf;
                    ParseSingleLineStatements(s->blocks.back());
                    --m_singleLineIf;
                    EndOfStatement();
                    // The next pass of the loop goes on filling the same block, so lines below
                    // "ElseIf c Then stmt" still belong to that branch.
                    continue;
                }
                EndOfStatement();
                s->blocks.emplace_back();
                continue;
            }
            if (IsKw("else")) {
                Next();
                s->hasElse = true;
                s->blocks.emplace_back();
                if (Cur().type == T::Colon) Next();
                ParseBlockUntil(s->blocks.back(), [&] { return IsKw("end") && IsKwAt(1, "if"); });
            }
            break;
        }
        // Adds the empty Else block that keeps blocks one longer than conds.
        if (!s->hasElse) s->blocks.emplace_back();
        Next();
        Next();
        EndOfStatementUnlessSingle(outerSingle);
        return s;
    }

    void ParseSingleLineStatements(Block& b)
    {
        for (;;) {
            // The end of the line, Else and End If are left unread for ParseIf. A colon continues
            // the list, so in "If a Then x : y" both statements depend on a.
            if (Cur().type == T::NewLine || Cur().type == T::End || IsKw("else")) return;
            if (IsKw("end") && IsKwAt(1, "if")) return;
            ParseStatementInto(b, true);
            if (Cur().type == T::Colon) {
                Next();
                continue;
            }
            return;
        }
    }

    // Each Case lists values compared with "="; VBScript has no "Case Is" and no ranges
    StmtPtr ParseSelect(bool singleLine)
    {
        auto s = NewStmt(StmtKind::Select);
        Next();
        ExpectKw("case");
        s->test = ParseExpr();
        EndOfStatement();
        SkipSeps();
        // Anything other than a Case right after the Select line ends the loop at once and is
        // reported below as a missing End Select.
        while (IsKw("case")) {
            Next();
            CaseClause c;
            if (IsKw("else")) {
                Next();
                c.isElse = true;
            } else {
                for (;;) {
                    c.values.push_back(ParseExpr());
                    if (!IsOp(",")) break;
                    Next();
                }
            }
            // One separator is taken, so a statement may follow on the same line, as in "Case 1: x
            // = 2".
            if (Cur().type == T::Colon || Cur().type == T::NewLine) Next();
            else Error("Expected end of statement");
            ParseBlockUntil(c.body, [&] { return IsKw("case") || (IsKw("end") && IsKwAt(1, "select")); });
            s->cases.push_back(std::move(c));
        }
        if (!(IsKw("end") && IsKwAt(1, "select"))) Error("Expected 'End Select'");
        Next();
        Next();
        EndOfStatementUnlessSingle(singleLine);
        return s;
    }

    StmtPtr ParseFor(bool singleLine)
    {
        Next();
        if (IsKw("each")) {
            auto s = NewStmt(StmtKind::ForEach);
            Next();
            s->var = ExpectIdent(&s->lvar);
            ExpectKw("in");
            s->test = ParseExpr();
            EndOfStatement();
            // Counted around the body alone, so that an Exit For is valid inside it and not behind
            // the loop.
            ++m_ctx.forDepth;
            ParseBlockUntil(s->body, [&] { return IsKw("next"); });
            --m_ctx.forDepth;
            Next();
            // The name after Next is optional and is read over.
            if (Cur().type == T::Ident && !Keywords().contains(Cur().lname)) Next();
            EndOfStatementUnlessSingle(singleLine);
            return s;
        }
        auto s = NewStmt(StmtKind::For);
        s->var = ExpectIdent(&s->lvar);
        ExpectOp("=");
        s->test = ParseExpr();
        ExpectKw("to");
        s->to = ParseExpr();
        if (IsKw("step")) {
            Next();
            // Without a Step the pointer stays null.
            s->step = ParseExpr();
        }
        EndOfStatement();
        ++m_ctx.forDepth;
        ParseBlockUntil(s->body, [&] { return IsKw("next"); });
        --m_ctx.forDepth;
        Next();
        if (Cur().type == T::Ident && !Keywords().contains(Cur().lname)) Next();
        EndOfStatementUnlessSingle(singleLine);
        return s;
    }

    StmtPtr ParseDo(bool singleLine)
    {
        auto s = NewStmt(StmtKind::Do);
        Next();
        if (IsKw("while") || IsKw("until")) {
            s->isUntil = IsKw("until");
            Next();
            s->test = ParseExpr();
        }
        EndOfStatement();
        ++m_ctx.doDepth;
        ParseBlockUntil(s->body, [&] { return IsKw("loop"); });
        --m_ctx.doDepth;
        Next();
        if (IsKw("while") || IsKw("until")) {
            // The condition may stand after Do or after Loop but not at both. With neither, test
            // stays null.
            if (s->test) Error("Syntax error");
            s->isUntil = IsKw("until");
            // Marks a condition that is tested after the body, so the body runs before the first
            // test.
            s->condAtTop = false;
            Next();
            s->test = ParseExpr();
        }
        EndOfStatementUnlessSingle(singleLine);
        return s;
    }

    // ---- expressions ----
    ExprPtr Literal(const Variant& v)
    {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Literal;
        e->line = Cur().line;
        e->value = v;
        return e;
    }
    ExprPtr Binary(Op op, ExprPtr a, ExprPtr b)
    {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Binary;
        // The line is read from a before a is moved into the node. The height comes last, when
        // both children are in place.
        e->line = a->line;
        e->op = op;
        e->a = std::move(a);
        e->b = std::move(b);
        SetHeight(*e);
        return e;
    }
    ExprPtr Unary(Op op, ExprPtr a)
    {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::Unary;
        e->line = a->line;
        e->op = op;
        e->a = std::move(a);
        SetHeight(*e);
        return e;
    }

    // Sets the height to one more than the tallest child, so it must be called after the children
    // are attached. For 1 + 2 + 3 the outer node stands one above the inner sum, and passing
    // kMaxHeight stops the parse.
    void SetHeight(Expr& e)
    {
        int h = 0;
        if (e.a) h = std::max(h, e.a->height);
        if (e.b) h = std::max(h, e.b->height);
        for (const auto& x : e.args) h = std::max(h, x->height);
        e.height = h + 1;
        if (e.height > kMaxHeight) Error("Expression too complex");
    }

    // The entry to the ladder of operators, from the loosest to the tightest: Imp, Eqv, Xor, Or,
    // And, Not, comparisons, &, + and -, Mod, \, * and /, the sign, and ^. Each level reads its
    // operands from the next tighter one and loops over its own operator, which makes the chains
    // group from the left.
    ExprPtr ParseExpr()
    {
        Depth d(this);
        ExprPtr e = ParseEqv();
        while (IsKw("imp")) { Next(); e = Binary(Op::Imp, std::move(e), ParseEqv()); }
        return e;
    }
    ExprPtr ParseEqv()
    {
        ExprPtr e = ParseXor();
        while (IsKw("eqv")) { Next(); e = Binary(Op::Eqv, std::move(e), ParseXor()); }
        return e;
    }
    ExprPtr ParseXor()
    {
        ExprPtr e = ParseOr();
        while (IsKw("xor")) { Next(); e = Binary(Op::Xor, std::move(e), ParseOr()); }
        return e;
    }
    ExprPtr ParseOr()
    {
        ExprPtr e = ParseAnd();
        while (IsKw("or")) { Next(); e = Binary(Op::Or, std::move(e), ParseAnd()); }
        return e;
    }
    ExprPtr ParseAnd()
    {
        ExprPtr e = ParseNot();
        while (IsKw("and")) { Next(); e = Binary(Op::And, std::move(e), ParseNot()); }
        return e;
    }
    ExprPtr ParseNot()
    {
        // Not binds looser than a comparison, so "Not a = b" is Not (a = b). The guard is needed
        // because a run of Nots recurses here without passing ParseExpr.
        if (IsKw("not")) {
            Depth d(this);
            Next();
            return Unary(Op::Not, ParseNot());
        }
        return ParseCompare();
    }
    Op CompareOp() const
    {
        if (Cur().type == T::Op) {
            const QString& t = Cur().text;
            // Inside an expression = is a test for equality; an assignment's = has been consumed
            // by the statement before the value is read.
            if (t == "=") return Op::Eq;
            if (t == "<>") return Op::Ne;
            if (t == "<") return Op::Lt;
            if (t == ">") return Op::Gt;
            if (t == "<=") return Op::Le;
            if (t == ">=") return Op::Ge;
        }
        if (IsKw("is")) return Op::Is;
        return Op::None;
    }
    ExprPtr ParseCompare()
    {
        ExprPtr e = ParseConcatLevel();
        // Comparisons chain from the left: 1 < 2 < 3 compares the Boolean of 1 < 2 with 3.
        for (;;) {
            const Op op = CompareOp();
            if (op == Op::None) return e;
            Next();
            e = Binary(op, std::move(e), ParseConcatLevel());
        }
    }
    ExprPtr ParseConcatLevel()
    {
        // Joining binds looser than addition, so "a" & 1 + 2 is "a3".
        ExprPtr e = ParseAdd();
        while (IsOp("&")) { Next(); e = Binary(Op::Concat, std::move(e), ParseAdd()); }
        return e;
    }
    ExprPtr ParseAdd()
    {
        ExprPtr e = ParseMod();
        for (;;) {
            if (IsOp("+")) { Next(); e = Binary(Op::Add, std::move(e), ParseMod()); }
            else if (IsOp("-")) { Next(); e = Binary(Op::Sub, std::move(e), ParseMod()); }
            else return e;
        }
    }
    ExprPtr ParseMod()
    {
        ExprPtr e = ParseIntDiv();
        while (IsKw("mod")) { Next(); e = Binary(Op::Mod, std::move(e), ParseIntDiv()); }
        return e;
    }
    ExprPtr ParseIntDiv()
    {
        ExprPtr e = ParseMul();
        while (IsOp("\\")) { Next(); e = Binary(Op::IntDiv, std::move(e), ParseMul()); }
        return e;
    }
    ExprPtr ParseMul()
    {
        ExprPtr e = ParseUnary();
        for (;;) {
            if (IsOp("*")) { Next(); e = Binary(Op::Mul, std::move(e), ParseUnary()); }
            else if (IsOp("/")) { Next(); e = Binary(Op::Div, std::move(e), ParseUnary()); }
            else return e;
        }
    }
    ExprPtr ParseUnary()
    {
        // The minus applies to a whole power: -2 ^ 2 is -(2 ^ 2) = -4. Since this is the operand
        // of * and /, a sign may also follow those, as in 2 * -3.
        if (IsOp("-")) {
            Depth d(this);
            Next();
            return Unary(Op::Neg, ParseUnary());
        }
        if (IsOp("+")) {
            Depth d(this);
            Next();
            // A leading plus is dropped and leaves no node in the tree.
            return ParseUnary();
        }
        return ParsePow();
    }
    ExprPtr ParsePow()
    {
        ExprPtr e = ParsePrimary();
        // Powers group from the left, so 2 ^ 3 ^ 2 is 8 ^ 2 = 64. One minus is allowed in the
        // exponent and covers just the next operand: 2 ^ -1 ^ 2 is 0.5 ^ 2 = 0.25.
        while (IsOp("^")) {
            Next();
            ExprPtr r;
            if (IsOp("-")) {
                Depth d(this);
                Next();
                r = Unary(Op::Neg, ParsePrimary());
            } else {
                r = ParsePrimary();
            }
            e = Binary(Op::Pow, std::move(e), std::move(r));
        }
        return e;
    }
    ExprPtr ParsePrimary()
    {
        Depth d(this);
        const Token& t = Cur();
        switch (t.type) {
        case T::Number: case T::String: case T::Date: {
            ExprPtr e = Literal(t.value);
            Next();
            return e;
        }
        case T::Op:
            if (t.text == "(") {
                Next();
                ExprPtr e = ParseExpr();
                ExpectOp(")");
                // The parentheses make no node but leave this mark, since an argument in its own
                // parentheses is passed as a copy.
                e->paren = true;
                return e;
            }
            if (t.text == "." && m_withDepth > 0) return ParsePostfix(false, WithObject());
            if (t.text == ".") Error("Invalid or unqualified reference");
            Error("Expected expression");
        case T::Ident: {
            if (t.lname == "true") { Next(); return Literal(Variant::Bool(true)); }
            if (t.lname == "false") { Next(); return Literal(Variant::Bool(false)); }
            if (t.lname == "empty") { Next(); return Literal(Variant()); }
            if (t.lname == "null") { Next(); return Literal(Variant::Null()); }
            // Nothing is an object value with a null pointer, unlike Empty and Null, which are no
            // objects.
            if (t.lname == "nothing") { Next(); return Literal(Variant::Dispatch(automation::DispatchPtr())); }
            if (t.lname == "new") {
                auto e = std::make_unique<Expr>();
                e->kind = ExprKind::New;
                e->line = t.line;
                Next();
                // New takes a name alone, without arguments.
                e->name = ExpectIdent(&e->lname);
                return e;
            }
            if (Keywords().contains(t.lname)) Error("Expected expression");
            return ParsePostfix(false);
        }
        default:
            Error("Expected expression");
        }
    }

    // Where a '(' that follows a callee in a statement closes, and what comes after it: the
    // group is the call's argument list unless the statement goes on with more argument text.
    bool ParenIsArgList()
    {
        // Scans ahead on a copy of the position, so nothing is consumed. "f (1)", "a(1) = 2" and
        // "a(1).b" give true; "f (1), 2" and "f (1) + 2" give false, as the group is there just
        // the start of the first argument.
        int depth = 0;
        int k = m_p;
        for (; k < static_cast<int>(m_t.size()); ++k) {
            const Token& t = m_t[k];
            // With the parenthesis still open at the line end the answer is true, so ParsePostfix
            // reads the group as arguments and reports what is missing.
            if (t.type == T::NewLine || t.type == T::End) return true;
            if (t.type == T::Op && t.text == "(") ++depth;
            if (t.type == T::Op && t.text == ")" && --depth == 0) break;
        }
        if (k >= static_cast<int>(m_t.size()) - 1) return true;
        const Token& after = m_t[k + 1];
        if (after.type == T::NewLine || after.type == T::Colon || after.type == T::End) return true;
        if (after.type == T::Op && (after.text == "." || after.text == "(" || after.text == "=")) return true;
        if (m_singleLineIf > 0 && after.type == T::Ident && after.lname == "else") return true;
        return false;
    }

    // Makes the node that stands for the object before a leading dot. The dot itself is left for
    // ParsePostfix, which insists on it.
    ExprPtr WithObject()
    {
        auto e = std::make_unique<Expr>();
        e->kind = ExprKind::WithObject;
        e->line = Cur().line;
        return e;
    }

    // A name (or the With object before ".name") with its members and calls
    ExprPtr ParsePostfix(bool statementStart, ExprPtr base = nullptr)
    {
        // A given base replaces the leading name. The loop then wraps e in a new node for each
        // member or call, so a.b(1) becomes an Apply whose callee is the Member b of a.
        ExprPtr e = std::move(base);
        if (!e) {
            e = std::make_unique<Expr>();
            e->kind = ExprKind::Name;
            e->line = Cur().line;
            e->name = ExpectIdent(&e->lname);
        } else if (!IsOp(".")) {
            Error("Expected '.'");
        }
        for (;;) {
            if (IsOp(".")) {
                Next();
                // Keywords are allowed after the dot, so x.End is a member; ExpectIdent would
                // refuse it.
                if (Cur().type != T::Ident) Error("Expected identifier");
                auto m = std::make_unique<Expr>();
                m->kind = ExprKind::Member;
                m->line = Cur().line;
                m->name = Cur().text;
                m->lname = Cur().lname;
                m->a = std::move(e);
                SetHeight(*m);
                e = std::move(m);
                Next();
                continue;
            }
            if (IsOp("(")) {
                // At the start of a statement the parenthesis may belong to the first argument; it
                // is then left unread, and ParseAssignOrCall reads the arguments.
                if (statementStart && !ParenIsArgList()) return e;
                // The guard lasts for this one argument list, so a chain such as f(1)(2) adds no
                // depth; SetHeight limits such chains.
                Depth d(this);
                Next();
                auto call = std::make_unique<Expr>();
                call->kind = ExprKind::Apply;
                call->line = e->line;
                call->a = std::move(e);
                if (!IsOp(")")) {
                    for (;;) {
                        // An omitted argument between commas becomes an Empty literal, so f(, 2)
                        // has two arguments. After a last comma an expression is still required.
                        if (IsOp(",")) call->args.push_back(Literal(Variant()));
                        else call->args.push_back(ParseExpr());
                        if (!IsOp(",")) break;
                        Next();
                    }
                }
                ExpectOp(")");
                // Separates "f(x)" from "f x" for ParseAssignOrCall, which treats a parenthesized
                // argument of a statement differently.
                call->parenArgs = true;
                SetHeight(*call);
                e = std::move(call);
                continue;
            }
            return e;
        }
    }

    // Where a statement stands, for the Exit statements it may hold
    struct Context {
        bool inProc = false;
        ProcKind proc = ProcKind::Sub;
        int forDepth = 0;
        int doDepth = 0;
    };

    std::vector<Token> m_t;
    int m_p = 0;
    // The number of Depth guards alive now.
    int m_depth = 0;
    // A counter and not a flag, as single-line Ifs can nest; above zero, Else ends a statement.
    int m_singleLineIf = 0;
    int m_withDepth = 0;
    bool m_inClass = false;
    Context m_ctx;
    // Lives as long as the Parser, so clashes are found within one text; a name that an earlier
    // text declared is not known here.
    QSet<QString> m_moduleNames;          // names the module declares
    QSet<QString>* m_scope = &m_moduleNames; // the scope a Dim or Const declares in
    Program* m_prog = nullptr;
};

} // namespace

bool Parse(const QString& text, Program& out, ParseError& err)
{
    try {
        Lexer lx(text);
        Parser p(lx.Run());
        // The chunk keeps the source split into lines. Procedures of the script, class members
        // included, share ownership of it below, so it lives as long as one of them does.
        out.chunk = std::make_shared<Chunk>();
        out.chunk->lines = text.split(QLatin1Char('\n'));
        // A failure can leave out partly filled, so it is to be used only when the result is true.
        p.ParseProgram(out);
        // The procedures get their chunk here in one sweep, as the Parser builds them without
        // knowing it.
        for (auto& proc : out.procs) proc->chunk = out.chunk;
        for (auto& c : out.classes)
            for (auto& m : c->members)
                for (Proc* proc : {m.method.get(), m.get.get(), m.let.get(), m.set.get()})
                    if (proc) proc->chunk = out.chunk;
        return true;
    } catch (const Fail& f) {
        err.number = f.number;
        err.line = f.line;
        err.column = f.col;
        err.description = f.text;
        return false;
    } catch (const std::bad_alloc&) {
        // Only the description is set: running out of memory has no place in the script, so
        // number, line and column keep what the caller put there.
        err.description = QStringLiteral("Out of memory");
        return false;
    }
}

bool ParseExpression(const QString& text, ExprPtr& out, ParseError& err)
{
    try {
        Lexer lx(text);
        Parser p(lx.Run());
        // out is assigned only after the whole text has been accepted, so a failure leaves it as
        // it was.
        out = p.ParseOnlyExpression();
        return true;
    } catch (const Fail& f) {
        err.number = f.number;
        err.line = f.line;
        err.column = f.col;
        err.description = f.text;
        return false;
    } catch (const std::bad_alloc&) {
        err.description = QStringLiteral("Out of memory");
        return false;
    }
}

} // namespace vbscript
