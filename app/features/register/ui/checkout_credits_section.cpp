#include "features/register/ui/checkout_credits_section.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/state/checkout_tender_credits.h"
#include "features/register/ui/customer_search_dialog.h"
#include "features/register/ui/gift_card_dialogs.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace kelvra {

namespace {

QToolButton *appliedTenderIconButton(LineIcon icon, const QColor &color, const QString &tip,
                                     QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(lineIcon(icon, color));
    button->setIconSize(QSize(18, 18));
    button->setToolTip(tip);
    button->setAccessibleName(tip);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

CheckoutAppliedTenderBox::CheckoutAppliedTenderBox(const QColor &tone, QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("appliedTenderBox"));
    const ColorScheme &colors = appliedTheme().colors();
    QColor fill = tone;
    fill.setAlphaF(0.1);
    QColor border = tone;
    border.setAlphaF(0.4);
    setStyleSheet(QStringLiteral("QFrame#appliedTenderBox { background-color: %1; border: 1px "
                                 "solid %2; border-radius: 8px; }")
                      .arg(fill.name(QColor::HexArgb), border.name(QColor::HexArgb)));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 6, 6, 6);
    row->setSpacing(8);
    auto *check = new QLabel(this);
    check->setPixmap(lineIconPixmap(LineIcon::checkCircle, tone, 18, devicePixelRatioF()));
    row->addWidget(check);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("appliedTenderName"));
    m_name->setTextFormat(Qt::PlainText);
    QFont bold = m_name->font();
    bold.setWeight(QFont::DemiBold);
    m_name->setFont(bold);
    row->addWidget(m_name, 1);
    m_amount = new QLabel(this);
    m_amount->setObjectName(QStringLiteral("appliedTenderAmount"));
    m_amount->setTextFormat(Qt::PlainText);
    m_amount->setFont(bold);
    m_amount->setStyleSheet(QStringLiteral("color: %1;").arg(tone.name()));
    row->addWidget(m_amount);
    m_edit = appliedTenderIconButton(LineIcon::edit, colors.onSurfaceVariant,
                                     QStringLiteral("Edit"), this);
    row->addWidget(m_edit);
    m_remove =
        appliedTenderIconButton(LineIcon::close, colors.error, QStringLiteral("Remove"), this);
    row->addWidget(m_remove);
}

void CheckoutAppliedTenderBox::setTender(const QString &name, const QString &amount)
{
    m_name->setText(name);
    m_amount->setText(amount);
}

// ---- gift card ---------------------------------------------------------------------------

CheckoutGiftCardSection::CheckoutGiftCardSection(ProviderContainer &container, CheckoutModel &model,
                                                 QWidget *parent)
    : CheckoutOptionSection(container, model, parent)
{
    setObjectName(QStringLiteral("checkoutGiftCardSection"));
    const ColorScheme &colors = appliedTheme().colors();
    QHBoxLayout *header = addHeaderRow(LineIcon::giftCard, QStringLiteral("Gift Card"));
    m_add = checkoutSectionTextButton(QStringLiteral("Add"), LineIcon::plus, colors.primary, this);
    m_add->setObjectName(QStringLiteral("giftCardAdd"));
    header->addWidget(m_add);
    m_box = new CheckoutAppliedTenderBox(colors.primary, this);
    layout()->addWidget(m_box);

    const auto open = [this] {
        if (!m_dialogOpen)
            m_tasks.start(showGiftCardDialog(), QStringLiteral("[CheckoutGiftCardSection] dialog"));
    };
    connect(m_add, &QPushButton::clicked, this, open);
    connect(m_box->editButton(), &QToolButton::clicked, this, open);
    connect(m_box->removeButton(), &QToolButton::clicked, this,
            [this] { removeCheckoutGiftCard(m_model); });
    watchCartAndSession();
    refresh();
}

void CheckoutGiftCardSection::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<AppliedGiftCard> &card = m_model.appliedGiftCard();
    paintHeader(card ? colors.primary : colors.onSurface);
    m_add->setVisible(!card);
    m_box->setVisible(card.has_value());
    if (card)
        m_box->setTender(card->code, checkoutAppliedCreditText(card->amount, currency()));
}

QCoro::Task<void> CheckoutGiftCardSection::showGiftCardDialog()
{
    QPointer<CheckoutGiftCardSection> self(this);
    m_dialogOpen = true;
    auto asking =
        kelvra::showGiftCardDialog(window(), m_container, currency(), m_model.appliedGiftCard(),
                                   checkoutGiftCardLimit(m_model));
    const GiftCardDialogResult answer = co_await std::move(asking);
    if (!self)
        co_return;
    m_dialogOpen = false;
    applyCheckoutGiftCardAnswer(m_model, answer);
}

// ---- store credit ------------------------------------------------------------------------

CheckoutStoreCreditSection::CheckoutStoreCreditSection(ProviderContainer &container,
                                                       CheckoutModel &model,
                                                       CheckoutStoreCreditHooks hooks,
                                                       QWidget *parent)
    : CheckoutOptionSection(container, model, parent)
    , m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("checkoutStoreCreditSection"));
    const ColorScheme &colors = appliedTheme().colors();
    QHBoxLayout *header = addHeaderRow(LineIcon::wallet, QStringLiteral("Store Credit"));
    m_apply =
        checkoutSectionTextButton(QStringLiteral("Apply"), LineIcon::plus, colors.primary, this);
    m_apply->setObjectName(QStringLiteral("storeCreditApply"));
    header->addWidget(m_apply);
    m_addCustomer = checkoutSectionTextButton(QStringLiteral("Add Customer"), LineIcon::personAdd,
                                              colors.primary, this);
    m_addCustomer->setObjectName(QStringLiteral("storeCreditAddCustomer"));
    header->addWidget(m_addCustomer);
    m_hint = new QLabel(QStringLiteral("Select a customer to use store credit"), this);
    m_hint->setProperty("muted", true);
    layout()->addWidget(m_hint);
    m_box = new CheckoutAppliedTenderBox(checkoutStoreCreditAmber(), this);
    layout()->addWidget(m_box);

    connect(m_apply, &QPushButton::clicked, this, [this] { start(showStoreCreditDialog()); });
    connect(m_box->editButton(), &QToolButton::clicked, this,
            [this] { start(showStoreCreditDialog()); });
    connect(m_addCustomer, &QPushButton::clicked, this,
            [this] { start(addCustomerThenShowStoreCredit()); });
    connect(m_box->removeButton(), &QToolButton::clicked, this,
            [this] { removeCheckoutStoreCredit(m_model); });
    watchCartAndSession();
    refresh();
}

void CheckoutStoreCreditSection::start(QCoro::Task<void> task)
{
    if (m_busy)
        return;
    m_tasks.start(std::move(task), QStringLiteral("[CheckoutStoreCreditSection] dialog"));
}

void CheckoutStoreCreditSection::refresh()
{
    const ColorScheme &colors = appliedTheme().colors();
    const std::optional<AppliedStoreCredit> &credit = m_model.appliedStoreCredit();
    const bool hasCustomer = m_container.read(cartProvider).customer().has_value();
    paintHeader(credit ? checkoutStoreCreditAmber() : colors.onSurface);
    m_apply->setVisible(!credit && hasCustomer);
    m_addCustomer->setVisible(!credit && !hasCustomer);
    m_hint->setVisible(!credit && !hasCustomer);
    m_box->setVisible(credit.has_value());
    if (credit)
        m_box->setTender(credit->customerLabel,
                         checkoutAppliedCreditText(credit->amount, currency()));
}

QCoro::Task<void> CheckoutStoreCreditSection::showStoreCreditDialog()
{
    const std::optional<CustomerModel> customer = m_container.read(cartProvider).customer();
    if (!customer) {
        notify(QStringLiteral("Please select a customer to use store credit"),
               SnackBarTone::warning);
        co_return;
    }
    QPointer<CheckoutStoreCreditSection> self(this);
    m_busy = true;
    auto asking = kelvra::showStoreCreditDialog(window(), m_container, currency(), *customer,
                                                m_model.appliedStoreCredit(),
                                                checkoutStoreCreditLimit(m_model));
    const StoreCreditDialogResult answer = co_await std::move(asking);
    if (!self)
        co_return;
    m_busy = false;
    applyCheckoutStoreCreditAnswer(m_model, answer);
}

QCoro::Task<void> CheckoutStoreCreditSection::addCustomerThenShowStoreCredit()
{
    QPointer<CheckoutStoreCreditSection> self(this);
    m_busy = true;
    std::optional<CustomerModel> picked;
    if (m_hooks.selectCustomer) {
        auto selecting = m_hooks.selectCustomer();
        picked = co_await std::move(selecting);
    } else {
        auto selecting = showCustomerSearchDialog(window(), m_container);
        picked = co_await std::move(selecting);
    }
    if (!self)
        co_return;
    m_busy = false;
    if (!picked)
        co_return;
    auto showing = showStoreCreditDialog();
    co_await std::move(showing);
}

} // namespace kelvra

#include "moc_checkout_credits_section.cpp"
