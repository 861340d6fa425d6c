#include "features/orders/ui/orders_filter_bar.h"

#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/selected_location_notifier.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QString ordersPillDay(const QDate &day)
{
    return QLocale::c().toString(day, u"MMM d"_s);
}

QString ordersChipStyle(bool selected)
{
    const ColorScheme &colors = appliedTheme().colors();
    if (selected) {
        return u"QToolButton { background: %1; color: %2; border: 1px solid %1;"
               " border-radius: 16px; padding: 4px 12px; font-weight: 600; }"_s.arg(
                   colors.primary.name(), colors.onPrimary.name());
    }
    return u"QToolButton { background: transparent; color: %1; border: 1px solid %2;"
           " border-radius: 16px; padding: 4px 12px; }"_s.arg(colors.onSurface.name(),
                                                              colors.outline.name());
}

QWidget *ordersPill(LineIcon icon, QWidget *control, QWidget *parent,
                    QList<std::pair<QLabel *, LineIcon>> &marks)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *pill = new QWidget(parent);
    pill->setObjectName(u"ordersPill"_s);
    auto *row = new QHBoxLayout(pill);
    row->setContentsMargins(4, 0, 0, 0);
    row->setSpacing(4);
    auto *mark = new QLabel(pill);
    mark->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 18, pill->devicePixelRatioF()));
    row->addWidget(mark);
    marks.append({mark, icon});
    control->setParent(pill);
    row->addWidget(control);
    return pill;
}

QComboBox *ordersPillBox(const QString &objectName, const QStringList &labels, QWidget *parent)
{
    auto *box = new QComboBox(parent);
    box->setObjectName(objectName);
    box->addItems(labels);
    box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    return box;
}

} // namespace

QString ordersDatePillLabel(const std::optional<QDateTime> &start,
                            const std::optional<QDateTime> &end)
{
    if (!start && !end)
        return u"Date"_s;
    const QString first = start ? ordersPillDay(start->toLocalTime().date()) : u"…"_s;
    const QString last = end ? ordersPillDay(end->toLocalTime().date()) : u"…"_s;
    if (start && end && start->toLocalTime().date() == end->toLocalTime().date())
        return first;
    return first + u" – "_s + last;
}

OrdersFilterBar::OrdersFilterBar(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"ordersFilterBar"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 4, 12, 4);
    column->setSpacing(8);

    m_search = new QLineEdit(this);
    m_search->setObjectName(u"ordersSearch"_s);
    m_search->setPlaceholderText(u"Search orders by number or customer…"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_search->setClearButtonEnabled(true);
    column->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!m_syncing)
            holder()->search(text);
    });

    auto *strip = new QScrollArea(this);
    strip->setObjectName(u"ordersFilterStrip"_s);
    strip->setFrameShape(QFrame::NoFrame);
    strip->setWidgetResizable(true);
    strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    auto *rowWidget = new QWidget(strip);
    auto *row = new QHBoxLayout(rowWidget);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(8);
    const struct {
        OrderChannelFilter channel;
        QString label;
        LineIcon icon;
    } chips[] = {
        {OrderChannelFilter::all, u"All"_s, LineIcon::longReceipt},
        {OrderChannelFilter::inStore, u"In-store"_s, LineIcon::pointOfSale},
        {OrderChannelFilter::online, u"Online"_s, LineIcon::globe},
        {OrderChannelFilter::queue, u"Fulfillment queue"_s, LineIcon::localShipping},
    };
    for (const auto &chip : chips) {
        auto *button = new QToolButton(rowWidget);
        button->setObjectName(u"ordersChannelChip"_s);
        button->setText(chip.label);
        m_iconButtons.append({button, chip.icon});
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setCheckable(true);
        button->setCursor(Qt::PointingHandCursor);
        const OrderChannelFilter channel = chip.channel;
        connect(button, &QToolButton::clicked, this, [this, channel] {
            if (!m_syncing)
                holder()->setChannel(channel);
        });
        m_chips.insert(chip.channel, button);
        row->addWidget(button);
    }

    m_payment =
        ordersPillBox(u"ordersPaymentPill"_s,
                      {u"Any"_s, u"Paid"_s, u"Partial"_s, u"Pending"_s, u"Refunded"_s}, rowWidget);
    row->addWidget(ordersPill(LineIcon::payments, m_payment, rowWidget, m_pillMarks));
    connect(m_payment, &QComboBox::activated, this,
            [this](int index) { holder()->setPayment(PaymentFilter(index)); });

    m_paymentType = ordersPillBox(
        u"ordersPaymentTypePill"_s,
        {u"Any"_s, u"Cash"_s, u"Card"_s, u"Transfer"_s, u"Gift card"_s, u"Store credit"_s},
        rowWidget);
    row->addWidget(ordersPill(LineIcon::creditCard, m_paymentType, rowWidget, m_pillMarks));
    connect(m_paymentType, &QComboBox::activated, this,
            [this](int index) { holder()->setPaymentType(PaymentTypeFilter(index)); });

    auto *datePill = new QWidget(rowWidget);
    auto *dateRow = new QHBoxLayout(datePill);
    dateRow->setContentsMargins(0, 0, 0, 0);
    dateRow->setSpacing(0);
    m_date = new QToolButton(datePill);
    m_date->setObjectName(u"ordersDatePill"_s);
    m_iconButtons.append({m_date, LineIcon::dateRange});
    m_date->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    dateRow->addWidget(m_date);
    m_dateClear = new QToolButton(datePill);
    m_dateClear->setObjectName(u"ordersDateClear"_s);
    m_iconButtons.append({m_dateClear, LineIcon::close});
    m_dateClear->setAutoRaise(true);
    m_dateClear->setToolTip(u"Clear dates"_s);
    dateRow->addWidget(m_dateClear);
    row->addWidget(datePill);
    connect(m_date, &QToolButton::clicked, this,
            [this] { m_tasks.start(pickDates(), u"orders date range"_s); });
    connect(m_dateClear, &QToolButton::clicked, this,
            [this] { holder()->setDateRange(std::nullopt, std::nullopt); });

    m_fulfillment = ordersPillBox(
        u"ordersFulfillmentPill"_s,
        {u"Any"_s, u"Unfulfilled"_s, u"Partial"_s, u"Fulfilled"_s, u"Restocked"_s}, rowWidget);
    m_fulfillmentPill = ordersPill(LineIcon::localShipping, m_fulfillment, rowWidget, m_pillMarks);
    row->addWidget(m_fulfillmentPill);
    connect(m_fulfillment, &QComboBox::activated, this,
            [this](int index) { holder()->setFulfillment(FulfillmentFilter(index)); });

    m_outstanding = new QLabel(u"Outstanding"_s, rowWidget);
    m_outstanding->setObjectName(u"ordersOutstandingTag"_s);
    m_outstanding->setTextFormat(Qt::PlainText);
    m_outstanding->setStyleSheet(
        u"QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 10px; }"_s.arg(
            colors.onSecondaryContainer.name(), colors.secondaryContainer.name()));
    row->addWidget(m_outstanding);
    row->addStretch(1);
    strip->setWidget(rowWidget);
    strip->setFixedHeight(rowWidget->sizeHint().height() + 14);
    column->addWidget(strip);

    m_location = new QWidget(this);
    m_location->setObjectName(u"ordersLocationFilter"_s);
    auto *locationColumn = new QVBoxLayout(m_location);
    locationColumn->setContentsMargins(0, 0, 0, 0);
    locationColumn->setSpacing(4);
    auto *locationLabel = new QLabel(u"Assigned fulfillment location"_s, m_location);
    locationLabel->setProperty("muted", true);
    locationColumn->addWidget(locationLabel);
    m_locationBox = new QComboBox(m_location);
    m_locationBox->setObjectName(u"ordersLocationBox"_s);
    locationColumn->addWidget(m_locationBox);
    m_locationBusy = new QProgressBar(m_location);
    m_locationBusy->setRange(0, 0);
    m_locationBusy->setTextVisible(false);
    m_locationBusy->setFixedHeight(3);
    locationColumn->addWidget(m_locationBusy);
    auto *errorRow = new QHBoxLayout;
    m_locationError = new QLabel(m_location);
    m_locationError->setTextFormat(Qt::PlainText);
    m_locationError->setWordWrap(true);
    errorRow->addWidget(m_locationError, 1);
    m_locationRetry = makeButton(ButtonKind::text, u"Retry"_s, m_location);
    errorRow->addWidget(m_locationRetry);
    locationColumn->addLayout(errorRow);
    column->addWidget(m_location);
    m_location->hide();
    connect(m_locationBox, &QComboBox::activated, this, [this](int index) {
        const QVariant id = m_locationBox->itemData(index);
        holder()->setFulfillmentLocation(id.isValid() ? std::optional<QString>(id.toString())
                                                      : std::nullopt);
    });
    connect(m_locationRetry, &QPushButton::clicked, this,
            [this] { m_container.invalidate(locationsProvider); });
}

void OrdersFilterBar::redrawInTheme()
{
    const ColorScheme &colors = appliedTheme().colors();
    for (const auto &[button, icon] : m_iconButtons) {
        const bool selected = button->property("selected").toBool();
        button->setIcon(lineIcon(icon, selected ? colors.onPrimary : colors.onSurface));
        if (button != m_dateClear)
            button->setStyleSheet(ordersChipStyle(selected));
    }
    for (const auto &[mark, icon] : m_pillMarks)
        mark->setPixmap(lineIconPixmap(icon, colors.onSurfaceVariant, 18, devicePixelRatioF()));
    m_outstanding->setStyleSheet(
        u"QLabel { color: %1; background: %2; border-radius: 12px; padding: 4px 10px; }"_s.arg(
            colors.onSecondaryContainer.name(), colors.secondaryContainer.name()));
}

OrdersFilterBar::~OrdersFilterBar()
{
    m_locations.close();
}

std::shared_ptr<OrdersNotifier> OrdersFilterBar::holder() const
{
    return m_container.notifier(ordersStateProvider);
}

void OrdersFilterBar::sync(const OrdersState &state, bool canFulfill)
{
    m_syncing = true;
    // The list outlives the screen: a page opened again shows the search it is filtered by.
    if (const QString query = state.searchQuery.value_or(QString()); m_search->text() != query)
        m_search->setText(query);
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        const bool selected = it.key() == state.channel;
        it.value()->setChecked(selected);
        it.value()->setProperty("selected", selected);
    }
    redrawInTheme();
    m_chips.value(OrderChannelFilter::queue)->setVisible(canFulfill);
    m_payment->setCurrentIndex(int(state.payment));
    m_paymentType->setCurrentIndex(int(state.paymentType));
    m_fulfillment->setCurrentIndex(int(state.fulfillment));
    const bool onlineOrQueue = state.excludePosClientSide();
    m_fulfillmentPill->setVisible(onlineOrQueue);
    m_fulfillment->setEnabled(state.channel != OrderChannelFilter::queue);
    m_outstanding->setVisible(state.channel == OrderChannelFilter::queue);
    m_date->setText(ordersDatePillLabel(state.startDate, state.endDate));
    m_dateClear->setVisible(state.startDate || state.endDate);
    m_syncing = false;

    const bool showLocation =
        state.channel == OrderChannelFilter::queue && state.supportsLocationFulfillment;
    m_locationId = state.fulfillmentLocationId;
    if (showLocation != m_showLocation) {
        m_showLocation = showLocation;
        m_location->setVisible(showLocation);
        if (showLocation) {
            m_locations = m_container.listen(
                locationsProvider,
                [this](const AsyncValue<QList<LocationModel>> *,
                       const AsyncValue<QList<LocationModel>> &) { syncLocations(); });
        } else {
            m_locations.close();
        }
    }
    if (showLocation)
        syncLocations();
}

void OrdersFilterBar::syncLocations()
{
    const AsyncValue<QList<LocationModel>> value = m_container.read(locationsProvider);
    const QList<LocationModel> *locations = value.valueOrNull();
    const bool failed = value.hasError() && !locations;
    m_locationBusy->setVisible(!locations && !failed);
    m_locationBox->setVisible(locations != nullptr);
    m_locationError->setVisible(failed);
    m_locationRetry->setVisible(failed);
    if (failed)
        m_locationError->setText(u"Could not load fulfillment locations: "_s +
                                 describe(value.error()));
    if (!locations)
        return;
    const QSignalBlocker blocker(m_locationBox);
    m_locationBox->clear();
    m_locationBox->addItem(u"All locations"_s);
    bool known = false;
    for (const LocationModel &location : *locations)
        known = known || (m_locationId && location.id() == *m_locationId);
    if (m_locationId && !known)
        m_locationBox->addItem(u"Previously selected location"_s, *m_locationId);
    for (const LocationModel &location : *locations)
        m_locationBox->addItem(location.name(), location.id());
    const int selected = m_locationId ? m_locationBox->findData(*m_locationId) : 0;
    m_locationBox->setCurrentIndex(std::max(0, selected));
}

QCoro::Task<> OrdersFilterBar::pickDates()
{
    QPointer<OrdersFilterBar> self(this);
    const OrdersState &current = holder()->state();
    const QDateTime now = m_container.read(clockProvider)->now().toLocalTime();
    QDate start = now.addDays(-7).date();
    QDate end = now.date();
    if (current.startDate && current.endDate) {
        start = current.startDate->toLocalTime().date();
        end = current.endDate->toLocalTime().date();
    }
    const int year = now.date().year();
    auto *dialog =
        new DateRangeDialog(QDate(year - 5, 1, 1), QDate(year + 1, 12, 31), start, end, this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QPointer<DateRangeDialog> guard(dialog);
    auto shown = showModal(dialog);
    const int result = co_await std::move(shown);
    if (!self || !guard || result != QDialog::Accepted)
        co_return;
    holder()->setDateRange(guard->startDay().startOfDay(), guard->endDay().startOfDay());
}

} // namespace kelvra

#include "moc_orders_filter_bar.cpp"
