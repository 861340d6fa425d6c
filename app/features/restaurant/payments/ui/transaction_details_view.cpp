#include "features/restaurant/payments/ui/transaction_details_view.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/payments/state/payment_documents.h"
#include "features/restaurant/payments/state/payment_moment_text.h"
#include "features/restaurant/payments/state/payments_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"
#include "session/entries/restaurant_context_provider.h"
#include "session/session_context.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QPointer>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcTransactionDetails, "kelvra.restaurant.transactions")

QString transactionFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"unknown failure"_s;
    }
}

QLabel *transactionText(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, style, parent);
    label->setWordWrap(true);
    return label;
}

// One detail row: the label left, the value right, selectable.
QWidget *transactionDetailRow(const QString &label, const QString &value, QWidget *parent)
{
    auto *row = new QWidget(parent);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 2, 0, 2);
    line->addWidget(transactionText(label, u"bodyMedium"_s, row));
    QLabel *shown = plainLabel(value, row);
    shown->setObjectName(u"transactionDetailValue"_s);
    shown->setTextInteractionFlags(Qt::TextSelectableByMouse);
    shown->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(shown, 1);
    return row;
}

// A collapsible section: a toggle over its body.
QWidget *transactionSection(const QString &title, QWidget *body, QWidget *parent)
{
    auto *section = new QWidget(parent);
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    auto *toggle = new QToolButton(section);
    toggle->setText(title);
    toggle->setObjectName(u"transactionSectionToggle"_s);
    toggle->setCheckable(true);
    toggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    toggle->setArrowType(Qt::RightArrow);
    column->addWidget(toggle);
    body->setParent(section);
    body->setVisible(false);
    column->addWidget(body);
    QObject::connect(toggle, &QToolButton::toggled, body, [toggle, body](bool open) {
        toggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        body->setVisible(open);
    });
    return section;
}

} // namespace

QString paymentMoney(const Money &amount)
{
    return amount.currency() + u' ' + formatAmountSeparatedCents(amount.cents(), u","_s, u"."_s);
}

TransactionDetailsView::TransactionDetailsView(ProviderContainer &container,
                                               PaymentTransaction transaction,
                                               std::optional<QString> restaurantId,
                                               OpenCashDrawer openCashDrawer, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_transaction(transaction)
    , m_restaurantId(std::move(restaurantId))
    , m_openCashDrawer(std::move(openCashDrawer))
    , m_form(std::move(transaction))
{
    setObjectName(u"transactionDetails"_s);
    setModal(true);
    build();
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *, const std::optional<QString> &) { refresh(); });
    refresh();
}

TransactionDetailsView::~TransactionDetailsView()
{
    m_scope.end();
}

bool TransactionDetailsView::restaurantUnchanged() const
{
    return paymentSelectedStoreId(m_container) == m_restaurantId;
}

void TransactionDetailsView::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(20, 16, 20, 16);
    outer->setSpacing(8);

    auto *header = new QHBoxLayout;
    m_title = transactionText(u"Transaction details"_s, u"titleLarge"_s, this);
    header->addWidget(m_title, 1);
    m_close = new QToolButton(this);
    m_close->setIcon(lineIcon(LineIcon::close, appliedTheme().colors().onSurface));
    m_close->setToolTip(u"Close transaction"_s);
    connect(m_close, &QToolButton::clicked, this, &TransactionDetailsView::reject);
    header->addWidget(m_close);
    outer->addLayout(header);

    m_error = transactionText(QString(), u"bodyMedium"_s, this);
    m_error->setObjectName(u"transactionError"_s);
    m_error->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    outer->addWidget(m_error);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *body = new QWidget(scroll);
    auto *column = new QVBoxLayout(body);
    column->setSpacing(10);
    column->addWidget(buildSummary());
    m_detailsPage = buildDetails();
    column->addWidget(m_detailsPage);
    m_policy = transactionText(QString(), u"bodyMedium"_s, body);
    m_policy->setObjectName(u"transactionPolicy"_s);
    column->addWidget(m_policy);
    m_formPage = buildForm();
    column->addWidget(m_formPage);
    column->addStretch(1);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    auto *footer = new QHBoxLayout;
    footer->addStretch(1);
    m_secondary = makeButton(ButtonKind::text, u"Close"_s, this);
    connect(m_secondary, &QPushButton::clicked, this, [this] {
        if (m_busy)
            return;
        if (m_refundMode) {
            m_refundMode = false;
            refresh();
        } else {
            reject();
        }
    });
    footer->addWidget(m_secondary);
    m_primary = makeButton(ButtonKind::filled, u"Record refund"_s, this);
    m_primary->setObjectName(u"transactionPrimary"_s);
    connect(m_primary, &QPushButton::clicked, this, &TransactionDetailsView::advance);
    footer->addWidget(m_primary);
    outer->addLayout(footer);
}

QWidget *TransactionDetailsView::buildSummary()
{
    const PaymentTransaction &t = m_transaction;
    auto *box = new QWidget(this);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(transactionText(u"Order "_s + t.orderNumber(), u"titleMedium"_s, box));
    column->addWidget(transactionText(paymentMoney(t.total()), u"headlineSmall"_s, box));
    column->addWidget(
        transactionText(t.statusLabel() + u" · "_s + t.methodLabel(), u"labelLarge"_s, box));
    column->addWidget(transactionText(paymentMomentText(t.processedAt()), u"bodySmall"_s, box));

    // The restaurant's currency, else the store's when the answer names none.
    const AuthState auth = m_container.read(sessionContextProvider);
    std::optional<QString> storeCurrency;
    if (auth.selectedStore())
        storeCurrency = auth.selectedStore()->currency();
    const std::optional<QString> served = t.restaurantCurrency();
    const std::optional<QString> restaurantCurrency = served ? served : storeCurrency;
    QString warning;
    if (restaurantCurrency && !restaurantCurrency->isEmpty() && *restaurantCurrency != t.currency())
        warning = u"Currency mismatch: this payment was recorded in "_s + t.currency() +
                  u", but the restaurant is configured in "_s + *restaurantCurrency +
                  u". Amounts have not been converted. Verify the original tender before "
                  "returning money."_s;
    else if (storeCurrency && !storeCurrency->isEmpty() && served && *storeCurrency != *served)
        warning = u"Currency settings differ: store "_s + *storeCurrency + u", restaurant "_s +
                  *served +
                  u". Reconcile restaurant and store settings before taking another payment."_s;
    if (!warning.isEmpty()) {
        QLabel *box2 = transactionText(warning, u"bodyMedium"_s, box);
        box2->setObjectName(u"transactionCurrencyWarning"_s);
        QColor back = appliedTheme().colors().error;
        back.setAlpha(36);
        box2->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; padding: 8px; }"_s.arg(
            back.name(QColor::HexArgb)));
        column->addWidget(box2);
    }
    const QString code = t.currency() + u' ';
    if (t.tip().cents() > 0)
        column->addWidget(
            transactionDetailRow(u"Included tip"_s, code + t.tip().amountText(), box));
    if (t.refunded().cents() > 0)
        column->addWidget(
            transactionDetailRow(u"Already refunded"_s, code + t.refunded().amountText(), box));
    column->addWidget(
        transactionDetailRow(u"Available to refund"_s, code + t.refundable().amountText(), box));
    return box;
}

QWidget *TransactionDetailsView::buildDetails()
{
    const PaymentTransaction &t = m_transaction;
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);

    auto *audit = new QWidget(page);
    auto *auditColumn = new QVBoxLayout(audit);
    auditColumn->setContentsMargins(8, 0, 0, 0);
    auditColumn->addWidget(
        transactionDetailRow(u"Recorded by"_s, t.staffName().value_or(u"Unavailable"_s), audit));
    auditColumn->addWidget(transactionDetailRow(u"Payment ID"_s, t.id(), audit));
    if (const std::optional<QString> zone = t.timezone())
        auditColumn->addWidget(transactionDetailRow(u"Timezone"_s, *zone, audit));
    if (const std::optional<QString> cash = t.cashTenderedText()) {
        auditColumn->addWidget(
            transactionDetailRow(u"Cash received"_s, t.currency() + u' ' + *cash, audit));
        auditColumn->addWidget(transactionDetailRow(
            u"Change"_s, t.currency() + u' ' + t.changeDueText().value_or(QString()), audit));
    }
    if (const std::optional<QString> lastFour = t.lastFour())
        auditColumn->addWidget(transactionDetailRow(u"Card ending"_s, *lastFour, audit));
    if (const std::optional<QString> reference = t.externalReference())
        auditColumn->addWidget(transactionDetailRow(u"External reference"_s, *reference, audit));
    column->addWidget(transactionSection(u"Payment & audit details"_s, audit, page));

    m_viewReceipt = makeButton(ButtonKind::outlined, u"View receipt"_s, page);
    connect(m_viewReceipt, &QPushButton::clicked, this,
            [this] { m_scope.start(runReceipt(), u"[Restaurant] transaction receipt"_s); });
    column->addWidget(m_viewReceipt, 0, Qt::AlignLeft);

    const QList<PaymentRefundEntry> refunds = t.refunds();
    if (!refunds.isEmpty()) {
        auto *history = new QWidget(page);
        auto *historyColumn = new QVBoxLayout(history);
        historyColumn->setContentsMargins(8, 0, 0, 0);
        for (const PaymentRefundEntry &refund : refunds) {
            auto *row = new QWidget(history);
            auto *line = new QHBoxLayout(row);
            line->setContentsMargins(0, 2, 0, 2);
            auto *texts = new QVBoxLayout;
            texts->addWidget(
                transactionText(t.currency() + u' ' + refund.amountText + u" · "_s + refund.status,
                                u"bodyLarge"_s, row));
            texts->addWidget(transactionText(refund.reason + u'\n' +
                                                 paymentMomentText(refund.processedAt) +
                                                 u" · Tip "_s + refund.tipText,
                                             u"bodySmall"_s, row));
            line->addLayout(texts, 1);
            auto *receipt = new QToolButton(row);
            receipt->setIcon(lineIcon(LineIcon::longReceipt, appliedTheme().colors().onSurface,
                                      appliedTheme().colors().outline));
            receipt->setToolTip(u"Refund receipt"_s);
            const QString refundId = refund.id;
            const bool completed = refund.completed();
            receipt->setProperty("refundCompleted", completed);
            connect(receipt, &QToolButton::clicked, this, [this, refundId] {
                m_scope.start(runRefundReceipt(refundId), u"[Restaurant] refund receipt"_s);
            });
            line->addWidget(receipt);
            m_refundReceipts.append({receipt, refundId});
            historyColumn->addWidget(row);
        }
        column->addWidget(transactionSection(u"Refund history"_s, history, page));
    }
    return page;
}

QWidget *TransactionDetailsView::buildForm()
{
    auto *page = new QWidget(this);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    column->addWidget(transactionText(
        u"Returned items (optional). Quantities are independent of the refund amount."_s,
        u"bodyMedium"_s, page));
    m_itemsProgress = new QProgressBar(page);
    m_itemsProgress->setRange(0, 0);
    column->addWidget(m_itemsProgress);
    m_items = new QWidget(page);
    m_itemsColumn = new QVBoxLayout(m_items);
    m_itemsColumn->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_items);
    m_retryItems = makeButton(ButtonKind::text, u"Retry loading returned items"_s, page);
    connect(m_retryItems, &QPushButton::clicked, this,
            [this] { m_scope.start(loadReturnItems(), u"[Restaurant] returnable items"_s); });
    column->addWidget(m_retryItems, 0, Qt::AlignLeft);

    if (m_transaction.method() == u"cash"_s) {
        column->addWidget(transactionText(u"Cash refunds require an open assigned drawer with "
                                          "sufficient cash. Check before returning cash."_s,
                                          u"bodyMedium"_s, page));
        if (m_openCashDrawer) {
            m_cashDrawer = makeButton(ButtonKind::outlined, u"Check / open cash drawer"_s, page);
            connect(m_cashDrawer, &QPushButton::clicked, this, [this] {
                if (m_openCashDrawer)
                    m_openCashDrawer(this);
            });
            column->addWidget(m_cashDrawer, 0, Qt::AlignLeft);
        }
    }
    column->addWidget(transactionText(u"Manual refund: return money through the original tender "
                                      "first. Recording does not move money electronically."_s,
                                      u"bodyMedium"_s, page));
    m_fullAmount = makeButton(ButtonKind::text, u"Use full remaining amount"_s, page);
    connect(m_fullAmount, &QPushButton::clicked, this, [this] {
        m_form.useFullRemaining();
        m_amount->setText(m_form.amountText);
        m_tip->setText(m_form.tipText);
        refresh();
    });
    column->addWidget(m_fullAmount, 0, Qt::AlignLeft);

    const QString code = m_transaction.currency() + u' ';
    const auto field = [&](const QString &label, QLineEdit *&edit, QLabel *&error,
                           const QString &text) {
        auto *holder = new QWidget(page);
        auto *stack = new QVBoxLayout(holder);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->addWidget(transactionText(label, u"labelLarge"_s, holder));
        auto *line = new QHBoxLayout;
        line->addWidget(transactionText(code, u"bodyLarge"_s, holder));
        edit = new QLineEdit(text, holder);
        edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        line->addWidget(edit, 1);
        stack->addLayout(line);
        error = transactionText(QString(), u"bodySmall"_s, holder);
        error->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
        stack->addWidget(error);
        column->addWidget(holder);
        return holder;
    };
    field(u"Payment refund (excluding tip)"_s, m_amount, m_amountError, m_form.amountText);
    m_amount->setObjectName(u"refundAmount"_s);
    // Without a refundable tip the field is not offered; the tip stays 0.
    field(m_form.tipLabel(), m_tip, m_tipError, m_form.tipText)->setVisible(m_form.tipShown());
    m_tip->setObjectName(u"refundTip"_s);
    connect(m_amount, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.amountText = text;
        refresh();
    });
    connect(m_tip, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.tipText = text;
        refresh();
    });

    column->addWidget(transactionText(u"Refund reason"_s, u"labelLarge"_s, page));
    m_reason = new QLineEdit(page);
    m_reason->setObjectName(u"refundReason"_s);
    m_reason->setMaxLength(PaymentRefundForm::kReasonLimit);
    column->addWidget(m_reason);
    m_reasonCount = transactionText(QString(), u"bodySmall"_s, page);
    m_reasonCount->setAlignment(Qt::AlignRight);
    column->addWidget(m_reasonCount);
    m_reasonError = transactionText(QString(), u"bodySmall"_s, page);
    m_reasonError->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    column->addWidget(m_reasonError);
    connect(m_reason, &QLineEdit::textEdited, this, [this](const QString &text) {
        m_form.reasonText = text;
        refresh();
    });

    auto *totalRow = new QHBoxLayout;
    totalRow->addWidget(transactionText(u"Total to return"_s, u"titleMedium"_s, page));
    m_total = transactionText(QString(), u"titleMedium"_s, page);
    m_total->setObjectName(u"refundTotal"_s);
    m_total->setAlignment(Qt::AlignRight);
    totalRow->addWidget(m_total, 1);
    column->addLayout(totalRow);
    m_confirm =
        new QCheckBox(u"I have returned the money using the original payment method."_s, page);
    connect(m_confirm, &QCheckBox::toggled, this, [this](bool on) {
        m_form.confirmed = on;
        refresh();
    });
    column->addWidget(m_confirm);
    return page;
}

void TransactionDetailsView::rebuildItems()
{
    for (const ItemControls &controls : m_itemControls) {
        if (controls.minus)
            controls.minus->parentWidget()->deleteLater();
    }
    m_itemControls.clear();
    for (const PaymentReturnableItem &item : m_form.returnItems()) {
        ItemControls controls;
        controls.id = item.orderItemId;
        auto *row = new QWidget(m_items);
        auto *column = new QVBoxLayout(row);
        column->setContentsMargins(0, 0, 0, 0);
        auto *line = new QHBoxLayout;
        line->addWidget(transactionText(item.name + u" · "_s +
                                            QString::number(m_form.remaining(controls.id)) +
                                            u" returnable"_s,
                                        u"bodyMedium"_s, row),
                        1);
        const QColor ink = appliedTheme().colors().onSurface;
        const QColor muted = appliedTheme().colors().outline;
        controls.minus = new QToolButton(row);
        controls.minus->setIcon(lineIcon(LineIcon::minus, ink, muted));
        controls.minus->setToolTip(u"Remove returned item"_s);
        controls.count = plainLabel(QString(), row);
        controls.plus = new QToolButton(row);
        controls.plus->setIcon(lineIcon(LineIcon::plus, ink, muted));
        controls.plus->setToolTip(u"Add returned item"_s);
        line->addWidget(controls.minus);
        line->addWidget(controls.count);
        line->addWidget(controls.plus);
        column->addLayout(line);
        controls.restock = new QCheckBox(u"Return sellable goods to stock"_s, row);
        column->addWidget(controls.restock);
        const QString id = controls.id;
        connect(controls.minus, &QToolButton::clicked, this, [this, id] {
            m_form.remove(id);
            refresh();
        });
        connect(controls.plus, &QToolButton::clicked, this, [this, id] {
            m_form.add(id);
            refresh();
        });
        connect(controls.restock, &QCheckBox::toggled, this, [this, id](bool on) {
            m_form.setRestock(id, on);
            refresh();
        });
        m_itemsColumn->addWidget(row);
        m_itemControls.append(controls);
    }
}

QToolButton *TransactionDetailsView::addItemButton(const QString &orderItemId) const
{
    for (const ItemControls &controls : m_itemControls)
        if (controls.id == orderItemId)
            return controls.plus;
    return nullptr;
}

QToolButton *TransactionDetailsView::removeItemButton(const QString &orderItemId) const
{
    for (const ItemControls &controls : m_itemControls)
        if (controls.id == orderItemId)
            return controls.minus;
    return nullptr;
}

void TransactionDetailsView::refresh()
{
    const bool unchanged = restaurantUnchanged();
    const bool refundable = unchanged && m_transaction.canRefund();
    const bool formMode = m_refundMode && refundable;
    m_title->setText(formMode ? u"Record refund"_s : u"Transaction details"_s);
    m_error->setText(m_form.error().value_or(QString()));
    m_error->setVisible(m_form.error().has_value());
    m_close->setEnabled(!m_busy);

    m_detailsPage->setVisible(!formMode);
    m_viewReceipt->setEnabled(!m_busy && unchanged);
    for (const auto &[button, id] : m_refundReceipts)
        button->setEnabled(!m_busy && unchanged && button->property("refundCompleted").toBool());

    QString policy;
    if (!unchanged)
        policy = u"Restaurant changed. Close this transaction and select it again."_s;
    else if (!m_transaction.canRefund())
        policy = m_transaction.refundable().cents() <= 0
                     ? u"This payment has no refundable balance."_s
                 : m_transaction.mode() == u"provider_linked"_s
                     ? u"Refund using the original payment provider."_s
                     : u"Refunds require manager permission and an eligible payment."_s;
    m_policy->setText(policy);
    m_policy->setVisible(!policy.isEmpty());

    m_formPage->setVisible(formMode);
    const bool locked = m_busy || m_form.inputsLocked();
    m_itemsProgress->setVisible(m_loadingItems);
    m_items->setVisible(!m_loadingItems && m_form.itemsLoaded());
    m_retryItems->setVisible(!m_loadingItems && !m_form.itemsLoaded());
    m_retryItems->setEnabled(!m_busy);
    if (m_cashDrawer)
        m_cashDrawer->setEnabled(!m_busy);
    for (const ItemControls &controls : m_itemControls) {
        controls.count->setText(QString::number(m_form.quantity(controls.id)));
        controls.minus->setEnabled(!locked && m_form.canRemove(controls.id));
        controls.plus->setEnabled(!locked && m_form.canAdd(controls.id));
        controls.restock->setVisible(m_form.restockOffered(controls.id));
        controls.restock->setChecked(m_form.restocked(controls.id));
        controls.restock->setEnabled(!locked);
    }
    m_fullAmount->setEnabled(!locked);
    m_amount->setEnabled(!locked);
    m_tip->setEnabled(!locked);
    m_reason->setEnabled(!locked);
    m_confirm->setEnabled(!locked);
    m_amountError->setText(m_validated ? m_form.amountError().value_or(QString()) : QString());
    m_tipError->setText(m_validated ? m_form.tipError().value_or(QString()) : QString());
    m_reasonError->setText(m_validated ? m_form.reasonError().value_or(QString()) : QString());
    m_reasonCount->setText(
        u"%1/%2"_s.arg(m_form.reasonText.size()).arg(PaymentRefundForm::kReasonLimit));
    m_total->setText(m_form.totalText());

    m_secondary->setText(formMode ? u"Back"_s : u"Close"_s);
    m_secondary->setEnabled(!m_busy);
    m_primary->setVisible(refundable);
    m_primary->setText(m_busy     ? u"Recording..."_s
                       : formMode ? u"Confirm refund"_s
                                  : u"Record refund"_s);
    // The returned items are optional: a list that could not be read holds no refund back.
    m_primary->setEnabled(!m_busy && (!formMode || m_form.confirmed));
}

void TransactionDetailsView::setBusy(bool busy)
{
    m_busy = busy;
    refresh();
}

void TransactionDetailsView::advance()
{
    if (m_busy || !restaurantUnchanged() || !m_transaction.canRefund())
        return;
    if (!m_refundMode) {
        m_refundMode = true;
        refresh();
        if (!m_form.itemsLoaded() && !m_loadingItems)
            m_scope.start(loadReturnItems(), u"[Restaurant] returnable items"_s);
        return;
    }
    m_scope.start(runRefund(), u"[Restaurant] transaction refund"_s);
}

QCoro::Task<> TransactionDetailsView::loadReturnItems()
{
    const QPointer<TransactionDetailsView> self(this);
    m_loadingItems = true;
    m_form.setError(std::nullopt);
    refresh();
    std::exception_ptr failure;
    QList<PaymentReturnableItem> items;
    try {
        auto reading = m_container.notifier(paymentsProvider)->returnableItems(m_transaction.id());
        items = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        m_form.setError(paymentError(failure));
    else if (restaurantUnchanged()) {
        m_form.setReturnItems(std::move(items));
        rebuildItems();
    }
    m_loadingItems = false;
    refresh();
}

QCoro::Task<> TransactionDetailsView::runRefund()
{
    const QPointer<TransactionDetailsView> self(this);
    m_validated = true;
    const std::optional<PaymentRefundRequest> request = m_form.prepare();
    if (!request) {
        refresh();
        co_return;
    }
    QPointer<QWidget> anchor = parentWidget();
    setBusy(true);
    std::exception_ptr failure;
    try {
        const std::shared_ptr<PaymentsNotifier> payments = m_container.notifier(paymentsProvider);
        auto recording =
            payments->refund(request->paymentId, request->amount, request->tipAmount,
                             request->reason, request->requestId, request->returnItems);
        co_await std::move(recording);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        qCWarning(lcTransactionDetails).noquote()
            << u"Transaction refund failed: "_s + transactionFailureText(failure);
        if (!self)
            co_return;
        m_form.failed(failure);
        setBusy(false);
        co_return;
    }
    if (!self)
        co_return;
    m_busy = false;
    accept();
    if (anchor) {
        SnackBarOptions options;
        options.duration = std::chrono::seconds(4);
        options.tone = SnackBarTone::success;
        SnackBar::show(anchor, u"Refund recorded. Original sales preserved."_s, options);
    }
}

QCoro::Task<> TransactionDetailsView::runReceipt()
{
    const QPointer<TransactionDetailsView> self(this);
    setBusy(true);
    try {
        auto loading = paymentReceiptPdf(m_container, m_transaction.orderId());
        const QByteArray pdf = co_await std::move(loading);
        if (self && restaurantUnchanged()) {
            const RestaurantDocumentAction print = [self](QWidget *preview) {
                if (self)
                    self->m_scope.start(self->runPrint(std::nullopt, preview),
                                        u"[Restaurant] transaction print"_s);
            };
            auto showing = showRestaurantDocumentPreview(
                this, pdf, paymentReceiptFileName(m_transaction.orderId()), u"Original receipt"_s,
                print);
            co_await std::move(showing);
        }
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcTransactionDetails).noquote()
            << u"Transaction receipt failed: "_s + transactionFailureText(failure);
        if (self)
            m_form.setError(paymentError(failure));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> TransactionDetailsView::runRefundReceipt(QString refundId)
{
    const QPointer<TransactionDetailsView> self(this);
    m_form.setError(std::nullopt);
    setBusy(true);
    try {
        auto loading = paymentRefundPdf(m_container, m_transaction.orderId(), refundId);
        const QByteArray pdf = co_await std::move(loading);
        if (self && restaurantUnchanged()) {
            const RestaurantDocumentAction print = [self, refundId](QWidget *preview) {
                if (self)
                    self->m_scope.start(self->runPrint(refundId, preview),
                                        u"[Restaurant] refund print"_s);
            };
            ProviderContainer &container = m_container;
            const std::optional<QString> restaurantId = m_restaurantId;
            const QString orderId = m_transaction.orderId();
            const RestaurantDocumentAction email = [&container, restaurantId, orderId,
                                                    refundId](QWidget *preview) {
                EmailRestaurantReceiptDialog::SendAction send = [&container, restaurantId, orderId,
                                                                 refundId](QString address) {
                    return emailPaymentRefund(container, restaurantId, orderId, refundId,
                                              std::move(address));
                };
                auto *dialog = new EmailRestaurantReceiptDialog(preview, std::move(send),
                                                                std::nullopt, u"receipt"_s);
                dialog->setAttribute(Qt::WA_DeleteOnClose);
                dialog->open();
            };
            auto showing = showRestaurantDocumentPreview(this, pdf, paymentRefundFileName(refundId),
                                                         u"Refund receipt"_s, print, email);
            co_await std::move(showing);
        }
    } catch (...) {
        if (self)
            m_form.setError(transactionFailureText(std::current_exception()));
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> TransactionDetailsView::runPrint(std::optional<QString> refundId,
                                               QPointer<QWidget> over)
{
    const QPointer<TransactionDetailsView> self(this);
    m_form.setError(std::nullopt);
    setBusy(true);
    try {
        auto printing = printPaymentDocument(m_container, m_restaurantId, m_transaction.orderId(),
                                             m_transaction.orderNumber(), std::move(refundId));
        co_await std::move(printing);
    } catch (...) {
        const QString text = transactionFailureText(std::current_exception());
        if (self) {
            m_form.setError(text);
            SnackBar::show(over ? over.data() : static_cast<QWidget *>(this),
                           u"Printing failed: "_s + text);
        }
    }
    if (self)
        setBusy(false);
}

void TransactionDetailsView::reject()
{
    if (m_busy)
        return;
    QDialog::reject();
}

void TransactionDetailsView::closeEvent(QCloseEvent *event)
{
    if (m_busy) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void TransactionDetailsView::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    place();
}

void TransactionDetailsView::place()
{
    QWidget *window = parentWidget() ? parentWidget()->window() : nullptr;
    if (!window)
        return;
    const QRect area = window->geometry();
    if (area.width() >= 720) {
        resize(kDialogWidth, area.height() * 85 / 100);
        move(area.center() - rect().center());
    } else {
        resize(area.width(), area.height() * 90 / 100);
        move(area.left(), area.bottom() - height() + 1);
    }
}

} // namespace kelvra

#include "moc_transaction_details_view.cpp"
