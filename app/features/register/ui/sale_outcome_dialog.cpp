#include "features/register/ui/sale_outcome_dialog.h"

#include "features/register/ui/payment_proof_upload_sheet.h"

#include "features/register/state/checkout_model.h"
#include "features/settings/state/print_service_provider.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/material_palette.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/printing/pos_receipt_opener.h"

#include <QtCore/QEasingCurve>
#include <QtCore/QPointer>
#include <QtCore/QPropertyAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kSaleOutcomeWidth = 400;
constexpr int kSaleOutcomeNarrowWindow = 480;

QPushButton *saleOutcomeButton(const QString &text, LineIcon icon, ButtonKind kind, QWidget *parent)
{
    QPushButton *button = makeButton(kind, text, parent);
    const QColor color =
        kind == ButtonKind::filled ? Qt::white : parent->palette().buttonText().color();
    button->setIcon(
        lineIcon(icon, color, parent->palette().color(QPalette::Disabled, QPalette::ButtonText)));
    return button;
}

} // namespace

SaleCheckMark::SaleCheckMark(QWidget *parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
}

void SaleCheckMark::setProgress(qreal progress)
{
    m_progress = progress;
    update();
}

void SaleCheckMark::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::max<qreal>(0, std::min(width(), height()) * m_progress);
    const QRectF circle((width() - side) / 2, (height() - side) / 2, side, side);
    painter.setPen(Qt::NoPen);
    painter.setBrush(material::green700());
    painter.drawEllipse(circle);
    if (side > 8)
        paintLineIcon(painter, circle.adjusted(side * 0.2, side * 0.2, -side * 0.2, -side * 0.2),
                      LineIcon::check, Qt::white);
}

SaleOutcomeDialog::SaleOutcomeDialog(QWidget *parent, ProviderContainer &container,
                                     CheckoutModel &model, SaleOutcome outcome,
                                     std::function<void()> onFinish)
    : QDialog(parent)
    , m_container(container)
    , m_model(model)
    , m_outcome(std::move(outcome))
    , m_onFinish(std::move(onFinish))
{
    setObjectName(u"saleOutcomeDialog"_s);
    setModal(true);
    setWindowTitle(u"Sale"_s);
    const ReceiptSettingsModel settings =
        container.notifier(receiptSettingsProvider)->state().receipt;
    m_view = saleOutcomeView(m_outcome, settings);

    const QWidget *window = parent ? parent->window() : nullptr;
    const int width =
        window && window->width() < kSaleOutcomeNarrowWindow ? window->width() : kSaleOutcomeWidth;
    setFixedWidth(width);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->setSpacing(12);

    m_mark = new SaleCheckMark(this);
    layout->addWidget(m_mark, 0, Qt::AlignHCenter);
    m_markAnimation = new QPropertyAnimation(m_mark, "progress", this);
    m_markAnimation->setDuration(800);
    m_markAnimation->setStartValue(0.0);
    m_markAnimation->setEndValue(1.0);
    m_markAnimation->setEasingCurve(QEasingCurve::OutElastic);
    m_markAnimation->start();

    m_title = plainLabel(m_view.title, this);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    m_title->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_title);

    auto *badge = new QFrame(this);
    badge->setObjectName(u"saleOfflineBadge"_s);
    badge->setStyleSheet(u"#saleOfflineBadge { background: %1; border-radius: 12px; }"_s.arg(
        material::orange700().name()));
    auto *badgeRow = new QHBoxLayout(badge);
    badgeRow->setContentsMargins(12, 4, 12, 4);
    badgeRow->setSpacing(6);
    auto *cloud = new QLabel(badge);
    cloud->setPixmap(lineIconPixmap(LineIcon::cloudOff, Qt::white, 16, devicePixelRatioF()));
    badgeRow->addWidget(cloud);
    auto *badgeText = plainLabel(kSaleOfflineBadgeText, badge);
    badgeText->setStyleSheet(u"color: white; font-weight: 600;"_s);
    badgeRow->addWidget(badgeText);
    m_badge = badge;
    m_badge->setVisible(m_view.offlineBadge);
    layout->addWidget(m_badge, 0, Qt::AlignHCenter);

    m_order = plainLabel(m_view.orderLine, this);
    m_order->setProperty("muted", true);
    m_order->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_order);

    auto *panel = new QFrame(this);
    panel->setObjectName(u"saleChangePanel"_s);
    QColor tint = material::green700();
    tint.setAlphaF(0.1);
    panel->setStyleSheet(
        u"#saleChangePanel { background: %1; border: 1px solid %2; "
        "border-radius: 12px; }"_s.arg(tint.name(QColor::HexArgb), material::green700().name()));
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->setContentsMargins(16, 12, 16, 12);
    panelColumn->setSpacing(4);
    auto *changeTitle = plainLabel(u"CHANGE DUE"_s, panel);
    changeTitle->setAlignment(Qt::AlignCenter);
    changeTitle->setStyleSheet(u"font-weight: 600; color: %1;"_s.arg(material::green700().name()));
    panelColumn->addWidget(changeTitle);
    m_change = plainLabel(m_view.changeDue.value_or(QString()), panel);
    m_change->setAlignment(Qt::AlignCenter);
    m_change->setProperty("textStyle", u"headlineMedium"_s);
    m_change->setStyleSheet(u"font-weight: 700; color: %1;"_s.arg(material::green700().name()));
    panelColumn->addWidget(m_change);
    m_changePanel = panel;
    m_changePanel->setVisible(m_view.changeDue.has_value());
    layout->addWidget(m_changePanel);

    m_print = saleOutcomeButton(u"Print"_s, LineIcon::print, ButtonKind::outlined, this);
    layout->addWidget(m_print);

    auto *choice = plainLabel(kSaleReceiptChoiceText, this);
    choice->setWordWrap(true);
    choice->setProperty("muted", true);
    layout->addWidget(choice);

    // Two choices side by side, the third below; one under another on a phone, where two
    // side by side cut their labels.
    const bool stacked = width < kSaleOutcomeNarrowWindow;
    auto *choices = new QGridLayout;
    choices->setHorizontalSpacing(8);
    choices->setVerticalSpacing(4);
    m_email = saleOutcomeButton(u"Email receipt"_s, LineIcon::envelope, ButtonKind::outlined, this);
    m_email->setEnabled(m_view.emailEnabled);
    m_text = saleOutcomeButton(u"Text receipt"_s, LineIcon::message, ButtonKind::outlined, this);
    m_text->setEnabled(m_view.textEnabled);
    m_noReceipt = makeButton(ButtonKind::text, u"No digital receipt"_s, this);
    choices->addWidget(m_email, 0, 0);
    if (stacked) {
        choices->addWidget(m_text, 1, 0);
        choices->addWidget(m_noReceipt, 2, 0);
    } else {
        choices->addWidget(m_text, 0, 1);
        choices->addWidget(m_noReceipt, 1, 0, 1, 2);
    }
    layout->addLayout(choices);
    m_hint = plainLabel(kSaleReceiptChannelsHint, this);
    m_hint->setWordWrap(true);
    m_hint->setProperty("muted", true);
    m_hint->setProperty("textStyle", u"bodySmall"_s);
    m_hint->setVisible(m_view.channelsHint);
    layout->addWidget(m_hint);

    m_proof = saleOutcomeButton(u"Upload Payment Proof"_s, LineIcon::longReceipt,
                                ButtonKind::outlined, this);
    m_proof->setObjectName(u"saleUploadProof"_s);
    m_proof->setVisible(m_view.proofUpload);
    layout->addWidget(m_proof);

    m_done = saleOutcomeButton(u"Done / New sale"_s, LineIcon::check, ButtonKind::filled, this);
    m_done->setDefault(true);
    layout->addWidget(m_done);

    // Wrapped texts need their height at this width, or the buttons below get squeezed.
    setMinimumHeight(layout->hasHeightForWidth() ? layout->totalHeightForWidth(width)
                                                 : layout->totalMinimumSize().height());

    connect(m_print, &QPushButton::clicked, this, &SaleOutcomeDialog::print);
    connect(m_email, &QPushButton::clicked, this, [this] { sendDigitalReceipt(u"mail"_s); });
    connect(m_text, &QPushButton::clicked, this, [this] { sendDigitalReceipt(u"sms"_s); });
    connect(m_noReceipt, &QPushButton::clicked, this, &SaleOutcomeDialog::finishSale);
    connect(m_done, &QPushButton::clicked, this, &SaleOutcomeDialog::finishSale);
    connect(m_proof, &QPushButton::clicked, this, &SaleOutcomeDialog::uploadProof);
}

void SaleOutcomeDialog::uploadProof()
{
    m_tasks.start(
        [](QPointer<SaleOutcomeDialog> self) -> QCoro::Task<> {
            auto sheet = showPaymentProofUploadSheet(
                self, self->m_container, self->m_outcome.transferTotal, self->m_outcome.orderId);
            co_await std::move(sheet);
        }(this),
        u"[SaleOutcome] payment proof"_s);
}

SaleOutcomeDialog::~SaleOutcomeDialog() = default;

void SaleOutcomeDialog::finishAnimation()
{
    m_markAnimation->stop();
    m_mark->setProgress(1.0);
}

void SaleOutcomeDialog::print()
{
    const std::optional<ReceiptData> receipt =
        m_model.sections().lastReceipt ? m_model.sections().lastReceipt : m_outcome.receipt;
    if (!receipt)
        return;
    const std::shared_ptr<PrintService> printing = m_container.read(printServiceProvider);
    m_tasks.start(printing->printReceiptAuto(*receipt), u"[SaleOutcome] print"_s);
}

void SaleOutcomeDialog::sendDigitalReceipt(const QString &channel)
{
    m_tasks.start(runDigitalReceipt(channel), u"[SaleOutcome] e-receipt"_s);
}

QCoro::Task<> SaleOutcomeDialog::runDigitalReceipt(QString channel)
{
    PosReceiptDialogArgs args;
    args.orderId = m_outcome.orderId;
    args.offline = m_outcome.isOffline;
    args.channel = channel;
    const std::optional<ReceiptData> &receipt = m_model.sections().lastReceipt;
    if (receipt)
        args.initialRecipient =
            channel == u"sms"_s ? receipt->customerPhone() : receipt->customerEmail();
    args.requestKey = saleReceiptRequestId(m_model, m_outcome.orderId, channel);
    auto showing = showPosReceiptDialog(this, m_container, std::move(args));
    co_await std::move(showing);
}

void SaleOutcomeDialog::finishSale()
{
    const std::function<void()> onFinish = m_onFinish;
    done(QDialog::Accepted);
    if (onFinish)
        onFinish();
}

PaymentErrorBanner::PaymentErrorBanner(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"paymentErrorBanner"_s);
    setAttribute(Qt::WA_StyledBackground);
    const QColor red(0xC6, 0x28, 0x28);
    setStyleSheet(u"#paymentErrorBanner { background: %1; border: 1px solid %2; "
                  "border-radius: 8px; }"_s.arg(red.lighter(185).name(), red.name()));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(12, 8, 8, 8);
    row->setSpacing(8);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::error, red, 20, devicePixelRatioF()));
    row->addWidget(icon, 0, Qt::AlignTop);
    m_text = plainLabel(QString(), this);
    m_text->setWordWrap(true);
    m_text->setStyleSheet(u"color: %1;"_s.arg(red.darker(130).name()));
    row->addWidget(m_text, 1);
    m_close = makeButton(ButtonKind::text, QString(), this);
    m_close->setIcon(lineIcon(LineIcon::close, red));
    m_close->setToolTip(u"Dismiss"_s);
    m_close->setFixedSize(28, 28);
    row->addWidget(m_close, 0, Qt::AlignTop);
    connect(m_close, &QPushButton::clicked, this, &PaymentErrorBanner::closeRequested);
    setVisible(false);
}

void PaymentErrorBanner::setMessage(const std::optional<QString> &message)
{
    m_text->setText(message.value_or(QString()));
    setVisible(message.has_value());
}

QString PaymentErrorBanner::message() const
{
    return isHidden() ? QString() : m_text->text();
}

} // namespace kelvra

#include "moc_sale_outcome_dialog.cpp"
