#pragma once
// Small text helpers shared by records and screens: the local ISO 8601 form used for date
// filters sent to the server, the product search text functions and the gift card mask.

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// Present and not empty.
inline bool hasText(const std::optional<QString> &value)
{
    return value && !value->isEmpty();
}

// The text without its outer white space; none when that leaves nothing.
inline std::optional<QString> trimmedText(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString trimmed = text->trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

// Local time with milliseconds and an explicit offset: "2026-12-15T14:05:09.120+05:00".
QString toLocalIso8601(const QDateTime &time);

// Accents removed (é -> e, ø -> o), then lower-cased.
QString normalizeProductSearchText(const QString &text);

// Every word of the query is a substring of at least one of the texts.
bool matchesProductSearchText(const QString &query, const QStringList &texts);

// 0 equal, 1 starts with, 2 contains, 3 contains every word, 4 otherwise (or empty query).
int productTitleSearchRank(const QString &query, const QString &title);

// The same two questions over texts normalised once beforehand, for searching a large list:
// the query's words (normalised, split at white space) and its title form (normalised,
// trimmed, blanks collapsed) are prepared once per search.
QStringList productSearchWords(const QString &query);
QString productTitleSearchQuery(const QString &query);
// Every word occurs in `normalizedText` (several texts may be joined by a character that no
// word holds, such as a line break).
bool matchesNormalizedProductSearchText(const QStringList &words, const QString &normalizedText);
// `queryWords` are productSearchWords of the same query.
int productTitleSearchRankPrepared(const QString &preparedQuery, const QStringList &queryWords,
                                   const QString &normalizedTitle);
// True when every query word begins a word of the normalised title (at its start or after a
// character that is neither letter nor digit): "cola 16" begins words of "cola classic 16",
// while in "chocolate classic 16031" it only occurs. False for no words.
bool productSearchWordsStartTitleWords(const QStringList &queryWords,
                                       const QString &normalizedTitle);

// A gift card code is a bearer secret: paper and screens show "****" and its last four
// characters ("GC-1234-5678" -> "****5678"); a code of four characters or fewer as it is.
QString maskGiftCardCode(const QString &code);

} // namespace kelvra
