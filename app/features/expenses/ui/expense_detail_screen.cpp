#include "features/expenses/ui/expense_detail_screen.h"

#include "features/expenses/ui/expense_setting_sheet.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expense_workflow.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expenses_list_view.h"
#include "features/expenses/ui/record_payment_sheet.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/async_value.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kExpensePromptLines = 3;
constexpr int kExpenseDetailMaxWidth = 960;

struct ExpensePromptTexts {
    QString title;
    QString hint;
    QString confirm;
    bool required = false;
    bool destructive = false;
};

ExpensePromptTexts expensePromptFor(ExpenseStep step)
{
    switch (step) {
    case ExpenseStep::approve:
        return {u"Approve expense"_s, u"Optional approval notes"_s, u"Approve"_s, false, false};
    case ExpenseStep::reject:
        return {u"Reject expense"_s, u"Reason for rejection"_s, u"Reject"_s, true, false};
    case ExpenseStep::voidBill:
        return {u"Void expense"_s, u"Reason for voiding"_s, u"Void"_s, true, true};
    case ExpenseStep::submit:
        break;
    }
    return {};
}

QFrame *expenseDetailCard(const QString &name, QWidget *parent, QVBoxLayout **column)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("card", true);
    *column = new QVBoxLayout(card);
    (*column)->setContentsMargins(16, 14, 16, 14);
    (*column)->setSpacing(8);
    return card;
}

QLabel *expenseDetailHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    QFont bold = label->font();
    bold.setBold(true);
    label->setFont(bold);
    label->setProperty("textStyle", u"titleMedium"_s);
    return label;
}

LineIcon expenseMetaIcon(ExpenseMetaKind kind)
{
    switch (kind) {
    case ExpenseMetaKind::vendor:
        return LineIcon::storefront;
    case ExpenseMetaKind::category:
        return LineIcon::assignment;
    case ExpenseMetaKind::expenseDate:
        return LineIcon::dateRange;
    case ExpenseMetaKind::dueDate:
        return LineIcon::schedule;
    case ExpenseMetaKind::location:
        return LineIcon::place;
    case ExpenseMetaKind::reference:
        return LineIcon::note;
    case ExpenseMetaKind::creator:
        return LineIcon::person;
    case ExpenseMetaKind::approver:
        return LineIcon::verifiedShield;
    }
    return LineIcon::info;
}

LineIcon expenseMethodIcon(ExpensePaymentMethod method)
{
    switch (method) {
    case ExpensePaymentMethod::cash:
        return LineIcon::payments;
    case ExpensePaymentMethod::bankTransfer:
        return LineIcon::bank;
    case ExpensePaymentMethod::card:
        return LineIcon::creditCard;
    case ExpensePaymentMethod::cheque:
        return LineIcon::longReceipt;
    case ExpensePaymentMethod::other:
        break;
    }
    return LineIcon::moreHorizontal;
}

// A line of a card: an icon and a text; in the error colour when it warns.
QWidget *expenseMetaRow(LineIcon icon, const QString &text, bool warning, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QWidget(parent);
    row->setObjectName(u"expenseMetaRow"_s);
    row->setProperty("warning", warning);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(8);
    auto *mark = new QLabel(row);
    mark->setPixmap(lineIconPixmap(icon, warning ? colors.error : colors.outline, 18,
                                   row->devicePixelRatioF()));
    line->addWidget(mark);
    QLabel *label = plainLabel(text, row);
    label->setWordWrap(true);
    if (warning)
        label->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    line->addWidget(label, 1);
    return row;
}

QWidget *expenseTotalRow(const QString &label, const QString &value, bool emphasised,
                         const QColor &color, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"expenseTotalRow"_s);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    QLabel *name = plainLabel(label, row);
    QLabel *amount = plainLabel(value, row);
    amount->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    for (QLabel *part : {name, amount}) {
        if (emphasised) {
            part->setProperty("textStyle", u"titleMedium"_s);
            QFont bold = part->font();
            bold.setBold(true);
            part->setFont(bold);
        }
        if (color.isValid())
            part->setStyleSheet(u"color: %1;"_s.arg(color.name()));
    }
    line->addWidget(name, 1);
    line->addWidget(amount);
    return row;
}

QColor expenseTinted(QColor color, qreal alpha)
{
    color.setAlphaF(alpha);
    return color;
}

} // namespace

ExpenseTextPrompt::ExpenseTextPrompt(const QString &title, const QString &hint,
                                     const QString &confirmLabel, bool required, bool destructive,
                                     QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"expenseTextPrompt"_s);
    setWindowTitle(title);
    setMinimumWidth(400);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(16);
    QLabel *heading = plainLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    layout->addWidget(heading);
    m_field = new QPlainTextEdit(this);
    m_field->setObjectName(u"expensePromptField"_s);
    m_field->setPlaceholderText(hint);
    m_field->setTabChangesFocus(true);
    const int frame =
        2 * (m_field->frameWidth() + static_cast<int>(m_field->document()->documentMargin()));
    m_field->setFixedHeight(kExpensePromptLines * m_field->fontMetrics().lineSpacing() + frame + 4);
    layout->addWidget(m_field);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"expensePromptCancel"_s);
    m_cancel->setAutoDefault(false);
    m_confirm = makeButton(ButtonKind::filled, confirmLabel, this);
    m_confirm->setObjectName(u"expensePromptConfirm"_s);
    m_confirm->setAutoDefault(false);
    if (destructive) {
        const ColorScheme &colors = appliedTheme().colors();
        m_confirm->setStyleSheet(u"QPushButton { background: %1; color: %2; }"_s.arg(
            colors.error.name(), colors.onError.name()));
    }
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    layout->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, [this, required] {
        // A required reason needs one character that is not blank; nothing says so.
        if (required && text().isEmpty())
            return;
        accept();
    });
    m_field->setFocus(Qt::OtherFocusReason);
}

QString ExpenseTextPrompt::text() const
{
    return m_field->toPlainText().trimmed();
}

ExpenseDetailScreen::ExpenseDetailScreen(ProviderContainer &container, Router &router, QString id,
                                         QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_id(std::move(id))
{
    setObjectName(u"expenseDetailScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    QToolButton *back = bar->addButton({u"expenseDetailBack"_s, LineIcon::arrowBack, u"Back"_s});
    connect(back, &QToolButton::clicked, this, [this] { m_router.pop(); });
    bar->addTitle(u"Expense"_s);
    m_refresh = bar->addButton({u"expenseDetailRefresh"_s, LineIcon::refresh, u"Refresh"_s});
    connect(m_refresh, &QToolButton::clicked, this, [this] { refresh(); });
    layout->addWidget(bar);

    m_pages = new QStackedWidget(this);
    auto *loading = new QWidget(m_pages);
    auto *loadingColumn = new QVBoxLayout(loading);
    loadingColumn->addWidget(new ProgressRing(36, 3.0, QColor(), loading), 0, Qt::AlignCenter);
    m_pages->addWidget(loading);
    m_errorText = plainLabel(QString(), m_pages);
    m_errorText->setObjectName(u"expenseDetailError"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    m_pages->addWidget(m_errorText);
    m_scroll = new QScrollArea(m_pages);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_pages->addWidget(m_scroll);
    layout->addWidget(m_pages, 1);

    m_detail = m_container.listen(
        expenseDetailProvider(m_id),
        [this](const AsyncValue<ExpenseModel> *, const AsyncValue<ExpenseModel> &) { render(); });
    render();
}

ExpenseDetailScreen::~ExpenseDetailScreen()
{
    m_detail.close();
    m_tasks.end();
}

bool ExpenseDetailScreen::showsSpinner() const
{
    return m_pages->currentIndex() == 0;
}

bool ExpenseDetailScreen::showsContent() const
{
    return m_pages->currentIndex() == 2;
}

void ExpenseDetailScreen::refresh()
{
    m_container.invalidate(expenseDetailProvider(m_id));
}

void ExpenseDetailScreen::render()
{
    const AsyncValue<ExpenseModel> value = m_container.read(expenseDetailProvider(m_id));
    if (value.hasError()) {
        m_errorText->setText(u"Failed to load: "_s + expenseFailureText(value.error()));
        m_pages->setCurrentIndex(1);
        return;
    }
    const ExpenseModel *bill = value.valueOrNull();
    if (!bill) {
        m_pages->setCurrentIndex(0);
        return;
    }
    // A reload keeps the bill shown; a changed bill is drawn anew.
    if (!m_shown || !(*m_shown == *bill)) {
        m_shown = *bill;
        buildBill(*bill);
    }
    m_pages->setCurrentIndex(2);
}

void ExpenseDetailScreen::buildBill(const ExpenseModel &bill)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QDateTime now = m_container.read(clockProvider)->now();
    m_actions.clear();
    m_paymentsRecord = nullptr;
    auto *body = new QWidget;
    body->setMaximumWidth(kExpenseDetailMaxWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);

    QVBoxLayout *cardColumn = nullptr;
    // The summary.
    column->addWidget(expenseDetailCard(u"summary"_s, body, &cardColumn));
    {
        auto *head = new QHBoxLayout;
        QLabel *number = plainLabel(bill.expenseNumber(), body);
        number->setObjectName(u"expenseDetailNumber"_s);
        number->setProperty("textStyle", u"headlineSmall"_s);
        QFont bold = number->font();
        bold.setBold(true);
        number->setFont(bold);
        head->addWidget(number, 1);
        const QColor tone = expenseToneColor(expenseStatusTone(bill.status()), colors);
        QLabel *badge = plainLabel(bill.statusLabel(), body);
        badge->setObjectName(u"expenseStatusBadge"_s);
        badge->setStyleSheet(
            u"QLabel { color: %1; background: %2; border-radius: 10px; padding: 3px 10px;"
            " font-weight: bold; font-size: 11px; }"_s.arg(
                tone.name(), expenseTinted(tone, 0.15).name(QColor::HexArgb)));
        head->addWidget(badge, 0, Qt::AlignVCenter);
        cardColumn->addLayout(head);
        for (const ExpenseMetaLine &line : expenseMetaLines(bill, now))
            cardColumn->addWidget(
                expenseMetaRow(expenseMetaIcon(line.kind), line.text, line.warning, body));
    }

    // The totals.
    column->addWidget(expenseDetailCard(u"totals"_s, body, &cardColumn));
    cardColumn->addWidget(expenseTotalRow(
        u"Subtotal"_s, expenseMoneyText(bill.subtotalCents(), bill), false, QColor(), body));
    cardColumn->addWidget(expenseTotalRow(u"Tax"_s, expenseMoneyText(bill.taxTotalCents(), bill),
                                          false, QColor(), body));
    auto *rule = new QFrame(body);
    rule->setFrameShape(QFrame::HLine);
    cardColumn->addWidget(rule);
    cardColumn->addWidget(expenseTotalRow(u"Total"_s, expenseMoneyText(bill.totalCents(), bill),
                                          true, QColor(), body));
    if (bill.paidAmountCents() > 0)
        cardColumn->addWidget(expenseTotalRow(
            u"Paid"_s, expenseMoneyText(bill.paidAmountCents(), bill), false, QColor(), body));
    if (bill.balanceDueCents() > 0 && !bill.hasStatus(ExpenseStatus::voided))
        cardColumn->addWidget(expenseTotalRow(u"Balance due"_s,
                                              expenseMoneyText(bill.balanceDueCents(), bill), true,
                                              colors.error, body));

    // The lines.
    column->addWidget(expenseDetailCard(u"items"_s, body, &cardColumn));
    cardColumn->addWidget(expenseDetailHeading(u"Items"_s, body));
    if (bill.items().isEmpty())
        cardColumn->addWidget(plainLabel(u"No line items"_s, body));
    for (const ExpenseItemModel &item : bill.items()) {
        auto *row = new QHBoxLayout;
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        QLabel *description = plainLabel(item.description(), body);
        description->setProperty("textStyle", u"bodyLarge"_s);
        texts->addWidget(description);
        QLabel *sub = plainLabel(expenseItemSubline(item, bill), body);
        sub->setProperty("textStyle", u"bodySmall"_s);
        sub->setProperty("muted", true);
        texts->addWidget(sub);
        row->addLayout(texts, 1);
        QLabel *total = plainLabel(expenseMoneyText(item.lineTotalCents(), bill), body);
        QFont semi = total->font();
        semi.setWeight(QFont::DemiBold);
        total->setFont(semi);
        row->addWidget(total);
        cardColumn->addLayout(row);
    }

    const ExpenseOfferedActions offered =
        expenseOfferedActions(bill, expensePermissions(m_container));
    // The payments.
    column->addWidget(expenseDetailCard(u"payments"_s, body, &cardColumn));
    {
        auto *head = new QHBoxLayout;
        head->addWidget(expenseDetailHeading(u"Payments"_s, body), 1);
        if (offered.recordPayment) {
            m_paymentsRecord = makeButton(
                ButtonKind::text, lineIcon(LineIcon::plus, colors.primary), u"Record"_s, body);
            m_paymentsRecord->setObjectName(u"expensePaymentsRecord"_s);
            connect(m_paymentsRecord, &QPushButton::clicked, this,
                    [this] { m_tasks.start(recordPayment(), u"expense payment sheet"_s); });
            head->addWidget(m_paymentsRecord);
        }
        cardColumn->addLayout(head);
    }
    if (bill.payments().isEmpty())
        cardColumn->addWidget(plainLabel(u"No payments recorded yet"_s, body));
    for (const ExpensePaymentModel &payment : bill.payments()) {
        auto *row = new QWidget(body);
        row->setObjectName(u"expensePaymentRow"_s);
        row->setProperty("reversed", payment.isReversed());
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 4, 0, 4);
        line->setSpacing(12);
        const QColor fill =
            payment.isReversed() ? expenseTinted(colors.error, 0.18) : colors.primaryContainer;
        const QColor ink = payment.isReversed() ? colors.error : colors.onPrimaryContainer;
        auto *avatar = new QLabel(row);
        avatar->setFixedSize(36, 36);
        avatar->setAlignment(Qt::AlignCenter);
        avatar->setPixmap(lineIconPixmap(expenseMethodIcon(payment.paymentMethod()), ink, 20,
                                         row->devicePixelRatioF()));
        avatar->setStyleSheet(
            u"QLabel { background: %1; border-radius: 18px; }"_s.arg(fill.name(QColor::HexArgb)));
        line->addWidget(avatar);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(plainLabel(expenseMoneyText(payment.amountCents(), bill), row));
        QLabel *sub = plainLabel(expensePaymentSubtitle(payment), row);
        sub->setProperty("muted", true);
        texts->addWidget(sub);
        line->addLayout(texts, 1);
        cardColumn->addWidget(row);
    }

    if (bill.notes() && !bill.notes()->isEmpty()) {
        column->addWidget(expenseDetailCard(u"notes"_s, body, &cardColumn));
        cardColumn->addWidget(expenseDetailHeading(u"Notes"_s, body));
        QLabel *notes = plainLabel(*bill.notes(), body);
        notes->setWordWrap(true);
        cardColumn->addWidget(notes);
    }

    // The buttons, as the status and the session's rights allow. The editor's button shows
    // once its page is built.
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    const auto addAction = [&](bool shown, ButtonKind kind, LineIcon icon, const QString &text,
                               bool danger, std::function<void()> run) {
        if (!shown)
            return;
        const QColor ink = danger                       ? colors.error
                           : kind == ButtonKind::filled ? colors.onPrimary
                                                        : colors.primary;
        QPushButton *button = makeButton(kind, lineIcon(icon, ink), text, body);
        if (danger)
            button->setStyleSheet(u"QPushButton { color: %1; }"_s.arg(colors.error.name()));
        connect(button, &QPushButton::clicked, this, std::move(run));
        buttons->addWidget(button);
        m_actions.append(button);
    };
    // No dead end: the editor's button shows once its page is built.
    const bool editorBuilt =
        m_container.read(builtScreensProvider).contains(u"ExpenseEditorScreen"_s);
    addAction(offered.edit && editorBuilt, ButtonKind::outlined, LineIcon::edit, u"Edit"_s, false,
              [this] { m_router.push(AppRoutes::expenseEditFor(m_id)); });
    const auto step = [this](ExpenseStep which) {
        return [this, which] { m_tasks.start(runStep(which), u"expense step"_s); };
    };
    addAction(offered.submit, ButtonKind::filled, LineIcon::send, u"Submit for approval"_s, false,
              step(ExpenseStep::submit));
    addAction(offered.approve, ButtonKind::filled, LineIcon::check, u"Approve"_s, false,
              step(ExpenseStep::approve));
    addAction(offered.reject, ButtonKind::outlined, LineIcon::blocked, u"Reject"_s, false,
              step(ExpenseStep::reject));
    addAction(offered.recordPayment, ButtonKind::filled, LineIcon::payments, u"Record payment"_s,
              false, [this] { m_tasks.start(recordPayment(), u"expense payment sheet"_s); });
    addAction(offered.voidBill, ButtonKind::outlined, LineIcon::close, u"Void"_s, true,
              step(ExpenseStep::voidBill));
    addAction(offered.deleteDraft, ButtonKind::text, LineIcon::bin, u"Delete draft"_s, true,
              [this] { m_tasks.start(deleteDraft(), u"expense delete"_s); });
    buttons->addStretch(1);
    column->addLayout(buttons);

    if (bill.voidReason() && !bill.voidReason()->isEmpty()) {
        QFrame *notice = expenseDetailCard(u"voided"_s, body, &cardColumn);
        notice->setStyleSheet(u"QFrame#voided { background: %1; border-radius: 12px; }"_s.arg(
            expenseTinted(colors.error, 0.14).name(QColor::HexArgb)));
        cardColumn->addWidget(
            expenseMetaRow(LineIcon::info, u"Voided: "_s + *bill.voidReason(), true, body));
        column->addWidget(notice);
    }
    column->addStretch(1);

    auto *holder = new QWidget;
    auto *centre = new QHBoxLayout(holder);
    centre->setContentsMargins(0, 0, 0, 0);
    // As wide as the page allows up to the limit, centred.
    body->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    centre->addStretch(1);
    centre->addWidget(body, 100);
    centre->addStretch(1);
    m_scroll->setWidget(holder);
    m_body = body;
}

QFrame *ExpenseDetailScreen::card(const QString &name) const
{
    return m_body ? m_body->findChild<QFrame *>(name) : nullptr;
}

QStringList ExpenseDetailScreen::actionTexts() const
{
    QStringList texts;
    for (QPushButton *button : m_actions)
        texts << button->text();
    return texts;
}

QPushButton *ExpenseDetailScreen::action(const QString &text) const
{
    for (QPushButton *button : m_actions) {
        if (button->text() == text)
            return button;
    }
    return nullptr;
}

QCoro::Task<> ExpenseDetailScreen::runStep(ExpenseStep step)
{
    QPointer<ExpenseDetailScreen> self(this);
    std::optional<QString> text;
    if (step != ExpenseStep::submit) {
        const ExpensePromptTexts prompt = expensePromptFor(step);
        QPointer<ExpenseTextPrompt> dialog = new ExpenseTextPrompt(
            prompt.title, prompt.hint, prompt.confirm, prompt.required, prompt.destructive, this);
        const int result = co_await showModal(dialog.data());
        if (dialog) {
            text = dialog->text();
            dialog->deleteLater();
        }
        if (!self || result != QDialog::Accepted)
            co_return;
    }
    ProviderContainer &container = m_container;
    auto running = runExpenseStep(container, m_id, step, text);
    const ExpenseStepOutcome outcome = co_await std::move(running);
    if (!self)
        co_return;
    SnackBar::show(this, outcome.message, expenseSnackOptions(container));
}

QCoro::Task<> ExpenseDetailScreen::recordPayment()
{
    if (!m_shown)
        co_return;
    QPointer<RecordPaymentSheet> sheet = new RecordPaymentSheet(m_container, *m_shown, this);
    // The bill and the list are read again once the payment is recorded; a cancelled sheet
    // changes nothing.
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
}

QCoro::Task<> ExpenseDetailScreen::deleteDraft()
{
    QPointer<ExpenseDetailScreen> self(this);
    auto asking =
        confirm(this, u"Delete draft expense?"_s,
                u"This will permanently remove the draft. This action cannot be undone."_s,
                u"Delete"_s, u"Cancel"_s);
    const bool sure = co_await std::move(asking);
    if (!self || !sure)
        co_return;
    // The window stays when the page closes: the message goes there.
    QPointer<QWidget> host = window();
    ProviderContainer &container = m_container;
    Router &router = m_router;
    auto deleting = deleteDraftExpense(container, m_id);
    const ExpenseStepOutcome outcome = co_await std::move(deleting);
    if (outcome.succeeded && self)
        router.pop();
    if (host)
        SnackBar::show(host, outcome.message, expenseSnackOptions(container));
}

} // namespace kelvra

#include "moc_expense_detail_screen.cpp"
