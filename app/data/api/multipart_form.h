#pragma once
// A multipart/form-data body: text fields and files, in the order added. The boundary is made
// once with the form, so a retried request sends the same bytes under the same content type.

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <functional>

namespace kelvra {

class MultipartForm {
public:
    struct Field {
        QString name;
        QString value;
        bool operator==(const Field &) const = default;
    };
    struct File {
        QString fieldName;
        QString fileName;
        QByteArray contentType;
        QByteArray content;
        bool operator==(const File &) const = default;
    };

    MultipartForm();

    MultipartForm &addField(QString name, QString value);
    MultipartForm &addFile(QString fieldName, QString fileName, QByteArray contentType,
                           QByteArray content);

    const QList<Field> &fields() const { return m_fields; }
    const QList<File> &files() const { return m_files; }
    const QByteArray &boundary() const { return m_boundary; }

    // "multipart/form-data; boundary=..."
    QByteArray contentType() const;
    QByteArray encode() const;

    // One line per part; file contents are never shown, only their name, type and size. A
    // field whose name `hideValue` accepts shows "[REDACTED]" instead of its value.
    QString toText(const std::function<bool(const QString &)> &hideValue = {}) const;

    bool operator==(const MultipartForm &) const = default;

private:
    QByteArray m_boundary;
    QList<Field> m_fields;
    QList<File> m_files;
    // Which kind each part is, in the order added (true: the next file).
    QList<bool> m_partIsFile;
};

} // namespace kelvra
