#pragma once
// CScriptFileObj: one script file of the project with a type number, a window rectangle and
// a caption. Only the project's XML form carries the entries; the project file does not.
//
// Archive form (no version number; little-endian):
//   strFileName   archive text
//   nFileType     uint32
//   rcWndPos      4 x int32: left, top, right, bottom
//   strCaption    archive text
// SerializeLayout carries only rcWndPos and strCaption.
#include "platform/archive/CArchive.h"
#include "platform/archive/CObject.h"
#include "platform/base/CString.h"
#include "platform/base/Types.h"

class CYJXml;
class CYJXmlNode;

class CScriptFileObj : public CObject {
    DECLARE_SERIAL(CScriptFileObj)
public:
    CScriptFileObj();
    ~CScriptFileObj() override;

    void Serialize(CArchive& ar) override;
    virtual void SerializeLayout(CArchive& ar);

    void WriteXml(CYJXml& xml) const;
    void ReadXml(CYJXmlNode& node);

    CString strFileName;
    DWORD nFileType = 1001;
    RECT rcWndPos{0, 0, 500, 400};
    CString strCaption;
};
