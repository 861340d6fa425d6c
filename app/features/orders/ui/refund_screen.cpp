#include "features/orders/ui/refund_screen.h"

#include "features/orders/state/order_detail_model.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

SnackBarOptions refundSnack(SnackBarTone tone)
{
    SnackBarOptions options;
    options.tone = tone;
    return options;
}

QLabel *refundBold(const QString &text, QWidget *parent, QFont::Weight weight = QFont::DemiBold)
{
    QLabel *label = plainLabel(text, parent);
    QFont font = label->font();
    font.setWeight(weight);
    label->setFont(font);
    return label;
}

// A bordered card: the optional icon and the title, then the body's entries.
OrderSheetCard *refundSectionCard(const QString &title, std::optional<LineIcon> icon,
                                  QWidget *parent)
{
    auto *card = new OrderSheetCard(parent);
    card->setObjectName(u"refundSection"_s);
    auto *header = new QHBoxLayout;
    header->setSpacing(8);
    if (icon) {
        auto *mark = new QLabel(card);
        mark->setPixmap(lineIconPixmap(*icon, appliedTheme().colors().onSurface, 20,
                                       card->devicePixelRatioF()));
        header->addWidget(mark);
    }
    header->addWidget(refundBold(title, card), 1);
    card->entries()->addLayout(header);
    return card;
}

QWidget *refundRow(const QString &label, const QString &value, QWidget *parent,
                   const QColor &valueColor = QColor(), bool bold = false)
{
    auto *row = new QWidget(parent);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *name = orderSheetText(label, u"bodyMedium"_s, true, row);
    name->setFixedWidth(120);
    QLabel *shown = bold ? refundBold(value, row, QFont::Bold) : plainLabel(value, row);
    shown->setWordWrap(true);
    if (valueColor.isValid())
        shown->setStyleSheet(u"color: %1;"_s.arg(valueColor.name()));
    layout->addWidget(name);
    layout->addWidget(shown, 1);
    return row;
}

// A centred sign, text and optional button: the states other than the form.
QWidget *refundMessage(LineIcon icon, const QColor &color, const QStringList &texts,
                       QWidget *parent)
{
    auto *body = new QWidget(parent);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(24, 48, 24, 24);
    layout->setSpacing(12);
    layout->addStretch(1);
    auto *mark = new QLabel(body);
    mark->setPixmap(lineIconPixmap(icon, color, 48, body->devicePixelRatioF()));
    layout->addWidget(mark, 0, Qt::AlignHCenter);
    for (int i = 0; i < texts.size(); ++i) {
        QLabel *text = i == 0 && texts.size() > 1 ? refundBold(texts[i], body, QFont::Bold)
                                                  : plainLabel(texts[i], body);
        text->setObjectName(u"refundMessageText"_s);
        text->setAlignment(Qt::AlignCenter);
        text->setWordWrap(true);
        layout->addWidget(text);
    }
    layout->addStretch(2);
    return body;
}

} // namespace

RefundScreen::RefundScreen(ProviderContainer &container, QString orderId, QWidget *parent)
    : QWidget(parent)
    , m_controller(std::make_unique<RefundController>(container, std::move(orderId)))
{
    setObjectName(u"refundScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new OrderSheetShell(this);
    m_shell->setTitle(u"Refund order"_s);
    layout->addWidget(m_shell);
    connect(m_shell, &OrderSheetShell::closeRequested, this, [this] { finish(false); });

    m_controller->onChanged = [this] { render(); };
    m_controller->onNotice = [this](const QString &text, RefundController::Tone tone) {
        if (tone == RefundController::Tone::plain)
            SnackBar::show(this, text);
        else
            SnackBar::show(this, text,
                           refundSnack(tone == RefundController::Tone::warning
                                           ? SnackBarTone::warning
                                           : SnackBarTone::error));
    };
    m_controller->askConfirmation = [this](RefundController::Confirmation confirmation) {
        return confirmRefund(std::move(confirmation));
    };
    if (view() == View::notPermitted) {
        render();
        return;
    }
    m_tasks.start(loadOrder(), u"[Orders] refund load"_s);
}

RefundScreen::~RefundScreen()
{
    m_tasks.end();
    m_controller->onChanged = nullptr;
    m_controller->onNotice = nullptr;
}

QString RefundScreen::money(double amount) const
{
    return formatMoney(amount, m_controller->currency());
}

void RefundScreen::finish(bool refunded)
{
    if (m_close)
        m_close(refunded);
}

void RefundScreen::showMessage(QWidget *body)
{
    m_plus.clear();
    m_minus.clear();
    m_counts.clear();
    m_chips.clear();
    m_full = m_partial = nullptr;
    m_linesCard = nullptr;
    m_customReason = nullptr;
    m_restock = nullptr;
    m_amount = m_lockNote = nullptr;
    m_process = nullptr;
    m_rows.clear();
    m_shell->setBody(body);
}

QCoro::Task<> RefundScreen::loadOrder()
{
    return m_controller->load();
}

void RefundScreen::render()
{
    const View current = view();
    if (m_shown == current) {
        refreshForm();
        return;
    }
    m_shown = current;
    const ColorScheme &colors = appliedTheme().colors();
    switch (current) {
    case View::notPermitted:
        showMessage(refundMessage(LineIcon::lock, colors.error,
                                  {QString::fromLatin1(kRefundNotPermittedText)}, this));
        return;
    case View::loading: {
        m_shell->setTitle(u"Refund order"_s);
        auto *spinner = new QWidget(this);
        auto *spinnerLayout = new QVBoxLayout(spinner);
        spinnerLayout->addStretch(1);
        spinnerLayout->addWidget(new ProgressRing(32, 3.0, QColor(), spinner), 0, Qt::AlignCenter);
        spinnerLayout->addStretch(1);
        showMessage(spinner);
        return;
    }
    case View::failed: {
        QWidget *body =
            refundMessage(LineIcon::error, colors.error, {m_controller->loadFailure()}, this);
        QPushButton *retry = makeButton(ButtonKind::filled, u"Retry"_s, body);
        retry->setObjectName(u"refundRetryLoad"_s);
        static_cast<QVBoxLayout *>(body->layout())
            ->insertWidget(body->layout()->count() - 1, retry, 0, Qt::AlignHCenter);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_tasks.start(loadOrder(), u"[Orders] refund load"_s); });
        showMessage(body);
        return;
    }
    case View::notFound:
        showMessage(
            refundMessage(LineIcon::inbox, colors.onSurfaceVariant, {u"Order not found"_s}, this));
        return;
    case View::notRefundable: {
        m_shell->setTitle(u"Refund "_s + form().order().displayOrderNumber());
        QWidget *body =
            refundMessage(LineIcon::close, colors.error,
                          {u"Cannot refund"_s, m_controller->notRefundableReason()}, this);
        QPushButton *back = makeButton(ButtonKind::outlined, u"Go back"_s, body);
        back->setObjectName(u"refundGoBack"_s);
        static_cast<QVBoxLayout *>(body->layout())
            ->insertWidget(body->layout()->count() - 1, back, 0, Qt::AlignHCenter);
        connect(back, &QPushButton::clicked, this, [this] { finish(false); });
        showMessage(body);
        return;
    }
    case View::form:
        m_shell->setTitle(u"Refund "_s + form().order().displayOrderNumber());
        showForm();
        return;
    }
}

void RefundScreen::showForm()
{
    QWidget *body = buildForm();
    m_shell->setBody(body);
    refreshForm();
}

QWidget *RefundScreen::buildForm()
{
    showMessage(new QWidget(this));
    const ColorScheme &colors = appliedTheme().colors();
    const OrderModel &order = form().order();
    auto *body = new QWidget(this);
    body->setObjectName(u"refundForm"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);

    OrderSheetCard *details = refundSectionCard(u"Order details"_s, LineIcon::longReceipt, body);
    details->entries()->addWidget(refundRow(u"Order"_s, order.displayOrderNumber(), details));
    details->entries()->addWidget(refundRow(u"Date"_s, refundDateText(order.createdAt()), details));
    details->entries()->addWidget(refundRow(u"Customer"_s, refundCustomerText(order), details));
    details->entries()->addWidget(refundRow(
        u"Total"_s, formatMoneyCents(order.totalPriceCents(), m_controller->currency()), details));
    details->entries()->addWidget(
        refundRow(u"Status"_s, order.financialStatus().toUpper(), details));
    layout->addWidget(details);

    OrderSheetCard *type = refundSectionCard(u"Refund type"_s, std::nullopt, body);
    auto *group = new QButtonGroup(type);
    const auto addChoice = [&](const QString &title, const QString &subtitle) {
        auto *choice = new QRadioButton(withoutMnemonic(title), type);
        group->addButton(choice);
        type->entries()->addWidget(choice);
        QLabel *hint = orderSheetText(subtitle, u"bodySmall"_s, true, type);
        hint->setContentsMargins(24, 0, 0, 0);
        type->entries()->addWidget(hint);
        return choice;
    };
    m_full = addChoice(u"Full refund"_s, u"Refund the entire order amount"_s);
    m_full->setObjectName(u"refundFullChoice"_s);
    m_partial = addChoice(u"Partial refund"_s, u"Select specific items to refund"_s);
    m_partial->setObjectName(u"refundPartialChoice"_s);
    m_full->setChecked(form().isFullRefund());
    m_partial->setChecked(!form().isFullRefund());
    connect(m_full, &QRadioButton::clicked, this, [this] { m_controller->setFullRefund(true); });
    connect(m_partial, &QRadioButton::clicked, this,
            [this] { m_controller->setFullRefund(false); });
    layout->addWidget(type);

    OrderSheetCard *lines = refundSectionCard(u"Select items to refund"_s, std::nullopt, body);
    m_linesCard = lines;
    for (const LineItemModel &line : order.lineItems()) {
        const QString id = line.id();
        auto *row = new QWidget(lines);
        row->setObjectName(u"refundLineRow"_s);
        auto *rowLayout = new QHBoxLayout(row);
        rowLayout->setContentsMargins(0, 0, 0, 0);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(refundBold(line.title(), row, QFont::Medium));
        if (line.variantTitle() && !line.variantTitle()->isEmpty())
            texts->addWidget(orderSheetText(*line.variantTitle(), u"bodySmall"_s, true, row));
        texts->addWidget(
            orderSheetText(formatMoneyCents(line.priceCents(), m_controller->currency()) +
                               u" \u00d7 "_s + refundQuantityText(line.quantity()),
                           u"bodySmall"_s, true, row));
        const OrderLineReturns held = form().held(id);
        const QString heldText = orderLineReturnsText(held, [this](const Money &amount) {
            return formatMoneyCents(amount.cents(), m_controller->currency());
        });
        if (!heldText.isEmpty()) {
            QLabel *note = orderSheetText(heldText, u"bodySmall"_s, false, row);
            note->setObjectName(u"refundLineHeld"_s);
            note->setStyleSheet(u"color: %1;"_s.arg(kOrderSheetOrange.name()));
            texts->addWidget(note);
        }
        rowLayout->addLayout(texts, 1);
        m_rows.insert(id, row);
        if (held.heldUnits() > 0 && form().offeredUnits(id) == 0) {
            // Given back already: nothing of it is offered again.
            QLabel *done = orderSheetText(u"Nothing left to refund"_s, u"bodySmall"_s, true, row);
            done->setObjectName(u"refundLineDone"_s);
            done->setWordWrap(false);
            rowLayout->addWidget(done);
            lines->entries()->addWidget(row);
            continue;
        }
        QPushButton *minus = makeButton(ButtonKind::text, u"\u2212"_s, row);
        minus->setObjectName(u"refundLineMinus"_s);
        minus->setToolTip(u"Fewer"_s);
        auto *count = plainLabel(u"0"_s, row);
        count->setObjectName(u"refundLineCount"_s);
        count->setMinimumWidth(24);
        count->setAlignment(Qt::AlignCenter);
        QPushButton *plus = makeButton(ButtonKind::text, u"+"_s, row);
        plus->setObjectName(u"refundLinePlus"_s);
        plus->setToolTip(u"More"_s);
        rowLayout->addWidget(minus);
        rowLayout->addWidget(count);
        rowLayout->addWidget(plus);
        connect(minus, &QPushButton::clicked, this, [this, id] { m_controller->decrease(id); });
        connect(plus, &QPushButton::clicked, this, [this, id] { m_controller->increase(id); });
        m_minus.insert(id, minus);
        m_plus.insert(id, plus);
        m_counts.insert(id, count);
        lines->entries()->addWidget(row);
    }
    layout->addWidget(lines);

    OrderSheetCard *reason = refundSectionCard(u"Refund reason"_s, std::nullopt, body);
    auto *chips = new QWidget(reason);
    auto *flow = new OrderFlowLayout(chips, 8);
    for (const QString &text : refundReasons()) {
        QPushButton *chip = makeButton(ButtonKind::outlined, text, chips);
        chip->setObjectName(u"refundReasonChip"_s);
        chip->setCheckable(true);
        flow->addWidget(chip);
        connect(chip, &QPushButton::clicked, this,
                [this, text] { m_controller->toggleReason(text); });
        m_chips.insert(text, chip);
    }
    reason->entries()->addWidget(chips);
    m_customReason = new QPlainTextEdit(reason);
    m_customReason->setObjectName(u"refundCustomReason"_s);
    m_customReason->setAccessibleName(u"Custom reason"_s);
    m_customReason->setToolTip(u"Custom reason"_s);
    m_customReason->setPlaceholderText(u"Enter reason for refund"_s);
    m_customReason->setFixedHeight(m_customReason->fontMetrics().lineSpacing() * 2 + 16);
    m_customReason->setPlainText(form().customReason());
    connect(m_customReason, &QPlainTextEdit::textChanged, this,
            [this] { m_controller->setCustomReason(m_customReason->toPlainText()); });
    reason->entries()->addWidget(m_customReason);
    layout->addWidget(reason);

    OrderSheetCard *options = refundSectionCard(u"Options"_s, std::nullopt, body);
    m_restock = new QCheckBox(u"Restock items"_s, options);
    m_restock->setObjectName(u"refundRestock"_s);
    m_restock->setChecked(form().restock());
    connect(m_restock, &QCheckBox::toggled, this,
            [this](bool on) { m_controller->setRestock(on); });
    options->entries()->addWidget(m_restock);
    QLabel *restockHint =
        orderSheetText(u"Return items back to inventory"_s, u"bodySmall"_s, true, options);
    restockHint->setContentsMargins(24, 0, 0, 0);
    options->entries()->addWidget(restockHint);
    layout->addWidget(options);

    auto *panel = new QFrame(body);
    panel->setObjectName(u"refundAmountPanel"_s);
    panel->setStyleSheet(u"QFrame#refundAmountPanel { background: %1; border-radius: 8px; }"_s.arg(
        orderSheetTint(colors.error).name(QColor::HexArgb)));
    auto *panelLayout = new QHBoxLayout(panel);
    panelLayout->setContentsMargins(12, 12, 12, 12);
    panelLayout->addWidget(refundBold(u"Refund amount"_s, panel), 1);
    m_amount = refundBold(QString(), panel, QFont::Bold);
    m_amount->setObjectName(u"refundAmount"_s);
    m_amount->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    panelLayout->addWidget(m_amount);
    layout->addWidget(panel);

    m_lockNote = orderSheetText(u"The refund's outcome is not known yet. Retry refund sends the "
                                u"same refund again; it is never made twice."_s,
                                u"bodySmall"_s, false, body);
    m_lockNote->setObjectName(u"refundLockNote"_s);
    layout->addWidget(m_lockNote);

    m_process = makeButton(ButtonKind::filled, QString(), body);
    m_process->setObjectName(u"refundProcess"_s);
    m_process->setStyleSheet(u"QPushButton { background: %1; color: %2; }"_s.arg(
        colors.error.name(), colors.onError.name()));
    connect(m_process, &QPushButton::clicked, this,
            [this] { m_tasks.start(processRefund(), u"[Orders] refund"_s); });
    layout->addWidget(m_process);
    layout->addStretch(1);
    return body;
}

void RefundScreen::refreshForm()
{
    if (view() != View::form || !m_process)
        return;
    const bool locked = isLocked();
    const bool editable = m_controller->isEditable();
    m_full->setChecked(form().isFullRefund());
    m_partial->setChecked(!form().isFullRefund());
    m_full->setEnabled(editable);
    m_partial->setEnabled(editable);
    m_linesCard->setVisible(!form().isFullRefund());
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        it.value()->setText(QString::number(form().count(it.key())));
        m_plus.value(it.key())->setEnabled(editable && form().canIncrease(it.key()));
        m_minus.value(it.key())->setEnabled(editable && form().canDecrease(it.key()));
    }
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setChecked(form().selectedReason() == it.key());
        it.value()->setEnabled(editable);
    }
    m_customReason->setVisible(form().asksCustomReason());
    m_customReason->setReadOnly(!editable);
    m_restock->setEnabled(editable);
    m_amount->setText(m_controller->amount().toText());
    m_lockNote->setVisible(locked);
    m_process->setEnabled(!isProcessing());
    m_process->setText(m_controller->processLabel());
}

QPushButton *RefundScreen::plusButton(const QString &lineId) const
{
    return m_plus.value(lineId);
}

QPushButton *RefundScreen::minusButton(const QString &lineId) const
{
    return m_minus.value(lineId);
}

QWidget *RefundScreen::lineRow(const QString &lineId) const
{
    return m_rows.value(lineId);
}

QPushButton *RefundScreen::reasonChip(const QString &reason) const
{
    return m_chips.value(reason);
}

QCoro::Task<> RefundScreen::processRefund()
{
    QPointer<RefundScreen> self(this);
    const TaskScope::Token open = m_tasks.token();
    const std::optional<RefundResult> result = co_await m_controller->process();
    if (!self || !open || !result || !result->success)
        co_return;
    co_await showRefunded(result->amount);
    if (self)
        finish(true);
}

QCoro::Task<bool> RefundScreen::confirmRefund(RefundController::Confirmation confirmation)
{
    const std::optional<QString> &reason = confirmation.reason;
    const ColorScheme &colors = appliedTheme().colors();
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"refundConfirmDialog"_s);
    dialog->setWindowTitle(u"Confirm Refund"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    auto *title = new QHBoxLayout;
    auto *sign = new QLabel(dialog);
    sign->setPixmap(
        lineIconPixmap(LineIcon::warning, kOrderSheetOrange, 24, dialog->devicePixelRatioF()));
    title->addWidget(sign);
    QLabel *heading = refundBold(u"Confirm Refund"_s, dialog, QFont::Bold);
    heading->setProperty("textStyle", u"titleLarge"_s);
    title->addWidget(heading, 1);
    layout->addLayout(title);
    layout->addWidget(plainLabel(u"Are you sure you want to process this refund?"_s, dialog));
    auto *box = new QFrame(dialog);
    box->setObjectName(u"refundConfirmBox"_s);
    box->setStyleSheet(u"QFrame#refundConfirmBox { background: %1; border-radius: 8px; }"_s.arg(
        orderSheetTint(colors.error, 24).name(QColor::HexArgb)));
    auto *rows = new QVBoxLayout(box);
    rows->addWidget(
        refundRow(u"Refund Amount:"_s, confirmation.amount.toText(), box, colors.error, true));
    if (reason && !reason->isEmpty())
        rows->addWidget(refundRow(u"Reason:"_s, *reason, box));
    rows->addWidget(refundRow(u"Restock Items:"_s, confirmation.restock ? u"Yes"_s : u"No"_s, box));
    layout->addWidget(box);
    const OrderDialogButtons buttons =
        addOrderDialogButtons(dialog, layout, u"Process Refund"_s, u"refundConfirmButton"_s);
    buttons.confirm->setStyleSheet(u"QPushButton { background: %1; color: %2; }"_s.arg(
        colors.error.name(), colors.onError.name()));
    connect(buttons.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int answer = co_await showModal(dialog);
    co_return answer == QDialog::Accepted;
}

QCoro::Task<> RefundScreen::showRefunded(std::optional<Money> amount)
{
    auto *dialog = new QDialog(this);
    dialog->setObjectName(u"refundDoneDialog"_s);
    dialog->setWindowTitle(u"Refund Processed"_s);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    auto *layout = new QVBoxLayout(dialog);
    layout->setSpacing(8);
    auto *sign = new QLabel(dialog);
    sign->setPixmap(
        lineIconPixmap(LineIcon::checkCircle, kOrderSheetGreen, 64, dialog->devicePixelRatioF()));
    layout->addWidget(sign, 0, Qt::AlignHCenter);
    QLabel *heading = refundBold(u"Refund Processed"_s, dialog, QFont::Bold);
    heading->setProperty("textStyle", u"titleLarge"_s);
    layout->addWidget(heading, 0, Qt::AlignHCenter);
    QLabel *sum =
        refundBold(amount.value_or(Money::fromCents(0, m_controller->currency())).toText(), dialog,
                   QFont::Bold);
    sum->setObjectName(u"refundDoneAmount"_s);
    sum->setStyleSheet(u"color: %1;"_s.arg(kOrderSheetGreen.name()));
    layout->addWidget(sum, 0, Qt::AlignHCenter);
    layout->addWidget(plainLabel(u"has been refunded"_s, dialog), 0, Qt::AlignHCenter);
    QPushButton *done = makeButton(ButtonKind::filled, u"Done"_s, dialog);
    done->setObjectName(u"refundDoneButton"_s);
    connect(done, &QPushButton::clicked, dialog, &QDialog::accept);
    layout->addWidget(done, 0, Qt::AlignHCenter);
    co_await showModal(dialog);
}

QCoro::Task<std::optional<bool>> showRefundSheet(QWidget *caller, ProviderContainer &container,
                                                 QString orderId)
{
    auto *screen = new RefundScreen(container, std::move(orderId));
    QPointer<BottomSheet> sheet = openOrderScreenSheet(caller, screen, u"refundBottomSheet"_s);
    screen->setCloseHandler([sheet](bool refunded) {
        if (sheet)
            sheet->done(refunded ? QDialog::Accepted : QDialog::Rejected);
    });
    const int result = co_await sheet->execAsync();
    if (result == QDialog::Accepted)
        co_return true;
    co_return std::nullopt;
}

} // namespace kelvra

#include "moc_refund_screen.cpp"
