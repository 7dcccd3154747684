#pragma once
// Enhanced metafiles (EMF) turned into SVG documents by libemf2svg, to be drawn through Qt
// SVG. Windows metafiles (WMF, the older 16-bit format) have no converter on this platform:
// the shapes that show them draw a frame that says so.
//
// What is checked before the converter sees the bytes (little-endian): the header record
// EMR_HEADER: type 1 (4 bytes), size (4; at least 88, a multiple of 4, inside the data),
// bounds (16), frame (16), the signature 0x464D4520 (" EMF") at offset 40, version (4) and
// the file size in bytes (4, at offset 48: no more than the data holds). Data over
// kMaxMetaFileBytes is refused.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QByteArray>

#include <vector>

constexpr size_t kMaxMetaFileBytes = 64u * 1024u * 1024u;

// TRUE and the SVG document in svg, or FALSE and why in error.
BOOL EmfToSvg(const std::vector<BYTE>& emf, QByteArray& svg, CString& error);
