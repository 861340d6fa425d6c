#include "data/api/multipart_form.h"

#include <QtCore/QStringList>
#include <QtCore/QUuid>

namespace kelvra {

namespace {

// A quote or a line break in a name would end the header early: write them percent-encoded,
// as browsers do.
QByteArray quotedFormValue(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('"', "%22").replace('\r', "%0D").replace('\n', "%0A");
    return '"' + bytes + '"';
}

QByteArray cleanHeaderValue(QByteArray value)
{
    value.replace('\r', "").replace('\n', "");
    return value;
}

} // namespace

MultipartForm::MultipartForm()
    : m_boundary("----KelvraFormBoundary" + QUuid::createUuid().toRfc4122().toHex())
{}

MultipartForm &MultipartForm::addField(QString name, QString value)
{
    m_fields.append({std::move(name), std::move(value)});
    m_partIsFile.append(false);
    return *this;
}

MultipartForm &MultipartForm::addFile(QString fieldName, QString fileName, QByteArray contentType,
                                      QByteArray content)
{
    m_files.append(
        {std::move(fieldName), std::move(fileName), std::move(contentType), std::move(content)});
    m_partIsFile.append(true);
    return *this;
}

QByteArray MultipartForm::contentType() const
{
    return "multipart/form-data; boundary=" + m_boundary;
}

QByteArray MultipartForm::encode() const
{
    QByteArray out;
    qsizetype nextField = 0;
    qsizetype nextFile = 0;
    for (const bool isFile : m_partIsFile) {
        out += "--" + m_boundary + "\r\n";
        if (!isFile) {
            const Field &field = m_fields.at(nextField++);
            out +=
                "Content-Disposition: form-data; name=" + quotedFormValue(field.name) + "\r\n\r\n";
            out += field.value.toUtf8() + "\r\n";
            continue;
        }
        const File &file = m_files.at(nextFile++);
        const QByteArray type =
            file.contentType.isEmpty() ? "application/octet-stream" : file.contentType;
        out += "Content-Disposition: form-data; name=" + quotedFormValue(file.fieldName) +
               "; filename=" + quotedFormValue(file.fileName) + "\r\n";
        out += "Content-Type: " + cleanHeaderValue(type) + "\r\n\r\n";
        out += file.content + "\r\n";
    }
    out += "--" + m_boundary + "--\r\n";
    return out;
}

QString MultipartForm::toText(const std::function<bool(const QString &)> &hideValue) const
{
    QStringList lines{QStringLiteral("Multipart form")};
    for (const Field &field : m_fields) {
        const bool hide = hideValue && hideValue(field.name);
        lines << field.name + QStringLiteral(": ") +
                     (hide ? QStringLiteral("[REDACTED]") : field.value);
    }
    for (const File &file : m_files) {
        lines << file.fieldName + QStringLiteral(": file ") + file.fileName + QStringLiteral(" (") +
                     QString::fromUtf8(file.contentType) + QStringLiteral(", ") +
                     QString::number(file.content.size()) + QStringLiteral(" bytes)");
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace kelvra
