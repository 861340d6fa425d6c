#include "data/repositories/restaurant/cash_drawer_repository.h"

#include "data/api/restaurant/cash_drawer_api.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/async/thread_pool_run.h"

#include <utility>

namespace kelvra {

Json cashDrawerData(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(QString::fromLatin1(kCashDrawerInvalidAnswerMessage));
    return data;
}

CashDrawerRepository::CashDrawerRepository(std::shared_ptr<CashDrawerApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<CashDrawerConfiguration> CashDrawerRepository::configuration()
{
    const auto api = m_api;
    auto reading = api->configuration();
    co_return CashDrawerConfiguration::fromJson(cashDrawerData(co_await std::move(reading)));
}

QCoro::Task<DenominationPreset> CashDrawerRepository::denominations()
{
    const auto api = m_api;
    auto reading = api->denominations();
    co_return DenominationPreset::fromJson(cashDrawerData(co_await std::move(reading)));
}

QCoro::Task<CashDrawerSessionRead>
CashDrawerRepository::currentSession(std::optional<QString> terminalId)
{
    const auto api = m_api;
    auto reading = api->currentSession(std::move(terminalId));
    Json answer = co_await std::move(reading);
    // A busy day's session holds thousands of movements: they are read on the pool, not on the
    // thread that paints.
    auto work = [answer = std::move(answer)] {
        return readCashDrawerSession(cashDrawerData(answer));
    };
    auto read = runInThreadPool(std::move(work));
    co_return co_await std::move(read);
}

QCoro::Task<CashDrawerHistoryPage> CashDrawerRepository::history(std::optional<QDate> startDate,
                                                                 int page,
                                                                 std::optional<QString> status,
                                                                 std::optional<QDate> endDate)
{
    const auto api = m_api;
    auto asking = api->history(startDate, page, std::move(status), endDate);
    co_return readCashDrawerHistoryPage(co_await std::move(asking));
}

} // namespace kelvra
