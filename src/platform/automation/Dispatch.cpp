/*
 * Carries a late-bound call from a member name to a coerced result. CallByName turns the name into
 * an id and hands it to the object's Invoke; the table-driven classes pass that on to InvokeEntry,
 * which checks kind and argument count, converts values both ways and turns exceptions into
 * failure codes. Reference release and the process-wide application lock count also live here.
 */
#include "platform/automation/Dispatch.h"

namespace automation {

namespace {
std::atomic<long> g_appLocks{0};
}

void LockApp() { ++g_appLocks; }
void UnlockApp() { --g_appLocks; }
long AppLockCount() { return g_appLocks.load(); }

long IDispatch::Release()
{
    // The new count is kept in a local because OnFinalRelease may delete this object, after which
    // m_refs must not be read.
    const long n = --m_refs;
    if (n == 0) OnFinalRelease();
    return n;
}

QString DescribeHResult(HRESULT hr)
{
    switch (hr) {
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND: return QStringLiteral("Object doesn't support this property or method");
    case DISP_E_BADPARAMCOUNT: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case DISP_E_TYPEMISMATCH: return QStringLiteral("Type mismatch");
    case DISP_E_OVERFLOW: return QStringLiteral("Overflow");
    case DISP_E_BADINDEX: return QStringLiteral("Subscript out of range");
    case DISP_E_DIVBYZERO: return QStringLiteral("Division by zero");
    case DISP_E_PARAMNOTFOUND: return QStringLiteral("Parameter not found");
    case E_OUTOFMEMORY: return QStringLiteral("Out of memory");
    case E_INVALIDARG: return QStringLiteral("Invalid procedure call or argument");
    default: return QStringLiteral("Unspecified error");
    }
}

namespace {
HRESULT Fail(ExcepInfo* ex, HRESULT hr, const QString& description)
{
    // The detail record is optional; when given, its source field is left as it was.
    if (ex) {
        ex->scode = hr;
        ex->description = description;
    }
    return hr;
}
} // namespace

HRESULT InvokeEntry(const QString& entryName, MemberKind kind, VARTYPE result, const std::vector<VARTYPE>& params,
                    bool hasSetter, FunctionRef<Variant(const Variant*)> call,
                    FunctionRef<Variant(const Variant*)> put, std::uint16_t flags, const Variant* args,
                    int nArgs, Variant* out, ExcepInfo* ex)
{
    try {
        if (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) {
            // Kind is tested before the setter, so assigning to a method is reported as
            // unsupported, not as read-only.
            if (kind != MemberKind::Property)
                return Fail(ex, DISP_E_MEMBERNOTFOUND,
                            QStringLiteral("Object doesn't support this property or method: '%1'").arg(entryName));
            if (!hasSetter)
                return Fail(ex, DISP_E_MEMBERNOTFOUND, QStringLiteral("Property '%1' is read-only").arg(entryName));
            if (nArgs != 1) return Fail(ex, DISP_E_BADPARAMCOUNT, DescribeHResult(DISP_E_BADPARAMCOUNT));
            Variant v;
            // For a property the result type is also the type of the assigned value, so the setter
            // sees it already converted.
            const HRESULT hr = ChangeType(v, args[0], result);
            if (FAILED(hr)) return Fail(ex, hr, DescribeHResult(hr));
            put(&v);
            return S_OK;
        }
        // The entry's kind decides from here on; method and property-get flags are not told apart.
        const int want = kind == MemberKind::Property ? 0 : static_cast<int>(params.size());
        if (nArgs != want) return Fail(ex, DISP_E_BADPARAMCOUNT, DescribeHResult(DISP_E_BADPARAMCOUNT));
        // When every type already matches, the caller's array is used without copying. With
        // parameters {VT_BSTR, VT_R8} and arguments BSTR and I4, the second differs, so both go
        // through ChangeType into conv.
        bool same = true;
        for (int i = 0; i < want; ++i)
            if (params[i] != VT_VARIANT && args[i].vt() != params[i]) same = false;
        const Variant* use = args;
        // Declared outside the block because use may point into it until the call returns.
        std::vector<Variant> conv;
        if (!same) {
            conv.resize(static_cast<std::size_t>(want));
            for (int i = 0; i < want; ++i) {
                const HRESULT hr = ChangeType(conv[i], args[i], params[i]);
                if (FAILED(hr)) return Fail(ex, hr, DescribeHResult(hr));
            }
            use = conv.data();
        }
        Variant r = call(use);
        // Without an out pointer the result is dropped unconverted, so it cannot cause a type
        // error.
        if (out) {
            if (result == VT_EMPTY) *out = Variant();
            else if (result == VT_VARIANT || r.vt() == result) *out = std::move(r);
            else {
                // A failure here comes after the member has run, so its side effects stand.
                const HRESULT hr = ChangeType(*out, r, result);
                if (FAILED(hr)) return Fail(ex, hr, DescribeHResult(hr));
            }
        }
        return S_OK;
    } catch (const DispatchError& e) {
        // The thrown code travels only in ex; a caller that passes null sees just
        // DISP_E_EXCEPTION.
        if (ex) {
            ex->scode = e.scode;
            ex->description = e.description;
            ex->source = e.source;
        }
        return DISP_E_EXCEPTION;
    } catch (const std::bad_alloc&) {
        return Fail(ex, E_OUTOFMEMORY, DescribeHResult(E_OUTOFMEMORY));
    } catch (...) {
        return Fail(ex, E_FAIL, QStringLiteral("Unexpected failure in '%1'").arg(entryName));
    }
}

HRESULT CallByName(IDispatch* obj, const QString& name, std::uint16_t flags, const std::vector<Variant>& args,
                   Variant* result, ExcepInfo* ex)
{
    if (!obj) return E_INVALIDARG;
    DISPID id;
    const HRESULT hr = obj->GetIDsOfNames(name, id);
    // A failed name lookup returns before Invoke and leaves ex untouched.
    if (FAILED(hr)) return hr;
    return obj->Invoke(id, flags, args.data(), static_cast<int>(args.size()), result, ex);
}

} // namespace automation
