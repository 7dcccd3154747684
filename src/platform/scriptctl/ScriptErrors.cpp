/*
 * Turns failed automation calls and stopped runs into the error numbers and texts a script sees.
 * LanguageError builds the numbers by putting a code in the low word under 0x800A0000, while
 * ErrorDescription takes the bare code. StoppedRunError uses both and picks a more specific text
 * when the run has a name.
 */
#include "platform/scriptctl/ScriptErrors.h"

#include "platform/base/RunLimit.h"

namespace scriptctl {

std::int32_t ErrorNumberFromHResult(HRESULT hr, const automation::ExcepInfo& ex)
{
    switch (hr) {
    // The callee raised its own error, so its scode is used; a zero one becomes InvalidCall, 5,
    // which LanguageError turns into 0x800A0005.
    case DISP_E_EXCEPTION: return ex.scode ? ex.scode : LanguageError(err::InvalidCall);
    case DISP_E_UNKNOWNNAME:
    case DISP_E_MEMBERNOTFOUND: return LanguageError(err::NoSuchMember);
    case DISP_E_BADPARAMCOUNT: return LanguageError(err::WrongArgCount);
    case DISP_E_TYPEMISMATCH: return LanguageError(err::TypeMismatch);
    case DISP_E_OVERFLOW: return LanguageError(err::Overflow);
    case DISP_E_BADINDEX: return LanguageError(err::SubscriptOutOfRange);
    case DISP_E_DIVBYZERO: return LanguageError(err::DivisionByZero);
    case E_OUTOFMEMORY: return LanguageError(err::OutOfMemory);
    case E_INVALIDARG: return LanguageError(err::InvalidCall);
    // An HRESULT without a case here goes to the script unchanged, so a number from this function
    // need not have 0x800A in its high word.
    default: return hr;
    }
}

void StoppedRunError(const RunLimit& limit, std::int32_t& number, QString& description)
{
    const QString name = QString::fromStdString(limit.Name());
    // Tested first: a limit that reports OutOfMemory gets the memory error whatever Stopped says,
    // and the early return keeps the Timeout number below from replacing it.
    if (limit.OutOfMemory()) {
        number = LanguageError(err::OutOfMemory);
        description = name.isEmpty() ? ErrorDescription(err::OutOfMemory)
                                     : QStringLiteral("Out of memory: %1 made the player grow past the script memory bound").arg(name);
        return;
    }
    // A shutdown and an expired time limit share the Timeout number; only the text tells them
    // apart.
    number = LanguageError(err::Timeout);
    if (limit.Stopped())
        description = name.isEmpty() ? QStringLiteral("Script stopped: the player is shutting down")
                                     : QStringLiteral("Script stopped: %1 was running when the player was told to shut down").arg(name);
    else
        description = name.isEmpty() ? ErrorDescription(err::Timeout)
                                     : QStringLiteral("Script timed out: %1 ran past its time limit of %2 ms").arg(name).arg(limit.LimitMs());
}

// Expects the bare code, such as 13 for Type mismatch; the full number 0x800A000D would end in the
// default text.
QString ErrorDescription(int code)
{
    switch (code) {
    case err::InvalidCall: return QStringLiteral("Invalid procedure call or argument");
    case err::Overflow: return QStringLiteral("Overflow");
    case err::OutOfMemory: return QStringLiteral("Out of memory");
    case err::SubscriptOutOfRange: return QStringLiteral("Subscript out of range");
    case err::ArrayFixed: return QStringLiteral("This array is fixed or temporarily locked");
    case err::DivisionByZero: return QStringLiteral("Division by zero");
    case err::TypeMismatch: return QStringLiteral("Type mismatch");
    case err::OutOfStack: return QStringLiteral("Out of stack space");
    case err::PermissionDenied: return QStringLiteral("Permission denied");
    case err::ObjectNotSet: return QStringLiteral("Object variable not set");
    case err::InvalidUseOfNull: return QStringLiteral("Invalid use of Null");
    case err::ObjectRequired: return QStringLiteral("Object required");
    case err::NoSuchMember: return QStringLiteral("Object doesn't support this property or method");
    case err::WrongArgCount: return QStringLiteral("Wrong number of arguments or invalid property assignment");
    case err::Undefined: return QStringLiteral("Variable is undefined");
    case err::IllegalAssignment: return QStringLiteral("Illegal assignment");
    case err::ClassNotDefined: return QStringLiteral("Class not defined");
    case err::Timeout: return QStringLiteral("Script timed out");
    case err::SyntaxError: return QStringLiteral("Syntax error");
    case err::InvalidExit: return QStringLiteral("Invalid 'exit' statement");
    case err::NameRedefined: return QStringLiteral("Name redefined");
    case err::ParenthesesOnSubCall: return QStringLiteral("Cannot use parentheses when calling a Sub");
    default: return QStringLiteral("Unknown runtime error");
    }
}

} // namespace scriptctl
