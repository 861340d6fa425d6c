#pragma once
// Finds the restaurant menu item a scanned or typed code names, in the menu copies the device
// keeps, so it works offline. Never fails: every outcome is a status with its message.

#include "data/models/restaurant/menu_model.h"
#include "foundation/state/provider.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;

enum class RestaurantBarcodeLookupStatus { found, notFound, ambiguous, unavailable, error };

// "RestaurantBarcodeLookupStatus.found" and so on.
QString toString(RestaurantBarcodeLookupStatus status);

struct RestaurantBarcodeLookupResult {
    RestaurantBarcodeLookupStatus status = RestaurantBarcodeLookupStatus::notFound;
    std::optional<MenuItemModel> menuItem; // found and unavailable
    std::optional<QString> message;        // none for found
};

class RestaurantBarcodeLookupService {
public:
    explicit RestaurantBarcodeLookupService(std::shared_ptr<AppDatabase> database);

    // The item catalogue first, then the menus; a code matches an item's trimmed barcode, else
    // its trimmed SKU, exactly (letter case included).
    QCoro::Task<RestaurantBarcodeLookupResult> lookup(QString code, QString restaurantId);

private:
    std::shared_ptr<AppDatabase> m_database;
};

extern const Provider<std::shared_ptr<RestaurantBarcodeLookupService>>
    restaurantBarcodeLookupServiceProvider;

} // namespace kelvra
