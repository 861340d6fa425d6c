#include "features/restaurant/payments/state/cash_drawer_force_close_form.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "data/api/uncertain_outcome.h"
#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/format/parsing.h"
#include "session/auth_state.h"
#include "session/entries/cash_drawer_api_provider.h"
#include "session/session_context.h"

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
    , m_key(std::move(newKey))
{
    m_storeId = selectedStore();
}

std::optional<QString> CashDrawerForceCloseForm::selectedStore() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    if (const auto &store = auth.selectedStore())
        return store->id();
    return std::nullopt;
}

std::optional<Money> CashDrawerForceCloseForm::parsedCount(const QString &text,
                                                           const QString &currency)
{
    // Negative counts never parse; blanks around the number are ignored.
    const std::optional<qint64> cents = readTypedDecimal(text, typedMoneyRule()).scaled;
    if (!cents)
        return std::nullopt;
    return Money::fromCents(*cents, currency);
}

CashDrawerForceCloseForm::Problems CashDrawerForceCloseForm::validate() const
{
    Problems problems;
    if (!parsedCount(m_count, m_currency))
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
    const Money count = parsedCount(m_count, m_currency).value_or(Money());
    const QString reason = m_reason.trimmed().left(kReasonLimit);
    const std::pair<QString, QString> sent{m_count.trimmed(), reason};
    const QString key = m_key.sending(sent);
    m_saving = true;
    m_error.reset();
    const std::shared_ptr<CashDrawerApi> api = m_api;
    std::exception_ptr failure;
    try {
        auto closing = api->forceClose(count, reason, m_sessionId, key);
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
        m_key.refused(sent);
    m_error = text;
    co_return false;
}

} // namespace kelvra
