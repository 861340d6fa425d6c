#include "features/register/ui/payment_screen.h"

#include "features/cart/state/cart_provider.h"
#include "features/cart/state/discount_preview_provider.h"
#include "features/cart/state/tax_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/sale_submission.h"
#include "features/register/ui/pay_later_sheet.h"
#include "features/register/ui/payment_order_card.h"
#include "features/register/ui/payment_tender_column.h"
#include "features/register/ui/register_dialogs.h"
#include "features/register/ui/sale_submission_ui.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "services/multi_window/multi_window_service.h"
#include "session/entries/order_custom_fields_provider.h"
#include "session/session_context.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPaymentFocusFieldFrom = 600;

} // namespace

PaymentScreen::PaymentScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(&router)
    , m_model(std::make_unique<CheckoutModel>(container.read(multiWindowServiceProvider)))
    , m_submissionUi(std::make_shared<WidgetSaleSubmissionUi>(this, container, *m_model))
    , m_submission(std::make_unique<SaleSubmission>(container, *m_model, m_submissionUi))
    , m_dialogs(makeRegisterDialogs(container))
{
    setObjectName(u"paymentScreen"_s);
    setFocusPolicy(Qt::StrongFocus);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildTitleBar());
    m_stack = new QStackedWidget(this);
    // The empty-cart page is made when the cart is first empty, or asked for.
    m_stack->addWidget(buildContent());
    layout->addWidget(m_stack, 1);

    m_model->setOnChanged([this] { refresh(); });
    m_subscriptions =
        bindCheckoutModel(container, *m_model, [this](const std::optional<QString> &customerId) {
            onCustomerChanged(customerId);
        });
    m_subscriptions.push_back(container.listen(
        cartProvider, [this](const CartState *, const CartState &) { refresh(); }));
    m_subscriptions.push_back(container.listen(
        taxSummaryProvider, [this](const TaxSummary *, const TaxSummary &) { refresh(); }));
    m_subscriptions.push_back(container.listen(
        effectiveDiscountSummaryProvider,
        [this](const EffectiveDiscountSummary *, const EffectiveDiscountSummary &) { refresh(); }));
    m_subscriptions.push_back(container.listen(
        sessionContextProvider, [this](const AuthState *, const AuthState &) { refresh(); }));
    applyLayout();
    refresh();

    QPointer<PaymentScreen> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self)
            return;
        self->m_model->syncPaymentToCustomerDisplay();
        if (self->width() >= kPaymentFocusFieldFrom && !self->isShowingEmptyCart()) {
            self->m_tender->amountField()->setFocus();
            self->m_tender->amountField()->selectAll();
        } else {
            self->setFocus();
        }
        auto fields = self->m_container.notifier(orderCustomFieldsProvider);
        self->m_tasks.start(fields->loadFields(), u"[PaymentScreen] order fields"_s);
    });
}

PaymentScreen::~PaymentScreen()
{
    // Before anything goes: a held loyalty redemption is let go when no sale took it.
    if (std::function<void()> left = std::exchange(m_hooks.left, {}))
        left();
    m_tasks.end();
    for (Subscription &subscription : m_subscriptions)
        subscription.close();
    m_model->setOnChanged({});
    // The widgets read the model; they go before it does.
    delete m_stack;
    m_stack = nullptr;
    m_submission.reset();
}

QString PaymentScreen::currency() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    const std::optional<StoreModel> &store = auth.selectedStore();
    if (store && store->currency() && !store->currency()->isEmpty())
        return *store->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

QWidget *PaymentScreen::buildTitleBar()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *bar = new AppBar(this, {.margins = {8, 8, 16, 8}, .themed = false, .spacing = 8});
    bar->setObjectName(u"paymentTitleBar"_s);
    m_back = bar->addButton({.objectName = u"paymentBack"_s,
                             .toolTip = u"Back"_s,
                             .mutedWhenDisabled = true,
                             .takesFocus = false});
    connect(m_back, &QToolButton::clicked, this, [this] { goBack(); });
    m_title = bar->addTitle(u"Checkout"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_title->setObjectName(u"paymentTitle"_s);
    QFont bold = m_title->font();
    bold.setBold(true);
    m_title->setFont(bold);

    m_shortcuts = new QFrame(bar);
    m_shortcuts->setObjectName(u"paymentShortcuts"_s);
    m_shortcuts->setStyleSheet(u"QFrame#paymentShortcuts { background-color: %1; border-radius: "
                               u"14px; } QLabel { background: transparent; }"_s.arg(
                                   paymentCss(colors.surfaceContainerHighest)));
    m_shortcuts->setToolTip(u"Keyboard shortcuts:\nF1 = Cash, F2 = Card, F3 = Transfer, F4 = "
                            u"Credit\nEnter = Complete Payment"_s);
    auto *chip = new QHBoxLayout(m_shortcuts);
    chip->setContentsMargins(10, 4, 12, 4);
    chip->setSpacing(6);
    auto *keyboard = new QLabel(m_shortcuts);
    keyboard->setPixmap(
        lineIconPixmap(LineIcon::dialpad, colors.onSurfaceVariant, 16, devicePixelRatioF()));
    chip->addWidget(keyboard);
    QLabel *chipText = paymentText(u"Shortcuts"_s, "labelMedium", m_shortcuts);
    chipText->setObjectName(u"paymentShortcutsText"_s);
    chip->addWidget(chipText);
    bar->addWidget(m_shortcuts);
    return bar;
}

QWidget *PaymentScreen::emptyCartView()
{
    if (!m_empty)
        buildEmptyCart();
    return m_empty;
}

QPushButton *PaymentScreen::startShoppingButton()
{
    emptyCartView();
    return m_startShopping;
}

void PaymentScreen::buildEmptyCart()
{
    const ColorScheme &colors = appliedTheme().colors();
    // Made in the stack: a page moved into it after it is built is styled a second time.
    m_empty = new QWidget(m_stack);
    m_empty->setObjectName(u"paymentEmptyCart"_s);
    auto *column = new QVBoxLayout(m_empty);
    column->setSpacing(12);
    column->addStretch(1);
    auto *icon = new QLabel(m_empty);
    icon->setPixmap(lineIconPixmap(LineIcon::cart, colors.outline, 80, devicePixelRatioF()));
    icon->setAlignment(Qt::AlignCenter);
    column->addWidget(icon);
    QLabel *title = paymentText(u"Your cart is empty"_s, "titleLarge", m_empty);
    title->setObjectName(u"paymentEmptyTitle"_s);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    QLabel *line = paymentText(u"Add items to start a sale"_s, "bodyMedium", m_empty);
    line->setProperty("muted", true);
    line->setAlignment(Qt::AlignCenter);
    column->addWidget(line);
    m_startShopping = makeButton(ButtonKind::filled, u"Start Shopping"_s, m_empty);
    m_startShopping->setObjectName(u"paymentStartShopping"_s);
    m_startShopping->setMinimumHeight(44);
    connect(m_startShopping, &QPushButton::clicked, this, [this] {
        if (m_router)
            m_router->go(u"/"_s);
    });
    column->addWidget(m_startShopping, 0, Qt::AlignHCenter);
    column->addStretch(1);
    m_stack->addWidget(m_empty);
}

QWidget *PaymentScreen::buildContent()
{
    m_scroll = new QScrollArea(m_stack);
    m_scroll->setObjectName(u"paymentScroll"_s);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *holder = new QWidget(m_scroll);
    holder->setObjectName(u"paymentBody"_s);
    m_bodyLayout = new QBoxLayout(QBoxLayout::LeftToRight, holder);
    m_bodyLayout->setAlignment(Qt::AlignTop);
    // In place before its children come: set afterwards, the move of the whole tree into the
    // viewport styled every widget of the screen a second time.
    m_scroll->setWidget(holder);

    // The order cards are made when their layout is first used, or asked for.
    m_tenderCard = new QFrame(holder);
    m_tenderCard->setObjectName(u"paymentTenderCard"_s);
    m_tenderCard->setProperty("card", true);
    auto *tender = new QVBoxLayout(m_tenderCard);
    tender->setContentsMargins(20, 20, 20, 20);
    m_tender = new PaymentTenderColumn(
        m_container, *m_model,
        PaymentTenderActions{.processSimplePayment = [this] { startSimplePayment(); },
                             .processPayment = [this] { startPayment(); },
                             .sendForPayment = [this] { sendForPayment(); }},
        m_tenderCard);
    tender->addWidget(m_tender);
    // The two columns split the width by their stretch alone.
    m_tenderCard->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_bodyLayout->addWidget(m_tenderCard, 0, Qt::AlignTop);
    return m_scroll;
}

PaymentOrderCard *PaymentScreen::orderCard()
{
    return card(false);
}

PaymentOrderCard *PaymentScreen::compactOrderCard()
{
    return card(true);
}

PaymentOrderCard *PaymentScreen::card(bool compact)
{
    PaymentOrderCard *&card = compact ? m_compactCard : m_orderCard;
    if (card)
        return card;
    card = new PaymentOrderCard(m_container, compact, m_bodyLayout->parentWidget());
    card->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // In the order wide card, compact card, tender card; shown in its own layout only, and
    // drawn at the next redraw there.
    const bool shown = compact != m_wide;
    card->setVisible(shown);
    m_bodyLayout->insertWidget(compact && m_orderCard ? 1 : 0, card, !compact && m_wide ? 4 : 0,
                               Qt::AlignTop);
    if (shown)
        m_orderKey.clear();
    return card;
}

void PaymentScreen::applyLayout()
{
    const bool wide = width() >= kPaymentWideLayoutFrom;
    if (!m_layoutApplied || wide != m_wide) {
        m_layoutApplied = true;
        m_wide = wide;
        m_shortcuts->setVisible(wide);
        if (m_orderCard)
            m_orderCard->setVisible(wide);
        if (m_compactCard)
            m_compactCard->setVisible(!wide);
        if (wide) {
            m_bodyLayout->setDirection(QBoxLayout::LeftToRight);
            m_bodyLayout->setContentsMargins(24, 24, 24, 24);
            m_bodyLayout->setSpacing(24);
        } else {
            m_bodyLayout->setDirection(QBoxLayout::TopToBottom);
            m_bodyLayout->setContentsMargins(16, 16, 16, 16);
            m_bodyLayout->setSpacing(16);
        }
        if (m_orderCard)
            m_bodyLayout->setStretchFactor(m_orderCard, wide ? 4 : 0);
        m_bodyLayout->setStretchFactor(m_tenderCard, wide ? 5 : 0);
        m_orderKey.clear();
    }
    // The card of the layout in use is made at the first show: a size before it need not be
    // the one shown.
    if (m_shown)
        card(!m_wide);
}

bool PaymentScreen::isShowingEmptyCart() const
{
    return m_stack && m_empty && m_stack->currentWidget() == m_empty;
}

void PaymentScreen::setLoyaltyRewardName(std::optional<QString> name)
{
    m_rewardName = std::move(name);
    refresh();
}

void PaymentScreen::addOptionSection(QWidget *section)
{
    m_tender->addOptionSection(section);
}

void PaymentScreen::addInsuranceSection(QWidget *section)
{
    m_tender->addInsuranceSection(section);
}

void PaymentScreen::refresh()
{
    if (!m_stack || m_refreshing)
        return;
    const CartState cart = m_container.read(cartProvider);
    m_stack->setCurrentWidget(cart.items().isEmpty() ? emptyCartView() : m_scroll);
    if (!m_shown)
        return;
    // A redraw can change the model (the amount field's selection); one pass at a time.
    m_refreshing = true;
    const QString code = currency();
    const TaxSummary tax = m_container.read(taxSummaryProvider);
    const EffectiveDiscountSummary discounts = m_container.read(effectiveDiscountSummaryProvider);
    const PaymentSummaryInput input{cart, tax, discounts, *m_model, code, m_rewardName};
    // The order card is rebuilt only when something it shows changed, not on every keystroke.
    const CheckoutModel &model = *m_model;
    const QString key =
        u"%1|%2|%3|%4|%5|%6|%7|%8|%9"_s.arg(qHash(cart))
            .arg(tax.totalCents)
            .arg(tax.taxCents)
            .arg(tax.taxLabel)
            .arg(addCents(discounts.manualDiscountCents, discounts.automaticDiscountCents))
            .arg(code)
            .arg(m_rewardName.value_or(QString()))
            .arg(model.orderTotalWithTipCents())
            .arg(u"%1,%2,%3,%4,%5"_s.arg(model.amountDueAfterCreditsCents())
                     .arg(model.appliedGiftCard() ? model.appliedGiftCard()->code : u"-"_s)
                     .arg(model.appliedStoreCredit() ? 1 : 0)
                     .arg(model.loyaltyRedemptionCents())
                     .arg(model.tipPercentage().value_or(-1)));
    if (key != m_orderKey) {
        m_orderKey = key;
        card(!m_wide)->refresh(input);
    }
    m_tender->refresh(code, width());
    if (m_hooks.refreshSections)
        m_hooks.refreshSections();
    m_refreshing = false;
}

void PaymentScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyLayout();
    if (event->oldSize().width() != width())
        refresh();
}

void PaymentScreen::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        applyLayout();
        refresh();
    }
    QWidget::showEvent(event);
}

void PaymentScreen::keyPressEvent(QKeyEvent *event)
{
    const bool amountFocus = m_tender->amountField()->hasFocus();
    switch (m_model->handleKey(event->key(), amountFocus)) {
    case CheckoutKeyAction::ignored:
        QWidget::keyPressEvent(event);
        return;
    case CheckoutKeyAction::handled:
        break;
    case CheckoutKeyAction::processSimplePayment:
        startSimplePayment();
        break;
    case CheckoutKeyAction::processPayment:
        startPayment();
        break;
    }
    event->accept();
}

void PaymentScreen::onCustomerChanged(const std::optional<QString> &customerId)
{
    QPointer<PaymentScreen> self(this);
    const bool cancelRedemption = !m_model->isProcessing() && m_model->loyaltyRedemption();
    QTimer::singleShot(0, this, [self, cancelRedemption, customerId] {
        if (!self || !self->isVisible())
            return;
        if (cancelRedemption && self->m_hooks.cancelAppliedLoyaltyRedemption)
            self->m_hooks.cancelAppliedLoyaltyRedemption();
        if (customerId && self->m_hooks.refreshCustomerCreditSummary)
            self->m_hooks.refreshCustomerCreditSummary();
    });
}

void PaymentScreen::startSimplePayment()
{
    m_submission->startSimplePayment();
}

void PaymentScreen::startPayment()
{
    m_submission->startPayment();
}

void PaymentScreen::sendForPayment()
{
    PayLaterHooks hooks;
    SaleSubmission *submission = m_submission.get();
    hooks.processPayment = [submission] { return submission->processPayment(); };
    if (m_dialogs && m_dialogs->offers(RegisterDialogs::Dialog::CustomerSearch)) {
        QPointer<PaymentScreen> self(this);
        std::shared_ptr<RegisterDialogs> dialogs = m_dialogs;
        hooks.selectCustomer = [self, dialogs]() -> QCoro::Task<void> {
            if (self)
                co_await dialogs->openCustomerSearch(self);
        };
    }
    m_tasks.start(openSaveAsPendingSheet(this, m_container, *m_model, std::move(hooks)),
                  u"[PaymentScreen] send for payment"_s);
}

void PaymentScreen::goBack()
{
    if (!m_router)
        return;
    if (m_router->canPop())
        m_router->pop();
    else
        m_router->go(u"/"_s);
}

} // namespace kelvra

#include "moc_payment_screen.cpp"
