#include "features/orders/ui/order_action_bar.h"

#include "data/api/uncertain_outcome.h"
#include "features/orders/state/order_actions.h"
#include "features/orders/state/order_correction_calls.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/state/order_fulfillment_actions.h"
#include "features/orders/state/returns_provider.h"
#include "features/orders/ui/assign_customer_dialog.h"
#include "features/orders/ui/cancel_order_dialog.h"
#include "features/orders/ui/delivery_address_dialog.h"
#include "features/orders/ui/excess_payment_settlement_dialog.h"
#include "features/orders/ui/fulfill_dialog.h"
#include "features/orders/ui/mark_paid_dialog.h"
#include "features/orders/ui/order_adjustment_dialog.h"
#include "features/orders/ui/order_detail_sheet.h"
#include "features/orders/ui/order_details_dialog.h"
#include "features/orders/ui/order_document_actions.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "features/orders/ui/payment_proofs_screen.h"
#include "features/orders/ui/refund_screen.h"
#include "features/orders/ui/update_tracking_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "ui_common/busy_overlay.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QString orderActionObjectName(OrderActionKind kind)
{
    static const char *const names[] = {
        "editItemsAction",       "exchangeAction",       "settleRefundDueAction",
        "editDetailsAction",     "assignCustomerAction", "fulfillAction",
        "pickupAction",          "updateTrackingAction", "markPaidAction",
        "printReceiptAction",    "sendReceiptAction",    "printInvoiceAction",
        "downloadInvoiceAction", "paymentProofsAction",  "refundAction",
        "cancelOrderAction"};
    return QString::fromLatin1(names[static_cast<int>(kind)]);
}

} // namespace

OrderActionBar::OrderActionBar(ProviderContainer &container, OrderActionBarInputs inputs,
                               ActionRunner *runner, OrderDocumentActions *documents,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_inputs(std::move(inputs))
    , m_runner(runner)
    , m_documents(documents)
{
    setObjectName(u"orderActionBar"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 8, 0, 0);
    layout->setSpacing(0);
    m_area = new QWidget(this);
    m_area->setObjectName(u"orderActionButtons"_s);
    layout->addWidget(m_area);

    m_locked = new QLabel(this);
    m_locked->setObjectName(u"orderActionsLocked"_s);
    {
        const ColorScheme &colors = appliedTheme().colors();
        auto *row = new QHBoxLayout(m_locked);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        auto *icon = new QLabel(m_locked);
        icon->setPixmap(
            lineIconPixmap(LineIcon::lock, colors.onSurfaceVariant, 16, devicePixelRatioF()));
        row->addWidget(icon);
        QLabel *text = plainLabel(orderActionsLockedText(), m_locked);
        text->setObjectName(u"orderActionsLockedText"_s);
        text->setProperty("textStyle", u"bodySmall"_s);
        text->setProperty("muted", true);
        row->addWidget(text);
        row->addStretch(1);
    }
    layout->addWidget(m_locked);

    m_overlay = new BusyOverlay(this);
    m_overlay->setObjectName(u"orderActionBusy"_s);
    m_overlay->hide();
    connect(m_runner, &ActionRunner::busyChanged, this, [this] { refreshBusy(); });
    rebuild();
}

OrderActionBar::~OrderActionBar()
{
    m_tasks.end();
}

void OrderActionBar::setInputs(OrderActionBarInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

QStringList OrderActionBar::buttonLabels() const
{
    QStringList labels;
    for (const OrderActionButton &button : m_offered)
        labels << button.label;
    return labels;
}

QPushButton *OrderActionBar::button(OrderActionKind kind) const
{
    for (qsizetype i = 0; i < m_offered.size(); ++i) {
        if (m_offered.at(i).kind == kind)
            return m_buttons.at(i);
    }
    return nullptr;
}

void OrderActionBar::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if ((event->size().width() < kFlowMinWidth) != m_stacked)
        rebuild();
}

void OrderActionBar::rebuild()
{
    m_offered = orderActionButtons(m_inputs);
    qDeleteAll(m_area->findChildren<QPushButton *>(Qt::FindDirectChildrenOnly));
    m_buttons.clear();
    delete m_area->layout();
    m_stacked = width() < kFlowMinWidth;
    QLayout *layout = nullptr;
    if (m_stacked) {
        auto *column = new QVBoxLayout(m_area);
        column->setSpacing(8);
        layout = column;
    } else {
        layout = new OrderFlowLayout(m_area, 8);
    }
    layout->setContentsMargins(0, 0, 0, 0);
    for (const OrderActionButton &button : m_offered) {
        QPushButton *made = makeActionButton(button);
        layout->addWidget(made);
        m_buttons.append(made);
    }
    m_area->setVisible(!m_offered.isEmpty());
    m_locked->setVisible(m_offered.isEmpty());
    refreshBusy();
}

QPushButton *OrderActionBar::makeActionButton(const OrderActionButton &button)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *made = nullptr;
    switch (button.style) {
    case OrderActionStyle::outlined:
        made = makeButton(ButtonKind::outlined, button.label, m_area);
        break;
    case OrderActionStyle::primary:
        made = makeButton(ButtonKind::filled, button.label, m_area);
        break;
    case OrderActionStyle::secondary:
        made = makeButton(ButtonKind::filled, button.label, m_area);
        made->setStyleSheet(u"QPushButton:enabled { background-color: %1; color: %2; }"_s.arg(
            colors.secondaryContainer.name(), colors.onSecondaryContainer.name()));
        break;
    case OrderActionStyle::danger: {
        made = makeButton(ButtonKind::outlined, button.label, m_area);
        made->setProperty("destructive", true);
        QColor border = colors.error;
        border.setAlphaF(0.5);
        made->setStyleSheet(
            u"QPushButton:enabled { border-color: %1; }"_s.arg(border.name(QColor::HexArgb)));
        break;
    }
    case OrderActionStyle::dangerText:
        made = makeButton(ButtonKind::text, button.label, m_area);
        made->setProperty("destructive", true);
        break;
    }
    made->setObjectName(orderActionObjectName(button.kind));
    made->setAutoDefault(false);
    if (m_stacked)
        made->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(made, &QPushButton::clicked, this, [this, kind = button.kind] { trigger(kind); });
    return made;
}

void OrderActionBar::refreshBusy()
{
    const bool busy = m_runner->isBusy();
    for (QPushButton *button : m_buttons)
        button->setEnabled(!busy);
    m_overlay->setVisible(busy && !m_offered.isEmpty());
}

bool OrderActionBar::isShown() const
{
    return isVisible();
}

bool OrderActionBar::runAction(QString label, ActionRunner::Action action, bool popOnSuccess)
{
    ActionRunner::Options options;
    QPointer<OrderActionBar> self(this);
    options.onSuccess = [self, popOnSuccess] {
        if (!self)
            return;
        self->refreshAll();
        if (popOnSuccess)
            Q_EMIT self->closeSheetRequested();
    };
    if (popOnSuccess) {
        // The message outlives the sheet: it goes to the window beneath it.
        QWidget *sheetWindow = window();
        options.messageAnchor =
            sheetWindow->parentWidget() ? sheetWindow->parentWidget()->window() : sheetWindow;
    }
    return m_runner->start(std::move(label), std::move(action), std::move(options));
}

void OrderActionBar::refreshAll()
{
    refreshAfterOrderChange(m_container, m_inputs.order.id());
}

void OrderActionBar::trigger(OrderActionKind kind)
{
    // Dialogs open only while the bar is idle.
    if (m_runner->isBusy())
        return;
    switch (kind) {
    case OrderActionKind::editItems:
        m_tasks.start(onAdjustItems(false), u"[Orders] Edit items"_s);
        break;
    case OrderActionKind::exchange:
        m_tasks.start(onAdjustItems(true), u"[Orders] Exchange"_s);
        break;
    case OrderActionKind::settleRefundDue:
        m_tasks.start(onSettleExcess(), u"[Orders] Settle refund due"_s);
        break;
    case OrderActionKind::editDetails:
        m_tasks.start(onEditDetails(), u"[Orders] Edit details"_s);
        break;
    case OrderActionKind::paymentProofs:
        m_tasks.start(onPaymentProofs(), u"[Orders] Payment proofs"_s);
        break;
    case OrderActionKind::refund:
        m_tasks.start(onRefund(), u"[Orders] Refund"_s);
        break;
    case OrderActionKind::assignCustomer:
        m_tasks.start(onAssignCustomer(), u"[Orders] Assign customer"_s);
        break;
    case OrderActionKind::fulfill:
        m_tasks.start(onFulfill(), u"[Orders] Fulfil"_s);
        break;
    case OrderActionKind::pickup:
        onPickup();
        break;
    case OrderActionKind::updateTracking:
        m_tasks.start(onUpdateTracking(), u"[Orders] Update tracking"_s);
        break;
    case OrderActionKind::markPaid:
        m_tasks.start(onMarkPaid(), u"[Orders] Mark paid"_s);
        break;
    case OrderActionKind::printReceipt:
        m_documents->onPrintReceipt();
        break;
    case OrderActionKind::sendReceipt:
        m_documents->onSendReceipt();
        break;
    case OrderActionKind::printInvoice:
        m_documents->onPrintInvoice();
        break;
    case OrderActionKind::downloadInvoice:
        m_documents->onDownloadInvoice();
        break;
    case OrderActionKind::cancel:
        m_tasks.start(onCancel(), u"[Orders] Cancel order"_s);
        break;
    default:
        break;
    }
}

QCoro::Task<> OrderActionBar::onCancel()
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = askCancelOrder(window());
    const std::optional<QString> reason = co_await std::move(asking);
    if (!reason || !open || !isShown())
        co_return;
    const auto actions = m_container.read(orderActionsProvider);
    runAction(
        u"Cancel order"_s,
        [actions, id = m_inputs.order.id(), text = *reason] { return actions->cancel(id, text); },
        true);
}

QCoro::Task<> OrderActionBar::onMarkPaid()
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = askMarkPaid(window());
    const std::optional<MarkPaidResult> payment = co_await std::move(asking);
    if (!payment || !open || !isShown())
        co_return;
    const auto actions = m_container.read(orderActionsProvider);
    // One key for this confirmation: a retry of it is answered by the first result.
    runAction(u"Mark as paid"_s,
              [actions, id = m_inputs.order.id(), paid = *payment, key = newIdempotencyKey()] {
                  return actions->markPaid(id, paid, key);
              });
}

QCoro::Task<> OrderActionBar::onUpdateTracking()
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = askOrderTracking(window());
    const std::optional<OrderEventInput> update = co_await std::move(asking);
    if (!update || !open || !isShown())
        co_return;
    const auto actions = m_container.read(orderActionsProvider);
    runAction(u"Tracking update"_s,
              [actions, id = m_inputs.order.id(), event = *update, key = newIdempotencyKey()] {
                  return actions->postProgress(id, event, key);
              });
}

QCoro::Task<> OrderActionBar::onFulfill()
{
    const TaskScope::Token open = m_tasks.token();
    auto asking = askFulfill(window(), m_inputs.order);
    const std::optional<FulfillmentInput> input = co_await std::move(asking);
    if (!input || !open || !isShown())
        co_return;
    const auto actions = m_container.read(orderActionsProvider);
    runAction(u"Fulfillment"_s,
              [actions, id = m_inputs.order.id(), chosen = *input, key = newIdempotencyKey()] {
                  return actions->fulfill(id, chosen, key);
              });
}

QCoro::Task<> OrderActionBar::onAssignCustomer()
{
    const TaskScope::Token open = m_tasks.token();
    const OrderModel order = m_inputs.order;
    const auto assigning = m_container.read(orderFulfillmentActionsProvider);
    auto checking = assigning->loyaltyAppliesOnAssign(order);
    const bool loyaltyEnabled = co_await std::move(checking);
    if (!open || !isShown())
        co_return;
    auto asking = askAssignCustomer(window(), m_container, order, loyaltyEnabled);
    const std::optional<AssignCustomerResult> choice = co_await std::move(asking);
    if (!choice || !open || !isShown())
        co_return;
    // Named after the order as the bar shows it when the dialog closes.
    const QString label = m_inputs.order.customerId() ? u"Change customer"_s : u"Assign customer"_s;
    runAction(label, [assigning, id = order.id(), picked = *choice]() -> QCoro::Task<> {
        co_await assigning->assignCustomer(id, picked);
    });
}

QCoro::Task<> OrderActionBar::onAdjustItems(bool exchange)
{
    const TaskScope::Token open = m_tasks.token();
    const OrderModel order = m_inputs.order;
    const AdjustmentLocation location =
        adjustmentLocation(order, m_container.read(selectedLocationProvider));
    const OrderAdjustmentCalls calls = orderAdjustmentCalls(m_container, order.id());
    auto asking = showOrderAdjustmentDialog(
        window(), {order, exchange, location.id, location.name,
                   orderSheetCurrency(m_container.read(sessionContextProvider)),
                   calls.calls.preview, calls.calls.commit, calls.searchProducts});
    const std::optional<Json> result = co_await std::move(asking);
    if (!result || !open || !isShown())
        co_return;
    refreshAll();
    const std::optional<OrderModel> replacement = orderAdjustmentReplacement(*result);
    SnackBar::show(this, orderAdjustmentOutcomeMessage(*result, order.currency()));
    // The replacement opens above this order's sheet, which stays beneath it.
    if (replacement)
        showOrderDetailsSheet(window(), m_container, *replacement);
}

QCoro::Task<> OrderActionBar::onSettleExcess()
{
    // The bar stays busy while the preview is asked for, and is free again once the
    // settlement dialog opens.
    std::optional<ActionRunner::Hold> busy = m_runner->hold();
    if (!busy)
        co_return;
    auto settling = settleOrderRefundDue(this, m_container, m_inputs.order, std::move(busy));
    co_await std::move(settling);
}

QCoro::Task<> OrderActionBar::onEditDetails()
{
    const OrderModel order = m_inputs.order;
    QPointer<QWidget> host(window());
    ProviderContainer *container = &m_container;
    auto editing = editOrderDetails(this, m_container, order, [host, container, order] {
        return addOrderDeliveryAddress(host, *container, order);
    });
    co_await std::move(editing);
}

QCoro::Task<> OrderActionBar::onRefund()
{
    const TaskScope::Token open = m_tasks.token();
    const QString orderId = m_inputs.order.id();
    auto refunding = showRefundSheet(window(), m_container, orderId);
    const std::optional<bool> refunded = co_await std::move(refunding);
    if (!refunded.value_or(false) || !open || !isShown())
        co_return;
    m_container.invalidate(orderReturnsProvider(orderId));
    refreshAll();
}

QCoro::Task<> OrderActionBar::onPaymentProofs()
{
    const TaskScope::Token open = m_tasks.token();
    auto reviewing = showPaymentProofsSheet(window(), m_container, m_inputs.order.id());
    co_await std::move(reviewing);
    if (open && isShown())
        refreshAll();
}

void OrderActionBar::onPickup()
{
    const auto actions = m_container.read(orderActionsProvider);
    const QString id = m_inputs.order.id();
    if (m_inputs.order.readyForPickupAt())
        runAction(u"Picked up"_s, [actions, id] { return actions->markPickedUp(id); });
    else
        runAction(u"Ready for pickup"_s, [actions, id] { return actions->markReadyForPickup(id); });
}

} // namespace kelvra

#include "moc_order_action_bar.cpp"
