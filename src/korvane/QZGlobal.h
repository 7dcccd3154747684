#pragma once
// The library's global drawing data (gfxData): screen size, the media and plug-in folders,
// the port-display switch, the default page colour, the GDI+ switches, the option switches
// the application sets at start-up, and the library-wide defaults of new shapes, links and ports
// and of the canvas behaviour, which scripts may change for every screen of the run (the QZ...
// functions below and xmain's default entries). One process-wide object, used on the
// user-interface thread.
//
// Names that come from screen files (picture names, plug-in library names) are untrusted:
// ResolveMediaFile keeps a picture inside the media folder, ResolvePluginLibrary reduces a
// library name to a bare file name inside the plug-in folder.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <memory>

class CFont;

class QZ_GLOBAL {
public:
    QZ_GLOBAL();

    void InitGUIType(int nType);
    // The font of hosted control windows (8-point "MS Sans Serif"), made on first use.
    CFont* GetDefaultControlFont();
    // Drops cached drawing objects (pens, brushes, fonts, decoded images).
    void FreshCache();
    void OnSysColorChange();

    // Full path of a picture named in a screen file, inside the media folder; empty when the
    // name is empty, climbs out of the folder, or the folder is not set. '\' separators are
    // taken as '/', a Windows drive or absolute path keeps only what follows a "MediaFiles"
    // component (or its last component), and a name that differs from a file on disk only in
    // letter case resolves to that file.
    CString ResolveMediaFile(const CString& strName) const;
    // Path of a plug-in library: the last path component of the name, ".dll" turned into ".so",
    // inside the plug-in folder; empty for an empty name, one holding "..", or no folder.
    CString ResolvePluginLibrary(const CString& strName) const;

    int m_nGUIType = 0;
    // The arrow kind new lines get when a command asks for arrows (1: the filled head).
    int m_nDefaultArrowType = 1;
    int m_nScreenWidth = 1920;
    int m_nScreenHeight = 1080;
    CString m_strMediaPath;   // folder of pictures, without trailing separator
    CString m_strPluginPath;  // folder of plug-in libraries, without trailing separator
    BOOL m_bWithPort = TRUE;  // draw connection ports of shapes
    BOOL m_bWithShadow = TRUE;  // draw the shadows of shapes that ask for one
    BOOL m_bWithLabel = TRUE;   // draw the labels of shapes that show one
    BOOL m_bLabelOnlyWithoutPen = FALSE;  // labels only on shapes drawn without an outline
    // The application's switch for the value boxes of busbars: on from start-up, and nothing in
    // the player turns it off.
    BOOL m_bShowBusValue = TRUE;
    // Text is measured in a box this many times 20000 units larger than the shape (0: the
    // shape's own box), so that a label is never cut to its shape.
    int m_nTextMeasureUnit = 1;
    COLORREF m_crPageBk = 0xFFFFFF;
    COLORREF m_crDisabledText = 0x808080;
    COLORREF m_crBtnFace = 0xC8D0D4;      // the classic face colour, RGB(212, 208, 200)
    COLORREF m_crSelectedText = 0xFFFFFF;  // text of a selected shape
    COLORREF m_crShadow = 0x808080;
    BOOL m_bGDIPlus = TRUE;      // the proxy may draw with GDI+
    BOOL m_bTextGDIPlus = FALSE;  // text drawn with GDI+ even when the proxy's own switch is off
    BOOL m_bXPStyle = FALSE;
    BOOL m_bAroundCenterLink = FALSE;
    BOOL m_bLinkRoute = FALSE;
    // The application's start-up switches and counts that the library keeps for it.
    BOOL m_bOptions[8] = {};
    int m_nOptionCounts[4] = {};
    int m_nCacheGeneration = 0;  // raised by FreshCache; image caches compare against it

    // The Windows version the library answers for, fixed: a current NT-family system, each flag
    // meaning "this version or later" except NT 4, which means that version itself.
    BOOL m_bIsWin98orLater = TRUE;
    BOOL m_bIsWinNT = TRUE;
    BOOL m_bIsWinNT4 = FALSE;
    BOOL m_bIsWin2000 = TRUE;
    BOOL m_bIsWinXP = TRUE;
    BOOL m_bIsWinVista = TRUE;

    // Library defaults (the QZ... functions below)
    CString m_strDefaultFontFaceName = "Arial";
    int m_nDefaultShapeSize = 50;
    int m_nDefaultFontSize = 9;
    int m_nCanvasExpand = 0;
    int m_nPortNearDist = 5;
    BOOL m_bSingleLink = FALSE;
    BOOL m_bLinkOnLink = FALSE;
    BOOL m_bPortShow = TRUE;
    BOOL m_bSimpleTrackLine = FALSE;
    BOOL m_bSimpleVisioDraw = FALSE;
    BOOL m_bSnap = FALSE;
    BOOL m_bDefStyle = FALSE;
    BOOL m_bPortFullProp = FALSE;
    BOOL m_bToolTip = TRUE;
    BOOL m_bAutoScrolling = TRUE;
    BOOL m_bRouteTop = FALSE;
    BOOL m_bGifAnimate = TRUE;
    BOOL m_bInchBased = FALSE;
    BOOL m_bContinueDraw = FALSE;
    UINT m_nUnitOfRuler = 0;

    // Canvas defaults (xmain's default entries write them directly)
    BOOL m_bExpandEditBoxCenter = FALSE;
    int m_nRouteLen = 20;
    int m_nLinkOutSideSize = 20;
    BOOL m_bWithContinuePan = FALSE;
    BOOL m_bWithAdvancePanMode = FALSE;
    BOOL m_bAllowHitChildren = FALSE;
    BOOL m_bWithPanningRunTime = FALSE;
    CString m_strDefToolboxFile;
    BOOL m_bAllowHitBorderOnly = FALSE;
    BOOL m_bOnlyAllowHitTopLabel = FALSE;
    BOOL m_bWithPinNumberShow = FALSE;
    BOOL m_bWithPinNameShow = FALSE;
    BOOL m_bWithCADDrawing = FALSE;
    BOOL m_bWithFixRotateLabel = FALSE;
    int m_nDefCompLabelSpace = 2;
    COLORREF m_crSelectComp = 0x0000FF;
    COLORREF m_crUnSelectComp = 0x000000;
    SIZE m_szDefaultPasteOffset = {10, 10};
    int m_nDefPortHeight = 6;
    int m_nDefPortWidth = 6;
    int m_nDefPortType = 0;
    int m_nDefPortConnectType = 0;
    int m_nDefaultLinkType = 0;
    int m_nDefaultLnkArrowNumber = 0;
    int m_nDefaultStartArrow = 0;
    int m_nDefaultEndArrow = 0;
    COLORREF m_crDefaultFill = 0xFFFFFF;
    COLORREF m_crDefaultFillPattern = 0x000000;
    int m_nDefaultBrushType = 0;
    COLORREF m_crDefaultLine = 0x000000;
    int m_nDefaultLineWidth = 1;
    int m_nDefaultLineStyle = 0;
    COLORREF m_crDefaultShadow = 0x808080;
    int m_nDefaultShadowOffsetX = 4;
    int m_nDefaultShadowOffsetY = 4;
    COLORREF m_crDefaultFont = 0x000000;
    int m_nDefaultFontWeight = 400;
    int m_nDimHeader = 0;
    BOOL m_bVisioMode = FALSE;
    CString m_strToolBoxPrompt;
    BOOL m_bShowDimLabelInside = FALSE;
    BOOL m_bWithAddiShowing = FALSE;
    BOOL m_bWithToolTip = TRUE;
    int m_nPrintBorderSpace = 0;
    int m_nRoundCoreSize = 10;
    int m_nDefBridgeStyle = 0;
    BOOL m_bEnableHelpLine = FALSE;
    int m_nDefaultArrowStartLength = 10;
    int m_nDefaultArrowStartWidth = 6;
    int m_nDefaultArrowEndLength = 10;
    int m_nDefaultArrowEndWidth = 6;

private:
    std::shared_ptr<CFont> m_pControlFont;
};

extern QZ_GLOBAL gfxData;

class QLibrary;
// Loads a plug-in library named in a screen file, from the plug-in folder only (see
// ResolvePluginLibrary). A second request for the same file returns the same library; null when
// the name is refused or loading fails, with the reason in strError. Each successful load counts
// once: QZReleasePluginLibrary gives one back, and the last one given back forgets the library
// (its code is not unmapped: another holder of the file may still use it).
QLibrary* QZLoadPluginLibrary(const CString& strName, CString* pError = nullptr);
void QZReleasePluginLibrary(QLibrary* pLibrary);
// How many loads of the library are held (0 for one not loaded).
int QZPluginLibraryLoads(const QLibrary* pLibrary);

// The library-wide defaults, each stored in its gfxData member. The media folder is kept
// without trailing separators; a picture name still resolves only inside it (ResolveMediaFile).
void QZSetDefaultFontFaceName(const CString& strName);
void QZSetMediaPath(const CString& strPath);
void QZSetDefaultArrowType(const int& nType);
void QZSetDefaultShapeSize(const int& nSize);
void QZSetDefaultFontSize(const int& nSize);
void QZSetCanvasExpand(const int& nExpand);
void QZSetPortNearDist(const int& nDist);
void QZEnableSingleLink(const int& bEnable);
void QZEnableLinkOnLink(const int& bEnable);
void QZEnablePortShow(const int& bEnable);
void QZEnableSimpleTrackLine(const int& bEnable);
void QZEnableSimpleVisioDraw(const int& bEnable);
void QZEnableSnap(const int& bEnable);
void QZEnableDefStyle(const int& bEnable);
void QZEnablePortFullProp(const int& bEnable);
void QZPEnableToolTip(const int& bEnable);
void QZPEnableAutoScrolling(const int& bEnable);
void QZPEnableRouteTop(const int& bEnable);
void QZPEnableLinkRoute(const int& bEnable);
void QZEnableGifAnimate(const int& bEnable);
void QZEnableInchBased(const int& bEnable);
void QZEnableAroundCenterLink(const int& bEnable);
void QZEnableContinueDraw(const int& bEnable);
void QZSetUnitOfRuler(const UINT& nUnit);
void QZEnableXPStyle(const int& bEnable);

// Maps a path that may differ from the disk in letter case onto the existing file, component
// by component below base; returns the path unchanged when nothing matches.
CString QZResolveCaseBlind(const CString& strBase, const CString& strRelative);
