#pragma once
// The menu import's rules without widgets: the rows as typed or extracted, the row checks, the
// import body (keys in the backend's order, prices sent as the trimmed text), the reading of an
// extraction answer, the CSV template and the export's content type.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct MenuImportRow {
    QString category;
    QString name;
    QString price; // as typed or extracted; checked and sent as text
    bool requiresKitchen = true;

    bool operator==(const MenuImportRow &) const = default;
};

inline constexpr int kMenuImportFieldLimit = 100;
// Bigger files are refused before they are read.
inline constexpr qint64 kMenuImportFileLimitBytes = 5ll * 1024 * 1024;

// One to eight digits, optionally a point and one or two digits, at most 99999999.
bool menuImportPriceIsValid(const QString &price);
// The first failing row's sentence ("Row 2 needs a category, name and valid price with at
// most two decimals."), none when every row passes.
std::optional<QString> menuImportRowsError(const QList<MenuImportRow> &rows);
// {"request_id", "menu_id", "items": [{"category", "name", "price", "requires_kitchen"}]}.
Json menuImportBody(const QString &requestId, const QString &menuId,
                    const QList<MenuImportRow> &rows);
// The rows of an extraction answer's "data"; throws FormatException naming what is wrong, and
// one bad element rejects them all.
QList<MenuImportRow> menuImportRowsFromAnswer(const Json &answer);
// UTF-8 with a byte-order mark, CR LF line ends: the header and two sample rows.
QByteArray menuImportTemplateCsv();
// True for "text/csv", with or without parameters, in any case.
bool menuImportIsCsvContentType(const QByteArray &contentType);

} // namespace kelvra
