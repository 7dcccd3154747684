#pragma once
// JScript on QJSEngine. Each named object is a plain object in front of a case-blind Proxy over
// its dispatch object (a member read once is kept on the plain object, in the spelling read); the
// code runs at global level inside `with (scope)` (through a direct eval, so that function
// declarations become globals and error lines count in the caller's code). The scope's `has`
// answers true only for a member of a named object added with its members visible, matched
// case-blind, that is not a property of the global object; objects are searched in the order
// they were added.
#include <QHash>
#include <QJSEngine>
#include <QJSValue>
#include <QObject>
#include <memory>

#include "platform/scriptctl/ScriptEngine.h"

namespace scriptctl {

class JScriptEngine;

// The calls the proxies make into C++ (invoked from script only)
class JsBridge : public QObject {
    Q_OBJECT
public:
    explicit JsBridge(JScriptEngine* e) : m_e(e) {}
    // QVariant parameters and results: much cheaper to cross than QJSValue ones; JS objects and
    // arrays arrive as a QJSValue inside the QVariant, so proxies keep their identity.
    Q_INVOKABLE int lookup(int obj, const QString& lowerName);
    Q_INVOKABLE QObject* member(int obj, int dispid);
    Q_INVOKABLE QVariant unknown(int obj, const QString& name);
    Q_INVOKABLE QVariant create(const QString& progId);

private:
    JScriptEngine* m_e;
};

// One member of one named object, as the proxies call it: a call from script costs a good deal
// per parameter it crosses, so the object and the DISPID live here instead of in every call.
class JsMember : public QObject {
    Q_OBJECT
public:
    JsMember(JScriptEngine* e, int obj, int dispid) : m_e(e), m_obj(obj), m_dispid(dispid) {}
    Q_INVOKABLE QVariant get();
    Q_INVOKABLE void put(const QVariant& v);
    Q_INVOKABLE QVariant call0();
    Q_INVOKABLE QVariant call1(const QVariant& a);
    Q_INVOKABLE QVariant call1n(double a);
    Q_INVOKABLE QVariant call1s(const QString& a);
    Q_INVOKABLE QVariant call2(const QVariant& a, const QVariant& b);
    Q_INVOKABLE QVariant call2nn(double a, double b);
    Q_INVOKABLE QVariant call2sn(const QString& a, double b);
    Q_INVOKABLE QVariant call3(const QVariant& a, const QVariant& b, const QVariant& c);
    Q_INVOKABLE QVariant callN(const QVariantList& args);

private:
    JScriptEngine* m_e;
    int m_obj;
    int m_dispid;
};

class JScriptEngine : public ScriptEngine {
public:
    JScriptEngine();
    ~JScriptEngine() override;
    bool AddObject(const QString& name, const automation::DispatchPtr& obj, bool addMembers, ScriptError& e) override;
    bool AddCode(const QString& code, ScriptError& e) override;
    std::vector<ProcedureInfo> Procedures() override;
    bool Run(const QString& name, const std::vector<automation::Variant>& args, automation::Variant& result,
             ScriptError& e) override;
    bool ExecuteStatement(const QString& code, ScriptError& e) override;
    bool Eval(const QString& expr, automation::Variant& result, ScriptError& e) override;
    void SetTimeout(int ms) override { m_timeoutMs = ms; }
    // QJSEngine has no bound of its own: a run ends when the player grows by more than this
    void SetMemoryLimit(std::int64_t bytes) override { m_memoryLimit = bytes; }

    // conversions (used by the bridge)
    QJSValue ToJs(const automation::Variant& v);
    automation::Variant FromJs(const QJSValue& v);
    QVariant ToQt(const automation::Variant& v);
    automation::Variant FromQt(const QVariant& v);
    QVariant Invoke(int obj, int dispid, std::uint16_t flags, const automation::Variant* args, int n);
    void Throw(std::int32_t number, const QString& description);
    automation::IDispatch* Object(int id) const
    {
        return id >= 0 && id < static_cast<int>(m_objects.size()) ? m_objects[id].get() : nullptr;
    }

private:
    QJSValue RunCode(const QString& code);
    int ObjectId(const automation::DispatchPtr& p);
    bool RunGuarded(const std::function<QJSValue()>& body, QJSValue& out, ScriptError& e, const QString* code);
    void FillError(const QJSValue& err, ScriptError& e, const QString* code);

    std::unique_ptr<QJSEngine> m_js;
    std::unique_ptr<JsBridge> m_bridge;
    QJSValue m_api;      // makeProxy, scope, addMembers, idOf
    std::vector<automation::DispatchPtr> m_objects;
    QHash<qint64, JsMember*> m_members; // by object and DISPID; owned here
    friend class JsBridge;
    std::vector<QJSValue> m_proxies;
    QHash<automation::IDispatch*, int> m_ids;
    QSet<QString> m_baseline;
    int m_depth = 0;
    int m_timeoutMs = -1;
    std::int64_t m_memoryLimit = std::int64_t(512) * 1024 * 1024;

};

} // namespace scriptctl
