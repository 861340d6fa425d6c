#include "services/restaurant_barcode_lookup_service.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"

#include <QtCore/QMap>

namespace kelvra {

QString toString(RestaurantBarcodeLookupStatus status)
{
    switch (status) {
    case RestaurantBarcodeLookupStatus::found:
        return QStringLiteral("RestaurantBarcodeLookupStatus.found");
    case RestaurantBarcodeLookupStatus::notFound:
        return QStringLiteral("RestaurantBarcodeLookupStatus.notFound");
    case RestaurantBarcodeLookupStatus::ambiguous:
        return QStringLiteral("RestaurantBarcodeLookupStatus.ambiguous");
    case RestaurantBarcodeLookupStatus::unavailable:
        return QStringLiteral("RestaurantBarcodeLookupStatus.unavailable");
    case RestaurantBarcodeLookupStatus::error:
        break;
    }
    return QStringLiteral("RestaurantBarcodeLookupStatus.error");
}

RestaurantBarcodeLookupService::RestaurantBarcodeLookupService(
    std::shared_ptr<AppDatabase> database)
    : m_database(std::move(database))
{}

namespace {

bool menuItemMatchesCode(const MenuItemModel &item, const QString &code)
{
    if (item.barcode() && item.barcode()->trimmed() == code)
        return true;
    return item.sku() && item.sku()->trimmed() == code;
}

} // namespace

QCoro::Task<RestaurantBarcodeLookupResult>
RestaurantBarcodeLookupService::lookup(QString code, QString restaurantId)
{
    const QString wanted = code.trimmed();
    if (wanted.isEmpty()) {
        co_return RestaurantBarcodeLookupResult{
            RestaurantBarcodeLookupStatus::notFound, std::nullopt,
            QStringLiteral("Enter a barcode to search the restaurant menu.")};
    }
    const auto database = m_database;
    // By identifier: the same item in both copies, or twice in one, counts once.
    QMap<QString, MenuItemModel> matches;
    std::optional<QString> failure;
    const auto consider = [&](const MenuItemModel &item) {
        if (menuItemMatchesCode(item, wanted))
            matches.insert(item.id(), item);
    };

    for (const bool catalogue : {true, false}) {
        const QString key = catalogue ? cache_keys::restaurantMenuItems(restaurantId)
                                      : cache_keys::menus(restaurantId);
        try {
            auto reading = database->cacheDao().get(key);
            const std::optional<QString> stored = co_await std::move(reading);
            if (!stored)
                continue;
            const Json list = json::parse(*stored);
            if (!list.is_array())
                throw std::runtime_error("the saved copy is not a list");
            for (const Json &element : list) {
                if (!element.is_object())
                    continue;
                if (catalogue) {
                    consider(MenuItemModel::fromJson(element));
                    continue;
                }
                const RestaurantMenuModel menu = RestaurantMenuModel::fromJson(element);
                for (const MenuCategoryModel &category : menu.categories()) {
                    for (const MenuItemModel &item : category.items())
                        consider(item);
                }
            }
        } catch (...) {
            failure = userMessage(std::current_exception());
        }
    }

    if (matches.isEmpty() && failure) {
        co_return RestaurantBarcodeLookupResult{
            RestaurantBarcodeLookupStatus::error, std::nullopt,
            QStringLiteral("The saved restaurant menu could not be read: ") + *failure};
    }
    if (matches.isEmpty()) {
        co_return RestaurantBarcodeLookupResult{
            RestaurantBarcodeLookupStatus::notFound, std::nullopt,
            QStringLiteral("No restaurant menu item matches this barcode.")};
    }
    if (matches.size() > 1) {
        co_return RestaurantBarcodeLookupResult{
            RestaurantBarcodeLookupStatus::ambiguous, std::nullopt,
            QStringLiteral("More than one restaurant menu item uses this barcode.")};
    }
    const MenuItemModel item = matches.first();
    if (item.isAvailable())
        co_return RestaurantBarcodeLookupResult{RestaurantBarcodeLookupStatus::found, item,
                                                std::nullopt};
    co_return RestaurantBarcodeLookupResult{RestaurantBarcodeLookupStatus::unavailable, item,
                                            item.name() +
                                                QStringLiteral(" is currently unavailable.")};
}

const Provider<std::shared_ptr<RestaurantBarcodeLookupService>>
    restaurantBarcodeLookupServiceProvider(
        [](Ref &ref) {
            return std::make_shared<RestaurantBarcodeLookupService>(ref.read(databaseProvider));
        },
        ProviderOptions{QStringLiteral("restaurantBarcodeLookupServiceProvider")});

} // namespace kelvra
