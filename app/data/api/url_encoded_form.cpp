#include "data/api/url_encoded_form.h"

#include <QtCore/QUrl>

namespace kelvra {

UrlEncodedForm &UrlEncodedForm::addField(QString name, QString value)
{
    m_fields.append({std::move(name), std::move(value)});
    return *this;
}

QByteArray UrlEncodedForm::encode() const
{
    QByteArray out;
    for (const Field &field : m_fields) {
        if (!out.isEmpty())
            out += '&';
        out += QUrl::toPercentEncoding(field.name) + '=' + QUrl::toPercentEncoding(field.value);
    }
    return out;
}

} // namespace kelvra
