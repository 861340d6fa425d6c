#include "features/restaurant/orders/ui/restaurant_customer_row.h"

#include "features/restaurant/orders/state/order_entry_state.h"
#include "features/restaurant/orders/state/restaurant_customer_name.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/restaurant_customer_picker.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QMouseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QIcon customerRowIcon(LineIcon icon)
{
    const ColorScheme &colors = appliedTheme().colors();
    return lineIcon(icon, colors.primary, colors.outline);
}

} // namespace

RestaurantCustomerRow::RestaurantCustomerRow(TableOrderScreen &screen, QWidget *parent)
    : QWidget(parent)
    , m_screen(screen)
{
    setObjectName(u"orderCustomerRow"_s);
    setCursor(Qt::PointingHandCursor);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(16, 4, 8, 4);
    row->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::person, appliedTheme().colors().onSurfaceVariant, 24,
                                   devicePixelRatioF()));
    row->addWidget(icon);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    m_title = plainLabel(QString(), this);
    m_title->setObjectName(u"orderCustomerTitle"_s);
    m_title->setProperty("textStyle", u"bodyLarge"_s);
    m_title->setWordWrap(true);
    m_title->setMaximumHeight(m_title->fontMetrics().lineSpacing() * 2 + 2);
    texts->addWidget(m_title);
    m_subtitle = plainLabel(QString(), this);
    m_subtitle->setObjectName(u"orderCustomerSubtitle"_s);
    m_subtitle->setProperty("textStyle", u"bodySmall"_s);
    m_subtitle->setProperty("muted", true);
    texts->addWidget(m_subtitle);
    row->addLayout(texts, 1);
    m_select = new QToolButton(this);
    m_select->setObjectName(u"orderCustomerSelect"_s);
    m_select->setIcon(customerRowIcon(LineIcon::search));
    m_select->setAutoRaise(true);
    row->addWidget(m_select);
    m_remove = new QToolButton(this);
    m_remove->setObjectName(u"orderCustomerRemove"_s);
    m_remove->setIcon(customerRowIcon(LineIcon::close));
    m_remove->setToolTip(u"Remove customer"_s);
    m_remove->setAutoRaise(true);
    row->addWidget(m_remove);
    connect(m_select, &QToolButton::clicked, this,
            [this] { m_tasks.start(selectCustomer(), u"[Restaurant] select customer"_s); });
    connect(m_remove, &QToolButton::clicked, this,
            [this] { m_tasks.start(removeCustomer(), u"[Restaurant] remove customer"_s); });
    refresh();
}

void RestaurantCustomerRow::refresh()
{
    m_facts = restaurantCustomerRowFacts(m_screen.state());
    m_title->setText(m_facts.title);
    m_subtitle->setText(m_facts.subtitle.value_or(QString()));
    m_subtitle->setVisible(m_facts.subtitle.has_value());
    m_select->setToolTip(m_facts.selectTooltip);
    m_select->setEnabled(m_facts.enabled);
    m_remove->setVisible(m_facts.showsRemove);
    m_remove->setEnabled(m_facts.enabled);
}

void RestaurantCustomerRow::mouseReleaseEvent(QMouseEvent *event)
{
    QWidget::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_facts.enabled)
        m_tasks.start(selectCustomer(), u"[Restaurant] select customer"_s);
}

QCoro::Task<> RestaurantCustomerRow::selectCustomer()
{
    if (!restaurantCustomerRowFacts(m_screen.state()).enabled)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    TableOrderScreen &screen = m_screen;
    // The row is built again on every change of the pane; the screen outlives the picker's
    // wait only while it is shown.
    QPointer<TableOrderScreen> shown(&screen);
    ProviderContainer &container = screen.container();
    auto picking = pickRestaurantCustomer(screen.window(), container, QString());
    const std::optional<RestaurantCustomerRecord> customer = co_await std::move(picking);
    if (!customer || !shown)
        co_return;
    OrderEntryState &state = shown->state();
    if (!state.order()) {
        state.setDraftCustomer(*customer);
        if (!state.usesTable() && state.serviceDetails())
            state.setServiceDetails(serviceDetailsWithCustomer(*state.serviceDetails(), *customer));
        if (open)
            refresh();
        co_return;
    }
    auto linking = container.notifier(currentOrderProvider)->setCustomer(customer->id);
    co_await std::move(linking);
}

QCoro::Task<> RestaurantCustomerRow::removeCustomer()
{
    if (!restaurantCustomerRowFacts(m_screen.state()).enabled)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    OrderEntryState &state = m_screen.state();
    if (!state.order()) {
        state.setDraftCustomer(std::nullopt);
        if (open)
            refresh();
        co_return;
    }
    auto unlinking = m_screen.container().notifier(currentOrderProvider)->setCustomer(std::nullopt);
    co_await std::move(unlinking);
}

} // namespace kelvra

#include "moc_restaurant_customer_row.cpp"
