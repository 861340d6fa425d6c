#include "foundation/utils/text_utils.h"

#include <QtCore/QRegularExpression>

#include <algorithm>
#include <cstdlib>

namespace kelvra {
namespace {

const QRegularExpression &whitespaceRun()
{
    static const QRegularExpression re(QStringLiteral("\\s+"));
    return re;
}

// Latin letters that carry no decomposable accent but are read as their base letter.
QChar foldedLetter(QChar c)
{
    switch (c.unicode()) {
    case 0x00D8:
    case 0x00F8:
        return QLatin1Char('o'); // Ø ø
    case 0x0110:
    case 0x0111:
        return QLatin1Char('d'); // Đ đ
    case 0x0141:
    case 0x0142:
        return QLatin1Char('l'); // Ł ł
    case 0x0126:
    case 0x0127:
        return QLatin1Char('h'); // Ħ ħ
    case 0x0131:
        return QLatin1Char('i'); // ı
    default:
        return c;
    }
}

} // namespace

QString toLocalIso8601(const QDateTime &time)
{
    const QDateTime local = time.toLocalTime();
    const int offsetMinutes = local.offsetFromUtc() / 60;
    const int absMinutes = std::abs(offsetMinutes);
    // QDateTime keeps milliseconds only, so the microsecond digits are always zero and omitted.
    return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz")) +
           (offsetMinutes < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2")
               .arg(absMinutes / 60, 2, 10, QLatin1Char('0'))
               .arg(absMinutes % 60, 2, 10, QLatin1Char('0'));
}

QString normalizeProductSearchText(const QString &text)
{
    // Plain ASCII has nothing to decompose or fold: the common case, taken without the
    // normalisation pass.
    const bool ascii =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii)
        return text.toLower();
    const QString decomposed = text.normalized(QString::NormalizationForm_D);
    QString out;
    out.reserve(decomposed.size());
    for (const QChar c : decomposed) {
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        out.append(foldedLetter(c));
    }
    return out.toLower();
}

QStringList productSearchWords(const QString &query)
{
    return normalizeProductSearchText(query).trimmed().split(whitespaceRun(), Qt::SkipEmptyParts);
}

QString productTitleSearchQuery(const QString &query)
{
    return normalizeProductSearchText(query).trimmed().replace(whitespaceRun(),
                                                               QStringLiteral(" "));
}

bool matchesNormalizedProductSearchText(const QStringList &words, const QString &normalizedText)
{
    if (words.isEmpty())
        return false;
    return std::all_of(words.cbegin(), words.cend(),
                       [&](const QString &word) { return normalizedText.contains(word); });
}

bool matchesProductSearchText(const QString &query, const QStringList &texts)
{
    const QStringList words = productSearchWords(query);
    if (words.isEmpty())
        return false;
    QStringList normalized;
    normalized.reserve(texts.size());
    for (const QString &t : texts)
        normalized << normalizeProductSearchText(t);
    for (const QString &word : words) {
        const bool found = std::any_of(normalized.cbegin(), normalized.cend(),
                                       [&](const QString &t) { return t.contains(word); });
        if (!found)
            return false;
    }
    return true;
}

int productTitleSearchRankPrepared(const QString &preparedQuery, const QStringList &queryWords,
                                   const QString &normalizedTitle)
{
    const QString &q = preparedQuery;
    const QString &t = normalizedTitle;
    if (q.isEmpty())
        return 4;
    if (t == q)
        return 0;
    if (t.startsWith(q))
        return 1;
    if (t.contains(q))
        return 2;
    if (std::all_of(queryWords.cbegin(), queryWords.cend(),
                    [&](const QString &w) { return t.contains(w); }))
        return 3;
    return 4;
}

bool productSearchWordsStartTitleWords(const QStringList &queryWords,
                                       const QString &normalizedTitle)
{
    if (queryWords.isEmpty())
        return false;
    return std::all_of(queryWords.cbegin(), queryWords.cend(), [&](const QString &word) {
        for (qsizetype at = normalizedTitle.indexOf(word); at >= 0;
             at = normalizedTitle.indexOf(word, at + 1)) {
            if (at == 0 || !normalizedTitle.at(at - 1).isLetterOrNumber())
                return true;
        }
        return false;
    });
}

QString maskGiftCardCode(const QString &code)
{
    if (code.size() <= 4)
        return code;
    return QStringLiteral("****") + code.right(4);
}

int productTitleSearchRank(const QString &query, const QString &title)
{
    return productTitleSearchRankPrepared(productTitleSearchQuery(query), productSearchWords(query),
                                          normalizeProductSearchText(title));
}

} // namespace kelvra
