#include "features/restaurant/orders/ui/restaurant_payment_sheet.h"

#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/ui/table_order_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/async/background_task.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QStyleOptionFrame>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kPaymentSheetMaxWidth = 640;

// Asks for its content's whole height, so the sheet grows to it (up to the sheet's limit)
// before it scrolls; a plain scroll area asks for a fixed few hundred pixels.
class PaymentSheetScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    QSize sizeHint() const override
    {
        if (!widget())
            return QScrollArea::sizeHint();
        return widget()->sizeHint() + QSize(2 * frameWidth(), 2 * frameWidth());
    }
};

QLabel *paymentSheetText(const QString &text, const QString &style, QWidget *parent,
                         const QString &name = QString())
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", style);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

// An amount field with the currency written before the digits, inside the field.
class PaymentSheetMoneyField final : public QLineEdit {
public:
    PaymentSheetMoneyField(const QString &currency, QWidget *parent)
        : QLineEdit(parent)
        , m_prefix(new QLabel(currency, this))
    {
        setInputMethodHints(Qt::ImhFormattedNumbersOnly);
        m_prefix->setProperty("muted", true);
        m_prefix->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        m_prefix->setAttribute(Qt::WA_TransparentForMouseEvents);
        setTextMargins(m_prefix->sizeHint().width() + 6, 0, 0, 0);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLineEdit::resizeEvent(event);
        QStyleOptionFrame option;
        initStyleOption(&option);
        const QRect text = style()->subElementRect(QStyle::SE_LineEditContents, &option, this);
        m_prefix->setGeometry(text.left(), 0, m_prefix->sizeHint().width(), height());
    }

private:
    QLabel *m_prefix;
};

QLineEdit *paymentSheetMoneyField(const QString &name, const QString &currency, QWidget *parent)
{
    auto *field = new PaymentSheetMoneyField(currency, parent);
    field->setObjectName(name);
    return field;
}

QLabel *paymentSheetCaption(const QString &text, QWidget *parent)
{
    return paymentSheetText(text, u"labelLarge"_s, parent);
}

QPushButton *paymentSheetChip(const QString &text, const QString &name, QWidget *parent)
{
    auto *chip = new QPushButton(withoutMnemonic(text), parent);
    chip->setObjectName(name);
    chip->setProperty("filterChip", true);
    chip->setAutoDefault(false);
    chip->setMinimumHeight(32);
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// Keeps the field on the form's text without a change echoing back into the form.
void paymentSheetSetText(QLineEdit *field, const QString &text)
{
    if (field->text() != text)
        field->setText(text);
}

} // namespace

RestaurantPaymentSheet::RestaurantPaymentSheet(TableOrderScreen &screen,
                                               OrderPaymentOpening opening, QString requestId,
                                               Options options)
    : BottomSheet(&screen)
    , m_container(screen.container())
    , m_screen(&screen)
    , m_form(std::move(opening), std::move(requestId))
    , m_options(std::move(options))
{
    setObjectName(u"restaurantPaymentSheet"_s);
    setWindowTitle(order_payment_text::title());
    setMaxSheetWidth(kPaymentSheetMaxWidth);
    // Neither a press beside the panel nor a drag of it closes the sheet.
    panel()->installEventFilter(this);
    build();
    sync();
}

RestaurantPaymentSheet::~RestaurantPaymentSheet()
{
    m_tasks.end();
}

void RestaurantPaymentSheet::build()
{
    const ColorScheme &colors = appliedTheme().colors();
    const OrderPaymentOpening &opening = m_form.opening();
    const QString &currency = opening.currency;

    auto *content = new QWidget;
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(12);
    auto *scroll = new PaymentSheetScroll(content);
    scroll->setObjectName(u"paymentSheetScroll"_s);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    body->setObjectName(u"paymentSheetBody"_s);
    // The panel's own colour shows through.
    scroll->setStyleSheet(u"QScrollArea#paymentSheetScroll, QWidget#paymentSheetBody "
                          "{ background: transparent; }"_s);
    scroll->viewport()->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(10);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_title = paymentSheetText(opening.checkOf
                                   ? order_payment_text::checkTitle(opening.order.orderNumber())
                                   : order_payment_text::title(),
                               u"headlineSmall"_s, body, u"paymentSheetTitle"_s);
    column->addWidget(m_title);
    m_balance = paymentSheetText(m_form.balanceText(), u"titleMedium"_s, body, u"paymentBalance"_s);
    m_balance->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(colors.primary.name()));
    column->addWidget(m_balance);
    m_offlineNote = paymentSheetText(m_form.offlineNote().value_or(QString()), u"bodyMedium"_s,
                                     body, u"paymentOfflineNote"_s);
    m_offlineNote->setVisible(m_form.offlineNote().has_value());
    column->addWidget(m_offlineNote);

    // The order's figures, folded away at first.
    m_breakdownToggle =
        makeButton(ButtonKind::text, lineIcon(LineIcon::chevronRight, colors.primary),
                   u"Order breakdown"_s, body);
    m_breakdownToggle->setObjectName(u"paymentBreakdownToggle"_s);
    m_breakdownToggle->setCheckable(true);
    m_breakdownToggle->setAutoDefault(false);
    column->addWidget(m_breakdownToggle, 0, Qt::AlignLeft);
    m_breakdownRows = new QWidget(body);
    m_breakdownRows->setObjectName(u"paymentBreakdownRows"_s);
    auto *rows = new QVBoxLayout(m_breakdownRows);
    rows->setContentsMargins(12, 0, 0, 0);
    rows->setSpacing(2);
    for (const OrderPaymentBreakdownRow &row : m_form.breakdown()) {
        auto *line = new QHBoxLayout;
        line->addWidget(paymentSheetText(row.label, u"bodyMedium"_s, m_breakdownRows), 1);
        QLabel *value = paymentSheetText(row.value, u"bodyMedium"_s, m_breakdownRows);
        value->setWordWrap(false);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        line->addWidget(value);
        rows->addLayout(line);
    }
    m_breakdownRows->hide();
    column->addWidget(m_breakdownRows);
    connect(m_breakdownToggle, &QPushButton::toggled, this, [this](bool open) {
        const ColorScheme &scheme = appliedTheme().colors();
        m_breakdownRows->setVisible(open);
        m_breakdownToggle->setIcon(
            lineIcon(open ? LineIcon::dropDown : LineIcon::chevronRight, scheme.primary));
    });

    // Tenders.
    auto *tenders = new QWidget(body);
    auto *tenderFlow = new MenuDialogFlowLayout(tenders, 8);
    for (const PaymentTender tender : m_form.offeredTenders()) {
        QPushButton *chip = paymentSheetChip(
            paymentTenderLabel(tender), u"paymentTender-"_s + paymentTenderKey(tender), tenders);
        chip->setCheckable(true);
        tenderFlow->addWidget(chip);
        m_tenderChips.insert(tender, chip);
        connect(chip, &QPushButton::clicked, this, [this, tender] {
            const bool wasTransfer = m_form.tender() == PaymentTender::bankTransfer;
            m_form.chooseTender(tender);
            sync();
            if (tender == PaymentTender::bankTransfer && !wasTransfer &&
                m_form.tender() == PaymentTender::bankTransfer)
                checkTransfer(true);
        });
    }
    column->addWidget(tenders);
    m_externalNote = paymentSheetText(QString(), u"bodySmall"_s, body, u"paymentExternalNote"_s);
    m_externalNote->setProperty("muted", true);
    column->addWidget(m_externalNote);

    // Amount and tip.
    column->addWidget(paymentSheetCaption(u"Amount"_s, body));
    m_amount = paymentSheetMoneyField(u"paymentAmount"_s, currency, body);
    column->addWidget(m_amount);
    connect(m_amount, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_form.setAmountText(text);
        sync();
    });

    column->addWidget(paymentSheetCaption(u"Additional tip (optional)"_s, body));
    m_tipNote = paymentSheetText(m_form.tipNote().value_or(QString()), u"bodySmall"_s, body,
                                 u"paymentTipNote"_s);
    m_tipNote->setProperty("muted", true);
    m_tipNote->setVisible(m_form.tipNote().has_value());
    column->addWidget(m_tipNote);
    auto *tipChips = new QWidget(body);
    auto *tipFlow = new MenuDialogFlowLayout(tipChips, 8);
    for (const OrderPaymentTipChip &chip : m_form.tipChips()) {
        QPushButton *button = paymentSheetChip(chip.label, u"paymentTipChip"_s, tipChips);
        tipFlow->addWidget(button);
        m_tipChips.append(button);
        const std::optional<double> percent = chip.percent;
        connect(button, &QPushButton::clicked, this, [this, percent] {
            m_form.chooseTip(percent);
            sync();
        });
    }
    column->addWidget(tipChips);
    column->addWidget(paymentSheetCaption(u"Tip amount (optional)"_s, body));
    m_tip = paymentSheetMoneyField(u"paymentTip"_s, currency, body);
    column->addWidget(m_tip);
    connect(m_tip, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_form.setTipText(text);
        sync();
    });

    // Cash.
    m_cashSection = new QWidget(body);
    m_cashSection->setObjectName(u"paymentCashSection"_s);
    auto *cash = new QVBoxLayout(m_cashSection);
    cash->setContentsMargins(0, 0, 0, 0);
    cash->setSpacing(10);
    m_cashNote =
        paymentSheetText(m_form.cashNote(), u"bodySmall"_s, m_cashSection, u"paymentCashNote"_s);
    m_cashNote->setProperty("muted", true);
    cash->addWidget(m_cashNote);
    if (m_options.openCashDrawer) {
        m_drawer = makeButton(ButtonKind::outlined, lineIcon(LineIcon::pointOfSale, colors.primary),
                              u"Check / open cash drawer"_s, m_cashSection);
        m_drawer->setObjectName(u"paymentDrawer"_s);
        m_drawer->setAutoDefault(false);
        cash->addWidget(m_drawer, 0, Qt::AlignLeft);
        connect(m_drawer, &QPushButton::clicked, this, [this] {
            if (m_form.drawerEnabled() && m_options.openCashDrawer)
                m_options.openCashDrawer(this);
        });
    }
    cash->addWidget(paymentSheetCaption(u"Cash received"_s, m_cashSection));
    m_cashReceived = paymentSheetMoneyField(u"paymentCashReceived"_s, currency, m_cashSection);
    cash->addWidget(m_cashReceived);
    connect(m_cashReceived, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_form.setCashReceivedText(text);
        sync();
    });
    m_change = paymentSheetText(QString(), u"titleSmall"_s, m_cashSection, u"paymentChange"_s);
    cash->addWidget(m_change);
    column->addWidget(m_cashSection);

    // Any other tender.
    m_externalSection = new QWidget(body);
    m_externalSection->setObjectName(u"paymentExternalSection"_s);
    auto *external = new QVBoxLayout(m_externalSection);
    external->setContentsMargins(0, 0, 0, 0);
    external->setSpacing(10);
    m_referenceLabel = paymentSheetCaption(QString(), m_externalSection);
    external->addWidget(m_referenceLabel);
    m_reference = new QLineEdit(m_externalSection);
    m_reference->setObjectName(u"paymentReference"_s);
    m_reference->setMaxLength(OrderPaymentForm::kReferenceMaxLength);
    external->addWidget(m_reference);
    connect(m_reference, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (m_syncing)
            return;
        m_form.setReference(text);
        sync();
    });
    if (m_options.transferWait) {
        m_verify = makeButton(ButtonKind::outlined, lineIcon(LineIcon::bank, colors.primary),
                              u"Verify transfer now"_s, m_externalSection);
        m_verify->setObjectName(u"paymentVerifyTransfer"_s);
        m_verify->setAutoDefault(false);
        external->addWidget(m_verify, 0, Qt::AlignLeft);
        connect(m_verify, &QPushButton::clicked, this, [this] { checkTransfer(false); });
    }
    m_confirmation = new QCheckBox(m_externalSection);
    m_confirmation->setObjectName(u"paymentConfirmed"_s);
    external->addWidget(m_confirmation);
    connect(m_confirmation, &QCheckBox::toggled, this, [this](bool ticked) {
        if (m_syncing)
            return;
        m_form.setConfirmed(ticked);
        sync();
    });
    column->addWidget(m_externalSection);

    m_collect = paymentSheetText(QString(), u"titleSmall"_s, body, u"paymentCollect"_s);
    column->addWidget(m_collect);
    m_lockedNote = paymentSheetText(QString(), u"bodySmall"_s, body, u"paymentLockedNote"_s);
    m_lockedNote->setProperty("muted", true);
    column->addWidget(m_lockedNote);
    m_error = paymentSheetText(QString(), u"bodyMedium"_s, body, u"paymentError"_s);
    m_error->setProperty("error", true);
    column->addWidget(m_error);
    column->addStretch(1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    m_cancel = makeButton(ButtonKind::outlined, u"Cancel"_s, content);
    m_cancel->setObjectName(u"paymentCancel"_s);
    m_cancel->setAutoDefault(false);
    m_cancel->setMinimumHeight(44);
    m_record = makeButton(ButtonKind::filled, lineIcon(LineIcon::check, colors.onPrimary),
                          QString(), content);
    m_record->setObjectName(u"paymentRecord"_s);
    m_record->setAutoDefault(false);
    m_record->setMinimumHeight(44);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_record, 1);
    outer->addLayout(buttons);
    connect(m_cancel, &QPushButton::clicked, this, [this] { cancel(); });
    connect(m_record, &QPushButton::clicked, this, [this] { record(); });

    setContent(content);
}

void RestaurantPaymentSheet::sync()
{
    m_syncing = true;
    const OrderPaymentForm &form = m_form;
    const bool busy = form.recording() || form.checkingTransfer();
    for (auto it = m_tenderChips.cbegin(); it != m_tenderChips.cend(); ++it) {
        it.value()->setChecked(it.key() == form.tender());
        it.value()->setEnabled(form.tenderEnabled(it.key()));
    }
    m_externalNote->setText(form.externalNote().value_or(QString()));
    m_externalNote->setVisible(form.externalNote().has_value());

    paymentSheetSetText(m_amount, form.amountText());
    m_amount->setReadOnly(form.amountReadOnly());
    m_amount->setEnabled(!busy);
    for (QPushButton *chip : m_tipChips)
        chip->setEnabled(form.tipEnabled());
    paymentSheetSetText(m_tip, form.tipText());
    m_tip->setReadOnly(form.locked());
    m_tip->setEnabled(!busy);

    m_cashSection->setVisible(form.isCash());
    if (m_drawer)
        m_drawer->setEnabled(form.drawerEnabled());
    paymentSheetSetText(m_cashReceived, form.cashReceivedText());
    m_cashReceived->setReadOnly(form.locked());
    m_cashReceived->setEnabled(!busy);
    m_change->setText(form.changeText());

    m_externalSection->setVisible(!form.isCash());
    m_referenceLabel->setText(form.referenceLabel());
    paymentSheetSetText(m_reference, form.reference());
    m_reference->setReadOnly(form.locked());
    m_reference->setEnabled(!form.recording());
    if (m_verify) {
        m_verify->setVisible(form.showsVerifyTransfer());
        m_verify->setEnabled(form.verifyEnabled());
    }
    m_confirmation->setText(form.confirmationTitle());
    m_confirmation->setChecked(form.confirmed());
    m_confirmation->setEnabled(form.confirmationEnabled());

    m_collect->setText(form.collectText());
    m_lockedNote->setText(form.lockedNote().value_or(QString()));
    m_lockedNote->setVisible(form.lockedNote().has_value());
    m_error->setText(form.error().value_or(QString()));
    m_error->setVisible(form.error().has_value());
    m_cancel->setEnabled(form.cancelEnabled());
    m_record->setText(form.recordLabel());
    m_record->setEnabled(form.recordEnabled());
    m_syncing = false;
}

bool RestaurantPaymentSheet::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == panel()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::MouseButtonRelease:
            return true;
        default:
            break;
        }
    }
    return BottomSheet::eventFilter(watched, event);
}

void RestaurantPaymentSheet::reject()
{
    // A tap beside the panel, a drag or Escape: the sheet stays; only Cancel closes it.
}

void RestaurantPaymentSheet::cancel()
{
    if (m_form.cancelEnabled())
        BottomSheet::reject();
}

void RestaurantPaymentSheet::say(const QString &text)
{
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    // Above "Cancel" and "Record payment", which stay in reach.
    options.bottomLift = m_record->height() + 24;
    SnackBar::show(this, text, options);
}

void RestaurantPaymentSheet::record()
{
    if (!m_form.recordEnabled())
        return;
    m_tasks.start(runRecord(), u"[Restaurant] record payment"_s);
}

QCoro::Task<> RestaurantPaymentSheet::runRecord()
{
    ProviderContainer &container = m_container;
    const QPointer<RestaurantPaymentSheet> self(this);
    const QPointer<TableOrderScreen> screen = m_screen;
    const CurrentOrderState before = container.read(currentOrderProvider);
    const std::optional<OrderPaymentRefusal> refusal =
        m_form.refusal(orderPaymentRestaurantId(container),
                       before.order ? std::optional<QString>(before.order->id()) : std::nullopt);
    if (refusal) {
        if (refusal->place == OrderPaymentRefusalPlace::snack) {
            say(refusal->text);
        } else {
            m_form.refuse(refusal->text);
            sync();
        }
        co_return;
    }
    m_form.startRecording();
    sync();
    const RestaurantOrderPayment payment = m_form.payment();
    const std::shared_ptr<CurrentOrderNotifier> orders = container.notifier(currentOrderProvider);
    // A payment already recorded whose table stayed taken is never sent again: only the
    // release is retried.
    auto paying = m_form.releasePending() ? orders->releasePaidOrder(payment)
                  : m_form.opening().checkOf
                      ? orders->processCheckPayment(m_form.opening().order.id(), payment)
                      : orders->processPayment(payment);
    const bool recorded = co_await std::move(paying);
    if (!screen || !self)
        co_return;
    const CurrentOrderState after = container.read(currentOrderProvider);
    const QString currency = m_form.opening().currency;
    OrderPaymentDisplay shown;
    shown.currency = currency;
    if (!recorded) {
        shown.moment = OrderPaymentDisplayMoment::order;
        shown.order = after.order.value_or(m_form.opening().order);
        auto showing = showOrderPaymentOnDisplay(container, std::move(shown));
        startDetached(std::move(showing), u"[Restaurant] payment display"_s);
        m_form.failRecording(after.error);
        sync();
        co_return;
    }
    const OrderPaymentOutcome outcome = m_form.outcome(after.order);
    shown.moment = OrderPaymentDisplayMoment::paid;
    shown.order = outcome.paidOrder;
    shown.method = paymentTenderKey(m_form.tender());
    shown.amountTenderedCents = outcome.amountTenderedCents;
    shown.changeCents = outcome.changeCents;
    auto showing = showOrderPaymentOnDisplay(container, std::move(shown));
    startDetached(std::move(showing), u"[Restaurant] payment display"_s);

    m_form.completeRecording(!after.order.has_value());
    const std::optional<QString> notice = container.read(restaurantHardwareNoticeProvider);
    const QString said = notice                          ? *notice
                         : m_form.opening().localOffline ? order_payment_text::savedLocally()
                                                         : order_payment_text::recorded();
    sync();
    done(QDialog::Accepted);
    screen->showMessage(said);
}

void RestaurantPaymentSheet::checkTransfer(bool automatic)
{
    if (!m_form.verifyEnabled())
        return;
    m_tasks.start(runTransferCheck(automatic), u"[Restaurant] check transfer"_s);
}

QCoro::Task<> RestaurantPaymentSheet::runTransferCheck(bool automatic)
{
    const std::optional<Money> sum = m_form.transferSum();
    if (!sum || !m_options.transferWait)
        co_return;
    const RestaurantPaymentTransferWait wait = *m_options.transferWait;
    const QPointer<RestaurantPaymentSheet> self(this);
    const QString currency = m_form.opening().currency;
    m_form.startTransferCheck();
    sync();
    try {
        bool go = true;
        if (automatic) {
            auto reading = wait.automaticWanted();
            go = co_await std::move(reading);
        }
        if (go && self && self->isVisible()) {
            auto waiting = wait.await(self, currency, *sum);
            const std::optional<RestaurantTransferAwaitAnswer> answer = co_await std::move(waiting);
            if (answer && self && self->isVisible())
                self->m_form.confirmTransfer(answer->matchedTransferId);
        }
    } catch (...) {
        if (self)
            self->m_form.failTransferCheck();
    }
    if (!self)
        co_return;
    m_form.endTransferCheck();
    sync();
}

} // namespace kelvra

#include "moc_restaurant_payment_sheet.cpp"
