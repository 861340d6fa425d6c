#pragma once
// A report request's query: keys in the order the backend documents them.

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Query keys in the order the backend documents them. An absent value is dropped; `whenGiven`
// also drops an empty text.
class ReportQuery {
public:
    using Pairs = QList<QPair<QString, std::optional<QString>>>;

    ReportQuery &add(const QString &key, std::optional<QString> value);
    ReportQuery &add(const QString &key, qint64 value);
    ReportQuery &whenGiven(const QString &key, const std::optional<QString> &value);
    // "true" when on, else nothing.
    ReportQuery &flag(const QString &key, bool on);
    // Replaces the value of `key` where it stands, else appends it.
    ReportQuery &set(const QString &key, std::optional<QString> value);

    const Pairs &entries() const { return m_entries; }
    // The pairs that are sent, in order.
    QList<QPair<QString, QString>> sent() const;

private:
    Pairs m_entries;
};

} // namespace kelvra
