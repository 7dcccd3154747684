#include "platform/scriptctl/ScriptErrors.h"

namespace scriptctl {

std::int32_t ErrorNumberFromHResult(HRESULT hr, const automation::ExcepInfo& ex)
{
    switch (hr) {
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
    default: return hr;
    }
}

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
