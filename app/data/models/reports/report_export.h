#pragma once
// What a report download gives back: the file with the name to save it under, or the
// refusal when the backend answered with JSON or another kind of body than the one asked.

#include <QtCore/QByteArray>
#include <QtCore/QString>

#include <exception>
#include <string>

namespace kelvra {

// A downloaded file: its content and the name it is to be saved under.
struct ReportExportBytes {
    QByteArray bytes;
    QString filename;

    bool operator==(const ReportExportBytes &) const = default;
};

// The backend answered a file request with no file of the asked kind. Its text is the
// message alone.
class ReportExportException : public std::exception {
public:
    explicit ReportExportException(QString message)
        : m_message(std::move(message))
        , m_what(m_message.toStdString())
    {}
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_message;
    std::string m_what;
};

} // namespace kelvra
