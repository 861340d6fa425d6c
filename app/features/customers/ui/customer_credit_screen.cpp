#include "features/customers/ui/customer_credit_screen.h"

#include "data/repositories/customer_credit.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/theme/material_palette.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/app_bar.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/page_state_view.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCustomerCreditDialogWidth = 420;
constexpr int kCustomerCreditDialogNarrowBelow = 480;
constexpr int kCustomerCreditDialogNarrowMargin = 16;
constexpr double kCustomerCreditSheetShare = 0.85;
constexpr int kCustomerCreditBarHeight = 10;
constexpr int kCustomerCreditBarSteps = 1000;
constexpr int kCustomerCreditFabMargin = 16;

const QString kCustomerCreditRetryHint =
    u"The repayment may already be recorded. Retry sends the same repayment; it is recorded "
    "only once."_s;

QLabel *customerCreditLabel(const QString &text, QWidget *parent, const QString &style = {},
                            const QString &css = {})
{
    QLabel *label = plainLabel(text, parent);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    if (!css.isEmpty())
        label->setStyleSheet(css);
    return label;
}

QString customerCreditColorCss(const QColor &color, bool bold = true)
{
    return u"color: %1;%2"_s.arg(color.name(), bold ? u" font-weight: 600;"_s : QString());
}

QFrame *customerCreditCard(QWidget *parent, QVBoxLayout **column)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(16, 12, 16, 12);
    layout->setSpacing(8);
    *column = layout;
    return card;
}

// A card's title with a count at its right.
void customerCreditCardTitle(QVBoxLayout *column, QWidget *card, const QString &title,
                             std::optional<int> count)
{
    auto *row = new QHBoxLayout;
    row->addWidget(customerCreditLabel(title, card, u"titleMedium"_s, u"font-weight: 600;"_s), 1);
    if (count)
        row->addWidget(
            customerCreditLabel(QString::number(*count), card, QString(), u"font-weight: 600;"_s));
    column->addLayout(row);
}

// A centred icon over one or two lines.
QWidget *customerCreditNotice(LineIcon icon, const QColor &color, QLabel *text,
                              QLabel *detail = nullptr, QWidget *action = nullptr)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(12);
    auto *mark = new QLabel(content);
    mark->setPixmap(lineIconPixmap(icon, color, 56));
    mark->setAlignment(Qt::AlignCenter);
    column->addWidget(mark);
    text->setParent(content);
    text->setAlignment(Qt::AlignCenter);
    text->setWordWrap(true);
    column->addWidget(text);
    if (detail) {
        detail->setParent(content);
        detail->setAlignment(Qt::AlignCenter);
        detail->setWordWrap(true);
        detail->setProperty("muted", true);
        column->addWidget(detail);
    }
    if (action) {
        action->setParent(content);
        column->addWidget(action, 0, Qt::AlignHCenter);
    }
    return centredPage(content);
}

QColor customerCreditToneColor(CustomerCreditBarTone tone)
{
    switch (tone) {
    case CustomerCreditBarTone::error:
        return appliedTheme().colors().error;
    case CustomerCreditBarTone::warning:
        return material::orange700();
    case CustomerCreditBarTone::good:
        break;
    }
    return material::green700();
}

SnackBarOptions customerCreditSnack(Clock *clock, SnackBarTone tone = SnackBarTone::plain)
{
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    options.clock = clock;
    options.tone = tone;
    return options;
}

// Waits for the statement; a tap beside it or Escape does not close it.
class CustomerCreditProgressDialog final : public QDialog {
public:
    explicit CustomerCreditProgressDialog(QWidget *parent)
        : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    {
        setObjectName(u"creditStatementProgress"_s);
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(24, 24, 24, 24);
        column->addWidget(new ProgressRing(36, 3.0, QColor(), this), 0, Qt::AlignCenter);
    }
    void reject() override {}
    void finish() { done(QDialog::Accepted); }
};

} // namespace

// ---- repayment dialog ---------------------------------------------------------------------

CustomerCreditRepaymentDialog::CustomerCreditRepaymentDialog(const QString &currency,
                                                             QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"customerCreditRepaymentDialog"_s);
    setWindowTitle(u"Record Credit Repayment"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(8);
    column->addWidget(customerCreditLabel(u"Record Credit Repayment"_s, this, u"titleLarge"_s));

    column->addWidget(customerCreditLabel(u"Amount"_s, this));
    auto *amountRow = new QHBoxLayout;
    amountRow->addWidget(plainLabel(currency + u' ', this));
    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"creditRepaymentAmount"_s);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    amountRow->addWidget(m_amount, 1);
    column->addLayout(amountRow);

    column->addWidget(customerCreditLabel(u"Payment Method"_s, this));
    m_method = new QComboBox(this);
    m_method->setObjectName(u"creditRepaymentMethod"_s);
    for (const CreditRepaymentMethodOption &option : kCreditRepaymentMethods)
        m_method->addItem(QString::fromLatin1(option.label), QString::fromLatin1(option.value));
    column->addWidget(m_method);

    column->addWidget(customerCreditLabel(u"Reference (optional)"_s, this));
    m_reference = new QLineEdit(this);
    m_reference->setObjectName(u"creditRepaymentReference"_s);
    column->addWidget(m_reference);

    column->addWidget(customerCreditLabel(u"Note (optional)"_s, this));
    m_note = new QPlainTextEdit(this);
    m_note->setObjectName(u"creditRepaymentNote"_s);
    m_note->setTabChangesFocus(true);
    m_note->setFixedHeight(m_note->fontMetrics().lineSpacing() * 2 + 16);
    column->addWidget(m_note);

    m_error = plainLabel(QString(), this);
    m_error->setObjectName(u"creditRepaymentError"_s);
    m_error->setWordWrap(true);
    m_error->setStyleSheet(customerCreditColorCss(appliedTheme().colors().error, false));
    m_error->hide();
    column->addWidget(m_error);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setAutoDefault(false);
    buttons->addWidget(m_cancel);
    m_save = makeButton(ButtonKind::filled, u"Save"_s, this);
    m_save->setAutoDefault(false);
    buttons->addWidget(m_save);
    column->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &CustomerCreditRepaymentDialog::reject);
    connect(m_save, &QPushButton::clicked, this, &CustomerCreditRepaymentDialog::saveRequested);
}

void CustomerCreditRepaymentDialog::setAmountText(const QString &text)
{
    m_amount->setText(text);
}

void CustomerCreditRepaymentDialog::showPending(const CustomerCreditPendingRepayment &pending)
{
    m_amount->setText(formatAmount(pending.form.amount));
    const int method = m_method->findData(pending.form.paymentMethod);
    if (method >= 0)
        m_method->setCurrentIndex(method);
    m_reference->setText(pending.form.reference.value_or(QString()));
    m_note->setPlainText(pending.form.note.value_or(QString()));
    m_retry = true;
    lockFields(true);
    m_save->setText(u"Retry"_s);
    showError(pending.lastFailure.isEmpty()
                  ? kCustomerCreditRetryHint
                  : pending.lastFailure + u"\n"_s + kCustomerCreditRetryHint);
}

void CustomerCreditRepaymentDialog::lockFields(bool locked)
{
    m_amount->setReadOnly(locked);
    m_method->setEnabled(!locked && !m_busy);
    m_reference->setReadOnly(locked);
    m_note->setReadOnly(locked);
}

void CustomerCreditRepaymentDialog::setBusy(bool busy)
{
    m_busy = busy;
    m_save->setEnabled(!busy);
    m_cancel->setEnabled(!busy);
    m_amount->setEnabled(!busy);
    m_reference->setEnabled(!busy);
    m_note->setEnabled(!busy);
    m_method->setEnabled(!busy && !m_retry);
}

void CustomerCreditRepaymentDialog::showError(const QString &text)
{
    m_error->setText(text);
    m_error->setVisible(!text.isEmpty());
}

std::optional<CustomerCreditRepaymentForm> CustomerCreditRepaymentDialog::readForm()
{
    std::optional<CustomerCreditRepaymentForm> form = CustomerCreditController::readRepaymentForm(
        m_amount->text(), m_method->currentData().toString(), m_reference->text(),
        m_note->toPlainText());
    if (!form)
        showError(kCustomerCreditInvalidAmount);
    return form;
}

void CustomerCreditRepaymentDialog::reject()
{
    // A running repayment keeps its dialog until the answer.
    if (m_busy)
        return;
    QDialog::reject();
}

void CustomerCreditRepaymentDialog::showEvent(QShowEvent *event)
{
    const QWidget *host = parentWidget() ? parentWidget()->window() : nullptr;
    const int hostWidth = host ? host->width() : kCustomerCreditDialogWidth;
    setFixedWidth(hostWidth < kCustomerCreditDialogNarrowBelow
                      ? std::max(200, hostWidth - 2 * kCustomerCreditDialogNarrowMargin)
                      : kCustomerCreditDialogWidth);
    QDialog::showEvent(event);
    m_amount->setFocus();
}

// ---- statement sheet ----------------------------------------------------------------------

CustomerCreditStatementSheet::CustomerCreditStatementSheet(const CustomerModel &customer,
                                                           const CustomerCreditStatement &statement,
                                                           QString currency,
                                                           std::function<void()> onPdf,
                                                           QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"creditStatementSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const QColor green = material::green700();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    auto *header = new QHBoxLayout;
    auto *titles = new QVBoxLayout;
    titles->setSpacing(2);
    titles->addWidget(
        customerCreditLabel(u"Credit Statement"_s, this, u"titleLarge"_s, u"font-weight: 600;"_s));
    m_subtitle = customerCreditLabel(
        customer.displayName() + u" \u2022 "_s +
            CustomerCreditController::shortDate(statement.periodStart()) + u" to "_s +
            CustomerCreditController::shortDate(statement.periodEnd()),
        this);
    m_subtitle->setObjectName(u"creditStatementPeriod"_s);
    m_subtitle->setProperty("muted", true);
    titles->addWidget(m_subtitle);
    header->addLayout(titles, 1);
    m_pdf = makeButton(ButtonKind::outlined, lineIcon(LineIcon::download, colors.primary), u"PDF"_s,
                       this);
    m_pdf->setObjectName(u"creditStatementPdf"_s);
    m_pdf->setAutoDefault(false);
    connect(m_pdf, &QPushButton::clicked, this, [onPdf = std::move(onPdf)] {
        if (onPdf)
            onPdf();
    });
    header->addWidget(m_pdf, 0, Qt::AlignTop);
    column->addLayout(header);

    struct Figure {
        QString label;
        double value;
        std::optional<QColor> color;
        bool emphasised;
    };
    const Figure figures[] = {
        {u"Opening"_s, statement.openingBalance(), std::nullopt, false},
        {u"Charges"_s, statement.totalDebit(), colors.error, false},
        {u"Repayments"_s, statement.totalCredit(), green, false},
        {u"Closing"_s, statement.closingBalance(), std::nullopt, true},
    };
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const Figure &figure : figures) {
        auto *chip = new QFrame(this);
        chip->setProperty("card", true);
        auto *chipColumn = new QVBoxLayout(chip);
        chipColumn->setContentsMargins(10, 6, 10, 6);
        chipColumn->setSpacing(2);
        QLabel *label = customerCreditLabel(figure.label, chip);
        label->setProperty("muted", true);
        chipColumn->addWidget(label);
        const QString value = CustomerCreditController::statementMoney(figure.value, currency);
        QString css = figure.emphasised ? u"font-weight: 800;"_s : u"font-weight: 600;"_s;
        if (figure.color)
            css += u" color: %1;"_s.arg(figure.color->name());
        chipColumn->addWidget(customerCreditLabel(value, chip, QString(), css));
        chips->addWidget(chip, 1);
        m_figures << figure.label << value;
    }
    column->addLayout(chips);
    column->addWidget(divider(this));

    const QList<CustomerCreditStatementTransaction> &lines = statement.transactions();
    if (lines.isEmpty()) {
        QLabel *none = customerCreditLabel(u"No transactions in this period."_s, this);
        none->setObjectName(u"creditStatementEmpty"_s);
        none->setProperty("muted", true);
        none->setAlignment(Qt::AlignCenter);
        column->addWidget(none, 1);
        return;
    }
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(u"creditStatementLines"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *list = new QWidget(scroll);
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(4);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const CustomerCreditStatementTransaction &line = lines[i];
        if (i > 0)
            rows->addWidget(divider(list));
        const bool charge = line.type() == u"charge"_s;
        const QColor tone = charge ? colors.error : green;
        auto *row = new QHBoxLayout;
        row->setSpacing(10);
        auto *arrow = new QLabel(list);
        arrow->setPixmap(
            lineIconPixmap(charge ? LineIcon::arrowUpward : LineIcon::arrowDownward, tone, 18));
        row->addWidget(arrow, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(customerCreditLabel(line.description(), list));
        const QString when =
            CustomerCreditController::shortDate(line.date()) + u"  \u2022  "_s + line.reference();
        QLabel *whenLabel = customerCreditLabel(when, list);
        whenLabel->setProperty("muted", true);
        texts->addWidget(whenLabel);
        row->addLayout(texts, 1);
        auto *amounts = new QVBoxLayout;
        amounts->setSpacing(0);
        const QString amount =
            charge ? u"+"_s + CustomerCreditController::statementMoney(line.debit(), currency)
                   : u"-"_s + CustomerCreditController::statementMoney(line.credit(), currency);
        QLabel *amountLabel =
            customerCreditLabel(amount, list, QString(), customerCreditColorCss(tone));
        amountLabel->setAlignment(Qt::AlignRight);
        amounts->addWidget(amountLabel);
        const QString balance =
            u"Bal: "_s + CustomerCreditController::statementMoney(line.runningBalance(), currency);
        QLabel *balanceLabel = customerCreditLabel(balance, list, QString(), u"font-size: 11px;"_s);
        balanceLabel->setProperty("muted", true);
        balanceLabel->setAlignment(Qt::AlignRight);
        amounts->addWidget(balanceLabel);
        row->addLayout(amounts);
        rows->addLayout(row);
        m_transactions << QStringList{line.description(), when, amount, balance}.join(u'|');
    }
    rows->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);
}

// ---- screen -------------------------------------------------------------------------------

CustomerCreditScreen::CustomerCreditScreen(ProviderContainer &container, Router &router,
                                           QString customerId, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_controller(std::make_unique<CustomerCreditController>(container, std::move(customerId)))
{
    setObjectName(u"customerCreditScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *bar = new AppBar(this);
    m_back = bar->addButton(
        {.objectName = u"creditBack"_s, .icon = LineIcon::arrowBack, .toolTip = u"Back"_s});
    m_title = bar->addTitle(m_controller->title());
    m_title->setObjectName(u"creditTitle"_s);
    m_statement = bar->addButton({.objectName = u"creditStatement"_s,
                                  .icon = LineIcon::longReceipt,
                                  .toolTip = u"Statement"_s,
                                  .mutedWhenDisabled = true});
    m_refresh = bar->addButton({.objectName = u"creditRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh"_s,
                                .mutedWhenDisabled = true});
    column->addWidget(bar);
    connect(m_back, &QToolButton::clicked, this, &CustomerCreditScreen::leave);
    connect(m_statement, &QToolButton::clicked, this, &CustomerCreditScreen::openStatement);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_controller->load(); });

    m_body = new PageStateView(this);
    m_body->setObjectName(u"creditBody"_s);
    m_errorLabel = customerCreditLabel(QString(), nullptr);
    m_errorLabel->setObjectName(u"creditError"_s);
    m_retryButton = makeButton(ButtonKind::filled, u"Retry"_s);
    m_retryButton->setObjectName(u"creditRetry"_s);
    connect(m_retryButton, &QPushButton::clicked, this, [this] { m_controller->load(); });
    m_body->setPage(PageState::error, customerCreditNotice(LineIcon::error, colors.error,
                                                           m_errorLabel, nullptr, m_retryButton));
    QLabel *noAccount = customerCreditLabel(u"This customer does not have a credit account"_s,
                                            nullptr, u"titleMedium"_s);
    noAccount->setObjectName(u"creditNoAccount"_s);
    m_body->setPage(
        PageState::empty,
        customerCreditNotice(LineIcon::creditCard, colors.onSurfaceVariant, noAccount,
                             customerCreditLabel(u"A credit limit must be set in the back office "
                                                 "before credit sales can be made."_s,
                                                 nullptr)));
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(u"creditList"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_body->setPage(PageState::list, m_scroll);
    auto *pull = new PullToRefreshWatcher(m_scroll);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        if (!m_controller->isLoading())
            m_controller->load();
    });
    column->addWidget(m_body, 1);

    m_fab = makeButton(ButtonKind::filled, lineIcon(LineIcon::payments, colors.onPrimary),
                       u"Record Repayment"_s, this);
    m_fab->setObjectName(u"creditRecordRepayment"_s);
    m_fab->setAutoDefault(false);
    m_fab->hide();
    connect(m_fab, &QPushButton::clicked, this, [this] { recordRepayment(); });

    m_controller->onChanged = [this] { refresh(); };
    refresh();
    m_controller->load();
}

CustomerCreditScreen::~CustomerCreditScreen()
{
    m_tasks.end();
    m_controller->onChanged = nullptr;
    if (m_sheet)
        delete m_sheet.data();
    if (m_progress)
        delete m_progress.data();
}

void CustomerCreditScreen::setShareForTests(CustomerCreditController::Share share)
{
    m_controller->setShare(std::move(share));
}

void CustomerCreditScreen::leave()
{
    if (m_router.canPop())
        m_router.pop();
    else
        m_router.go(u"/"_s);
}

void CustomerCreditScreen::refresh()
{
    const CustomerCreditController &controller = *m_controller;
    m_title->setText(controller.title());
    m_statement->setEnabled(controller.canOpenStatement());
    m_refresh->setEnabled(!controller.isLoading());
    m_fab->setVisible(controller.offersRepayment());
    // A repayment sent from a screen left since is still running: wait for its answer.
    m_fab->setEnabled(!controller.isRepaying());
    placeFab();
    if (controller.isLoading()) {
        m_body->setState(PageState::loading);
    } else if (controller.errorText()) {
        m_errorLabel->setText(*controller.errorText());
        m_body->setState(PageState::error);
    } else if (!controller.hasCreditAccount()) {
        m_body->setState(PageState::empty);
    } else {
        rebuildList();
        m_body->setState(PageState::list);
    }
}

void CustomerCreditScreen::rebuildList()
{
    const CustomerCreditSummary &summary = *m_controller->summary();
    m_orderButtons.clear();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 80); // room under the floating button
    column->setSpacing(12);
    column->addWidget(summaryCard(summary, content));
    column->addWidget(ordersCard(summary, content));
    column->addWidget(repaymentsCard(summary, content));
    column->addStretch(1);
    if (QWidget *old = m_scroll->takeWidget())
        old->deleteLater();
    m_scroll->setWidget(content);
}

QWidget *CustomerCreditScreen::summaryCard(const CustomerCreditSummary &summary, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString currency = m_controller->currencyCode();
    QVBoxLayout *column = nullptr;
    QFrame *card = customerCreditCard(parent, &column);
    card->setObjectName(u"creditSummaryCard"_s);
    customerCreditCardTitle(column, card, u"Credit Account"_s, std::nullopt);
    auto *figures = new QHBoxLayout;
    figures->setSpacing(12);
    const auto stat = [&](const QString &label, double value, const QColor &color) {
        auto *tile = new QVBoxLayout;
        tile->setSpacing(2);
        QLabel *name = customerCreditLabel(label, card);
        name->setProperty("muted", true);
        tile->addWidget(name);
        tile->addWidget(customerCreditLabel(CustomerCreditController::formatMoney(value, currency),
                                            card, u"titleMedium"_s, customerCreditColorCss(color)));
        figures->addLayout(tile, 1);
    };
    stat(u"Limit"_s, summary.creditLimit(), colors.primary);
    stat(u"Used"_s, summary.creditUsed(),
         toCents(summary.creditUsed()) > 0 ? colors.error : colors.onSurface);
    stat(u"Available"_s, summary.availableCredit(), material::green700());
    column->addLayout(figures);

    const double share = CustomerCreditController::shareUsed(summary);
    m_barColor = customerCreditToneColor(CustomerCreditController::barTone(summary));
    m_bar = new QProgressBar(card);
    m_bar->setObjectName(u"creditUsageBar"_s);
    m_bar->setRange(0, kCustomerCreditBarSteps);
    m_bar->setValue(qRound(share * kCustomerCreditBarSteps));
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(kCustomerCreditBarHeight);
    m_bar->setStyleSheet(u"QProgressBar { border: none; border-radius: 5px; background: %1; }"
                         " QProgressBar::chunk { border-radius: 5px; background: %2; }"_s.arg(
                             colors.surfaceContainerHighest.name(), m_barColor.name()));
    column->addWidget(m_bar);
    m_usage = customerCreditLabel(CustomerCreditController::shareUsedText(share), card);
    m_usage->setObjectName(u"creditUsageText"_s);
    m_usage->setProperty("muted", true);
    column->addWidget(m_usage);
    return card;
}

QWidget *CustomerCreditScreen::ordersCard(const CustomerCreditSummary &summary, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString currency = m_controller->currencyCode();
    const bool mayRepay = m_controller->mayRecordRepayments();
    QVBoxLayout *column = nullptr;
    QFrame *card = customerCreditCard(parent, &column);
    card->setObjectName(u"creditOrdersCard"_s);
    const QList<CustomerCreditOrder> &orders = summary.onCreditOrders();
    customerCreditCardTitle(column, card, u"Outstanding Orders"_s, int(orders.size()));
    if (orders.isEmpty()) {
        QLabel *none = customerCreditLabel(u"No outstanding on-credit orders."_s, card);
        none->setProperty("muted", true);
        column->addWidget(none);
        return card;
    }
    for (const CustomerCreditOrder &order : orders) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(customerCreditLabel(CustomerCreditController::orderTitle(order), card,
                                             QString(), u"font-weight: 600;"_s));
        if (order.createdAt()) {
            QLabel *when =
                customerCreditLabel(CustomerCreditController::formatDate(*order.createdAt()), card);
            when->setProperty("muted", true);
            texts->addWidget(when);
        }
        row->addLayout(texts, 1);
        row->addWidget(
            customerCreditLabel(CustomerCreditController::formatMoney(order.total(), currency),
                                card, QString(), u"font-weight: 600;"_s));
        if (mayRepay) {
            auto *repay = new QToolButton(card);
            repay->setObjectName(u"creditOrderRepayment"_s);
            repay->setAutoRaise(true);
            repay->setIcon(lineIcon(LineIcon::payments, colors.primary));
            repay->setToolTip(u"Record repayment for this order"_s);
            repay->setEnabled(!m_controller->isRepaying());
            connect(repay, &QToolButton::clicked, this,
                    [this, id = order.id(), total = order.total()] { recordRepayment(id, total); });
            row->addWidget(repay);
            m_orderButtons << repay;
        }
        column->addLayout(row);
    }
    return card;
}

QWidget *CustomerCreditScreen::repaymentsCard(const CustomerCreditSummary &summary, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString currency = m_controller->currencyCode();
    QVBoxLayout *column = nullptr;
    QFrame *card = customerCreditCard(parent, &column);
    card->setObjectName(u"creditRepaymentsCard"_s);
    const QList<CustomerCreditRepaymentRecord> &repayments = summary.repayments();
    customerCreditCardTitle(column, card, u"Repayment History"_s, int(repayments.size()));
    if (repayments.isEmpty()) {
        QLabel *none = customerCreditLabel(u"No repayments recorded yet."_s, card);
        none->setProperty("muted", true);
        column->addWidget(none);
        return card;
    }
    for (const CustomerCreditRepaymentRecord &repayment : repayments) {
        auto *row = new QHBoxLayout;
        auto *check = new QLabel(card);
        check->setPixmap(lineIconPixmap(LineIcon::checkCircle, material::green700(), 20));
        row->addWidget(check, 0, Qt::AlignTop);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(0);
        texts->addWidget(
            customerCreditLabel(CustomerCreditController::formatMoney(repayment.amount(), currency),
                                card, QString(), u"font-weight: 600;"_s));
        QLabel *detail =
            customerCreditLabel(CustomerCreditController::repaymentDetail(repayment), card);
        detail->setObjectName(u"creditRepaymentDetail"_s);
        detail->setProperty("muted", true);
        texts->addWidget(detail);
        row->addLayout(texts, 1);
        if (repayment.note() && !repayment.note()->isEmpty()) {
            auto *note = new QLabel(card);
            note->setObjectName(u"creditRepaymentNoteMark"_s);
            note->setPixmap(lineIconPixmap(LineIcon::note, colors.onSurfaceVariant, 18));
            note->setToolTip(*repayment.note());
            row->addWidget(note);
        }
        column->addLayout(row);
    }
    return card;
}

void CustomerCreditScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeFab();
}

void CustomerCreditScreen::placeFab()
{
    if (!m_fab->isVisibleTo(this))
        return;
    m_fab->adjustSize();
    m_fab->move(width() - m_fab->width() - kCustomerCreditFabMargin,
                height() - m_fab->height() - kCustomerCreditFabMargin);
    m_fab->raise();
}

// ---- repayment ----------------------------------------------------------------------------

void CustomerCreditScreen::recordRepayment(std::optional<QString> orderId,
                                           std::optional<double> suggestedAmount)
{
    if (!m_controller->customer() || !m_controller->mayRecordRepayments() || m_dialog ||
        m_controller->isRepaying())
        return;
    auto *dialog = new CustomerCreditRepaymentDialog(m_controller->currencyCode(), this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    if (const auto &pending = m_controller->pendingRepayment()) {
        // The earlier repayment is still unanswered: it comes back, not a new one.
        dialog->showPending(*pending);
        orderId = pending->orderId;
    } else {
        dialog->setAmountText(CustomerCreditController::amountFieldText(
            m_controller->suggestedAmount(suggestedAmount)));
    }
    m_dialog = dialog;
    // Closed means gone for the next opening, even before its deferred delete.
    connect(dialog, &QDialog::finished, this, [this, dialog] {
        if (m_dialog == dialog)
            m_dialog = nullptr;
    });
    connect(dialog, &CustomerCreditRepaymentDialog::saveRequested, this,
            [this, orderId] { sendRepayment(orderId); });
    dialog->open();
}

void CustomerCreditScreen::sendRepayment(std::optional<QString> orderId)
{
    QPointer<CustomerCreditRepaymentDialog> dialog = m_dialog;
    if (!dialog || dialog->isBusy())
        return;
    std::optional<CustomerCreditRepaymentForm> form;
    if (!dialog->isRetry()) {
        form = dialog->readForm();
        if (!form)
            return;
    }
    dialog->setBusy(true);
    m_tasks.start(sendRepaymentTask(dialog, std::move(form), std::move(orderId)),
                  u"[CustomerCredit] repayment"_s);
}

QCoro::Task<>
CustomerCreditScreen::sendRepaymentTask(QPointer<CustomerCreditRepaymentDialog> dialog,
                                        std::optional<CustomerCreditRepaymentForm> form,
                                        std::optional<QString> orderId)
{
    QPointer<CustomerCreditScreen> self(this);
    const TaskScope::Token life = m_tasks.token();
    CustomerCreditRepaymentOutcome outcome;
    if (form) {
        auto sending = m_controller->recordRepayment(std::move(*form), std::move(orderId));
        outcome = co_await std::move(sending);
    } else {
        auto sending = m_controller->retryRepayment();
        outcome = co_await std::move(sending);
    }
    if (!self || !life)
        co_return;
    switch (outcome.status) {
    case CustomerCreditRepaymentStatus::recorded:
        if (dialog) {
            dialog->setBusy(false);
            dialog->accept();
        }
        // The controller reads the account again: the holder told it the account moved.
        SnackBar::show(this, kCustomerCreditRecorded,
                       customerCreditSnack(m_container.read(clockProvider), SnackBarTone::success));
        break;
    case CustomerCreditRepaymentStatus::refused:
        if (dialog) {
            dialog->setBusy(false);
            dialog->reject();
        }
        SnackBar::show(this, outcome.message,
                       customerCreditSnack(m_container.read(clockProvider), SnackBarTone::error));
        break;
    case CustomerCreditRepaymentStatus::uncertain:
        if (dialog) {
            dialog->setBusy(false);
            if (const auto &pending = m_controller->pendingRepayment())
                dialog->showPending(*pending);
        }
        break;
    case CustomerCreditRepaymentStatus::busy:
    case CustomerCreditRepaymentStatus::gone:
        if (dialog)
            dialog->setBusy(false);
        break;
    }
}

// ---- statement ----------------------------------------------------------------------------

void CustomerCreditScreen::openStatement()
{
    if (!m_controller->canOpenStatement())
        return;
    m_tasks.start(openStatementTask(), u"[CustomerCredit] statement"_s);
}

QCoro::Task<> CustomerCreditScreen::openStatementTask()
{
    QPointer<CustomerCreditScreen> self(this);
    const TaskScope::Token life = m_tasks.token();
    if (!m_controller->customer())
        co_return;
    const QDate last = m_controller->statementLastDay();
    auto *picker = new DateRangeDialog(m_controller->statementFirstDay(), last,
                                       m_controller->statementDefaultStart(), last, this);
    picker->setObjectName(u"creditStatementPeriod"_s);
    picker->setWindowTitle(u"Select statement period"_s);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    // Read when accepted: the picker deletes itself on closing.
    auto picked = std::make_shared<std::pair<QDate, QDate>>();
    connect(picker, &QDialog::accepted, picker, [picker, picked] {
        *picked = {picker->startDay(), picker->endDay()};
    });
    auto asking = showModal(picker);
    const int result = co_await std::move(asking);
    if (!self || !life || result != QDialog::Accepted || !picked->first.isValid())
        co_return;
    const QDate from = picked->first;
    const QDate to = picked->second;
    const QString currency = m_controller->currencyCode();
    const CustomerModel customer = *m_controller->customer();

    auto *progress = new CustomerCreditProgressDialog(this);
    progress->setAttribute(Qt::WA_DeleteOnClose);
    m_progress = progress;
    progress->open();
    std::optional<CustomerCreditStatement> statement;
    QString failure;
    try {
        auto fetching = m_controller->fetchStatement(from, to);
        statement = co_await std::move(fetching);
    } catch (...) {
        failure = CustomerCreditController::failureText(std::current_exception());
    }
    if (!self || !life)
        co_return;
    if (m_progress)
        static_cast<CustomerCreditProgressDialog *>(m_progress.data())->finish();
    if (!statement) {
        SnackBar::show(this, failure, customerCreditSnack(m_container.read(clockProvider)));
        co_return;
    }

    auto *sheet = new BottomSheet(window());
    sheet->setObjectName(u"creditStatementBottomSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    sheet->setMaxSheetWidth(960);
    // The PDF of the range the user picked, not of the period the server answered.
    auto pdfButton = std::make_shared<QPointer<QPushButton>>();
    auto *content = new CustomerCreditStatementSheet(
        customer, *statement, currency, [self, from, to, pdfButton] {
            QPointer<QPushButton> button = *pdfButton;
            if (self && button && button->isEnabled())
                self->m_tasks.start(self->downloadPdfTask(from, to, button),
                                    u"[CustomerCredit] pdf"_s);
        });
    *pdfButton = content->pdfButton();
    content->setMinimumHeight(static_cast<int>(window()->height() * kCustomerCreditSheetShare));
    sheet->setContent(content);
    m_sheet = sheet;
    sheet->open();
}

QCoro::Task<> CustomerCreditScreen::downloadPdfTask(QDate from, QDate to,
                                                    QPointer<QPushButton> button)
{
    QPointer<CustomerCreditScreen> self(this);
    const TaskScope::Token life = m_tasks.token();
    if (button)
        button->setEnabled(false);
    auto downloading = m_controller->downloadStatementPdf(from, to);
    const std::optional<QString> failure = co_await std::move(downloading);
    if (!self || !life)
        co_return;
    if (button)
        button->setEnabled(true);
    if (failure) {
        QWidget *anchor = m_sheet ? static_cast<QWidget *>(m_sheet.data()) : this;
        SnackBar::show(anchor, u"PDF download failed: "_s + *failure,
                       customerCreditSnack(m_container.read(clockProvider)));
    }
}

} // namespace kelvra

#include "moc_customer_credit_screen.cpp"
