#include "features/restaurant/menu/state/menu_stock_adjustment.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/menu_api.h"
#include "data/api/restaurant/menu_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "features/restaurant/menu/state/menu_admin_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/json.h"
#include "session/entries/restaurant_context_provider.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A definite no from the server: a 4xx other than a time-out.
bool menuStockRefused(const RequestFailure &failure)
{
    const std::optional<int> status = failure.status();
    return status && *status >= 400 && *status <= 499 && *status != 408;
}

} // namespace

MenuStockAdjustmentController::MenuStockAdjustmentController(ProviderContainer &container,
                                                             QString itemId)
    : m_container(container)
    , m_itemId(std::move(itemId))
    , m_restaurantId(container.read(selectedRestaurantIdProvider))
{
    m_restaurantWatch =
        container.listen(selectedRestaurantIdProvider, [this](const std::optional<QString> *,
                                                              const std::optional<QString> &next) {
            if (next != m_restaurantId)
                restaurantSwitched();
        });
}

MenuStockAdjustmentController::~MenuStockAdjustmentController()
{
    m_tasks.end();
}

QString MenuStockAdjustmentController::submitLabel() const
{
    return m_pending ? u"Retry same adjustment"_s : u"Adjust stock"_s;
}

std::optional<int> MenuStockAdjustmentController::readQuantity(const QString &text)
{
    const std::optional<std::int64_t> value = json::parseIntegerText(text.trimmed());
    if (!value || *value < 1 || *value > kMaxQuantity)
        return std::nullopt;
    return static_cast<int>(*value);
}

void MenuStockAdjustmentController::restaurantSwitched()
{
    if (m_restaurantChanged)
        return;
    m_restaurantChanged = true;
    // A send under way keeps its place until its answer; its outcome is told then.
    if (!m_submitting)
        m_error = restaurantChangedMessage();
    changed();
}

void MenuStockAdjustmentController::changed()
{
    if (onChanged)
        onChanged();
}

QCoro::Task<MenuStockAdjustmentStatus>
MenuStockAdjustmentController::submit(QString quantityText, QString reasonText, bool remove)
{
    if (m_submitting)
        co_return MenuStockAdjustmentStatus::busy;
    if (m_restaurantChanged || m_container.read(selectedRestaurantIdProvider) != m_restaurantId) {
        m_restaurantChanged = true;
        m_error = restaurantChangedMessage();
        changed();
        co_return MenuStockAdjustmentStatus::restaurantChanged;
    }
    if (!m_pending) {
        const std::optional<int> quantity = readQuantity(quantityText);
        const QString reason = reasonText.trimmed();
        if (!quantity || reason.isEmpty()) {
            m_error = invalidMessage();
            changed();
            co_return MenuStockAdjustmentStatus::invalid;
        }
        m_pending.emplace(remove ? -*quantity : *quantity, reason, newIdempotencyKey());
    }
    const TaskScope::Token life = m_tasks.token();
    const MenuStockAdjustmentRequest request = *m_pending;
    m_submitting = true;
    m_error.reset();
    changed();

    const std::shared_ptr<MenuApi> api = m_container.read(menuApiProvider);
    MenuStockAdjustmentStatus status = MenuStockAdjustmentStatus::uncertain;
    std::optional<QString> error;
    try {
        auto sending =
            api->adjustStock(m_itemId, request.quantity, request.reason, request.requestId);
        co_await std::move(sending);
        status = MenuStockAdjustmentStatus::confirmed;
    } catch (const RequestFailure &failure) {
        if (menuStockRefused(failure)) {
            status = MenuStockAdjustmentStatus::refused;
            const std::optional<QString> said = requestFailureMessage(failure);
            error = said && !said->isEmpty() ? *said : rejectedMessage();
        } else {
            error = uncertainMessage();
        }
    } catch (const FormatException &unconfirmed) {
        error = unconfirmed.message() == MenuApi::stockUnconfirmedMessage()
                    ? unconfirmed.message() + u' ' + retryHint()
                    : uncertainMessage();
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        error = isUncertainOutcome(failure) ? uncertainMessage()
                                            : u"Could not confirm the adjustment ("_s +
                                                  describe(failure) + u"). "_s + retryHint();
    }
    if (!life)
        co_return MenuStockAdjustmentStatus::gone;
    m_submitting = false;
    m_error = error;
    if (status == MenuStockAdjustmentStatus::confirmed ||
        status == MenuStockAdjustmentStatus::refused)
        m_pending.reset();
    // The answer came for the restaurant left behind: it is told, but no retry can follow it.
    if (m_restaurantChanged && status != MenuStockAdjustmentStatus::confirmed)
        m_error = (status == MenuStockAdjustmentStatus::refused && error
                       ? *error
                       : u"Adjustment result is uncertain."_s) +
                  u' ' + restaurantChangedMessage();
    changed();
    if (status == MenuStockAdjustmentStatus::confirmed && !m_restaurantChanged) {
        // The stock the lists show comes from the server, not from this request.
        const std::shared_ptr<MenuAdminNotifier> admin = m_container.notifier(menuAdminProvider);
        auto reloading = admin->loadItems();
        co_await std::move(reloading);
        if (!life)
            co_return MenuStockAdjustmentStatus::gone;
    }
    co_return status;
}

} // namespace kelvra
