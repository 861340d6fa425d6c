#include "data/models/inventory_level_model.h"

namespace kelvra {

QString field::TextOrEmpty::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return {};
    return Text::read(value, where);
}

KELVRA_DEFINE_RECORD_COPY(InventoryLevel, KELVRA_INVENTORY_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(InventoryLevel, KELVRA_INVENTORY_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(InventoryLevel, KELVRA_INVENTORY_LEVEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(InventoryLevel, KELVRA_INVENTORY_LEVEL_FIELDS)

} // namespace kelvra
