#pragma once
// The insurance settings page without its widgets: the module switch and the payers' writes.
// Every write goes through one run: a user who may write settings tries without a token, any
// other user is asked for a manager's approval first; a 401/403 answer asks once more (a
// fresh approval) and tries once more. A success reloads the settings and both payer lists
// (so the screens offering only active payers see it too) and says so; a failure says why.
//
// The approval's token is kept here, in memory only, for the page's life: reused until 30 s
// before its expiry, for the staff member and store it was given to. It is never logged.

#include "data/models/insurance_payer.h"
#include "data/models/step_up_result.h"
#include "data/repositories/insurance_repository.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;

// What the flows need of the page; every call may come after the page went away.
struct InsuranceSettingsUi {
    // False once the page went: answers arriving later change and show nothing.
    std::function<bool()> isShown;
    // The step-up dialog for "settings:write": the approval, or none when refused or cancelled.
    std::function<QCoro::Task<std::optional<StepUpResult>>()> stepUp;
    // The payer-name dialog: the trimmed name, or none when cancelled.
    std::function<QCoro::Task<std::optional<QString>>(std::optional<QString> initialName)>
        payerName;
    // A snack bar; `retry`, when set, is its "Retry" action.
    std::function<void(QString text, std::function<void()> retry)> notice;
    // The busy flag changed.
    std::function<void()> busyChanged;
};

class InsuranceSettingsController {
public:
    // One attempt of a write: the repository and the step-up token, or none.
    using Write = std::function<QCoro::Task<>(std::shared_ptr<InsuranceRepository> repository,
                                              InsuranceRepository::Token token)>;

    static constexpr int kPayerNameMaxLength = 120;
    // A cached token is reused only while it has more than this left.
    static constexpr std::chrono::seconds kTokenReuseMargin{30};
    static inline const QString kWritePermission = QStringLiteral("settings:write");

    InsuranceSettingsController(ProviderContainer &container, InsuranceSettingsUi ui);
    ~InsuranceSettingsController();
    InsuranceSettingsController(const InsuranceSettingsController &) = delete;
    InsuranceSettingsController &operator=(const InsuranceSettingsController &) = delete;

    bool isBusy() const { return m_busy; }
    // "settings:write" or "settings:write:elevated" held; administrators are not let through.
    bool hasSettingsWrite() const;

    QCoro::Task<> setEnabled(bool enabled);
    // Asks for a name, then creates the payer under one key made for this confirmation.
    QCoro::Task<> addPayer();
    // Asks for a new name (the payer's own to start with) and sends it, even unchanged.
    QCoro::Task<> editPayer(InsurancePayer payer);
    QCoro::Task<> setPayerActive(InsurancePayer payer, bool active);

    // Runs one write as described above. A write whose outcome is unknown (no answer, a
    // time-out, a 5xx, an unreadable answer) is offered again as it was, with its key.
    QCoro::Task<> runSettingsWrite(Write write, QString successMessage);
    // The cached token while it has more than the margin left, unless `force`; else asks.
    QCoro::Task<std::optional<QString>> requestWriteToken(bool force = false);

    // "Enter a payer name" for a name blank after trimming; none for a good one.
    static std::optional<QString> payerNameError(const QString &text);

    TaskScope &tasks() { return m_tasks; }

private:
    bool shown(const TaskScope::Token &token) const;
    void setBusy(bool busy);
    QString tokenOwner() const;
    void forgetToken();

    ProviderContainer &m_container;
    InsuranceSettingsUi m_ui;
    bool m_busy = false;
    std::optional<QString> m_cachedToken;
    std::optional<QDateTime> m_tokenExpiry;
    QString m_tokenOwner; // staff member and store the cached token was given to
    TaskScope m_tasks;
};

} // namespace kelvra
