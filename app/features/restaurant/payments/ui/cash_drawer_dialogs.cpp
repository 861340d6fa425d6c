#include "features/restaurant/payments/ui/cash_drawer_dialogs.h"

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/payments/ui/cash_drawer_denomination_counter.h"
#include "features/restaurant/payments/ui/cash_report_dialog.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/amount_input_filter.h"
#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QCloseEvent>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kCashDialogWidth = 480;

QLabel *cashDialogErrorText(QWidget *parent, const QString &name)
{
    QLabel *label = styledPlainLabel(QString(), u"bodySmall"_s, parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    label->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    label->setVisible(false);
    return label;
}

void cashDialogShowText(QLabel *label, const std::optional<QString> &text)
{
    label->setText(text.value_or(QString()));
    label->setVisible(text.has_value() && !text->isEmpty());
}

// A field's caption above it, its accessible name the same.
QLabel *cashDialogCaption(const QString &text, QWidget *field, QWidget *parent)
{
    field->setAccessibleName(text);
    return styledPlainLabel(text, u"labelMedium"_s, parent);
}

// The amount row: the currency and a blank before the field.
QWidget *cashDialogMoneyRow(const QString &currency, QLineEdit *field, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(0);
    line->addWidget(styledPlainLabel(currency + u' ', u"bodyLarge"_s, row));
    line->addWidget(field, 1);
    return row;
}

// A text box of `lines` lines that keeps at most `limit` characters.
QPlainTextEdit *cashDialogNotes(int lines, int limit, QWidget *parent)
{
    auto *notes = new QPlainTextEdit(parent);
    notes->setTabChangesFocus(true);
    const QFontMetrics metrics(notes->font());
    // The theme pads text boxes generously.
    notes->setFixedHeight(metrics.lineSpacing() * lines + 44);
    QObject::connect(notes, &QPlainTextEdit::textChanged, notes, [notes, limit] {
        const QString text = notes->toPlainText();
        if (text.size() <= limit)
            return;
        notes->setPlainText(text.left(limit));
        QTextCursor end = notes->textCursor();
        end.movePosition(QTextCursor::End);
        notes->setTextCursor(end);
    });
    return notes;
}

// The scrolling body of a drawer dialog and its button row below.
QVBoxLayout *cashDialogFrame(QDialog *dialog, const QString &title, QHBoxLayout *&buttons)
{
    dialog->setWindowTitle(title);
    auto *outer = new QVBoxLayout(dialog);
    outer->addWidget(styledPlainLabel(title, u"titleLarge"_s, dialog));
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget(scroll);
    body->setMinimumWidth(kCashDialogWidth);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);
    buttons = new QHBoxLayout;
    buttons->addStretch(1);
    outer->addLayout(buttons);
    dialog->resize(kCashDialogWidth + 48, 640);
    return column;
}

bool cashEntryCountsCash(const QString &kind)
{
    return kind == u"open"_s || kind == u"close"_s;
}

} // namespace

CashDrawerEntryDialog::CashDrawerEntryDialog(ProviderContainer &container, const QString &kind,
                                             QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_notifier(container.notifier(cashDrawerProvider))
{
    setObjectName(u"cashDrawerEntryDialog"_s);
    const CashDrawerState drawer = m_notifier->state();
    m_form = std::make_shared<CashDrawerEntryForm>(kind, drawer);
    m_denominations = drawer.denominations;
    const bool open = kind == u"open"_s;
    const bool close = kind == u"close"_s;
    const bool noSale = kind == u"no_sale"_s;
    m_notesLimit = open || close ? 500 : 255;

    QHBoxLayout *buttons = nullptr;
    QVBoxLayout *column = cashDialogFrame(this, m_form->title(), buttons);
    m_error = cashDialogErrorText(this, u"cashEntryError"_s);
    column->addWidget(m_error);

    m_expected = styledPlainLabel(QString(), u"bodyLarge"_s, this);
    m_expected->setObjectName(u"cashEntryExpected"_s);
    m_expected->setWordWrap(true);
    m_expected->setVisible(close);
    if (close) {
        m_expected->setText(m_form->expectedLine().value_or(
            u"Count the physical cash without using an expected total."_s));
    }
    column->addWidget(m_expected);

    m_note = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_note->setObjectName(u"cashEntryNote"_s);
    m_note->setWordWrap(true);
    m_note->setVisible(noSale || m_form->isMovement());
    // The holder opens the drawer through the receipt printer once the no-sale is recorded.
    if (noSale)
        m_note->setText(u"Records an audited no-sale event, then opens the cash drawer through "
                        "the receipt printer."_s);
    else if (m_form->isMovement())
        m_note->setText(u"Record cash physically added or removed. Cash refunds belong in "
                        "Transactions, not paid out."_s);
    column->addWidget(m_note);

    m_amount = new QLineEdit(this);
    m_amount->setObjectName(u"cashEntryAmount"_s);
    applyAmountFilter(m_amount);
    m_amount->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    m_amountRow = cashDialogMoneyRow(m_form->currency(), m_amount, this);
    m_amountProblem = cashDialogErrorText(this, u"cashEntryAmountProblem"_s);
    if (!noSale) {
        column->addWidget(cashDialogCaption(close ? u"Counted cash"_s
                                                  : (open ? u"Starting float"_s : u"Amount"_s),
                                            m_amount, this));
        column->addWidget(m_amountRow);
        column->addWidget(m_amountProblem);
    } else {
        m_amountRow->setVisible(false);
    }
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form->setAmountText(text);
        if (m_amount->text() != m_form->amountText())
            m_amount->setText(m_form->amountText());
        fieldEdited();
    });

    if (cashEntryCountsCash(kind) && m_denominations && !m_denominations->allCents().isEmpty()) {
        m_countToggle = new QToolButton(this);
        m_countToggle->setObjectName(u"cashEntryCountToggle"_s);
        m_countToggle->setCheckable(true);
        m_countToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        m_countToggle->setArrowType(Qt::RightArrow);
        m_countToggle->setText(u"Count by denomination (optional)"_s);
        column->addWidget(m_countToggle);
        m_countBody = new QWidget(this);
        auto *countColumn = new QVBoxLayout(m_countBody);
        countColumn->setContentsMargins(0, 0, 0, 0);
        m_countBody->setVisible(false);
        column->addWidget(m_countBody);
        connect(m_countToggle, &QToolButton::toggled, this, &CashDrawerEntryDialog::setCounting);
    }

    m_notes = cashDialogNotes(2, m_notesLimit, this);
    m_notes->setObjectName(u"cashEntryNotes"_s);
    column->addWidget(cashDialogCaption(
        open ? u"Notes (optional)"_s
             : (close ? u"Notes / variance explanation"_s : u"Reason / recipient"_s),
        m_notes, this));
    column->addWidget(m_notes);
    m_notesProblem = cashDialogErrorText(this, u"cashEntryNotesProblem"_s);
    column->addWidget(m_notesProblem);
    connect(m_notes, &QPlainTextEdit::textChanged, this, [this] {
        m_form->setNotes(m_notes->toPlainText());
        fieldEdited();
    });

    m_pin = new QLineEdit(this);
    m_pin->setObjectName(u"cashEntryManagerPin"_s);
    m_pin->setEchoMode(QLineEdit::Password);
    m_pin->setMaxLength(8);
    m_pin->setInputMethodHints(Qt::ImhDigitsOnly | Qt::ImhSensitiveData);
    m_pinLabel = cashDialogCaption(u"Manager PIN (if approval is required)"_s, m_pin, this);
    column->addWidget(m_pinLabel);
    column->addWidget(m_pin);
    connect(m_pin, &QLineEdit::textChanged, this,
            [this](const QString &pin) { m_form->setManagerPin(pin); });
    column->addStretch(1);

    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cashEntryCancel"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CashDrawerEntryDialog::reject);
    m_confirm = makeButton(ButtonKind::filled, QString(), this);
    m_confirm->setObjectName(u"cashEntryConfirm"_s);
    connect(m_confirm, &QPushButton::clicked, this, &CashDrawerEntryDialog::confirm);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);

    if (!noSale)
        m_amount->setFocus();
    else
        m_notes->setFocus();
    render();
}

CashDrawerEntryDialog::~CashDrawerEntryDialog()
{
    m_scope.end();
}

void CashDrawerEntryDialog::setCounting(bool counting)
{
    m_countToggle->setArrowType(counting ? Qt::DownArrow : Qt::RightArrow);
    m_countBody->setVisible(counting);
    // Made on each expansion, gone with the collapse. It starts from the counts the form still
    // holds (none once an amount was typed), and only an edited count replaces the amount: opening
    // the list must not wipe a typed amount or an earlier count.
    if (m_counter) {
        delete m_counter;
        m_counter = nullptr;
    }
    if (!counting || !m_denominations)
        return;
    m_counter = new CashDrawerDenominationCounter(
        *m_denominations,
        [this](const Json &counts, qint64 totalCents) {
            if (m_form->isSaving() || !m_counter || !m_counter->edited())
                return;
            m_form->takeCount(counts, totalCents);
            m_amount->setText(m_form->amountText());
        },
        m_form->counts().value_or(Json::object()), m_countBody);
    m_countBody->layout()->addWidget(m_counter);
    m_counter->setEnabled(!m_form->isSaving());
    m_counter->show();
}

void CashDrawerEntryDialog::fieldEdited()
{
    // A message under a field holds until that attempt's fields change.
    if (!m_problems)
        return;
    m_problems.reset();
    render();
}

void CashDrawerEntryDialog::render()
{
    const bool saving = m_form->isSaving();
    cashDialogShowText(m_error, m_form->error());
    cashDialogShowText(m_amountProblem, m_problems ? m_problems->amount : std::nullopt);
    cashDialogShowText(m_notesProblem, m_problems ? m_problems->notes : std::nullopt);
    const bool pin = m_form->managerPinShown();
    m_pinLabel->setVisible(pin);
    m_pin->setVisible(pin);
    m_amount->setEnabled(!saving);
    m_notes->setEnabled(!saving);
    m_pin->setEnabled(!saving);
    if (m_countToggle)
        m_countToggle->setEnabled(!saving);
    if (m_counter)
        m_counter->setEnabled(!saving);
    m_cancel->setEnabled(!saving);
    m_confirm->setEnabled(!saving);
    const QString &kind = m_form->kind();
    m_confirm->setText(saving ? u"Saving…"_s
                              : (kind == u"open"_s    ? u"Open session"_s
                                 : kind == u"close"_s ? u"Close session"_s
                                                      : u"Record"_s));
}

void CashDrawerEntryDialog::confirm()
{
    if (m_form->isSaving())
        return;
    const CashDrawerEntryForm::Problems problems = m_form->validate();
    m_problems = problems;
    if (problems.any()) {
        render();
        return;
    }
    m_scope.start(runSubmit(), u"[Restaurant] cash drawer entry"_s);
}

QCoro::Task<> CashDrawerEntryDialog::runSubmit()
{
    const QPointer<CashDrawerEntryDialog> alive(this);
    const std::shared_ptr<CashDrawerEntryForm> form = m_form;
    ProviderContainer *container = &m_container;
    const std::shared_ptr<CashDrawerNotifier> captured = m_notifier;
    auto submitting = form->submit(captured, [container, captured] {
        return container->notifier(cashDrawerProvider) == captured;
    });
    // The form turned to saving before its first wait.
    render();
    const bool written = co_await std::move(submitting);
    if (!alive)
        co_return;
    if (written) {
        accept();
        co_return;
    }
    render();
}

void CashDrawerEntryDialog::reject()
{
    if (m_form->isSaving())
        return;
    QDialog::reject();
}

void CashDrawerEntryDialog::closeEvent(QCloseEvent *event)
{
    if (m_form->isSaving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

CashDrawerSettingsDialog::CashDrawerSettingsDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_notifier(container.notifier(cashDrawerProvider))
{
    setObjectName(u"cashDrawerSettingsDialog"_s);
    m_form = std::make_shared<CashDrawerSettingsForm>(m_notifier->state());

    QHBoxLayout *buttons = nullptr;
    QVBoxLayout *column = cashDialogFrame(this, u"Cash drawer settings"_s, buttons);
    QLabel *intro = styledPlainLabel(u"Close every session before changing these settings. Cash "
                                     "payments and refunds always require an open assigned "
                                     "drawer."_s,
                                     u"bodyMedium"_s, this);
    intro->setWordWrap(true);
    column->addWidget(intro);
    m_error = cashDialogErrorText(this, u"cashSettingsError"_s);
    column->addWidget(m_error);

    m_mode = new QComboBox(this);
    m_mode->setObjectName(u"cashSettingsMode"_s);
    m_mode->addItem(u"Shared restaurant drawer"_s, u"shared"_s);
    m_mode->addItem(u"Separate drawer per terminal"_s, u"terminal"_s);
    m_mode->setCurrentIndex(std::max(0, m_mode->findData(m_form->mode())));
    column->addWidget(cashDialogCaption(u"Cash tracking mode"_s, m_mode, this));
    column->addWidget(m_mode);
    connect(m_mode, &QComboBox::currentIndexChanged, this,
            [this](int index) { m_form->setMode(m_mode->itemData(index).toString()); });

    m_names = cashDialogNotes(4, 4000, this);
    m_names->setObjectName(u"cashSettingsTerminals"_s);
    m_names->setPlainText(m_form->terminalNames());
    column->addWidget(cashDialogCaption(u"Registered terminal names"_s, m_names, this));
    column->addWidget(m_names);
    column->addWidget(styledPlainLabel(u"One name per line. Assign this POS after saving."_s,
                                       u"bodySmall"_s, this));
    m_namesProblem = cashDialogErrorText(this, u"cashSettingsTerminalsProblem"_s);
    column->addWidget(m_namesProblem);
    connect(m_names, &QPlainTextEdit::textChanged, this, [this] {
        m_form->setTerminalNames(m_names->toPlainText());
        fieldEdited();
    });

    m_threshold = new QLineEdit(m_form->thresholdText(), this);
    m_threshold->setObjectName(u"cashSettingsThreshold"_s);
    m_threshold->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    column->addWidget(cashDialogCaption(u"Manager approval above variance"_s, m_threshold, this));
    column->addWidget(cashDialogMoneyRow(m_form->currency(), m_threshold, this));
    m_thresholdProblem = cashDialogErrorText(this, u"cashSettingsThresholdProblem"_s);
    column->addWidget(m_thresholdProblem);
    connect(m_threshold, &QLineEdit::textChanged, this, [this](const QString &text) {
        m_form->setThresholdText(text);
        fieldEdited();
    });

    m_blind = new QCheckBox(u"Blind closing count"_s, this);
    m_blind->setObjectName(u"cashSettingsBlind"_s);
    m_blind->setChecked(m_form->blindClose());
    column->addWidget(m_blind);
    column->addWidget(styledPlainLabel(u"Hide the expected amount inside the closing form."_s,
                                       u"bodySmall"_s, this));
    connect(m_blind, &QCheckBox::toggled, this, [this](bool on) { m_form->setBlindClose(on); });
    column->addStretch(1);

    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cashSettingsCancel"_s);
    m_cancel->setAutoDefault(false);
    connect(m_cancel, &QPushButton::clicked, this, &CashDrawerSettingsDialog::reject);
    m_save = makeButton(ButtonKind::filled, u"Save settings"_s, this);
    m_save->setObjectName(u"cashSettingsSave"_s);
    connect(m_save, &QPushButton::clicked, this, &CashDrawerSettingsDialog::save);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);
    render();
}

CashDrawerSettingsDialog::~CashDrawerSettingsDialog()
{
    m_scope.end();
}

void CashDrawerSettingsDialog::fieldEdited()
{
    if (!m_problems)
        return;
    m_problems.reset();
    render();
}

void CashDrawerSettingsDialog::render()
{
    const bool saving = m_form->isSaving();
    cashDialogShowText(m_error, m_form->error());
    cashDialogShowText(m_namesProblem, m_problems ? m_problems->terminals : std::nullopt);
    cashDialogShowText(m_thresholdProblem, m_problems ? m_problems->threshold : std::nullopt);
    for (QWidget *control :
         std::initializer_list<QWidget *>{m_mode, m_names, m_threshold, m_blind, m_cancel, m_save})
        control->setEnabled(!saving);
    m_save->setText(saving ? u"Saving…"_s : u"Save settings"_s);
}

void CashDrawerSettingsDialog::save()
{
    if (m_form->isSaving())
        return;
    m_problems = m_form->validate();
    if (m_problems->any()) {
        render();
        return;
    }
    m_scope.start(runSave(), u"[Restaurant] cash drawer settings"_s);
}

QCoro::Task<> CashDrawerSettingsDialog::runSave()
{
    const QPointer<CashDrawerSettingsDialog> alive(this);
    const std::shared_ptr<CashDrawerSettingsForm> form = m_form;
    ProviderContainer *container = &m_container;
    const std::shared_ptr<CashDrawerNotifier> captured = m_notifier;
    auto saving = form->submit(captured, [container, captured] {
        return container->notifier(cashDrawerProvider) == captured;
    });
    render();
    const bool written = co_await std::move(saving);
    if (!alive)
        co_return;
    if (written) {
        accept();
        co_return;
    }
    render();
}

void CashDrawerSettingsDialog::reject()
{
    if (m_form->isSaving())
        return;
    QDialog::reject();
}

void CashDrawerSettingsDialog::closeEvent(QCloseEvent *event)
{
    if (m_form->isSaving()) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

QCoro::Task<> runCashDrawerEntry(QWidget *screen, ProviderContainer &container, QString kind)
{
    const QPointer<QWidget> alive(screen);
    const QPointer<CashDrawerEntryDialog> dialog =
        new CashDrawerEntryDialog(container, kind, screen);
    const std::optional<QString> sessionId = dialog->form().sessionId();
    auto showing = cashDialog(dialog);
    const int result = co_await std::move(showing);
    if (dialog)
        delete dialog.data();
    if (result != QDialog::Accepted || kind != u"close"_s || !alive || !sessionId)
        co_return;
    auto report = showCashReport(alive, container, true, *sessionId);
    co_await std::move(report);
}

QCoro::Task<> runCashDrawerSettings(QWidget *screen, ProviderContainer &container)
{
    const QPointer<CashDrawerSettingsDialog> dialog =
        new CashDrawerSettingsDialog(container, screen);
    auto showing = cashDialog(dialog);
    co_await std::move(showing);
    if (dialog)
        delete dialog.data();
}

} // namespace kelvra

#include "moc_cash_drawer_dialogs.cpp"
