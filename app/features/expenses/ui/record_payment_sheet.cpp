#include "features/expenses/ui/record_payment_sheet.h"

#include "features/expenses/ui/expense_setting_sheet.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/ui/expense_day_picker.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtGui/QCloseEvent>
#include <QtGui/QRegularExpressionValidator>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {} // namespace

RecordPaymentSheet::RecordPaymentSheet(ProviderContainer &container, const ExpenseModel &bill,
                                       QWidget *parent)
    : BottomSheet(parent)
    , m_container(container)
    , m_form(bill, container.read(clockProvider)->now().toLocalTime().date())
    , m_paidOn(m_form.today())
{
    setObjectName(u"recordPaymentSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);

    QLabel *title = plainLabel(u"Record payment"_s, content);
    title->setObjectName(u"recordPaymentTitle"_s);
    title->setProperty("textStyle", u"titleLarge"_s);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    m_balance = plainLabel(u"Balance due "_s + expenseMoneyText(bill.balanceDueCents(), bill) +
                               u" of "_s + expenseMoneyText(bill.totalCents(), bill),
                           content);
    m_balance->setObjectName(u"recordPaymentBalance"_s);
    m_balance->setProperty("muted", true);
    column->addWidget(m_balance);

    column->addWidget(expenseFieldCaption(u"Amount"_s, content));
    m_amount = new QLineEdit(m_form.startingAmount(), content);
    m_amount->setObjectName(u"recordPaymentAmount"_s);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amount->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[0-9.,]*"_s), m_amount));
    column->addWidget(m_amount);

    column->addWidget(expenseFieldCaption(u"Payment method"_s, content));
    m_method = new QComboBox(content);
    m_method->setObjectName(u"recordPaymentMethod"_s);
    for (ExpensePaymentMethod method : allExpensePaymentMethods())
        m_method->addItem(label(method), int(method));
    column->addWidget(m_method);

    column->addWidget(expenseFieldCaption(u"Paid on"_s, content));
    m_paidOnButton =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::dateRange, colors.onSurfaceVariant),
                   expenseDayText(m_paidOn), content);
    m_paidOnButton->setObjectName(u"recordPaymentPaidOn"_s);
    connect(m_paidOnButton, &QPushButton::clicked, this, [this] { pickDate(); });
    column->addWidget(m_paidOnButton, 0, Qt::AlignLeft);

    column->addWidget(
        expenseFieldCaption(QString::fromUtf8("Reference (cheque #, txn ID\u2026)"), content));
    m_reference = new QLineEdit(content);
    m_reference->setObjectName(u"recordPaymentReference"_s);
    column->addWidget(m_reference);

    column->addWidget(expenseFieldCaption(u"Notes"_s, content));
    m_notes = new QPlainTextEdit(content);
    m_notes->setObjectName(u"recordPaymentNotes"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(2 * m_notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_notes);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_cancel->setObjectName(u"recordPaymentCancel"_s);
    m_record = makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                          u"Record"_s, content);
    m_record->setObjectName(u"recordPaymentRecord"_s);
    m_ring = new ProgressRing(16, 2.0, colors.onPrimary, m_record);
    m_ring->setObjectName(u"recordPaymentSaving"_s);
    m_ring->move(12, 10);
    m_ring->hide();
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_record, 1);
    column->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(m_record, &QPushButton::clicked, this,
            [this] { m_tasks.start(save(), u"expense payment"_s); });
    setContent(content);
}

RecordPaymentSheet::~RecordPaymentSheet()
{
    m_tasks.end();
}

void RecordPaymentSheet::setPaidOn(const QDate &day)
{
    if (!day.isValid())
        return;
    m_paidOn = day;
    m_paidOnButton->setText(expenseDayText(day));
}

void RecordPaymentSheet::pickDate()
{
    m_tasks.start(
        [](QPointer<RecordPaymentSheet> self) -> QCoro::Task<> {
            const QDate today = self->m_form.today();
            const std::optional<QDate> picked = co_await pickExpenseDay(
                self, expensePickerFirstDay(today), expensePickerLastDay(today), self->m_paidOn);
            if (self && picked)
                self->setPaidOn(*picked);
        }(this),
        u"expense payment day"_s);
}

void RecordPaymentSheet::syncSaving()
{
    m_cancel->setEnabled(!m_saving);
    m_record->setEnabled(!m_saving);
    m_ring->setVisible(m_saving);
    m_record->setIcon(m_saving ? QIcon()
                               : lineIcon(LineIcon::check, appliedTheme().colors().onPrimary));
}

QCoro::Task<> RecordPaymentSheet::save()
{
    if (m_saving)
        co_return;
    const auto read =
        m_form.read({m_amount->text(), ExpensePaymentMethod(m_method->currentData().toInt()),
                     m_paidOn, m_reference->text(), m_notes->toPlainText()});
    const SnackBarOptions options = expenseSnackOptions(m_container);
    if (const QString *refusal = std::get_if<QString>(&read)) {
        SnackBar::show(this, *refusal, options);
        co_return;
    }
    m_saving = true;
    syncSaving();
    QPointer<RecordPaymentSheet> self(this);
    auto recording = recordExpensePayment(m_container, m_form.bill().id(),
                                          std::get<ExpensePaymentDraft>(read), m_form.retryKey());
    const ExpenseStepOutcome outcome = co_await std::move(recording);
    if (!self)
        co_return;
    if (outcome.succeeded) {
        // The flag stays up until the sheet is gone.
        done(QDialog::Accepted);
        co_return;
    }
    m_saving = false;
    syncSaving();
    SnackBar::show(this, outcome.message, options);
}

} // namespace kelvra

#include "moc_record_payment_sheet.cpp"
