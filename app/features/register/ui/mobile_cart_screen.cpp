#include "features/register/ui/mobile_cart_screen.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/ui/register_dialogs.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QPushButton *mobileCartButton(const QIcon &icon, const QString &text, ButtonKind kind,
                              const QString &name, QWidget *parent)
{
    QPushButton *button = makeButton(kind, icon, text, parent);
    button->setObjectName(name);
    button->setMinimumHeight(44);
    return button;
}

} // namespace

MobileCartScreen::MobileCartScreen(ProviderContainer &container, Router &router,
                                   CartPanelServices services, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_services(std::move(services))
{
    setObjectName(u"mobileCartScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const std::shared_ptr<RegisterDialogs> &dialogs = m_services.dialogs;
    m_currency = cartCurrency(container);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    // App bar.
    auto *bar = new AppBar(this, {.margins = {4, 6, 8, 6}, .themed = false});
    bar->setObjectName(u"mobileCartAppBar"_s);
    QToolButton *back =
        bar->addButton({.objectName = u"mobileCartBack"_s, .toolTip = tr("Back"), .iconSize = 0});
    connect(back, &QToolButton::clicked, this, &MobileCartScreen::leave);
    QLabel *title = bar->addTitle(tr("Cart"), {.themed = false, .stretch = 0});
    QFont titleFont = appliedTheme().font(TextStyleRole::titleLarge);
    titleFont.setBold(true);
    title->setFont(titleFont);
    m_badge = plainLabel(QString(), bar);
    m_badge->setObjectName(u"mobileCartBadge"_s);
    m_badge->setStyleSheet(
        u"#mobileCartBadge { background: %1; color: %2; border-radius: 9px;"
        u" padding: 1px 7px; }"_s.arg(colors.primary.name(), colors.onPrimary.name()));
    m_badge->setFixedHeight(20);
    bar->addWidget(m_badge);
    bar->addStretch();
    m_clear = mobileCartButton(lineIcon(LineIcon::bin, colors.error), tr("Clear"), ButtonKind::text,
                               u"mobileCartClear"_s, bar);
    m_clear->setMinimumHeight(36);
    connect(m_clear, &QPushButton::clicked, this,
            [this] { m_tasks.start(askToClear(), u"[POS] clear phone cart"_s); });
    bar->addWidget(m_clear);
    if (m_services.offers(RegisterDialogs::Dialog::SaveQuotation)) {
        m_saveQuotation = makeSaveQuotationButton(u"mobileCartSaveQuotation"_s, m_services.dialogs,
                                                  m_tasks, this, bar);
        bar->addWidget(m_saveQuotation);
    }
    root->addWidget(bar);

    m_body = new QStackedWidget(this);
    root->addWidget(m_body, 1);

    // Body with lines.
    m_content = new QWidget(m_body);
    auto *content = new QVBoxLayout(m_content);
    content->setContentsMargins(12, 8, 12, 8);
    content->setSpacing(8);
    m_customer = new CartCustomerTile(
        container, dialogs, {.showHint = true, .nameOnOneLine = false, .avatar = 40}, m_content);
    content->addWidget(m_customer);
    auto *divider = new QFrame(m_content);
    divider->setFrameShape(QFrame::HLine);
    divider->setProperty("divider", true);
    content->addWidget(divider);
    m_model = new CartLinesModel(this);
    m_lines =
        new CartLinesView(m_model,
                          {.thumbnail = 56,
                           .titleLines = 2,
                           .compact = false,
                           .batchOnWeighedLines = true,
                           .quantityWidth = 44},
                          cartLineActionsFor(container, m_services, this, m_tasks), m_content);
    m_lines->setCurrency(m_currency);
    content->addWidget(m_lines, 1);
    m_totals = new CartTotalsBlock(
        container, dialogs, {.showPromotionsCheck = false, .showShipping = false}, m_content);
    m_totals->setCurrency(m_currency);
    content->addWidget(m_totals);
    m_body->addWidget(m_content);

    // Empty view.
    m_empty = new QWidget(m_body);
    m_empty->setObjectName(u"mobileCartEmpty"_s);
    {
        auto *column = new QVBoxLayout(m_empty);
        column->addStretch();
        auto *icon = new QLabel(m_empty);
        icon->setPixmap(lineIconPixmap(LineIcon::cart, colors.outline, 80));
        column->addWidget(icon, 0, Qt::AlignHCenter);
        auto *heading = plainLabel(tr("Your cart is empty"), m_empty);
        QFont headingFont = appliedTheme().font(TextStyleRole::titleLarge);
        headingFont.setBold(true);
        heading->setFont(headingFont);
        column->addWidget(heading, 0, Qt::AlignHCenter);
        auto *hint = plainLabel(tr("Add items from the POS screen"), m_empty);
        hint->setProperty("muted", true);
        column->addWidget(hint, 0, Qt::AlignHCenter);
        column->addSpacing(16);
        auto *backToPos =
            mobileCartButton(lineIcon(LineIcon::arrowBack, colors.onPrimary), tr("Back to POS"),
                             ButtonKind::filled, u"mobileCartBackToPos"_s, m_empty);
        connect(backToPos, &QPushButton::clicked, this, &MobileCartScreen::leave);
        column->addWidget(backToPos, 0, Qt::AlignHCenter);
        if (m_services.offers(RegisterDialogs::Dialog::HeldOrders)) {
            auto *held = mobileCartButton(lineIcon(LineIcon::productBox, colors.primary),
                                          tr("View Held Orders"), ButtonKind::outlined,
                                          u"mobileCartEmptyHeldOrders"_s, m_empty);
            connect(held, &QPushButton::clicked, this, [this] {
                m_tasks.start(openHeldOrdersOver(m_services.dialogs, this), u"[POS] held orders"_s);
            });
            column->addWidget(held, 0, Qt::AlignHCenter);
        }
        column->addStretch();
    }
    m_body->addWidget(m_empty);

    // Bottom bar.
    m_bottom = new QWidget(this);
    m_bottom->setObjectName(u"mobileCartBottomBar"_s);
    auto *bottom = new QVBoxLayout(m_bottom);
    bottom->setContentsMargins(12, 8, 12, 8);
    auto *buttons = new QHBoxLayout;
    if (m_services.offers(RegisterDialogs::Dialog::HoldCart)) {
        m_hold = mobileCartButton(lineIcon(LineIcon::pause, colors.primary), tr("Hold"),
                                  ButtonKind::outlined, u"mobileCartHold"_s, m_bottom);
        connect(m_hold, &QPushButton::clicked, this,
                [this] { m_tasks.start(hold(), u"[POS] hold cart"_s); });
        buttons->addWidget(m_hold, 1);
    }
    if (container.read(builtScreensProvider).offers(router, u"/payment"_s)) {
        m_checkout =
            mobileCartButton(lineIcon(LineIcon::shoppingBag, colors.onPrimary), tr("Checkout"),
                             ButtonKind::filled, u"mobileCartCheckout"_s, m_bottom);
        connect(m_checkout, &QPushButton::clicked, this, [this] { m_router.push(u"/payment"_s); });
        buttons->addWidget(m_checkout, 2);
    }
    bottom->addLayout(buttons);
    if (m_services.offers(RegisterDialogs::Dialog::HeldOrders)) {
        auto *held =
            mobileCartButton(lineIcon(LineIcon::productBox, colors.primary), tr("View Held Orders"),
                             ButtonKind::text, u"mobileCartHeldOrders"_s, m_bottom);
        connect(held, &QPushButton::clicked, this, [this] {
            m_tasks.start(openHeldOrdersOver(m_services.dialogs, this), u"[POS] held orders"_s);
        });
        bottom->addWidget(held);
    }
    root->addWidget(m_bottom);

    m_subscriptions.push_back(container.listen(
        cartProvider, [this](const CartState *, const CartState &next) { showCart(next); }, true));
    m_subscriptions.push_back(
        container.listen(sessionContextProvider, [this](const AuthState *, const AuthState &) {
            m_currency = cartCurrency(m_container);
            m_lines->setCurrency(m_currency);
            m_totals->setCurrency(m_currency);
            showCart(m_container.read(cartProvider));
        }));
}

MobileCartScreen::~MobileCartScreen() = default;

bool MobileCartScreen::showsEmptyView() const
{
    return m_body->currentWidget() == m_empty;
}

void MobileCartScreen::showCart(const CartState &cart)
{
    const bool has = cart.hasItems();
    m_badge->setVisible(has);
    m_badge->setText(QString::number(cart.totalItems()));
    m_clear->setVisible(has);
    if (m_saveQuotation)
        m_saveQuotation->setVisible(has && maySaveQuotation(m_container));
    m_customer->setCart(cart);
    m_model->setItems(cart.items());
    m_totals->setCart(cart);
    m_body->setCurrentWidget(has ? m_content : m_empty);
    m_bottom->setVisible(has);
}

void MobileCartScreen::leave()
{
    if (!m_router.pop())
        m_router.go(u"/"_s);
}

QCoro::Task<void> MobileCartScreen::askToClear()
{
    QPointer<MobileCartScreen> self(this);
    const bool yes = co_await confirm(
        this, tr("Clear Cart"), tr("Are you sure you want to remove all items from the cart?"),
        tr("Clear"), tr("Cancel"), true);
    if (!yes || !self)
        co_return;
    m_container.notifier(cartProvider)->clearCart();
    self->leave();
}

QCoro::Task<void> MobileCartScreen::hold()
{
    QPointer<MobileCartScreen> self(this);
    const auto cart = m_container.notifier(cartProvider);
    const bool hadLines = cart->state().hasItems();
    co_await m_services.dialogs->holdCart(this);
    // The hold dialog empties the cart once the cart was held, and only then.
    if (!self || !hadLines || cart->state().hasItems())
        co_return;
    SnackBar::show(self->window(), tr("Order placed on hold"),
                   liftedSnackOptions(SnackBarTone::success, LineIcon::check));
    self->leave();
}

} // namespace kelvra

#include "moc_mobile_cart_screen.cpp"
