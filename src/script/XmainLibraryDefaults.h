/*
 * Holds the small functions behind xmain's default settings and keeps no state of its own: the
 * values live in the shared gfxData, where the last write wins. Most functions are a single read
 * or assignment that takes the argument as given. The exceptions are the two path setters, which
 * pass scriptpaths::Inside first and can throw a script error, the calls handed on to the library,
 * and the two empty entries at the end.
 */
#pragma once
// The members of xmain's library-default entries that are not library functions themselves:
// each reads or writes one gfxData member (the Windows version the library answers for, the
// screen size it took, the canvas defaults), so what a script sets holds for every screen of the
// run. FitTo and CenterPage have nothing to do in the player.
#include "korvane/QZDrawHelper.h"
#include "korvane/QZGlobal.h"
#include "script/ScriptPaths.h"

namespace xmaindefaults {

// The version flags are read one by one and have no setter here; none is worked out from another.
inline BOOL IsWin98orLater() { return gfxData.m_bIsWin98orLater; }
inline BOOL IsWinNT() { return gfxData.m_bIsWinNT; }
inline BOOL IsWinNT4() { return gfxData.m_bIsWinNT4; }
inline BOOL IsWin2000() { return gfxData.m_bIsWin2000; }
inline BOOL IsWinXP() { return gfxData.m_bIsWinXP; }
inline BOOL IsWinVista() { return gfxData.m_bIsWinVista; }
inline BOOL IsExpandEditBoxCenter() { return gfxData.m_bExpandEditBoxCenter; }
inline void EnableExpandEditBoxCenter(BOOL v) { gfxData.m_bExpandEditBoxCenter = v; }
inline void SetRouteLen(int v) { gfxData.m_nRouteLen = v; }
inline void SetLinkOutSideSize(int v) { gfxData.m_nLinkOutSideSize = v; }
inline void SetWithContinuePan(BOOL v) { gfxData.m_bWithContinuePan = v; }
inline void SetWithAdvancePanMode(BOOL v) { gfxData.m_bWithAdvancePanMode = v; }
inline void SetAllowHitChildren(BOOL v) { gfxData.m_bAllowHitChildren = v; }
inline void SetWithPanningRunTime(BOOL v) { gfxData.m_bWithPanningRunTime = v; }
// Both name files and folders that pictures and toolboxes are read from later: only such as
// lie inside the program folder
inline void SetDefToolboxFile(const CString& v)
{
    // An empty text skips the gate and empties the setting. Any other text is resolved before the
    // assignment, so a refused path throws and the previous file stays set. What is stored is the
    // resolved path.
    gfxData.m_strDefToolboxFile = v.IsEmpty() ? v : scriptpaths::Inside("xmain", "SetDefToolboxFile", v);
}
inline void SetMediaPath(const CString& v)
{
    // The same rule as for the toolbox file, but the result goes through the library's
    // QZSetMediaPath, which is not reached when the path is refused. The script sees the entry
    // named as xmain.QZSetMediaPath1 in the error text.
    QZSetMediaPath(v.IsEmpty() ? v : scriptpaths::Inside("xmain", "QZSetMediaPath1", v));
}
// Independent of SetAllowHitChildren: writing one flag leaves the other as it was.
inline void SetAllowHitBorderOnly(BOOL v) { gfxData.m_bAllowHitBorderOnly = v; }
inline void SetOnlyAllowHitTopLabel(BOOL v) { gfxData.m_bOnlyAllowHitTopLabel = v; }
inline void SetWithPinNumberShow(BOOL v) { gfxData.m_bWithPinNumberShow = v; }
inline void SetWithPinNameShow(BOOL v) { gfxData.m_bWithPinNameShow = v; }
inline void SetWithCADDrawing(BOOL v) { gfxData.m_bWithCADDrawing = v; }
inline void SetWithPort(BOOL v) { gfxData.m_bWithPort = v; }
inline void SetWithFixRotateLabel(BOOL v) { gfxData.m_bWithFixRotateLabel = v; }
inline void SetDefCompLabelSpace(int v) { gfxData.m_nDefCompLabelSpace = v; }
// A COLORREF keeps red in its lowest byte, so 255 is pure red and 16711680 (0xFF0000) is pure
// blue. The same holds for the other colour setters below.
inline void SetSelectCompColor(COLORREF v) { gfxData.m_crSelectComp = v; }
inline void SetUnSelectCompColor(COLORREF v) { gfxData.m_crUnSelectComp = v; }
// Both offsets are replaced together; to change x alone, the caller must pass the current y again.
inline void SetDefaultPasteOffset(int x, int y) { gfxData.m_szDefaultPasteOffset = SIZE{x, y}; }
inline void SetDefPortHeight(int v) { gfxData.m_nDefPortHeight = v; }
inline void SetDefPortWidth(int v) { gfxData.m_nDefPortWidth = v; }
inline void SetDefPortType(int v) { gfxData.m_nDefPortType = v; }
inline void SetDefPortConnectType(int v) { gfxData.m_nDefPortConnectType = v; }
// A setter in spite of its name: it stores the value and returns nothing.
inline void DefaultLinkType(short v) { gfxData.m_nDefaultLinkType = v; }
inline void SetDefaultLnkArrowNumber(short v) { gfxData.m_nDefaultLnkArrowNumber = v; }
inline void SetDefaultStartArrow(short v) { gfxData.m_nDefaultStartArrow = v; }
inline void SetDefaultEndArrow(short v) { gfxData.m_nDefaultEndArrow = v; }
inline void SetDefaultFillColor(COLORREF v) { gfxData.m_crDefaultFill = v; }
inline void SetDefaultFillPatternColor(COLORREF v) { gfxData.m_crDefaultFillPattern = v; }
inline void SetDefaultBrushType(int v) { gfxData.m_nDefaultBrushType = v; }
inline void SetDefaultLineColor(COLORREF v) { gfxData.m_crDefaultLine = v; }
inline void SetDefaultLineWidth(int v) { gfxData.m_nDefaultLineWidth = v; }
inline void SetDefaultLineStyle(short v) { gfxData.m_nDefaultLineStyle = v; }
inline void SetDefaultShadowColor(COLORREF v) { gfxData.m_crDefaultShadow = v; }
inline void SetDefaultShadowOffectX(int v) { gfxData.m_nDefaultShadowOffsetX = v; }
inline void SetDefaultShadowOffectY(int v) { gfxData.m_nDefaultShadowOffsetY = v; }
inline void SetDefaultFontColor(COLORREF v) { gfxData.m_crDefaultFont = v; }
inline void SetDefalutFontWeight(int v) { gfxData.m_nDefaultFontWeight = v; }
inline int GetScreenDimensionsX() { return gfxData.m_nScreenWidth; }
inline int GetScreenDimensionsY() { return gfxData.m_nScreenHeight; }
inline void OnSysColorChange() { gfxData.OnSysColorChange(); }
// Rounds by the library's own helper, so a script gets the same result as code that calls that
// helper directly.
inline int RoundValue(double d) { return CQZDrawHelper::RoundValue(d); }
inline void SetDimHeader(int v) { gfxData.m_nDimHeader = v; }
inline BOOL IsVisioMode() { return gfxData.m_bVisioMode; }
inline void SetToolBoxPrompt(const CString& v) { gfxData.m_strToolBoxPrompt = v; }
inline void SetShowDimLabelInside(BOOL v) { gfxData.m_bShowDimLabelInside = v; }
inline void SetWithAddiShowing(BOOL v) { gfxData.m_bWithAddiShowing = v; }
inline void SetWithToolTip(BOOL v) { gfxData.m_bWithToolTip = v; }
inline void SetPrintBorderSpace(int v) { gfxData.m_nPrintBorderSpace = v; }
inline void SetRoundCoreSize(int v) { gfxData.m_nRoundCoreSize = v; }
inline void SetDefBridgeStyle(short v) { gfxData.m_nDefBridgeStyle = v; }
inline void SetEnableHelpLine(BOOL v) { gfxData.m_bEnableHelpLine = v; }
// The start and end arrows have separate lengths and widths: SetDefaultArrowStartLength(12)
// changes neither the start width nor anything of the end arrow.
inline void SetDefaultArrowStartLength(int v) { gfxData.m_nDefaultArrowStartLength = v; }
inline void SetDefaultArrowStartWidth(int v) { gfxData.m_nDefaultArrowStartWidth = v; }
inline void SetDefaultArrowEndLength(int v) { gfxData.m_nDefaultArrowEndLength = v; }
inline void SetDefaultArrowEndWidth(int v) { gfxData.m_nDefaultArrowEndWidth = v; }
// Kept as empty functions so that the call succeeds and changes nothing.
inline void FitTo() {}
inline void CenterPage() {}

} // namespace xmaindefaults
