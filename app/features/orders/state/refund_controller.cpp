#include "features/orders/state/refund_controller.h"

#include "data/api/uncertain_outcome.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/refund_actions.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"

using namespace Qt::StringLiterals;

namespace kelvra {

RefundController::RefundController(ProviderContainer &container, QString orderId,
                                   std::function<QString()> newKey)
    : m_container(container)
    , m_orderId(std::move(orderId))
    , m_newKey(newKey ? std::move(newKey)
                      : std::function<QString()>([] { return newIdempotencyKey(); }))
{
    m_idempotencyKey = m_newKey();
    const AuthState auth = container.read(sessionContextProvider);
    m_currency = orderSheetCurrency(auth);
    if (!mayRefundOrders(auth))
        m_view = View::notPermitted;
}

RefundController::~RefundController()
{
    *m_alive = false;
}

void RefundController::changed()
{
    if (onChanged)
        onChanged();
}

void RefundController::notice(const QString &text, Tone tone)
{
    if (onNotice)
        onNotice(text, tone);
}

QString RefundController::notRefundableReason() const
{
    return m_form.eligibility().reason.value_or(u"This order cannot be refunded"_s);
}

Money RefundController::amount() const
{
    if (m_pending)
        return m_pending->amount;
    return Money::fromCents(m_form.amountCents(), m_currency);
}

QString RefundController::processLabel() const
{
    if (m_processing)
        return u"Processing…"_s;
    return isLocked() ? u"Retry refund"_s : u"Process refund"_s;
}

bool RefundController::edit()
{
    return m_view == View::form && isEditable();
}

void RefundController::setFullRefund(bool full)
{
    if (!edit())
        return;
    m_form.setFullRefund(full);
    changed();
}

void RefundController::toggleReason(const QString &reason)
{
    if (!edit())
        return;
    m_form.toggleReason(reason);
    changed();
}

void RefundController::setCustomReason(QString text)
{
    if (!edit())
        return;
    m_form.setCustomReason(std::move(text));
}

void RefundController::setRestock(bool restock)
{
    if (!edit())
        return;
    m_form.setRestock(restock);
    changed();
}

void RefundController::increase(const QString &lineId)
{
    if (!edit())
        return;
    m_form.increase(lineId);
    changed();
}

void RefundController::decrease(const QString &lineId)
{
    if (!edit())
        return;
    m_form.decrease(lineId);
    changed();
}

QCoro::Task<> RefundController::load()
{
    if (m_view == View::notPermitted)
        co_return;
    const std::weak_ptr<bool> alive = m_alive;
    m_view = View::loading;
    changed();
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    std::optional<RefundForm> loaded;
    std::exception_ptr failure;
    try {
        auto loading = actions->load(m_orderId);
        loaded = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return;
    if (failure) {
        m_view = View::failed;
        m_loadFailure = describe(failure);
    } else if (!loaded) {
        m_view = View::notFound;
    } else {
        m_form = std::move(*loaded);
        // A refund of this order still waiting for its answer is the only one offered, even
        // when the order, as read now, already shows it made.
        m_pending = actions->pending(m_orderId);
        if (m_pending)
            m_form.showRequest(*m_pending);
        m_view = m_pending || m_form.eligibility().canRefund ? View::form : View::notRefundable;
    }
    changed();
}

QCoro::Task<std::optional<RefundResult>> RefundController::process()
{
    if (m_view != View::form || m_processing)
        co_return std::nullopt;
    const std::weak_ptr<bool> alive = m_alive;
    if (m_pending) {
        // The same request as before, key and body: the server answers it once.
        m_processing = true;
        changed();
        const RefundResult result = co_await send(*m_pending);
        if (alive.expired())
            co_return result;
        settle(result);
        co_return result;
    }
    if (m_form.amountCents() <= 0) {
        notice(u"Please select items or enter an amount to refund"_s, Tone::warning);
        co_return std::nullopt;
    }
    const std::optional<QString> reason = m_form.reasonToSend();
    m_processing = true;
    changed();
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    std::optional<Money> previewed;
    try {
        auto previewing =
            actions->preview(m_orderId, m_form.isFullRefund()
                                            ? std::nullopt
                                            : std::optional<QList<RefundLineItem>>(m_form.lines()));
        previewed = Money::fromCents(co_await std::move(previewing), m_currency);
    } catch (...) {
        if (!alive.expired())
            notice(describe(std::current_exception()), Tone::plain);
    }
    if (alive.expired())
        co_return std::nullopt;
    std::optional<RefundResult> result;
    // Never more than the order still has to give back, whatever the price asked for.
    const std::optional<QString> tooMuch =
        previewed ? m_form.overRefundable(*previewed) : std::nullopt;
    if (tooMuch)
        notice(*tooMuch, Tone::error);
    if (previewed && !tooMuch) {
        bool confirmed = false;
        if (askConfirmation)
            confirmed =
                co_await askConfirmation(Confirmation{reason, *previewed, m_form.restock()});
        if (alive.expired())
            co_return std::nullopt;
        if (confirmed) {
            result = co_await send(m_form.request(*previewed, m_idempotencyKey));
            if (alive.expired())
                co_return result;
        }
    }
    if (result) {
        settle(*result);
    } else {
        m_processing = false;
        changed();
    }
    co_return result;
}

void RefundController::settle(const RefundResult &result)
{
    // A refunded form stays busy: nothing more goes from it.
    if (!result.success)
        m_processing = false;
    changed();
}

QCoro::Task<RefundResult> RefundController::send(RefundRequest request)
{
    const std::weak_ptr<bool> alive = m_alive;
    // The refund service holds the request for the order until a definite answer, so a
    // controller gone meanwhile loses nothing.
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    auto sending = actions->send(request);
    RefundResult result = co_await std::move(sending);
    if (alive.expired() || result.success) {
        if (!alive.expired())
            m_pending.reset();
        co_return result;
    }
    if (result.outcomeUncertain) {
        m_pending = std::move(request);
    } else {
        // Refused for certain: nothing was made, so a corrected refund goes under a new key.
        m_pending.reset();
        m_idempotencyKey = m_newKey();
    }
    notice(result.message, Tone::error);
    co_return result;
}

} // namespace kelvra
