#pragma once
// What the scheduling page shows of the selected restaurant, apart from the manager test: its
// open shifts and those the acting staff member may take, time-off requests and how many are
// pending, shift swaps, schedule templates and labour-compliance violations, loaded together;
// and the page's quick actions, each followed by a full reload. A new holder (empty, nothing
// loaded) comes with every change of the selected restaurant; creating one loads nothing.
// Store-scoped, with a forget step of its own.

#include "data/models/restaurant/scheduling_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

struct SchedulingState {
    QList<OpenShiftPosting> openShifts;
    QList<OpenShiftPosting> availableForMe;
    QList<TimeOffRequest> timeOff;
    int pendingTimeOff = 0;
    // Kept for later use; the page does not show them.
    QList<ShiftSwap> swaps;
    QList<ScheduleTemplateRecord> templates;
    QList<LaborViolation> violations;
    bool isLoading = false;
    bool isSaving = false;
    // A load has succeeded for this restaurant.
    bool hasLoaded = false;
    std::optional<QString> error;

    // Fields left unset keep their values; clearError drops the error even when one is given.
    struct Changes {
        std::optional<QList<OpenShiftPosting>> openShifts;
        std::optional<QList<OpenShiftPosting>> availableForMe;
        std::optional<QList<TimeOffRequest>> timeOff;
        std::optional<int> pendingTimeOff;
        std::optional<QList<ShiftSwap>> swaps;
        std::optional<QList<ScheduleTemplateRecord>> templates;
        std::optional<QList<LaborViolation>> violations;
        std::optional<bool> isLoading;
        std::optional<bool> isSaving;
        std::optional<bool> hasLoaded;
        std::optional<QString> error;
        bool clearError = false;
    };
    SchedulingState copyWith(const Changes &changes) const;

    // Everything empty, with "Select a restaurant to continue.".
    static SchedulingState noRestaurant();

    bool operator==(const SchedulingState &) const = default;
};

class SchedulingNotifier final : public Notifier<SchedulingState> {
public:
    // `container` outlives the holder; the request classes and the selected restaurant are
    // read from it when needed. `restaurantId` is the one the holder was made for.
    SchedulingNotifier(ProviderContainer &container, std::optional<QString> restaurantId);

    // The seven lists at once; any failure applies nothing of the others. Only the latest
    // load lands: one that ends after a newer one started changes nothing.
    QCoro::Task<> load();

    // One at a time (another while saving yields false and sends nothing); true when the
    // request succeeded and its reload finished for the same restaurant.
    QCoro::Task<bool> claimShift(QString openShiftId);
    QCoro::Task<bool> withdrawClaim(QString openShiftId, QString claimId);
    QCoro::Task<bool> reviewClaim(QString openShiftId, QString claimId, bool approve);
    QCoro::Task<bool> cancelOpenShift(QString openShiftId);
    QCoro::Task<bool> approveTimeOff(QString timeOffId);
    QCoro::Task<bool> denyTimeOff(QString timeOffId);
    // A copy is a create: a retry after a lost answer resends the same key.
    QCoro::Task<bool> duplicateTemplate(QString templateId, QString name);
    QCoro::Task<bool> acknowledgeViolation(QString violationId);
    QCoro::Task<bool> resolveViolation(QString violationId, QString resolution);

    void clearError();
    // The clear-all: nothing of this restaurant lands or shows any more.
    void forget();

private:
    using SchedulingRequest = std::function<QCoro::Task<>(const QString &restaurantId)>;
    // The one road of every action; `settled` runs after a definite answer.
    QCoro::Task<bool> mutate(SchedulingRequest request, std::function<void()> settled = {});
    std::optional<QString> selectedNow() const;
    bool stillFor(const LifeToken &life, const QString &restaurantId) const;

    ProviderContainer &m_container;
    std::optional<QString> m_restaurantId;
    LatestLoad m_loads;
    bool m_forgotten = false;
    // A copy's key per template and name, until the server answers for certain.
    QHash<QString, QString> m_duplicateKeys;
};

extern const NotifierProvider<SchedulingNotifier> schedulingProvider;

} // namespace kelvra
