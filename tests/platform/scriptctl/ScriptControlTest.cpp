// The script control's model in both languages: procedures, Eval and Execute, Reset, errors,
// time limits, recursion, re-entrant runs and an engine released from inside its own call.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <fstream>
#include <thread>

#include "Fixture.h"
#include "platform/base/RunLimit.h"
#include "platform/scriptctl/ScriptControl.h"

using namespace fixture;
using automation::Variant;
using scriptctl::CScriptControl;
using scriptctl::LanguageError;

namespace {

struct Lang {
    const char* name;
    const char* twoProcs[2];
    const char* infinite;
    const char* recursion;
    const char* reentrant;   // main: calls app.MsgBox, then logs
    const char* timer;       // timer: bumps the counter
    const char* selfRelease; // main: app.RunTimer, then logs
    const char* counterProc; // bump(): counter + 1
    const char* hoarder;     // main: keeps texts of 1000 characters for ever
};

const Lang kLangs[] = {
    {"JScript",
     {"function a(x) { return x + 1; }\n", "function b(x, y) { return x * y; }\n"},
     "function main() { var i = 0; while (true) { i++; } }\n",
     "function f(n) { return f(n + 1) + 1; }\n",
     "function main() { var r = app.MsgBox('wait'); app.Log('main ' + r + ' ' + app.Counter); }\n",
     "function timer() { app.Counter = app.Counter + 1; return app.Counter; }\n",
     "function main() { app.RunTimer(); app.Log('still running'); }\n",
     "function bump() { app.Counter = app.Counter + 1; }\n",
     "function main() { var a = []; for (;;) a.push('x'.repeat(1000) + a.length); }\n"},
    {"VBScript",
     {"Function a(x)\n a = x + 1\nEnd Function\n", "Function b(x, y)\n b = x * y\nEnd Function\n"},
     "Sub main()\n Do\n i = i + 1\n Loop\nEnd Sub\n",
     "Function f(n)\n f = f(n + 1) + 1\nEnd Function\n",
     "Sub main()\n r = app.MsgBox(\"wait\")\n app.Log \"main \" & r & \" \" & app.Counter\nEnd Sub\n",
     "Function timer()\n app.Counter = app.Counter + 1\n timer = app.Counter\nEnd Function\n",
     "Sub main()\n app.RunTimer\n app.Log \"still running\"\nEnd Sub\n",
     "Sub bump()\n app.Counter = app.Counter + 1\nEnd Sub\n",
     "Sub main()\n Set d = CreateObject(\"Scripting.Dictionary\")\n Do\n  d.Add d.Count, String(1000, \"x\") & d.Count\n Loop\nEnd Sub\n"},
};

class Control : public ::testing::TestWithParam<Lang> {
protected:
    void SetUp() override
    {
        ctl = CScriptControl::Create();
        ASSERT_TRUE(ctl->SetLanguage(GetParam().name));
        app().vars = &vars;
        ASSERT_TRUE(ctl->AddObject("app", appPtr, true));
    }
    void TearDown() override
    {
        if (ctl) ctl->Release();
    }
    App& app() { return *static_cast<App*>(appPtr.get()); }
    std::map<QString, Var> vars;
    DispatchPtr appPtr = automation::MakeDispatch<App>();
    CScriptControl* ctl = nullptr;
};

TEST(ScriptControlDefaults, NewControlIsJScriptWithoutProcedures)
{
    CScriptControl* c = CScriptControl::Create();
    EXPECT_EQ(c->GetLanguage(), "JScript");
    EXPECT_TRUE(c->Procedures().empty());
    EXPECT_FALSE(c->Error().set);
    EXPECT_FALSE(c->SetLanguage("Perl"));
    Variant r;
    EXPECT_FALSE(c->Eval("1", r)); // no engine for that language: every call fails
    EXPECT_TRUE(c->SetLanguage("vbscript"));
    EXPECT_TRUE(c->Eval("1 + 1", r));
    EXPECT_EQ(r.ToLong(), 2);
    c->Release();
}

// The built-ins that loop in native code are refused a length or size no value may have, before
// they start: neither a time limit nor a shutdown could stop them once running (filling 3e8
// elements takes most of a minute and gigabytes). Ordinary uses are untouched.
TEST(JScriptBounds, NativeLoopsAreRefusedWhatTheyCouldNotBeStoppedIn)
{
    struct Case {
        const char* code;
        const char* result; // nullptr: "Out of memory"
    };
    const Case cases[] = {
        {"new Array(3e8).fill(1)", nullptr},
        {"var a = []; a.length = 3e8; a.sort()", nullptr},
        {"Array.prototype.fill.call({length: 3e8}, 1)", nullptr},
        {"new Array(3e8).join()", nullptr},
        {"String(new Array(3e8))", nullptr},
        {"[].concat(new Array(3e8))", nullptr},
        {"new Array(3e8).map(function (x) { return x; })", nullptr},
        {"Array.from({length: 3e8})", nullptr},
        {"JSON.stringify({list: new Array(3e8)})", nullptr},
        {"'x'.repeat(1e9)", nullptr},
        {"''.padStart(1e9)", nullptr},
        {"new ArrayBuffer(3e9)", nullptr},
        {"new Float64Array(1e9)", nullptr},
        {"[3, 1, 2].sort().join()", "1,2,3"},
        {"new Array(5).fill(7).concat([8], 9).join('')", "7777789"},
        {"JSON.stringify({a: [1, 2]}, null, 0) + JSON.stringify([1], ['x'])", "{\"a\":[1,2]}[1]"},
        {"'ab'.repeat(3) + 'x'.padStart(3, '-') + Array.from('ab').length", "ababab--x2"},
        {"[new Uint8Array(16).length, new Float64Array([1, 2]).length, new Int8Array(4) instanceof Int8Array].join()", "16,2,true"},
    };
    for (const Case& c : cases) {
        CScriptControl* ctl = CScriptControl::Create();
        ASSERT_TRUE(ctl->SetLanguage("JScript"));
        Variant r;
        const bool ok = ctl->Eval(c.code, r);
        if (c.result) {
            EXPECT_TRUE(ok) << c.code << ": " << ctl->Error().description.toStdString();
            EXPECT_EQ(r.ToString().toStdString(), c.result) << c.code;
        } else {
            EXPECT_FALSE(ok) << c.code;
            EXPECT_EQ(ctl->Error().number, LanguageError(scriptctl::err::OutOfMemory)) << c.code;
        }
        ctl->Release();
    }
}

TEST(JScriptHostObjects, AMissingMemberLooksLikeAMissingPropertyOfAnyObject)
{
    CScriptControl* c = CScriptControl::Create();
    DispatchPtr appPtr = automation::MakeDispatch<App>();
    std::map<QString, Var> vars;
    static_cast<App*>(appPtr.get())->vars = &vars;
    ASSERT_TRUE(c->AddObject("app", appPtr, true));
    struct Row {
        const char* expr;
        const char* expected;
    };
    const Row rows[] = {
        {"typeof app.NoSuchMember", "undefined"},
        {"String(app.NoSuchMember === undefined)", "true"},
        {"String('NoSuchMember' in app)", "false"},
        {"typeof NoSuchMember", "undefined"}, // the with-scope does not claim it either
        {"(function () { try { app.NoSuchMember(1); return 'no error'; } catch (e) {"
         " return (e instanceof TypeError) + ' ' + (e.message.indexOf('NoSuchMember') >= 0) + ' ' + (e.number & 0xFFFF); } })()",
         "true true 438"},
        {"(function () { try { NoSuchMember(); return 'no error'; } catch (e) { return e.name; } })()", "ReferenceError"},
        // the members the object has keep their case-blind names, qualified or bare
        {"typeof app.getvarvalue + ' ' + typeof GETVARVALUE + ' ' + app.TITLE + ' ' + ('counter' in app)",
         "function function Main screen true"},
        {"String(app.toString === Object.prototype.toString)", "true"},
    };
    for (const Row& r : rows) {
        Variant v;
        ASSERT_TRUE(c->Eval(QString::fromLatin1(r.expr), v)) << r.expr << ": " << c->Error().description.toStdString();
        EXPECT_EQ(v.ToString().toStdString(), r.expected) << r.expr;
    }
    // an uncaught call of a missing member is the language's type error, not the host's
    Variant v;
    EXPECT_FALSE(c->Eval("app.NoSuchMember()", v));
    EXPECT_EQ(c->Error().number, LanguageError(438));
    EXPECT_NE(c->Error().description.indexOf("NoSuchMember"), -1) << c->Error().description.toStdString();
    c->Release();
}

// A member read once is kept on the object the script holds: later reads, writes and calls in
// any spelling must still reach the host and its checks, as the first one did
TEST(JScriptHostObjects, AMemberKeptAfterItsFirstReadStillGoesToTheHost)
{
    CScriptControl* c = CScriptControl::Create();
    DispatchPtr appPtr = automation::MakeDispatch<App>();
    App& app = *static_cast<App*>(appPtr.get());
    std::map<QString, Var> vars;
    app.vars = &vars;
    ASSERT_TRUE(c->AddObject("app", appPtr, true));
    auto eval = [&](const char* expr) {
        Variant v;
        if (!c->Eval(QString::fromLatin1(expr), v)) {
            const std::int32_t n = c->Error().number;
            c->ClearError();
            return QStringLiteral("ERR %1").arg(n & 0xFFFF);
        }
        return v.ToString();
    };
    // writing a method, before and after it was read: the host refuses both alike
    const QString putBefore = eval("app.Log = 1");
    EXPECT_TRUE(putBefore.startsWith("ERR")) << putBefore.toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        app.counter = 7;
        EXPECT_EQ(eval("app.Counter"), "7");
        app.counter = 8; // changed behind the script's back
        EXPECT_EQ(eval("app.counter + app.COUNTER"), "16");
        EXPECT_EQ(eval("app.Counter = 5"), "5");
        EXPECT_EQ(app.counter, 5);
        EXPECT_EQ(eval("app.Title = 'x'"), "ERR 438"); // read-only
        EXPECT_EQ(eval("app.Add(2, 3) + app.add(1, 1)"), "7");
        EXPECT_EQ(eval("app.Add(1)"), "ERR 450");
        EXPECT_EQ(eval("app.Add(1, 2, 3)"), "ERR 450");
        EXPECT_EQ(eval("typeof app.Log"), "function");
        EXPECT_EQ(eval("app.Log = 1"), putBefore);
        EXPECT_EQ(eval("String(app.Log === app.Log)"), "true");
        EXPECT_EQ(eval("Object.keys(app).length + ' ' + ('Counter' in app) + ' ' + ('Nothing' in app)"), "0 true false");
        // a spelling written before it is ever read: every write reaches the host, converted
        EXPECT_EQ(eval("app.cOUNTER = 11"), "11");
        EXPECT_EQ(app.counter, 11);
        app.counter = 1;
        EXPECT_EQ(eval("app.cOUNTER = 2.5e1; app.cOUNTER"), "25");
        EXPECT_EQ(eval("app.cOUNTER = '12'; app.counter"), "12");
        EXPECT_EQ(eval("app.tITLE = 'y'"), "ERR 438");
        EXPECT_EQ(eval("app.nOTHING = 1"), "ERR 438");
        EXPECT_EQ(eval("Object.keys(app).length"), "0");
    }
    c->Release();
}

// Every kind of argument reaches the host as the same variant, whichever way the call crosses
// (numbers and strings have a way of their own, in either place of a two-argument call)
TEST(JScriptHostObjects, ArgumentsArriveAsTheirVariantsInEveryPlace)
{
    CScriptControl* c = CScriptControl::Create();
    DispatchPtr appPtr = automation::MakeDispatch<App>();
    std::map<QString, Var> vars;
    static_cast<App*>(appPtr.get())->vars = &vars;
    ASSERT_TRUE(c->AddObject("app", appPtr, true));
    struct Arg {
        const char* js;
        const char* seen;
    };
    const Arg args[] = {
        {"5", "3:5"},          {"-0", "5:0"},           {"2.5", "5:2.5"},          {"2147483647", "3:2147483647"},
        {"-2147483648", "3:-2147483648"}, {"2147483648", "5:2147483648"}, {"1e300 * 1e300", "5:Infinity"},
        {"0 / 0", "5:NaN"},    {"'7'", "8:7"},          {"''", "8:"},              {"'a\"b'", "8:a\"b"},
        {"true", "11:True"},   {"false", "11:False"},   {"null", "1"},             {"new Number(3)", "8:3"},
        {"new String('s')", "8:s"}, {"[1, 2]", "8204"},  {"app", "9"},
    };
    auto eval = [&](const std::string& expr) {
        Variant v;
        if (!c->Eval(QString::fromStdString(expr), v)) {
            const QString d = c->Error().description;
            c->ClearError();
            return "ERR " + d.toStdString();
        }
        return v.ToString().toStdString();
    };
    for (const Arg& a : args) {
        const std::string js = a.js, seen = a.seen;
        EXPECT_EQ(eval("app.Seen(" + js + ")"), seen) << a.js;
        for (const Arg& b : {args[0], args[8], args[4], args[12]}) {
            const std::string js2 = b.js, seen2 = b.seen;
            EXPECT_EQ(eval("app.Seen2(" + js + ", " + js2 + ")"), seen + " " + seen2) << a.js << ", " << b.js;
            EXPECT_EQ(eval("app.Seen2(" + js2 + ", " + js + ")"), seen2 + " " + seen) << b.js << ", " << a.js;
        }
    }
    // typed parameters convert what crossed as a number or a string as before, errors included
    EXPECT_EQ(eval("app.Add('2', 3) + app.Add(2.4, '3') + app.Add(true, 1)"), "10");
    EXPECT_EQ(eval("app.GetVarValue(5) + ' ' + app.IsTrue('True') + ' ' + app.IsTrue(0)"), "0 true false");
    for (const char* wrong : {"app.Add('x', 1)", "app.Add(1, 'x')", "app.SetShort(40000)", "app.Seen()", "app.Seen2(1)", "app.Seen2(1, 2, 3)"})
        EXPECT_EQ(eval(wrong).rfind("ERR", 0), 0u) << wrong << ": " << eval(wrong);
    c->Release();
}

TEST_P(Control, CodeAccumulatesAndListsProceduresInOrder)
{
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[1]));
    const auto& p = ctl->Procedures();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].name, "a");
    EXPECT_EQ(p[0].numArgs, 1);
    EXPECT_EQ(p[1].name, "b");
    EXPECT_EQ(p[1].numArgs, 2);
    Variant r;
    ASSERT_TRUE(ctl->Run("b", {Variant::I4(6), Variant::I4(7)}, r));
    EXPECT_EQ(r.ToLong(), 42);
    // adding the same definition again redefines it rather than piling up entries
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    EXPECT_EQ(ctl->Procedures().size(), 2u);
    ctl->Reset();
    EXPECT_TRUE(ctl->Procedures().empty());
    EXPECT_FALSE(ctl->Run("a", {Variant::I4(1)}, r));
}

TEST_P(Control, EvalAndExecuteShareTheGlobalNames)
{
    ASSERT_TRUE(ctl->ExecuteStatement("x = 5"));
    Variant r;
    ASSERT_TRUE(ctl->Eval("x * 2 + Add(1, 2)", r));
    EXPECT_EQ(r.ToLong(), 13);
    EXPECT_FALSE(ctl->Eval("Add(1)", r));
    EXPECT_EQ(ctl->Error().number, LanguageError(450));
    ctl->ClearError();
    EXPECT_FALSE(ctl->Error().set);
}

TEST_P(Control, ARunawayScriptStopsAtTheTimeoutAndTheControlStaysUsable)
{
    ctl->SetTimeout(150);
    ASSERT_TRUE(ctl->AddCode(GetParam().infinite));
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    QElapsedTimer t;
    t.start();
    Variant r;
    EXPECT_FALSE(ctl->Run("main", {}, r));
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ctl->Error().number, LanguageError(scriptctl::err::Timeout));
    ASSERT_TRUE(ctl->Run("a", {Variant::I4(1)}, r));
    EXPECT_EQ(r.ToLong(), 2);
}

TEST_P(Control, AWaitForTheOperatorSpendsNoTimeAndEveryRunStopsOnRequest)
{
    // A message box answered after twice the limit: the run goes on to its end
    ctl->SetTimeout(150);
    app().onMsgBox = [](const QString&) {
        const OperatorWait waiting;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return 1;
    };
    ASSERT_TRUE(ctl->AddCode(GetParam().reentrant));
    Variant r;
    EXPECT_TRUE(ctl->Run("main", {}, r)) << ctl->Error().description.toStdString();
    EXPECT_EQ(app().log.size(), 1);

    // Without a limit the run still ends when every run is stopped (a shutdown signal)
    ctl->SetTimeout(-1);
    ASSERT_TRUE(ctl->AddCode(GetParam().infinite));
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        StopAllRuns();
    });
    QElapsedTimer t;
    t.start();
    EXPECT_FALSE(ctl->Run("main", {}, r));
    stopper.join();
    EXPECT_GE(t.elapsed(), 150);
    EXPECT_LT(t.elapsed(), 5000);
    EXPECT_EQ(ctl->Error().number, LanguageError(scriptctl::err::Timeout));
    // and the next run is not stopped
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    ASSERT_TRUE(ctl->Run("a", {Variant::I4(1)}, r));
    EXPECT_EQ(r.ToLong(), 2);
}

// Without a time limit, a script that keeps what it makes ends at its memory bound, with the
// language's "Out of memory", and names itself when its thread named it
TEST_P(Control, AScriptThatHoldsMoreThanItsMemoryBoundEnds)
{
    ctl->SetTimeout(-1);
    ctl->SetMemoryLimit(64 << 20);
    ASSERT_TRUE(ctl->AddCode(GetParam().hoarder));
    Variant r;
    {
        const RunName name("the page open script of main.yjg");
        EXPECT_FALSE(ctl->Run("main", {}, r));
    }
    EXPECT_EQ(ctl->Error().number, LanguageError(scriptctl::err::OutOfMemory)) << ctl->Error().description.toStdString();
    EXPECT_TRUE(ctl->Error().description.startsWith("Out of memory")) << ctl->Error().description.toStdString();
    // and the engine goes on
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    ASSERT_TRUE(ctl->Run("a", {Variant::I4(1)}, r));
    EXPECT_EQ(r.ToLong(), 2);
}

// A time-out and a shutdown's stop name the run; a stop is no time-out
TEST_P(Control, AStoppedRunSaysWhichAndWhy)
{
    ASSERT_TRUE(ctl->AddCode(GetParam().infinite));
    const RunName name("the page timer 1 script of main.yjg");
    Variant r;
    ctl->SetTimeout(100);
    EXPECT_FALSE(ctl->Run("main", {}, r));
    EXPECT_TRUE(ctl->Error().description.startsWith(
        "Script timed out: the page timer 1 script of main.yjg ran past its time limit of 100 ms"))
        << ctl->Error().description.toStdString();
    ctl->SetTimeout(-1);
    std::thread stopper([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        StopAllRuns();
    });
    EXPECT_FALSE(ctl->Run("main", {}, r));
    stopper.join();
    EXPECT_EQ(ctl->Error().description,
              "Script stopped: the page timer 1 script of main.yjg was running when the player was told to shut down");
}

TEST_P(Control, DeepRecursionIsReportedNotFatal)
{
    ASSERT_TRUE(ctl->AddCode(GetParam().recursion));
    ASSERT_TRUE(ctl->AddCode(GetParam().twoProcs[0]));
    Variant r;
    EXPECT_FALSE(ctl->Run("f", {Variant::I4(1)}, r));
    EXPECT_EQ(ctl->Error().number, LanguageError(scriptctl::err::OutOfStack));
    ASSERT_TRUE(ctl->Run("a", {Variant::I4(1)}, r));
    EXPECT_EQ(r.ToLong(), 2);
}

TEST_P(Control, AHostCallThatRunsAnotherScriptOfTheSameEngine)
{
    ASSERT_TRUE(ctl->AddCode(GetParam().reentrant));
    app().onMsgBox = [&](const QString&) {
        // a timer fires while the message box waits: more code, and a run, on the same engine
        EXPECT_TRUE(ctl->AddCode(GetParam().timer));
        Variant r;
        EXPECT_TRUE(ctl->Run("timer", {}, r));
        EXPECT_TRUE(ctl->Run("timer", {}, r));
        EXPECT_EQ(r.ToLong(), 2);
        EXPECT_EQ(ctl->Busy(), 1);
        return 6;
    };
    Variant r;
    ASSERT_TRUE(ctl->Run("main", {}, r)) << ctl->Error().description.toStdString();
    EXPECT_EQ(app().log, QStringList{"main 6 2"});
    EXPECT_EQ(ctl->Busy(), 0);
}

TEST_P(Control, AnEngineReleasedDuringItsOwnCallIsDeletedAfterTheCall)
{
    ASSERT_TRUE(ctl->AddCode(GetParam().selfRelease));
    const long before = appPtr->RefCount();
    ASSERT_GT(before, 1); // the engine holds the app object
    app().onRunTimer = [&] {
        CScriptControl* c = ctl;
        ctl = nullptr; // the owner closes its engines
        c->Release();
        EXPECT_GE(appPtr->RefCount(), before); // still alive: its call is running
    };
    CScriptControl* running = ctl;
    running->AddRef(); // the caller's own reference for the duration, as a view's call holds
    Variant r;
    EXPECT_TRUE(running->Run("main", {}, r));
    EXPECT_EQ(app().log, QStringList{"still running"});
    running->Release(); // now the last one
    EXPECT_EQ(appPtr->RefCount(), 1);
}

long RssKb()
{
    std::ifstream f("/proc/self/statm");
    long pages = 0, rss = 0;
    f >> pages >> rss;
    return rss * 4;
}

TEST_P(Control, ManyRunsKeepMemoryFlat)
{
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer keeps freed memory in quarantine";
#endif
    ASSERT_TRUE(ctl->AddCode(GetParam().counterProc));
    Variant r;
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(ctl->Run("bump", {}, r));
    const long before = RssKb();
    for (int i = 0; i < 100000; ++i)
        if (!ctl->Run("bump", {}, r)) FAIL() << ctl->Error().description.toStdString();
    const long afterRuns = RssKb();
    EXPECT_EQ(app().counter, 102000);
    EXPECT_LT(afterRuns - before, 16 * 1024) << "kB grown over 100,000 runs";
    // a view adds the same event code before each run: it must not pile up either
    for (int i = 0; i < 3000; ++i) {
        ASSERT_TRUE(ctl->AddCode(GetParam().counterProc));
        ASSERT_TRUE(ctl->Run("bump", {}, r));
    }
    EXPECT_EQ(ctl->Procedures().size(), 1u);
    EXPECT_LT(RssKb() - afterRuns, 16 * 1024) << "kB grown over 3,000 additions";
}

INSTANTIATE_TEST_SUITE_P(Languages, Control, ::testing::ValuesIn(kLangs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
