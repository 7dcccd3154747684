/*
 * Builds the error text for a refused script call and throws it as an automation::DispatchError,
 * so control leaves the calling entry and nothing after the call runs. The object name serves
 * twice, in the text and as the last argument of the error.
 */
#include "script/ObjectErrors.h"

#include "platform/codepage/CodePage.h"

namespace scripterrors {

// The entry comes as a QString while the object is a Latin-1 literal, so only the object needs
// converting: "xform" and "Foo" give "xform.Foo is not available in the run-time player".
void RaiseNotAvailable(const char* object, const QString& entry)
{
    throw automation::DispatchError(
        kNotAvailable,
        QStringLiteral("%1.%2 is not available in the run-time player").arg(QString::fromLatin1(object), entry),
        QString::fromLatin1(object));
}

void RaisePermissionDenied(const char* object, const char* entry)
{
    throw automation::DispatchError(
        kPermissionDenied,
        QStringLiteral("Permission denied: %1.%2 needs a user with administrative rights")
            .arg(QString::fromLatin1(object), QString::fromLatin1(entry)),
        QString::fromLatin1(object));
}

void RaiseDriverNotByName(const char* object, const char* entry, const CString& driver)
{
    // All three values go into one arg call, which fills the places in a single pass, so a driver
    // text that itself contains "%1" is shown unchanged.
    throw automation::DispatchError(
        kInvalidCall,
        QStringLiteral("Invalid procedure call or argument: %1.%2 names an ODBC driver by its name in the driver "
                       "list, never by a library: '%3'")
            .arg(QString::fromLatin1(object), QString::fromLatin1(entry), ToQString(driver)),
        QString::fromLatin1(object));
}

void RaiseOutsideProgramFolder(const char* object, const char* entry, const CString& path)
{
    // Shares its error number with the other two permission errors, so a script can tell them
    // apart by the text only.
    throw automation::DispatchError(
        kPermissionDenied,
        QStringLiteral("Permission denied: %1.%2 works inside the program folder only, and '%3' leads outside it")
            .arg(QString::fromLatin1(object), QString::fromLatin1(entry), ToQString(path)),
        QString::fromLatin1(object));
}

void RaiseProgramNotAllowed(const char* object, const char* entry, const CString& path)
{
    throw automation::DispatchError(
        kPermissionDenied,
        QStringLiteral("Permission denied: %1.%2 works inside the program folder only, and '%3' leads outside it "
                       "(a program elsewhere starts when the player setting shell/allowed_programs names it)")
            .arg(QString::fromLatin1(object), QString::fromLatin1(entry), ToQString(path)),
        QString::fromLatin1(object));
}

} // namespace scripterrors
