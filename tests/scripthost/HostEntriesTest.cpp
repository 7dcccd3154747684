// The conformance table: every entry of every host class in HostEntries.txt (name, table depth,
// position, kind, result and parameter types) against the live tables, each name's dispatch id
// (depth in the upper 16 bits, position below), and every registered host class in the file.
#include "platform/automation/ProgIdRegistry.h"
#include "scripthost/HMIShapeHostBase.h"

#include <QFile>
#include <QStringList>

#include <map>
#include <set>

#include <gtest/gtest.h>

namespace {

QString TypeName(VARTYPE t)
{
    switch (t) {
    case VT_EMPTY: return "EMPTY";
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_R4: return "R4";
    case VT_R8: return "R8";
    case VT_BOOL: return "BOOL";
    case VT_BSTR: return "BSTR";
    case VT_DATE: return "DATE";
    case VT_DISPATCH: return "IDispatch";
    default: return QString("VT%1").arg(t);
    }
}

// The lines of the live tables of a class, in the file's form
QStringList LiveLines(const QString& cls, CHMIShapeHostBase& host)
{
    QStringList lines;
    const auto& levels = host.Chain();
    for (size_t depth = 0; depth < levels.size(); ++depth) {
        int pos = 0;
        for (const auto& e : levels[depth]->Entries()) {
            ++pos;
            QStringList params;
            for (VARTYPE p : e.params)
                params << TypeName(p);
            const bool property = e.kind == automation::MemberKind::Property;
            QString line = QString("%1 %2 %3 %4 %5 %6(%7)")
                               .arg(cls)
                               .arg(depth)
                               .arg(pos)
                               .arg(e.name, property ? "property" : "method", TypeName(e.result), params.join(','));
            if (property && !e.setter)
                line += " readonly";
            lines << line;
        }
    }
    return lines;
}

std::map<QString, QStringList> FileLines()
{
    QFile f(QStringLiteral(QM_SOURCE_DIR "/tests/scripthost/HostEntries.txt"));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text));
    std::map<QString, QStringList> byClass;
    for (const QString& line : QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts))
        if (!line.startsWith('#'))
            byClass[line.section(' ', 0, 0)] << line;
    return byClass;
}

} // namespace

TEST(HostEntries, EveryClassMatchesTheConformanceTable)
{
    const auto expected = FileLines();
    std::set<QString> registered;
    for (const auto& c : automation::ProgIdRegistry::Global().Classes())
        if (c.className.startsWith("CHMI"))
            registered.insert(c.className);
    for (const QString& cls : registered)
        EXPECT_TRUE(expected.count(cls)) << cls.toStdString() << " has no lines in HostEntries.txt";
    for (const auto& [cls, lines] : expected) {
        if (!registered.count(cls))
            continue; // a class not built yet
        automation::DispatchPtr p = automation::ProgIdRegistry::Global().CreateByClass(cls);
        auto* host = dynamic_cast<CHMIShapeHostBase*>(p.get());
        ASSERT_NE(host, nullptr) << cls.toStdString();
        const QStringList live = LiveLines(cls, *host);
        for (int i = 0; i < std::max(live.size(), lines.size()); ++i) {
            const QString want = i < lines.size() ? lines[i] : QString("(nothing)");
            const QString got = i < live.size() ? live[i] : QString("(nothing)");
            if (want != got) {
                ADD_FAILURE() << "first difference:\n  table: " << want.toStdString() << "\n  live:  " << got.toStdString();
                break;
            }
        }
        // A name's id: the first table of the chain that holds it, its position there
        std::set<QString> seen;
        for (const QString& line : lines) {
            const QStringList f = line.split(' ');
            const QString name = f[3].toLower();
            if (!seen.insert(name).second)
                continue;
            DISPID id = 0;
            ASSERT_EQ(p->GetIDsOfNames(f[3].toUpper(), id), S_OK) << line.toStdString();
            EXPECT_EQ(id, (f[1].toInt() << 16) | f[2].toInt()) << line.toStdString();
        }
        DISPID id = 0;
        EXPECT_EQ(p->GetIDsOfNames("NoSuchEntryAnywhere", id), DISP_E_UNKNOWNNAME) << cls.toStdString();
    }
}
