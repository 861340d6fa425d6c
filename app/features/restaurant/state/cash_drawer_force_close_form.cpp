#include "features/restaurant/state/cash_drawer_force_close_form.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "data/api/uncertain_outcome.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/state/auth_state.h"
#include "features/restaurant/state/cash_drawer_api_provider.h"
#include "features/restaurant/state/cash_drawer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/parsing.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

CashDrawerForceCloseForm::CashDrawerForceCloseForm(ProviderContainer &container, QString sessionId,
                                                   QString currency, NewKey newKey)
    : m_container(container)
    , m_api(container.read(cashDrawerApiProvider))
    , m_sessionId(std::move(sessionId))
    , m_currency(std::move(currency))
    , m_newKey(std::move(newKey))
{
    if (!m_newKey)
        m_newKey = [] { return newIdempotencyKey(); };
    m_key = m_newKey();
    m_storeId = selectedStore();
}

std::optional<QString> CashDrawerForceCloseForm::selectedStore() const
{
    const AuthState auth = m_container.read(authProvider);
    if (const auto &store = auth.selectedStore())
        return store->id();
    return std::nullopt;
}

std::optional<double> CashDrawerForceCloseForm::parsedCount(const QString &text)
{
    // Negative counts never parse; blanks around the number are ignored.
    return parseDecimal(text.trimmed());
}

CashDrawerForceCloseForm::Problems CashDrawerForceCloseForm::validate() const
{
    Problems problems;
    if (!parsedCount(m_count))
        problems.count = countProblem();
    if (m_reason.trimmed().isEmpty())
        problems.reason = reasonProblem();
    return problems;
}

QCoro::Task<bool> CashDrawerForceCloseForm::submit()
{
    if (m_saving || validate().any())
        co_return false;
    if (selectedStore() != m_storeId) {
        m_error = restaurantChangedMessage();
        co_return false;
    }
    const double count = parsedCount(m_count).value_or(0.0);
    const QString reason = m_reason.trimmed().left(kReasonLimit);
    // After a certain refusal nothing is held under the old key; an edited request must not
    // be answered with that refusal again.
    if (m_refused && *m_refused != std::pair{m_count.trimmed(), reason})
        m_key = m_newKey();
    m_refused.reset();
    m_saving = true;
    m_error.reset();
    const std::shared_ptr<CashDrawerApi> api = m_api;
    std::exception_ptr failure;
    try {
        auto closing = api->forceClose(count, reason, m_sessionId, m_key);
        co_await std::move(closing);
    } catch (...) {
        failure = std::current_exception();
    }
    m_saving = false;
    if (!failure)
        co_return true;
    QString text = cashError(failure);
    if (isUncertainOutcome(failure))
        text += u"\n"_s + uncertainMessage();
    else
        m_refused = std::pair{m_count.trimmed(), reason};
    m_error = text;
    co_return false;
}

} // namespace kelvra
