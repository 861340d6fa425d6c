#pragma once
// The restaurant's staff list for the staff management page, its dialogs and the floor's
// server choices: loads through the staff repository (its 300-second memory may answer), the
// changes patch the shown list, and every failure becomes one text in `error`; no action
// throws. Rebuilt empty with its repository by the clear-all. Store-scoped.

#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>

namespace kelvra {

class StaffRepository;

struct StaffState {
    QList<RestaurantStaffModel> staff;
    bool isLoading = false;
    bool isSaving = false;
    std::optional<QString> error;

    int activeStaffCount() const;

    bool operator==(const StaffState &) const = default;
};

// The one text of a staff failure: the field errors of the server's answer on lines, else the
// error layer's message, the failure's own, the answer's "message" or "error"; else a plain
// failure's own text (failureSentence), or staffGenericError() for any other.
QString staffErrorMessage(std::exception_ptr failure);
inline QString staffGenericError()
{
    return QStringLiteral("Something went wrong. Please try again.");
}

// A fresh key for one add dialog's create.
QString newStaffCreateKey();

class StaffNotifier final : public Notifier<StaffState> {
public:
    explicit StaffNotifier(std::shared_ptr<StaffRepository> repository);

    // Loading (error cleared, the list still shown), then the list; only the latest load
    // started is applied.
    QCoro::Task<> loadStaff();
    // The same, always asking the server.
    QCoro::Task<> refreshStaff();

    // Saving (error cleared), the change, then the list patched. Nothing, or false, on
    // failure with its text in `error`.
    // `idempotencyKey`: one per add dialog, the same on every retry (newStaffCreateKey()).
    QCoro::Task<std::optional<RestaurantStaffModel>>
    createStaff(CreateStaffRequest request, QString idempotencyKey = QString());
    QCoro::Task<bool> updateStaff(QString staffId, Json body);
    QCoro::Task<bool> deleteStaff(QString staffId);
    QCoro::Task<bool> setStaffPin(QString staffId, QString pin);
    // Refused (false, nothing sent) while another change is saving.
    QCoro::Task<bool> manageInvitation(QString staffId, bool revoke);

    void clearError();

private:
    QCoro::Task<> load(bool forceRefresh);
    void startSaving();
    void finishSaving(std::exception_ptr failure);
    void replaceMember(const QString &staffId, const RestaurantStaffModel &member);

    std::shared_ptr<StaffRepository> m_repository;
    LatestLoad m_loads;
};

extern const NotifierProvider<StaffNotifier> staffProvider;

} // namespace kelvra
