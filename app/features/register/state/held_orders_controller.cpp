#include "features/register/state/held_orders_controller.h"

#include "data/api/uncertain_outcome.h"
#include "features/cart/state/cart_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/held_order_recall.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/held_orders_repository_provider.h"

using namespace Qt::StringLiterals;

namespace kelvra {

// ---- hold -----------------------------------------------------------------------------------

HoldCartController::HoldCartController(ProviderContainer &container)
    : m_container(container)
    , m_key(newIdempotencyKey())
{}

HoldCartController::~HoldCartController() = default;

QString HoldCartController::explanation() const
{
    const std::int64_t count = m_container.notifier(cartProvider)->state().totalItems();
    return u"Save this order to recall later. The cart has "_s + QString::number(count) +
           u" item(s)."_s;
}

void HoldCartController::changed()
{
    if (onChanged)
        onChanged();
}

QCoro::Task<bool> HoldCartController::hold(QString name)
{
    const std::weak_ptr<bool> alive = m_alive;
    m_saving = true;
    m_error.clear();
    changed();

    std::exception_ptr failure;
    try {
        const std::shared_ptr<CartNotifier> cart = m_container.notifier(cartProvider);
        const CartState state = cart->state();
        const auto repository = m_container.read(heldOrdersRepositoryProvider);
        const TaxSummary total = m_container.read(taxSummaryProvider);
        const QString trimmed = name.trimmed();
        auto holding = repository->holdOrder(
            state.items(),
            state.customer() ? std::optional<QString>(state.customer()->id()) : std::nullopt,
            state.discountCode(),
            trimmed.isEmpty() ? std::nullopt : std::optional<QString>(trimmed), state.note(),
            state.discountAmount().toReal(), state.subtotal().toReal(),
            total.taxAmount(QString()).toReal(), total.total(QString()).toReal(), m_key);
        co_await std::move(holding);
        if (alive.expired())
            co_return false;
        cart->clearCart();
        m_saving = false;
        changed();
        co_return true;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return false;
    m_saving = false;
    m_error = describe(failure);
    changed();
    co_return false;
}

// ---- the sheet's texts ----------------------------------------------------------------------

QString heldOrderAgeText(const std::optional<QDateTime> &createdAt, const QDateTime &now)
{
    if (!createdAt || !createdAt->isValid())
        return u"Unknown time"_s;
    const qint64 seconds = createdAt->secsTo(now);
    if (seconds < 60)
        return u"Just now"_s;
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QString::number(minutes) + u"m ago"_s;
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QString::number(hours) + u"h ago"_s;
    const qint64 days = hours / 24;
    if (days < 7)
        return QString::number(days) + u"d ago"_s;
    const QDate date = createdAt->toLocalTime().date();
    return u"%1/%2/%3"_s.arg(date.day()).arg(date.month()).arg(date.year());
}

QString heldOrderTitle(const HeldOrderData &order)
{
    return order.name() && !order.name()->isEmpty() ? *order.name() : u"Held Order"_s;
}

QString heldOrderSummary(const HeldOrderData &order, const QString &currency)
{
    const qsizetype lines = order.cartItems().size();
    const double amount = order.storedTotal().value_or(order.subtotal());
    return QString::number(lines) + (lines == 1 ? u" item"_s : u" items"_s) + u" \u2022 "_s +
           formatMoney(amount, currency);
}

QString heldOrderDeleteQuestion(const HeldOrderData &order)
{
    const QString name = order.name() && !order.name()->isEmpty() ? *order.name() : u"this order"_s;
    return u"Are you sure you want to delete \""_s + name + u"\"? This action cannot be undone."_s;
}

// ---- the sheet ------------------------------------------------------------------------------

HeldOrdersSheetController::HeldOrdersSheetController(ProviderContainer &container, Clock &clock)
    : m_container(container)
    , m_clock(clock)
{}

HeldOrdersSheetController::~HeldOrdersSheetController() = default;

void HeldOrdersSheetController::changed()
{
    if (onChanged)
        onChanged();
}

QString HeldOrdersSheetController::ageText(const HeldOrderData &order) const
{
    return heldOrderAgeText(order.createdAt(), m_clock.now());
}

QCoro::Task<> HeldOrdersSheetController::load()
{
    const std::weak_ptr<bool> alive = m_alive;
    m_loading = true;
    m_error.clear();
    changed();
    std::exception_ptr failure;
    try {
        const auto repository = m_container.read(heldOrdersRepositoryProvider);
        auto reading = repository->getHeldOrders();
        QList<HeldOrderData> orders = co_await std::move(reading);
        if (alive.expired())
            co_return;
        m_orders = std::move(orders);
        m_loading = false;
        changed();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    m_loading = false;
    m_error = describe(failure);
    changed();
}

QCoro::Task<> HeldOrdersSheetController::remove(HeldOrderData order)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto repository = m_container.read(heldOrdersRepositoryProvider);
    auto deleting = repository->deleteHeldOrder(order.id());
    co_await std::move(deleting);
    if (alive.expired())
        co_return;
    // The list follows in its own time; the message does not wait for it.
    [](HeldOrdersSheetController *self, std::weak_ptr<bool> open) -> QCoro::Task<> {
        if (open.expired())
            co_return;
        try {
            co_await self->load();
        } catch (...) {
        }
    }(this, alive);
}

bool HeldOrdersSheetController::recallReplacesLines() const
{
    return m_container.notifier(cartProvider)->state().hasItems();
}

QCoro::Task<> HeldOrdersSheetController::recall(HeldOrderData order)
{
    co_await recallHeldOrder(m_container, std::move(order));
}

} // namespace kelvra
