#pragma once
// The staff operations board of the selected restaurant: staff certifications with those about
// to expire, expiring staff documents, announcements, the inbox with its unread count, and
// staff tasks, all loaded together; and its four actions (start or complete a task,
// acknowledge an announcement, post one), one at a time, each followed by a full reload. Every
// failure becomes one sentence in `error`; nothing throws. Only the latest load started lands.
// A new holder comes with every change of the selected restaurant. Store-scoped.

#include "data/models/restaurant/staff_ops_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class StaffOpsRepository;

struct StaffOpsState {
    QList<StaffCertification> certifications;
    // Certifications expiring within 30 days.
    QList<StaffCertification> expiringCerts;
    // Staff documents expiring within 30 days.
    QList<StaffDocument> documents;
    QList<StaffAnnouncement> announcements;
    QList<StaffMessage> messages;
    QList<StaffTask> tasks;
    int unreadCount = 0;
    bool isLoading = false;
    bool isSaving = false;
    // At least one load succeeded since the holder was made.
    bool hasLoaded = false;
    std::optional<QString> error;

    bool operator==(const StaffOpsState &) const = default;
};

// What became of a post.
struct StaffOpsPostOutcome {
    enum class Kind {
        // Nothing was sent: another action runs, no restaurant, or not the holder's restaurant.
        refused,
        // The server refused it for certain.
        failed,
        // It may have been posted (no answer, a time-out, 408, 5xx, an unreadable answer): the
        // same request under the same key may be sent again.
        uncertain,
        posted,
    };
    Kind kind = Kind::refused;
    // Posted, reloaded, and the holder is still the one of the selected restaurant.
    bool current = false;
    // The failure's sentence, also when the holder is gone meanwhile.
    std::optional<QString> failureText;
};

class StaffOpsNotifier final : public Notifier<StaffOpsState> {
public:
    StaffOpsNotifier(std::shared_ptr<StaffOpsRepository> repository,
                     std::optional<QString> restaurantId);

    const std::optional<QString> &restaurantId() const { return m_restaurantId; }

    // The seven requests at once; the state changes once more, after the last answer.
    QCoro::Task<> load();

    // Each true once the call succeeded and the reload has run with this holder still the
    // selected restaurant's; false without a request while another action runs.
    QCoro::Task<bool> startTask(QString taskId);
    QCoro::Task<bool> completeTask(QString taskId);
    QCoro::Task<bool> acknowledge(QString announcementId);
    // `body` as the announcement form builds it. `idempotencyKey` is one per form opening;
    // `restaurantId` the restaurant the form opened for (refused unless it is this holder's).
    QCoro::Task<StaffOpsPostOutcome> createAnnouncement(Json body, QString idempotencyKey,
                                                        std::optional<QString> restaurantId);

    void clearError();
    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

private:
    using StaffOpsCall = std::function<QCoro::Task<>(const QString &restaurantId)>;
    QCoro::Task<StaffOpsPostOutcome> perform(StaffOpsCall call);
    bool refuseWithoutRestaurant();

    std::shared_ptr<StaffOpsRepository> m_repository;
    std::optional<QString> m_restaurantId;
    LatestLoad m_loads;
};

extern const NotifierProvider<StaffOpsNotifier> staffOpsProvider;

} // namespace kelvra
