#include "features/orders/ui/order_timeline_section.h"

#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/order_detail_provider.h"
#include "features/orders/ui/order_fulfillment_tile.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QHash>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

LineIcon orderEventIcon(const std::optional<QString> &icon, const QString &type)
{
    static const QHash<QString, LineIcon> byKey{
        {u"check-circle"_s, LineIcon::checkCircle},
        {u"truck"_s, LineIcon::localShipping},
        {u"credit-card"_s, LineIcon::creditCard},
        {u"envelope"_s, LineIcon::envelope},
        {u"x-circle"_s, LineIcon::close},
        {u"arrow-uturn-left"_s, LineIcon::history},
        {u"map-pin"_s, LineIcon::place},
        {u"document-text"_s, LineIcon::note},
    };
    if (icon && byKey.contains(*icon))
        return byKey.value(*icon);
    if (type == u"shipped"_s || type == u"in_transit"_s || type == u"out_for_delivery"_s)
        return LineIcon::localShipping;
    if (type == u"delivered"_s)
        return LineIcon::checkCircle;
    if (type == u"payment_confirmed"_s || type == u"payment_proof_approved"_s)
        return LineIcon::creditCard;
    if (type == u"order_cancelled"_s || type == u"cancelled"_s)
        return LineIcon::close;
    if (type == u"refunded"_s)
        return LineIcon::history;
    if (type == u"note_added"_s)
        return LineIcon::edit;
    return LineIcon::moreHorizontal;
}

QColor orderEventColor(const std::optional<QString> &color)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString key = color.value_or(QString());
    if (key == u"green"_s)
        return kOrderSheetGreen;
    if (key == u"red"_s)
        return colors.error;
    if (key == u"orange"_s || key == u"amber"_s || key == u"yellow"_s)
        return kOrderSheetOrange;
    if (key == u"blue"_s || key == u"indigo"_s)
        return kOrderSheetIndigo;
    if (key == u"gray"_s || key == u"grey"_s)
        return colors.outline;
    return colors.primary;
}

void clearOrderCard(OrderSheetCard *card)
{
    while (QLayoutItem *item = card->entries()->takeAt(0)) {
        if (QWidget *widget = item->widget())
            widget->deleteLater();
        delete item;
    }
}

QWidget *orderTimelineSpinner(QWidget *parent)
{
    auto *holder = new QWidget(parent);
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 8, 0, 8);
    auto *ring = new ProgressRing(20, 2.0, QColor(), holder);
    row->addStretch(1);
    row->addWidget(ring);
    row->addStretch(1);
    return holder;
}

QLabel *orderTimelineError(const QString &text, QWidget *parent)
{
    QLabel *label = orderSheetText(text, u"bodySmall"_s, false, parent);
    label->setProperty("error", true);
    return label;
}

} // namespace

// ---- event tile -------------------------------------------------------------------------

OrderEventTile::OrderEventTile(const OrderEventModel &event, const Clock &clock, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"orderEventTile"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const bool adjustment = isAdjustmentEvent(event);
    const QColor color = orderEventColor(event.color());

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(12);
    row->addWidget(orderIconSquare(orderEventIcon(event.icon(), event.type()), color, 36, this), 0,
                   Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);

    QString title;
    if (adjustment)
        title = orderAdjustmentEventTitle(event);
    else
        title = hasText(event.title()) ? *event.title() : humanizeOrderStatus(event.type());
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(6);
    m_title = plainLabel(title, this);
    QFont semi = m_title->font();
    semi.setWeight(QFont::DemiBold);
    m_title->setFont(semi);
    titleRow->addWidget(m_title);
    if (!event.isCustomerVisible()) {
        m_internal = new QLabel(this);
        m_internal->setPixmap(
            lineIconPixmap(LineIcon::eyeOff, colors.onSurfaceVariant, 14, devicePixelRatioF()));
        m_internal->setToolTip(u"Internal note (not visible to customer)"_s);
        titleRow->addWidget(m_internal);
    }
    titleRow->addStretch(1);
    texts->addLayout(titleRow);

    const auto addLine = [&](const QString &text, bool muted, int maxLines = 0) {
        QLabel *label = orderSheetText(text, u"bodySmall"_s, muted, this);
        if (maxLines > 0)
            label->setMaximumHeight(label->fontMetrics().lineSpacing() * maxLines + 2);
        texts->addWidget(label);
        m_lines << label;
        return label;
    };
    if (hasText(event.description()))
        addLine(*event.description(), false, adjustment ? 2 : 0);
    if (adjustment) {
        const QString summary = orderAdjustmentSummary(event.metadata());
        if (!summary.isEmpty())
            addLine(summary, false, 2);
    }
    QStringList tracking;
    if (hasText(event.carrier()))
        tracking << *event.carrier();
    if (hasText(event.trackingNumber()))
        tracking << *event.trackingNumber();
    if (!tracking.isEmpty())
        addLine(tracking.join(u" · "_s), false);
    if (hasText(event.location()))
        addLine(*event.location(), false);
    if (hasText(event.trackingUrl())) {
        QLabel *url = addLine(*event.trackingUrl(), false);
        url->setWordWrap(false);
        url->setStyleSheet(u"color: %1;"_s.arg(colors.primary.name()));
        url->setMinimumWidth(0);
        url->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    }
    for (const auto &[key, value] : orderEventMetadataEntries(event))
        addLine(humanizeOrderStatus(key) + u": "_s + value, false);
    QStringList who;
    if (hasText(event.actorName()))
        who << *event.actorName();
    std::optional<QDateTime> when;
    if (event.occurredAt())
        when = event.occurredAt()->toLocalTime();
    who << formatRelativeDay(when, clock.now().toLocalTime());
    addLine(who.join(u" · "_s), true);
    row->addLayout(texts, 1);
}

QString OrderEventTile::title() const
{
    return m_title->text();
}

QStringList OrderEventTile::lines() const
{
    QStringList texts;
    for (const QLabel *line : m_lines)
        texts << line->text();
    return texts;
}

// ---- section ----------------------------------------------------------------------------

OrderTimelineSection::OrderTimelineSection(ProviderContainer &container, const OrderModel &order,
                                           OrderPerms perms, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_order(order)
    , m_perms(perms)
{
    setObjectName(u"orderTimelineSection"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(orderSectionLabel(u"Fulfillments"_s, this));
    m_fulfillments = new OrderSheetCard(this);
    m_fulfillments->setObjectName(u"orderFulfillmentsCard"_s);
    layout->addWidget(m_fulfillments);
    layout->addWidget(orderSectionLabel(u"Activity"_s, this));
    m_activity = new OrderSheetCard(this);
    m_activity->setObjectName(u"orderActivityCard"_s);
    layout->addWidget(m_activity);

    const QString id = order.id();
    m_fulfillmentsWatch = container.listen(
        orderFulfillmentsProvider(id),
        [this](const AsyncValue<QList<FulfillmentModel>> *,
               const AsyncValue<QList<FulfillmentModel>> &) { showFulfillments(); });
    m_eventsWatch =
        container.listen(orderEventsProvider(id),
                         [this](const AsyncValue<QList<OrderEventModel>> *,
                                const AsyncValue<QList<OrderEventModel>> &) { showEvents(); });
    showFulfillments();
    showEvents();
}

OrderTimelineSection::~OrderTimelineSection()
{
    m_fulfillmentsWatch.close();
    m_eventsWatch.close();
}

void OrderTimelineSection::setOrder(const OrderModel &order)
{
    m_order = order;
    showFulfillments();
}

QList<OrderEventTile *> OrderTimelineSection::eventTiles() const
{
    QList<OrderEventTile *> tiles;
    for (int i = 0; i < m_activity->entries()->count(); ++i) {
        if (auto *tile = qobject_cast<OrderEventTile *>(m_activity->entries()->itemAt(i)->widget()))
            tiles << tile;
    }
    return tiles;
}

void OrderTimelineSection::showFulfillments()
{
    const AsyncValue<QList<FulfillmentModel>> value =
        m_container.read(orderFulfillmentsProvider(m_order.id()));
    clearOrderCard(m_fulfillments);
    const QList<FulfillmentModel> *records = value.valueOrNull();
    if (value.hasError() && !value.isLoading()) {
        m_fulfillments->entries()->addWidget(
            orderTimelineError(u"Failed to load fulfillments"_s, m_fulfillments));
        return;
    }
    if (!records) {
        m_fulfillments->entries()->addWidget(orderTimelineSpinner(m_fulfillments));
        return;
    }
    if (records->isEmpty()) {
        const ColorScheme &colors = appliedTheme().colors();
        auto *entry = new QWidget(m_fulfillments);
        auto *row = new QHBoxLayout(entry);
        row->setContentsMargins(0, 4, 0, 4);
        row->setSpacing(12);
        row->addWidget(orderIconSquare(LineIcon::productBox, colors.onSurfaceVariant, 36, entry), 0,
                       Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(u"No fulfillments yet"_s, entry));
        QLabel *hint = orderSheetText(emptyFulfillmentHint(m_order), u"bodySmall"_s, true, entry);
        hint->setObjectName(u"orderFulfillmentHint"_s);
        texts->addWidget(hint);
        row->addLayout(texts, 1);
        m_fulfillments->entries()->addWidget(entry);
        return;
    }
    for (const FulfillmentModel &record : *records) {
        auto *tile = new OrderFulfillmentTile(m_container, m_order.id(), record, m_perms.canFulfill,
                                              m_fulfillments);
        connect(tile, &OrderFulfillmentTile::changed, this,
                [this] { refreshAfterOrderChange(m_container, m_order.id()); });
        m_fulfillments->entries()->addWidget(tile);
    }
}

void OrderTimelineSection::showEvents()
{
    const AsyncValue<QList<OrderEventModel>> value =
        m_container.read(orderEventsProvider(m_order.id()));
    clearOrderCard(m_activity);
    const QList<OrderEventModel> *events = value.valueOrNull();
    if (value.hasError() && !value.isLoading()) {
        m_activity->entries()->addWidget(
            orderTimelineError(u"Failed to load activity"_s, m_activity));
        return;
    }
    if (!events) {
        m_activity->entries()->addWidget(orderTimelineSpinner(m_activity));
        return;
    }
    if (events->isEmpty()) {
        m_activity->entries()->addWidget(
            orderSheetText(u"No timeline events yet."_s, u"bodySmall"_s, true, m_activity));
        return;
    }
    const Clock &clock = *m_container.read(clockProvider);
    for (const OrderEventModel &event : *events)
        m_activity->entries()->addWidget(new OrderEventTile(event, clock, m_activity));
}

} // namespace kelvra

#include "moc_order_timeline_section.cpp"
