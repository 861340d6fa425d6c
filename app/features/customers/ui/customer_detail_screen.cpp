#include "features/customers/ui/customer_detail_screen.h"

#include "features/customers/state/customer_admin_provider.h"
#include "features/customers/ui/customer_insurance_policies_panel.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/text_utils.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/orders/order_details_sheet_opener.h"
#include "ui_common/orders/order_list_tile.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kCustomerDetailLabelWidth = 100;
constexpr int kCustomerDetailCardGap = 16;

QLabel *customerDetailLabel(const QString &text, QWidget *parent, const QString &style = {},
                            bool muted = false)
{
    QLabel *label = plainLabel(text, parent);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    if (muted)
        label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

LineIcon customerDetailTransactionIcon(LoyaltyTransactionIcon kind)
{
    switch (kind) {
    case LoyaltyTransactionIcon::plusCircle:
        return LineIcon::addCircle;
    case LoyaltyTransactionIcon::gift:
        return LineIcon::giftCard;
    case LoyaltyTransactionIcon::hourglass:
        return LineIcon::hourglass;
    case LoyaltyTransactionIcon::undo:
        return LineIcon::undo;
    case LoyaltyTransactionIcon::sliders:
        return LineIcon::tune;
    case LoyaltyTransactionIcon::star:
        return LineIcon::star;
    }
    return LineIcon::star;
}

QLabel *customerDetailIcon(LineIcon icon, const QColor &color, int size, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent->devicePixelRatioF()));
    label->setFixedSize(size, size);
    return label;
}

} // namespace

CustomerDetailScreen::CustomerDetailScreen(ProviderContainer &container, Router &router,
                                           QString customerId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_customerId(std::move(customerId))
    , m_controller(std::make_unique<CustomerDetailController>(container, m_customerId))
{
    setObjectName(u"customerDetailScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *header = new AppBar(this);
    m_back = header->addButton(
        {.objectName = u"customerDetailBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    connect(m_back, &QToolButton::clicked, this, &CustomerDetailScreen::back);
    m_title = header->addTitle(u"Customer"_s);
    m_title->setObjectName(u"customerDetailTitle"_s);
    m_refresh = header->addButton({.objectName = u"customerDetailRefresh"_s,
                                   .icon = LineIcon::refresh,
                                   .toolTip = u"Refresh"_s,
                                   .mutedWhenDisabled = true});
    {
        auto *ringLayout = new QHBoxLayout(m_refresh);
        ringLayout->setContentsMargins(0, 0, 0, 0);
        m_refreshRing = new ProgressRing(18, 2.0, QColor(), m_refresh);
        m_refreshRing->setObjectName(u"customerDetailRefreshing"_s);
        ringLayout->addWidget(m_refreshRing, 0, Qt::AlignCenter);
        m_refreshRing->hide();
    }
    connect(m_refresh, &QToolButton::clicked, this, &CustomerDetailScreen::refresh);
    const bool editorBuilt =
        container.read(builtScreensProvider).contains(u"CustomerEditorScreen"_s);
    if (editorBuilt) {
        m_edit =
            makeButton(ButtonKind::text, lineIcon(LineIcon::edit, appliedTheme().colors().primary),
                       u"Edit"_s, header);
        m_edit->setObjectName(u"customerDetailEdit"_s);
        m_edit->hide();
        header->addWidget(m_edit);
        connect(m_edit, &QPushButton::clicked, this, [this] {
            if (m_router)
                m_router->push(AppRoutes::customerEditor(m_customerId));
        });
    }
    header->addSpacing(8);
    layout->addWidget(header);
    layout->addWidget(divider(this));

    m_body = new QStackedWidget(this);
    m_body->setObjectName(u"customerDetailBody"_s);

    m_loadingPage = new QWidget(m_body);
    {
        auto *column = new QVBoxLayout(m_loadingPage);
        column->addWidget(new ProgressRing(36, 3.0, QColor(), m_loadingPage), 0, Qt::AlignCenter);
    }
    m_body->addWidget(m_loadingPage);

    m_errorPage = new QWidget(m_body);
    {
        auto *column = new QVBoxLayout(m_errorPage);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(12);
        column->addStretch(1);
        column->addWidget(
            customerDetailIcon(LineIcon::error, appliedTheme().colors().error, 48, m_errorPage), 0,
            Qt::AlignHCenter);
        m_errorText = customerDetailLabel(QString(), m_errorPage);
        m_errorText->setObjectName(u"customerDetailError"_s);
        m_errorText->setAlignment(Qt::AlignCenter);
        column->addWidget(m_errorText);
        m_retry = makeButton(ButtonKind::filled, u"Retry"_s, m_errorPage);
        m_retry->setObjectName(u"customerDetailRetry"_s);
        connect(m_retry, &QPushButton::clicked, this, &CustomerDetailScreen::refresh);
        column->addWidget(m_retry, 0, Qt::AlignHCenter);
        column->addStretch(1);
    }
    m_body->addWidget(m_errorPage);

    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"customerDetailContent"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(new PullToRefreshWatcher(m_scroll), &PullToRefreshWatcher::refreshRequested, this,
            &CustomerDetailScreen::refresh);
    m_body->addWidget(m_scroll);
    layout->addWidget(m_body, 1);

    m_controller->setOnChanged([this] { render(); });
    // Permissions and the store's currency are read as the page is drawn.
    m_auth =
        m_container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            if (!m_controller->state().isLoading)
                rebuildContent();
            render();
        });
    m_controller->start();
    render();
}

CustomerDetailScreen::~CustomerDetailScreen()
{
    m_auth.close();
    // Nothing the load answers after this reaches the page.
    m_controller->setOnChanged({});
}

bool CustomerDetailScreen::showsSpinner() const
{
    return m_body->currentWidget() == m_loadingPage;
}

bool CustomerDetailScreen::showsContent() const
{
    return m_body->currentWidget() == m_scroll;
}

void CustomerDetailScreen::refresh()
{
    m_controller->reload();
}

void CustomerDetailScreen::back()
{
    if (!m_router)
        return;
    if (m_router->canPop())
        m_router->pop();
    else
        m_router->go(u"/backoffice/customers"_s);
}

void CustomerDetailScreen::render()
{
    const CustomerDetailState &state = m_controller->state();
    m_title->setText(state.customer ? state.customer->displayName() : u"Customer"_s);
    m_refresh->setEnabled(!state.isLoading);
    m_refresh->setIcon(state.isLoading
                           ? QIcon()
                           : lineIcon(LineIcon::refresh, appliedTheme().colors().onSurface,
                                      appliedTheme().colors().onSurfaceVariant));
    m_refreshRing->setVisible(state.isLoading);
    if (m_edit)
        m_edit->setVisible(state.customer.has_value() &&
                           m_container.read(canManageCustomersProvider));

    if (state.isLoading) {
        m_body->setCurrentWidget(m_loadingPage);
        return;
    }
    if (state.error) {
        m_errorText->setText(*state.error);
        m_body->setCurrentWidget(m_errorPage);
        return;
    }
    // Drawn again after a load and after every write's answer heard while shown.
    if (m_body->currentWidget() != m_scroll || !m_columns || state.revision != m_shownRevision)
        rebuildContent();
    m_body->setCurrentWidget(m_scroll);
}

void CustomerDetailScreen::rebuildContent()
{
    const CustomerDetailState &state = m_controller->state();
    m_cards.clear();
    m_openLedger = nullptr;
    m_columns = nullptr;
    m_mainColumn = nullptr;
    m_sidebar = nullptr;
    if (!state.customer) {
        delete m_scroll->takeWidget();
        return;
    }
    const QString currency = customerDetailCurrency(m_container.read(sessionContextProvider));

    auto *page = new QWidget;
    page->setObjectName(u"customerDetailPage"_s);
    auto *centre = new QHBoxLayout(page);
    centre->setContentsMargins(16, 16, 16, 24);
    centre->setSpacing(0);
    m_columns = new QWidget(page);
    m_columns->setMaximumWidth(kMaxContentWidth - 32);
    centre->addWidget(m_columns, 1);

    m_mainColumn = new QWidget(m_columns);
    auto *main = new QVBoxLayout(m_mainColumn);
    main->setContentsMargins(0, 0, 0, 0);
    main->setSpacing(kCustomerDetailCardGap);
    buildMainColumn(main, m_mainColumn, *state.customer, currency);
    main->addStretch(1);

    m_sidebar = new QWidget(m_columns);
    auto *side = new QVBoxLayout(m_sidebar);
    side->setContentsMargins(0, 0, 0, 0);
    side->setSpacing(kCustomerDetailCardGap);
    buildSidebar(side, m_sidebar, *state.customer, currency);
    side->addStretch(1);

    auto *columns = new QBoxLayout(QBoxLayout::TopToBottom, m_columns);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(kCustomerDetailCardGap);
    columns->addWidget(m_mainColumn, 2);
    columns->addWidget(m_sidebar, 0);

    // A page drawn again in place keeps where it was scrolled to.
    const bool inPlace = m_body->currentWidget() == m_scroll && m_scroll->widget();
    const int scrolled = m_scroll->verticalScrollBar()->value();
    delete m_scroll->takeWidget();
    m_scroll->setWidget(page);
    m_shownRevision = state.revision;
    arrangeColumns();
    if (inPlace) {
        page->adjustSize();
        m_scroll->verticalScrollBar()->setValue(scrolled);
    }
}

void CustomerDetailScreen::arrangeColumns()
{
    if (!m_columns)
        return;
    // The screen's width: the scroll area may not be laid out yet while it is hidden.
    const int inner = std::min(width(), kMaxContentWidth) - 32;
    m_sideBySide = inner >= kSideBySideWidth;
    auto *columns = static_cast<QBoxLayout *>(m_columns->layout());
    columns->setDirection(m_sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    if (m_sideBySide)
        m_sidebar->setFixedWidth(kSidebarWidth);
    else {
        m_sidebar->setMinimumWidth(0);
        m_sidebar->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    // Stacked, the room left over goes below the sidebar, not between the two.
    columns->setStretchFactor(m_mainColumn, m_sideBySide ? 1 : 0);
    columns->setStretchFactor(m_sidebar, m_sideBySide ? 0 : 1);
    columns->setAlignment(m_sidebar, m_sideBySide ? Qt::AlignTop : Qt::Alignment());
    columns->setAlignment(m_mainColumn, m_sideBySide ? Qt::AlignTop : Qt::Alignment());
}

void CustomerDetailScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeColumns();
}

QFrame *CustomerDetailScreen::sectionCard(QWidget *parent, const QString &title,
                                          QVBoxLayout **column, QWidget *trailing)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    card->setObjectName(u"customerDetailCard"_s);
    card->setAccessibleName(title);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 14, 16, 14);
    layout->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(8);
    QLabel *heading = customerDetailLabel(title, card, u"titleMedium"_s);
    heading->setStyleSheet(u"font-weight: 600;"_s);
    titleRow->addWidget(heading, 1);
    if (trailing) {
        trailing->setParent(card);
        titleRow->addWidget(trailing, 0, Qt::AlignVCenter);
    }
    layout->addLayout(titleRow);
    *column = layout;
    m_cards.append(card);
    return card;
}

void CustomerDetailScreen::addKeyValue(QVBoxLayout *column, QWidget *parent, const QString &label,
                                       const QString &value)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(12);
    QLabel *key = customerDetailLabel(label, parent, u"bodyMedium"_s, true);
    key->setFixedWidth(kCustomerDetailLabelWidth);
    row->addWidget(key, 0, Qt::AlignTop);
    row->addWidget(customerDetailLabel(value, parent, u"bodyMedium"_s), 1);
    column->addLayout(row);
}

void CustomerDetailScreen::addStat(QVBoxLayout *column, QWidget *parent,
                                   const CustomerDetailRow &stat)
{
    auto *row = new QHBoxLayout;
    row->addWidget(customerDetailLabel(stat.label, parent, u"bodyMedium"_s, true), 1);
    QLabel *value = customerDetailLabel(stat.value, parent, u"bodyMedium"_s);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setStyleSheet(stat.emphasised ? u"font-weight: 600; color: %1;"_s.arg(
                                               appliedTheme().colors().error.name())
                                         : u"font-weight: 600;"_s);
    row->addWidget(value);
    column->addLayout(row);
}

void CustomerDetailScreen::buildMainColumn(QVBoxLayout *main, QWidget *parent,
                                           const CustomerModel &customer, const QString &currency)
{
    const CustomerDetailState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    QVBoxLayout *column = nullptr;

    main->addWidget(sectionCard(parent, u"Profile"_s, &column));
    for (const CustomerDetailRow &row : customerProfileRows(customer))
        addKeyValue(column, column->parentWidget(), row.label, row.value);

    if (!state.fieldDefinitions.isEmpty() || !customer.customFields().isEmpty()) {
        main->addWidget(sectionCard(parent, u"Custom fields"_s, &column));
        for (const CustomerDetailRow &row :
             customerCustomFieldRows(state.fieldDefinitions, customer.customFields()))
            addKeyValue(column, column->parentWidget(), row.label, row.value);
    }

    main->addWidget(new CustomerInsurancePoliciesPanel(
        m_container, customer.id(), m_container.read(canManageCustomersProvider), parent));

    const QList<CustomerAddress> &addresses = customer.addresses();
    main->addWidget(sectionCard(parent, u"Addresses (%1)"_s.arg(addresses.size()), &column));
    if (addresses.isEmpty())
        column->addWidget(
            customerDetailLabel(u"No addresses on file."_s, column->parentWidget(), {}, true));
    for (const CustomerAddress &address : addresses) {
        QWidget *card = column->parentWidget();
        auto *tile = new QFrame(card);
        tile->setObjectName(u"customerAddressTile"_s);
        tile->setStyleSheet(u"QFrame#customerAddressTile { border: 1px solid %1;"
                            " border-radius: 8px; }"_s.arg(colors.outlineVariant.name()));
        auto *tileRow = new QHBoxLayout(tile);
        tileRow->setContentsMargins(12, 10, 12, 10);
        tileRow->setSpacing(10);
        tileRow->addWidget(customerDetailIcon(LineIcon::place, colors.onSurfaceVariant, 20, tile),
                           0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        const CustomerAddressLines lines = customerAddressLines(address);
        auto *titleRow = new QHBoxLayout;
        titleRow->setSpacing(8);
        QLabel *title = customerDetailLabel(lines.title, tile, u"bodyMedium"_s);
        title->setStyleSheet(u"font-weight: 700;"_s);
        titleRow->addWidget(title);
        if (address.isDefault())
            titleRow->addWidget(new OrderPill(u"DEFAULT"_s, colors.primary, false, tile));
        titleRow->addStretch(1);
        texts->addLayout(titleRow);
        for (const QString &line : lines.rest)
            texts->addWidget(customerDetailLabel(line, tile, u"bodySmall"_s, true));
        if (hasText(address.phone())) {
            auto *phoneRow = new QHBoxLayout;
            phoneRow->setSpacing(6);
            phoneRow->addWidget(
                customerDetailIcon(LineIcon::telephone, colors.onSurfaceVariant, 14, tile));
            phoneRow->addWidget(customerDetailLabel(*address.phone(), tile, u"bodySmall"_s, true),
                                1);
            texts->addLayout(phoneRow);
        }
        tileRow->addLayout(texts, 1);
        column->addWidget(tile);
    }

    QLabel *shown =
        customerDetailLabel(u"%1 shown"_s.arg(state.orders.size()), nullptr, u"bodySmall"_s, true);
    shown->setObjectName(u"customerOrdersShown"_s);
    main->addWidget(sectionCard(parent, u"Recent orders"_s, &column, shown));
    if (state.orders.isEmpty())
        column->addWidget(
            customerDetailLabel(u"No orders yet."_s, column->parentWidget(), {}, true));
    const Clock &clock = *m_container.read(clockProvider);
    const auto money = customerOrderMoneyFormat(currency);
    auto *orders = new QVBoxLayout;
    orders->setSpacing(8);
    for (const OrderModel &order : state.orders) {
        auto *tile = new OrderListTile(
            order, money,
            [this, order] {
                if (const OrderDetailsSheetOpener open =
                        m_container.read(orderDetailsSheetOpenerProvider))
                    open(this, order);
            },
            clock, column->parentWidget());
        orders->addWidget(tile);
    }
    column->addLayout(orders);

    if (!state.loyaltyTransactions.isEmpty()) {
        QLabel *count = customerDetailLabel(u"%1 shown"_s.arg(state.loyaltyTransactions.size()),
                                            nullptr, u"bodySmall"_s, true);
        main->addWidget(sectionCard(parent, u"Recent loyalty activity"_s, &column, count));
        QWidget *card = column->parentWidget();
        bool first = true;
        for (const LoyaltyTransaction &transaction : state.loyaltyTransactions) {
            if (!first)
                column->addWidget(divider(card));
            first = false;
            auto *row = new QHBoxLayout;
            row->setSpacing(12);
            row->addWidget(customerDetailIcon(
                customerDetailTransactionIcon(loyaltyTransactionIcon(transaction.type)),
                colors.primary, 22, card));
            auto *texts = new QVBoxLayout;
            texts->setSpacing(2);
            texts->addWidget(
                customerDetailLabel(loyaltyTransactionTitle(transaction), card, u"bodyMedium"_s));
            const QString subtitle = loyaltyTransactionSubtitle(transaction);
            if (!subtitle.isEmpty())
                texts->addWidget(customerDetailLabel(subtitle, card, u"bodySmall"_s, true));
            row->addLayout(texts, 1);
            QLabel *points =
                customerDetailLabel(loyaltyTransactionPoints(transaction.points), card);
            points->setObjectName(u"customerLoyaltyPoints"_s);
            points->setWordWrap(false);
            QColor tone = colors.onSurfaceVariant;
            if (loyaltyTransactionTone(transaction.points) == LoyaltyPointsTone::positive)
                tone = material::green700();
            else if (loyaltyTransactionTone(transaction.points) == LoyaltyPointsTone::negative)
                tone = colors.error;
            points->setStyleSheet(u"font-weight: 700; color: %1;"_s.arg(tone.name()));
            row->addWidget(points);
            column->addLayout(row);
        }
    }
}

void CustomerDetailScreen::buildSidebar(QVBoxLayout *side, QWidget *parent,
                                        const CustomerModel &customer, const QString &currency)
{
    const CustomerDetailState &state = m_controller->state();
    const ColorScheme &colors = appliedTheme().colors();
    QVBoxLayout *column = nullptr;

    side->addWidget(sectionCard(parent, u"Lifetime"_s, &column));
    for (const CustomerDetailRow &row : customerLifetimeRows(customer, currency))
        addStat(column, column->parentWidget(), row);

    if (state.loyaltyAccount) {
        const QString tier = customerLoyaltyTierBadge(*state.loyaltyAccount);
        OrderPill *badge =
            tier.isEmpty() ? nullptr : new OrderPill(tier, colors.primary, false, nullptr);
        if (badge)
            badge->setObjectName(u"customerLoyaltyTier"_s);
        side->addWidget(sectionCard(parent, u"Loyalty"_s, &column, badge));
        for (const CustomerDetailRow &row : customerLoyaltyRows(*state.loyaltyAccount))
            addStat(column, column->parentWidget(), row);
    }

    if (state.credit) {
        QPushButton *ledger = nullptr;
        if (m_container.read(builtScreensProvider).contains(u"CustomerCreditScreen"_s)) {
            ledger = makeButton(ButtonKind::text, u"Open ledger"_s, nullptr);
            ledger->setObjectName(u"customerDetailOpenLedger"_s);
            connect(ledger, &QPushButton::clicked, this, [this] {
                if (m_router)
                    m_router->push(AppRoutes::customerDetailsFor(m_customerId) + u"/credit"_s);
            });
            m_openLedger = ledger;
        }
        side->addWidget(sectionCard(parent, u"Credit"_s, &column, ledger));
        for (const CustomerDetailRow &row : customerCreditRows(*state.credit, currency))
            addStat(column, column->parentWidget(), row);
    }

    if (!customer.tags().isEmpty()) {
        side->addWidget(sectionCard(parent, u"Tags"_s, &column));
        auto *chips = new QHBoxLayout;
        chips->setSpacing(6);
        for (const QString &tag : customer.tags())
            chips->addWidget(
                new OrderPill(tag, colors.onSurfaceVariant, true, column->parentWidget()));
        chips->addStretch(1);
        column->addLayout(chips);
    }
}

QStringList CustomerDetailScreen::cardTitles() const
{
    QStringList titles;
    for (QFrame *card : m_cards)
        titles << card->accessibleName();
    return titles;
}

QFrame *CustomerDetailScreen::card(const QString &title) const
{
    for (QFrame *card : m_cards) {
        if (card->accessibleName() == title)
            return card;
    }
    return nullptr;
}

QStringList CustomerDetailScreen::cardTexts(const QString &title) const
{
    QStringList texts;
    QFrame *found = card(title);
    if (!found)
        return texts;
    for (QWidget *widget : found->findChildren<QWidget *>()) {
        QString text;
        if (auto *label = qobject_cast<QLabel *>(widget))
            text = label->text();
        else if (auto *button = qobject_cast<QPushButton *>(widget))
            text = button->text();
        if (!text.isEmpty())
            texts << text;
    }
    return texts;
}

QList<OrderListTile *> CustomerDetailScreen::orderTiles() const
{
    QFrame *orders = card(u"Recent orders"_s);
    return orders ? orders->findChildren<OrderListTile *>(Qt::FindDirectChildrenOnly)
                  : QList<OrderListTile *>();
}

} // namespace kelvra

#include "moc_customer_detail_screen.cpp"
