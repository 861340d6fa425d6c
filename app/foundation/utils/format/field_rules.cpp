#include "foundation/utils/format/field_rules.h"

#include "foundation/utils/format/parsing.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>

namespace kelvra {

std::optional<QString> requiredTextError(const QString &text, const QString &label)
{
    if (!text.trimmed().isEmpty())
        return std::nullopt;
    return label + QStringLiteral(" is required.");
}

std::optional<QString> hexColourError(const QString &text)
{
    const QString colour = text.trimmed();
    if (colour.isEmpty())
        return std::nullopt;
    bool hex = colour.size() == 7 && colour.startsWith(QLatin1Char('#'));
    for (qsizetype i = 1; hex && i < colour.size(); ++i) {
        const QChar c = colour.at(i);
        hex = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
              (c >= QLatin1Char('a') && c <= QLatin1Char('f')) ||
              (c >= QLatin1Char('A') && c <= QLatin1Char('F'));
    }
    if (hex)
        return std::nullopt;
    return QStringLiteral("Enter a colour as # and six hex digits, e.g. #1f2937.");
}

std::optional<QString> cssSizeError(const QString &text, bool zeroAllowed)
{
    QString size = text.trimmed();
    if (size.isEmpty())
        return std::nullopt;
    // The longest unit first: "rem" before "em".
    for (const char *unit : {"rem", "px", "em", "%"}) {
        if (size.endsWith(QLatin1String(unit), Qt::CaseInsensitive)) {
            size.chop(qsizetype(qstrlen(unit)));
            break;
        }
    }
    const std::optional<qint64> value =
        readTypedDecimal(size, {.decimals = 9, .allowNegative = true}).scaled;
    if (value && (zeroAllowed ? *value >= 0 : *value > 0))
        return std::nullopt;
    return zeroAllowed ? QStringLiteral("Enter a size of 0 or more, e.g. 0.5rem.")
                       : QStringLiteral("Enter a size above 0, e.g. 16px.");
}

std::optional<QString> storefrontLinkError(const QString &text)
{
    const QString link = text.trimmed();
    if (link.isEmpty())
        return std::nullopt;
    const QString refused = QStringLiteral(
        "Enter a store path such as /products or a web address such as https://example.com.");
    for (const QChar c : link) {
        if (c.isSpace() || c == QLatin1Char('\\'))
            return refused;
    }
    const QUrl url(link, QUrl::StrictMode);
    if (!url.isValid())
        return refused;
    if (link.startsWith(QLatin1Char('/')))
        return link.startsWith(QStringLiteral("//")) ? std::optional(refused) : std::nullopt;
    if (link.startsWith(QLatin1Char('#')))
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if ((scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
        !url.host().isEmpty())
        return std::nullopt;
    if (scheme == QLatin1String("mailto") || scheme == QLatin1String("tel"))
        return std::nullopt;
    return refused;
}

} // namespace kelvra
