#include "features/orders/ui/refund_screen.h"

#include "data/api/uncertain_outcome.h"
#include "features/orders/state/order_detail_model.h"
#include "features/orders/state/refund_actions.h"
#include "features/orders/ui/order_sheet_parts.h"
#include "features/orders/ui/order_sheet_shell.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"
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
    , m_container(container)
    , m_orderId(std::move(orderId))
    , m_idempotencyKey(newIdempotencyKey())
{
    setObjectName(u"refundScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_shell = new OrderSheetShell(this);
    m_shell->setTitle(u"Refund order"_s);
    layout->addWidget(m_shell);
    connect(m_shell, &OrderSheetShell::closeRequested, this, [this] { finish(false); });

    const AuthState auth = container.read(sessionContextProvider);
    m_currency = orderSheetCurrency(auth);
    if (!mayRefundOrders(auth)) {
        m_view = View::notPermitted;
        showMessage(refundMessage(LineIcon::lock, appliedTheme().colors().error,
                                  {QString::fromLatin1(kRefundNotPermittedText)}, this));
        return;
    }
    m_tasks.start(loadOrder(), u"[Orders] refund load"_s);
}

RefundScreen::~RefundScreen()
{
    m_tasks.end();
}

QString RefundScreen::money(double amount) const
{
    return formatMoney(amount, m_currency);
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
    QPointer<RefundScreen> self(this);
    m_view = View::loading;
    m_shell->setTitle(u"Refund order"_s);
    auto *spinner = new QWidget(this);
    auto *spinnerLayout = new QVBoxLayout(spinner);
    spinnerLayout->addStretch(1);
    spinnerLayout->addWidget(new ProgressRing(32, 3.0, QColor(), spinner), 0, Qt::AlignCenter);
    spinnerLayout->addStretch(1);
    showMessage(spinner);
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    std::optional<RefundForm> loaded;
    std::exception_ptr failure;
    try {
        auto loading = actions->load(m_orderId);
        loaded = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    const ColorScheme &colors = appliedTheme().colors();
    if (failure) {
        m_view = View::failed;
        QWidget *body = refundMessage(LineIcon::error, colors.error, {describe(failure)}, this);
        QPushButton *retry = makeButton(ButtonKind::filled, u"Retry"_s, body);
        retry->setObjectName(u"refundRetryLoad"_s);
        static_cast<QVBoxLayout *>(body->layout())
            ->insertWidget(body->layout()->count() - 1, retry, 0, Qt::AlignHCenter);
        connect(retry, &QPushButton::clicked, this,
                [this] { m_tasks.start(loadOrder(), u"[Orders] refund load"_s); });
        showMessage(body);
        co_return;
    }
    if (!loaded) {
        m_view = View::notFound;
        showMessage(
            refundMessage(LineIcon::inbox, colors.onSurfaceVariant, {u"Order not found"_s}, this));
        co_return;
    }
    m_form = std::move(*loaded);
    m_shell->setTitle(u"Refund "_s + m_form.order().displayOrderNumber());
    // A refund of this order still waiting for its answer is the only one offered, even when
    // the order, as read now, already shows it made.
    m_pending = actions->pending(m_orderId);
    if (m_pending) {
        m_form.showRequest(*m_pending);
    } else if (!m_form.eligibility().canRefund) {
        m_view = View::notRefundable;
        QWidget *body = refundMessage(LineIcon::close, colors.error,
                                      {u"Cannot refund"_s, m_form.eligibility().reason.value_or(
                                                               u"This order cannot be refunded"_s)},
                                      this);
        QPushButton *back = makeButton(ButtonKind::outlined, u"Go back"_s, body);
        back->setObjectName(u"refundGoBack"_s);
        static_cast<QVBoxLayout *>(body->layout())
            ->insertWidget(body->layout()->count() - 1, back, 0, Qt::AlignHCenter);
        connect(back, &QPushButton::clicked, this, [this] { finish(false); });
        showMessage(body);
        co_return;
    }
    showForm();
}

void RefundScreen::showForm()
{
    m_view = View::form;
    QWidget *form = buildForm();
    m_shell->setBody(form);
    refreshForm();
}

QWidget *RefundScreen::buildForm()
{
    showMessage(new QWidget(this));
    const ColorScheme &colors = appliedTheme().colors();
    const OrderModel &order = m_form.order();
    auto *body = new QWidget(this);
    body->setObjectName(u"refundForm"_s);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(16, 8, 16, 16);
    layout->setSpacing(12);

    OrderSheetCard *details = refundSectionCard(u"Order details"_s, LineIcon::longReceipt, body);
    details->entries()->addWidget(refundRow(u"Order"_s, order.displayOrderNumber(), details));
    details->entries()->addWidget(refundRow(u"Date"_s, refundDateText(order.createdAt()), details));
    details->entries()->addWidget(refundRow(u"Customer"_s, refundCustomerText(order), details));
    details->entries()->addWidget(refundRow(u"Total"_s, money(order.totalPrice()), details));
    details->entries()->addWidget(
        refundRow(u"Status"_s, order.financialStatus().toUpper(), details));
    layout->addWidget(details);

    OrderSheetCard *type = refundSectionCard(u"Refund type"_s, std::nullopt, body);
    auto *group = new QButtonGroup(type);
    const auto addChoice = [&](const QString &title, const QString &subtitle) {
        auto *choice = new QRadioButton(title, type);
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
    m_full->setChecked(m_form.isFullRefund());
    m_partial->setChecked(!m_form.isFullRefund());
    connect(m_full, &QRadioButton::clicked, this, [this] {
        m_form.setFullRefund(true);
        refreshForm();
    });
    connect(m_partial, &QRadioButton::clicked, this, [this] {
        m_form.setFullRefund(false);
        refreshForm();
    });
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
        texts->addWidget(orderSheetText(money(line.price()) + u" \u00d7 "_s +
                                            refundQuantityText(line.quantity()),
                                        u"bodySmall"_s, true, row));
        const OrderLineReturns held = m_form.held(id);
        const QString heldText =
            orderLineReturnsText(held, [this](double amount) { return money(amount); });
        if (!heldText.isEmpty()) {
            QLabel *note = orderSheetText(heldText, u"bodySmall"_s, false, row);
            note->setObjectName(u"refundLineHeld"_s);
            note->setStyleSheet(u"color: %1;"_s.arg(kOrderSheetOrange.name()));
            texts->addWidget(note);
        }
        rowLayout->addLayout(texts, 1);
        m_rows.insert(id, row);
        if (held.heldUnits() > 0 && m_form.offeredUnits(id) == 0) {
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
        connect(minus, &QPushButton::clicked, this, [this, id] {
            m_form.decrease(id);
            refreshForm();
        });
        connect(plus, &QPushButton::clicked, this, [this, id] {
            m_form.increase(id);
            refreshForm();
        });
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
        connect(chip, &QPushButton::clicked, this, [this, text] {
            m_form.toggleReason(text);
            refreshForm();
        });
        m_chips.insert(text, chip);
    }
    reason->entries()->addWidget(chips);
    m_customReason = new QPlainTextEdit(reason);
    m_customReason->setObjectName(u"refundCustomReason"_s);
    m_customReason->setAccessibleName(u"Custom reason"_s);
    m_customReason->setToolTip(u"Custom reason"_s);
    m_customReason->setPlaceholderText(u"Enter reason for refund"_s);
    m_customReason->setFixedHeight(m_customReason->fontMetrics().lineSpacing() * 2 + 16);
    m_customReason->setPlainText(m_form.customReason());
    connect(m_customReason, &QPlainTextEdit::textChanged, this,
            [this] { m_form.setCustomReason(m_customReason->toPlainText()); });
    reason->entries()->addWidget(m_customReason);
    layout->addWidget(reason);

    OrderSheetCard *options = refundSectionCard(u"Options"_s, std::nullopt, body);
    m_restock = new QCheckBox(u"Restock items"_s, options);
    m_restock->setObjectName(u"refundRestock"_s);
    m_restock->setChecked(m_form.restock());
    connect(m_restock, &QCheckBox::toggled, this, [this](bool on) {
        m_form.setRestock(on);
        refreshForm();
    });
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
    if (m_view != View::form || !m_process)
        return;
    const bool locked = isLocked();
    const bool editable = !locked && !m_processing;
    m_full->setChecked(m_form.isFullRefund());
    m_partial->setChecked(!m_form.isFullRefund());
    m_full->setEnabled(editable);
    m_partial->setEnabled(editable);
    m_linesCard->setVisible(!m_form.isFullRefund());
    for (auto it = m_counts.cbegin(); it != m_counts.cend(); ++it) {
        it.value()->setText(QString::number(m_form.count(it.key())));
        m_plus.value(it.key())->setEnabled(editable && m_form.canIncrease(it.key()));
        m_minus.value(it.key())->setEnabled(editable && m_form.canDecrease(it.key()));
    }
    for (auto it = m_chips.cbegin(); it != m_chips.cend(); ++it) {
        it.value()->setChecked(m_form.selectedReason() == it.key());
        it.value()->setEnabled(editable);
    }
    m_customReason->setVisible(m_form.asksCustomReason());
    m_customReason->setReadOnly(!editable);
    m_restock->setEnabled(editable);
    m_amount->setText(money(locked ? m_pending->amount : centsToDouble(m_form.amountCents())));
    m_lockNote->setVisible(locked);
    m_process->setEnabled(!m_processing);
    if (m_processing)
        m_process->setText(u"Processing…"_s);
    else
        m_process->setText(locked ? u"Retry refund"_s : u"Process refund"_s);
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
    if (m_view != View::form || m_processing)
        co_return;
    QPointer<RefundScreen> self(this);
    if (m_pending) {
        // The same request as before, key and body: the server answers it once.
        m_processing = true;
        refreshForm();
        co_await sendRefund(*m_pending);
        if (!self)
            co_return;
        m_processing = false;
        refreshForm();
        co_return;
    }
    if (m_form.amountCents() <= 0) {
        SnackBar::show(this, u"Please select items or enter an amount to refund"_s,
                       refundSnack(SnackBarTone::warning));
        co_return;
    }
    const std::optional<QString> reason = m_form.reasonToSend();
    m_processing = true;
    refreshForm();
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    const QList<RefundLineItem> lines = m_form.lines();
    std::optional<double> previewed;
    try {
        auto previewing = actions->preview(
            m_orderId,
            m_form.isFullRefund() ? std::nullopt : std::optional<QList<RefundLineItem>>(lines));
        previewed = co_await std::move(previewing);
    } catch (...) {
        if (self)
            SnackBar::show(this, describe(std::current_exception()));
    }
    if (!self)
        co_return;
    // Never more than the order still has to give back, whatever the price asked for.
    std::optional<QString> tooMuch;
    if (previewed)
        tooMuch = m_form.overRefundable(*previewed, m_currency);
    if (tooMuch)
        SnackBar::show(this, *tooMuch, refundSnack(SnackBarTone::error));
    if (previewed && !tooMuch) {
        const bool confirmed = co_await confirmRefund(reason, *previewed, m_form.restock());
        if (!self)
            co_return;
        if (confirmed) {
            co_await sendRefund(m_form.request(*previewed, m_idempotencyKey));
            if (!self)
                co_return;
        }
    }
    m_processing = false;
    refreshForm();
}

QCoro::Task<> RefundScreen::sendRefund(RefundRequest request)
{
    QPointer<RefundScreen> self(this);
    // The refund service holds the request for the order until a definite answer, so closing
    // this screen meanwhile loses nothing.
    const std::shared_ptr<RefundActions> actions = m_container.read(refundActionsProvider);
    auto sending = actions->send(request);
    const RefundResult result = co_await std::move(sending);
    if (!self)
        co_return;
    if (result.success) {
        m_pending.reset();
        co_await showRefunded(result.amount);
        if (self)
            finish(true);
        co_return;
    }
    if (result.outcomeUncertain) {
        m_pending = std::move(request);
    } else {
        // Refused for certain: nothing was made, so a corrected refund goes under a new key.
        m_pending.reset();
        m_idempotencyKey = newIdempotencyKey();
    }
    SnackBar::show(this, result.message, refundSnack(SnackBarTone::error));
}

QCoro::Task<bool> RefundScreen::confirmRefund(std::optional<QString> reason, double amount,
                                              bool restock)
{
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
    rows->addWidget(refundRow(u"Refund Amount:"_s, money(amount), box, colors.error, true));
    if (reason && !reason->isEmpty())
        rows->addWidget(refundRow(u"Reason:"_s, *reason, box));
    rows->addWidget(refundRow(u"Restock Items:"_s, restock ? u"Yes"_s : u"No"_s, box));
    layout->addWidget(box);
    const OrderDialogButtons buttons =
        addOrderDialogButtons(dialog, layout, u"Process Refund"_s, u"refundConfirmButton"_s);
    buttons.confirm->setStyleSheet(u"QPushButton { background: %1; color: %2; }"_s.arg(
        colors.error.name(), colors.onError.name()));
    connect(buttons.confirm, &QPushButton::clicked, dialog, &QDialog::accept);
    const int answer = co_await showModal(dialog);
    co_return answer == QDialog::Accepted;
}

QCoro::Task<> RefundScreen::showRefunded(std::optional<double> amount)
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
    QLabel *sum = refundBold(money(amount.value_or(0)), dialog, QFont::Bold);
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
