#pragma once
// Error numbers and texts shared by both script languages.
#include <QString>
#include <cstdint>

#include "platform/automation/Dispatch.h"

class RunLimit;

namespace scriptctl {

struct ScriptError {
    bool set = false;
    std::int32_t number = 0; // an HRESULT-style code (0x800A.... for the languages' own errors)
    QString description;
    QString source;          // "Microsoft VBScript runtime error" and the like
    QString text;            // the source line the error is on, when known
    int line = 0;            // 1-based, counted in the code the caller added
    int column = 0;          // 0-based
    void Clear() { *this = ScriptError(); }
};

struct ProcedureInfo {
    QString name;
    int numArgs = 0;
    bool hasReturnValue = false;
};

// Error numbers of the script languages (low word), as Err.Number and e.number & 0xFFFF show
namespace err {
constexpr int InvalidCall = 5;
constexpr int Overflow = 6;
constexpr int OutOfMemory = 7;
constexpr int SubscriptOutOfRange = 9;
constexpr int ArrayFixed = 10;
constexpr int DivisionByZero = 11;
constexpr int TypeMismatch = 13;
constexpr int OutOfStack = 28;
constexpr int PermissionDenied = 70;
constexpr int ObjectNotSet = 91;
constexpr int InvalidUseOfNull = 94;
constexpr int ObjectRequired = 424;
constexpr int NoSuchMember = 438;
constexpr int WrongArgCount = 450;
constexpr int Undefined = 500;
constexpr int IllegalAssignment = 501;
constexpr int ClassNotDefined = 506;
constexpr int Timeout = 0x1000; // our own: the run took longer than the control's Timeout
constexpr int SyntaxError = 1002;
constexpr int InvalidExit = 1039;
constexpr int NameRedefined = 1041;
constexpr int ParenthesesOnSubCall = 1044;
}
constexpr std::int32_t LanguageError(int code) { return static_cast<std::int32_t>(0x800A0000u | static_cast<unsigned>(code)); }
// The error of a run that its limit ended (the time limit, the memory bound, a shutdown): the
// number and a text that names the run when the thread named it (RunName)
void StoppedRunError(const RunLimit& limit, std::int32_t& number, QString& description);
// The language error number an automation failure shows as in a script
std::int32_t ErrorNumberFromHResult(HRESULT hr, const automation::ExcepInfo& ex);
QString ErrorDescription(int code);

} // namespace scriptctl
