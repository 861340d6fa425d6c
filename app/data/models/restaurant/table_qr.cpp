#include "data/models/restaurant/table_qr.h"

namespace kelvra {

TableQrTable TableQrTable::fromJson(const Json &table)
{
    TableQrTable out;
    out.id = json::toQString(json::member(table, "id"));
    out.name = json::toQString(json::member(table, "name"));
    out.number = json::toQString(json::member(table, "number"));
    return out;
}

QList<TableQrTable> TableQrTable::listFrom(const QList<Json> &tables)
{
    QList<TableQrTable> out;
    out.reserve(tables.size());
    for (const Json &table : tables)
        out.append(fromJson(table));
    return out;
}

TableQrCode TableQrCode::fromJson(const Json &code)
{
    TableQrCode out;
    const Json &enabled = json::member(code, "enabled");
    out.enabled = enabled.is_boolean() && enabled.get<bool>();
    out.url = json::toQString(json::member(code, "url"));
    out.name = json::toQString(json::member(code, "name"));
    return out;
}

} // namespace kelvra
