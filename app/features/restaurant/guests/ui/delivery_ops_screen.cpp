#include "features/restaurant/guests/ui/delivery_ops_screen.h"

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/common/ui/service_board_list.h"
#include "features/restaurant/common/ui/service_board_parts.h"
#include "features/restaurant/guests/state/delivery_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/held_dialog.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QColor deliveryColorFor(const QString &status)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (status == u"delivered"_s)
        return colors.tertiary;
    if (status == u"failed"_s)
        return colors.error;
    if (status == u"picked_up"_s || status == u"in_transit"_s || status == u"arrived"_s)
        return colors.primary;
    return colors.outline;
}

LineIcon iconFor(const QString &status)
{
    if (status == u"delivered"_s)
        return LineIcon::checkCircle;
    if (status == u"failed"_s)
        return LineIcon::error;
    if (status == u"picked_up"_s)
        return LineIcon::shoppingBag;
    if (status == u"in_transit"_s)
        return LineIcon::localShipping;
    if (status == u"arrived"_s)
        return LineIcon::place;
    return LineIcon::schedule;
}

ServiceBoardStep buttonOf(DeliveryStep step)
{
    switch (step) {
    case DeliveryStep::pickedUp:
        return {u"Picked Up"_s, ButtonKind::outlined, LineIcon::shoppingBag, int(step)};
    case DeliveryStep::inTransit:
        return {u"In Transit"_s, ButtonKind::outlined, LineIcon::localShipping, int(step)};
    case DeliveryStep::arrived:
        return {u"Arrived"_s, ButtonKind::outlined, LineIcon::place, int(step)};
    case DeliveryStep::delivered:
        return {u"Delivered"_s, ButtonKind::filled, LineIcon::check, int(step)};
    case DeliveryStep::failed:
        break;
    }
    return {u"Failed"_s, ButtonKind::text, LineIcon::close, int(step), true};
}

// The steps offered for a status, as the buttons show them.
QList<ServiceBoardStep> actionsFor(const QString &status)
{
    QList<ServiceBoardStep> out;
    for (DeliveryStep step : deliveryStepsFor(status))
        out.append(buttonOf(step));
    return out;
}

QList<ServiceBoardRow> deliveryRows(const QList<DeliveryRecord> &deliveries)
{
    QList<ServiceBoardRow> rows;
    rows.reserve(deliveries.size());
    for (const DeliveryRecord &delivery : deliveries) {
        ServiceBoardRow row;
        row.id = delivery.id;
        row.icon = iconFor(delivery.status);
        row.iconColor = deliveryColorFor(delivery.status);
        row.title = u"Order #"_s + delivery.orderNumber;
        row.chip = deliveryStatusLabel(delivery.status);
        row.chipColor = row.iconColor;
        row.lines = {delivery.address, u"Driver: "_s + delivery.driver};
        row.steps = actionsFor(delivery.status);
        rows.append(std::move(row));
    }
    return rows;
}

QList<ServiceBoardRow> driverRows(const QList<DeliveryDriver> &drivers)
{
    const ColorScheme &colors = appliedTheme().colors();
    QList<ServiceBoardRow> rows;
    for (const DeliveryDriver &driver : drivers) {
        ServiceBoardRow row;
        row.avatarFill = driver.isAvailable() ? colors.primary : colors.surfaceContainerHighest;
        row.avatarIconColor = driver.isAvailable() ? colors.onPrimary : colors.onSurfaceVariant;
        row.title = driver.name;
        QStringList parts{driver.status};
        if (driver.vehicle)
            parts.append(*driver.vehicle);
        row.lines = {parts.join(u" · "_s)};
        rows.append(std::move(row));
    }
    return rows;
}

QList<ServiceBoardRow> zoneRows(const QList<DeliveryZone> &zones)
{
    const ColorScheme &colors = appliedTheme().colors();
    QList<ServiceBoardRow> rows;
    for (const DeliveryZone &zone : zones) {
        ServiceBoardRow row;
        row.icon = LineIcon::place;
        row.iconColor = colors.primary;
        row.title = zone.name;
        QStringList parts{u"Fee: "_s + zone.fee};
        if (zone.minimumOrder)
            parts.append(u"Min: "_s + *zone.minimumOrder);
        row.lines = {parts.join(u" · "_s)};
        rows.append(std::move(row));
    }
    return rows;
}

} // namespace

DeliveryTabRows deliveryTabRows(const DeliveryState &state)
{
    return {deliveryRows(state.deliveries), driverRows(state.drivers), zoneRows(state.zones)};
}

DeliveryFailDialog::DeliveryFailDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"deliveryFailDialog"_s);
    setWindowTitle(u"Mark as failed"_s);
    auto *column = new QVBoxLayout(this);
    column->addWidget(styledPlainLabel(u"Mark as failed"_s, u"titleLarge"_s, this));
    auto *form = new QFormLayout;
    m_reason = new QLineEdit(this);
    m_reason->setObjectName(u"deliveryFailReason"_s);
    form->addRow(plainLabel(u"Reason"_s, this), m_reason);
    column->addLayout(form);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    QPushButton *cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    cancel->setObjectName(u"deliveryFailCancel"_s);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    m_confirm = makeButton(ButtonKind::filled, u"Mark Failed"_s, this);
    m_confirm->setObjectName(u"deliveryFailConfirm"_s);
    const ColorScheme &colors = appliedTheme().colors();
    m_confirm->setStyleSheet(u"QPushButton { background: %1; color: %2; }"_s.arg(
        colors.error.name(), colors.onError.name()));
    connect(m_confirm, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(cancel);
    buttons->addWidget(m_confirm);
    column->addLayout(buttons);
}

DeliveryOpsScreen::DeliveryOpsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"DeliveryOpsScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = addServiceBoardHeader(this, column, u"deliveryOps"_s, u"Delivery Ops"_s,
                                     {u"Deliveries"_s, u"Drivers"_s, u"Zones"_s});
    connect(m_header.refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(holder()->load(), u"delivery load"_s); });
    connect(m_header.error->closeButton(), &QToolButton::clicked, this,
            [this] { holder()->clearError(); });
    m_pages = makeServiceBoardPages(
        m_header.tabs,
        {{u"deliveryOpsDeliveries"_s, u"No deliveries"_s},
         {u"deliveryOpsDrivers"_s, u"No drivers"_s},
         {u"deliveryOpsZones"_s, u"No zones configured"_s}},
        this, [this](const QString &id, int code) { runStep(id, code); }, this);
    column->addWidget(m_pages.stack, 1);

    m_state = m_container.listen(
        deliveryProvider, [this](const DeliveryState *, const DeliveryState &) { present(); });
    present();
    loadSoon(this, WhenHidden::load,
             [this] { m_tasks.start(holder()->load(), u"delivery load"_s); });
}

DeliveryOpsScreen::~DeliveryOpsScreen()
{
    m_tasks.end();
    m_state.close();
}

std::shared_ptr<DeliveryNotifier> DeliveryOpsScreen::holder() const
{
    return m_container.notifier(deliveryProvider);
}

QRect DeliveryOpsScreen::stepRect(int row, const QString &label) const
{
    return ServiceBoardDelegate::stepRect(list(deliveriesTab), row, label);
}

void DeliveryOpsScreen::present()
{
    const DeliveryState state = m_container.read(deliveryProvider);
    showServiceBoardState(m_header, state.isLoading, state.error);
    m_header.figures->setFigures({{{state.stats.activeText(state.deliveries.size()), u"Active"_s},
                                   {state.stats.completedTodayText(), u"Completed today"_s},
                                   {state.stats.averageTimeText(), u"Avg time"_s}}});
    DeliveryTabRows rows = deliveryTabRows(state);
    m_pages.setRows(deliveriesTab, std::move(rows.deliveries));
    m_pages.setRows(driversTab, std::move(rows.drivers));
    m_pages.setRows(zonesTab, std::move(rows.zones));
}

void DeliveryOpsScreen::runStep(const QString &id, int code)
{
    const std::shared_ptr<DeliveryNotifier> held = holder();
    switch (DeliveryStep(code)) {
    case DeliveryStep::pickedUp:
        m_tasks.start(held->markPickedUp(id), u"delivery step"_s);
        return;
    case DeliveryStep::inTransit:
        m_tasks.start(held->markInTransit(id), u"delivery step"_s);
        return;
    case DeliveryStep::arrived:
        m_tasks.start(held->markArrived(id), u"delivery step"_s);
        return;
    case DeliveryStep::delivered:
        m_tasks.start(held->markDelivered(id), u"delivery step"_s);
        return;
    case DeliveryStep::failed:
        break;
    }
    const auto failing = [](QPointer<DeliveryOpsScreen> screen, QString id) -> QCoro::Task<> {
        HeldDialog dialog(new DeliveryFailDialog(screen));
        const int result = co_await showModal(dialog.get());
        if (!screen || !dialog || result != QDialog::Accepted)
            co_return;
        // A blank reason sends nothing and shows nothing.
        const std::optional<QString> reason = deliveryFailReason(dialog->reasonField()->text());
        if (reason)
            co_await screen->holder()->markFailed(id, *reason);
    };
    m_tasks.start(failing(QPointer<DeliveryOpsScreen>(this), id), u"delivery fail"_s);
}

} // namespace kelvra

#include "moc_delivery_ops_screen.cpp"
