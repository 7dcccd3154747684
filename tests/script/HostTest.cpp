// The script objects called directly and from scripts: dispatch positions, variable objects,
// the app entries on variables, timers and users, and xmain's users, rights, files and shell.
#include "Support.h"

#include "platform/automation/HandleRegistry.h"
#include "platform/codepage/CodePage.h"
#include "script/ObjectErrors.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <thread>

using namespace scripttest;
using automation::CallByName;
using automation::ExcepInfo;
using automation::Variant;

namespace {

// Calls the app and xmain objects and the variable object directly, by member name or through
// whole script runs, and checks results, error codes, variables, messages and the event log. Tests
// that need a project build their own, so its variables, users and events start afresh. One helper
// makes the call and hands back the result with the error details if wanted; another turns the
// event log into short texts to compare. Order matters within a test: logins, failed passwords and
// events add up, and later checks count on them.
Variant Call(automation::IDispatch& obj, const char* name, std::vector<Variant> args, HRESULT* hr = nullptr,
             ExcepInfo* ex = nullptr)
{
    Variant r;
    const HRESULT h = CallByName(&obj, QString::fromLatin1(name), DISPATCH_METHOD, args, &r, ex);
    // A caller that passes no hr learns of a failed call by its result alone.
    if (hr) *hr = h;
    return r;
}

// Joins each event as name|description in log order, so a whole log can be compared with plain
// texts. It works on one copy of the list, which events added later do not change.
std::vector<CString> EventTexts(CQuillmarkApp& app)
{
    std::vector<CString> out;
    const CHMIEventArray ev = app.GetEventsCopy();
    for (int i = 0; i < ev.GetSize(); ++i) out.push_back(ev.ElementAt(i).m_strName + "|" + ev.ElementAt(i).m_strDescription);
    return out;
}

TEST(DispatchMaps, EntriesKeepTheirPositions)
{
    CHMIScriptMethodHost app;
    CHMIApplicationHostObj xmain;
    // Scripts bind by position, so an entry put in or taken out would shift the numbers after it.
    // The total also covers entries that are not sampled below.
    EXPECT_EQ(CHMIScriptMethodHost::Map().Entries().size(), 598u);
    EXPECT_EQ(CHMIApplicationHostObj::Map().Entries().size(), 167u);
    // The samples hold the first and the last position, 1 and 598, and one name in two letter
    // cases that must give the same number.
    const std::pair<const char*, DISPID> appIds[] = {
        {"Test", 1},          {"GetTotalSelect", 200},   {"gettotalselect", 200}, {"ConvertToMapLog", 520},
        {"GetVarValue", 531}, {"CloseThisDialog", 538},  {"ShowYjgInDialog", 539}, {"ShowHistoryReport", 553},
        {"UpdatePlayer", 565}, {"GetTagValue", 585},     {"DeleteTagWithId", 592}, {"msgbox", 595},
        {"PrintScreen", 598},
    };
    for (const auto& [name, id] : appIds) {
        DISPID got = 0;
        EXPECT_EQ(app.GetIDsOfNames(QString::fromLatin1(name), got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
    const std::pair<const char*, DISPID> xmainIds[] = {
        {"QZSetDefaultFontFaceName1", 1}, {"CenterPage", 90}, {"TestMsg", 91},        {"SelectScreen", 122},
        {"SQLConnect", 123},              {"SQLRemoveDSN", 161}, {"GETUSERTYPE", 167},
    };
    for (const auto& [name, id] : xmainIds) {
        DISPID got = 0;
        EXPECT_EQ(xmain.GetIDsOfNames(QString::fromLatin1(name), got), S_OK) << name;
        EXPECT_EQ(got, id) << name;
    }
}

TEST(DispatchMaps, EntriesNotInThisPlayerRaiseAnErrorNamingThem)
{
    Project p(false);
    // Every entry of app answers now; xmain still has one that this system cannot carry out
    HRESULT hr = S_OK;
    ExcepInfo ex;
    Call(p.view->Xmain(), "RegisterOCX", {Variant("x.ocx")}, &hr, &ex);
    // The call reports the general exception code; the actual reason is in the scode and the
    // description.
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_EQ(ex.scode, scripterrors::kNotAvailable);
    EXPECT_TRUE(ex.description.contains(QStringLiteral("xmain.RegisterOCX")));
}

TEST(VariableObject, WritesByValueType)
{
    Project p(false);
    CHMIVarHost h;
    // The same object is bound to b1, t1 and i1 in turn, and a write goes to the variable bound at
    // that time.
    h.SetTag(p.Var("b1"));
    h.SetValue(0.5);
    // 0.5 counts as true, although cutting it to a whole number would give 0.
    EXPECT_EQ(p.Var("b1")->m_value.m_bValue, 1);
    EXPECT_EQ(p.Var("b1")->dCurValue, 1.0);
    h.SetValue(-3);
    // -3 is stored as 0, so being nonzero is not enough to count as true here.
    EXPECT_EQ(p.Var("b1")->m_value.m_bValue, 0);
    EXPECT_EQ(p.Var("b1")->dCurValue, 0.0);
    // Each write moves the old current value here, in this case the 1 from the first write.
    EXPECT_EQ(p.Var("b1")->dPrevValue, 1.0);

    h.SetTag(p.Var("t1"));
    h.SetValue(12.7);
    EXPECT_EQ(p.Var("t1")->m_value.m_strValue, "Text12");
    // The current value keeps the number as written, while the text holds its whole part.
    EXPECT_EQ(p.Var("t1")->dCurValue, 12.7);
    // A text variable is read through its text, not its current value: Text12 does not begin with
    // a number and gives 0, not 12.7.
    EXPECT_EQ(h.GetValue(), 0.0);
    h.SetText("42abc");
    EXPECT_EQ(p.Var("t1")->dCurValue, 42.0);
    EXPECT_EQ(h.GetValue(), 42.0);
    EXPECT_EQ(h.GetText(), "42abc");

    h.SetTag(p.Var("i1"));
    h.SetText("3.99");
    EXPECT_EQ(p.Var("i1")->m_value.m_nValue, 3);
    EXPECT_EQ(p.Var("i1")->dCurValue, 3.99);
    // The text comes from the current value, not from the stored 3.
    EXPECT_EQ(h.GetText(), "3.99");
    h.SetTagType(-1);
    EXPECT_EQ(p.Var("i1")->m_varType, -1);
    EXPECT_TRUE(h.GetHasRight()); // zone -1

    p.Var("i1")->m_nSafetyZone = 3;
    EXPECT_FALSE(h.GetHasRight()); // Admin has areas 1 and 2
    p.Var("i1")->m_nSafetyZone = 2;
    EXPECT_TRUE(h.GetHasRight());

    // An object never bound to a variable drops writes without an error and answers 0, an empty
    // text and no right.
    CHMIVarHost unbound;
    unbound.SetValue(5);
    EXPECT_EQ(unbound.GetValue(), 0.0);
    EXPECT_EQ(unbound.GetText(), "");
    EXPECT_FALSE(unbound.GetHasRight());
}

// Every script write of a number or text stores under the engine lock, as the operator's
// writes do: while another thread holds the lock (the scan tick writing variables), a script's
// write waits for it and lands after it, never beside it.
TEST(AppVariables, ScriptWritesWaitForTheEngineLock)
{
    Project p(true);
    p.Var("n1")->dCurValue = 1.0;
    // Set after the thread has taken the lock. The main thread waits for it, so the script cannot
    // start before the lock is held.
    std::atomic<bool> held{false};
    // Starts at -1, a value no write here gives, so a read that never happened would show.
    std::atomic<double> seenWhileHeld{-1.0};
    std::thread scanTick([&] {
        std::lock_guard<CHMICriticalSection> lock(p.app.GetVarLock());
        held = true;
        // The script below runs meanwhile; a write beside the lock would show here
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // Read while the lock is still held; a script write that had not waited would have left 5
        // or 6 here by now.
        seenWhileHeld = p.Var("n1")->dCurValue;
    });
    while (!held) std::this_thread::yield();
    ASSERT_EQ(p.view->Run("SetDRTag \"n1\", 5\r\nn1.value = 6\r\nSetDGTag \"g1\", 7"), CHMIScriptEngine::EventRan)
        << p.view->lastError.GetString();
    // The thread must have ended before the value it saw is checked.
    scanTick.join();
    EXPECT_EQ(seenWhileHeld.load(), 1.0);
    EXPECT_EQ(p.Var("n1")->dCurValue, 6.0);
    // The 5 from SetDRTag was stored before the 6 from the variable object, so both writes landed,
    // and in the script's order.
    EXPECT_EQ(p.Var("n1")->dPrevValue, 5.0);
}

TEST(AppVariables, ReadsAndTagEntries)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    // Sets the stored field alone; the read that follows has to bring the current value up to it.
    p.Var("b1")->m_value.m_bValue = 1;
    EXPECT_EQ(a.GetVarValue(" B1 "), 1.0);
    EXPECT_EQ(p.Var("b1")->dCurValue, 1.0);
    // An int is given with two decimals, a bool as a plain 1.
    EXPECT_EQ(a.GetVarValue2("i1"), "5.00");
    EXPECT_EQ(a.GetVarValue2("b1"), "1");
    EXPECT_EQ(a.GetVarValue("t1"), 12.0);
    // The read answered 12, but for a text variable it does not touch the current value.
    EXPECT_EQ(p.Var("t1")->dCurValue, 0.0);
    EXPECT_EQ(p.Var("t1")->m_value.m_strValue, "12abc");

    // SetSRTag on an int variable stores the text's number by type; current follows
    p.Var("i1")->dCurValue = 5;
    Call(a, "SetSRTag", {Variant("7"), Variant("8.5")});
    Call(a, "SetSRTag", {Variant("i1"), Variant("8.5")});
    EXPECT_EQ(p.Var("i1")->m_value.m_nValue, 8);
    EXPECT_EQ(p.Var("i1")->dCurValue, 8.5);
    EXPECT_EQ(p.Var("i1")->dPrevValue, 5.0);
    // kinds
    Call(a, "SetDGTag", {Variant("n1"), Variant::R8(4)});
    // SetDGTag does not write n1, which is a variable of the other kind.
    EXPECT_EQ(p.Var("n1")->dCurValue, 0.0);
    Call(a, "SetDRTag", {Variant("g1"), Variant::R8(4)});
    // SetDRTag by name does reach g1, unlike SetDGTag with n1 above.
    EXPECT_EQ(p.Var("g1")->dCurValue, 4.0);
    Call(a, "SetDRTagExt", {Variant::I4(2001), Variant::R8(6)});
    // The entry that takes a number is stricter than the one by name: g1 keeps the 4 from before.
    EXPECT_EQ(p.Var("g1")->dCurValue, 4.0);
    // handles
    const long size = Call(a, "GetTagSize", {}).ToLong();
    // Indexes run from 0 to the size minus 1; the size itself gives handle 0.
    EXPECT_EQ(Call(a, "GetTagAt", {Variant::I4(size)}).ToLong(), 0);
    EXPECT_EQ(Call(a, "GetTagName", {Variant::I4(0)}).ToString(), "");
    // A number that was never given out as a handle is answered with an empty text, just as 0 is.
    EXPECT_EQ(Call(a, "GetTagName", {Variant::I4(12345)}).ToString(), "");
    const long h = Call(a, "GetTagAt", {Variant::I4(0)}).ToLong();
    EXPECT_EQ(Call(a, "GetTagName", {Variant::I4(h)}).ToString(), "n1");
    // a variable handle is no shape handle
    EXPECT_EQ(Call(a, "GetShapeID", {Variant::I4(h)}).ToLong(), 0);
    // a deleted variable's handle names nothing
    Call(a, "DeleteTagWithName", {Variant("n1")});
    // The handle was taken while n1 existed. After the delete it must resolve to nothing and not
    // to the old address.
    EXPECT_EQ(Call(a, "GetTagName", {Variant::I4(h)}).ToString(), "");
    EXPECT_EQ(Call(a, "GetTagValue", {Variant::I4(h)}).ToDouble(), 0.0);
}

// A deleted variable's address stays nowhere: expressions that name it (in a member parser or
// an extra one, made while the members were busy) find no value, and the scan tick no longer
// steps it as a simulated variable.
TEST(AppVariables, ADeletedVariableLeavesTheExpressionsAndTheScanTick)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    // Flag and value are set before the lists are prepared and the parsers bound, so expressions
    // can find n3 with its 41.
    p.Var("n3")->ExpTag = TRUE;
    p.Var("n3")->m_value = QZ_VALUE(41.0);
    for (const char* name : {"n1", "n2"}) {
        CParamObj* v = p.Var(name);
        v->m_bCycle = TRUE;
        // With a step of 1 and a maximum of 100, a scan tick adds 1 to the variable, which the
        // last check counts on.
        v->m_nEachCycle = 1;
        v->m_dMax = 100;
    }
    p.app.PrepareVariableLists();
    p.app.BindVariablesInAllParsers();

    // Evaluates a text and returns the success flag with the value. With membersBusy it first
    // claims the free member parsers, so the work has to go to an extra parser. The claimed ones
    // are released before it returns, or later evaluations would find them busy.
    auto evaluate = [&](const char* text, bool membersBusy) {
        std::vector<HMICalcParser*> held;
        for (HMICalcParser& parser : p.app.m_parsers)
            if (membersBusy && parser.TryClaim()) held.push_back(&parser);
        double d = -1.0;
        const bool ok = p.app.EvaluateExpression(text, &d);
        for (HMICalcParser* parser : held) parser->Release();
        return std::pair(ok, d);
    };
    EXPECT_EQ(evaluate("n3 + 1", false), std::pair(true, 42.0));
    EXPECT_EQ(evaluate("n3 * 2", true), std::pair(true, 82.0));
    // The busy evaluation made one extra parser and the free one needed none. This parser knows n3
    // as well and must forget it on the delete.
    ASSERT_EQ(p.app.GetExtraParserCount(), 1u);

    Call(a, "DeleteTagWithName", {Variant("n3")});
    Call(a, "DeleteTagWithName", {Variant("n2")});
    // Compared with a name that never existed instead of a fixed result: a deleted variable must
    // behave exactly like an unknown one.
    EXPECT_EQ(evaluate("n3 + 1", false), evaluate("no_such_name + 1", false));
    EXPECT_EQ(evaluate("n3 * 2", true), evaluate("no_such_name * 2", true));

    const double before = p.Var("n1")->dCurValue;
    p.app.ScanTimerTick();
    // n1 still goes up by its step of 1, so the tick really ran with n2 taken out beside it.
    EXPECT_EQ(p.Var("n1")->dCurValue, before + 1);
}

TEST(AppVariables, CountersTimersAndTheUnboundObject)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    p.app.app_step = 70000.0;
    // 70000 does not fit the 16-bit result, and the low 16 bits remain: 70000 - 65536 = 4464.
    EXPECT_EQ(Call(a, "GetAppTimerCount", {}).ToLong(), 4464);
    Call(a, "SetAppTimerCount", {Variant::I2(-5)});
    // A negative count is taken as it is.
    EXPECT_EQ(p.app.app_step, -5.0);
    p.view->timer1Step = 7.0;
    EXPECT_EQ(Call(a, "GetCurTimerStep1", {}).ToLong(), 7);
    Call(a, "SetCurTimerStep1", {Variant::I2(60)});
    EXPECT_EQ(p.view->timer1Step, 60.0);
    Call(a, "LockUpdate", {Variant::Bool(true)});
    EXPECT_TRUE(Call(a, "IsLockUpdate", {}).ToBool());

    CHMIScriptMethodHost loose; // made by the class factory: never bound
    loose.SetApplication(&p.app);
    EXPECT_FALSE(Call(loose, "AddGTag", {Variant("z"), Variant::I4(0), Variant::I2(4), Variant::R8(1)}).ToBool());
    EXPECT_EQ(p.Var("z"), nullptr);
    Call(loose, "SetGVarValue", {Variant("g1"), Variant::R8(3)});
    // The write is dropped because no view is bound, even though the application is set.
    EXPECT_EQ(p.Var("g1")->dCurValue, 0.0);
    EXPECT_EQ(Call(loose, "GetCurTimerStep1", {}).ToLong(), 0);
    EXPECT_FALSE(Call(loose, "IsLockUpdate", {}).ToBool());
    // run-time entries work unbound
    EXPECT_EQ(Call(loose, "GetVarValue", {Variant("i1")}).ToDouble(), 5.0);
}

TEST(AppUsers, LogonWithReportsEveryOutcomeAndLogsEveryLogin)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    CUserObj* admin = p.app.GetCurrentUser();
    Call(a, "LogonWith", {Variant("Oper"), Variant("wrong")});
    EXPECT_EQ(p.host.messages.back(), "The password is not right, please correct it!");
    // A failed login leaves the present user logged on.
    EXPECT_EQ(p.app.GetCurrentUser(), admin);
    Call(a, "LogonWith", {Variant("oper"), Variant("op")});
    // LogonWith takes the name in its exact letter case, so oper is unknown although Oper exists.
    EXPECT_EQ(p.host.messages.back(), "This is a not exist user, please correct it!");
    Call(a, "LogonWith", {Variant("Oper"), Variant("op")});
    EXPECT_EQ(p.host.messages.back(), "New user login in!");
    EXPECT_EQ(p.app.GetCurrentUserName(), "Oper");
    const auto events = EventTexts(p.app);
    // One event for each of the three attempts, the unknown name included.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "login|Login failed for Oper");
    EXPECT_EQ(events[2], "login|Login withOper");
    // The password that was tried must not appear in the log.
    for (const auto& e : events) EXPECT_EQ(e.Find("wrong"), -1);
}

TEST(XmainUsers, ChangesNeedAnAdministrator)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    // Oper is logged on first, so the refusals below depend on who is logged on. The last entry
    // even passes Admin's right password and is still refused.
    Call(x, "LoginExt", {Variant("Oper"), Variant("op")});
    ASSERT_EQ(p.app.GetCurrentUserName(), "Oper");
    const std::pair<const char*, std::vector<Variant>> gated[] = {
        {"AddNewUser", {Variant("eve"), Variant("pw"), Variant(""), Variant("1")}},
        {"ChangeUserPassword", {Variant("Admin"), Variant("x")}},
        {"SetUserType", {Variant("Oper"), Variant::I2(9)}},
        {"SetUserTrueName", {Variant("Admin"), Variant("x")}},
        {"DelUser", {Variant("Admin")}},
        {"SaveProject", {}},
        {"ChangeUserPassEx", {Variant("Admin"), Variant("Adm1n"), Variant("x")}}, // another user's
    };
    for (const auto& [name, args] : gated) {
        HRESULT hr = S_OK;
        ExcepInfo ex;
        Call(x, name, args, &hr, &ex);
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << name;
        EXPECT_EQ(ex.scode, scripterrors::kPermissionDenied) << name;
    }
    // Still the two users from the start: eve was not added and Admin was not deleted.
    EXPECT_EQ(p.app.m_pWorkSpace->m_Users.size(), 2u);
    EXPECT_EQ(p.app.m_pWorkSpace->FindUser("Admin")->m_strPassword, "Adm1n");
    EXPECT_EQ(p.app.m_pWorkSpace->FindUser("Oper")->m_nType, 0);
    // SaveProject was refused before it wrote a file.
    EXPECT_FALSE(QFile::exists(p.dir + "/project.dat"));

    Call(x, "LoginExt", {Variant("Admin"), Variant("Adm1n")});
    Call(x, "AddNewUser", {Variant("eve"), Variant("pw"), Variant("ignored"), Variant("1@3@x@7")});
    CUserObj* eve = p.app.m_pWorkSpace->FindUser("eve");
    ASSERT_NE(eve, nullptr);
    // The text of areas is split at each @, and a part that is not a number becomes 0: 1@3@x@7
    // gives 1, 3, 0, 7.
    EXPECT_EQ(eve->m_arrAreas, (std::vector<int>{1, 3, 0, 7}));
    EXPECT_EQ(eve->m_strPassword, "pw");
}

// Every entry that takes a password spends the same attempts: one wrong guess through each
// locks the user, and then the right password is refused by all of them
TEST(XmainUsers, EveryPasswordCheckCountsTowardOneLockout)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    CHMIScriptMethodHost& a = p.view->App();
    CUserObj* admin = p.app.m_pWorkSpace->FindUser("Admin");
    // Four tries for four entries: one wrong guess through each locks the user if they share a
    // counter. With a counter per entry, none would reach 4.
    admin->m_nMaxLoginTries = 4;
    struct Entry {
        const char* name;
        std::function<bool(const char* password)> call;
    };
    const Entry entries[] = {
        {"CheckPassword", [&](const char* pw) { return Call(x, "CheckPassword", {Variant("admin"), Variant(pw)}).ToBool(); }},
        {"ChangeUserPassEx",
         [&](const char* pw) { return Call(x, "ChangeUserPassEx", {Variant("Admin"), Variant(pw), Variant("x")}).ToBool(); }},
        {"LoginExt", [&](const char* pw) { return Call(x, "LoginExt", {Variant("Admin"), Variant(pw)}).ToBool(); }},
        {"LogonWith",
         [&](const char* pw) {
             Call(a, "LogonWith", {Variant("Admin"), Variant(pw)});
             // LogonWith is judged by its message, the last one shown, so that it can stand beside
             // the entries that answer true or false.
             return p.host.messages.back() == "New user login in!";
         }},
    };
    for (const Entry& e : entries) {
        // Checked ahead of each guess, so the lock must come with the fourth and not sooner.
        EXPECT_FALSE(p.app.IsLoginLocked("Admin")) << e.name;
        EXPECT_FALSE(e.call("guess")) << e.name;
    }
    EXPECT_TRUE(p.app.IsLoginLocked("Admin"));
    // The right password this time; the lock has to win over it in each entry.
    for (const Entry& e : entries) EXPECT_FALSE(e.call("Adm1n")) << e.name;
    EXPECT_EQ(p.host.messages.back(), CQuillmarkApp::kLockedOutText);
    EXPECT_EQ(admin->m_strPassword, "Adm1n");
    // Refusals during the lockout do not raise the count: it is 4 after eight attempts.
    EXPECT_EQ(p.app.GetFailedLogins("Admin"), 4);

    // each refusal is an event, the ones after the lockout say so; no password is written
    const auto events = EventTexts(p.app);
    // Four wrong guesses and four refusals of the right password.
    ASSERT_EQ(events.size(), 8u);
    for (size_t i = 0; i < events.size(); ++i) {
        // Events 0 to 3 are the guesses, 4 to 7 the refusals after the lockout. The fourth guess
        // says (now locked), which does not contain the text (locked).
        EXPECT_EQ(events[i].Find("(locked)") >= 0, i >= 4) << events[i].GetString();
        EXPECT_EQ(events[i].Find("guess"), -1);
        EXPECT_EQ(events[i].Find("Adm1n"), -1);
    }
    EXPECT_NE(events[3].Find("(now locked)"), -1) << events[3].GetString();
    // the other user is not affected
    EXPECT_TRUE(Call(x, "CheckPassword", {Variant("Oper"), Variant("op")}).ToBool());
}

TEST(XmainUsers, DeletingTheLoggedOnUserLogsItOff)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    // The name is found in any letter case. Admin is the user logged on, and an administrator may
    // delete that user too.
    EXPECT_TRUE(Call(x, "DelUser", {Variant("admin")}).ToBool());
    // The delete has to clear the current user as well, or the application would go on naming a
    // user that no longer exists.
    EXPECT_EQ(p.app.GetCurrentUser(), nullptr);
    EXPECT_EQ(Call(x, "GetLogonUserName", {}).ToString(), "");
    EXPECT_EQ(p.app.m_pWorkSpace->FindUser("Admin"), nullptr);
}

TEST(XmainUsers, LoginsPagesAndShapeRights)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    EXPECT_FALSE(Call(x, "LoginExt", {Variant("admin"), Variant("Adm1n")}).ToBool()); // exact name
    EXPECT_TRUE(Call(x, "CheckPassword", {Variant("admin"), Variant("Adm1n")}).ToBool());
    // ChangeUserPassEx wants the old password of the named user even when an administrator is
    // logged on.
    EXPECT_FALSE(Call(x, "ChangeUserPassEx", {Variant("Oper"), Variant("bad"), Variant("new")}).ToBool());
    EXPECT_EQ(p.app.m_pWorkSpace->FindUser("Oper")->m_strPassword, "op");
    EXPECT_TRUE(Call(x, "ChangeUserPassEx", {Variant("Oper"), Variant("op"), Variant("new")}).ToBool());
    EXPECT_EQ(p.app.m_pWorkSpace->FindUser("Oper")->m_strPassword, "new");
    const auto events = EventTexts(p.app);
    // The failed login keeps the name as it was typed, admin, while the password check logs the
    // user it found, Admin. A change also names who made it.
    EXPECT_EQ(events, (std::vector<CString>{"login|Login failed for admin", "password|Password checked for Admin",
                                            "password|Password change refused for Oper",
                                            "password|Password changed for Oper by Admin"}));

    // the answer is about the named user
    CUserObj* oper = p.app.m_pWorkSpace->FindUser("Oper");
    oper->m_bLimitPages = 1;
    oper->m_strPages = "a.yjg";
    // b.yjg is not among the pages listed for Oper, and a name that is no user may open nothing.
    EXPECT_FALSE(Call(x, "CanUserOpenPage", {Variant("Oper"), Variant("b.yjg")}).ToBool());
    EXPECT_FALSE(Call(x, "CanUserOpenPage", {Variant("nobody"), Variant("b.yjg")}).ToBool());
    EXPECT_TRUE(Call(x, "CanUserOpenPage", {Variant("Admin"), Variant("b.yjg")}).ToBool());

    // a handle that names no shape has no right
    EXPECT_FALSE(Call(x, "ShapeRight", {Variant::I4(12345)}).ToBool());
    EXPECT_FALSE(Call(x, "ShapeRight", {Variant::I4(0)}).ToBool());
    EXPECT_TRUE(Call(x, "HasRight", {Variant::I2(-1)}).ToBool());
    // Admin has areas 1 and 2, so area 3 is refused.
    EXPECT_FALSE(Call(x, "HasRight", {Variant::I2(3)}).ToBool());
}

TEST(XmainFiles, ResultsAreTheRealOnes)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    const QString file = p.dir + "/out.txt";
    // The path is inside the program folder but its folder does not exist. That is an ordinary
    // failure, answered with false and not with a script error.
    EXPECT_FALSE(Call(x, "FileWriteText", {Variant(p.dir + "/missing/out.txt"), Variant("a")}).ToBool());
    EXPECT_TRUE(Call(x, "FileWriteText", {Variant(file), Variant("a\nb")}).ToBool());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The line end is written as CR LF, so the three characters passed in become four bytes.
    // Reading the file back gives the text as stored.
    EXPECT_EQ(f.readAll(), QByteArray("a\r\nb"));
    EXPECT_EQ(Call(x, "FileGetText", {Variant(file)}).ToString(), "a\r\nb");
    EXPECT_EQ(Call(x, "FileGetText", {Variant(p.dir + "/none.txt")}).ToString(), "");
    // A file that is not there gives an empty text and a message, and the script goes on.
    EXPECT_EQ(p.host.messages.back(), "Error loading file");

    // The fixture's outside object takes the place of the desktop, and its result decides whether
    // opening the document succeeds.
    p.outside.result = FALSE;
    EXPECT_FALSE(Call(x, "ShellExecuteApp", {Variant(file), Variant("open")}).ToBool());
    p.outside.result = TRUE;
    EXPECT_TRUE(Call(x, "ShellExecuteApp", {Variant(file), Variant("open")}).ToBool());
    // a program is started as itself (an argument list, no shell), and every start is an event
    const QString tool = p.dir + "/tool";
    // Opening for writing creates the file; the temporary QFile closes it again at the end of the
    // statement.
    ASSERT_TRUE(QFile(tool).open(QIODevice::WriteOnly));
    // The execute right lets ShellExecuteApp treat the file as a program and not as a document.
    QFile::setPermissions(tool, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(Call(x, "ShellExecuteApp", {Variant(tool), Variant("")}).ToBool());
    // The document opened above is not in this list, which holds started programs.
    EXPECT_EQ(p.outside.started, (std::vector<std::string>{tool.toStdString()}));
    const auto events = EventTexts(p.app);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "Open Document|xmain.ShellExecuteApp could not start " + CString(file.toStdString().c_str()));
    EXPECT_EQ(events[1], "Open Document|xmain.ShellExecuteApp started " + CString(file.toStdString().c_str()));
    EXPECT_EQ(events[2], "Start Program|xmain.ShellExecuteApp started " + CString(tool.toStdString().c_str()));

    HRESULT hr = S_OK;
    ExcepInfo ex;
    Call(x, "RegisterOCX", {Variant("x.ocx")}, &hr, &ex);
    EXPECT_EQ(hr, DISP_E_EXCEPTION);
    EXPECT_TRUE(ex.description.contains(QStringLiteral("RegisterOCX")));

    EXPECT_EQ(Call(x, "XIntToStr", {Variant::I4(-5), Variant::I2(0)}).ToString(), "-5");
    EXPECT_EQ(Call(x, "XDoubleToStr", {Variant::R8(1.5), Variant::I2(0)}).ToString(), "1.50");
    Call(x, "WriteVar", {Variant("n1"), Variant::R8(2.5)});
    // WriteVar hands the write to the view, which records the name with the value.
    ASSERT_EQ(p.view->writes.size(), 1u);
    EXPECT_EQ(p.view->writes[0].second, 2.5);
}

// The file entries act inside the program folder only, with every link followed: a path that
// leads out (absolute, through "..", through a link to a file or folder outside, or through a
// link whose target is missing) is a script error naming the entry, and nothing outside changes
TEST(XmainFiles, EntriesActInsideTheProgramFolderOnly)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString secret = elsewhere.path() + "/secret.txt";
    auto write = [](const QString& path, const QByteArray& bytes) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(secret, "secret");
    write(p.dir + "/in.txt", "in");
    ASSERT_TRUE(QFile::link(elsewhere.path(), p.dir + "/out"));
    ASSERT_TRUE(QFile::link(secret, p.dir + "/link.txt"));
    // The target does not exist, so this link has to be judged by where it points and not by what
    // is found there.
    ASSERT_TRUE(QFile::link(elsewhere.path() + "/none.txt", p.dir + "/dangling.txt"));

    // Six ways out: the full path, a relative one, an existing and a new name below the linked
    // folder, and the two links to files.
    const QString outside[] = {secret, QDir(p.dir).relativeFilePath(secret), "out/secret.txt", "out/new.txt",
                               "link.txt", p.dir + "/dangling.txt"};
    using Args = std::vector<Variant>;
    // Each entry builds its arguments around the path under test. FileCopyFile is listed twice,
    // with that path as source and then as target, because either end can lead out.
    const std::pair<const char*, std::function<Args(const QString&)>> entries[] = {
        {"FileGetText", [](const QString& f) { return Args{Variant(f)}; }},
        {"FileWriteText", [](const QString& f) { return Args{Variant(f), Variant("x")}; }},
        {"FileDeleteFile", [](const QString& f) { return Args{Variant(f)}; }},
        {"FileMakeDir", [](const QString& f) { return Args{Variant(f)}; }},
        {"FileCopyFile", [](const QString& f) { return Args{Variant(f), Variant("copy.txt")}; }},
        {"FileCopyFile", [](const QString& f) { return Args{Variant("in.txt"), Variant(f)}; }},
    };
    for (const QString& path : outside)
        for (const auto& [entry, args] : entries) {
            HRESULT hr = S_OK;
            ExcepInfo ex;
            Call(x, entry, args(path), &hr, &ex);
            EXPECT_EQ(hr, DISP_E_EXCEPTION) << entry << " " << path.toStdString();
            // A path outside raises an error the script can see; a plain failure inside the folder
            // answers false.
            EXPECT_EQ(ex.scode, scripterrors::kPermissionDenied) << entry << " " << path.toStdString();
            EXPECT_TRUE(ex.description.contains(QString::fromLatin1(entry))) << ex.description.toStdString();
        }
    QFile s(secret);
    ASSERT_TRUE(s.open(QIODevice::ReadOnly));
    EXPECT_EQ(s.readAll(), QByteArray("secret"));
    // A file or folder made through the links would show up as a second name here.
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"secret.txt"});
    // Copying an outside file in must fail as well, since the copy could then be read from inside.
    EXPECT_FALSE(QFileInfo::exists(p.dir + "/copy.txt"));
    // The link itself is still there: the delete did not remove it and the write did not put a
    // file in its place.
    EXPECT_TRUE(QFileInfo(p.dir + "/link.txt").isSymLink());

    // inside, relative or absolute, they work; a FIFO is not read (nor waited on)
    EXPECT_TRUE(Call(x, "FileCopyFile", {Variant("in.txt"), Variant(p.dir + "/copy.txt")}).ToBool());
    EXPECT_FALSE(Call(x, "FileCopyFile", {Variant("in.txt"), Variant("copy.txt")}).ToBool()); // never overwritten
    EXPECT_EQ(Call(x, "FileGetText", {Variant("copy.txt")}).ToString(), "in");
    EXPECT_TRUE(Call(x, "FileDeleteFile", {Variant("copy.txt")}).ToBool());
    // Neither sub nor deeper existed, so the folders in between are made too.
    EXPECT_TRUE(Call(x, "FileMakeDir", {Variant("sub/deeper")}).ToBool());
    EXPECT_TRUE(QFileInfo(p.dir + "/sub/deeper").isDir());
    // A plain open of a FIFO for reading blocks until a writer comes, so an entry that did this
    // would hang the test.
    ASSERT_EQ(::mkfifo((p.dir + "/fifo").toLocal8Bit().constData(), 0644), 0);
    EXPECT_EQ(Call(x, "FileGetText", {Variant("fifo")}).ToString(), "");
    EXPECT_EQ(p.host.messages.back(), "Error loading file");
    EXPECT_FALSE(Call(x, "FileWriteText", {Variant("fifo"), Variant("x")}).ToBool());
}

// A program starts from the program folder or when the station's allow-list names it (a full
// path, or a name found on PATH); each start and each refusal is an event. An address goes to
// the desktop as it is.
TEST(XmainShell, ProgramsStartFromTheFolderOrTheAllowList)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    // Makes a small shell script that its owner may execute, so a refusal below cannot come from a
    // file that is no program.
    auto program = [](const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n");
        f.close();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    };
    const QString inside = p.dir + "/tool", outside = elsewhere.path() + "/tool";
    program(inside);
    program(outside);
    // The true found on PATH may be a link, so its resolved path is used; the start is expected
    // under that path.
    const QString onPath = QFileInfo(QStandardPaths::findExecutable("true")).canonicalFilePath();
    ASSERT_FALSE(onPath.isEmpty());
    // Checks that the call fails as a permission error and that the error text names the setting
    // that would allow the program.
    auto refused = [&](const QString& file) {
        HRESULT hr = S_OK;
        ExcepInfo ex;
        Call(x, "ShellExecuteApp", {Variant(file), Variant("")}, &hr, &ex);
        EXPECT_EQ(hr, DISP_E_EXCEPTION) << file.toStdString();
        EXPECT_EQ(ex.scode, scripterrors::kPermissionDenied) << file.toStdString();
        EXPECT_TRUE(ex.description.contains("shell/allowed_programs")) << ex.description.toStdString();
    };
    // Refused is a script error, while NotThere is a plain false with a message.
    enum Outcome { Starts, Refused, NotThere };
    struct Allowed {
        const char* list;  // the setting; null: not set
        QString file;
        Outcome outcome;
        // The full path expected in the event, also for NotThere, where it is the path that was
        // looked for. A refusal logs the file as the script gave it, so the field stays empty
        // there.
        QString started;
    };
    // An unset and an empty list both refuse a program outside. Having the file name tool in
    // common with relative/tool is not enough to allow one. Blanks around a name in the list are
    // ignored, so the last row still finds true.
    const Allowed cases[] = {
        {nullptr, inside, Starts, inside},
        {nullptr, outside, Refused, ""},
        {"", outside, Refused, ""},
        {"/bin/false, relative/tool", outside, Refused, ""},
        {"", onPath, Refused, ""},
        // a name alone is a file of the program folder, unless the list names it
        {nullptr, "true", NotThere, p.dir + "/true"},
        {"true", "true", Starts, onPath},
        {"  true , x", "true", Starts, onPath},
    };
    // The setting as it was before the test, put back near the end. An empty value is put back as
    // not set.
    const QString noList = QString::fromLocal8Bit(qgetenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS"));
    std::vector<std::string> started;
    // The expected starts and events grow from case to case and are compared once at the end, so
    // their order over the whole test is checked too.
    std::vector<CString> events;
    for (const Allowed& c : cases) {
        SCOPED_TRACE(c.file.toStdString() + " with " + (c.list ? c.list : "(no list)"));
        if (c.list)
            qputenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS", c.list);
        else
            qunsetenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS");
        if (c.outcome == Refused) {
            refused(c.file);
            events.push_back("Start Program|xmain.ShellExecuteApp refused " + FromQString(c.file));
        } else if (c.outcome == NotThere) {
            EXPECT_FALSE(Call(x, "ShellExecuteApp", {Variant(c.file), Variant("")}).ToBool());
            // Find gives 0 when the message begins with this text.
            EXPECT_EQ(p.host.messages.back().Find("Failed to run the command"), 0);
            events.push_back("Open Document|xmain.ShellExecuteApp could not start " + FromQString(c.started));
        } else {
            EXPECT_TRUE(Call(x, "ShellExecuteApp", {Variant(c.file), Variant("")}).ToBool());
            started.push_back(c.started.toStdString());
            events.push_back("Start Program|xmain.ShellExecuteApp started " + FromQString(c.started));
        }
    }
    // The list names programs outside; it never turns a document outside into one to open
    qputenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS", outside.toLocal8Bit());
    // The same file that was refused in the table now starts, since the list holds its full path
    // and the verb is empty.
    EXPECT_TRUE(Call(x, "ShellExecuteApp", {Variant(outside), Variant("")}).ToBool());
    started.push_back(outside.toStdString());
    events.push_back("Start Program|xmain.ShellExecuteApp started " + FromQString(outside));
    HRESULT hr = S_OK;
    ExcepInfo ex;
    Call(x, "ShellExecuteApp", {Variant(outside), Variant("open")}, &hr, &ex);
    EXPECT_EQ(hr, DISP_E_EXCEPTION) << "with a verb it is a document to open";
    events.push_back("Start Program|xmain.ShellExecuteApp refused " + FromQString(outside));
    // An address is not measured against the program folder or the list, so it opens while the
    // list names just one program.
    EXPECT_TRUE(Call(x, "ShellExecuteApp", {Variant("https://example.org/manual"), Variant("")}).ToBool());
    events.push_back("Open Document|xmain.ShellExecuteApp started https://example.org/manual");
    if (noList.isEmpty())
        qunsetenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS");
    else
        qputenv("QUILLMARK_SHELL_ALLOWED_PROGRAMS", noList.toLocal8Bit());

    EXPECT_EQ(p.outside.started, started);
    // The address alone reached the desktop; the refused document did not.
    EXPECT_EQ(p.outside.opened, std::vector<std::string>{"https://example.org/manual"});
    EXPECT_EQ(EventTexts(p.app), events);
}

} // namespace

namespace {

TEST(XmainUsers, LoginDialogTakesOnlyProjectUsers)
{
    Project p(false);
    CHMIApplicationHostObj& x = p.view->Xmain();
    CUserObj* admin = p.app.GetCurrentUser();
    // The fixture's host answers the login dialog with this name.
    p.host.loginName = "intruder";
    Call(x, "ShowLoginDlg", {});
    EXPECT_EQ(p.app.GetCurrentUser(), admin); // an unknown name gets no user at all
    p.host.loginName = "oper";
    Call(x, "ShowLoginDlg", {});
    Call(x, "ShowLoginDlg", {});
    // The dialog's name is matched in any letter case, unlike in LoginExt: oper logs on Oper.
    EXPECT_EQ(p.app.GetCurrentUserName(), "Oper");
    EXPECT_NE(p.app.m_pWorkSpace->FindUser("Oper"), nullptr);
    const auto events = EventTexts(p.app);
    // The repeated login of the same user is logged as well, which makes three.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0], "login|Login failed for intruder");
    EXPECT_EQ(events[2], "login|Login withOper");
}

TEST(AppScreens, ShowYjgWindowOpensOnlyScreenFilesAndEventsAreWritten)
{
    Project p(false);
    CHMIScriptMethodHost& a = p.view->App();
    p.app.m_strProjectFile = "proj.pmj";
    QDir().mkpath(p.dir + "/YjgFiles");
    for (const char* name : {"/YjgFiles/p1.yjg", "/YjgFiles/p1.txt"}) {
        QFile f(p.dir + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    Call(a, "ShowYjgWindow", {Variant("p1.txt")});
    Call(a, "ShowYjgWindow", {Variant("missing.yjg")});
    // Both p1 files exist, so p1.txt is turned down for its extension, and missing.yjg because
    // there is no such file.
    EXPECT_TRUE(p.host.opened.empty());
    Call(a, "ShowYjgWindow", {Variant("p1.yjg")});
    ASSERT_EQ(p.host.opened.size(), 1u);
    EXPECT_NE(p.host.opened[0].Find("p1.yjg"), -1);

    Call(a, "AddEvent", {Variant("door"), Variant::Date(45000.5), Variant("opened"), Variant::I2(1001)});
    const CHMIEventArray ev = p.app.GetEventsCopy();
    ASSERT_EQ(ev.GetSize(), 1);
    EXPECT_EQ(ev.ElementAt(0).m_strName, "door");
    EXPECT_EQ(ev.ElementAt(0).m_strDescription, "opened");
    EXPECT_EQ(ev.ElementAt(0).m_nTypeID, 1001u);
    // The event keeps the time the script passed, not the time of the call. The .5 in a DATE is
    // noon.
    EXPECT_EQ(ev.ElementAt(0).m_time.m_dt, 45000.5);

    Call(a, "MsgBox", {Variant("m"), Variant::I2(7)});
    // 7 gives the information icon, while 2 below gives the stop icon.
    EXPECT_EQ(p.host.types.back() & 0xF0u, static_cast<UINT>(MB_ICONINFORMATION));
    Call(a, "MsgBox", {Variant("m"), Variant::I2(2)});
    EXPECT_EQ(p.host.types.back() & 0xF0u, static_cast<UINT>(MB_ICONSTOP));
    EXPECT_FALSE(Call(a, "InitAppData", {}).ToBool());
}

} // namespace
