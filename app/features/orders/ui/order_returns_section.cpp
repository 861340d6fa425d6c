#include "features/orders/ui/order_returns_section.h"

#include "features/orders/state/returns_provider.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::pair<QColor, QColor> returnChipColours(ReturnStatus status)
{
    const ColorScheme &colors = appliedTheme().colors();
    switch (status) {
    case ReturnStatus::requested:
        return {colors.secondaryContainer, colors.onSecondaryContainer};
    case ReturnStatus::declined:
    case ReturnStatus::cancelled:
        return {orderSheetTint(colors.error, 40), colors.error};
    case ReturnStatus::completed:
        return {colors.primaryContainer, colors.onPrimaryContainer};
    default:
        return {orderSheetTint(colors.tertiary, 40), colors.tertiary};
    }
}

} // namespace

// ---- tile -------------------------------------------------------------------------------

OrderReturnTile::OrderReturnTile(ProviderContainer &container, const QString &orderId,
                                 const ReturnRequestModel &request, const OrderMoneyFormat &money,
                                 bool canRefund, bool expanded, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_orderId(orderId)
    , m_request(request)
{
    setObjectName(u"orderReturnTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(6);

    m_header = new QWidget(this);
    m_header->setCursor(Qt::PointingHandCursor);
    auto *head = new QHBoxLayout(m_header);
    head->setContentsMargins(0, 0, 0, 0);
    head->setSpacing(12);
    head->addWidget(orderIconSquare(LineIcon::history, colors.primary, 32, m_header), 0,
                    Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    auto *titleRow = new QHBoxLayout;
    QLabel *number = plainLabel(request.returnNumber(), m_header);
    QFont semi = number->font();
    semi.setWeight(QFont::DemiBold);
    number->setFont(semi);
    titleRow->addWidget(number, 1);
    m_chip = plainLabel(returnStatusLabel(request.status()), m_header);
    m_chip->setObjectName(u"returnStatusChip"_s);
    m_chip->setProperty("textStyle", u"labelSmall"_s);
    const auto [back, fore] = returnChipColours(request.status());
    m_chip->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 1px 8px; "
        u"font-weight: 600; }"_s.arg(back.name(QColor::HexArgb), fore.name()));
    titleRow->addWidget(m_chip);
    texts->addLayout(titleRow);
    m_subtitle = orderSheetText(returnTypeLabel(request.returnType()) + u" · "_s +
                                    QString::number(request.lineItems().size()) + u" item(s) · "_s +
                                    money(request.totalRefund().value_or(Money())),
                                u"bodySmall"_s, true, m_header);
    texts->addWidget(m_subtitle);
    head->addLayout(texts, 1);
    layout->addWidget(m_header);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(44, 0, 0, 4);
    body->setSpacing(4);
    if (hasText(request.reason()))
        body->addWidget(
            orderSheetText(u"Reason: "_s + *request.reason(), u"bodySmall"_s, false, m_body));
    if (hasText(request.staffNotes()))
        body->addWidget(orderSheetText(*request.staffNotes(), u"bodySmall"_s, true, m_body));
    for (const ReturnLineItemModel &line : request.lineItems()) {
        auto *row = new QHBoxLayout;
        row->addWidget(
            orderSheetText(QString::number(line.quantity()) + u"× "_s + line.productTitle(),
                           u"bodySmall"_s, false, m_body),
            1);
        const QString currency = request.moneyCurrency();
        QLabel *amount =
            orderSheetText(money(line.refundAmount(currency).value_or(
                               line.totalPrice(currency).value_or(Money::fromCents(0, currency)))),
                           u"bodySmall"_s, false, m_body);
        amount->setAlignment(Qt::AlignRight);
        row->addWidget(amount);
        body->addLayout(row);
    }
    const QList<ReturnStatus> next = offeredNextReturnStatuses(request.status());
    if (canRefund && !next.isEmpty()) {
        auto *buttons = new QWidget(m_body);
        auto *flow = new OrderFlowLayout(buttons, 8);
        flow->setRightAligned(true);
        for (const ReturnStatus status : next) {
            QPushButton *button =
                makeButton(ButtonKind::outlined, returnStatusLabel(status), buttons);
            connect(button, &QPushButton::clicked, this, [this, status] { updateStatus(status); });
            flow->addWidget(button);
            m_buttons << button;
        }
        body->addWidget(buttons);
    }
    layout->addWidget(m_body);
    m_body->setVisible(expanded);
}

bool OrderReturnTile::isExpanded() const
{
    return !m_body->isHidden();
}

void OrderReturnTile::setExpanded(bool expanded)
{
    if (expanded == isExpanded())
        return;
    m_body->setVisible(expanded);
    Q_EMIT expandedChanged(expanded);
}

void OrderReturnTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton &&
        m_header->geometry().contains(event->position().toPoint()))
        setExpanded(!isExpanded());
    QFrame::mouseReleaseEvent(event);
}

void OrderReturnTile::updateStatus(ReturnStatus status)
{
    // One change at a time per return: a second press before the answer sends nothing.
    if (m_busy)
        return;
    setBusy(true);
    m_tasks.start(runUpdate(status), u"[Orders] Return status"_s);
}

void OrderReturnTile::setBusy(bool busy)
{
    m_busy = busy;
    for (QPushButton *button : std::as_const(m_buttons))
        button->setEnabled(!busy);
}

QCoro::Task<> OrderReturnTile::runUpdate(ReturnStatus status)
{
    QPointer<OrderReturnTile> self(this);
    // The message outlives the tile, which the reload replaces.
    QPointer<QWidget> anchor(window());
    ProviderContainer *container = &m_container;
    const QString orderId = m_orderId;
    std::exception_ptr failure;
    try {
        auto sending =
            m_container.read(returnsRepositoryProvider)->updateStatus(m_request.id(), status);
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!anchor)
        co_return;
    if (failure) {
        SnackBar::show(anchor, u"Failed: "_s + describe(failure));
        if (self)
            self->setBusy(false);
        co_return;
    }
    // The section rebuilds its tiles from the reload; this tile stays disabled until then.
    container->invalidate(orderReturnsProvider(orderId));
    SnackBar::show(anchor, u"Marked "_s + returnStatusLabel(status).toLower());
}

// ---- section ----------------------------------------------------------------------------

OrderReturnsSection::OrderReturnsSection(ProviderContainer &container, const QString &orderId,
                                         OrderMoneyFormat money, OrderPerms perms, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_orderId(orderId)
    , m_money(std::move(money))
    , m_perms(perms)
{
    setObjectName(u"orderReturnsSection"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(orderSectionLabel(u"Returns"_s, this));
    m_card = new OrderSheetCard(this);
    layout->addWidget(m_card);
    m_watch =
        container.listen(orderReturnsProvider(orderId),
                         [this](const AsyncValue<QList<ReturnRequestModel>> *,
                                const AsyncValue<QList<ReturnRequestModel>> &) { rebuild(); });
    rebuild();
}

OrderReturnsSection::~OrderReturnsSection()
{
    m_watch.close();
}

void OrderReturnsSection::rebuild()
{
    const AsyncValue<QList<ReturnRequestModel>> value =
        m_container.read(orderReturnsProvider(m_orderId));
    // A reload keeps the shown tiles until its answer.
    if (value.isLoading() && !m_tiles.isEmpty())
        return;
    for (OrderReturnTile *tile : std::as_const(m_tiles)) {
        m_card->entries()->removeWidget(tile);
        tile->hide();
        tile->deleteLater();
    }
    m_tiles.clear();
    const QList<ReturnRequestModel> *returns = value.valueOrNull();
    if (value.isLoading() || value.hasError() || !returns || returns->isEmpty()) {
        setVisible(false);
        return;
    }
    for (const ReturnRequestModel &request : *returns) {
        auto *tile =
            new OrderReturnTile(m_container, m_orderId, request, m_money, m_perms.canRefund,
                                m_expanded.contains(request.id()), m_card);
        connect(tile, &OrderReturnTile::expandedChanged, this,
                [this, id = request.id()](bool open) {
                    if (open)
                        m_expanded.insert(id);
                    else
                        m_expanded.remove(id);
                });
        m_card->entries()->addWidget(tile);
        m_tiles << tile;
    }
    setVisible(true);
}

} // namespace kelvra

#include "moc_order_returns_section.cpp"
