// Every member of app, xmain, the variable object and xform, as scripts see it: DISPID, name, kind,
// result and parameter types, and whether a property can be written. Scripts and projects bind
// to these by name and by position, so the listing is kept beside this test
// (DispatchRows.txt) and any change to it shows here as the first line that differs.
#include "script/HMIApplicationHostObj.h"
#include "script/HMIScriptMethodHost.h"
#include "script/HMIVarHost.h"
#include "script/HMIWindowHostObj.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const char* TypeName(VARTYPE vt)
{
    switch (vt) {
    case VT_EMPTY: return "EMPTY";
    case VT_NULL: return "NULL";
    case VT_I2: return "I2";
    case VT_I4: return "I4";
    case VT_R4: return "R4";
    case VT_R8: return "R8";
    case VT_CY: return "CY";
    case VT_DATE: return "DATE";
    case VT_BSTR: return "BSTR";
    case VT_DISPATCH: return "DISPATCH";
    case VT_ERROR: return "ERROR";
    case VT_BOOL: return "BOOL";
    case VT_VARIANT: return "VARIANT";
    case VT_UI1: return "UI1";
    default: return "?";
    }
}

template <class T>
void List(QStringList& out, const char* object)
{
    DISPID id = 0;
    for (const auto& e : T::Map().Entries()) {
        ++id;
        QStringList params;
        for (VARTYPE p : e.params)
            params << QString::fromLatin1(TypeName(p));
        QString line = QStringLiteral("%1 %2 %3 %4 %5(%6)")
                           .arg(QString::fromLatin1(object))
                           .arg(id)
                           .arg(e.name)
                           .arg(e.kind == automation::MemberKind::Property ? QStringLiteral("property")
                                                                           : QStringLiteral("method"))
                           .arg(QString::fromLatin1(TypeName(e.result)))
                           .arg(params.join(QLatin1Char(',')));
        if (e.kind == automation::MemberKind::Property && e.setter)
            line += QStringLiteral(" put");
        out << line;
    }
}

} // namespace

TEST(DispatchRows, EveryMemberKeepsItsNameDispidAndTypes)
{
    QStringList now;
    List<CHMIScriptMethodHost>(now, "app");
    List<CHMIApplicationHostObj>(now, "xmain");
    List<CHMIVarHost>(now, "var");
    List<CHMIWindowHostObj>(now, "xform");

    QFile f(QStringLiteral(QM_SOURCE_DIR "/tests/script/DispatchRows.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    const QStringList kept = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);

    if (now != kept) {
        // The listing of this build, for a diff against the kept one
        const char* env = std::getenv("QM_TEST_OUTPUT_DIR");
        const QString dir = QString::fromUtf8(env && *env ? env : QM_TEST_OUTPUT_DIR);
        QDir().mkpath(dir);
        QFile o(dir + QStringLiteral("/DispatchRows.txt"));
        if (o.open(QIODevice::WriteOnly | QIODevice::Text))
            o.write((now.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    }
    ASSERT_EQ(now.size(), kept.size());
    for (int i = 0; i < now.size(); ++i)
        ASSERT_EQ(now[i].toStdString(), kept[i].toStdString()) << "line " << i + 1;
}

namespace {

automation::Variant Zero(VARTYPE vt)
{
    using automation::Variant;
    switch (vt) {
    case VT_BSTR: return Variant::Str(QString());
    case VT_I2: return Variant::I2(0);
    case VT_R4: return Variant::R4(0.0f);
    case VT_R8: return Variant::R8(0.0);
    case VT_BOOL: return Variant::Bool(false);
    case VT_DATE: return Variant::Date(0.0);
    default: return Variant::I4(0);
    }
}

} // namespace

// The shape entries of app as their tables give them (DISPID, name, result and parameter
// types, AppDiagramEntries.txt) against the live map; each one works on an unbound object,
// answering nothing.
TEST(DispatchRows, ShapeEntriesOfAppMatchTheirTableAndWork)
{
    QStringList now;
    List<CHMIScriptMethodHost>(now, "app");
    QFile f(QStringLiteral(QM_SOURCE_DIR "/tests/script/AppDiagramEntries.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << f.fileName().toStdString();
    const QStringList table = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GT(table.size(), 250);

    auto host = automation::MakeDispatch<CHMIScriptMethodHost>();
    QStringList missing;
    for (const QString& row : table) {
        const int id = row.section(QLatin1Char(' '), 0, 0).toInt();
        ASSERT_GE(id, 1);
        ASSERT_LE(id, now.size());
        EXPECT_EQ(("app " + row).toStdString(), now[id - 1].toStdString());

        const auto* e = CHMIScriptMethodHost::Map().At(id);
        ASSERT_NE(e, nullptr);
        std::vector<automation::Variant> args;
        for (VARTYPE p : e->params)
            args.push_back(Zero(p));
        automation::Variant result;
        automation::ExcepInfo ex;
        const HRESULT hr = host->Invoke(id, DISPATCH_METHOD, args.data(), static_cast<int>(args.size()), &result, &ex);
        if (hr != S_OK)
            missing << e->name + ": " + ex.description;
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(", ").toStdString();
}

// Every row of the diagram part of app (1-519) has its member now: on an unbound object each
// answers and raises no error.
TEST(DispatchRows, EveryDiagramEntryOfAppAnswersUnbound)
{
    auto host = automation::MakeDispatch<CHMIScriptMethodHost>();
    QStringList failing;
    for (DISPID id = 1; id <= 519; ++id) {
        const auto* e = CHMIScriptMethodHost::Map().At(id);
        ASSERT_NE(e, nullptr) << id;
        std::vector<automation::Variant> args;
        for (VARTYPE p : e->params)
            args.push_back(Zero(p));
        automation::Variant result;
        automation::ExcepInfo ex;
        const HRESULT hr = host->Invoke(id, DISPATCH_METHOD, args.data(), static_cast<int>(args.size()), &result, &ex);
        if (hr != S_OK)
            failing << e->name + ": " + ex.description;
    }
    EXPECT_TRUE(failing.isEmpty()) << failing.join(", ").toStdString();
}
