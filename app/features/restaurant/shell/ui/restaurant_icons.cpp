#include "features/restaurant/shell/ui/restaurant_icons.h"

namespace kelvra {

LineIcon restaurantLineIcon(RestaurantIcon icon)
{
    switch (icon) {
    case RestaurantIcon::pointOfSale:
        return LineIcon::pointOfSale;
    case RestaurantIcon::restaurantTable:
        return LineIcon::restaurantTable;
    case RestaurantIcon::dashboard:
        return LineIcon::dashboard;
    case RestaurantIcon::longReceipt:
        return LineIcon::longReceipt;
    case RestaurantIcon::calendar:
        return LineIcon::dateRange;
    case RestaurantIcon::kitchen:
        return LineIcon::kitchen;
    case RestaurantIcon::payments:
        return LineIcon::payments;
    case RestaurantIcon::people:
        return LineIcon::people;
    case RestaurantIcon::blocked:
        return LineIcon::blocked;
    case RestaurantIcon::insights:
        return LineIcon::insights;
    case RestaurantIcon::notificationActive:
        return LineIcon::bellActive;
    case RestaurantIcon::punchClock:
        return LineIcon::punchClock;
    case RestaurantIcon::settings:
        return LineIcon::settings;
    case RestaurantIcon::restaurantMenu:
        return LineIcon::restaurant;
    case RestaurantIcon::serviceBell:
        return LineIcon::roomService;
    case RestaurantIcon::storageBox:
        return LineIcon::productBox;
    }
    return LineIcon::pointOfSale;
}

} // namespace kelvra
