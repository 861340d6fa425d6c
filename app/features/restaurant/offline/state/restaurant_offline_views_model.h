#pragma once
// What the restaurant's offline cash views show and allow: the sales panel, the banner of the
// home screen while offline and the account menu's line. The widgets hold no rule; they read
// `restaurantOfflineViewsProvider` and ask these functions what to draw.

#include "data/models/restaurant/restaurant_offline_journal_entry.h"
#include "features/restaurant/offline/state/restaurant_offline_readiness_provider.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// Everything the three views read, in one value so each view redraws once per change.
struct RestaurantOfflineViews {
    bool online = true;
    bool forcedOffline = false;
    RestaurantOfflineReadiness readiness;
    // The journal, newest first.
    AsyncValue<QList<RestaurantOfflineJournalEntry>> jobs;

    bool operator==(const RestaurantOfflineViews &) const = default;
};

// isOnlineProvider, forcedOfflineModeProvider, the readiness and the journal together.
extern const Provider<RestaurantOfflineViews> restaurantOfflineViewsProvider;

class ProviderContainer;

// The views of the moment. Should a part fail to build, offline cash reads as not ready with
// that failure, and the journal as failed: a view never throws.
RestaurantOfflineViews currentRestaurantOfflineViews(ProviderContainer &container);

namespace restaurant_offline_views {

inline constexpr auto kMenuValue = "restaurant_offline";

// A failure shows the error even when older records are kept; a first load shows a progress
// bar; a reload keeps the records shown until the new ones arrive.
enum class JournalLoad { loading, failed, loaded };
JournalLoad journalLoad(const AsyncValue<QList<RestaurantOfflineJournalEntry>> &jobs);
// The records to count: none while loading or failed.
QList<RestaurantOfflineJournalEntry>
countedRecords(const AsyncValue<QList<RestaurantOfflineJournalEntry>> &jobs);

// Records still to reach the server: "pending", "retry" or "attention" (never a draft).
int unsyncedCount(const QList<RestaurantOfflineJournalEntry> &records);
// Synced records whose "stock_discrepancies" is a non-empty list.
int discrepancyCount(const QList<RestaurantOfflineJournalEntry> &records);

// ---- panel ------------------------------------------------------------------------------
QString panelTitle();
QString readinessTitle(const RestaurantOfflineReadiness &readiness);
// Joined with line breaks, each only when present: when it was prepared, the message, the
// warning, a running download.
QString readinessSubtitle(const RestaurantOfflineReadiness &readiness);
QString explanation();
QString journalFailureText(const QString &error);
QString emptyJournalText();

struct PanelActions {
    bool refreshEnabled = false;
    bool syncEnabled = false;
    bool showWorkOffline = false; // else "Reconnect"
    bool switchEnabled = false;   // "Work offline" or "Reconnect"
    bool retryEnabled = false;    // each record's "Retry same sale safely"
    bool closeEnabled = false;

    bool operator==(const PanelActions &) const = default;
};
PanelActions panelActions(bool busy, bool online, const RestaurantOfflineReadiness &readiness);

// "order_number - status".
QString recordTitle(const RestaurantOfflineJournalEntry &record);
// The record's "message" when it has one.
std::optional<QString> recordMessage(const RestaurantOfflineJournalEntry &record);
// Records in "attention" or "retry" offer "Retry same sale safely".
bool recordOffersRetry(const RestaurantOfflineJournalEntry &record);
QString recordOrderId(const RestaurantOfflineJournalEntry &record);

// ---- banner -----------------------------------------------------------------------------
bool bannerShown(const RestaurantOfflineViews &views);
// Error colours while offline cash is not ready, else the secondary ones.
bool bannerIsError(const RestaurantOfflineViews &views);
QString bannerText(const RestaurantOfflineViews &views);

// ---- account menu line ------------------------------------------------------------------
QString menuTitle();
// A warning icon when not ready, else the offline pin.
bool menuShowsWarning(const RestaurantOfflineViews &views);
QString menuSubtitle(const RestaurantOfflineViews &views);

} // namespace restaurant_offline_views
} // namespace kelvra
