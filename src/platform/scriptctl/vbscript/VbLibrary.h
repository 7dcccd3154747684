#pragma once
// The objects of the language's library that scripts make for themselves: the regular
// expression (New RegExp, CreateObject("VBScript.RegExp")) with its matches, the dictionary
// (CreateObject("Scripting.Dictionary")) and the procedure references of GetRef.
//
// They are plain dispatch objects, so that a script can hand them to a host object or keep
// them in a variable as it would any object; their members raise the language's own errors.
#include <vector>

#include "platform/scriptctl/vbscript/VbRuntime.h"

namespace vbscript {

// An object that For Each walks: its items as they are when the loop starts
class Enumerable {
public:
    virtual ~Enumerable() = default;
    virtual std::vector<Variant> EnumItems() = 0;
};

// Members by name and number for the library's objects; number 0 is the default member. The
// call raises with Raise (VbError), which Invoke hands back as the call's exception.
class LibraryObject : public automation::IDispatch {
public:
    struct Member {
        const char* name;
        DISPID id;
        bool property;
    };
    HRESULT GetIDsOfNames(const QString& name, DISPID& id) override;
    HRESULT Invoke(DISPID id, std::uint16_t flags, const Variant* args, int nArgs, Variant* result,
                   automation::ExcepInfo* ex) override;
    automation::MemberKind GetMemberKind(DISPID id) override;

protected:
    virtual const std::vector<Member>& Members() const = 0;
    // put: a property write, its value the last argument
    virtual Variant Call(DISPID id, bool put, const Variant* args, int n) = 0;
    // Raises "wrong number of arguments" unless min <= n <= max
    static void CheckCount(int n, int min, int max, const char* member);
};

// The objects made by name: RegExp, or the dictionary. Null for any other name.
automation::DispatchPtr NewRegExp();
automation::DispatchPtr NewDictionary();

// The pattern in the language's syntax as QRegularExpression reads it; false (with the reason)
// for a pattern the language does not accept
bool TranslatePattern(const QString& pattern, bool multiline, QString& out, QString& error);

} // namespace vbscript
