#pragma once
// The tips of the selected restaurant for a range of calendar days: the tips, their totals and
// the tip pools, all computed by the server, and the distribution of a pending pool by the
// staff allocations saved on it. A new holder (with the default range and nothing loaded) comes
// with every change of the selected restaurant or of the tip client. Store-scoped.

#include "data/models/restaurant/tip_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QDate>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>

namespace kelvra {

class TipApi;

// Two days as "yyyy-MM-dd", both included.
struct TipsRange {
    QString startDate;
    QString endDate;

    bool operator==(const TipsRange &) const = default;
};

// Today and the six calendar days before it: seven days counted by date, so a clock change
// inside the week moves neither end.
TipsRange tipsDefaultRange(const QDate &today);
QString tipsDay(const QDate &day);

struct TipsState {
    TipsRange range;
    QList<TipRecord> tips;
    TipsSummaryRecord summary;
    QList<TipPoolRecord> pools;
    bool isLoading = false;
    bool isSaving = false;
    // The current range has loaded once.
    bool hasLoaded = false;
    std::optional<QString> error;

    bool operator==(const TipsState &) const = default;
};

class TipsNotifier final : public Notifier<TipsState> {
public:
    static QString rangeOrderMessage()
    {
        return QStringLiteral("From date must be on or before To date.");
    }
    static QString needsAllocationsMessage()
    {
        return QStringLiteral("This pool needs staff allocations before it can be distributed.");
    }

    TipsNotifier(std::shared_ptr<TipApi> api, TipsRange range);

    // Tips, summary and pools of the range at once; only the latest load is applied, and a
    // failure of any of the three keeps the lists and sets its text.
    QCoro::Task<> load();
    // A range whose first day is after its last is refused with rangeOrderMessage() and loads
    // nothing; otherwise it becomes the range (not loaded yet) and loads.
    QCoro::Task<> setRange(TipsRange range);
    // A pending pool of the list with saved allocations is sent, then everything reloads; true
    // once distributed while the holder lives. Anything else is refused with
    // needsAllocationsMessage() and sends nothing.
    QCoro::Task<bool> distributePool(QString poolId);
    void clearError();

private:
    std::shared_ptr<TipApi> m_api;
    LatestLoad m_loads;
    // A distribution's key per pool while its allocations are unchanged, so a distribution
    // whose answer was lost is resent as the same write.
    struct TipsDistributionKey {
        Json allocations;
        QString key;
    };
    QHash<QString, TipsDistributionKey> m_distributionKeys;
};

extern const NotifierProvider<TipsNotifier> tipsProvider;

} // namespace kelvra
