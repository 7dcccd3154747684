/*
 * Gives scripts two kinds of host object, whose Map() tables tie a member name and its variant
 * types to a C++ method, so a typed argument is converted before the method runs. A variable can
 * be reached by name through App or directly through a VarHost, and both change the same Var when
 * the test points them at the same map. Both only borrow the variables, so the map has to outlive
 * their use. Shapes belong to App, and scripts see them as integer handles from a process-wide
 * registry.
 */
#pragma once
// A small object model in the shape of the player's: an `app` with methods and properties, and
// variable objects bound to plain variables. Everything a script does lands in fields the
// tests read back.
#include <QStringList>
#include <functional>
#include <map>

#include "platform/automation/Dispatch.h"
#include "platform/automation/HandleRegistry.h"

namespace fixture {

using automation::DispatchMap;
using automation::DispatchObject;
using automation::DispatchPtr;
using automation::Variant;

struct Var {
    QString name;
    double cur = 0.0;
    double prev = 0.0;
    // 1 makes GetText return the stored text; with another value it formats cur.
    int valueType = 4;
    QString text;
};

class VarHost : public DispatchObject<VarHost> {
public:
    explicit VarHost(Var* v) : m_v(v) {}
    static const DispatchMap<VarHost>& Map()
    {
        // Built once and shared by all instances. HasRight has no setter, which makes it read-only
        // to scripts.
        static const DispatchMap<VarHost> m = DispatchMap<VarHost>()
            .Property("value", VT_R8, &VarHost::GetValue, &VarHost::SetValue)
            .Property("text", VT_BSTR, &VarHost::GetText, &VarHost::SetText)
            .Property("name", VT_BSTR, &VarHost::GetName, &VarHost::SetName)
            .Property("valueType", VT_I2, &VarHost::GetValueType, &VarHost::SetValueType)
            .Property("HasRight", VT_BOOL, &VarHost::GetHasRight);
        return m;
    }
    double GetValue() { return m_v->cur; }
    void SetValue(double x)
    {
        // prev has to be saved before cur is overwritten.
        m_v->prev = m_v->cur;
        m_v->cur = x;
    }
    QString GetText() { return m_v->valueType == 1 ? m_v->text : QString::asprintf("%.2f", m_v->cur); }
    void SetText(QString s)
    {
        m_v->text = s;
        m_v->prev = m_v->cur;
        // atof takes the leading number and yields 0 when there is none: "42abc" gives 42, "abc"
        // gives 0.
        m_v->cur = std::atof(s.toLatin1().constData());
    }
    QString GetName() { return m_v->name; }
    void SetName(QString s) { m_v->name = s; }
    int GetValueType() { return m_v->valueType; }
    void SetValueType(short t) { m_v->valueType = t; }
    bool GetHasRight() { return true; }
    QString GetTypeName() override { return QStringLiteral("CHMIVarHost"); }

private:
    Var* m_v;
};

constexpr automation::HandleRegistry::Kind kShapeKind = 1;
// The top bit is set, so as a signed SCODE this is negative: scripts see -2147221503.
constexpr SCODE kFailCode = static_cast<SCODE>(0x80040001u);

class App : public DispatchObject<App> {
public:
    // Borrowed, and null until the test sets it; GetVarValue and SetVarValue need it set.
    std::map<QString, Var>* vars = nullptr;
    QStringList log;
    int counter = 0;
    int lastShort = 0;
    // Each shape is a separate heap object, so its address stays the same while it lives and can
    // stand for it in the handle registry.
    std::map<QString, std::unique_ptr<int>> shapes; // key -> a live "shape"
    // With no hook set, MsgBox answers 1 and RunTimer does nothing.
    std::function<int(const QString&)> onMsgBox;     // re-entrancy hooks for the tests
    std::function<void()> onRunTimer;

    static const DispatchMap<App>& Map()
    {
        static const DispatchMap<App> m = DispatchMap<App>()
            .Method("GetVarValue", VT_R8, {VT_BSTR}, &App::GetVarValue)
            .Method("SetVarValue", VT_EMPTY, {VT_BSTR, VT_R8}, &App::SetVarValue)
            .Method("Add", VT_I4, {VT_I4, VT_I4}, &App::Add)
            .Method("SetShort", VT_EMPTY, {VT_I2}, &App::SetShort)
            .Method("Log", VT_EMPTY, {VT_BSTR}, &App::Log)
            .Method("GetShape", VT_I4, {VT_BSTR}, &App::GetShape)
            .Method("GetShapeName", VT_BSTR, {VT_I4}, &App::GetShapeName)
            .Method("RemoveShape", VT_BOOL, {VT_I4}, &App::RemoveShape)
            .Method("Fail", VT_EMPTY, {VT_BSTR}, &App::Fail)
            .Method("SumArray", VT_R8, {VT_VARIANT}, &App::SumArray)
            .Method("MakeList", VT_VARIANT, {VT_I4}, &App::MakeList)
            .Method("MsgBox", VT_I4, {VT_BSTR}, &App::MsgBox)
            .Method("RunTimer", VT_EMPTY, {}, &App::RunTimer)
            .Method("IsTrue", VT_BOOL, {VT_BOOL}, &App::IsTrue)
            .Method("Seen", VT_BSTR, {VT_VARIANT}, &App::Seen)
            .Method("Seen2", VT_BSTR, {VT_VARIANT, VT_VARIANT}, &App::Seen2)
            .Property("Counter", VT_I4, &App::GetCounter, &App::SetCounter)
            .Property("Title", VT_BSTR, &App::GetTitle);
        return m;
    }
    double GetVarValue(QString n)
    {
        // Trimmed and lowered, so " TAG1 " finds "tag1" and the map's keys have to be lower case.
        // An unknown name reads as 0.
        auto it = vars->find(n.trimmed().toLower());
        return it == vars->end() ? 0.0 : it->second.cur;
    }
    void SetVarValue(QString n, double x)
    {
        auto it = vars->find(n.trimmed().toLower());
        // An unknown name is ignored and adds no entry. Unlike VarHost::SetValue, this leaves prev
        // alone.
        if (it != vars->end()) it->second.cur = x;
    }
    int Add(int a, int b) { return a + b; }
    void SetShort(short s) { lastShort = s; }
    void Log(QString s) { log << s; }
    int GetShape(QString key)
    {
        auto it = shapes.find(key);
        // 0 means no such shape, and no shape is found for it later.
        if (it == shapes.end()) return 0;
        return static_cast<int>(automation::HandleRegistry::Global().Register(it->second.get(), kShapeKind));
    }
    QString GetShapeName(int h)
    {
        const void* p = automation::HandleRegistry::Global().Resolve(static_cast<std::uint32_t>(h), kShapeKind);
        // A stale or unknown handle resolves to null, which equals no live shape's address, so the
        // result is empty.
        for (const auto& [k, v] : shapes)
            if (v.get() == p) return k;
        return QString();
    }
    bool RemoveShape(int h)
    {
        const void* p = automation::HandleRegistry::Global().Resolve(static_cast<std::uint32_t>(h), kShapeKind);
        for (auto it = shapes.begin(); it != shapes.end(); ++it)
            if (it->second.get() == p) {
                // Unregister comes before erase: erase frees the int, and a later shape given the
                // same address could otherwise be reached through the old handle.
                automation::HandleRegistry::Global().Unregister(p);
                shapes.erase(it);
                return true;
            }
        return false;
    }
    // The throw ends the host call and reaches the script as an error it can catch, with this code
    // and text.
    void Fail(QString why) { throw automation::DispatchError(kFailCode, why, QStringLiteral("app")); }
    double SumArray(Variant a)
    {
        double s = 0;
        if (a.IsArray())
            for (const auto& v : a.arrVal()->Data()) s += v.ToDouble();
        return s;
    }
    Variant MakeList(int n)
    {
        // A negative n gives an empty array, and the loop then does not run. MakeList(3) holds 0,
        // 10, 20.
        auto a = automation::SafeArray::CreateVector(0, std::max(0, n));
        for (int i = 0; i < n; ++i) a->Data()[i] = Variant::I4(i * 10);
        return Variant::Array(a);
    }
    int MsgBox(QString s) { return onMsgBox ? onMsgBox(s) : 1; }
    void RunTimer()
    {
        if (onRunTimer) onRunTimer();
    }
    bool IsTrue(bool b) { return b; }
    // what arrived: the type number, and the value of a plain one
    static QString Describe(const Variant& v)
    {
        // The integer 5 gives "3:5"; an array or an object gives its type number alone, such as
        // 8204 for VT_ARRAY with VT_VARIANT.
        const bool plain = !v.IsArray() && (v.vt() == VT_I4 || v.vt() == VT_R8 || v.vt() == VT_BSTR || v.vt() == VT_BOOL);
        return QString::number(v.vt()) + (plain ? ":" + v.ToString() : QString());
    }
    QString Seen(Variant a) { return Describe(a); }
    QString Seen2(Variant a, Variant b) { return Describe(a) + " " + Describe(b); }
    int GetCounter() { return counter; }
    void SetCounter(int c) { counter = c; }
    QString GetTitle() { return QStringLiteral("Main screen"); }
    QString GetTypeName() override { return QStringLiteral("CHMIScriptMethodHost"); }
};

} // namespace fixture
