#include "features/restaurant/staff/state/time_clock_pin_form.h"

#include "data/api/restaurant/time_clock_api.h"
#include "data/api/restaurant/time_clock_api_provider.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/state/provider_container.h"
#include "session/entries/restaurant_context_provider.h"

#include <QtCore/QPointer>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> timeClockPinRule(const QString &pin)
{
    bool digits = pin.size() == 4;
    for (const QChar c : pin)
        digits = digits && c >= u'0' && c <= u'9';
    if (digits)
        return std::nullopt;
    return u"Enter exactly 4 digits."_s;
}

std::optional<QString> timeClockPinConfirmationRule(const QString &pin, const QString &confirmation)
{
    if (confirmation == pin && confirmation.size() == 4)
        return std::nullopt;
    return u"PINs must match."_s;
}

TimeClockPinForm::TimeClockPinForm(std::shared_ptr<TimeClockApi> api,
                                   CurrentRestaurant currentRestaurant, QString restaurantId,
                                   QString staffId, QString fullName)
    : m_api(std::move(api))
    , m_currentRestaurant(std::move(currentRestaurant))
    , m_restaurantId(std::move(restaurantId))
    , m_staffId(std::move(staffId))
    , m_fullName(std::move(fullName))
{}

QString TimeClockPinForm::savedMessage() const
{
    return u"Time-clock PIN saved for %1."_s.arg(m_fullName);
}

bool TimeClockPinForm::restaurantChanged() const
{
    return m_currentRestaurant() != std::optional<QString>(m_restaurantId);
}

QCoro::Task<TimeClockPinOutcome> TimeClockPinForm::save(QString pin, QString confirmation)
{
    auto sending = send(true, std::move(pin), std::move(confirmation));
    co_return co_await std::move(sending);
}

QCoro::Task<TimeClockPinOutcome> TimeClockPinForm::unlock()
{
    auto sending = send(false, QString(), QString());
    co_return co_await std::move(sending);
}

QCoro::Task<TimeClockPinOutcome> TimeClockPinForm::send(bool saving, QString pin,
                                                        QString confirmation)
{
    if (m_busy)
        co_return TimeClockPinOutcome{};
    if (restaurantChanged())
        co_return TimeClockPinOutcome{std::nullopt, restaurantChangedMessage()};
    const std::weak_ptr<bool> alive = m_alive;
    m_busy = true;
    const auto api = m_api;
    std::exception_ptr failure;
    try {
        if (saving) {
            auto setting = api->setPin(m_restaurantId, pin, confirmation, m_staffId);
            co_await std::move(setting);
        } else {
            auto resetting = api->resetPin(m_restaurantId, m_staffId);
            co_await std::move(resetting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return TimeClockPinOutcome{};
    m_busy = false;
    if (failure)
        co_return TimeClockPinOutcome{std::nullopt, schedulingErrorMessage(failure)};
    // A change of restaurant meanwhile gives no result: the dialog closes through its watch.
    if (restaurantChanged())
        co_return TimeClockPinOutcome{};
    co_return TimeClockPinOutcome{saving ? savedMessage() : unlockedMessage(), std::nullopt};
}

std::unique_ptr<TimeClockPinForm> makeTimeClockPinForm(ProviderContainer &container,
                                                       QString restaurantId, QString staffId,
                                                       QString fullName)
{
    return std::make_unique<TimeClockPinForm>(
        container.read(timeClockApiProvider),
        [&container] { return container.read(selectedRestaurantIdProvider); },
        std::move(restaurantId), std::move(staffId), std::move(fullName));
}

} // namespace kelvra
