#pragma once
// The waitlist page's queue: parties as the page shows them (read leniently, so a party
// without a phone still shows), with add, notify, seat and remove. Each action clears the
// error, runs, then reloads; a failure keeps the list and shows its sentence. An add asks the
// estimate first and quotes it when there is one, and goes under a key of its own. A row
// without an id sends nothing. The state outlives the page. Store-scoped.

#include "data/models/restaurant/waitlist_page_entry.h"
#include "data/repositories/restaurant/reservation_repository.h"
#include "features/restaurant/common/state/restaurant_saving_notifier.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

struct WaitlistState {
    QList<WaitlistPageEntry> entries;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;

    bool operator==(const WaitlistState &) const = default;
};

// What the add dialog read: the name, phone and note trimmed by the caller.
struct WaitlistAddition {
    QString guestName;
    std::optional<QString> note;
    std::int64_t partySize = 2;
    std::optional<QString> phone;
    std::optional<std::int64_t> quotedWaitMinutes;
};

class WaitlistNotifier final : public RestaurantSavingNotifier<WaitlistState> {
public:
    // Told after a party was seated: the floor reads its tables again.
    using TablesChanged = std::function<void()>;

    explicit WaitlistNotifier(std::shared_ptr<WaitlistRepository> repository,
                              TablesChanged tablesChanged = {});

    QCoro::Task<> load();
    // True once the party was added (the reload after it has run); false, without a request,
    // for a blank name.
    QCoro::Task<bool> add(WaitlistAddition party);
    // The add dialog's texts as typed: nothing is sent for a blank name; the party size is
    // the trimmed text as a whole number, else 2; the estimate for it, when there is one,
    // becomes the quoted wait; a blank phone or note is left out.
    QCoro::Task<bool> addFromDialog(QString guestName, QString partySize, QString phone,
                                    QString note);
    // Whole minutes, or none; never an error.
    QCoro::Task<std::optional<std::int64_t>> estimateWait(std::int64_t partySize);
    QCoro::Task<bool> notify(QString entryId);
    QCoro::Task<bool> seat(QString entryId, QString tableId);
    QCoro::Task<bool> removeEntry(QString entryId);
    void clearError();
    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

    // "Party of 4 · +960 777 · 15m quoted": the card's line.
    static QString cardLine(const WaitlistPageEntry &entry);

private:
    using Call = std::function<QCoro::Task<>()>;
    QCoro::Task<bool> wrap(Call call);

    std::shared_ptr<WaitlistRepository> m_repository;
    TablesChanged m_tablesChanged;
    LatestLoad m_loads;
};

extern const NotifierProvider<WaitlistNotifier> waitlistProvider;

} // namespace kelvra
