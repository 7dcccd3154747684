/*
 * Builds, loads, queries and saves XML documents through a DOM, and turns element text into
 * numbers and flags. CYJXml holds the document and, for writing, a current element with a stack of
 * its parents: CreateRoot comes first, then the add methods and PopElement, then SaveXml. For
 * reading, Load or LoadXml comes first, and the select methods hand out CYJXmlNode, which wraps
 * either one node or a cursor over a list. Its typed getters go through GetNodeVal. Failures come
 * back as false, a null wrapper or the caller's default, with a trace when that setting is on.
 */
#include "app/YJXml.h"

#include "platform/base/CNumber.h"
#include "platform/codepage/CodePage.h"
#include "platform/sys/PlayerSettings.h"

#include <QtGlobal>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool TraceOn()
{
    // The setting is read once, at the first call; a later change has no effect while the process
    // runs.
    static const bool on = playersettings::Flag("trace/xml");
    return on;
}

// A small value strictly between -1 and 1 reads as 1: the designer writes flags and counts
// that way and the player has always read them so.
int ToIntRule(double d)
{
    // This must come before the rounding, which would turn 0.3 into 0. The sign is not kept: -0.5
    // also gives 1.
    if (d != 0.0 && d > -1.0 && d < 1.0)
        return 1;
    // The negated comparison also catches NaN, which becomes 0; anything else that arrives here is
    // clamped to the smallest int. Converting an out-of-range double to int would be undefined
    // behaviour.
    if (!(d > -2147483648.0))
        return d != d ? 0 : int(-2147483647 - 1);
    if (!(d < 2147483647.0))
        return 2147483647;
    // Halves round upward: 2.5 gives 3 and -2.5 gives -2. The two clamps above keep the result
    // within int.
    return int(std::floor(d + 0.5));
}

}  // namespace

// Returns false in every case, so that a caller can trace and fail in a single return statement.
bool TraceFailure(long number, const char* title)
{
    if (TraceOn())
        qDebug("%ld, %s.", number, title);
    return false;
}

bool TraceComError(long code, const char* title)
{
    if (TraceOn())
        qDebug("Error: Title: %s.\nCode = %08lx.\nCode Meaning = %s.\nSource = %s.\nError Description = %s.", title,
               code, "XML DOM error", "XML DOM", "");
    return false;
}

bool TraceParseError(const XmlParseError& e, const char* title, const char* description)
{
    if (TraceOn())
        qDebug("Error: Title: %s, Dsc: %s.\nError Code = 0x%lx, File Pod = %ld.\n"
               "Line = %ld; Line Pos : %ld; Reason = %s.\nSrcText = %s; URL = %s.",
               title, description, e.errorCode(), e.filepos(), e.line(), e.linepos(), e.reason().GetString(),
               e.srcText().GetString(), e.url().GetString());
    return false;
}

// No end pointer is passed, so the caller is not told whether the whole text was a number.
// XmlTextToBool and GetChildLong do check that.
double XmlTextToDouble(const CString& text) { return CStrToD(text, nullptr); }

int XmlTextToInt(const CString& text) { return ToIntRule(XmlTextToDouble(text)); }

// Takes true or false in any letter case, or a text that is a number to its end, where non-zero
// means true: " True " and "2" are true, "0.0" is false. For anything else it returns false and
// leaves out unchanged.
bool XmlTextToBool(const CString& text, bool& out)
{
    CString t(text);
    t.Trim();
    if (t.CompareNoCase("true") == 0) {
        out = true;
        return true;
    }
    if (t.CompareNoCase("false") == 0) {
        out = false;
        return true;
    }
    char* end = nullptr;
    double d = CStrToD(t, &end);
    // The empty text needs its own test: its end pointer already stands on the terminator, which
    // looks like a number read to the end.
    if (t.IsEmpty() || (end && *end))
        return false;
    out = d != 0.0;
    return true;
}

// ---- CYJXmlNodeMap -------------------------------------------------------------------------

long CYJXmlNodeMap::GetCount() const { return m_map.length(); }
// Advances the map's own position, so repeated calls walk through the attributes until a null node
// comes back.
CYJXmlNode CYJXmlNodeMap::GetNext() { return CYJXmlNode(m_map.nextNode()); }
CYJXmlNode CYJXmlNodeMap::GetNextItem() { return GetNext(); }
CYJXmlNode CYJXmlNodeMap::GetItem(long index) const { return CYJXmlNode(m_map.item(index)); }

bool CYJXmlNodeMap::GetNodeVal(const CString& name, QVariant& value) const
{
    // Reset first, so that a failed look-up leaves an invalid variant and not the caller's old
    // value.
    value = QVariant();
    if (m_map.IsNull())
        return false;
    XmlNode attr = m_map.getNamedItem(name);
    if (attr.IsNull())
        return false;
    value = QVariant(QString::fromUtf8(attr.text().GetString()));
    return true;
}

// The default stands for a missing attribute only; one that is present but empty gives the empty
// text.
CString CYJXmlNodeMap::GetAttrText(const CString& name, const CString& def) const
{
    XmlNode attr = m_map.getNamedItem(name);
    return attr.IsNull() ? def : attr.text();
}

int CYJXmlNodeMap::GetAttrInt(const CString& name, int def) const
{
    XmlNode attr = m_map.getNamedItem(name);
    return attr.IsNull() ? def : XmlTextToInt(attr.text());
}

float CYJXmlNodeMap::GetAttrFloat(const CString& name, float def) const
{
    XmlNode attr = m_map.getNamedItem(name);
    return attr.IsNull() ? def : float(XmlTextToDouble(attr.text()));
}

double CYJXmlNodeMap::GetAttrDouble(const CString& name, double def) const
{
    XmlNode attr = m_map.getNamedItem(name);
    return attr.IsNull() ? def : XmlTextToDouble(attr.text());
}

// Changes an attribute that already exists and returns false when there is none; it does not
// create one.
bool CYJXmlNodeMap::SetAttrText(const CString& name, const CString& text)
{
    if (m_map.IsNull())
        return false;
    XmlNode attr = m_map.getNamedItem(name);
    if (attr.IsNull())
        return false;
    if (!attr.setText(text))
        return TraceComError(-1, "CYJXmlNode::GetNodeVal:getNamedItem.");
    return true;
}

// ---- CYJXmlNode ----------------------------------------------------------------------------

bool CYJXmlNode::Resolve()
{
    // A list cursor has no node until something needs it; the first call fetches the first item,
    // and later calls keep it until MoveNext. Methods that read the node call this first, so a
    // loop can read the first item without calling MoveNext.
    if (m_node.IsNull() && !m_list.IsNull())
        m_node = m_list.nextNode();
    return !m_node.IsNull();
}

// Gives the list's length without moving the cursor, or 1 or 0 for a single or null node.
long CYJXmlNode::GetCount() const
{
    if (!m_list.IsNull())
        return m_list.length();
    return m_node.IsNull() ? 0 : 1;
}

// Meant to be called after the present item was read: while no node has been fetched yet, it lands
// on the first item, not the second. Past the last item, and for a wrapper without a list, it
// returns false.
bool CYJXmlNode::MoveNext()
{
    if (m_list.IsNull())
        return false;
    m_node = m_list.nextNode();
    return !m_node.IsNull();
}

// The path is relative to the present node. No match gives a null wrapper, so GetCount is 0 and
// the getters return their defaults. The result has its own cursor, so walking it does not move
// this one.
CYJXmlNode CYJXmlNode::SelectNodes(const CString& path)
{
    if (!Resolve())
        return CYJXmlNode();
    XmlNodeList list = m_node.selectNodes(path);
    if (list.IsNull() || list.length() == 0)
        return CYJXmlNode();
    return CYJXmlNode(list);
}

CYJXmlNode CYJXmlNode::SelectSingleNode(const CString& path)
{
    if (!Resolve())
        return CYJXmlNode();
    return CYJXmlNode(m_node.selectSingleNode(path));
}

// The look-up behind the typed getters. An empty path means the node itself; otherwise the first
// match counts. On failure value is left invalid.
bool CYJXmlNode::GetNodeVal(const CString& path, QVariant& value)
{
    value = QVariant();
    if (!Resolve())
        return false;
    XmlNode target = path.IsEmpty() ? m_node : m_node.selectSingleNode(path);
    if (target.IsNull())
        return TraceFailure(0, "CYJXmlNode::GetNodeVal.Can't find NamedItem .");
    // Kept as bytes, so that VariantText gets the same bytes back without a change of encoding.
    value = QVariant(QByteArray(target.text().GetString()));
    return true;
}

QVariant CYJXmlNode::GetNodeVal(const CString& path)
{
    QVariant v;
    GetNodeVal(path, v);
    return v;
}

namespace {
CString VariantText(const QVariant& v) { return CString(v.toByteArray().toStdString()); }
}

// An element that is present but empty gives the empty text, not def; this lets a saved empty
// setting replace a non-empty default.
CString CYJXmlNode::GetChildText(const CString& name, const CString& def)
{
    QVariant v;
    return GetNodeVal(name, v) ? VariantText(v) : def;
}

int CYJXmlNode::GetChildInt(const CString& name, int def)
{
    QVariant v;
    return GetNodeVal(name, v) ? XmlTextToInt(VariantText(v)) : def;
}

float CYJXmlNode::GetChildFloat(const CString& name, float def)
{
    QVariant v;
    return GetNodeVal(name, v) ? float(XmlTextToDouble(VariantText(v))) : def;
}

double CYJXmlNode::GetChildDouble(const CString& name, double def)
{
    QVariant v;
    return GetNodeVal(name, v) ? XmlTextToDouble(VariantText(v)) : def;
}

// Unlike the numeric getters, this also falls back to def when the text is present but unreadable.
bool CYJXmlNode::GetChildBool(const CString& name, bool def)
{
    QVariant v;
    bool b = def;
    if (GetNodeVal(name, v) && !XmlTextToBool(VariantText(v), b))
        return def;  // a text that is neither a number nor true/false
    return b;
}

// This overload has no default: out is emptied first, so a missing element does not keep the
// caller's old text.
void CYJXmlNode::GetChildText(const CString& name, CString& out)
{
    out.Empty();
    QVariant v;
    if (GetNodeVal(name, v))
        out = VariantText(v);
}

void CYJXmlNode::GetChildLong(const CString& name, long& out)
{
    out = 0;
    QVariant v;
    if (GetNodeVal(name, v)) {
        char* end = nullptr;
        CString t = VariantText(v);
        t.Trim();
        double d = CStrToD(t, &end);
        if (!t.IsEmpty() && end && !*end && d >= -2147483648.0 && d <= 2147483647.0)
            out = long(std::floor(d + 0.5));
    }
}

// A missing element and an unreadable text both give false.
void CYJXmlNode::GetChildBool(const CString& name, bool& out)
{
    out = false;
    QVariant v;
    bool b = false;
    if (GetNodeVal(name, v) && XmlTextToBool(VariantText(v), b))
        out = b;
}

CYJXmlNode CYJXmlNode::GetFirstChild() { return Resolve() ? CYJXmlNode(m_node.firstChild()) : CYJXmlNode(); }
CYJXmlNode CYJXmlNode::GetNextSibling() { return Resolve() ? CYJXmlNode(m_node.nextSibling()) : CYJXmlNode(); }
CYJXmlNode CYJXmlNode::GetChildNodes() { return Resolve() ? CYJXmlNode(m_node.childNodes()) : CYJXmlNode(); }

// Works on list wrappers only; a wrapper of a single node gives a null wrapper even for the first
// index.
CYJXmlNode CYJXmlNode::GetItem(long index)
{
    Resolve();
    return m_list.IsNull() ? CYJXmlNode() : CYJXmlNode(m_list.item(index));
}

CString CYJXmlNode::GetXml() { return Resolve() ? m_node.xml() : CString(); }
CString CYJXmlNode::GetText() { return Resolve() ? m_node.text() : CString(); }
CString CYJXmlNode::GetName() { return Resolve() ? m_node.nodeName() : CString(); }
CYJXmlNodeMap CYJXmlNode::GetAttributes() { return Resolve() ? CYJXmlNodeMap(m_node.attributes()) : CYJXmlNodeMap(); }

// Takes the attributes of the first node that matches the path, or an empty map when there is
// none.
CYJXmlNodeMap CYJXmlNode::GetChildAttributes(const CString& path)
{
    if (!Resolve())
        return CYJXmlNodeMap();
    XmlNode n = m_node.selectSingleNode(path);
    return n.IsNull() ? CYJXmlNodeMap() : CYJXmlNodeMap(n.attributes());
}

bool CYJXmlNode::SetParamValue(const QVariant& value)
{
    // Resolve is not called here, so a list cursor must already stand on an item. Only an element
    // named PARAM with an existing VALUE child is changed; an invalid or null variant is refused.
    if (m_node.IsNull() || !value.isValid() || value.isNull() || m_node.nodeName() != "PARAM")
        return false;
    XmlNode valueNode = m_node.selectSingleNode("VALUE");
    if (valueNode.IsNull())
        return false;
    return valueNode.setText(CString(value.toString().toStdString()));
}

void CYJXmlNode::GetParamNameValue(CString& name, CString& value)
{
    // Both outputs are emptied first, so a missing NAME or VALUE child leaves its own string empty
    // without affecting the other.
    name.Empty();
    value.Empty();
    if (!Resolve())
        return;
    XmlNode n = m_node.selectSingleNode("NAME");
    if (!n.IsNull())
        name = n.text();
    XmlNode v = m_node.selectSingleNode("VALUE");
    if (!v.IsNull())
        value = v.text();
}

// ---- CYJXml --------------------------------------------------------------------------------

bool CYJXml::InitDocument()
{
    // The document is created once and reused by later loads. The other methods test
    // m_bInitialized before they touch m_pDocument, so the flag must not be set ahead of it.
    if (m_pDocument)
        return true;
    m_pDocument = std::make_unique<XmlDocument>();
    // Loading is synchronous, so the result and the parse error are final when load returns.
    m_pDocument->setAsync(false);
    m_bInitialized = true;
    return true;
}

// Sets no current element: a loaded document is there for the select and get methods, while adding
// elements starts with CreateRoot.
bool CYJXml::Load(const CString& path)
{
    InitDocument();
    if (!m_pDocument->load(path))
        return TraceFailure(m_pDocument->parseError().errorCode() != 0 ? 1 : 0, "Load.load");
    return true;
}

bool CYJXml::LoadXml(const CString& text)
{
    InitDocument();
    if (!m_pDocument->loadXML(text))
        return TraceFailure(m_pDocument->parseError().errorCode() != 0 ? 1 : 0, "LoadXml.loadXML");
    return true;
}

bool CYJXml::CreateRoot(const CString& name)
{
    InitDocument();
    m_pDocument->loadXML("");
    // The XML declaration must stand before everything else in a document, so it is appended ahead
    // of the root.
    XmlNode pi = m_pDocument->createProcessingInstruction("xml", "version=\"1.0\" encoding=\"UTF-8\"");
    if (m_pDocument->appendChild(pi).IsNull())
        return TraceComError(-1, "CYJXml::CreateRoot.appendChild.");
    XmlNode root = m_pDocument->createElement(name);
    if (root.IsNull() || !root.setAttribute("xmlns:xsi", "http://www.w3.org/2001/XMLSchema-instance") ||
        !m_pDocument->setDocumentElement(root))
        return TraceComError(-1, "CYJXml::CreateRoot.Create Root.");
    // The root becomes current without a saved level, so PopElement cannot climb above it.
    m_current = m_pDocument->documentElement();
    return true;
}

// Appends a child and makes it current, saving the parent for PopElement. With Configuration
// current, adding WorkSpaceObj saves Configuration in m_levels[0], sets m_nLevels to 1 and makes
// WorkSpaceObj current. A failed add changes neither the stack nor the current element, so it must
// not be paired with a pop.
bool CYJXml::AddChildElement(const CString& name)
{
    if (!m_bInitialized)
        return false;
    XmlNode element = m_pDocument->createElement(name);
    XmlNode added = element.IsNull() || m_current.IsNull() ? XmlNode() : m_current.appendChild(element);
    if (added.IsNull())
        return TraceComError(-1, "CYJXml.AddChildElement.Create Child Failed.");
    // Deeper than the saved levels go, the element is still added; the writers of the project
    // never nest that deep.
    if (m_nLevels < kMaxLevels)
        m_levels[size_t(m_nLevels++)] = m_current;
    m_current = added;
    return true;
}

bool CYJXml::PopElement()
{
    if (!m_bInitialized || m_nLevels <= 0)
        return false;
    m_current = m_levels[size_t(--m_nLevels)];
    // The freed slot is set to a null node so that it does not keep referring to the element.
    m_levels[size_t(m_nLevels)] = XmlNode();
    return true;
}

// The current element stays the parent, so calls in a row make siblings and need no PopElement.
bool CYJXml::AddChildTextNode(const CString& name, const CString& text)
{
    if (!m_bInitialized || m_current.IsNull())
        return false;
    XmlNode element = m_pDocument->createElement(name);
    XmlNode added = element.IsNull() ? XmlNode() : m_current.appendChild(element);
    if (added.IsNull() || added.appendChild(m_pDocument->createTextNode(text)).IsNull())
        return TraceComError(-1, "CYJXml.AddChildTextNode. Create TEXT Failed.");
    return true;
}

// Applies to the current element, so it must come after that element's AddChildElement and before
// its PopElement.
bool CYJXml::AddAttribute(const CString& name, const CString& value)
{
    if (!m_bInitialized)
        return false;
    if (!m_current.setAttribute(name, value))
        return TraceComError(-1, "CYJXml::AddAttribute.");
    return true;
}

bool CYJXml::AddXmlFragment(const CString& text)
{
    if (!m_bInitialized || m_current.IsNull())
        return false;
    // The text is parsed in a document of its own, so malformed text fails before the target is
    // touched.
    XmlDocument temp;
    temp.setAsync(false);
    if (!temp.loadXML(text))
        return TraceFailure(1, "CYJXml.AddXmlFragment.loadXML.");
    XmlNode fragment = m_pDocument->createDocumentFragment();
    if (fragment.IsNull())
        return TraceFailure(0, "CYJXml::AddXmlFragment.Create XMLDOMDocumentFragment return NULL.");
    // A node belongs to the document that made it, so it is imported as a deep copy before it is
    // appended. Only the root element of the text is taken; anything beside it is left out.
    if (fragment.appendChild(m_pDocument->importNode(temp.documentElement(), true)).IsNull())
        return TraceComError(-1, "CYJXml::AddXmlFragment.Create XMLDOMDocumentFragment Failed.");
    if (m_current.appendChild(fragment).IsNull())
        return TraceComError(-1, "CYJXml::AddXmlFragment.Add XMLDOMDocumentFragment to  MSXML2::DOMDocument Failed.");
    return true;
}

// Writes the whole document, whichever element is current, so elements still open do not matter.
bool CYJXml::SaveXml(const CString& path)
{
    if (!m_bInitialized)
        return false;
    if (!m_pDocument->save(path))
        return TraceComError(-1, "CYJXml.SaveXml.Save XML File Failed.");
    return true;
}

// The path starts at the document, so it must name the root too, as in Configuration/WorkSpaceObj.
bool CYJXml::GetNodeVal(const CString& path, QVariant& value)
{
    value = QVariant();
    if (!m_bInitialized)
        return TraceFailure(0, "CYJXml::GetNodeVal.Init XMLDOM First.");
    XmlNode node = m_pDocument->selectSingleNode(path);
    if (node.IsNull())
        return TraceFailure(0, "CYJXml::GetNodeVal.Can't Find Item.");
    value = QVariant(QByteArray(node.text().GetString()));
    return true;
}

QVariant CYJXml::GetNodeVal(const CString& path)
{
    QVariant v;
    GetNodeVal(path, v);
    return v;
}

CString CYJXml::GetNodeVal(const CString& path, const CString& def)
{
    QVariant v;
    return GetNodeVal(path, v) ? VariantText(v) : def;
}

CYJXmlNode CYJXml::SelectSingleNode(const CString& path)
{
    if (!m_bInitialized)
        return CYJXmlNode();
    return CYJXmlNode(m_pDocument->selectSingleNode(path));
}

CYJXmlNode CYJXml::SelectNodes(const CString& path)
{
    if (!m_bInitialized)
        return CYJXmlNode();
    XmlNodeList list = m_pDocument->selectNodes(path);
    if (list.IsNull() || list.length() == 0)
        return CYJXmlNode();
    return CYJXmlNode(list);
}

// Returns the first node on the path whose NAME child has exactly this text. Nodes without a NAME
// child are passed over, and no match gives a null wrapper.
CYJXmlNode CYJXml::FindNodeByName(const CString& path, const CString& name)
{
    if (!m_bInitialized)
        return CYJXmlNode();
    XmlNodeList list = m_pDocument->selectNodes(path);
    for (long i = 0; !list.IsNull() && i < list.length(); ++i) {
        XmlNode item = list.item(i);
        XmlNode n = item.selectSingleNode("NAME");
        if (!n.IsNull() && n.text() == name)
            return CYJXmlNode(item);
    }
    return CYJXmlNode();
}

CString CYJXml::GetXml() const
{
    if (!m_bInitialized)
        return CString();
    const QByteArray utf8 = m_pDocument->toUtf8();
    // The result is ANSI text, not the UTF-8 bytes the document produces.
    return Utf8ToAnsi(std::string_view(utf8.constData(), size_t(utf8.size())));
}
