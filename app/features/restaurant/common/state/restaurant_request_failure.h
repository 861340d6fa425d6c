#pragma once
// The restaurant back office's one sentence for a failed restaurant request: the server's
// validation lines or message when its answer says something, else the mapped application
// error's message, else a connection hint; anything that is neither a request failure nor an
// application error, such as a malformed answer or a state error, gets one generic sentence.

#include <QtCore/QString>

#include <exception>

namespace kelvra {

QString schedulingErrorMessage(std::exception_ptr failure);

inline QString schedulingUnreachableMessage()
{
    return QStringLiteral("Cannot reach the restaurant. Check your connection and try again.");
}
inline QString schedulingUnreadableMessage()
{
    return QStringLiteral("The restaurant response could not be read. Refresh and try again.");
}

} // namespace kelvra
