#include "features/products/state/product_detail_fields.h"

namespace kelvra {

QStringList productFieldSuggestions(const QStringList &known, const QString &input,
                                    const QStringList &taken)
{
    const QString query = input.trimmed().toLower();
    QStringList out;
    if (query.isEmpty())
        return out;
    for (const QString &name : known) {
        if (name.toLower().contains(query) && !taken.contains(name))
            out << name;
    }
    return out;
}

bool commitProductTag(QStringList &tags, const QString &text, bool *added)
{
    if (added)
        *added = false;
    const QString tag = text.trimmed();
    if (tag.isEmpty())
        return false;
    if (!tags.contains(tag)) {
        tags << tag;
        if (added)
            *added = true;
    }
    return true;
}

std::optional<QString> productTagBeforeTrailingComma(const QString &input)
{
    if (!input.endsWith(QLatin1Char(',')))
        return std::nullopt;
    return input.chopped(1);
}

} // namespace kelvra
