/*
 * Runs JScript code on Qt's QJSEngine and lets it use host objects through IDispatch. A prelude
 * script wraps each host object in a proxy; a member's first use asks JsBridge for its DISPID and
 * for a JsMember, and later calls go straight through that JsMember to Invoke. ToJs, FromJs, ToQt
 * and FromQt carry values across, and an object keeps one id and one proxy per engine. Code and
 * procedure calls pass through RunGuarded, which applies the time and memory limits and turns a
 * failure into a ScriptError. The constructor must run the prelude before any object is added,
 * since the proxies come from it.
 */
#include "platform/scriptctl/JScriptEngine.h"

#include <QDateTime>
#include <QJSValueIterator>
#include <cmath>

#include "platform/automation/ProgIdRegistry.h"
#include "platform/base/COleDateTime.h"
#include "platform/base/RunLimit.h"
#include "platform/scriptctl/ScriptLanguages.h"

using automation::DispatchPtr;
using automation::ExcepInfo;
using automation::Variant;

namespace scriptctl {

namespace {
// The text is one function expression; the constructor calls it with the bridge and the global
// object and keeps the returned object in m_api. The C++ code finds makeProxy, scope, addName,
// addMembers and idOf there by name, so these must be renamed on both sides together. In the same
// way the script calls the methods of JsBridge and JsMember by name, and it unpacks the number
// that lookup builds.
const char* kPrelude = R"JS(
(function (bridge, G) {
    var OP = Object.prototype;
    var ids = new WeakMap();
    var resolvers = [];
    // Method references taken once: looking a method up on a bridge object costs more than
    // calling it. Each member has a bridge object of its own (the object and DISPID stay in
    // C++), so a call crosses only its own arguments.
    var lookup = bridge.lookup, member = bridge.member, unknown = bridge.unknown;
    // A member function: positional parameters, one more than the declared count, so that the
    // usual call reaches the bridge without an arguments object; any other count goes the slow
    // way (trailing undefined arguments count as missing) and gets the host's own count check.
    function slow(callN, a) {
        var n = a.length;
        while (n > 0 && a[n - 1] === void 0) --n;
        return callN(a.slice(0, n));
    }
    // Numbers and strings cross as themselves where every argument is one (a variant costs more
    // to make and read than the call's own work); each converts as its variant would. The type
    // names are the engine's own strings, so that comparing typeof with them is a pointer compare,
    // and `void 0` stands for undefined, which the engine would look up by name at every call.
    var NUM = typeof 0, STR = typeof '';
    function caller(m, k) {
        var cN = m.callN;
        switch (k) {
        case 0: var c0 = m.call0; return function (x) { return x === void 0 ? c0() : slow(cN, [x]); };
        case 1: var c1 = m.call1, c1n = m.call1n, c1s = m.call1s; return function (a, x) {
            if (x !== void 0 || a === void 0) return slow(cN, [a, x]);
            var t = typeof a;
            return t === NUM ? c1n(a) : t === STR ? c1s(a) : c1(a);
        };
        case 2: var c2 = m.call2, c2nn = m.call2nn, c2sn = m.call2sn; return function (a, b, x) {
            if (x !== void 0 || b === void 0) return slow(cN, [a, b, x]);
            if (typeof b === NUM) {
                var t = typeof a;
                if (t === NUM) return c2nn(a, b);
                if (t === STR) return c2sn(a, b);
            }
            return c2(a, b);
        };
        case 3: var c3 = m.call3; return function (a, b, c, x) { return x === void 0 && c !== void 0 ? c3(a, b, c) : slow(cN, [a, b, c, x]); };
        default: return function (a, b, c, e4, e5, e6, e7, e8, e9, e10, e11, e12, x) { return slow(cN, [a, b, c, e4, e5, e6, e7, e8, e9, e10, e11, e12, x]); };
        }
    }
    function makeProxy(id) {
        var cache = Object.create(null);
        var exact = Object.create(null);
        function entry(k) {
            var e = cache[k];
            if (e !== undefined) return e;
            var info = lookup(id, k);
            if (info < 0) { cache[k] = null; return null; }
            var m = member(id, info >> 6), n = (info >> 2) & 15;
            if ((info & 3) === 2) e = { p: true, f: null, g: m.get, s: m.put };
            else e = { p: false, f: caller(m, n), g: null, s: m.put };
            cache[k] = e;
            return e;
        }
        resolvers[id] = entry;
        // Scripts hold a plain object whose prototype is the trapping proxy. A member, once
        // read or written in a spelling, becomes an accessor of the plain object in that
        // spelling, so the next read or write finds it without a trap: a property reads and
        // writes through bridge calls bound to its DISPID, a method's getter is Object bound to
        // the member function (it hands the function back without a frame of its own), and
        // writing a method goes to the host, which refuses it as before.
        var plain;
        function settle(n, e) {
            Object.defineProperty(plain, n, e.p
                ? { get: e.g, set: e.s, enumerable: false, configurable: true }
                : { get: Object.bind(null, e.f), set: e.s, enumerable: false, configurable: true });
        }
        var p = new Proxy({}, {
            get: function (t, n) {
                if (typeof n !== 'string') return undefined;
                // names as written hit this cache first; other spellings go through lower case once
                var e = exact[n];
                if (e === undefined) { e = entry(n.toLowerCase()); exact[n] = e; }
                if (e === null) {
                    // A name the host does not have reads as a missing property of any
                    // object: undefined, so that calling it is the language's own TypeError
                    // naming the member.
                    return n in OP ? OP[n] : undefined;
                }
                settle(n, e);
                return e.p ? e.g() : e.f;
            },
            set: function (t, n, v) {
                if (typeof n !== 'string') return false;
                var e = exact[n];
                if (e === undefined) { e = entry(n.toLowerCase()); exact[n] = e; }
                if (e === null) { unknown(id, n); return true; }
                // a write keeps the member as a read does: the next write in this spelling
                // goes straight to its setter
                settle(n, e);
                e.s(v);
                return true;
            },
            has: function (t, n) { return typeof n === 'string' && entry(n.toLowerCase()) !== null; }
        });
        plain = Object.create(p);
        ids.set(plain, id);
        return plain;
    }
    var members = [];
    var owners = Object.create(null);
    var ownersExact = Object.create(null);
    function owner(n) {
        var o = ownersExact[n];
        if (o !== undefined) return o;
        var k = n.toLowerCase();
        o = owners[k];
        if (o === undefined) {
            o = null;
            for (var i = 0; i < members.length; ++i) {
                var e = resolvers[members[i]](k);
                if (e !== null) { o = { id: members[i], e: e }; break; }
            }
            owners[k] = o;
        }
        ownersExact[n] = o;
        return o;
    }
    var scopeTraps = new Proxy({}, {
        has: function (t, n) {
            if (typeof n !== 'string' || (n in G)) return false;
            return owner(n) !== null;
        },
        get: function (t, n) {
            var o = ownersExact[n];
            if (o) return o.e.p ? o.e.g() : o.e.f;
            if (typeof n !== 'string') return undefined;
            o = owner(n);
            if (o === null) return undefined;
            return o.e.p ? o.e.g() : o.e.f;
        },
        set: function (t, n, v) {
            var o = typeof n === 'string' ? owner(n) : null;
            if (o === null) G[n] = v;
            else if (o.e.p) o.e.s(v);
            else unknown(o.id, n);
            return true;
        }
    });
    // The with-object holds the named objects themselves as own properties (found without a
    // trap) and asks the trapping proxy behind it only about other names.
    var scope = Object.create(scopeTraps);
    // Every name found on a with-object is checked against its Symbol.unscopables: an own
    // property keeps that read from the trap
    Object.defineProperty(scope, Symbol.unscopables, { value: undefined, writable: false, enumerable: false, configurable: false });
    // JScript's errors carry a number: calling a member that an object does not have is 438
    // ("Object doesn't support this property or method"), any other type error 5002
    Object.defineProperty(TypeError.prototype, 'number', { configurable: true, get: function () {
        return /^Property '.*' of object .* is not a function$/.test(String(this.message)) ? -2146827850 : -2146823286;
    } });
    // The built-ins loop in native code, where neither the time limit nor a shutdown reaches
    // them (new Array(3e8).fill(1) runs for most of a minute and takes gigabytes): each is
    // refused, before it starts, a length or size above what one value may have here (the
    // VBScript interpreter's bounds), with JScript's "Out of memory". Looping in script code
    // stays interruptible and is bounded by the engine's memory bound.
    var MAX_LENGTH = 4194304, MAX_TEXT = 67108864, MAX_BYTES = 268435456;
    function tooBig() {
        var e = new RangeError('Out of memory');
        e.number = -2146828281;
        e.description = 'Out of memory';
        throw e;
    }
    function lengthOf(o) {
        if (o === null || o === undefined) return 0;
        var n = Number(o.length);
        return n > 0 ? n : 0;
    }
    function guard(owner, name, tooLarge) {
        var f = owner[name];
        if (typeof f !== 'function') return;
        Object.defineProperty(owner, name, { value: function () {
            if (tooLarge(this, arguments)) tooBig();
            return f.apply(this, arguments);
        }, writable: true, enumerable: false, configurable: true });
    }
    var longThis = function (self) { return lengthOf(self) > MAX_LENGTH; };
    ['copyWithin', 'every', 'fill', 'filter', 'find', 'findIndex', 'findLast', 'findLastIndex', 'flat', 'flatMap',
     'forEach', 'includes', 'indexOf', 'join', 'lastIndexOf', 'map', 'reduce', 'reduceRight', 'reverse', 'shift',
     'slice', 'some', 'sort', 'splice', 'toLocaleString', 'toString', 'unshift'].forEach(function (name) {
        guard(Array.prototype, name, longThis);
    });
    guard(Array.prototype, 'concat', function (self, args) {
        var n = lengthOf(self);
        for (var i = 0; i < args.length; ++i) n += Array.isArray(args[i]) ? lengthOf(args[i]) : 1;
        return n > MAX_LENGTH;
    });
    guard(Array, 'from', function (self, args) { return lengthOf(args[0]) > MAX_LENGTH; });
    guard(String.prototype, 'repeat', function (self, args) { return String(self).length * Number(args[0]) > MAX_TEXT; });
    guard(String.prototype, 'padStart', function (self, args) { return Number(args[0]) > MAX_TEXT; });
    guard(String.prototype, 'padEnd', function (self, args) { return Number(args[0]) > MAX_TEXT; });
    var stringify = JSON.stringify;
    Object.defineProperty(JSON, 'stringify', { value: function (v, replacer, space) {
        if (Array.isArray(replacer)) return stringify(v, replacer, space);
        // every value passes through script code, where a long array is refused
        return stringify(v, function (k, x) {
            if (Array.isArray(x) && lengthOf(x) > MAX_LENGTH) tooBig();
            return typeof replacer === 'function' ? replacer.call(this, k, x) : x;
        }, space);
    }, writable: true, enumerable: false, configurable: true });
    // Buffers and typed arrays take their memory in one native call. The constructor is
    // wrapped in a function of its own (a Proxy's construct trap hangs this engine) that
    // shares its prototype, so instanceof and the statics answer as before.
    var Buffer = ArrayBuffer;
    ['ArrayBuffer', 'SharedArrayBuffer', 'Int8Array', 'Uint8Array', 'Uint8ClampedArray', 'Int16Array', 'Uint16Array',
     'Int32Array', 'Uint32Array', 'Float32Array', 'Float64Array'].forEach(function (name) {
        var C = G[name];
        if (typeof C !== 'function') return;
        var unit = C.BYTES_PER_ELEMENT || 1;
        var guarded = function (a) {
            var n = typeof a === 'object' && a !== null ? (a instanceof Buffer ? 0 : lengthOf(a)) : Number(a);
            if (n * unit > MAX_BYTES) tooBig();
            return Reflect.construct(C, arguments);
        };
        guarded.prototype = C.prototype;
        Object.setPrototypeOf(guarded, C);
        Object.defineProperty(G, name, { value: guarded, writable: true, enumerable: false, configurable: true });
    });
    // new ActiveXObject(progId): objects of the player's own factories
    var create = bridge.create;
    Object.defineProperty(G, 'ActiveXObject', { value: function ActiveXObject(progId) { return create(String(progId)); },
                                                writable: false, enumerable: false, configurable: false });
    return {
        makeProxy: makeProxy,
        scope: scope,
        addName: function (name, p) { Object.defineProperty(scope, name, { value: p, writable: false, enumerable: false, configurable: true }); },
        addMembers: function (id) { members.push(id); owners = Object.create(null); ownersExact = Object.create(null); },
        idOf: function (v) { var i = ids.get(v); return i === undefined ? -1 : i; }
    };
})
)JS";

// Runs at global level, so that the direct eval declares the code's functions and variables on
// the global object while they still see the with-scope.
const char* kRunner = "with (__qm_scope) { eval(__qm_code); }";

// A script number as the host sees it: a whole number in range is a long (not -0), else a double
Variant NumberArg(double d)
{
    // NaN fails the first comparison and infinity the range check, so both stay doubles. 3.0
    // becomes the long 3, while 2147483648 is one past the range and stays a double. Minus zero
    // stays a double because a long would lose its sign.
    if (d == std::floor(d) && d >= -2147483648.0 && d <= 2147483647.0 && !(d == 0 && std::signbit(d)))
        return Variant::I4(static_cast<std::int32_t>(d));
    return Variant::R8(d);
}

// An OLE date carries no time zone and is read here as local time, to the whole second. A date
// that COleDateTime does not accept gives an invalid QDateTime.
QDateTime DateToQt(DATE d)
{
    COleDateTime t(d);
    if (t.GetStatus() != COleDateTime::valid) return QDateTime();
    return QDateTime(QDate(t.GetYear(), t.GetMonth(), t.GetDay()), QTime(t.GetHour(), t.GetMinute(), t.GetSecond()));
}
DATE QtToDate(const QDateTime& q)
{
    // The script's date is a moment in time, so it is turned into local time before its parts are
    // taken. This matches DateToQt, and a date passed to the script and back keeps its clock time;
    // milliseconds are dropped.
    const QDateTime l = q.toLocalTime();
    COleDateTime t(l.date().year(), l.date().month(), l.date().day(), l.time().hour(), l.time().minute(),
                   l.time().second());
    return t.m_dt;
}
} // namespace

// ---- bridge ----
int JsBridge::lookup(int obj, const QString& lowerName)
{
    // The name arrives in lower case from the prelude, which caches the answer per object. A
    // negative answer means that the object has no such member, and the script then sees
    // undefined.
    automation::IDispatch* d = m_e->Object(obj);
    if (!d) return -1;
    DISPID id;
    if (FAILED(d->GetIDsOfNames(lowerName, id))) return -1;
    const automation::MemberKind k = d->GetMemberKind(id);
    const int n = d->GetParamCount(id);
    // Four bits hold the count. A negative count or one above 15 becomes 15, for which the prelude
    // makes a function that passes its arguments through callN.
    const int params = n < 0 || n > 15 ? 15 : n;
    // Packs three values into one number, so that a single bridge call answers all of them: the
    // kind in bits 0 and 1, the parameter count in bits 2 to 5, the DISPID above. DISPID 5 as a
    // method with 2 parameters gives (5 * 16 + 2) * 4 + 1 = 329; the prelude reads back 329 & 3 =
    // 1, (329 >> 2) & 15 = 2 and 329 >> 6 = 5. The DISPID must be from 0 to 33554431 to fit in the
    // int, and the layout must match the prelude's entry function.
    return (id * 16 + params) * 4 + (k == automation::MemberKind::Property ? 2 : k == automation::MemberKind::Method ? 1 : 0);
}
QObject* JsBridge::member(int obj, int dispid)
{
    // The object id fills the upper half of the key. The DISPID is cast to unsigned first, as the
    // sign bits of a negative one would otherwise overwrite the object id.
    const qint64 key = (static_cast<qint64>(obj) << 32) | static_cast<quint32>(dispid);
    JsMember*& m = m_e->m_members[key];
    if (!m) {
        m = new JsMember(m_e, obj, dispid);
        // The engine's destructor deletes these objects. Without this call the garbage collector
        // could delete one that m_members still points to.
        QJSEngine::setObjectOwnership(m, QJSEngine::CppOwnership);
    }
    return m;
}

// Asks only for a property read, where the call methods below also allow a method call. The
// prelude installs it as the getter of members that lookup reported as properties.
QVariant JsMember::get() { return m_e->Invoke(m_obj, m_dispid, DISPATCH_PROPERTYGET, nullptr, 0); }
void JsMember::put(const QVariant& v)
{
    const Variant a = m_e->FromQt(v);
    // The result is dropped. If the host refuses the write, Invoke has already raised the script
    // error.
    m_e->Invoke(m_obj, m_dispid, DISPATCH_PROPERTYPUT, &a, 1);
}
// Both flags are set, so the object can answer either as a method or as a property read that takes
// arguments. The other call methods do the same.
QVariant JsMember::call0() { return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, nullptr, 0); }
QVariant JsMember::call1(const QVariant& a)
{
    const Variant v = m_e->FromQt(a);
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &v, 1);
}
// The prelude comes here only when typeof says number, so no QVariant is made. NumberArg gives the
// same variant that FromQt would give for a double, so the host can't tell which way a call took.
QVariant JsMember::call1n(double a)
{
    const Variant v = NumberArg(a);
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &v, 1);
}
QVariant JsMember::call1s(const QString& a)
{
    const Variant v = Variant::Str(a);
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, &v, 1);
}
QVariant JsMember::call2(const QVariant& a, const QVariant& b)
{
    const Variant v[2] = {m_e->FromQt(a), m_e->FromQt(b)};
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, v, 2);
}
QVariant JsMember::call2nn(double a, double b)
{
    const Variant v[2] = {NumberArg(a), NumberArg(b)};
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, v, 2);
}
// For a text followed by a number. The prelude chooses by the types of both arguments, and every
// other mixture goes through call2.
QVariant JsMember::call2sn(const QString& a, double b)
{
    const Variant v[2] = {Variant::Str(a), NumberArg(b)};
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, v, 2);
}
QVariant JsMember::call3(const QVariant& a, const QVariant& b, const QVariant& c)
{
    const Variant v[3] = {m_e->FromQt(a), m_e->FromQt(b), m_e->FromQt(c)};
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, v, 3);
}
// Takes the calls whose argument count differs from the declared one, after the prelude has cut
// trailing undefined arguments. The host sees the real count and can refuse it.
QVariant JsMember::callN(const QVariantList& args)
{
    std::vector<Variant> v;
    // Takes over the first 1024 arguments at most; those after them are not passed on.
    for (int i = 0; i < args.size() && i < 1024; ++i) v.push_back(m_e->FromQt(args[i]));
    return m_e->Invoke(m_obj, m_dispid, DISPATCH_METHOD | DISPATCH_PROPERTYGET, v.data(), static_cast<int>(v.size()));
}
QVariant JsBridge::unknown(int obj, const QString& name)
{
    // The prelude calls this for a write to a name the host does not have, or to a method found
    // through the scope. The error takes effect in the script once this function returns, so the
    // empty result is not seen.
    m_e->Throw(LanguageError(err::NoSuchMember),
               QStringLiteral("Object doesn't support this property or method: '%1'").arg(name));
    return QVariant();
}

QVariant JsBridge::create(const QString& progId)
{
    DispatchPtr p = automation::ProgIdRegistry::Global().Create(progId);
    if (!p) {
        m_e->Throw(LanguageError(429), QStringLiteral("Automation server can't create object: '%1'").arg(progId));
        return QVariant();
    }
    // ToQt registers the new object under an id and returns its proxy, so it behaves in the script
    // like an object added by the host.
    return m_e->ToQt(Variant::Dispatch(p));
}

// ---- engine ----
JScriptEngine::JScriptEngine()
{
    m_js = std::make_unique<QJSEngine>();
    m_bridge = std::make_unique<JsBridge>(this);
    QJSValue bridge = m_js->newQObject(m_bridge.get());
    // The bridge belongs to m_bridge. An object without a parent that is handed to newQObject
    // would otherwise belong to the garbage collector and be deleted twice.
    QJSEngine::setObjectOwnership(m_bridge.get(), QJSEngine::CppOwnership);
    m_api = m_js->evaluate(QString::fromUtf8(kPrelude), QStringLiteral("qm-prelude")).call({bridge, m_js->globalObject()});
    m_js->globalObject().setProperty(QStringLiteral("__qm_scope"), m_api.property(QStringLiteral("scope")));
    // Records the global names that exist once the prelude has run. Procedures leaves these out,
    // so this loop must stay after everything the constructor puts on the global object.
    QJSValueIterator it(m_js->globalObject());
    while (it.hasNext()) {
        it.next();
        m_baseline.insert(it.name());
    }
}

JScriptEngine::~JScriptEngine()
{
    // The order matters: the script values are let go while their engine still exists, then the
    // engine goes, and only then the member objects that its wrappers point to.
    m_proxies.clear();
    m_api = QJSValue();
    m_js.reset();
    qDeleteAll(m_members);
}

int JScriptEngine::ObjectId(const DispatchPtr& p)
{
    // One host object gets one id and one proxy, however often it crosses, so two references to it
    // compare equal in a script. The key is the bare address, which is valid only while m_objects
    // keeps the object.
    auto it = m_ids.constFind(p.get());
    if (it != m_ids.constEnd()) return it.value();
    const int id = static_cast<int>(m_objects.size());
    m_objects.push_back(p);
    m_ids.insert(p.get(), id);
    // The id is the index into both m_objects and m_proxies, so the two lists must grow together.
    // makeProxy makes no call to the host, and no other object can take a place between the two
    // additions.
    m_proxies.push_back(m_api.property(QStringLiteral("makeProxy")).call({id}));
    return id;
}

QJSValue JScriptEngine::ToJs(const Variant& v)
{
    if (v.IsArray()) {
        // An array is copied element by element, nested arrays included, so a change made by the
        // script does not reach the host's array. Script indexes start at 0 whatever the lower
        // bound was.
        const auto& a = v.arrVal();
        const int n = a ? static_cast<int>(a->Size()) : 0;
        QJSValue arr = m_js->newArray(static_cast<uint>(n));
        for (int i = 0; i < n; ++i) arr.setProperty(static_cast<quint32>(i), ToJs(a->Data()[i]));
        return arr;
    }
    switch (v.vt()) {
    case VT_EMPTY: return QJSValue(QJSValue::UndefinedValue);
    case VT_NULL: return QJSValue(QJSValue::NullValue);
    case VT_I2: case VT_I4: case VT_UI1: case VT_ERROR: return QJSValue(v.intVal());
    case VT_R4: case VT_R8: case VT_CY: return QJSValue(v.dblVal());
    case VT_BOOL: return QJSValue(v.boolVal());
    case VT_BSTR: return QJSValue(v.strVal());
    case VT_DATE: return m_js->toScriptValue(DateToQt(v.dblVal()));
    case VT_DISPATCH:
        // An empty object reference becomes null in the script and never gets an id.
        if (!v.dispVal()) return QJSValue(QJSValue::NullValue);
        return m_proxies[static_cast<std::size_t>(ObjectId(v.dispVal()))];
    default: return QJSValue(QJSValue::UndefinedValue);
    }
}

Variant JScriptEngine::FromJs(const QJSValue& v)
{
    if (v.isUndefined()) return Variant();
    if (v.isNull()) return Variant::Null();
    if (v.isBool()) return Variant::Bool(v.toBool());
    if (v.isNumber()) return NumberArg(v.toNumber());
    if (v.isString()) return Variant::Str(v.toString());
    // Dates and arrays are script objects too, so both must be tested before the isObject branch,
    // which would turn them into text.
    if (v.isDate()) return Variant::Date(QtToDate(v.toDateTime()));
    if (v.isArray()) {
        const int n = v.property(QStringLiteral("length")).toInt();
        // The host gets a vector with lower bound 0: [1, "a"] becomes two elements, the long 1 and
        // the text "a". Nested arrays are converted the same way.
        auto a = automation::SafeArray::CreateVector(0, std::max(0, n));
        if (!a) return Variant();
        for (int i = 0; i < n; ++i) a->Data()[static_cast<std::size_t>(i)] = FromJs(v.property(static_cast<quint32>(i)));
        return Variant::Array(a);
    }
    if (v.isObject()) {
        // idOf answers -1 for an object that makeProxy did not make. A host object therefore comes
        // back as the very object that was passed in, while a script's own object or function is
        // passed as its text.
        const int id = m_api.property(QStringLiteral("idOf")).call({v}).toInt();
        if (id >= 0 && id < static_cast<int>(m_objects.size())) return Variant::Dispatch(m_objects[static_cast<std::size_t>(id)]);
        return Variant::Str(v.toString());
    }
    return Variant();
}

void JScriptEngine::Throw(std::int32_t number, const QString& description)
{
    // FillError reads number and description before anything else, so the values set here reach
    // the ScriptError unchanged. throwError only marks the error as pending: the C++ function has
    // to return to the script before it is thrown, which is why the callers return an empty
    // QVariant straight afterwards.
    QJSValue e = m_js->newErrorObject(QJSValue::GenericError, description);
    e.setProperty(QStringLiteral("number"), number);
    e.setProperty(QStringLiteral("description"), description);
    m_js->throwError(e);
}

QVariant JScriptEngine::Invoke(int obj, int dispid, std::uint16_t flags, const Variant* args, int n)
{
    automation::IDispatch* d = Object(obj);
    if (!d) {
        Throw(LanguageError(err::ObjectRequired), ErrorDescription(err::ObjectRequired));
        return QVariant();
    }
    // Holds the object until the end of this function.
    DispatchPtr keep(d); // the call may drop the engine's last other reference
    Variant r;
    ExcepInfo ex;
    const HRESULT hr = d->Invoke(dispid, flags, args, n, &r, &ex);
    if (FAILED(hr)) {
        // The object's own description is preferred; the general text for the result code stands
        // in when it gave none.
        QString text = ex.description.isEmpty() ? automation::DescribeHResult(hr) : ex.description;
        Throw(ErrorNumberFromHResult(hr, ex), text);
        return QVariant();
    }
    return ToQt(r);
}

// The counterpart of ToJs for results of bridge calls. Plain values go as simple QVariants, which
// Qt converts itself; only objects and arrays need a script value built for them. The two switches
// must treat a type alike, or a value would look different as an argument and as a result.
QVariant JScriptEngine::ToQt(const Variant& v)
{
    switch (v.vt()) {
    case VT_EMPTY: return QVariant();
    case VT_NULL: return QVariant::fromValue(nullptr);
    case VT_I2: case VT_I4: case VT_UI1: case VT_ERROR: return QVariant(v.intVal());
    case VT_R4: case VT_R8: case VT_CY: return QVariant(v.dblVal());
    case VT_BOOL: return QVariant(v.boolVal());
    case VT_BSTR: return QVariant(v.strVal());
    case VT_DATE: return QVariant(DateToQt(v.dblVal()));
    default: return QVariant::fromValue(ToJs(v)); // objects and arrays
    }
}

Variant JScriptEngine::FromQt(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::UnknownType: return Variant();
    case QMetaType::Nullptr: return Variant::Null();
    // the value read in place: the generic conversions cost more than the rest of the call
    case QMetaType::Bool: return Variant::Bool(*static_cast<const bool*>(v.constData()));
    case QMetaType::Int: return Variant::I4(*static_cast<const int*>(v.constData()));
    case QMetaType::Double: return NumberArg(*static_cast<const double*>(v.constData()));
    case QMetaType::QString: return Variant::Str(*static_cast<const QString*>(v.constData()));
    case QMetaType::QDateTime: return Variant::Date(QtToDate(v.toDateTime()));
    case QMetaType::QVariantList: {
        // A script's array among the arguments of a call reaches the bridge as a list
        const auto& list = *static_cast<const QVariantList*>(v.constData());
        auto a = automation::SafeArray::CreateVector(0, static_cast<std::int32_t>(list.size()));
        if (!a) return Variant();
        for (qsizetype i = 0; i < list.size(); ++i) a->Data()[static_cast<std::size_t>(i)] = FromQt(list[i]);
        return Variant::Array(a);
    }
    default:
        // The script value is tried first, because FromJs can recognise host objects, arrays and
        // dates in it. Only then are other types read as a number or, failing that, as text.
        if (v.canConvert<QJSValue>()) return FromJs(v.value<QJSValue>());
        // Number types without a case of their own arrive as doubles even when whole: an unsigned
        // 3 becomes the double 3, not a long.
        if (v.canConvert<double>()) return Variant::R8(v.toDouble());
        return Variant::Str(v.toString());
    }
}

bool JScriptEngine::AddObject(const QString& name, const DispatchPtr& obj, bool addMembers, ScriptError& e)
{
    if (!obj || name.isEmpty()) {
        e.set = true;
        e.number = E_INVALIDARG;
        e.description = QStringLiteral("Invalid object or name");
        return false;
    }
    const int id = ObjectId(obj);
    // The name is set in two places. Code run through the with-scope finds it on the scope object
    // without a trap; code that sees only globals finds it here.
    m_js->globalObject().setProperty(name, m_proxies[static_cast<std::size_t>(id)]);
    m_api.property(QStringLiteral("addName")).call({QJSValue(name), m_proxies[static_cast<std::size_t>(id)]});
    // Without this, a named object that counts as callable could be listed as one of the script's
    // procedures.
    m_baseline.insert(name);
    // The object's members become usable without its name. Objects are searched in the order they
    // were added, so the first one with a matching member wins, and a global of the same name
    // comes before them all.
    if (addMembers) m_api.property(QStringLiteral("addMembers")).call({id});
    return true;
}

// Fills the error from whatever the script threw. The parameter err does not hide the namespace
// err, since a name in front of :: is looked up only among namespaces and types. Without code the
// statement text stays as it was.
void JScriptEngine::FillError(const QJSValue& err, ScriptError& e, const QString* code)
{
    e.set = true;
    const QString name = err.property(QStringLiteral("name")).toString();
    const QJSValue num = err.property(QStringLiteral("number"));
    const QJSValue desc = err.property(QStringLiteral("description"));
    // Errors raised by Throw carry a description; the language's own errors have only a message.
    e.description = desc.isString() ? desc.toString() : err.property(QStringLiteral("message")).toString();
    // A script may throw a plain value: for throw "stop" the description is the text stop.
    if (!err.isError() && !err.isObject()) e.description = err.toString();
    // A number on the error wins, whether from Throw, from the prelude's getter for type errors or
    // from the script itself. The names below serve errors without one. A RangeError that gets
    // that far counts as stack exhaustion; the prelude's "Out of memory" is also a RangeError but
    // brings its own number.
    if (num.isNumber()) e.number = static_cast<std::int32_t>(num.toNumber());
    else if (name == QLatin1String("SyntaxError")) e.number = LanguageError(err::SyntaxError);
    else if (name == QLatin1String("ReferenceError")) e.number = LanguageError(5009);
    else if (name == QLatin1String("RangeError")) e.number = LanguageError(err::OutOfStack);
    else if (name == QLatin1String("TypeError")) e.number = LanguageError(5002);
    else e.number = LanguageError(5022); // exception thrown and not caught
    e.source = name == QLatin1String("SyntaxError") ? QStringLiteral("Microsoft JScript compilation error")
                                                    : QStringLiteral("Microsoft JScript runtime error");
    e.line = err.property(QStringLiteral("lineNumber")).toInt();
    // Errors raised by the bridge carry the prelude's line: take the innermost frame of the
    // user's code from the stack instead ("name@eval code:LINE").
    const QString stack = err.property(QStringLiteral("stack")).toString();
    // Frames of the prelude lack the marker and are skipped. The first frame that has it is the
    // innermost one of the script's code, and the search ends there even if its number can't be
    // read.
    for (const QString& frame : stack.split(QLatin1Char('\n'))) {
        const int at = frame.lastIndexOf(QLatin1String("eval code:"));
        if (at < 0) continue;
        bool ok = false;
        // The marker is 10 characters long: in "f@eval code:12" it starts at 2, so the number is
        // read from position 12.
        const int l = frame.mid(at + 10).toInt(&ok);
        if (ok) e.line = l;
        break;
    }
    e.column = 0;
    if (code && e.line > 0) {
        const QStringList lines = code->split(QLatin1Char('\n'));
        if (e.line <= lines.size()) e.text = lines[e.line - 1].trimmed();
    }
}

bool JScriptEngine::RunGuarded(const std::function<QJSValue()>& body, QJSValue& out, ScriptError& e, const QString* code)
{
    // The outermost call holds the run's time limit; the watchdog interrupts the engine when it
    // is spent, or when every run is stopped (a shutdown signal)
    const bool outer = m_depth == 0;
    // A host method called by a script may run more script in this engine. Such an inner run makes
    // no limit of its own and spends the time of the outermost one, so nesting can't extend it.
    std::unique_ptr<RunLimit> limit;
    if (outer)
        limit = std::make_unique<RunLimit>(m_timeoutMs, [js = m_js.get()] { js->setInterrupted(true); }, m_memoryLimit);
    ++m_depth;
    out = body();
    --m_depth;
    bool timedOut = false;
    if (outer) {
        // Expired and the error text must be read while the limit still exists.
        timedOut = limit->Expired();
        if (timedOut) StoppedRunError(*limit, e.number, e.description);
        limit.reset(); // no interrupt can come after this
        // The interrupt flag stays set until it is cleared, and the next run would stop at once.
        // Only the outermost run clears it, so an interrupt seen in an inner run also ends the
        // runs around it.
        if (timedOut || m_js->isInterrupted()) m_js->setInterrupted(false);
    }
    if (timedOut) {
        e.set = true;
        e.source = QStringLiteral("Microsoft JScript runtime error");
        // what the run left (its error, the interrupt's own) is not the script's to keep
        if (m_js->hasError()) m_js->catchError();
        return false;
    }
    // A result that is itself an Error object counts as a failure, even if the script returned it
    // rather than threw it. The second test covers an error still pending on the engine.
    if (out.isError() || m_js->hasError()) {
        QJSValue errv = out.isError() ? out : m_js->catchError();
        FillError(errv, e, code);
        return false;
    }
    return true;
}

QJSValue JScriptEngine::RunCode(const QString& code)
{
    // The code travels as a global string and is not pasted into the runner, so it needs no
    // escaping and its line numbers start at 1, as FillError expects. A nested run may overwrite
    // the string, since eval has read its argument by then. The runner must not become strict
    // code, where with is a syntax error.
    m_js->globalObject().setProperty(QStringLiteral("__qm_code"), code);
    return m_js->evaluate(QString::fromUtf8(kRunner));
}

bool JScriptEngine::AddCode(const QString& code, ScriptError& e)
{
    QJSValue out;
    // The code runs straight away, not only its declarations. What it defined before an error
    // remains on the global object.
    return RunGuarded([&] { return RunCode(code); }, out, e, &code);
}

std::vector<ProcedureInfo> JScriptEngine::Procedures()
{
    std::vector<ProcedureInfo> r;
    QJSValueIterator it(m_js->globalObject());
    while (it.hasNext()) {
        it.next();
        // Skips what was there before the script, the named objects, and the engine's own globals
        // with the reserved prefix.
        if (m_baseline.contains(it.name()) || it.name().startsWith(QLatin1String("__qm_"))) continue;
        const QJSValue v = it.value();
        // What remains counts if it can be called, so a global variable holding a function is
        // listed as well.
        if (!v.isCallable()) continue;
        ProcedureInfo p;
        p.name = it.name();
        // A function's length is its number of declared parameters. The language does not tell
        // functions from subroutines, so each one is reported as returning a value.
        p.numArgs = v.property(QStringLiteral("length")).toInt();
        p.hasReturnValue = true;
        r.push_back(p);
    }
    return r;
}

bool JScriptEngine::Run(const QString& name, const std::vector<Variant>& args, Variant& result, ScriptError& e)
{
    // The lookup is case-sensitive and is made on the global object, where the runner's eval puts
    // a script's functions.
    QJSValue fn = m_js->globalObject().property(name);
    if (!fn.isCallable()) {
        e.set = true;
        e.number = LanguageError(err::NoSuchMember);
        e.description = QStringLiteral("Procedure '%1' not found").arg(name);
        e.source = QStringLiteral("Microsoft JScript runtime error");
        return false;
    }
    QJSValueList a;
    for (const auto& v : args) a.append(ToJs(v));
    QJSValue out;
    // No source text is passed, because the error's line belongs to code added earlier. The error
    // then has a line number but no statement text, and result is left untouched.
    if (!RunGuarded([&] { return fn.call(a); }, out, e, nullptr)) return false;
    result = FromJs(out);
    return true;
}

bool JScriptEngine::ExecuteStatement(const QString& code, ScriptError& e)
{
    QJSValue out;
    return RunGuarded([&] { return RunCode(code); }, out, e, &code);
}

bool JScriptEngine::Eval(const QString& expr, Variant& result, ScriptError& e)
{
    QJSValue out;
    // The text is run as a program and its last value is the result: 1 + 2 gives the long 3. A
    // text starting with a brace is read as a block, so an object literal needs parentheses around
    // it.
    if (!RunGuarded([&] { return RunCode(expr); }, out, e, &expr)) return false;
    result = FromJs(out);
    return true;
}

namespace {
// Constructing this object during static initialisation is what registers the engine under the
// name JScript; each call of the factory makes a separate engine.
const ScriptLanguageRegistration g_jscript("JScript", [] { return std::make_unique<JScriptEngine>(); });
} // namespace

} // namespace scriptctl
