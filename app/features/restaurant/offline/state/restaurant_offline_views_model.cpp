#include "features/restaurant/offline/state/restaurant_offline_views_model.h"

#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/format/formatting.h"
#include "services/connectivity_service.h"

#include <QtCore/QStringList>

using namespace Qt::StringLiterals;

namespace kelvra {

const Provider<RestaurantOfflineViews> restaurantOfflineViewsProvider(
    [](Ref &ref) {
        RestaurantOfflineViews views;
        views.online = ref.watch(isOnlineProvider);
        views.forcedOffline = ref.watch(forcedOfflineModeProvider);
        views.readiness = ref.watch(restaurantOfflineReadinessProvider);
        views.jobs = ref.watch(restaurantOfflineJobsProvider);
        return views;
    },
    ProviderOptions{u"restaurantOfflineViewsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

RestaurantOfflineViews currentRestaurantOfflineViews(ProviderContainer &container)
{
    try {
        return container.read(restaurantOfflineViewsProvider);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        RestaurantOfflineViews views;
        views.online = container.read(isOnlineProvider);
        views.forcedOffline = container.read(forcedOfflineModeProvider);
        views.readiness.message = userMessage(failure);
        views.jobs = AsyncValue<QList<RestaurantOfflineJournalEntry>>::error(failure);
        return views;
    }
}

namespace restaurant_offline_views {
namespace {

// n + word, with an "s" unless n is 1.
QString restaurantOfflineCounted(int n, const QString &word)
{
    return QString::number(n) + u' ' + word + (n == 1 ? QString() : u"s"_s);
}

} // namespace

JournalLoad journalLoad(const AsyncValue<QList<RestaurantOfflineJournalEntry>> &jobs)
{
    if (jobs.hasError())
        return JournalLoad::failed;
    if (!jobs.hasValue())
        return JournalLoad::loading;
    return JournalLoad::loaded;
}

QList<RestaurantOfflineJournalEntry>
countedRecords(const AsyncValue<QList<RestaurantOfflineJournalEntry>> &jobs)
{
    if (journalLoad(jobs) != JournalLoad::loaded)
        return {};
    return *jobs.valueOrNull();
}

int unsyncedCount(const QList<RestaurantOfflineJournalEntry> &records)
{
    int count = 0;
    for (const RestaurantOfflineJournalEntry &record : records) {
        const QString &status = record.status;
        if (status == u"pending"_s || status == u"retry"_s || status == u"attention"_s)
            ++count;
    }
    return count;
}

int discrepancyCount(const QList<RestaurantOfflineJournalEntry> &records)
{
    int count = 0;
    for (const RestaurantOfflineJournalEntry &record : records) {
        if (record.status == u"synced"_s && record.hasStockDiscrepancies)
            ++count;
    }
    return count;
}

QString panelTitle()
{
    return u"Offline cash & synchronization"_s;
}

QString readinessTitle(const RestaurantOfflineReadiness &readiness)
{
    return readiness.isReady() ? u"Offline ready"_s : u"Offline not ready"_s;
}

QString readinessSubtitle(const RestaurantOfflineReadiness &readiness)
{
    QStringList lines;
    if (readiness.preparedAt) {
        QString line = u"Last updated "_s + formatTime(*readiness.preparedAt) + u" · "_s +
                       formatDate(readiness.preparedAt->date());
        // A context without a currency names none rather than " cash" alone.
        if (readiness.currency && !readiness.currency->isEmpty())
            line += u" · "_s + *readiness.currency + u" cash"_s;
        lines << line;
    }
    if (readiness.message)
        lines << *readiness.message;
    if (readiness.warning)
        lines << *readiness.warning;
    if (readiness.refreshing)
        lines << u"Refreshing offline data..."_s;
    return lines.join(u'\n');
}

QString explanation()
{
    return u"Offline data refreshes automatically while signed in and online with an open "
           "assigned cash drawer session. Downloads are valid for 24 hours. Only new dine-in, "
           "takeaway and pickup orders can be paid offline, in cash for the full balance. "
           "Existing online orders, cards, discounts and delivery charges require connectivity."_s;
}

QString journalFailureText(const QString &error)
{
    return u"Could not load local sales: "_s + error;
}

QString emptyJournalText()
{
    return u"No local offline sales."_s;
}

PanelActions panelActions(bool busy, bool online, const RestaurantOfflineReadiness &readiness)
{
    PanelActions actions;
    actions.refreshEnabled = !busy && online && !readiness.refreshing;
    actions.syncEnabled = !busy && online;
    actions.showWorkOffline = online;
    actions.switchEnabled = !busy;
    actions.retryEnabled = !busy && online;
    actions.closeEnabled = !busy;
    return actions;
}

QString recordTitle(const RestaurantOfflineJournalEntry &record)
{
    return record.orderNumber + u" - "_s + record.status;
}

std::optional<QString> recordMessage(const RestaurantOfflineJournalEntry &record)
{
    return record.message;
}

bool recordOffersRetry(const RestaurantOfflineJournalEntry &record)
{
    return record.status == u"attention"_s || record.status == u"retry"_s;
}

QString recordOrderId(const RestaurantOfflineJournalEntry &record)
{
    return record.orderId;
}

bool bannerShown(const RestaurantOfflineViews &views)
{
    return !views.online;
}

bool bannerIsError(const RestaurantOfflineViews &views)
{
    return !views.readiness.isReady();
}

QString bannerText(const RestaurantOfflineViews &views)
{
    QStringList parts;
    parts << (views.forcedOffline ? u"Working offline"_s : u"Connection lost"_s);
    parts << (views.readiness.isReady() ? u"New cash sales available"_s
                                        : u"Offline cash unavailable"_s);
    if (const int n = unsyncedCount(countedRecords(views.jobs)); n >= 1)
        parts << restaurantOfflineCounted(n, u"sale"_s) + u" awaiting sync"_s;
    if (journalLoad(views.jobs) == JournalLoad::failed)
        parts << u"Offline sales status unavailable"_s;
    return parts.join(u" - "_s);
}

QString menuTitle()
{
    return u"Offline cash & sync"_s;
}

bool menuShowsWarning(const RestaurantOfflineViews &views)
{
    return !views.readiness.isReady();
}

QString menuSubtitle(const RestaurantOfflineViews &views)
{
    if (journalLoad(views.jobs) == JournalLoad::failed)
        return u"Could not load offline sales - open to retry"_s;
    const QList<RestaurantOfflineJournalEntry> records = countedRecords(views.jobs);
    if (const int n = unsyncedCount(records); n >= 1)
        return restaurantOfflineCounted(n, u"offline sale"_s);
    if (const int m = discrepancyCount(records); m >= 1)
        return restaurantOfflineCounted(m, u"synced sale"_s) + u" with stock discrepancies"_s;
    const bool ready = views.readiness.isReady();
    if (views.online)
        return ready ? u"Offline ready"_s : u"Offline not ready"_s;
    return ready ? u"Offline cash ready"_s : u"Offline not ready"_s;
}

} // namespace restaurant_offline_views
} // namespace kelvra
