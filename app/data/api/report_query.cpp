#include "data/api/report_query.h"

using namespace Qt::StringLiterals;

namespace kelvra {

ReportQuery &ReportQuery::add(const QString &key, std::optional<QString> value)
{
    m_entries.append({key, std::move(value)});
    return *this;
}

ReportQuery &ReportQuery::add(const QString &key, qint64 value)
{
    return add(key, QString::number(value));
}

ReportQuery &ReportQuery::whenGiven(const QString &key, const std::optional<QString> &value)
{
    if (value && !value->isEmpty())
        add(key, *value);
    return *this;
}

ReportQuery &ReportQuery::flag(const QString &key, bool on)
{
    if (on)
        add(key, u"true"_s);
    return *this;
}

ReportQuery &ReportQuery::set(const QString &key, std::optional<QString> value)
{
    for (auto &entry : m_entries) {
        if (entry.first == key) {
            entry.second = std::move(value);
            return *this;
        }
    }
    return add(key, std::move(value));
}

QList<QPair<QString, QString>> ReportQuery::sent() const
{
    QList<QPair<QString, QString>> pairs;
    for (const auto &entry : m_entries) {
        if (entry.second)
            pairs.append({entry.first, *entry.second});
    }
    return pairs;
}

} // namespace kelvra
