#include "features/orders/ui/order_fulfillment_groups.h"

#include "features/orders/state/order_fulfillment_actions.h"
#include "features/orders/ui/change_fulfillment_location_dialog.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString fulfillmentGroupLineText(const LineItemModel &line)
{
    QString text = line.title();
    if (line.variantTitle() && !line.variantTitle()->isEmpty())
        text += u" - "_s + *line.variantTitle();
    text += u" - "_s + line.displayQuantity() + u" - "_s +
            (isOutstandingOrderLine(line) ? u"Unfulfilled"_s : u"Fulfilled"_s);
    return text;
}

} // namespace

OrderFulfillmentGroups::OrderFulfillmentGroups(ProviderContainer &container, OrderModel order,
                                               bool canFulfill, FulfillLines onFulfill,
                                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_order(std::move(order))
    , m_canFulfill(canFulfill)
    , m_onFulfill(std::move(onFulfill))
{
    setObjectName(u"orderFulfillmentGroups"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    m_cards = new QVBoxLayout;
    m_cards->setContentsMargins(0, 0, 0, 0);
    m_cards->setSpacing(8);
    layout->addLayout(m_cards);
    m_busyBar = new QProgressBar(this);
    m_busyBar->setObjectName(u"fulfillmentBusy"_s);
    m_busyBar->setRange(0, 0);
    m_busyBar->setTextVisible(false);
    m_busyBar->setMaximumHeight(4);
    m_busyBar->hide();
    layout->addWidget(m_busyBar);
    m_notice = plainLabel(u"Location-specific fulfillment requires the updated retail server. "
                          "The existing order actions remain available."_s,
                          this);
    m_notice->setObjectName(u"locationFulfillmentNotice"_s);
    m_notice->setProperty("muted", true);
    m_notice->setProperty("textStyle", u"bodySmall"_s);
    m_notice->setWordWrap(true);
    layout->addWidget(m_notice);
    rebuild();
}

OrderFulfillmentGroups::~OrderFulfillmentGroups()
{
    m_tasks.end();
}

void OrderFulfillmentGroups::setOrder(OrderModel order)
{
    m_order = std::move(order);
    rebuild();
}

void OrderFulfillmentGroups::rebuild()
{
    while (QLayoutItem *item = m_cards->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    m_headings.clear();
    m_fulfillButtons.clear();
    m_changeButtons.clear();
    m_groups = orderFulfillmentGroups(m_order);
    const OrderFulfillmentAvailability availability =
        orderFulfillmentAvailability(m_order, m_canFulfill);
    const ColorScheme &colors = appliedTheme().colors();

    for (qsizetype index = 0; index < m_groups.size(); ++index) {
        const OrderFulfillmentGroup &group = m_groups.at(index);
        auto *card = new QFrame(this);
        card->setObjectName(u"fulfillmentGroupCard"_s);
        card->setProperty("card", true);
        auto *column = new QVBoxLayout(card);
        column->setContentsMargins(16, 12, 16, 12);
        column->setSpacing(4);
        QLabel *heading = plainLabel(u"Fulfill from: "_s + group.locationName(), card);
        heading->setObjectName(u"fulfillmentGroupHeading"_s);
        heading->setProperty("textStyle", u"titleSmall"_s);
        column->addWidget(heading);
        m_headings.append(heading);
        for (const LineItemModel &line : group.lines) {
            QLabel *row = plainLabel(fulfillmentGroupLineText(line), card);
            row->setObjectName(u"fulfillmentGroupLine"_s);
            row->setProperty("textStyle", u"bodyMedium"_s);
            row->setWordWrap(true);
            column->addWidget(row);
        }

        QPushButton *fulfill = nullptr;
        QPushButton *change = nullptr;
        const bool outstanding = !group.outstandingLines().isEmpty();
        if (availability.canAct && outstanding) {
            auto *actions = new QHBoxLayout;
            actions->setContentsMargins(0, 8, 0, 0);
            actions->setSpacing(8);
            if (availability.canFulfillHere && m_onFulfill) {
                fulfill = makeButton(ButtonKind::filled,
                                     lineIcon(LineIcon::localShipping, colors.onPrimary),
                                     u"Fulfill these items"_s, card);
                fulfill->setObjectName(u"fulfillGroupButton"_s);
                connect(fulfill, &QPushButton::clicked, this,
                        [this, index] { fulfillGroup(static_cast<int>(index)); });
                actions->addWidget(fulfill);
            }
            if (availability.canMove) {
                change = makeButton(ButtonKind::outlined,
                                    lineIcon(LineIcon::place, colors.primary, colors.outline),
                                    u"Change fulfillment location"_s, card);
                change->setObjectName(u"changeGroupLocationButton"_s);
                connect(change, &QPushButton::clicked, this,
                        [this, index] { changeGroupLocation(static_cast<int>(index)); });
                actions->addWidget(change);
            }
            actions->addStretch(1);
            column->addLayout(actions);
        }
        m_fulfillButtons.append(fulfill);
        m_changeButtons.append(change);
        m_cards->addWidget(card);
    }
    m_notice->setVisible(availability.showsServerNotice);
    refreshBusy();
}

void OrderFulfillmentGroups::refreshBusy()
{
    m_busyBar->setVisible(m_busy);
    for (QPushButton *button : m_fulfillButtons + m_changeButtons) {
        if (button)
            button->setEnabled(!m_busy);
    }
}

void OrderFulfillmentGroups::fulfillGroup(int index)
{
    if (index < 0 || index >= m_groups.size() || !m_onFulfill)
        return;
    const OrderFulfillmentGroup group = m_groups.at(index);
    FulfillLines onFulfill = m_onFulfill;
    runAction(
        [onFulfill, group]() { return onFulfill(group.outstandingLines(), group.locationName()); });
}

void OrderFulfillmentGroups::changeGroupLocation(int index)
{
    if (index < 0 || index >= m_groups.size())
        return;
    const QList<LineItemModel> lines = m_groups.at(index).outstandingLines();
    QPointer<OrderFulfillmentGroups> self(this);
    runAction([self, lines]() -> QCoro::Task<bool> {
        if (!self)
            co_return false;
        auto changing = self->changeLocation(lines);
        co_return co_await std::move(changing);
    });
}

void OrderFulfillmentGroups::runAction(std::function<QCoro::Task<bool>()> action)
{
    if (m_busy)
        return;
    m_busy = true;
    refreshBusy();
    m_tasks.start(runActionTask(std::move(action)), u"[Orders] fulfillment group action"_s);
}

QCoro::Task<> OrderFulfillmentGroups::runActionTask(std::function<QCoro::Task<bool>()> action)
{
    const TaskScope::Token open = m_tasks.token();
    bool done = false;
    std::exception_ptr failure;
    try {
        auto running = action();
        done = co_await std::move(running);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!open)
        co_return;
    if (failure) {
        SnackBar::show(this, u"Fulfillment failed: "_s + describe(failure));
    } else if (done) {
        SnackBar::show(this, u"Fulfillment updated"_s);
        m_busy = false;
        refreshBusy();
        Q_EMIT changed();
        co_return;
    }
    m_busy = false;
    refreshBusy();
}

QCoro::Task<bool> OrderFulfillmentGroups::changeLocation(QList<LineItemModel> lines)
{
    if (lines.isEmpty())
        co_return false;
    const TaskScope::Token open = m_tasks.token();
    const OrderModel order = m_order;
    ProviderContainer &container = m_container;
    auto choosing = chooseFulfillmentLocation(this, container, order, lines.front().locationId());
    const std::optional<LocationModel> location = co_await std::move(choosing);
    if (!location || !open)
        co_return false;
    const auto actions = container.read(orderFulfillmentActionsProvider);
    auto moving = actions->moveReservation(order, lines, *location);
    co_await std::move(moving);
    co_return true;
}

} // namespace kelvra

#include "moc_order_fulfillment_groups.cpp"
