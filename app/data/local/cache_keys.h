#pragma once
// Every key and key prefix of the device's key-value cache, in one place, so that owners,
// readers and forget steps name the same entries. A family key is its prefix followed by the
// identifiers it is built from.

#include <QtCore/QString>

namespace kelvra::cache_keys {

// Locations and stock.
inline const QString locations = QStringLiteral("locations");
inline const QString inventoryPrefix = QStringLiteral("inventory_");
inline QString inventory(const QString &locationId)
{
    return inventoryPrefix + locationId;
}
inline const QString appThemeMode = QStringLiteral("app_theme_mode");

// Sign-in.
inline const QString staffCache = QStringLiteral("staff_cache");
inline const QString receiptSettings = QStringLiteral("receipt_settings");

// Restaurant offline cash sales.
inline const QString restaurantOfflinePrefix = QStringLiteral("restaurant_offline_");
inline const QString restaurantOfflineContextPrefix = QStringLiteral("restaurant_offline_context_");
inline QString restaurantOfflineContext(const QString &restaurantId, const QString &staffId)
{
    return restaurantOfflineContextPrefix + restaurantId + QLatin1Char('_') + staffId;
}
inline const QString restaurantOfflineSalePrefix = QStringLiteral("restaurant_offline_sale_");
inline QString restaurantOfflineSale(const QString &restaurantId, const QString &orderId)
{
    return restaurantOfflineSalePrefix + restaurantId + QLatin1Char('_') + orderId;
}

// Catalogue and customers.
inline const QString productsAll = QStringLiteral("products_all");
inline const QString collections = QStringLiteral("collections");
// Whose products the catalogue tables hold (CatalogueDao::claim).
inline const QString catalogueOwner = QStringLiteral("catalogue_owner");
inline const QString collectionProductsPrefix = QStringLiteral("collection_products_");
inline QString collectionProducts(const QString &collectionId)
{
    return collectionProductsPrefix + collectionId;
}
inline const QString productsLastSyncedAt = QStringLiteral("products_last_synced_at");
inline const QString collectionsLastSyncedAt = QStringLiteral("collections_last_synced_at");
inline const QString customers = QStringLiteral("customers");

// Cart and tax.
inline const QString persistedCart = QStringLiteral("persisted_cart");
inline const QString openCarts = QStringLiteral("open_carts_v1");
inline const QString heldOrders = QStringLiteral("held_orders");
inline const QString taxSettingsPrefix = QStringLiteral("tax_settings_");
inline const QString taxConfigurationPrefix = QStringLiteral("tax_configuration_");
// Stands in for the store when none is selected.
inline const QString unknownStore = QStringLiteral("unknown");
inline QString taxSettings(const QString &storeId)
{
    return taxSettingsPrefix + (storeId.isEmpty() ? unknownStore : storeId);
}
inline QString taxConfiguration(const QString &storeId)
{
    return taxConfigurationPrefix + (storeId.isEmpty() ? unknownStore : storeId);
}
// Old unscoped keys, only ever removed.
inline const QString taxSettingsLegacy = QStringLiteral("tax_settings");
inline const QString taxConfigurationLegacy = QStringLiteral("tax_configuration");

// Restaurant printing.
inline const QString restaurantPrintProfilePrefix = QStringLiteral("restaurant_print_profile_");
inline const QString restaurantPrintJobsPrefix = QStringLiteral("restaurant_print_jobs_");
inline const QString restaurantPrintProfilePreparationPrefix =
    QStringLiteral("restaurant_print_profile_preparation_");
inline const QString restaurantPrintJobsPreparationPrefix =
    QStringLiteral("restaurant_print_jobs_preparation_");
inline const QString restaurantPrintJobsPreparationIntentsPrefix =
    QStringLiteral("restaurant_print_jobs_preparation_intents_");
inline const QString restaurantPrintProfileKdsPrefix =
    QStringLiteral("restaurant_print_profile_kds_");
inline const QString restaurantOfflineDrawerPrefix = QStringLiteral("restaurant_offline_drawer_");
inline QString restaurantPrintProfile(const QString &restaurantId)
{
    return restaurantPrintProfilePrefix + restaurantId;
}
inline QString restaurantPrintJobs(const QString &restaurantId)
{
    return restaurantPrintJobsPrefix + restaurantId;
}
inline QString restaurantPrintProfilePreparation(const QString &restaurantId)
{
    return restaurantPrintProfilePreparationPrefix + restaurantId;
}
inline QString restaurantPrintJobsPreparation(const QString &restaurantId)
{
    return restaurantPrintJobsPreparationPrefix + restaurantId;
}
inline QString restaurantPrintJobsPreparationIntents(const QString &restaurantId)
{
    return restaurantPrintJobsPreparationIntentsPrefix + restaurantId;
}
inline QString restaurantPrintProfileKds(const QString &restaurantId)
{
    return restaurantPrintProfileKdsPrefix + restaurantId;
}
inline QString restaurantOfflineDrawer(const QString &restaurantId, const QString &operationId)
{
    return restaurantOfflineDrawerPrefix + restaurantId + QLatin1Char('_') + operationId;
}

// Till session.
inline const QString currentSession = QStringLiteral("current_session");

// Restaurant menus and floor.
inline const QString menusPrefix = QStringLiteral("menus_");
inline const QString restaurantMenuItemsPrefix = QStringLiteral("restaurant_menu_items_");
inline const QString floorPlansPrefix = QStringLiteral("floor_plans_");
inline QString menus(const QString &restaurantId)
{
    return menusPrefix + restaurantId;
}
inline QString restaurantMenuItems(const QString &restaurantId)
{
    return restaurantMenuItemsPrefix + restaurantId;
}
inline QString floorPlans(const QString &restaurantId)
{
    return floorPlansPrefix + restaurantId;
}

// Devices and documents.
inline const QString thermalPrinterConfig = QStringLiteral("thermal_printer_config");
inline const QString autoPrintReceipt = QStringLiteral("auto_print_receipt");
inline const QString invoicePrinterProfile = QStringLiteral("invoice_printer_profile");
inline const QString invoiceSettings = QStringLiteral("invoice_settings");
inline const QString scannerConfig = QStringLiteral("scanner_config");
inline const QString scaleConfig = QStringLiteral("scale_config");
inline const QString barcodeSettings = QStringLiteral("barcode_settings");
inline const QString barcodeSettingsOverrides = QStringLiteral("barcode_settings_overrides");
inline const QString receiptSettingsPrefix = QStringLiteral("receipt_settings_");
// `backend` is "retail" or "restaurant".
inline QString receiptSettingsFor(const QString &backend, const QString &storeId)
{
    return receiptSettingsPrefix + backend + QLatin1Char('_') + storeId;
}

} // namespace kelvra::cache_keys
