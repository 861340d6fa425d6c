#include "features/register/ui/checkout_insurance_section.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "features/register/ui/customer_search_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/session_context.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/customers/customer_insurance_policy_opener.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/step_up_approval.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *insuranceCaption(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    setStyleProperty(label, "textStyle", u"labelMedium"_s);
    return label;
}

QLabel *insuranceErrorLine(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setWordWrap(true);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, appliedTheme().colors().error);
    label->setPalette(palette);
    setStyleProperty(label, "textStyle", u"bodySmall"_s);
    return label;
}

// Fills a choice list without telling its listeners; keeps `value` chosen.
void insuranceFillChoices(QComboBox *box, const QList<InsuranceChoice> &choices,
                          const QString &value)
{
    const QSignalBlocker blocker(box);
    box->clear();
    for (const InsuranceChoice &choice : choices)
        box->addItem(choice.label, choice.value);
    box->setCurrentIndex(box->findData(value));
}

// "allied mutual" -> "Allied Mutual": the first letter of every word in upper case.
QString insuranceWordsCapitalised(QString text)
{
    bool wordStart = true;
    for (QChar &ch : text) {
        if (wordStart && ch.isLetter())
            ch = ch.toUpper();
        wordStart = ch.isSpace();
    }
    return text;
}

void insuranceSetText(QLineEdit *field, const QString &text)
{
    if (field->text() == text)
        return;
    const QSignalBlocker blocker(field);
    field->setText(text);
}

} // namespace

CheckoutInsuranceSection::CheckoutInsuranceSection(ProviderContainer &container,
                                                   CheckoutModel &model,
                                                   CheckoutInsuranceHooks hooks, QWidget *parent)
    : QFrame(parent)
    , m_container(container)
    , m_model(model)
    , m_hooks(std::move(hooks))
{
    setObjectName(u"checkoutInsuranceSection"_s);
    const AppTheme &theme = appliedTheme();
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->setSpacing(8);

    auto *switchRow = new QHBoxLayout;
    auto *icon = new QLabel(this);
    icon->setPixmap(
        lineIconPixmap(LineIcon::shield, theme.colors().primary, 22, devicePixelRatioF()));
    switchRow->addWidget(icon);
    m_switch = new QCheckBox(u"Apply insurance coverage"_s, this);
    switchRow->addWidget(m_switch, 1);
    layout->addLayout(switchRow);

    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(8);

    m_noCustomer = new QWidget(m_body);
    auto *noCustomer = new QHBoxLayout(m_noCustomer);
    noCustomer->setContentsMargins(0, 0, 0, 0);
    m_selectCustomer = new QPushButton(lineIcon(LineIcon::personAdd, theme.colors().primary),
                                       u"Select customer"_s, m_noCustomer);
    setStyleProperty(m_selectCustomer, "kind", u"outlined"_s);
    noCustomer->addWidget(m_selectCustomer);
    noCustomer->addStretch(1);
    body->addWidget(m_noCustomer);

    m_customerRow = new QWidget(m_body);
    auto *customerRow = new QHBoxLayout(m_customerRow);
    customerRow->setContentsMargins(0, 0, 0, 0);
    m_avatar = plainLabel(QString(), m_customerRow);
    m_avatar->setObjectName(u"insuranceAvatar"_s);
    m_avatar->setFixedSize(36, 36);
    m_avatar->setAlignment(Qt::AlignCenter);
    m_avatar->setStyleSheet(
        u"#insuranceAvatar { background: %1; color: %2; border-radius: 18px;"
        u" font-weight: bold; }"_s.arg(theme.colors().primary.lighter(170).name(),
                                       theme.colors().primary.name()));
    customerRow->addWidget(m_avatar);
    auto *customerTexts = new QVBoxLayout;
    customerTexts->setSpacing(0);
    m_customerName = plainLabel(QString(), m_customerRow);
    setStyleProperty(m_customerName, "textStyle", u"titleSmall"_s);
    customerTexts->addWidget(m_customerName);
    QLabel *insured = plainLabel(u"Insured customer"_s, m_customerRow);
    setStyleProperty(insured, "muted", true);
    setStyleProperty(insured, "textStyle", u"bodySmall"_s);
    customerTexts->addWidget(insured);
    customerRow->addLayout(customerTexts, 1);
    m_changeCustomer = new QPushButton(u"Change"_s, m_customerRow);
    setStyleProperty(m_changeCustomer, "kind", u"text"_s);
    customerRow->addWidget(m_changeCustomer);
    body->addWidget(m_customerRow);

    m_policyRow = new QWidget(m_body);
    auto *policyColumn = new QVBoxLayout(m_policyRow);
    policyColumn->setContentsMargins(0, 0, 0, 0);
    policyColumn->setSpacing(4);
    policyColumn->addWidget(insuranceCaption(u"Customer insurance policy"_s, m_policyRow));
    auto *policyLine = new QHBoxLayout;
    m_policy = new QComboBox(m_policyRow);
    m_policy->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_policy->setMinimumContentsLength(12);
    policyLine->addWidget(m_policy, 1);
    m_policyButton = new QToolButton(m_policyRow);
    m_policyButton->setAutoRaise(true);
    policyLine->addWidget(m_policyButton);
    policyColumn->addLayout(policyLine);
    m_policyError = insuranceErrorLine(m_policyRow);
    m_policyError->setText(u"Could not load customer policies; enter details manually."_s);
    policyColumn->addWidget(m_policyError);
    body->addWidget(m_policyRow);

    m_manual = new QWidget(m_body);
    auto *manual = new QVBoxLayout(m_manual);
    manual->setContentsMargins(0, 0, 0, 0);
    manual->setSpacing(4);
    manual->addWidget(insuranceCaption(u"Insurance payer"_s, m_manual));
    m_payer = new QComboBox(m_manual);
    manual->addWidget(m_payer);
    m_otherPayer = new QLineEdit(m_manual);
    m_otherPayer->setPlaceholderText(u"Other payer name"_s);
    m_otherPayer->setAccessibleName(u"Other payer name"_s);
    manual->addWidget(m_otherPayer);
    m_payerError = insuranceErrorLine(m_manual);
    m_payerError->setText(u"Could not load saved payers; enter a payer under Other."_s);
    manual->addWidget(m_payerError);
    m_member = new QLineEdit(m_manual);
    m_member->setPlaceholderText(u"Member reference (required)"_s);
    m_member->setAccessibleName(u"Member reference (required)"_s);
    manual->addWidget(m_member);
    body->addWidget(m_manual);

    m_memberRow = new QWidget(m_body);
    auto *memberRow = new QVBoxLayout(m_memberRow);
    memberRow->setContentsMargins(0, 0, 0, 0);
    memberRow->setSpacing(0);
    m_memberTitle = plainLabel(QString(), m_memberRow);
    setStyleProperty(m_memberTitle, "textStyle", u"labelLarge"_s);
    memberRow->addWidget(m_memberTitle);
    m_memberSubtitle = plainLabel(QString(), m_memberRow);
    setStyleProperty(m_memberSubtitle, "muted", true);
    setStyleProperty(m_memberSubtitle, "textStyle", u"bodySmall"_s);
    memberRow->addWidget(m_memberSubtitle);
    body->addWidget(m_memberRow);

    body->addWidget(insuranceCaption(u"Expected insurance coverage"_s, m_body));
    auto *coverageRow = new QHBoxLayout;
    m_coveragePrefix = plainLabel(QString(), m_body);
    coverageRow->addWidget(m_coveragePrefix);
    m_coverage = new QLineEdit(m_body);
    m_coverage->setAccessibleName(u"Expected insurance coverage"_s);
    applyAmountFilter(m_coverage);
    coverageRow->addWidget(m_coverage, 1);
    body->addLayout(coverageRow);
    m_balance = plainLabel(QString(), m_body);
    m_balance->setWordWrap(true);
    QFont bold = m_balance->font();
    bold.setWeight(QFont::DemiBold);
    m_balance->setFont(bold);
    body->addWidget(m_balance);
    m_message = insuranceErrorLine(m_body);
    body->addWidget(m_message);
    layout->addWidget(m_body);

    const QPointer<CheckoutInsuranceSection> self(this);
    InsuranceCheckoutUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    ui.searchCustomer = [self]() -> QCoro::Task<std::optional<CustomerModel>> {
        if (!self)
            co_return std::nullopt;
        if (self->m_hooks.searchCustomer) {
            auto searching = self->m_hooks.searchCustomer();
            co_return co_await std::move(searching);
        }
        auto searching = showCustomerSearchDialog(self->window(), self->m_container);
        co_return co_await std::move(searching);
    };
    ui.editPolicy = [self](QList<InsurancePayerRecord> payers, std::optional<QString> preferred,
                           std::optional<CustomerInsurancePolicyRecord> existing)
        -> QCoro::Task<std::optional<Json>> {
        if (!self)
            co_return std::nullopt;
        const QDate today = self->m_container.read(clockProvider)->now().toLocalTime().date();
        auto editing = showCustomerInsurancePolicyDialog(
            self->window(), std::move(payers), std::move(preferred), std::move(existing), today);
        co_return co_await std::move(editing);
    };
    ui.stepUp = [self]() -> QCoro::Task<std::optional<QString>> {
        if (!self)
            co_return std::nullopt;
        auto approving = showStepUpDialog(
            self->window(), {u"customers:write"_s},
            u"Confirm with a manager PIN or your account password to save this insurance "
            u"policy."_s,
            self->m_container, u"Customer policy confirmation"_s);
        const std::optional<StepUpResult> approval = co_await std::move(approving);
        if (!approval)
            co_return std::nullopt;
        co_return approval->token();
    };
    ui.notice = [self](QString text) {
        if (self)
            self->notice(text);
    };
    m_controller = std::make_unique<CheckoutInsurance>(m_container, m_model, std::move(ui));
    m_controller->setOnChanged([this] { refresh(); });

    connect(m_switch, &QCheckBox::toggled, this, [this](bool on) {
        if (m_refreshing)
            return;
        m_controller->setEnabled(on);
        refresh();
    });
    const auto selectCustomer = [this] {
        m_controller->tasks().start(
            [](CheckoutInsuranceSection *section) -> QCoro::Task<> {
                QPointer<CheckoutInsuranceSection> guard(section);
                auto selecting = section->selectInsuranceCustomer();
                co_await std::move(selecting);
                if (guard)
                    guard->refresh();
            }(this),
            u"[Insurance]"_s);
    };
    connect(m_selectCustomer, &QPushButton::clicked, this, selectCustomer);
    connect(m_changeCustomer, &QPushButton::clicked, this, selectCustomer);
    connect(m_policy, &QComboBox::activated, this, [this](int index) {
        m_controller->choosePolicy(m_policy->itemData(index).toString());
        refresh();
    });
    connect(m_policyButton, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->saveFromSection(), u"[Insurance]"_s);
    });
    connect(m_payer, &QComboBox::activated, this, [this](int index) {
        m_controller->choosePayer(m_payer->itemData(index).toString());
        refresh();
    });
    connect(m_otherPayer, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString text = insuranceWordsCapitalised(typed);
        if (text != typed) {
            const int cursor = m_otherPayer->cursorPosition();
            const QSignalBlocker blocker(m_otherPayer);
            m_otherPayer->setText(text);
            m_otherPayer->setCursorPosition(cursor);
        }
        m_controller->setPayerName(text);
        refresh();
    });
    connect(m_member, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_controller->setMemberReference(text);
        refresh();
    });
    connect(m_coverage, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_refreshing)
            return;
        m_controller->setCoverageText(text);
        refresh();
    });
    refresh();
}

CheckoutInsuranceSection::~CheckoutInsuranceSection()
{
    m_controller->tasks().end();
}

QCoro::Task<std::optional<CustomerModel>> CheckoutInsuranceSection::selectInsuranceCustomer()
{
    return m_controller->selectInsuranceCustomer();
}

void CheckoutInsuranceSection::notice(const QString &text)
{
    SnackBar::show(window(), text, liftedSnackOptions(SnackBarTone::warning, std::nullopt));
}

void CheckoutInsuranceSection::refresh()
{
    if (m_refreshing)
        return;
    m_refreshing = true;
    const InsuranceSectionView view = m_controller->view();
    setVisible(view.available);
    {
        const QSignalBlocker blocker(m_switch);
        m_switch->setChecked(view.enabled);
    }
    m_body->setVisible(view.available && view.enabled);
    if (view.available && view.enabled) {
        const CheckoutModel::Sections &s = m_model.sections();
        const AppTheme &theme = appliedTheme();
        m_noCustomer->setVisible(!view.hasCustomer);
        m_customerRow->setVisible(view.hasCustomer);
        m_selectCustomer->setEnabled(view.controlsEnabled);
        m_changeCustomer->setEnabled(view.controlsEnabled);
        m_avatar->setText(view.customerInitial);
        m_customerName->setText(view.customerName);

        m_policyRow->setVisible(view.hasCustomer);
        insuranceFillChoices(m_policy, view.policyChoices, view.policyValue);
        m_policyButton->setIcon(
            lineIcon(view.policyChosen ? LineIcon::edit : LineIcon::plus, theme.colors().primary));
        m_policyButton->setToolTip(view.policyChosen ? u"Edit customer policy"_s
                                                     : u"Add customer policy"_s);
        m_policyButton->setEnabled(view.controlsEnabled);
        m_policyError->setVisible(view.policiesFailed);

        m_manual->setVisible(!view.policyChosen);
        m_memberRow->setVisible(view.policyChosen);
        insuranceFillChoices(m_payer, view.payerChoices, view.payerValue);
        m_otherPayer->setVisible(view.payerValue == kInsuranceOtherPayerValue);
        m_payerError->setVisible(view.payersFailed);
        insuranceSetText(m_otherPayer, s.payerName);
        insuranceSetText(m_member, s.memberReference);
        m_memberTitle->setText(view.memberTitle);
        m_memberSubtitle->setText(view.memberSubtitle);

        const QString prefix = [this] {
            const AuthState auth = m_container.read(sessionContextProvider);
            if (auth.selectedStore() && auth.selectedStore()->currency() &&
                !auth.selectedStore()->currency()->isEmpty())
                return *auth.selectedStore()->currency();
            return u"MVR"_s;
        }();
        m_coveragePrefix->setText(prefix + u" "_s);
        insuranceSetText(m_coverage, s.coverageAmountText);
        m_balance->setText(view.balanceLine);
        QPalette palette = m_balance->palette();
        palette.setColor(QPalette::WindowText, view.message
                                                   ? theme.colors().error
                                                   : this->palette().color(QPalette::Text));
        m_balance->setPalette(palette);
        m_message->setVisible(view.message.has_value());
        m_message->setText(view.message.value_or(QString()));
    }
    m_refreshing = false;
}

} // namespace kelvra

#include "moc_checkout_insurance_section.cpp"
