#pragma once
// CYJXml builds and reads XML documents for the project: it keeps a current element, adds
// children and text elements under it and climbs back through up to 10 saved levels; it loads
// files and texts and answers "a/b" path queries. CYJXmlNode is a value over one node or one
// node list (then it iterates: the first read fetches the first item, MoveNext advances) and
// reads typed values of named child elements with defaults. CYJXmlNodeMap reads a node's
// attributes. No operation lets a DOM error escape: failures go to the diagnostic trace and
// come back as false, an empty value or "".
#include "platform/base/CString.h"
#include "platform/xml/XmlDom.h"

#include <QVariant>

#include <array>
#include <memory>

class CYJXmlNode;

class CYJXmlNodeMap {
public:
    CYJXmlNodeMap() = default;
    explicit CYJXmlNodeMap(const XmlNamedNodeMap& map) : m_map(map) {}

    long GetCount() const;
    CYJXmlNode GetNext();
    CYJXmlNode GetNextItem();
    CYJXmlNode GetItem(long index) const;
    bool GetNodeVal(const CString& name, QVariant& value) const;
    CString GetAttrText(const CString& name, const CString& def) const;
    int GetAttrInt(const CString& name, int def) const;
    float GetAttrFloat(const CString& name, float def) const;
    double GetAttrDouble(const CString& name, double def) const;
    bool SetAttrText(const CString& name, const CString& text);

private:
    mutable XmlNamedNodeMap m_map;
};

class CYJXmlNode {
public:
    CYJXmlNode() = default;
    explicit CYJXmlNode(const XmlNode& node) : m_node(node) {}
    explicit CYJXmlNode(const XmlNodeList& list) : m_list(list) {}

    long GetCount() const;
    bool MoveNext();
    bool IsEmpty() const { return m_node.IsNull() && m_list.IsNull(); }

    CYJXmlNode SelectNodes(const CString& path);
    CYJXmlNode SelectSingleNode(const CString& path);

    bool GetNodeVal(const CString& path, QVariant& value);
    QVariant GetNodeVal(const CString& path);

    CString GetChildText(const CString& name, const CString& def);
    int GetChildInt(const CString& name, int def);
    float GetChildFloat(const CString& name, float def);
    double GetChildDouble(const CString& name, double def);
    bool GetChildBool(const CString& name, bool def);
    void GetChildText(const CString& name, CString& out);
    void GetChildLong(const CString& name, long& out);
    void GetChildBool(const CString& name, bool& out);

    CYJXmlNode GetFirstChild();
    CYJXmlNode GetNextSibling();
    CYJXmlNode GetChildNodes();
    CYJXmlNode GetItem(long index);
    CString GetXml();
    CString GetText();
    CString GetName();
    CYJXmlNodeMap GetAttributes();
    CYJXmlNodeMap GetChildAttributes(const CString& path);

    bool SetParamValue(const QVariant& value);
    void GetParamNameValue(CString& name, CString& value);

    const XmlNode& GetNode() const { return m_node; }

private:
    // The node a read works on: in the list state the list's next item once the node is null.
    bool Resolve();

    XmlNode m_node;
    XmlNodeList m_list;
};

class CYJXml {
public:
    static constexpr int kMaxLevels = 10;

    CYJXml() = default;
    virtual ~CYJXml() = default;
    CYJXml(const CYJXml&) = delete;
    CYJXml& operator=(const CYJXml&) = delete;

    bool InitDocument();
    bool Load(const CString& path);
    bool LoadXml(const CString& text);
    bool CreateRoot(const CString& name);
    bool AddChildElement(const CString& name);
    bool PopElement();
    bool AddChildTextNode(const CString& name, const CString& text);
    bool AddAttribute(const CString& name, const CString& value);
    bool AddXmlFragment(const CString& text);
    bool SaveXml(const CString& path);

    bool GetNodeVal(const CString& path, QVariant& value);
    QVariant GetNodeVal(const CString& path);
    CString GetNodeVal(const CString& path, const CString& def);

    CYJXmlNode SelectSingleNode(const CString& path);
    CYJXmlNode SelectNodes(const CString& path);
    CYJXmlNode FindNodeByName(const CString& path, const CString& name);

    XmlDocument* GetDocument() { return m_bInitialized ? m_pDocument.get() : nullptr; }
    CString GetXml() const;

private:
    bool m_bInitialized = false;
    XmlNode m_current;
    std::unique_ptr<XmlDocument> m_pDocument;
    int m_nLevels = 0;
    std::array<XmlNode, kMaxLevels> m_levels;
};

// Diagnostic trace of the XML layer (standard error when the setting trace/xml is on).
bool TraceFailure(long number, const char* title);
bool TraceComError(long code, const char* title);
bool TraceParseError(const XmlParseError& error, const char* title, const char* description);

// The text-to-value conversions of the typed getters.
int XmlTextToInt(const CString& text);
double XmlTextToDouble(const CString& text);
// OLE's boolean rules: a number is true when not zero; "true"/"false" in any letter case.
bool XmlTextToBool(const CString& text, bool& out);
