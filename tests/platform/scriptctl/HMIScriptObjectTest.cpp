// The player's engine wrapper over the script control, as the screen view drives it.
#include <gtest/gtest.h>

#include <QDir>
#include <cstdio>

#include "Fixture.h"
#include "platform/codepage/CodePage.h"
#include "platform/scriptctl/HMIScriptObject.h"

using automation::Variant;

namespace {

TEST(HMIScriptObject, NewEngineIsJScriptWithNoProceduresAndNoEvent)
{
    CHMIScriptObject e;
    EXPECT_EQ(e.GetLanguage(), "JScript");
    EXPECT_EQ(e.GetProcedureCount(), 0);
    EXPECT_EQ(e.m_nEventId, -1);
    EXPECT_EQ(e.GetErrorString(), "");
}

TEST(HMIScriptObject, ProceduresInOrderAndExactLookup)
{
    for (const char* lang : {"JScript", "VBScript"}) {
        CHMIScriptObject e;
        e.SetLanguage(lang);
        const bool js = CString(lang) == "JScript";
        ASSERT_TRUE(e.AddScript(js ? "function a() {}\n" : "Sub a()\nEnd Sub\n"));
        // The two AddScript calls add up: main joins a in the same engine, and the order of adding
        // is the order of the list.
        ASSERT_TRUE(e.AddScript(js ? "function main(strShapeKey1, shape) { return shape + 1; }\n"
                                   : "Function main(strShapeKey1, shape)\n\n main = shape + 1\nEnd Function\n"));
        ASSERT_EQ(e.GetProcedureCount(), 2) << lang;
        EXPECT_EQ(e.GetProcedureName(0), "a");
        EXPECT_EQ(e.GetProcedureName(1), "main");
        // An index outside 0 to 1 gives an empty name rather than a failure.
        EXPECT_EQ(e.GetProcedureName(2), "");
        EXPECT_EQ(e.GetProcedureName(-1), "");
        // The lookup is case-sensitive in both languages, even though VBScript itself treats Main
        // and main as one name.
        EXPECT_EQ(e.FindProcedure("Main"), "");
        EXPECT_EQ(e.FindProcedure("main"), "main");
        // the view's call: two variants, the key as text and the shape handle as I4
        CHMISafeArray args;
        // One dimension, starting at index 0, with two elements; shape is the second, so main
        // returns 41 + 1 = 42.
        args.Create(VT_VARIANT, 1, 0, 2);
        args.PutElement(0, Variant::Str("pump"));
        args.PutElement(1, Variant::I4(41));
        Variant r;
        ASSERT_TRUE(e.RunProcedure("main", args.GetSafeArray(), r)) << lang;
        EXPECT_EQ(r.ToLong(), 42);
        EXPECT_FALSE(e.RunProcedure("Main", args.GetSafeArray(), r));
        EXPECT_EQ(e.GetErrorString(), ""); // a name the code does not define never reaches the control
        e.ResetEngine();
        EXPECT_EQ(e.GetProcedureCount(), 0);
    }
}

TEST(HMIScriptObject, ErrorLineIsBuiltOnceThenCleared)
{
    CHMIScriptObject e;
    e.SetLanguage("VBScript");
    ASSERT_TRUE(e.AddScript("Sub main(a, b)\n x = 1\n y = x / 0\nEnd Sub\n"));
    CHMISafeArray args;
    // The elements are left unset because main does not use them, but their number has to match
    // its two parameters.
    args.Create(VT_VARIANT, 1, 0, 2);
    Variant r;
    EXPECT_FALSE(e.RunProcedure("main", args.GetSafeArray(), r));
    // The line is put together from the description, the statement's source text and its line
    // number, counted from the start of the added code. Reading it clears it, so the second call
    // returns an empty string.
    EXPECT_EQ(e.GetErrorString(), "Error: Division by zero, y = x / 0; in line 3");
    EXPECT_EQ(e.GetErrorString(), "");
}

TEST(HMIScriptObject, TheLanguagesOwnDialogsAreRefused)
{
    // the wrapper allows scripts no user interface of the language itself
    CHMIScriptObject e;
    e.SetLanguage("VBScript");
    ASSERT_TRUE(e.AddScript("Function main(a, b)\n main = InputBox(\"Level?\")\nEnd Function\n"
                            "Function other(a, b)\n MsgBox \"hi\"\nEnd Function\n"));
    CHMISafeArray args;
    args.Create(VT_VARIANT, 1, 0, 2);
    Variant r;
    EXPECT_FALSE(e.RunProcedure("main", args.GetSafeArray(), r));
    EXPECT_EQ(e.GetErrorString(), "Error: Permission denied, main = InputBox(\"Level?\"); in line 2");
    EXPECT_FALSE(e.RunProcedure("other", args.GetSafeArray(), r));
    EXPECT_EQ(e.GetErrorString(), "Error: Permission denied, MsgBox \"hi\"; in line 5");
}

TEST(HMIScriptObject, LongErrorLinesAreCutTo256BytesButNotThroughACharacter)
{
    struct Row {
        const char* page;
        const char* word; // UTF-8
        int bytesPerChar;
    };
    // One character takes one byte in the first code page and two in the second, so only the GBK
    // row can have a character straddling the 256-byte limit.
    const Row rows[] = {{"windows-1252", "x", 1}, {"GBK", "\xe6\xb0\xb4", 2}}; // U+6C34
    for (const auto& row : rows) {
        ASSERT_TRUE(SetProjectCodePage(row.page));
        // With 20 characters the line fits in both code pages; with 300 it is too long in both.
        for (int len : {20, 300}) {
            CHMIScriptObject e;
            e.SetLanguage("VBScript");
            QString msg;
            for (int i = 0; i < len; ++i) msg += QString::fromUtf8(row.word);
            // Err.Raise stands outside a procedure, so it runs, and fails, while the code is being
            // added.
            const CString code = FromQString(QStringLiteral("Err.Raise 1000, \"src\", \"%1\"").arg(msg));
            EXPECT_FALSE(e.AddScript(code));
            const CString line = e.GetErrorString();
            const QString back = ToQString(line);
            // The message appears twice in the line: once as the description and once inside the
            // quoted statement.
            const QString full = QStringLiteral("Error: %1, %2; in line 1").arg(msg, ToQString(code));
            // The limit applies to bytes in the project code page, not to characters, hence the
            // conversion before measuring.
            if (FromQString(full).GetLength() <= 256) {
                EXPECT_EQ(back, full) << row.page;
            } else {
                EXPECT_LE(line.GetLength(), 256);
                // At most the one character that did not fit may be lost: exactly 256 bytes for
                // windows-1252, 255 or 256 for GBK.
                EXPECT_GT(line.GetLength(), 256 - row.bytesPerChar);
                EXPECT_TRUE(full.startsWith(back)) << row.page; // whole characters only
            }
        }
    }
    // The code page is a project-wide setting, so it is put back for the tests that follow.
    SetProjectCodePage("windows-1252");
}

TEST(HMIScriptObject, ScriptFilesAndStatements)
{
    QDir().mkpath(QM_TEST_OUTPUT_DIR);
    const std::string path = std::string(QM_TEST_OUTPUT_DIR) + "/hmiscript.js";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_TRUE(f);
    std::fputs("var loaded = 3;\nfunction twice(x) { return 2 * x; }\n", f);
    std::fclose(f);
    CHMIScriptObject e;
    // A file that cannot be opened gives false and leaves the engine usable for the load below.
    EXPECT_FALSE(e.LoadScriptFile((path + ".missing").c_str()));
    ASSERT_TRUE(e.LoadScriptFile(path.c_str()));
    EXPECT_EQ(e.FindProcedure("twice"), "twice");
    // Statements share the global names of the loaded file: loaded goes from 3 to twice(3) = 6,
    // which Eval reads back.
    EXPECT_TRUE(e.ExecuteStatement("loaded = twice(loaded);"));
    EXPECT_TRUE(e.SetTimeout(-1));
    Variant r;
    ASSERT_TRUE(e.Control()->Eval("loaded", r));
    EXPECT_EQ(r.ToLong(), 6);
}

} // namespace

namespace {

// The owner deletes the wrapper from inside a host call of its own script (a script that adds
// a variable makes the view close its engines): the call returns normally.
TEST(HMIScriptObject, DeletedFromInsideItsOwnRun)
{
    for (const char* lang : {"JScript", "VBScript"}) {
        // Covers both ways into a script: code that runs while it is being added, and a procedure
        // called later.
        for (bool duringAdd : {false, true}) {
            std::map<QString, fixture::Var> vars;
            fixture::DispatchPtr appPtr = automation::MakeDispatch<fixture::App>();
            auto& app = *static_cast<fixture::App*>(appPtr.get());
            app.vars = &vars;
            auto* e = new CHMIScriptObject;
            e->SetLanguage(lang);
            ASSERT_TRUE(e->AddObject("app", appPtr.get(), TRUE));
            // e is captured by reference and set to null, so the check after the call can tell
            // that the hook ran. When the host call returns, AddScript or RunProcedure is still on
            // the stack of a deleted wrapper and may no longer touch its members.
            app.onRunTimer = [&] {
                delete e;
                e = nullptr;
            };
            const bool js = CString(lang) == "JScript";
            const char* code = js ? "function main() { app.RunTimer(); app.Log('after'); }\n"
                                  : "Sub main()\n app.RunTimer\n app.Log \"after\"\nEnd Sub\n";
            const char* immediate = js ? "app.RunTimer(); app.Log('after');\n" : "app.RunTimer\napp.Log \"after\"\n";
            if (duringAdd) {
                EXPECT_TRUE(e->AddScript(immediate));
            } else {
                ASSERT_TRUE(e->AddScript(code));
                CHMISafeArray args;
                // No elements, because this main takes no parameters.
                args.Create(VT_VARIANT, 1, 0, 0);
                Variant r;
                EXPECT_TRUE(e->RunProcedure("main", args.GetSafeArray(), r));
            }
            EXPECT_EQ(e, nullptr);
            // The script has to run on to its end even though its owner is gone.
            EXPECT_EQ(app.log, QStringList{"after"}) << lang;
            // The one reference left is appPtr's own; a control still alive would hold another.
            EXPECT_EQ(appPtr->RefCount(), 1) << lang; // the control is gone with its objects
        }
    }
}

} // namespace
