// The same scripts in JScript and in VBScript, run against the fixture object model, must leave
// the same state behind.
#include <gtest/gtest.h>

#include "Fixture.h"
#include "platform/scriptctl/ScriptControl.h"

using namespace fixture;
using automation::Variant;
using scriptctl::CScriptControl;

namespace {

// Holds one test's object model and control. The destructor body runs before the members are
// destroyed, so the control is released while vars, the app and the tags still exist.
struct World {
    std::map<QString, Var> vars;
    DispatchPtr appPtr = automation::MakeDispatch<App>();
    App& app = *static_cast<App*>(appPtr.get());
    DispatchPtr tag1, tag2;
    CScriptControl* ctl = nullptr;

    explicit World(const char* language)
    {
        // The keys are lower case because App lowers a name before looking it up: 'TAG1' finds
        // "tag1". The fourth value is valueType: with 4, text reads as the number to two decimals;
        // with 1, as the text last stored.
        vars["tag1"] = Var{"Tag1", 1.0, 0.0, 4, {}};
        vars["tag2"] = Var{"Tag2", 0.0, 0.0, 1, {}};
        app.vars = &vars;
        app.shapes["pump"] = std::make_unique<int>(1);
        app.shapes["valve"] = std::make_unique<int>(2);
        // VarHost keeps the bare pointer. A std::map does not move its nodes, so the pointer stays
        // valid, and Tag1.value and SetVarValue('tag1', ...) change the same Var.
        tag1 = automation::MakeDispatch<VarHost>(&vars["tag1"]);
        tag2 = automation::MakeDispatch<VarHost>(&vars["tag2"]);
        ctl = CScriptControl::Create();
        // EXPECT, not ASSERT: ASSERT returns from the function, which gtest does not support in a
        // constructor. After a failure the setup goes on.
        EXPECT_TRUE(ctl->SetLanguage(QString::fromLatin1(language)));
        ctl->SetTimeout(-1);
        // Scripts write SetVarValue and title both bare and through app, so app's members have to
        // be reachable as global names too.
        EXPECT_TRUE(ctl->AddObject("app", appPtr, true));
        EXPECT_TRUE(ctl->AddObject("Tag1", tag1, true));
        EXPECT_TRUE(ctl->AddObject("Tag2", tag2, true));
    }
    ~World() { ctl->Release(); }
    // Adds the code and runs main; false with the control's error when either fails
    bool RunMain(const QString& code)
    {
        if (!ctl->AddCode(code)) return false;
        Variant r;
        // A JScript main that declares no parameters ignores the two arguments, but VBScript
        // rejects a wrong count, so the VBScript mains declare two. The result is dropped: the
        // checks read the World.
        return ctl->Run("main", {Variant::Str("key1"), Variant::I4(0)}, r);
    }
};

// Pairs two scripts with a single check, so neither language can have expectations of its own. The
// name becomes part of the gtest name and has to be unique.
struct Case {
    const char* name;
    const char* js;
    const char* vb;
    std::function<void(World&)> check;
};

const Case kCases[] = {
    {"BareAndQualifiedNamesInAnyCase",
     "function main(strShapeKey1, shape) {\n"
     "  SetVarValue('tag1', 5);\n"
     "  app.SETVARVALUE('tag2', getvarvalue('TAG1') + 1);\n"
     "  app.counter = 7;\n"
     "  Counter = COUNTER + 1;\n"
     "  app.Log(strShapeKey1 + ':' + app.Title + ':' + title);\n"
     "}\n",
     "Sub main(strShapeKey1, shape)\n"
     "  SetVarValue \"tag1\", 5\n"
     "  APP.SetVarValue \"tag2\", GETVARVALUE(\"Tag1\") + 1\n"
     "  app.counter = 7\n"
     "  Counter = COUNTER + 1\n"
     "  app.Log strShapeKey1 & \":\" & App.Title & \":\" & title\n"
     "End Sub\n",
     [](World& w) {
         EXPECT_EQ(w.vars["tag1"].cur, 5.0);
         EXPECT_EQ(w.vars["tag2"].cur, 6.0);
         // app.counter = 7, then the bare Counter = COUNTER + 1 gives 8. Had the bare assignment
         // made a script variable instead, the host would still hold 7.
         EXPECT_EQ(w.app.counter, 8);
         EXPECT_EQ(w.app.log, QStringList{"key1:Main screen:Main screen"});
     }},
    {"VariableObjects",
     "function main() {\n"
     "  Tag1.value = 2.5;\n"
     "  Tag1.VALUE = Tag1.Value * 2;\n"
     "  Tag2.text = '42abc';\n"
     "  app.Log(Tag1.text + '|' + Tag2.Text + '|' + Tag2.value + '|' + Tag1.name);\n"
     "}\n",
     "Function main(a, b)\n"
     "  Tag1.value = 2.5\n"
     "  Tag1.VALUE = Tag1.Value * 2\n"
     "  Tag2.text = \"42abc\"\n"
     "  app.Log Tag1.text & \"|\" & Tag2.Text & \"|\" & Tag2.value & \"|\" & Tag1.name\n"
     "End Function\n",
     [](World& w) {
         EXPECT_EQ(w.vars["tag1"].cur, 5.0);
         // SetValue copies cur to prev before each write: cur goes 1, 2.5, 5, which leaves prev at
         // 2.5.
         EXPECT_EQ(w.vars["tag1"].prev, 2.5);
         EXPECT_EQ(w.vars["tag2"].text, "42abc");
         // Tag1 has type 4, so its text is the formatted 5.00; Tag2 has type 1 and returns the raw
         // text, while its value is the leading number, 42.
         EXPECT_EQ(w.app.log, QStringList{"5.00|42abc|42|Tag1"});
     }},
    {"TypedWritesOverflowIntoTheScript",
     "function main() {\n"
     "  app.SetShort(123);\n"
     "  try { app.SetShort(40000); } catch (e) { app.Log('short ' + (e.number & 0xFFFF)); }\n"
     "  try { Tag1.valueType = -32769; } catch (e) { app.Log('type ' + (e.number & 0xFFFF)); }\n"
     "  try { app.Add('abc', 1); } catch (e) { app.Log('add ' + (e.number & 0xFFFF)); }\n"
     "  app.Log('sum ' + app.Add('40', 2.4));\n"
     "}\n",
     "Sub main(a, b)\n"
     "  app.SetShort 123\n"
     "  On Error Resume Next\n"
     "  app.SetShort 40000 : app.Log \"short \" & Err.Number : Err.Clear\n"
     "  Tag1.valueType = -32769 : app.Log \"type \" & Err.Number : Err.Clear\n"
     "  app.Add \"abc\", 1 : app.Log \"add \" & Err.Number : Err.Clear\n"
     "  app.Log \"sum \" & app.Add(\"40\", 2.4)\n"
     "End Sub\n",
     [](World& w) {
         // 40000 is past the VT_I2 maximum of 32767, so the conversion fails before SetShort is
         // called and the earlier 123 remains. In the same way -32769, one below the minimum,
         // leaves valueType at 4.
         EXPECT_EQ(w.app.lastShort, 123);
         EXPECT_EQ(w.vars["tag1"].valueType, 4);
         // 6 is overflow and 13 type mismatch; JScript masks e.number to get the code VBScript has
         // in Err.Number. Add takes two VT_I4, so '40' and 2.4 become 40 and 2, together 42. The
         // parentheses keep the list's commas from splitting the macro's arguments.
         EXPECT_EQ(w.app.log, (QStringList{"short 6", "type 6", "add 13", "sum 42"}));
     }},
    {"Arrays",
     "function main() {\n"
     "  var a = [1, 2, 3.5];\n"
     "  app.Log('' + app.SumArray(a));\n"
     "  var l = app.MakeList(3);\n"
     "  app.Log(l.length + ':' + l[2]);\n"
     "}\n",
     "Sub main(a1, b1)\n"
     "  Dim a\n"
     "  a = Array(1, 2, 3.5)\n"
     "  app.Log CStr(app.SumArray(a))\n"
     "  l = app.MakeList(3)\n"
     "  app.Log (UBound(l) + 1) & \":\" & l(2)\n"
     "End Sub\n",
     [](World& w) { EXPECT_EQ(w.app.log, (QStringList{"6.5", "3:20"})); }},
    {"HandlesResolveOnlyWhileTheirObjectLives",
     "function main() {\n"
     "  var h = app.GetShape('pump');\n"
     "  app.Log(app.GetShapeName(h) + (h == app.GetShape('pump')));\n"
     "  app.RemoveShape(h);\n"
     "  app.Log('[' + app.GetShapeName(h) + '][' + app.GetShapeName(12345) + '][' + app.GetShapeName(0) + ']');\n"
     "  app.Log(app.GetShapeName(app.GetShape('valve')));\n"
     "}\n",
     "Sub main(a1, b1)\n"
     "  h = app.GetShape(\"pump\")\n"
     "  app.Log app.GetShapeName(h) & LCase(h = app.GetShape(\"pump\"))\n"
     "  app.RemoveShape h\n"
     "  app.Log \"[\" & app.GetShapeName(h) & \"][\" & app.GetShapeName(12345) & \"][\" & app.GetShapeName(0) & \"]\"\n"
     "  app.Log app.GetShapeName(app.GetShape(\"valve\"))\n"
     "End Sub\n",
     [](World& w) {
         // A second GetShape('pump') yields the same handle while the shape lives, hence true;
         // LCase evens out VBScript's "True". Once the shape is removed, its old handle names
         // nothing, like 12345 and 0, and valve is still found.
         EXPECT_EQ(w.app.log, (QStringList{"pumptrue", "[][][]", "valve"}));
         EXPECT_EQ(w.app.shapes.count("pump"), 0u);
     }},
    {"ErrorsCaughtInTheScript",
     "function main() {\n"
     "  try { app.Fail('boom'); } catch (e) { app.Log(e.description + ' ' + e.number); }\n"
     "  try { app.NoSuch(1); } catch (e) { app.Log('' + (e.number & 0xFFFF)); }\n"
     "  try { app.Add(1); } catch (e) { app.Log('' + (e.number & 0xFFFF)); }\n"
     "  try { app.Title = 'x'; } catch (e) { app.Log((e.number & 0xFFFF) + ' ' + e.description); }\n"
     "  app.Log('after');\n"
     "}\n",
     "Sub main(a1, b1)\n"
     "  On Error Resume Next\n"
     "  app.Fail \"boom\"\n"
     "  app.Log Err.Description & \" \" & Err.Number\n"
     "  Err.Clear\n"
     "  app.NoSuch 1\n"
     "  app.Log CStr(Err.Number)\n"
     "  Err.Clear\n"
     "  app.Add 1\n"
     "  app.Log CStr(Err.Number)\n"
     "  Err.Clear\n"
     "  app.Title = \"x\"\n"
     "  app.Log Err.Number & \" \" & Err.Description\n"
     "  On Error GoTo 0\n"
     "  app.Log \"after\"\n"
     "End Sub\n",
     [](World& w) {
         // -2147221503 is kFailCode, 0x80040001, read as a signed 32-bit number. 438 covers both
         // the unknown method and the write to Title, which has no setter; 450 is a wrong argument
         // count.
         EXPECT_EQ(w.app.log, (QStringList{"boom -2147221503", "438", "450", "438 Property 'Title' is read-only", "after"}));
     }},
    {"BooleansCrossAsAutomationBooleans",
     "function main() { app.Log('' + app.IsTrue(true) + app.IsTrue(0) + app.IsTrue('True')); }\n",
     "Sub main(a, b)\n app.Log LCase(CStr(app.IsTrue(True)) & app.IsTrue(0) & app.IsTrue(\"True\"))\nEnd Sub\n",
     [](World& w) { EXPECT_EQ(w.app.log, QStringList{"truefalsetrue"}); }},
};

class CrossLanguage : public ::testing::TestWithParam<std::tuple<Case, const char*>> {};

TEST_P(CrossLanguage, EndsWithTheExpectedState)
{
    const auto& [c, lang] = GetParam();
    World w(lang);
    const bool js = QString::fromLatin1(lang) == "JScript";
    const bool ok = w.RunMain(QString::fromUtf8(js ? c.js : c.vb));
    EXPECT_TRUE(ok) << w.ctl->Error().description.toStdString() << " line " << w.ctl->Error().line;
    c.check(w);
}

INSTANTIATE_TEST_SUITE_P(Scripts, CrossLanguage,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Values("JScript", "VBScript")),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param);
                         });

// An error that escapes is reported with its line in the code as the caller added it.
struct Escape {
    const char* lang;
    const char* code;
    int line;
    std::int32_t number;
    // Source text of the failing statement; an empty string leaves it unchecked, as in the JScript
    // rows.
    const char* text;
};

class EscapingErrors : public ::testing::TestWithParam<Escape> {};

TEST_P(EscapingErrors, ReportLineNumberAndText)
{
    const Escape& c = GetParam();
    World w(c.lang);
    EXPECT_FALSE(w.RunMain(QString::fromUtf8(c.code)));
    const auto& e = w.ctl->Error();
    EXPECT_TRUE(e.set);
    EXPECT_EQ(e.line, c.line);
    EXPECT_EQ(e.number, c.number);
    if (*c.text) {
        EXPECT_EQ(e.text, QString::fromUtf8(c.text));
    }
    EXPECT_EQ(w.app.log, QStringList{"before"});
}

// 99999 does not fit VT_I2, which gives overflow, 6; 1 / 0 gives 11. The code thrown by App::Fail
// is expected unchanged, without LanguageError.
INSTANTIATE_TEST_SUITE_P(
    Scripts, EscapingErrors,
    ::testing::Values(
        Escape{"JScript", "function main() {\n  app.Log('before');\n\n  app.Fail('boom');\n  app.Log('after');\n}\n", 4,
               kFailCode, ""},
        Escape{"VBScript", "Sub main(a, b)\n  app.Log \"before\"\n\n  app.Fail \"boom\"\n  app.Log \"after\"\nEnd Sub\n", 4,
               kFailCode, "app.Fail \"boom\""},
        Escape{"JScript", "function main() {\n  app.Log('before');\n  Tag1.valueType = 99999;\n}\n", 3,
               scriptctl::LanguageError(6), ""},
        Escape{"VBScript", "Sub main(a, b)\n  app.Log \"before\"\n  Tag1.valueType = 99999\nEnd Sub\n", 3,
               scriptctl::LanguageError(6), "Tag1.valueType = 99999"},
        Escape{"VBScript", "Function main(a, b)\n  app.Log \"before\"\n  x = 1 / 0\nEnd Function\n", 3,
               scriptctl::LanguageError(11), "x = 1 / 0"}));

TEST(ScriptSyntaxErrors, ReportTheLineOfTheBadCodeAndKeepEarlierProcedures)
{
    for (const char* lang : {"JScript", "VBScript"}) {
        World w(lang);
        const bool js = QString::fromLatin1(lang) == "JScript";
        ASSERT_TRUE(w.ctl->AddCode(js ? "function a() { return 1; }\n" : "Function a()\n a = 1\nEnd Function\n"));
        // The error is on the third line, after a blank one that counts too. Lines are numbered
        // within this AddCode alone, so the code added above does not shift the result.
        EXPECT_FALSE(w.ctl->AddCode(js ? "var x = 1;\n\nx = x + ;\n" : "x = 1\n\nx = x + \n"));
        EXPECT_EQ(w.ctl->Error().line, 3) << lang;
        EXPECT_EQ(w.ctl->Error().number, scriptctl::LanguageError(1002)) << lang;
        ASSERT_EQ(w.ctl->Procedures().size(), 1u) << lang;
        Variant r;
        EXPECT_TRUE(w.ctl->Run("a", {}, r));
        EXPECT_EQ(r.ToLong(), 1);
    }
}

} // namespace

#include "platform/automation/ProgIdRegistry.h"

namespace {

TEST(ProgIdObjects, ScriptsCreateObjectsOfRegisteredFactoriesOnly)
{
    // Static, because the factory below captures nothing and still uses vars by name.
    static std::map<QString, Var> vars;
    vars["x"] = Var{"x", 4.5, 0, 4, {}};
    automation::ProgIdRegistry::Global().Register("Quillmark.TestApp", [] {
        DispatchPtr p = automation::MakeDispatch<App>();
        // GetVarValue follows vars without a check, so the factory sets it before a script gets
        // the object.
        static_cast<App*>(p.get())->vars = &vars;
        return p;
    });
    struct Row {
        const char* lang;
        const char* good;
        const char* bad;
    };
    // The JScript row spells the ProgID in lower case, so the lookup has to ignore case. Its two
    // statements evaluate to the value of the last one, 4.5.
    const Row rows[] = {
        {"JScript", "var o = new ActiveXObject('quillmark.testapp'); o.GetVarValue('x')", "new ActiveXObject('Scripting.FileSystemObject')"},
        {"VBScript", "CreateObject(\"Quillmark.TestApp\").GetVarValue(\"x\")", "CreateObject(\"Scripting.FileSystemObject\")"},
    };
    for (const auto& r : rows) {
        World w(r.lang);
        Variant v;
        ASSERT_TRUE(w.ctl->Eval(r.good, v)) << w.ctl->Error().description.toStdString();
        EXPECT_EQ(v.ToDouble(), 4.5);
        EXPECT_FALSE(w.ctl->Eval(r.bad, v));
        // 429 is the error for an object that cannot be created, expected here for a ProgID that
        // has no registered factory.
        EXPECT_EQ(w.ctl->Error().number, scriptctl::LanguageError(429)) << r.lang;
    }
    // The registry is shared by the whole process, so the entry is removed to keep it out of other
    // tests.
    automation::ProgIdRegistry::Global().Unregister("Quillmark.TestApp");
}

} // namespace
