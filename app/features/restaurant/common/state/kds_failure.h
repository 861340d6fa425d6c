#pragma once
// What goes wrong at the kitchen display and how it is shown; the guest requests show their
// failures the same way.

#include <QtCore/QString>

#include <exception>
#include <stdexcept>

namespace kelvra {

// An operation that cannot run in the present state ("Ticket t1 not in local state").
class KdsStateError : public std::logic_error {
public:
    explicit KdsStateError(const QString &message)
        : std::logic_error(message.toStdString())
    {}
    QString message() const { return QString::fromUtf8(what()); }
};

// The text a kitchen failure is shown as: the AppException's text form ("AppException: " +
// message + " (code: " + code + ")"), also the one a request failure carries; a state error's
// message; another failure's text form.
QString kdsFailureText(std::exception_ptr error);

} // namespace kelvra
