// The dispatch base of the library's objects, and the dictionary.
//
// A dictionary keeps its pairs in the order they were added. Keys match by kind and value:
// numbers of any subtype by their value (1 and 1.0 are one key), texts exactly or, with
// CompareMode 1, without regard to letter case, objects by identity; a number and a text are
// never one key. Reading a key that is not there adds it with an Empty item, as the language's
// dictionary does.
#include <QHash>

#include "platform/scriptctl/vbscript/VbLibrary.h"

using automation::DispatchPtr;
using automation::ExcepInfo;
using automation::SafeArray;

namespace vbscript {

using namespace scriptctl;

// ---- LibraryObject ----
HRESULT LibraryObject::GetIDsOfNames(const QString& name, DISPID& id)
{
    // Names match without regard to case, so "exists" and "EXISTS" give the same id. On a miss the
    // id is still written, as DISPID_UNKNOWN, so the caller never keeps a stale one.
    for (const Member& m : Members())
        if (name.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0) {
            id = m.id;
            return S_OK;
        }
    id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
}

automation::MemberKind LibraryObject::GetMemberKind(DISPID id)
{
    for (const Member& m : Members())
        if (m.id == id) return m.property ? automation::MemberKind::Property : automation::MemberKind::Method;
    return automation::MemberKind::Unknown;
}

// Runs one member by id and turns a raised VbError into DISP_E_EXCEPTION, with the details in ex
// when the caller passed one. The result is written only on success. Exceptions of other types are
// not caught here.
HRESULT LibraryObject::Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                              ExcepInfo* ex)
{
    // Only ids listed in Members() reach Call, so a member added to a Call switch must be added to
    // the table too.
    bool known = false;
    for (const Member& m : Members()) known = known || m.id == id;
    if (!known) return DISP_E_MEMBERNOTFOUND;
    // Holds a reference for the length of the call, so the object outlives it even if the member's
    // work drops the last outside one.
    DispatchPtr keep(this);
    try {
        // Put and put-by-reference are treated alike: Call sees a single flag for both.
        const Variant r = Call(id, (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0, args, nArgs);
        if (result) *result = r;
        return S_OK;
    } catch (const VbError& e) {
        if (ex) {
            ex->scode = e.number;
            ex->description = e.description;
            ex->source = e.source;
        }
        return DISP_E_EXCEPTION;
    }
}

// Both bounds are inclusive; a member with a fixed count passes the same number twice.
void LibraryObject::CheckCount(int n, int min, int max, const char* member)
{
    if (n < min || n > max)
        Raise(err::WrongArgCount,
              QStringLiteral("Wrong number of arguments or invalid property assignment: '%1'").arg(QLatin1String(member)));
}

namespace {

constexpr int kKeyExists = 457;
constexpr int kElementNotFound = 32811;

// As many pairs as an array may hold elements
constexpr std::size_t kMaxPairs = 4 * 1024 * 1024;

// Pairs live in a vector, which gives the order, and a hash maps each normalized key to its
// position there. For every i, m_index[m_pairs[i].normal] == i must hold whenever a member
// returns, so any change to one container needs the matching change to the other.
class Dictionary : public LibraryObject, public Enumerable, public HoldsValues {
public:
    QString GetTypeName() override { return QStringLiteral("Dictionary"); }
    void HeldValues(std::vector<Variant>& out) override
    {
        for (const auto& p : m_pairs) {
            out.push_back(p.key);
            out.push_back(p.item);
            out.push_back(Variant::Str(p.normal));
        }
    }
    // The keys are copied into a new vector, so adding or removing pairs afterwards does not
    // disturb a list already handed out.
    std::vector<Variant> EnumItems() override
    {
        std::vector<Variant> keys;
        keys.reserve(m_pairs.size());
        for (const auto& p : m_pairs) keys.push_back(p.key);
        return keys;
    }

protected:
    // Id 0 is DISPID_VALUE, the default member, which is how d(k) reaches Item without naming it.
    enum Id { Item = 0, Add = 1, Exists, Items, Keys, Remove, RemoveAll, Count, Key, CompareMode };
    const std::vector<Member>& Members() const override
    {
        static const std::vector<Member> m = {
            {"Item", Item, true},      {"Add", Add, false},     {"Exists", Exists, false},
            {"Items", Items, false},   {"Keys", Keys, false},   {"Remove", Remove, false},
            {"RemoveAll", RemoveAll, false}, {"Count", Count, true}, {"Key", Key, true},
            {"CompareMode", CompareMode, true},
        };
        return m;
    }

    Variant Call(DISPID id, bool put, const Variant* a, int n) override
    {
        switch (id) {
        case Item:
            if (put) {
                CheckCount(n, 2, 2, "Item");
                // Assigning to a missing key adds it; assigning to a present one replaces the item
                // and leaves the stored key and its place alone.
                Slot(a[0]) = Copied(a[1]);
                return Variant();
            }
            CheckCount(n, 1, 1, "Item");
            return Slot(a[0]);
        case Add: {
            CheckCount(n, 2, 2, "Add");
            const QString k = Normal(a[0]);
            if (m_index.contains(k)) Raise(kKeyExists, QStringLiteral("This key is already associated with an element of this collection"));
            Append(k, a[0], Copied(a[1]));
            return Variant();
        }
        case Exists: CheckCount(n, 1, 1, "Exists"); return Variant::Bool(m_index.contains(Normal(a[0])));
        case Items: case Keys: {
            CheckCount(n, 0, 0, id == Items ? "Items" : "Keys");
            // The array starts at index 0. The cast cannot overflow, because Append holds the pair
            // count to kMaxPairs, 4194304.
            auto arr = SafeArray::CreateVector(0, static_cast<std::int32_t>(m_pairs.size()));
            if (!arr) Raise(err::OutOfMemory);
            for (std::size_t i = 0; i < m_pairs.size(); ++i) arr->Data()[i] = id == Items ? m_pairs[i].item : m_pairs[i].key;
            return Variant::Array(arr);
        }
        case Remove: {
            CheckCount(n, 1, 1, "Remove");
            const auto it = m_index.constFind(Normal(a[0]));
            if (it == m_index.constEnd()) Raise(kElementNotFound, QStringLiteral("Element not found"));
            Erase(it.value());
            return Variant();
        }
        case RemoveAll:
            CheckCount(n, 0, 0, "RemoveAll");
            // The compare mode survives this, and with no pairs left it may be set again.
            m_pairs.clear();
            m_index.clear();
            return Variant();
        case Count:
            if (put) Raise(err::IllegalAssignment, QStringLiteral("Illegal assignment: 'Count'"));
            CheckCount(n, 0, 0, "Count");
            return Variant::I4(static_cast<std::int32_t>(m_pairs.size()));
        case Key: {
            // d.Key(old) = new: renames a key, keeping its item and place
            if (!put) Raise(err::WrongArgCount, QStringLiteral("Wrong number of arguments or invalid property assignment: 'Key'"));
            CheckCount(n, 2, 2, "Key");
            const auto it = m_index.constFind(Normal(a[0]));
            if (it == m_index.constEnd()) Raise(kElementNotFound, QStringLiteral("Element not found"));
            const QString to = Normal(a[1]);
            // The position is copied out first, since removing the entry below invalidates the
            // iterator.
            const std::size_t at = it.value();
            // Renaming to an equal key is allowed: under mode 1, "a" to "A" only changes the
            // stored spelling. Both checks come before the first change, so a refused rename
            // leaves the dictionary as it was.
            if (to != it.key() && m_index.contains(to)) Raise(kKeyExists, QStringLiteral("This key is already associated with an element of this collection"));
            m_index.remove(it.key());
            m_pairs[at].key = a[1];
            m_pairs[at].normal = to;
            m_index.insert(to, at);
            return Variant();
        }
        case CompareMode:
            if (!put) {
                CheckCount(n, 0, 0, "CompareMode");
                return Variant::I4(m_compare);
            }
            CheckCount(n, 1, 1, "CompareMode");
            {
                const std::int32_t mode = ToLong(a[0]);
                // the mode decides what the keys are: it is set before the first one
                if (mode < 0 || mode > 2 || !m_pairs.empty()) Raise(err::InvalidCall);
                m_compare = mode;
            }
            return Variant();
        default: Raise(err::NoSuchMember);
        }
    }

private:
    struct Pair {
        Variant key, item;
        QString normal;
    };

    // Arrays are values: the dictionary keeps its own
    static Variant Copied(const Variant& v)
    {
        // An array variant with a null pointer has nothing to clone and passes through unchanged.
        return v.IsArray() && v.arrVal() ? Variant::Array(v.arrVal()->Clone()) : v;
    }
    // The key's identity: kind and value
    QString Normal(const Variant& k0) const
    {
        const Variant& k = k0;
        // Every keyed member comes through here, so an array as key raises even from Exists.
        if (k.IsArray()) Raise(err::TypeMismatch);
        switch (k.vt()) {
        case VT_EMPTY: return QStringLiteral("e");
        case VT_NULL: return QStringLiteral("z");
        // The leading letter keeps kinds apart: text "1" gives "s1" and number 1 gives "n1", while
        // empty text gives "s" and Empty gives "e". Any mode other than 0 folds case.
        case VT_BSTR: return QLatin1Char('s') + (m_compare == 0 ? k.strVal() : k.strVal().toLower());
        case VT_DISPATCH: return QStringLiteral("o%1").arg(reinterpret_cast<quintptr>(k.dispVal().get()));
        case VT_DATE: return QLatin1Char('d') + QString::number(k.dblVal(), 'g', 17);
        // Currency is held as an integer scaled by 10000: 1.5 is stored as 15000 and gives "n1.5",
        // the same key as the Double 1.5. Seventeen significant digits are enough to tell any two
        // different doubles apart.
        case VT_CY: return QLatin1Char('n') + QString::number(static_cast<double>(k.cyVal()) / 10000.0, 'g', 17);
        default: return QLatin1Char('n') + QString::number(k.ToDouble(), 'g', 17);
        }
    }
    void Append(const QString& normal, const Variant& key, const Variant& item)
    {
        if (m_pairs.size() >= kMaxPairs) Raise(err::OutOfMemory);
        // The size before the push is the position the new pair will take. The limit is tested
        // first, so a refused add touches neither container.
        m_index.insert(normal, m_pairs.size());
        m_pairs.push_back({key, item, normal});
    }
    // Finds the item for a key, adding an Empty one if missing. The reference points into the
    // vector, so it must be used before another pair is added or removed.
    Variant& Slot(const Variant& key)
    {
        const QString k = Normal(key);
        const auto it = m_index.constFind(k);
        if (it != m_index.constEnd()) return m_pairs[it.value()].item;
        Append(k, key, Variant());
        return m_pairs.back().item;
    }
    void Erase(std::size_t at)
    {
        m_index.remove(m_pairs[at].normal);
        m_pairs.erase(m_pairs.begin() + static_cast<std::ptrdiff_t>(at));
        // Pairs after the gap moved down by one, so their positions are rewritten: with A, B, C at
        // 0, 1, 2, erasing A sets B to 0 and C to 1. Removing an early key therefore costs time in
        // proportion to the pairs behind it.
        for (std::size_t i = at; i < m_pairs.size(); ++i) m_index[m_pairs[i].normal] = i;
    }

    std::vector<Pair> m_pairs;
    QHash<QString, std::size_t> m_index;
    std::int32_t m_compare = 0;
};

} // namespace

DispatchPtr NewDictionary() { return automation::MakeDispatch<Dictionary>(); }

} // namespace vbscript
