#include "data/local/daos/restaurant_offline_journal_dao.h"

#include "data/local/database/sql_value.h"
#include "data/local/database/sqlite_connection.h"
#include "data/local/database/sqlite_statement.h"

#include <variant>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> journalText(const SqlValue &value)
{
    if (const auto *text = std::get_if<QString>(&value))
        return *text;
    return std::nullopt;
}

} // namespace

QList<RestaurantOfflineJournalHead> RestaurantOfflineJournalDao::heads(SqliteConnection &connection,
                                                                       const QString &prefix)
{
    // The json_* calls of an entry that is not JSON would fail the statement: each one is
    // guarded. A member is given only when it is text; json_extract alone cannot tell "5"
    // from 5. The key range is the prefix's; journal prefixes end in "_", so it always has an
    // upper end.
    auto statement = connection.prepare(
        u"SELECT \"key\", "
        "CASE WHEN json_valid(\"data\") THEN json_type(\"data\") END, "
        "CASE WHEN json_valid(\"data\") AND json_type(\"data\", '$.status') = 'text' "
        "THEN json_extract(\"data\", '$.status') END, "
        "CASE WHEN json_valid(\"data\") AND json_type(\"data\", '$.staff_id') = 'text' "
        "THEN json_extract(\"data\", '$.staff_id') END, "
        "CASE WHEN json_valid(\"data\") AND json_type(\"data\", '$.created_at') = 'text' "
        "THEN json_extract(\"data\", '$.created_at') END "
        "FROM \"cache_entries\" WHERE \"key\" >= ? AND \"key\" < ? ORDER BY \"key\""_s);
    if (prefix.isEmpty())
        return {};
    statement.bind(1, prefix);
    statement.bind(2, prefix.chopped(1) + QChar(char16_t(prefix.back().unicode() + 1)));
    QList<RestaurantOfflineJournalHead> heads;
    while (statement.step()) {
        RestaurantOfflineJournalHead head;
        head.key = journalText(statement.value(0)).value_or(QString());
        if (!head.key.startsWith(prefix))
            continue;
        head.isObject = journalText(statement.value(1)) == u"object"_s;
        if (head.isObject) {
            head.status = journalText(statement.value(2));
            head.staffId = journalText(statement.value(3));
            head.createdAt = journalText(statement.value(4));
        }
        heads.append(std::move(head));
    }
    return heads;
}

QList<QString> RestaurantOfflineJournalDao::texts(SqliteConnection &connection,
                                                  const QList<QString> &keys)
{
    QList<QString> texts;
    texts.reserve(keys.size());
    for (const QString &key : keys) {
        auto statement =
            connection.prepare(u"SELECT \"data\" FROM \"cache_entries\" WHERE \"key\" = ?"_s);
        statement.bind(1, key);
        if (statement.step())
            if (const std::optional<QString> text = journalText(statement.value(0)))
                texts.append(*text);
    }
    return texts;
}

} // namespace kelvra
