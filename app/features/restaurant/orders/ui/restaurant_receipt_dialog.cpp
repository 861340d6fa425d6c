#include "features/restaurant/orders/ui/restaurant_receipt_dialog.h"

#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/common/ui/menu_dialog_parts.h"
#include "features/restaurant/orders/state/order_payment_form.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/save_file_dialog.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>
#include <exception>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kReceiptDialogWidth = 480;

// Asks for its content's whole height at the width it is given (the buttons wrap), so the
// dialog fits it before it scrolls.
class ReceiptDialogScroll final : public QScrollArea {
public:
    using QScrollArea::QScrollArea;
    bool hasHeightForWidth() const override { return widget() != nullptr; }
    int heightForWidth(int width) const override
    {
        const int frame = 2 * frameWidth();
        const QWidget *content = widget();
        const int height = content->hasHeightForWidth() ? content->heightForWidth(width - frame)
                                                        : content->sizeHint().height();
        return height + frame;
    }
};

QPushButton *receiptDialogButton(LineIcon icon, const QString &text, const QString &name,
                                 QWidget *parent)
{
    QPushButton *button = makeButton(ButtonKind::outlined,
                                     lineIcon(icon, appliedTheme().colors().primary), text, parent);
    button->setObjectName(name);
    button->setAutoDefault(false);
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return button;
}

} // namespace

RestaurantReceiptCompletionDialog::RestaurantReceiptCompletionDialog(ProviderContainer &container,
                                                                     RestaurantReceiptParams params,
                                                                     QWidget *parent)
    : QDialog(parent)
    , m_container(container)
    , m_params(std::move(params))
{
    setObjectName(u"restaurantReceiptDialog"_s);
    setModal(true);
    const bool offline = m_params.isOffline;
    setWindowTitle(orderReceiptTitle(offline));
    int width = kReceiptDialogWidth;
    if (parent)
        width = std::max(280, std::min(width, parent->window()->width() - 48));
    setFixedWidth(width);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 20, 24, 16);
    outer->setSpacing(16);
    auto *scroll = new ReceiptDialogScroll(this);
    m_scroll = scroll;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    scroll->setWidget(body);
    outer->addWidget(scroll, 1);

    m_title = plainLabel(orderReceiptTitle(offline), body);
    m_title->setObjectName(u"receiptTitle"_s);
    m_title->setProperty("textStyle", u"headlineSmall"_s);
    m_title->setWordWrap(true);
    column->addWidget(m_title);
    m_message = plainLabel(orderReceiptMessage(m_params.orderNumber, offline), body);
    m_message->setObjectName(u"receiptMessage"_s);
    m_message->setProperty("textStyle", u"bodyMedium"_s);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    m_progress = new QProgressBar(body);
    m_progress->setObjectName(u"receiptProgress"_s);
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_progress->setMaximumHeight(4);
    // Its place is kept, so the dialog does not jump with every action.
    QSizePolicy keep = m_progress->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_progress->setSizePolicy(keep);
    column->addWidget(m_progress);
    m_printedLabel = plainLabel(order_payment_text::receiptPrinted(), body);
    m_printedLabel->setObjectName(u"receiptPrinted"_s);
    m_printedLabel->setProperty("textStyle", u"bodyMedium"_s);
    m_printedLabel->setWordWrap(true);
    column->addWidget(m_printedLabel);
    m_errorLabel = plainLabel(QString(), body);
    m_errorLabel->setObjectName(u"receiptError"_s);
    m_errorLabel->setProperty("error", true);
    m_errorLabel->setWordWrap(true);
    column->addWidget(m_errorLabel);

    auto *actions = new QWidget(body);
    auto *flow = new MenuDialogFlowLayout(actions, 8);
    m_print = receiptDialogButton(LineIcon::print, QString(), u"receiptPrint"_s, actions);
    m_email = receiptDialogButton(LineIcon::envelope, u"Email"_s, u"receiptEmail"_s, actions);
    m_share = receiptDialogButton(LineIcon::uploadFile, u"Share PDF"_s, u"receiptShare"_s, actions);
    m_systemPrint = receiptDialogButton(LineIcon::print, u"Use system printer"_s,
                                        u"receiptSystemPrint"_s, actions);
    for (QPushButton *button : {m_print, m_email, m_share, m_systemPrint})
        flow->addWidget(button);
    column->addWidget(actions);

    auto *foot = new QHBoxLayout;
    foot->addStretch(1);
    m_done = makeButton(ButtonKind::filled, QString(), this);
    m_done->setObjectName(u"receiptDone"_s);
    m_done->setAutoDefault(false);
    foot->addWidget(m_done);
    outer->addLayout(foot);

    connect(m_print, &QPushButton::clicked, this, [this] { print(false); });
    connect(m_systemPrint, &QPushButton::clicked, this, [this] { print(true); });
    connect(m_share, &QPushButton::clicked, this, [this] { share(); });
    connect(m_email, &QPushButton::clicked, this, [this] { email(); });
    connect(m_done, &QPushButton::clicked, this, &QDialog::accept);
    sync();
}

RestaurantReceiptCompletionDialog::~RestaurantReceiptCompletionDialog()
{
    m_tasks.end();
}

QSize RestaurantReceiptCompletionDialog::sizeHint() const
{
    return {width(), QDialog::sizeHint().height()};
}

void RestaurantReceiptCompletionDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_autoPrintStarted)
        return;
    m_autoPrintStarted = true;
    // After the first frame, so the progress bar shows while it decides.
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self)
            self->run([self]() -> QCoro::Task<> { return self->autoPrint(); },
                      u"[Restaurant] receipt auto print"_s);
    });
}

bool RestaurantReceiptCompletionDialog::sameRestaurant() const
{
    return orderPaymentRestaurantId(m_container) == m_params.restaurantId;
}

void RestaurantReceiptCompletionDialog::sync()
{
    m_progress->setVisible(m_busy);
    m_printedLabel->setVisible(m_printed);
    m_errorLabel->setText(m_error.value_or(QString()));
    m_errorLabel->setVisible(m_error.has_value());
    m_print->setText(m_printed ? u"Print another copy"_s : u"Print"_s);
    m_done->setText(m_printed ? u"Done"_s : u"No receipt / Done"_s);
    for (QPushButton *button : {m_print, m_share, m_systemPrint})
        button->setEnabled(!m_busy);
    m_email->setEnabled(!m_busy && !m_params.isOffline);
    // The printed line and the error add to the height, once the content has laid them out.
    if (isVisible()) {
        QTimer::singleShot(0, this, [this] {
            m_scroll->updateGeometry();
            adjustSize();
        });
    }
}

void RestaurantReceiptCompletionDialog::run(std::function<QCoro::Task<>()> action,
                                            const QString &origin)
{
    if (m_busy)
        return;
    m_busy = true;
    m_error.reset();
    sync();
    m_tasks.start(runAction(std::move(action)), origin);
}

QCoro::Task<> RestaurantReceiptCompletionDialog::runAction(std::function<QCoro::Task<>()> action)
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    std::optional<QString> failure;
    try {
        if (!sameRestaurant())
            throw RestaurantOrderStateError(order_payment_text::receiptRestaurantChanged());
        auto running = action();
        co_await std::move(running);
    } catch (...) {
        failure = restaurantOrderError(std::current_exception());
    }
    if (!self)
        co_return;
    if (failure && isVisible())
        m_error = order_payment_text::receiptFailedPrefix() + *failure;
    m_busy = false;
    sync();
}

void RestaurantReceiptCompletionDialog::print(bool system)
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    run([self, system]() -> QCoro::Task<> { return self->printReceipt(system); },
        u"[Restaurant] print receipt"_s);
}

void RestaurantReceiptCompletionDialog::share()
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    run([self]() -> QCoro::Task<> { return self->shareReceipt(); },
        u"[Restaurant] share receipt"_s);
}

void RestaurantReceiptCompletionDialog::email()
{
    if (m_params.isOffline)
        return;
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    run([self]() -> QCoro::Task<> { return self->emailReceipt(); },
        u"[Restaurant] email receipt"_s);
}

QCoro::Task<> RestaurantReceiptCompletionDialog::autoPrint()
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    auto deciding = orderReceiptPrintsItself(
        m_container, [self] { return self && self->isVisible() && self->sameRestaurant(); });
    const bool prints = co_await std::move(deciding);
    if (!prints || !self)
        co_return;
    auto printing = self->printReceipt(false);
    co_await std::move(printing);
}

QCoro::Task<> RestaurantReceiptCompletionDialog::printReceipt(bool system)
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    auto printing = printOrderReceipt(m_container, m_params.orderId, m_params.orderNumber, system);
    const bool submitted = co_await std::move(printing);
    if (submitted && self)
        self->m_printed = true;
}

QCoro::Task<> RestaurantReceiptCompletionDialog::shareReceipt()
{
    const QPointer<RestaurantReceiptCompletionDialog> self(this);
    const QString fileName = orderReceiptFileName(m_params.orderNumber);
    auto loading = loadOrderReceiptPdf(m_container, m_params.orderId);
    const QByteArray pdf = co_await std::move(loading);
    if (!self || !self->isVisible() || !self->sameRestaurant())
        throw RestaurantOrderStateError(order_payment_text::shareRestaurantChanged());
    auto saving = saveBytesToFile(self, pdf, fileName, u"pdf"_s);
    co_await std::move(saving);
}

QCoro::Task<> RestaurantReceiptCompletionDialog::emailReceipt()
{
    ProviderContainer &container = m_container;
    const QString restaurantId = m_params.restaurantId;
    const QString orderId = m_params.orderId;
    EmailRestaurantReceiptDialog::SendAction send = [&container, restaurantId,
                                                     orderId](QString address) {
        return emailOrderReceipt(container, restaurantId, orderId, std::move(address));
    };
    auto asking = showEmailRestaurantReceiptDialog(this, std::move(send), m_params.customerEmail,
                                                   u"receipt"_s);
    co_await std::move(asking);
}

QCoro::Task<> showRestaurantReceiptCompletionDialog(ProviderContainer &container,
                                                    RestaurantReceiptParams params, QWidget *parent)
{
    const QPointer<RestaurantReceiptCompletionDialog> dialog =
        new RestaurantReceiptCompletionDialog(container, std::move(params), parent);
    auto running = showModal(dialog);
    co_await std::move(running);
    if (dialog)
        dialog->deleteLater();
}

} // namespace kelvra

#include "moc_restaurant_receipt_dialog.cpp"
