// xmain's library defaults from real scripts in JScript and in VBScript: every setter reaches
// its own library setting in the width it is declared with (all of them run in one script, so
// two entries sharing a member would show as the later value in both), the getters read what
// the library holds, and the Windows-version answers are the same fixed ones in every run.
#include "Support.h"

#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace scripttest;

namespace {

// The defaults are process-wide: each test puts them back for the tests after it
struct KeepDefaults {
    // The copy is taken when the object is created, so it must be declared before a test touches
    // gfxData. The destructor also runs when an ASSERT leaves the test early.
    QZ_GLOBAL saved = gfxData;
    ~KeepDefaults() { gfxData = saved; }
};

// Widening to long long keeps the sign and range of the member it reads: a 32-bit member holding
// all ones prints "-1" if signed and "4294967295" if unsigned. Flags print as "0" or "1".
std::string S(long long v) { return std::to_string(v); }
std::string S(const CString& s) { return s.GetString(); }
// A path the gate placed in the program folder, told below it
std::string Below(const CString& s)
{
    const CString home = GetProgramFolder();
    // The expected paths have no leading separator, so the program folder must come back with its
    // trailing one. A path elsewhere gets a prefix that cannot match, and the failure message then
    // shows it in full.
    return s.Left(home.GetLength()) == home ? s.Mid(home.GetLength()).GetString() : "outside: " + S(s);
}

// One row drives both languages: the script text is built from entry and args, and after the run
// read fetches the member as text to compare with expected. A new row needs a member that no other
// row writes, because all rows share one script.
struct Setting {
    const char* entry;
    // Pasted unchanged between the parentheses of a JScript call. Strings take single quotes and
    // must not contain an apostrophe or the words that ToVB replaces.
    const char* args;  // as JScript writes them; VBScript's are derived
    // Captures nothing and reads gfxData when called, so it sees the state after the script and
    // not the state when the table was built.
    std::function<std::string()> read;
    // Colours are written in decimal: 0x01ff00 is 65536 + 65280 = 130816. Cut to 16 bits it would
    // read 65280, so a parameter that is too narrow shows.
    const char* expected;
};

// Each value differs from the member's default, so an entry that writes nothing shows too
const Setting kSettings[] = {
    {"QZSetDefaultFontFaceName1", "'Courier New'", [] { return S(gfxData.m_strDefaultFontFaceName); }, "Courier New"},
    {"QZSetMediaPath1", "'Plant/media//'", [] { return Below(gfxData.m_strMediaPath); }, "Plant/media"},
    {"QZSetDefaultArrowType1", "-2", [] { return S(gfxData.m_nDefaultArrowType); }, "-2"},
    {"QZSetDefaultShapeSize1", "121", [] { return S(gfxData.m_nDefaultShapeSize); }, "121"},
    {"QZSetDefaultFontSize1", "14", [] { return S(gfxData.m_nDefaultFontSize); }, "14"},
    {"QZSetCanvasExpand1", "300", [] { return S(gfxData.m_nCanvasExpand); }, "300"},
    {"QZSetPortNearDist1", "11", [] { return S(gfxData.m_nPortNearDist); }, "11"},
    {"QZEnableSingleLink1", "true", [] { return S(gfxData.m_bSingleLink); }, "1"},
    {"QZEnableLinkOnLink1", "true", [] { return S(gfxData.m_bLinkOnLink); }, "1"},
    {"QZEnablePortShow1", "false", [] { return S(gfxData.m_bPortShow); }, "0"},
    {"QZEnableSimpleTrackLine1", "true", [] { return S(gfxData.m_bSimpleTrackLine); }, "1"},
    {"QZEnableSimpleVisioDraw1", "true", [] { return S(gfxData.m_bSimpleVisioDraw); }, "1"},
    {"QZEnableSnap1", "true", [] { return S(gfxData.m_bSnap); }, "1"},
    {"QZEnableDefStyle1", "true", [] { return S(gfxData.m_bDefStyle); }, "1"},
    {"QZEnablePortFullProp1", "true", [] { return S(gfxData.m_bPortFullProp); }, "1"},
    {"QZPEnableToolTip1", "false", [] { return S(gfxData.m_bToolTip); }, "0"},
    {"QZPEnableAutoScrolling1", "false", [] { return S(gfxData.m_bAutoScrolling); }, "0"},
    {"QZPEnableRouteTop1", "true", [] { return S(gfxData.m_bRouteTop); }, "1"},
    {"QZPEnableLinkRoute1", "true", [] { return S(gfxData.m_bLinkRoute); }, "1"},
    {"QZEnableGifAnimate1", "false", [] { return S(gfxData.m_bGifAnimate); }, "0"},
    {"QZEnableInchBased1", "true", [] { return S(gfxData.m_bInchBased); }, "1"},
    {"QZEnableAroundCenterLink1", "true", [] { return S(gfxData.m_bAroundCenterLink); }, "1"},
    {"QZEnableContinueDraw1", "true", [] { return S(gfxData.m_bContinueDraw); }, "1"},
    // an I2 widened with its sign, then passed on as unsigned
    {"QZSetUnitOfRuler1", "-1", [] { return S(gfxData.m_nUnitOfRuler); }, "4294967295"},
    {"QZEnableXPStyle1", "true", [] { return S(gfxData.m_bXPStyle); }, "1"},
    {"SetRouteLen", "31", [] { return S(gfxData.m_nRouteLen); }, "31"},
    {"SetLinkOutSideSize", "32", [] { return S(gfxData.m_nLinkOutSideSize); }, "32"},
    {"SetWithContinuePan", "true", [] { return S(gfxData.m_bWithContinuePan); }, "1"},
    {"SetWithAdvancePanMode", "true", [] { return S(gfxData.m_bWithAdvancePanMode); }, "1"},
    {"SetAllowHitChildren", "true", [] { return S(gfxData.m_bAllowHitChildren); }, "1"},
    {"SetWithPanningRunTime", "true", [] { return S(gfxData.m_bWithPanningRunTime); }, "1"},
    {"SetDefToolboxFile", "'Pumps.tbx'", [] { return Below(gfxData.m_strDefToolboxFile); }, "Pumps.tbx"},
    {"SetAllowHitBorderOnly", "true", [] { return S(gfxData.m_bAllowHitBorderOnly); }, "1"},
    {"SetOnlyAllowHitTopLabel", "true", [] { return S(gfxData.m_bOnlyAllowHitTopLabel); }, "1"},
    {"SetWithPinNumberShow", "true", [] { return S(gfxData.m_bWithPinNumberShow); }, "1"},
    {"SetWithPinNameShow", "true", [] { return S(gfxData.m_bWithPinNameShow); }, "1"},
    {"SetWithCADDrawing", "true", [] { return S(gfxData.m_bWithCADDrawing); }, "1"},
    {"SetWithPort", "false", [] { return S(gfxData.m_bWithPort); }, "0"},
    {"SetWithFixRotateLabel", "true", [] { return S(gfxData.m_bWithFixRotateLabel); }, "1"},
    {"SetDefCompLabelSpace", "33", [] { return S(gfxData.m_nDefCompLabelSpace); }, "33"},
    {"SetSelectCompColor", "0x01ff00", [] { return S(gfxData.m_crSelectComp); }, "130816"},
    {"SetUnSelectCompColor", "0x123456", [] { return S(gfxData.m_crUnSelectComp); }, "1193046"},
    {"SetDefaultPasteOffset", "34, -35",
     [] { return S(gfxData.m_szDefaultPasteOffset.cx) + "," + S(gfxData.m_szDefaultPasteOffset.cy); }, "34,-35"},
    {"SetDefPortHeight", "36", [] { return S(gfxData.m_nDefPortHeight); }, "36"},
    {"SetDefPortWidth", "37", [] { return S(gfxData.m_nDefPortWidth); }, "37"},
    {"SetDefPortType", "38", [] { return S(gfxData.m_nDefPortType); }, "38"},
    {"SetDefPortConnectType", "39", [] { return S(gfxData.m_nDefPortConnectType); }, "39"},
    {"DefaultLinkType", "3", [] { return S(gfxData.m_nDefaultLinkType); }, "3"},
    {"SetDefaultLnkArrowNumber", "2", [] { return S(gfxData.m_nDefaultLnkArrowNumber); }, "2"},
    {"SetDefaultStartArrow", "-1", [] { return S(gfxData.m_nDefaultStartArrow); }, "-1"},
    {"SetDefaultEndArrow", "-32768", [] { return S(gfxData.m_nDefaultEndArrow); }, "-32768"},
    {"SetDefaultFillColor", "0x0000ff", [] { return S(gfxData.m_crDefaultFill); }, "255"},
    {"SetDefaultFillPatternColor", "0x01ffff", [] { return S(gfxData.m_crDefaultFillPattern); }, "131071"},
    {"SetDefaultBrushType", "40", [] { return S(gfxData.m_nDefaultBrushType); }, "40"},
    {"SetDefaultLineColor", "0xff0000", [] { return S(gfxData.m_crDefaultLine); }, "16711680"},
    {"SetDefaultLineWidth", "41", [] { return S(gfxData.m_nDefaultLineWidth); }, "41"},
    {"SetDefaultLineStyle", "4", [] { return S(gfxData.m_nDefaultLineStyle); }, "4"},
    {"SetDefaultShadowColor", "0x010203", [] { return S(gfxData.m_crDefaultShadow); }, "66051"},
    {"SetDefaultShadowOffectX", "-42", [] { return S(gfxData.m_nDefaultShadowOffsetX); }, "-42"},
    {"SetDefaultShadowOffectY", "43", [] { return S(gfxData.m_nDefaultShadowOffsetY); }, "43"},
    {"SetDefaultFontColor", "-1", [] { return S(gfxData.m_crDefaultFont); }, "4294967295"},
    {"SetDefalutFontWeight", "700", [] { return S(gfxData.m_nDefaultFontWeight); }, "700"},
    {"SetDimHeader", "44", [] { return S(gfxData.m_nDimHeader); }, "44"},
    {"SetToolBoxPrompt", "'Drag a shape'", [] { return S(gfxData.m_strToolBoxPrompt); }, "Drag a shape"},
    {"SetShowDimLabelInside", "true", [] { return S(gfxData.m_bShowDimLabelInside); }, "1"},
    {"SetWithAddiShowing", "true", [] { return S(gfxData.m_bWithAddiShowing); }, "1"},
    {"SetWithToolTip", "false", [] { return S(gfxData.m_bWithToolTip); }, "0"},
    {"SetPrintBorderSpace", "45", [] { return S(gfxData.m_nPrintBorderSpace); }, "45"},
    {"SetRoundCoreSize", "46", [] { return S(gfxData.m_nRoundCoreSize); }, "46"},
    {"SetDefBridgeStyle", "-5", [] { return S(gfxData.m_nDefBridgeStyle); }, "-5"},
    {"SetEnableHelpLine", "true", [] { return S(gfxData.m_bEnableHelpLine); }, "1"},
    {"SetDefaultArrowStartLength", "47", [] { return S(gfxData.m_nDefaultArrowStartLength); }, "47"},
    {"SetDefaultArrowStartWidth", "48", [] { return S(gfxData.m_nDefaultArrowStartWidth); }, "48"},
    {"SetDefaultArrowEndLength", "49", [] { return S(gfxData.m_nDefaultArrowEndLength); }, "49"},
    {"SetDefaultArrowEndWidth", "50", [] { return S(gfxData.m_nDefaultArrowEndWidth); }, "50"},
};

// JScript's arguments as VBScript writes them
std::string ToVB(std::string args)
{
    // Plain text replacement, so "0x01ff00" becomes "&H01ff00". VBScript reads hex literals from
    // &H8000 to &HFFFF as negative 16-bit numbers, leading zeros or not, while JScript keeps them
    // positive; a colour in that range would therefore differ between the two languages.
    for (auto [from, to] : {std::pair{"true", "True"}, {"false", "False"}, {"0x", "&H"}}) {
        // The search is case-sensitive and goes on one character further, so the "True" just put
        // in is not found again and the loop ends.
        for (size_t at = args.find(from); at != std::string::npos; at = args.find(from, at + 1))
            args.replace(at, std::string(from).size(), to);
    }
    // In VBScript an apostrophe outside a string starts a comment, so the quotes have to change or
    // the rest of the line would be lost.
    for (char& c : args)
        if (c == '\'') c = '"';
    return args;
}

TEST(XmainDefaults, EverySetterReachesItsOwnLibrarySetting)
{
    for (int vb = 0; vb < 2; ++vb) {
        // Declared inside the loop and before the project: the defaults return after the project
        // is gone and before the next language starts, so VBScript cannot pass on values that
        // JScript left behind.
        KeepDefaults keep;
        Project p(vb);
        std::string script;
        for (const Setting& s : kSettings) {
            // VBScript calls a method as a statement without parentheses; around two arguments, as
            // in SetDefaultPasteOffset 34, -35, they would be a syntax error. JScript needs them.
            if (vb)
                script += std::string("xmain.") + s.entry + " " + ToVB(s.args) + "\r\n";
            else
                script += std::string("xmain.") + s.entry + "(" + s.args + ");\n";
        }
        // If the script stops at some entry, the later setters never ran and reading them would
        // only bury the real error, so the test ends here with the engine's message.
        ASSERT_EQ(p.view->Run(CString(script)), CHMIScriptEngine::EventRan)
            << (vb ? "VBScript: " : "JScript: ") << p.view->lastError.GetString();
        // EXPECT lets the loop go on, so one run reports each wrong entry together with its
        // language.
        for (const Setting& s : kSettings)
            EXPECT_EQ(s.read(), s.expected) << s.entry << (vb ? " from VBScript" : " from JScript");
    }
}

// The getters: the flag EnableExpandEditBoxCenter writes, the fixed Windows version (each flag
// a bit of n1), the screen size the library took, the library's own rounding, and the entries
// that only refresh or do nothing.
TEST(XmainDefaults, GettersReadWhatTheLibraryHolds)
{
    // Several answers are packed into each variable. n2 gets 10 if the flag reads true after being
    // set, 1 more if it still reads true after being cleared, and 100 more in Visio mode, so 10 is
    // the only good result. n3 holds width * 10000 + height, which keeps the two apart as long as
    // the height is below 10000.
    const char* js =
        "var m = 0;\n"
        "if (xmain.IsWin98orLater()) m += 1; if (xmain.IsWinNT()) m += 2; if (xmain.IsWinNT4()) m += 4;\n"
        "if (xmain.IsWin2000()) m += 8; if (xmain.IsWinXP()) m += 16; if (xmain.IsWinVista()) m += 32;\n"
        "SetDRTag('n1', m);\n"
        "xmain.EnableExpandEditBoxCenter(true); var e = xmain.IsExpandEditBoxCenter() ? 10 : 0;\n"
        "xmain.EnableExpandEditBoxCenter(false); if (xmain.IsExpandEditBoxCenter()) e += 1;\n"
        "if (xmain.IsVisioMode()) e += 100;\n"
        "SetDRTag('n2', e);\n"
        "SetDRTag('n3', xmain.GetScreenDimensionsX() * 10000 + xmain.GetScreenDimensionsY());\n"
        "SetDRTag('i1', xmain.RoundValue(2.5)); SetDRTag('g1', xmain.RoundValue(-2.5));\n"
        "xmain.OnSysColorChange(); xmain.FitTo(); xmain.CenterPage();\n";
    // Must leave the same values as the JScript text, because both are checked by the same lines
    // below. A one-line If ends its line here, since VBScript counts whatever follows Then on that
    // line, even after a colon, as part of the condition's branch.
    const char* vb =
        "m = 0\r\n"
        "If xmain.IsWin98orLater() Then m = m + 1\r\nIf xmain.IsWinNT() Then m = m + 2\r\n"
        "If xmain.IsWinNT4() Then m = m + 4\r\nIf xmain.IsWin2000() Then m = m + 8\r\n"
        "If xmain.IsWinXP() Then m = m + 16\r\nIf xmain.IsWinVista() Then m = m + 32\r\n"
        "SetDRTag \"n1\", m\r\n"
        "xmain.EnableExpandEditBoxCenter True : e = 0 : If xmain.IsExpandEditBoxCenter() Then e = 10\r\n"
        "xmain.EnableExpandEditBoxCenter False : If xmain.IsExpandEditBoxCenter() Then e = e + 1\r\n"
        "If xmain.IsVisioMode() Then e = e + 100\r\n"
        "SetDRTag \"n2\", e\r\n"
        "SetDRTag \"n3\", xmain.GetScreenDimensionsX() * 10000 + xmain.GetScreenDimensionsY()\r\n"
        "SetDRTag \"i1\", xmain.RoundValue(2.5) : SetDRTag \"g1\", xmain.RoundValue(-2.5)\r\n"
        "xmain.OnSysColorChange : xmain.FitTo : xmain.CenterPage\r\n";
    for (int v = 0; v < 2; ++v) {
        KeepDefaults keep;
        // Set by hand so that the result does not depend on the machine's display; keep already
        // holds the real values and restores them.
        gfxData.m_nScreenWidth = 1600;
        gfxData.m_nScreenHeight = 900;
        Project p(v);
        // Two runs: the version answers do not change within a process
        for (int run = 0; run < 2; ++run) {
            // Read afresh before each run, as the run before it has already raised the counter.
            const int generation = gfxData.m_nCacheGeneration;
            ASSERT_EQ(p.view->Run(v ? vb : js), CHMIScriptEngine::EventRan) << p.view->lastError.GetString();
            // The sum is 59; the missing 4 is the NT 4 flag. If one answer changed, the difference
            // would name it, for example 43 without the 16 for XP.
            EXPECT_EQ(p.Var("n1")->dCurValue, 1 + 2 + 8 + 16 + 32) << "NT-family, 2000 and later, not NT 4";
            EXPECT_EQ(p.Var("n2")->dCurValue, 10.0);
            // The script's last call cleared the flag, so the library's own member must agree with
            // what the getter told the script.
            EXPECT_FALSE(gfxData.m_bExpandEditBoxCenter);
            // 1600 * 10000 + 900 is 16000900; swapped getters would give 9001600.
            EXPECT_EQ(p.Var("n3")->dCurValue, 1600 * 10000 + 900);
            // The expected value comes from the library's own function, so the test demands
            // agreement with it and does not settle which way a half is rounded. i1 was created
            // from an integer and is read from its integer field.
            EXPECT_EQ(p.Var("i1")->m_value.m_nValue, CQZDrawHelper::RoundValue(2.5));
            // The negative half is checked separately because rounding rules may treat the two
            // signs differently.
            EXPECT_EQ(p.Var("g1")->dCurValue, CQZDrawHelper::RoundValue(-2.5));
            // Exactly one step per run: it also shows that FitTo and CenterPage, called after
            // OnSysColorChange, leave the counter alone.
            EXPECT_EQ(gfxData.m_nCacheGeneration, generation + 1) << "OnSysColorChange drops cached drawing objects";
        }
    }
}

} // namespace
