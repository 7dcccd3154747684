#pragma once
// The XML DOM the player's XML wrapper is written against, on Qt XML.
//
// The objects are handles, as the DOM's reference-counted interfaces are: copies share the
// node, list or map they refer to, and a default-constructed handle is null. Operations on a
// null handle do nothing and return null, false, 0 or an empty text; no operation throws.
//
// Texts cross this layer as CString in the project code page and are held by the DOM as
// Unicode; files are read in the encoding their declaration gives (UTF-8 when none) and saved
// as UTF-8.
//
// Path selection (selectSingleNode, selectNodes) takes the plain location paths the player
// uses: element names separated by "/", resolved from the node asked (from the document, the
// first step names the root element). A step may also be "*" (any element), "." or "..", and a
// leading "/" starts at the document. Results come in document order. Anything else in a path
// (predicates, axes, attributes, "//") is not a plain path: the selection is empty and
// IsValidPath says why.
#include "platform/base/CString.h"
#include "platform/base/Types.h"

#include <QDomDocument>
#include <QDomNode>

#include <memory>
#include <vector>

class XmlNodeList;
class XmlNamedNodeMap;
class XmlDocument;

// Node types, numbered as the DOM numbers them.
enum XmlNodeType : int {
    NODE_INVALID = 0,
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_ENTITY_REFERENCE = 5,
    NODE_ENTITY = 6,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
    NODE_DOCUMENT_TYPE = 10,
    NODE_DOCUMENT_FRAGMENT = 11,
    NODE_NOTATION = 12,
};

class XmlNode {
public:
    XmlNode() = default;
    explicit XmlNode(const QDomNode& node) : m_node(node) {}

    bool IsNull() const { return m_node.isNull(); }
    explicit operator bool() const { return !m_node.isNull(); }
    // Same underlying node
    bool operator==(const XmlNode& o) const { return m_node == o.m_node; }
    bool operator!=(const XmlNode& o) const { return !(m_node == o.m_node); }

    int nodeType() const;
    CString nodeName() const;
    // Text content: of an element, its text and that of every descendant; of an attribute, a
    // text node or a processing instruction, its value; of the document, its root element's.
    CString text() const;
    // Replaces an element's children by one text node, or sets an attribute's or a text node's
    // value. False for a null handle or a node that holds no text.
    bool setText(const CString& text);
    // The node and its descendants as XML text, without added line breaks.
    CString xml() const;

    // Appends the child (a node of another document is copied in; a fragment's children are
    // moved). Returns the appended node, null when the child cannot go here: a second root, a
    // cycle, or nesting deeper than XmlDocument::kMaxDepth.
    XmlNode appendChild(const XmlNode& child);
    XmlNode removeChild(const XmlNode& child);

    XmlNode selectSingleNode(const CString& path) const;
    XmlNodeList selectNodes(const CString& path) const;

    XmlNode firstChild() const;
    XmlNode lastChild() const;
    XmlNode nextSibling() const;
    XmlNode previousSibling() const;
    XmlNode parentNode() const;
    bool hasChildNodes() const;
    XmlNodeList childNodes() const;

    // Attributes of an element; an empty map for other nodes.
    XmlNamedNodeMap attributes() const;
    // Elements only: false for other nodes and for a name that is not an XML name.
    bool setAttribute(const CString& name, const CString& value);
    CString getAttribute(const CString& name) const;

    // Whether a path is one that the selection understands; pWhy gets the reason when not.
    static bool IsValidPath(const CString& path, CString* pWhy = nullptr);
    // Whether a text is a valid XML element or attribute name.
    static bool IsValidName(const CString& name);

    const QDomNode& dom() const { return m_node; }

protected:
    QDomNode m_node;
};

// A fixed list with its own cursor; copies share the cursor, as the DOM's list object does.
class XmlNodeList {
public:
    XmlNodeList() = default;
    explicit XmlNodeList(std::vector<QDomNode> nodes);

    bool IsNull() const { return !m_state; }
    long length() const;
    XmlNode item(long index) const;
    // The item at the cursor, then the cursor moves on; null after the last one.
    XmlNode nextNode();
    void reset();

private:
    struct State {
        std::vector<QDomNode> nodes;
        size_t cursor = 0;
    };
    std::shared_ptr<State> m_state;
};

class XmlNamedNodeMap {
public:
    XmlNamedNodeMap() = default;
    explicit XmlNamedNodeMap(const QDomNamedNodeMap& map);

    bool IsNull() const { return !m_state; }
    long length() const;
    XmlNode item(long index) const;
    XmlNode getNamedItem(const CString& name) const;
    XmlNode nextNode();
    void reset();

private:
    struct State {
        QDomNamedNodeMap map;
        int cursor = 0;
    };
    std::shared_ptr<State> m_state;
};

// What went wrong in the last load; errorCode 0 when it succeeded.
class XmlParseError {
public:
    static constexpr long kFileNotFound = long(0x800C0006);  // the file could not be read
    static constexpr long kSyntax = long(0xC00CE500);        // the text is not well-formed XML

    long errorCode() const { return m_errorCode; }
    CString url() const { return m_url; }
    CString reason() const { return m_reason; }
    CString srcText() const { return m_srcText; }
    long line() const { return m_line; }        // from 1
    long linepos() const { return m_linepos; }  // from 1
    long filepos() const { return m_filepos; }  // byte offset from 0

private:
    friend class XmlDocument;
    long m_errorCode = 0;
    CString m_url;
    CString m_reason;
    CString m_srcText;
    long m_line = 0;
    long m_linepos = 0;
    long m_filepos = 0;
};

class XmlDocument : public XmlNode {
public:
    // Deepest element nesting a document may have, loaded or built: the limit the designer's
    // newer parsers apply by default, far beyond what any project document uses (four levels).
    static constexpr int kMaxDepth = 256;

    // A new, empty document.
    XmlDocument();

    // Loading is always synchronous; the flag is kept for code that sets it.
    void setAsync(bool bAsync) { m_bAsync = bAsync; }
    bool async() const { return m_bAsync; }

    // Replace the content with the parsed file or text. False, with parseError() filled, when
    // the file cannot be read, does not parse or nests deeper than kMaxDepth; the content is
    // then empty.
    bool load(const CString& path);
    bool loadXML(const CString& text);
    // loadXML from UTF-8 bytes, without the code page
    bool loadUtf8(const QByteArray& utf8);
    const XmlParseError& parseError() const { return m_parseError; }

    XmlNode createElement(const CString& name);
    XmlNode createTextNode(const CString& text);
    XmlNode createProcessingInstruction(const CString& target, const CString& data);
    XmlNode createComment(const CString& text);
    XmlNode createDocumentFragment();
    // A copy of a node of another document, owned by this one.
    XmlNode importNode(const XmlNode& node, bool bDeep = true);

    XmlNode documentElement() const;
    // Makes the element the root, replacing the previous root.
    bool setDocumentElement(const XmlNode& element);

    // Writes the document as UTF-8, through a temporary file that replaces the target only when
    // it is complete. False when the file cannot be written.
    bool save(const CString& path) const;
    QByteArray toUtf8() const;

    QDomDocument& domDocument() { return m_doc; }

private:
    bool setContent(const QByteArray& bytes, const CString& url, const QString* pText = nullptr);
    void removeContent();
    QDomDocument m_doc;
    XmlParseError m_parseError;
    bool m_bAsync = true;
};
