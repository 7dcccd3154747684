#include "platform/xml/XmlDom.h"

#include "platform/codepage/CodePage.h"
#include "platform/sys/ProjectFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringList>
#include <QTextStream>
#include <QXmlStreamReader>

#include <algorithm>
#include <mutex>

namespace {

QString Q(const CString& s)
{
    return ToQString(s);
}

CString C(const QString& s)
{
    return FromQString(s);
}

QDomDocument ownerOf(const QDomNode& node)
{
    return node.isDocument() ? node.toDocument() : node.ownerDocument();
}

bool isAncestorOrSelf(const QDomNode& candidate, QDomNode node)
{
    for (; !node.isNull(); node = node.parentNode())
        if (node == candidate)
            return true;
    return false;
}

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_' || c == u':';
}

bool isNameChar(QChar c)
{
    return isNameStart(c) || c.isDigit() || c == u'-' || c == u'.' || c.category() == QChar::Mark_NonSpacing ||
           c.category() == QChar::Mark_SpacingCombining || c == QChar(0xB7);
}

// An XML name with at most one colon, neither first nor last (a prefix and a local name).
bool isValidQName(const QString& name)
{
    if (name.isEmpty() || !isNameStart(name[0]) || name.count(u':') > 1 || name.startsWith(u':') ||
        name.endsWith(u':'))
        return false;
    return std::all_of(name.begin() + 1, name.end(), isNameChar);
}

struct PathSteps {
    bool absolute = false;
    QStringList steps;
};

bool parsePath(const CString& path, PathSteps& out, CString* pWhy)
{
    auto fail = [&](const char* why) {
        if (pWhy)
            *pWhy = why;
        return false;
    };
    QString p = Q(path).trimmed();
    if (p.isEmpty())
        return fail("empty path");
    if (p.startsWith(u'/')) {
        out.absolute = true;
        p.remove(0, 1);
        if (p.isEmpty())
            return fail("a path of \"/\" alone selects the document itself");
    }
    for (QString step : p.split(u'/')) {
        step = step.trimmed();
        if (step.isEmpty())
            return fail("\"//\" and empty steps are not plain paths");
        if (step != "." && step != ".." && step != "*" && !isValidQName(step))
            return fail("only element names, \"*\", \".\" and \"..\" can be steps");
        out.steps << step;
    }
    return true;
}

std::vector<QDomNode> evaluate(const QDomNode& start, const PathSteps& path)
{
    std::vector<QDomNode> current;
    if (start.isNull())
        return current;
    current.push_back(path.absolute ? QDomNode(ownerOf(start)) : start);
    for (const QString& step : path.steps) {
        std::vector<QDomNode> next;
        auto add = [&](const QDomNode& n) {
            if (std::find(next.begin(), next.end(), n) == next.end())
                next.push_back(n);
        };
        for (const QDomNode& node : current) {
            if (step == ".") {
                add(node);
            } else if (step == "..") {
                if (!node.parentNode().isNull())
                    add(node.parentNode());
            } else {
                for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
                    if (c.isElement() && (step == "*" || c.nodeName() == step))
                        add(c);
            }
        }
        current.swap(next);
        if (current.empty())
            break;
    }
    return current;
}

// Levels from the document down to the node (the root element is level 1).
int depthOf(QDomNode node)
{
    int depth = 0;
    for (; !node.isNull() && !node.isDocument(); node = node.parentNode())
        ++depth;
    return depth;
}

// Levels of the subtree below and including the node, counted without recursion.
int subtreeDepth(const QDomNode& top)
{
    int deepest = 0;
    std::vector<std::pair<QDomNode, int>> stack{{top, 1}};
    while (!stack.empty()) {
        auto [node, level] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, level);
        for (QDomNode c = node.firstChild(); !c.isNull(); c = c.nextSibling())
            stack.emplace_back(c, level + 1);
    }
    return deepest;
}

// Checks the nesting before the DOM builds its tree, which takes time quadratic in the depth
// and recurses when written out. Fills line and column of the element that goes too deep.
template <class Source>
bool nestingWithinLimit(const Source& source, int& line, int& column)
{
    QXmlStreamReader reader(source);
    int depth = 0;
    while (!reader.atEnd()) {
        const auto token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            if (++depth > XmlDocument::kMaxDepth) {
                line = int(reader.lineNumber());
                column = int(reader.columnNumber());
                return false;
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
        }
    }
    return true;  // syntax errors are left for the DOM to report
}

void setDomPolicy()
{
    // Element names are checked here; texts with characters XML cannot carry lose those
    // characters rather than making the saved file unreadable.
    static std::once_flag once;
    std::call_once(once, [] { QDomImplementation::setInvalidDataPolicy(QDomImplementation::DropInvalidChars); });
}

} // namespace

// ---------------------------------------------------------------------------------------------

int XmlNode::nodeType() const
{
    return m_node.isNull() ? NODE_INVALID : int(m_node.nodeType());
}

CString XmlNode::nodeName() const
{
    return m_node.isNull() ? CString() : C(m_node.nodeName());
}

CString XmlNode::text() const
{
    if (m_node.isNull())
        return CString();
    if (m_node.isElement())
        return C(m_node.toElement().text());
    if (m_node.isDocument())
        return C(m_node.toDocument().documentElement().text());
    if (m_node.isDocumentFragment()) {
        QString all;
        for (QDomNode c = m_node.firstChild(); !c.isNull(); c = c.nextSibling())
            all += c.isElement() ? c.toElement().text() : c.nodeValue();
        return C(all);
    }
    return C(m_node.nodeValue());
}

bool XmlNode::setText(const CString& text)
{
    if (m_node.isNull())
        return false;
    if (m_node.isElement()) {
        while (!m_node.firstChild().isNull())
            m_node.removeChild(m_node.firstChild());
        if (!text.IsEmpty())
            m_node.appendChild(m_node.ownerDocument().createTextNode(Q(text)));
        return true;
    }
    if (m_node.isAttr() || m_node.isText() || m_node.isCDATASection() || m_node.isComment() ||
        m_node.isProcessingInstruction()) {
        m_node.setNodeValue(Q(text));
        return true;
    }
    return false;
}

CString XmlNode::xml() const
{
    if (m_node.isNull())
        return CString();
    QString out;
    QTextStream stream(&out);
    m_node.save(stream, -1);
    stream.flush();
    return C(out);
}

XmlNode XmlNode::appendChild(const XmlNode& child)
{
    if (m_node.isNull() || child.m_node.isNull())
        return XmlNode();
    if (!(m_node.isElement() || m_node.isDocument() || m_node.isDocumentFragment()))
        return XmlNode();
    QDomNode node = child.m_node;
    if (node.isDocument() || node.isAttr())
        return XmlNode();
    QDomDocument doc = ownerOf(m_node);
    if (ownerOf(node) != doc)
        node = doc.importNode(node, true);
    else if (isAncestorOrSelf(node, m_node))
        return XmlNode();  // would make a cycle
    if (m_node.isDocument() && node.isElement() && !m_node.toDocument().documentElement().isNull())
        return XmlNode();  // one root only
    const int below = node.isDocumentFragment() ? subtreeDepth(node) - 1 : subtreeDepth(node);
    if (depthOf(m_node) + below > XmlDocument::kMaxDepth)
        return XmlNode();
    if (node.isDocumentFragment()) {
        while (!node.firstChild().isNull())
            m_node.appendChild(node.firstChild());
        return XmlNode(node);
    }
    return XmlNode(m_node.appendChild(node));
}

XmlNode XmlNode::removeChild(const XmlNode& child)
{
    if (m_node.isNull() || child.m_node.isNull() || child.m_node.parentNode() != m_node)
        return XmlNode();
    return XmlNode(m_node.removeChild(child.m_node));
}

XmlNode XmlNode::selectSingleNode(const CString& path) const
{
    PathSteps steps;
    if (m_node.isNull() || !parsePath(path, steps, nullptr))
        return XmlNode();
    const auto found = evaluate(m_node, steps);
    return found.empty() ? XmlNode() : XmlNode(found.front());
}

XmlNodeList XmlNode::selectNodes(const CString& path) const
{
    PathSteps steps;
    if (m_node.isNull() || !parsePath(path, steps, nullptr))
        return XmlNodeList(std::vector<QDomNode>());
    return XmlNodeList(evaluate(m_node, steps));
}

bool XmlNode::IsValidPath(const CString& path, CString* pWhy)
{
    PathSteps steps;
    return parsePath(path, steps, pWhy);
}

bool XmlNode::IsValidName(const CString& name)
{
    return isValidQName(Q(name));
}

XmlNode XmlNode::firstChild() const
{
    return XmlNode(m_node.firstChild());
}

XmlNode XmlNode::lastChild() const
{
    return XmlNode(m_node.lastChild());
}

XmlNode XmlNode::nextSibling() const
{
    return XmlNode(m_node.nextSibling());
}

XmlNode XmlNode::previousSibling() const
{
    return XmlNode(m_node.previousSibling());
}

XmlNode XmlNode::parentNode() const
{
    return XmlNode(m_node.parentNode());
}

bool XmlNode::hasChildNodes() const
{
    return m_node.hasChildNodes();
}

XmlNodeList XmlNode::childNodes() const
{
    std::vector<QDomNode> nodes;
    for (QDomNode c = m_node.firstChild(); !c.isNull(); c = c.nextSibling())
        nodes.push_back(c);
    return XmlNodeList(std::move(nodes));
}

XmlNamedNodeMap XmlNode::attributes() const
{
    return XmlNamedNodeMap(m_node.isElement() ? m_node.attributes() : QDomNamedNodeMap());
}

bool XmlNode::setAttribute(const CString& name, const CString& value)
{
    if (!m_node.isElement() || !IsValidName(name))
        return false;
    m_node.toElement().setAttribute(Q(name), Q(value));
    return true;
}

CString XmlNode::getAttribute(const CString& name) const
{
    return m_node.isElement() ? C(m_node.toElement().attribute(Q(name))) : CString();
}

// ---------------------------------------------------------------------------------------------

XmlNodeList::XmlNodeList(std::vector<QDomNode> nodes) : m_state(std::make_shared<State>())
{
    m_state->nodes = std::move(nodes);
}

long XmlNodeList::length() const
{
    return m_state ? long(m_state->nodes.size()) : 0;
}

XmlNode XmlNodeList::item(long index) const
{
    if (!m_state || index < 0 || size_t(index) >= m_state->nodes.size())
        return XmlNode();
    return XmlNode(m_state->nodes[size_t(index)]);
}

XmlNode XmlNodeList::nextNode()
{
    if (!m_state || m_state->cursor >= m_state->nodes.size())
        return XmlNode();
    return XmlNode(m_state->nodes[m_state->cursor++]);
}

void XmlNodeList::reset()
{
    if (m_state)
        m_state->cursor = 0;
}

XmlNamedNodeMap::XmlNamedNodeMap(const QDomNamedNodeMap& map) : m_state(std::make_shared<State>())
{
    m_state->map = map;
}

long XmlNamedNodeMap::length() const
{
    return m_state ? long(m_state->map.length()) : 0;
}

XmlNode XmlNamedNodeMap::item(long index) const
{
    if (!m_state || index < 0 || index >= long(m_state->map.length()))
        return XmlNode();
    return XmlNode(m_state->map.item(int(index)));
}

XmlNode XmlNamedNodeMap::getNamedItem(const CString& name) const
{
    return m_state ? XmlNode(m_state->map.namedItem(Q(name))) : XmlNode();
}

XmlNode XmlNamedNodeMap::nextNode()
{
    if (!m_state || m_state->cursor >= m_state->map.length())
        return XmlNode();
    return XmlNode(m_state->map.item(m_state->cursor++));
}

void XmlNamedNodeMap::reset()
{
    if (m_state)
        m_state->cursor = 0;
}

// ---------------------------------------------------------------------------------------------

XmlDocument::XmlDocument()
{
    setDomPolicy();
    // A default QDomDocument has no body until first used, and copies taken before then would
    // not share it; parsing a token root gives it one at once.
    m_doc.setContent(QByteArray("<x/>"));
    removeContent();
    m_node = m_doc;
}

bool XmlDocument::load(const CString& path)
{
    m_parseError = XmlParseError();
    m_parseError.m_url = path;
    // A regular file only, opened without waiting (a FIFO in its place would hold the player)
    std::string bytes;
    int error = 0;
    if (!projectfile::Read(path, bytes, size_t(-1), &error)) {
        removeContent();
        m_parseError.m_errorCode = XmlParseError::kFileNotFound;
        m_parseError.m_reason = C("cannot read the file: " + QString::fromStdString(projectfile::ErrorText(error)));
        return false;
    }
    return setContent(QByteArray::fromStdString(bytes), path);
}

bool XmlDocument::loadXML(const CString& text)
{
    m_parseError = XmlParseError();
    // The text is already characters: its declaration's encoding, if any, does not apply.
    const QString q = Q(text);
    return setContent(q.toUtf8(), CString(), &q);
}

bool XmlDocument::loadUtf8(const QByteArray& utf8)
{
    m_parseError = XmlParseError();
    return setContent(utf8, CString());
}

void XmlDocument::removeContent()
{
    while (!m_doc.firstChild().isNull())
        m_doc.removeChild(m_doc.firstChild());
}

bool XmlDocument::setContent(const QByteArray& bytes, const CString& url, const QString* pText)
{
    m_parseError.m_url = url;
    QString message;
    int line = 0, column = 0;
    bool ok;
    if (!(pText ? nestingWithinLimit(*pText, line, column) : nestingWithinLimit(bytes, line, column))) {
        ok = false;
        message = QString("elements nested deeper than %1 levels").arg(kMaxDepth);
    } else {
        // Parsed into the same document object, so that every handle to the document sees it.
        ok = pText ? m_doc.setContent(*pText, &message, &line, &column)
                   : m_doc.setContent(bytes, &message, &line, &column);
    }
    if (ok)
        return true;
    removeContent();
    m_parseError.m_errorCode = XmlParseError::kSyntax;
    m_parseError.m_reason = C(message);
    m_parseError.m_line = line;
    m_parseError.m_linepos = std::max(column, 1);
    // Byte offset and text of the failing line
    qsizetype start = 0;
    for (int l = 1; l < line && start < bytes.size(); ++l) {
        const qsizetype nl = bytes.indexOf('\n', start);
        if (nl < 0) {
            start = bytes.size();
            break;
        }
        start = nl + 1;
    }
    qsizetype end = bytes.indexOf('\n', start);
    if (end < 0)
        end = bytes.size();
    const QString lineText = QString::fromUtf8(bytes.constData() + start, end - start);
    m_parseError.m_srcText = C(lineText.left(256));
    const qsizetype chars = std::max<qsizetype>(0, std::min<qsizetype>(column - 1, lineText.size()));
    m_parseError.m_filepos = long(start + lineText.left(chars).toUtf8().size());
    return false;
}

XmlNode XmlDocument::createElement(const CString& name)
{
    if (!IsValidName(name))
        return XmlNode();
    return XmlNode(m_doc.createElement(Q(name)));
}

XmlNode XmlDocument::createTextNode(const CString& text)
{
    return XmlNode(m_doc.createTextNode(Q(text)));
}

XmlNode XmlDocument::createProcessingInstruction(const CString& target, const CString& data)
{
    if (!IsValidName(target))
        return XmlNode();
    return XmlNode(m_doc.createProcessingInstruction(Q(target), Q(data)));
}

XmlNode XmlDocument::createComment(const CString& text)
{
    return XmlNode(m_doc.createComment(Q(text)));
}

XmlNode XmlDocument::createDocumentFragment()
{
    return XmlNode(m_doc.createDocumentFragment());
}

XmlNode XmlDocument::importNode(const XmlNode& node, bool bDeep)
{
    if (node.IsNull() || node.dom().isDocument())
        return XmlNode();
    return XmlNode(m_doc.importNode(node.dom(), bDeep));
}

XmlNode XmlDocument::documentElement() const
{
    return XmlNode(m_doc.documentElement());
}

bool XmlDocument::setDocumentElement(const XmlNode& element)
{
    if (!element.dom().isElement())
        return false;
    QDomNode node = element.dom();
    if (ownerOf(node) != m_doc)
        node = m_doc.importNode(node, true);
    QDomElement old = m_doc.documentElement();
    if (old == node)
        return true;
    if (!node.parentNode().isNull())
        node.parentNode().removeChild(node);
    if (old.isNull())
        return !m_doc.appendChild(node).isNull();
    return !m_doc.replaceChild(node, old).isNull();
}

QByteArray XmlDocument::toUtf8() const
{
    return m_doc.toByteArray(2);
}

bool XmlDocument::save(const CString& path) const
{
    QSaveFile file(Q(path));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const QByteArray bytes = toUtf8();
    if (file.write(bytes) != bytes.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}
