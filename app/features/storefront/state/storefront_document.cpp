#include "features/storefront/state/storefront_document.h"

namespace kelvra {

QList<Json> storefrontMaps(const Json &value)
{
    QList<Json> out;
    if (!value.is_array())
        return out;
    for (const Json &entry : value) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

} // namespace kelvra
