#include "features/settings/state/insurance_settings_controller.h"

#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kInsuranceWriteElevatedPermission = u"settings:write:elevated"_s;

bool insuranceSettingsRefusedToken(std::exception_ptr failure)
{
    const std::optional<int> status = failureStatus(failure);
    return status == 401 || status == 403;
}

} // namespace

InsuranceSettingsController::InsuranceSettingsController(ProviderContainer &container,
                                                         InsuranceSettingsUi ui)
    : m_container(container)
    , m_ui(std::move(ui))
{}

InsuranceSettingsController::~InsuranceSettingsController()
{
    m_tasks.end();
}

bool InsuranceSettingsController::hasSettingsWrite() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    return auth.hasPermission(kWritePermission) ||
           auth.hasPermission(kInsuranceWriteElevatedPermission);
}

std::optional<QString> InsuranceSettingsController::payerNameError(const QString &text)
{
    if (text.trimmed().isEmpty())
        return u"Enter a payer name"_s;
    return std::nullopt;
}

// Called after an await only once the token said the controller is still there.
bool InsuranceSettingsController::shown(const TaskScope::Token &token) const
{
    return token && (!m_ui.isShown || m_ui.isShown());
}

void InsuranceSettingsController::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    if (m_ui.busyChanged)
        m_ui.busyChanged();
}

// A token belongs to the staff member and the store it was approved for.
QString InsuranceSettingsController::tokenOwner() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    const QString staff = auth.staff() ? auth.staff()->id() : QString();
    const QString user = auth.user() ? auth.user()->id() : QString();
    const QString store = auth.selectedStore() ? auth.selectedStore()->id() : QString();
    return staff + u'\n' + user + u'\n' + store;
}

void InsuranceSettingsController::forgetToken()
{
    m_cachedToken.reset();
    m_tokenExpiry.reset();
    m_tokenOwner.clear();
}

QCoro::Task<std::optional<QString>> InsuranceSettingsController::requestWriteToken(bool force)
{
    const TaskScope::Token life = m_tasks.token();
    const QDateTime now = m_container.read(clockProvider)->now();
    if (!force && m_cachedToken && m_tokenExpiry && m_tokenOwner == tokenOwner() &&
        now.msecsTo(*m_tokenExpiry) >
            std::chrono::duration_cast<std::chrono::milliseconds>(kTokenReuseMargin).count())
        co_return std::optional<QString>(m_cachedToken);
    forgetToken();
    if (!shown(life) || !m_ui.stepUp)
        co_return std::nullopt;
    auto asking = m_ui.stepUp();
    const std::optional<StepUpResult> approval = co_await std::move(asking);
    if (!approval || !life || !shown(life))
        co_return std::nullopt;
    m_cachedToken = approval->token();
    m_tokenExpiry = approval->expiresAt();
    m_tokenOwner = tokenOwner();
    co_return std::optional<QString>(approval->token());
}

QCoro::Task<> InsuranceSettingsController::runSettingsWrite(Write write, QString successMessage)
{
    const TaskScope::Token life = m_tasks.token();
    if (m_busy || !shown(life))
        co_return;
    setBusy(true);

    InsuranceRepository::Token token;
    if (!hasSettingsWrite()) {
        auto asking = requestWriteToken();
        token = co_await std::move(asking);
        if (!life)
            co_return;
        if (!token) {
            setBusy(false);
            co_return;
        }
    }

    // The write completes even when the page goes meanwhile; only the container is touched.
    ProviderContainer &container = m_container;
    std::exception_ptr failure;
    for (int attempt = 0; attempt < 2; ++attempt) {
        failure = nullptr;
        try {
            auto repository = container.read(insuranceRepositoryProvider);
            auto writing = write(repository, token);
            co_await std::move(writing);
        } catch (...) {
            failure = std::current_exception();
        }
        if (!failure || attempt == 1 || !insuranceSettingsRefusedToken(failure))
            break;
        // The server wants a (fresh) approval: ask once more, whatever was cached.
        if (!life)
            co_return;
        auto asking = requestWriteToken(true);
        token = co_await std::move(asking);
        if (!life)
            co_return;
        if (!token) {
            setBusy(false);
            co_return;
        }
    }

    if (!failure) {
        // The page and the screens offering only active payers read the change again.
        container.invalidate(insuranceSettingsProvider);
        container.invalidate(insurancePayersProvider(true));
        container.invalidate(insurancePayersProvider(false));
    }
    if (!life || !shown(life))
        co_return;
    if (m_ui.notice) {
        if (!failure) {
            m_ui.notice(successMessage, {});
        } else {
            std::function<void()> retry;
            if (isUncertainOutcome(failure)) {
                // The same request again, key and all: it may already have been made.
                retry = [this, life, write, successMessage] {
                    if (life)
                        m_tasks.start(runSettingsWrite(write, successMessage),
                                      u"[InsuranceSettings] retry"_s);
                };
            }
            m_ui.notice(u"Could not update insurance settings: "_s + describe(failure),
                        std::move(retry));
        }
    }
    setBusy(false);
}

QCoro::Task<> InsuranceSettingsController::setEnabled(bool enabled)
{
    auto running = runSettingsWrite(
        [enabled](std::shared_ptr<InsuranceRepository> repository,
                  InsuranceRepository::Token token) -> QCoro::Task<> {
            auto updating = repository->updateEnabled(enabled, std::move(token));
            co_await std::move(updating);
        },
        enabled ? u"Insurance enabled"_s : u"Insurance disabled"_s);
    co_await std::move(running);
}

QCoro::Task<> InsuranceSettingsController::addPayer()
{
    const TaskScope::Token life = m_tasks.token();
    if (m_busy || !m_ui.payerName)
        co_return;
    auto asking = m_ui.payerName(std::nullopt);
    const std::optional<QString> name = co_await std::move(asking);
    if (!name || !life || !shown(life))
        co_return;
    // One key for this confirmation, on the forced retry and an offered retry alike.
    const QString key = newIdempotencyKey();
    auto running = runSettingsWrite(
        [name = *name, key](std::shared_ptr<InsuranceRepository> repository,
                            InsuranceRepository::Token token) -> QCoro::Task<> {
            auto creating = repository->createPayer(name, std::move(token), key);
            co_await std::move(creating);
        },
        u"Payer added"_s);
    co_await std::move(running);
}

QCoro::Task<> InsuranceSettingsController::editPayer(InsurancePayer payer)
{
    const TaskScope::Token life = m_tasks.token();
    if (m_busy || !m_ui.payerName)
        co_return;
    auto asking = m_ui.payerName(payer.name);
    const std::optional<QString> name = co_await std::move(asking);
    if (!name || !life || !shown(life))
        co_return;
    auto running = runSettingsWrite(
        [id = payer.id, name = *name](std::shared_ptr<InsuranceRepository> repository,
                                      InsuranceRepository::Token token) -> QCoro::Task<> {
            auto updating = repository->updatePayer(id, std::move(token), name);
            co_await std::move(updating);
        },
        u"Payer updated"_s);
    co_await std::move(running);
}

QCoro::Task<> InsuranceSettingsController::setPayerActive(InsurancePayer payer, bool active)
{
    auto running = runSettingsWrite(
        [id = payer.id, active](std::shared_ptr<InsuranceRepository> repository,
                                InsuranceRepository::Token token) -> QCoro::Task<> {
            auto updating =
                repository->updatePayer(id, std::move(token), std::nullopt, std::optional(active));
            co_await std::move(updating);
        },
        active ? u"Payer activated"_s : u"Payer deactivated"_s);
    co_await std::move(running);
}

} // namespace kelvra
