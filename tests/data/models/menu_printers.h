#pragma once
// Readable failure output for the menu records in tests.

#include "data/models/restaurant/menu_model.h"

#include <ostream>

namespace kelvra {

inline void PrintTo(const MenuAvailabilityModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const ModifierModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const NestedModifierGroupModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const ModifierGroupModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const MenuItemModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const MenuCategoryModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}
inline void PrintTo(const RestaurantMenuModel &value, std::ostream *out)
{
    *out << value.toString().toStdString();
}

} // namespace kelvra
