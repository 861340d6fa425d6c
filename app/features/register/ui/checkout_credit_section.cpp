#include "features/register/ui/checkout_credit_section.h"

#include "features/cart/state/cart_provider.h"
#include "features/register/state/checkout_model.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/buttons.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

namespace kelvra {

namespace {

constexpr int kCreditRepaymentDialogWidth = 420;
constexpr int kCreditRepaymentFullWidthBelow = 480;

QLabel *creditRepaymentFieldLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("labelMedium"));
    return label;
}

QLabel *creditFigureLabel(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

CreditRepaymentDialog::CreditRepaymentDialog(const QString &currency, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("creditRepaymentDialog"));
    setWindowTitle(QStringLiteral("Record Credit Repayment"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(10);
    auto *title = new QLabel(QStringLiteral("Record Credit Repayment"), this);
    title->setProperty("textStyle", QStringLiteral("titleLarge"));
    column->addWidget(title);

    column->addWidget(creditRepaymentFieldLabel(QStringLiteral("Amount"), this));
    auto *amountRow = new QHBoxLayout;
    amountRow->setSpacing(6);
    auto *prefix = new QLabel(currency + QLatin1Char(' '), this);
    prefix->setTextFormat(Qt::PlainText);
    amountRow->addWidget(prefix);
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(QStringLiteral("repaymentAmount"));
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountRow->addWidget(m_amount, 1);
    column->addLayout(amountRow);

    column->addWidget(creditRepaymentFieldLabel(QStringLiteral("Payment Method"), this));
    m_method = new QComboBox(this);
    m_method->setObjectName(QStringLiteral("repaymentMethod"));
    for (const CreditRepaymentMethodOption &option : kCreditRepaymentMethods)
        m_method->addItem(QString::fromLatin1(option.label), QString::fromLatin1(option.value));
    m_method->setCurrentIndex(0);
    column->addWidget(m_method);

    column->addWidget(creditRepaymentFieldLabel(QStringLiteral("Reference (optional)"), this));
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(QStringLiteral("repaymentReference"));
    column->addWidget(m_reference);

    column->addWidget(creditRepaymentFieldLabel(QStringLiteral("Note (optional)"), this));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(QStringLiteral("repaymentNote"));
    m_note->setTabChangesFocus(true);
    const int line = m_note->fontMetrics().lineSpacing();
    m_note->setFixedHeight(line * 2 + 16);
    column->addWidget(m_note);

    m_error = new QLabel(QStringLiteral("Enter a valid repayment amount"), this);
    m_error->setProperty("error", true);
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, QStringLiteral("Cancel"), this);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, QStringLiteral("Save"), this);
    m_save->setAutoDefault(false);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_save, &QPushButton::clicked, this, &CreditRepaymentDialog::save);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void CreditRepaymentDialog::showEvent(QShowEvent *event)
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    const int hostWidth = host ? host->width() : kCreditRepaymentDialogWidth;
    setFixedWidth(hostWidth < kCreditRepaymentFullWidthBelow ? hostWidth
                                                             : kCreditRepaymentDialogWidth);
    QDialog::showEvent(event);
    m_amount->setFocus();
}

void CreditRepaymentDialog::save()
{
    m_result = checkCreditRepaymentForm(m_amount->text(), m_method->currentData().toString(),
                                        m_reference->text(), m_note->toPlainText());
    if (!m_result) {
        m_error->show();
        return;
    }
    accept();
}

CheckoutCreditSection::CheckoutCreditSection(ProviderContainer &container, CheckoutModel &model,
                                             QWidget *parent)
    : CheckoutOptionSection(container, model, parent)
    , m_actions(container, model)
{
    setObjectName(QStringLiteral("checkoutCreditSection"));
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = static_cast<QVBoxLayout *>(layout());
    QHBoxLayout *header = addHeaderRow(LineIcon::creditCard, QStringLiteral("Customer Credit"));
    m_refresh = new QToolButton(this);
    m_refresh->setObjectName(QStringLiteral("creditRefresh"));
    m_refresh->setToolTip(QStringLiteral("Refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setFixedSize(32, 32);
    m_refresh->setIconSize(QSize(18, 18));
    auto *ringBox = new QHBoxLayout(m_refresh);
    ringBox->setContentsMargins(0, 0, 0, 0);
    m_ring = new ProgressRing(16, 2.0, QColor(), m_refresh);
    m_ring->hide();
    ringBox->addWidget(m_ring, 0, Qt::AlignCenter);
    connect(m_refresh, &QToolButton::clicked, this, &CheckoutCreditSection::refreshSummary);
    header->addWidget(m_refresh);

    m_message = new QLabel(this);
    m_message->setObjectName(QStringLiteral("creditMessage"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    column->addWidget(m_message);

    m_figures = new QWidget(this);
    m_figuresLayout = new QBoxLayout(QBoxLayout::LeftToRight, m_figures);
    m_figuresLayout->setContentsMargins(0, 0, 0, 0);
    m_figuresLayout->setSpacing(16);
    m_limit = creditFigureLabel(m_figures);
    m_used = creditFigureLabel(m_figures);
    m_available = creditFigureLabel(m_figures);
    QFont bold = m_available->font();
    bold.setWeight(QFont::DemiBold);
    m_available->setFont(bold);
    m_available->setStyleSheet(QStringLiteral("color: %1;").arg(colors.primary.name()));
    m_figuresLayout->addWidget(m_limit);
    m_figuresLayout->addWidget(m_used);
    m_figuresLayout->addWidget(m_available);
    m_figuresLayout->addStretch(1);
    column->addWidget(m_figures);

    m_repay = makeButton(ButtonKind::outlined, QStringLiteral("Record Repayment"), this);
    m_repay->setObjectName(QStringLiteral("creditRecordRepayment"));
    m_repay->setAutoDefault(false);
    m_repay->setIcon(lineIcon(LineIcon::payments, colors.primary, colors.onSurfaceVariant));
    m_repay->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_repay, &QPushButton::clicked, this, [this] {
        if (!m_dialogOpen)
            m_tasks.start(recordCreditRepayment(),
                          QStringLiteral("[CheckoutCreditSection] repayment"));
    });
    column->addWidget(m_repay);

    watchCartAndSession();
    refresh();
}

CheckoutCreditSection::~CheckoutCreditSection()
{
    m_actions.end();
}

void CheckoutCreditSection::refresh()
{
    const bool hasCustomer = m_container.read(cartProvider).customer().has_value();
    setVisible(hasCustomer);
    if (!hasCustomer)
        return;
    const ColorScheme &colors = appliedTheme().colors();
    const CheckoutModel::Sections &s = m_model.sections();
    m_refresh->setEnabled(!s.isLoadingCreditSummary);
    m_ring->setVisible(s.isLoadingCreditSummary);
    m_refresh->setIcon(
        s.isLoadingCreditSummary ? QIcon() : lineIcon(LineIcon::refresh, colors.onSurfaceVariant));
    paintHeader(colors.primary);

    const bool showFigures = !s.creditSummaryError && s.creditSummary;
    m_message->setVisible(!showFigures);
    m_figures->setVisible(showFigures);
    m_repay->setVisible(showFigures);
    if (s.creditSummaryError) {
        m_message->setText(*s.creditSummaryError);
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(colors.error.name()));
    } else if (!s.creditSummary) {
        m_message->setText(QStringLiteral("Tap refresh to load credit details."));
        m_message->setStyleSheet(QStringLiteral("color: %1;").arg(colors.onSurfaceVariant.name()));
    }
    if (!showFigures)
        return;
    const QString code = currency();
    const CustomerCreditSummary &summary = *s.creditSummary;
    m_limit->setText(QStringLiteral("Limit: ") + formatMoney(summary.creditLimit(), code));
    m_used->setText(QStringLiteral("Used: ") + formatMoney(summary.creditUsed(), code));
    m_used->setStyleSheet(summary.creditUsed() > 0
                              ? QStringLiteral("color: %1;").arg(colors.error.name())
                              : QString());
    m_available->setText(QStringLiteral("Available: ") +
                         formatMoney(summary.availableCredit(), code));
    m_repay->setEnabled(m_actions.canRecordRepayment());
    arrangeFigures();
}

void CheckoutCreditSection::resizeEvent(QResizeEvent *event)
{
    CheckoutOptionSection::resizeEvent(event);
    arrangeFigures();
}

void CheckoutCreditSection::arrangeFigures()
{
    // Side by side while they fit, else one under the other.
    const int needed = m_limit->sizeHint().width() + m_used->sizeHint().width() +
                       m_available->sizeHint().width() + 2 * m_figuresLayout->spacing();
    const auto direction = needed <= width() ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    if (m_figuresLayout->direction() != direction) {
        m_figuresLayout->setDirection(direction);
        m_figuresLayout->setSpacing(direction == QBoxLayout::LeftToRight ? 16 : 4);
    }
}

void CheckoutCreditSection::refreshSummary()
{
    m_tasks.start(m_actions.refreshSummary(), QStringLiteral("[CheckoutCreditSection] summary"));
}

QCoro::Task<void> CheckoutCreditSection::recordCreditRepayment()
{
    if (!m_container.read(cartProvider).customer())
        co_return;
    QPointer<CheckoutCreditSection> self(this);
    m_dialogOpen = true;
    QPointer<CreditRepaymentDialog> dialog(new CreditRepaymentDialog(currency(), window()));
    co_await showModal(dialog.data());
    const std::optional<CreditRepaymentFormData> form = dialog ? dialog->answer() : std::nullopt;
    if (dialog)
        dialog->deleteLater();
    if (!self)
        co_return;
    m_dialogOpen = false;
    if (!form)
        co_return;
    auto recording = m_actions.recordRepayment(*form);
    const CreditRepaymentOutcome outcome = co_await std::move(recording);
    if (!self || outcome.status == CreditRepaymentStatus::gone)
        co_return;
    if (outcome.status == CreditRepaymentStatus::failed) {
        notify(outcome.message, SnackBarTone::error);
        co_return;
    }
    if (outcome.status != CreditRepaymentStatus::recorded)
        co_return;
    notify(QStringLiteral("Credit repayment recorded successfully"), SnackBarTone::success);
    auto reloading = m_actions.refreshSummary();
    co_await std::move(reloading);
}

} // namespace kelvra

#include "moc_checkout_credit_section.cpp"
