#pragma once
// The library's global drawing data (gfxData): screen size, the media and plug-in folders,
// the port-display switch, the default page colour, the GDI+ switches and the option switches
// the application sets at start-up. One process-wide object, used on the user-interface thread.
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

private:
    std::shared_ptr<CFont> m_pControlFont;
};

extern QZ_GLOBAL gfxData;

class QLibrary;
// Loads a plug-in library named in a screen file, from the plug-in folder only (see
// ResolvePluginLibrary). Libraries stay loaded for the life of the process and a second request
// for the same file returns the same library; null when the name is refused or loading fails,
// with the reason in strError.
QLibrary* QZLoadPluginLibrary(const CString& strName, CString* pError = nullptr);

void QZEnableXPStyle(int bEnable);
void QZEnableAroundCenterLink(int bEnable);
void QZPEnableLinkRoute(int bEnable);

// Maps a path that may differ from the disk in letter case onto the existing file, component
// by component below base; returns the path unchanged when nothing matches.
CString QZResolveCaseBlind(const CString& strBase, const CString& strRelative);
