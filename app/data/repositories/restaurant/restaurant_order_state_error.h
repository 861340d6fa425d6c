#pragma once
// A restaurant order operation refused in the present state: its message is a sentence shown
// to the cashier unchanged. Its text form is "Bad state: " + message, the form a printing
// notice quotes.

#include <QtCore/QString>

#include <stdexcept>

namespace kelvra {

class RestaurantOrderStateError : public std::logic_error {
public:
    explicit RestaurantOrderStateError(const QString &message)
        : std::logic_error((QStringLiteral("Bad state: ") + message).toStdString())
        , m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

} // namespace kelvra
