#pragma once
// An application/x-www-form-urlencoded body: name and value pairs in the order added, every
// byte outside the unreserved set percent-encoded (a bare "+" would read as a space).

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

class UrlEncodedForm {
public:
    struct Field {
        QString name;
        QString value;
        bool operator==(const Field &) const = default;
    };

    UrlEncodedForm &addField(QString name, QString value);

    const QList<Field> &fields() const { return m_fields; }

    static QByteArray contentType() { return "application/x-www-form-urlencoded"; }
    // "socket_id=1.2&channel_name=restaurant.7"
    QByteArray encode() const;

    bool operator==(const UrlEncodedForm &) const = default;

private:
    QList<Field> m_fields;
};

} // namespace kelvra
