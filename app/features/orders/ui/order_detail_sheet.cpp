#include "features/orders/ui/order_detail_sheet.h"

#include "data/api/uncertain_outcome.h"
#include "features/navigation/state/router_provider.h"
#include "features/orders/state/order_action_rules.h"
#include "features/orders/state/order_actions.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/state/returns_provider.h"
#include "features/orders/ui/fulfill_dialog.h"
#include "features/orders/ui/order_action_bar.h"
#include "features/orders/ui/order_fulfillment_groups.h"
#include "features/orders/ui/order_insurer_payment.h"
#include "features/orders/ui/order_line_item_tile.h"
#include "features/orders/ui/order_payment_tiles.h"
#include "features/orders/ui/order_returns_section.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "features/orders/ui/order_timeline_section.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "services/refund_service.h"
#include "session/session_context.h"
#include "ui_common/action_runner.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QUrl>
#include <QtGui/QDesktopServices>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Share of the window the sheet opens at.
constexpr double kOrderSheetHeightShare = 0.85;

const OrderDetailsSheetRegistration kOrderDetailsSheetRegistration([](ProviderContainer &container,
                                                                      QWidget *caller,
                                                                      const OrderModel &order) {
    showOrderDetailsSheet(caller, container, order);
});

QLabel *orderSheetBold(const QString &text, QWidget *parent, QFont::Weight weight = QFont::DemiBold)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);
    return label;
}

// A round avatar holding one letter.
QLabel *orderSheetAvatar(const QString &letter, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    constexpr int size = 40;
    const qreal ratio = parent ? parent->devicePixelRatioF() : 1.0;
    QPixmap pixmap(QSize(size, size) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(colors.primaryContainer);
        painter.drawEllipse(QRectF(0, 0, size, size));
        painter.setPen(colors.onPrimaryContainer);
        QFont font = painter.font();
        font.setBold(true);
        font.setPixelSize(16);
        painter.setFont(font);
        painter.drawText(QRectF(0, 0, size, size), Qt::AlignCenter, letter);
    }
    auto *label = new QLabel(parent);
    label->setObjectName(u"orderCustomerAvatar"_s);
    label->setPixmap(pixmap);
    label->setFixedSize(size, size);
    label->setToolTip(letter);
    return label;
}

// The number in the primary colour with a phone mark; a click dials it.
QPushButton *orderPhoneLink(const QString &phone, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *link =
        makeButton(ButtonKind::text, lineIcon(LineIcon::telephone, colors.primary), phone, parent);
    link->setObjectName(u"orderPhoneLink"_s);
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    link->setStyleSheet(u"QPushButton { color: %1; text-decoration: underline; padding: 0; "
                        u"text-align: left; }"_s.arg(colors.primary.name()));
    QObject::connect(link, &QPushButton::clicked, link, [link, phone] {
        const QString number = sanitizePhoneForTel(phone);
        if (number.isEmpty())
            return;
        QUrl url;
        url.setScheme(u"tel"_s);
        url.setPath(number);
        if (!QDesktopServices::openUrl(url))
            SnackBar::show(link, u"Could not open dialer for "_s + phone);
    });
    return link;
}

// A list entry that pushes a route when clicked.
class OrderSheetLinkEntry : public QFrame {
public:
    OrderSheetLinkEntry(std::function<void()> onTap, QWidget *parent)
        : QFrame(parent)
        , m_onTap(std::move(onTap))
    {
        if (m_onTap)
            setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (m_onTap && event->button() == Qt::LeftButton &&
            rect().contains(event->position().toPoint()))
            m_onTap();
        QFrame::mouseReleaseEvent(event);
    }

private:
    std::function<void()> m_onTap;
};

QWidget *orderTotalRow(const QString &label, const QString &value, QWidget *parent,
                       bool isDiscount = false, bool isTotal = false,
                       const QColor &valueColor = QColor())
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"orderTotalRow"_s);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *name = isTotal ? orderSheetBold(label, row, QFont::Bold) : plainLabel(label, row);
    QLabel *amount = isTotal ? orderSheetBold(value, row, QFont::Bold) : plainLabel(value, row);
    if (isTotal) {
        for (QLabel *text : {name, amount})
            text->setProperty("textStyle", u"titleMedium"_s);
    }
    if (isDiscount || valueColor.isValid())
        amount->setStyleSheet(
            u"color: %1;"_s.arg((valueColor.isValid() ? valueColor : kOrderSheetGreen).name()));
    amount->setAlignment(Qt::AlignRight);
    layout->addWidget(name, 1);
    layout->addWidget(amount);
    return row;
}

} // namespace

OrderDetailSheet::OrderDetailSheet(ProviderContainer &container, const OrderModel &order,
                                   OrderPerms perms, OrderMoneyFormat money,
                                   OrderDocumentActions::Share share, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_opened(order)
    , m_shown(order)
    , m_perms(perms)
    , m_money(std::move(money))
{
    setObjectName(u"orderDetailSheet"_s);
    m_runner = new ActionRunner(this);
    m_documents = new OrderDocumentActions(
        container, this, [this] { return m_shown; }, std::move(share), m_runner);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);

    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(6);
    auto *numberRow = new QHBoxLayout;
    numberRow->setSpacing(8);
    m_number = orderSheetBold(QString(), this, QFont::Bold);
    m_number->setObjectName(u"orderSheetNumber"_s);
    m_number->setProperty("textStyle", u"headlineSmall"_s);
    numberRow->addWidget(m_number);
    m_channel = new QWidget(this);
    auto *channelSlot = new QHBoxLayout(m_channel);
    channelSlot->setContentsMargins(0, 0, 0, 0);
    numberRow->addWidget(m_channel);
    numberRow->addStretch(1);
    titles->addLayout(numberRow);
    m_badgeRow = new QWidget(this);
    new OrderFlowLayout(m_badgeRow, 6);
    titles->addWidget(m_badgeRow);
    m_refreshNote = orderSheetText(u"Could not refresh"_s, u"bodySmall"_s, false, this);
    m_refreshNote->setObjectName(u"orderSheetRefreshNote"_s);
    m_refreshNote->setProperty("error", true);
    m_refreshNote->setVisible(false);
    titles->addWidget(m_refreshNote);
    header->addLayout(titles, 1);
    m_close = new QToolButton(this);
    m_close->setObjectName(u"orderSheetClose"_s);
    m_close->setAutoRaise(true);
    m_close->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurface));
    m_close->setToolTip(u"Close"_s);
    connect(m_close, &QToolButton::clicked, this, &OrderDetailSheet::closeSheet);
    header->addWidget(m_close, 0, Qt::AlignTop);
    layout->addLayout(header);
    layout->addWidget(divider(this));

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"orderSheetScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setObjectName(u"orderSheetContent"_s);
    m_contentLayout = new QVBoxLayout(content);
    m_contentLayout->setContentsMargins(0, 0, 8, 16);
    m_contentLayout->setSpacing(10);
    // The lines and the payment card show what the returns already gave back.
    m_returnsWatch =
        container.listen(orderReturnsProvider(order.id()),
                         [this](const AsyncValue<QList<ReturnRequestModel>> *,
                                const AsyncValue<QList<ReturnRequestModel>> &) { onReturns(); });
    m_blocks = buildBlocks();
    m_contentLayout->addWidget(m_blocks);
    // The timeline is made when the order first calls for it: its entries load only then.
    m_returns = new OrderReturnsSection(container, order.id(), m_money, m_perms, content);
    m_contentLayout->addWidget(m_returns);
    m_actionBar = new OrderActionBar(container, orderActionBarInputs(m_shown, m_perms), m_runner,
                                     m_documents, content);
    connect(m_actionBar, &OrderActionBar::closeSheetRequested, this, &OrderDetailSheet::closeSheet);
    m_contentLayout->addWidget(m_actionBar);
    m_contentLayout->addStretch(1);
    m_scroll->setWidget(content);
    layout->addWidget(m_scroll, 1);

    rebuildHeader();
    if (showOrderTimeline(m_shown)) {
        m_timeline = new OrderTimelineSection(container, m_shown, m_perms, content);
        m_contentLayout->insertWidget(1, m_timeline);
    }

    m_detail =
        container.listen(orderDetailProvider(order.id()),
                         [this](const AsyncValue<std::optional<OrderModel>> *,
                                const AsyncValue<std::optional<OrderModel>> &) { onDetail(); });
    onDetail();
}

OrderDetailSheet::~OrderDetailSheet()
{
    m_detail.close();
    m_returnsWatch.close();
}

void OrderDetailSheet::onReturns()
{
    const AsyncValue<QList<ReturnRequestModel>> value =
        m_container.read(orderReturnsProvider(m_opened.id()));
    // A reload keeps what the last list said until its answer; a failed one shows nothing.
    if (value.isLoading())
        return;
    const QList<ReturnRequestModel> *returns = value.valueOrNull();
    QHash<QString, OrderLineReturns> byLine = returns && !value.hasError()
                                                  ? orderLineReturns(*returns)
                                                  : QHash<QString, OrderLineReturns>();
    if (byLine == m_lineReturns)
        return;
    m_lineReturns = std::move(byLine);
    if (m_blocks)
        showOrder(m_shown);
}

void OrderDetailSheet::onDetail()
{
    const AsyncValue<std::optional<OrderModel>> value =
        m_container.read(orderDetailProvider(m_opened.id()));
    m_refreshNote->setVisible(value.hasError() && !value.isLoading());
    // The last loaded copy stays through reloads and failed reloads; the opened copy stands in
    // until one has loaded, or when the server had none.
    const std::optional<OrderModel> *loaded = value.valueOrNull();
    const OrderModel &next = loaded && loaded->has_value() ? **loaded : m_opened;
    if (next == m_shown && m_blocks)
        return;
    showOrder(next);
}

void OrderDetailSheet::closeSheet()
{
    if (auto *dialog = qobject_cast<QDialog *>(window()))
        dialog->reject();
    else
        window()->close();
}

QCoro::Task<bool> OrderDetailSheet::fulfillGroupLines(QList<LineItemModel> lines,
                                                      QString locationName)
{
    QPointer<OrderDetailSheet> self(this);
    const OrderModel order = m_shown;
    const auto actions = m_container.read(orderActionsProvider);
    auto asking = askFulfill(window(), order, lines, locationName);
    const std::optional<FulfillmentInput> input = co_await std::move(asking);
    if (!input || !self)
        co_return false;
    co_await actions->fulfill(order.id(), *input, newIdempotencyKey());
    co_return true;
}

void OrderDetailSheet::showOrder(const OrderModel &order)
{
    m_shown = order;
    rebuildHeader();
    m_actionBar->setInputs(orderActionBarInputs(m_shown, m_perms));
    // New blocks first, so the line pictures' shared lookups stay watched across the swap.
    QWidget *fresh = buildBlocks();
    QWidget *old = m_blocks;
    m_contentLayout->replaceWidget(old, fresh);
    m_blocks = fresh;
    old->hide();
    old->deleteLater();
    if (showOrderTimeline(m_shown)) {
        if (!m_timeline) {
            m_timeline =
                new OrderTimelineSection(m_container, m_shown, m_perms, m_scroll->widget());
            m_contentLayout->insertWidget(m_contentLayout->indexOf(m_blocks) + 1, m_timeline);
        }
        m_timeline->setOrder(m_shown);
        m_timeline->setVisible(true);
    } else if (m_timeline) {
        m_timeline->setVisible(false);
    }
}

void OrderDetailSheet::rebuildHeader()
{
    m_number->setText(m_shown.displayOrderNumber());
    QLayout *channelSlot = m_channel->layout();
    while (QLayoutItem *item = channelSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    channelSlot->addWidget(new OrderChannelIcon(isOnlineOrder(m_shown), m_channel));

    QLayout *badges = m_badgeRow->layout();
    while (QLayoutItem *item = badges->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    if (m_shown.isCancelled()) {
        badges->addWidget(new OrderCancelledBadge(m_badgeRow));
    } else {
        badges->addWidget(new OrderPaymentBadge(m_shown.financialStatus(), m_badgeRow));
        if (hasFulfillmentActivity(m_shown))
            badges->addWidget(new OrderFulfillmentBadge(
                m_shown.fulfillmentStatus().value_or(u"unfulfilled"_s), m_badgeRow));
    }
}

QWidget *OrderDetailSheet::buildBlocks()
{
    const ColorScheme &colors = appliedTheme().colors();
    const OrderModel &order = m_shown;
    auto *blocks = new QWidget;
    blocks->setObjectName(u"orderSheetBlocks"_s);
    auto *layout = new QVBoxLayout(blocks);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    const std::shared_ptr<Router> router = m_container.read(routerProvider);
    const auto builtLocation = [&](const QString &location) -> QString {
        if (!router || !m_container.read(builtScreensProvider).offers(*router, location))
            return {};
        return location;
    };
    const auto pushTo = [this](const QString &location) {
        return [this, location] {
            if (const std::shared_ptr<Router> r = m_container.read(routerProvider))
                r->push(location);
        };
    };

    // Customer.
    layout->addWidget(orderSectionLabel(u"Customer"_s, blocks));
    {
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderCustomerCard"_s);
        const QString name = orderCustomerDisplayName(order);
        QString customerPage;
        if (const auto id = orderCustomerLinkId(order))
            customerPage = builtLocation(AppRoutes::customerDetailsFor(*id));
        auto *entry = new OrderSheetLinkEntry(
            customerPage.isEmpty() ? std::function<void()>() : pushTo(customerPage), card);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(12);
        row->addWidget(orderSheetAvatar(orderAvatarLetter(name), entry), 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *title = orderSheetBold(name, entry);
        title->setObjectName(u"orderCustomerName"_s);
        texts->addWidget(title);
        const QString email = orderCustomerEmail(order);
        if (!email.isEmpty())
            texts->addWidget(orderSheetText(email, u"bodySmall"_s, true, entry));
        if (hasText(order.phone()))
            texts->addWidget(orderPhoneLink(*order.phone(), entry), 0, Qt::AlignLeft);
        row->addLayout(texts, 1);
        if (!customerPage.isEmpty()) {
            auto *chevron = new QLabel(entry);
            chevron->setPixmap(lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 20,
                                              devicePixelRatioF()));
            row->addWidget(chevron);
        }
        card->entries()->addWidget(entry);
        layout->addWidget(card);
    }

    // Shipping address.
    if (order.shippingAddress()) {
        layout->addWidget(orderSectionLabel(u"Shipping address"_s, blocks));
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderShippingCard"_s);
        const CustomerAddress &address = *order.shippingAddress();
        if (const auto recipient = orderRecipientName(address))
            card->entries()->addWidget(orderSheetBold(*recipient, card));
        card->entries()->addWidget(
            orderSheetText(formatOrderAddress(address), u"bodyMedium"_s, false, card));
        if (hasText(address.phone()))
            card->entries()->addWidget(orderPhoneLink(*address.phone(), card), 0, Qt::AlignLeft);
        layout->addWidget(card);
    }

    // Pickup.
    if (order.fulfillmentType().value_or(QString()) == u"pickup"_s) {
        layout->addWidget(orderSectionLabel(u"Pickup"_s, blocks));
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderPickupCard"_s);
        const OrderPickupText pickup = orderPickupText(order);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        row->addWidget(orderIconSquare(LineIcon::storefront, colors.primary, 36, card), 0,
                       Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->addWidget(orderSheetBold(pickup.title, card));
        if (pickup.subtitle)
            texts->addWidget(orderSheetText(*pickup.subtitle, u"bodySmall"_s, true, card));
        row->addLayout(texts, 1);
        card->entries()->addLayout(row);
        layout->addWidget(card);
    }

    // Note.
    if (const auto note = visibleOrderNote(order.note())) {
        layout->addWidget(orderSectionLabel(u"Note"_s, blocks));
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderNoteCard"_s);
        auto *row = new QHBoxLayout;
        row->setSpacing(12);
        auto *icon = new QLabel(card);
        icon->setPixmap(lineIconPixmap(LineIcon::note, colors.primary, 20, devicePixelRatioF()));
        row->addWidget(icon, 0, Qt::AlignTop);
        row->addWidget(orderSheetText(*note, u"bodyMedium"_s, false, card), 1);
        card->entries()->addLayout(row);
        layout->addWidget(card);
    }

    // Items.
    layout->addWidget(orderSectionLabel(u"Items"_s, blocks));
    {
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderItemsCard"_s);
        for (const LineItemModel &line : order.lineItems()) {
            card->entries()->addWidget(new OrderLineItemTile(m_container, line, m_money, card));
            const QString given = orderLineReturnsText(m_lineReturns.value(line.id()), m_money);
            if (given.isEmpty())
                continue;
            QLabel *note = orderSheetText(given, u"bodySmall"_s, false, card);
            note->setObjectName(u"orderLineReturned"_s);
            note->setStyleSheet(u"color: %1;"_s.arg(kOrderSheetOrange.name()));
            note->setAlignment(Qt::AlignRight);
            card->entries()->addWidget(note);
        }
        layout->addWidget(card);
    }

    // Fulfilment locations.
    if (!order.lineItems().isEmpty()) {
        layout->addWidget(orderSectionLabel(u"Fulfillment locations"_s, blocks));
        auto *groups = new OrderFulfillmentGroups(
            m_container, order, m_perms.canFulfill,
            [this](QList<LineItemModel> lines, QString locationName) {
                return fulfillGroupLines(std::move(lines), std::move(locationName));
            },
            blocks);
        groups->setObjectName(u"orderFulfillmentGroups"_s);
        connect(groups, &OrderFulfillmentGroups::changed, this,
                [this, id = order.id()] { refreshAfterOrderChange(m_container, id); });
        layout->addWidget(groups);
    }

    // Payment.
    layout->addWidget(orderSectionLabel(u"Payment"_s, blocks));
    {
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderTotalsCard"_s);
        card->entries()->setSpacing(4);
        card->entries()->addWidget(
            orderTotalRow(u"Subtotal"_s, m_money(order.subtotalPrice()), card));
        if (order.totalDiscountsCents() > 0)
            card->entries()->addWidget(orderTotalRow(
                u"Discount"_s, u"- "_s + m_money(order.totalDiscounts()), card, true));
        if (showOrderShippingRow(order))
            card->entries()->addWidget(orderTotalRow(
                orderShippingLabel(order),
                order.totalShippingCents() > 0 ? m_money(order.totalShipping()) : u"Free"_s, card));
        if (order.totalTaxCents() > 0)
            card->entries()->addWidget(orderTotalRow(u"Tax"_s, m_money(order.totalTax()), card));
        if (order.tipAmountCents() > 0)
            card->entries()->addWidget(orderTotalRow(u"Tip"_s, m_money(order.tipAmount()), card));
        card->entries()->addWidget(divider(card));
        card->entries()->addWidget(
            orderTotalRow(u"Total"_s, m_money(order.totalPrice()), card, false, true));
        if (const std::int64_t refunded = RefundService::refundedCents(order); refunded > 0)
            card->entries()->addWidget(orderTotalRow(orderRefundedLabel(m_lineReturns),
                                                     u"- "_s + m_money(centsToDouble(refunded)),
                                                     card, false, false, kOrderSheetOrange));
        layout->addWidget(card);
    }

    // Insurance.
    if (const auto figures = orderInsuranceFigures(order)) {
        layout->addWidget(orderSectionLabel(u"Insurance"_s, blocks));
        std::function<void()> record;
        if (insurancePaymentOffered(*figures, m_perms))
            record = [this, claim = *figures] { startInsurerPayment(claim); };
        auto *card = new OrderInsuranceClaimCard(*figures, m_money, std::move(record), blocks);
        card->setRecording(m_insurerPayment.isBusy());
        layout->addWidget(card);
    }

    // Transactions.
    if (!order.transactions().isEmpty()) {
        layout->addWidget(orderSectionLabel(u"Transactions"_s, blocks));
        auto *card = new OrderSheetCard(blocks);
        card->setObjectName(u"orderTransactionsCard"_s);
        const Clock &clock = *m_container.read(clockProvider);
        for (const TransactionModel &transaction : order.transactions())
            card->entries()->addWidget(new OrderTransactionTile(transaction, m_money, clock, card));
        layout->addWidget(card);
    }
    return blocks;
}

void OrderDetailSheet::startInsurerPayment(const OrderInsuranceFigures &figures)
{
    std::optional<BusyFlag::Guard> busy = m_insurerPayment.tryAcquire();
    if (!busy)
        return;
    InsurerPaymentRequest request{figures.claimId, m_shown.id(), m_shown.displayOrderNumber(),
                                  orderSheetCurrency(m_container.read(sessionContextProvider)),
                                  figures.outstanding};
    showInsurerPaymentBusy();
    m_tasks.start(
        [](QPointer<OrderDetailSheet> sheet, ProviderContainer &container,
           InsurerPaymentRequest request, BusyFlag::Guard busy) -> QCoro::Task<> {
            auto recording = recordInsurancePayment(sheet, container, std::move(request));
            co_await std::move(recording);
            {
                [[maybe_unused]] const BusyFlag::Guard done = std::move(busy);
            }
            if (sheet)
                sheet->showInsurerPaymentBusy();
        }(this, m_container, std::move(request), std::move(*busy)),
        u"[Orders] insurer payment"_s);
}

void OrderDetailSheet::showInsurerPaymentBusy()
{
    for (OrderInsuranceClaimCard *card : m_blocks->findChildren<OrderInsuranceClaimCard *>())
        card->setRecording(m_insurerPayment.isBusy());
}

QList<OrderPill *> OrderDetailSheet::badges() const
{
    return m_badgeRow->findChildren<OrderPill *>();
}

QList<OrderLineItemTile *> OrderDetailSheet::lineTiles() const
{
    return m_blocks->findChildren<OrderLineItemTile *>();
}

QList<OrderTransactionTile *> OrderDetailSheet::transactionTiles() const
{
    return m_blocks->findChildren<OrderTransactionTile *>();
}

QStringList OrderDetailSheet::sectionLabels() const
{
    QWidget *content = m_scroll->widget();
    QList<QLabel *> shown;
    for (QLabel *label : content->findChildren<QLabel *>(u"orderSectionLabel"_s)) {
        if (label->isVisibleTo(content))
            shown << label;
    }
    std::sort(shown.begin(), shown.end(), [content](QLabel *a, QLabel *b) {
        return a->mapTo(content, QPoint()).y() < b->mapTo(content, QPoint()).y();
    });
    QStringList labels;
    for (const QLabel *label : shown)
        labels << label->text();
    return labels;
}

QStringList OrderDetailSheet::blockTexts() const
{
    QStringList texts;
    for (const QLabel *label : m_blocks->findChildren<QLabel *>()) {
        if (!label->text().isEmpty())
            texts << label->text();
    }
    for (const QPushButton *button : m_blocks->findChildren<QPushButton *>())
        texts << button->text();
    return texts;
}

BottomSheet *showOrderDetailsSheet(QWidget *caller, ProviderContainer &container,
                                   const OrderModel &order, OrderDocumentActions::Share share)
{
    const AuthState auth = container.read(sessionContextProvider);
    const OrderPerms perms = resolveOrderPerms(auth);
    QWidget *window = caller ? caller->window() : nullptr;
    auto *sheet = new BottomSheet(window);
    sheet->setObjectName(u"orderDetailsBottomSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMaxSheetWidth(960);
    auto *content = new OrderDetailSheet(
        container, order, perms, orderMoneyFormat(orderSheetCurrency(auth)), std::move(share));
    if (window)
        content->setMinimumHeight(static_cast<int>(window->height() * kOrderSheetHeightShare));
    sheet->setContent(content);
    sheet->open();
    return sheet;
}

} // namespace kelvra

#include "moc_order_detail_sheet.cpp"
