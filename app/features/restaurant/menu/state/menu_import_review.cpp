#include "features/restaurant/menu/state/menu_import_review.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/format/parsing.h"

#include <QtCore/QRegularExpression>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr qint64 kMenuImportMaxPriceCents = 9'999'999'900;

// A field of an extraction row in its text form; empty when absent or null.
QString menuImportAnswerText(const Json &row, const char *key)
{
    const Json &value = json::member(row, key);
    if (value.is_null())
        return QString();
    if (value.is_string())
        return json::toQString(value);
    if (value.is_boolean())
        return value.get<bool>() ? u"true"_s : u"false"_s;
    return QString::fromStdString(value.dump());
}

} // namespace

bool menuImportPriceIsValid(const QString &price)
{
    // ASCII digits only: \d would also take other scripts' digits.
    static const QRegularExpression pattern(u"^[0-9]{1,8}(\\.[0-9]{1,2})?$"_s);
    const QString trimmed = price.trimmed();
    if (!pattern.match(trimmed).hasMatch())
        return false;
    const std::optional<qint64> cents = parseMoneyToCents(trimmed);
    return cents && *cents <= kMenuImportMaxPriceCents;
}

std::optional<QString> menuImportRowsError(const QList<MenuImportRow> &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const MenuImportRow &row = rows[i];
        if (row.category.trimmed().isEmpty() || row.name.trimmed().isEmpty() ||
            !menuImportPriceIsValid(row.price))
            return u"Row %1 needs a category, name and valid price with at most two decimals."_s
                .arg(i + 1);
    }
    return std::nullopt;
}

Json menuImportBody(const QString &requestId, const QString &menuId,
                    const QList<MenuImportRow> &rows)
{
    Json items = Json::array();
    for (const MenuImportRow &row : rows) {
        Json item = Json::object();
        item["category"] = row.category.trimmed().toStdString();
        item["name"] = row.name.trimmed().toStdString();
        item["price"] = row.price.trimmed().toStdString();
        item["requires_kitchen"] = row.requiresKitchen;
        items.push_back(std::move(item));
    }
    Json body = Json::object();
    body["request_id"] = requestId.toStdString();
    body["menu_id"] = menuId.toStdString();
    body["items"] = std::move(items);
    return body;
}

QList<MenuImportRow> menuImportRowsFromAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_array())
        throw FormatException(u"Invalid import response."_s);
    QList<MenuImportRow> rows;
    rows.reserve(qsizetype(data.size()));
    for (const Json &entry : data) {
        if (!entry.is_object())
            throw FormatException(u"Invalid import row."_s);
        const Json &kitchen = json::member(entry, "requires_kitchen");
        if (!kitchen.is_null() && !kitchen.is_boolean())
            throw FormatException(u"Invalid kitchen setting in import row."_s);
        rows.append({.category = menuImportAnswerText(entry, "category"),
                     .name = menuImportAnswerText(entry, "name"),
                     .price = menuImportAnswerText(entry, "price"),
                     .requiresKitchen = kitchen.is_null() || kitchen.get<bool>()});
    }
    return rows;
}

QByteArray menuImportTemplateCsv()
{
    return QByteArray("\xEF\xBB\xBF") + "category,name,price,requires_kitchen\r\n" +
           "Drinks,Canned cola,25.00,no\r\n" + "Pastries,Croissant,35.00,no\r\n";
}

bool menuImportIsCsvContentType(const QByteArray &contentType)
{
    const qsizetype semicolon = contentType.indexOf(';');
    const QByteArray type =
        (semicolon < 0 ? contentType : contentType.left(semicolon)).trimmed().toLower();
    return type == "text/csv";
}

} // namespace kelvra
