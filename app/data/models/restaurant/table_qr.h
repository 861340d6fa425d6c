#pragma once
// The table QR codes page's answers: a floor plan's tables and one table's ordering code,
// every text in its text form (empty when missing or null).

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

namespace kelvra {

struct TableQrTable {
    QString id;
    QString name;
    QString number;

    static TableQrTable fromJson(const Json &table);
    static QList<TableQrTable> listFrom(const QList<Json> &tables);
    bool operator==(const TableQrTable &) const = default;
};

struct TableQrCode {
    // Only the boolean true is on ("true" as text is off).
    bool enabled = false;
    QString url;
    QString name;

    static TableQrCode fromJson(const Json &code);
    bool operator==(const TableQrCode &) const = default;
};

} // namespace kelvra
