#include "features/restaurant/history/ui/order_history_details_screen.h"

#include "features/restaurant/common/ui/document_preview_dialog.h"
#include "features/restaurant/common/ui/email_receipt_dialog.h"
#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "features/restaurant/history/state/order_history_controller.h"
#include "features/restaurant/history/ui/order_history_screen.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLoggingCategory>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderHistoryReceipt, "kelvra.restaurant.order_history_receipt")

QLabel *historyDetailsBold(const QString &text, const QString &style, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, style, parent);
    QFont font = label->font();
    font.setBold(true);
    label->setFont(font);
    return label;
}

// A label above its value as selectable text; 4 between them, 12 below.
QWidget *historyDetailsField(const OrderHistoryField &field, QWidget *parent)
{
    auto *box = new QWidget(parent);
    box->setObjectName(u"orderHistoryField"_s);
    box->setProperty("fieldLabel", field.label);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 12);
    column->setSpacing(4);
    QLabel *label = styledPlainLabel(field.label, u"labelMedium"_s, box);
    label->setProperty("muted", true);
    column->addWidget(label);
    QLabel *value = styledPlainLabel(field.value, u"bodyMedium"_s, box);
    value->setObjectName(u"orderHistoryFieldValue"_s);
    value->setWordWrap(true);
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    column->addWidget(value);
    return box;
}

// The label filling the row, 12, the value at the end; 6 above and below.
QWidget *historyDetailsTotal(const OrderHistoryTotal &total, QWidget *parent)
{
    auto *row = new QWidget(parent);
    row->setObjectName(u"orderHistoryTotal"_s);
    row->setProperty("totalLabel", total.label);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 6, 0, 6);
    line->setSpacing(12);
    const QString style = total.emphasised ? u"titleMedium"_s : u"bodyMedium"_s;
    QLabel *label = total.emphasised ? historyDetailsBold(total.label, style, row)
                                     : styledPlainLabel(total.label, style, row);
    QLabel *value = total.emphasised ? historyDetailsBold(total.value, style, row)
                                     : styledPlainLabel(total.value, style, row);
    value->setObjectName(u"orderHistoryTotalValue"_s);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    line->addWidget(label, 1);
    line->addWidget(value);
    return row;
}

} // namespace

OrderHistoryDetailsScreen::OrderHistoryDetailsScreen(ProviderContainer &container, QString orderId,
                                                     QString orderNumber,
                                                     std::function<void()> back, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_goBack(std::move(back))
{
    setObjectName(u"orderHistoryDetailsScreen"_s);
    OrderHistoryDetailsController::Ui ui;
    ui.changed = [this] { render(); };
    m_controller = std::make_unique<OrderHistoryDetailsController>(
        container, std::move(orderId), std::move(orderNumber), std::move(ui));
    build();
    render();
    m_controller->reload();
}

OrderHistoryDetailsScreen::~OrderHistoryDetailsScreen()
{
    m_scope.end();
}

void OrderHistoryDetailsScreen::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *bar = new AppBar(this);
    m_back = bar->addButton({.objectName = u"orderHistoryDetailsBack"_s,
                             .icon = LineIcon::arrowBack,
                             .toolTip = u"Back"_s});
    connect(m_back, &QToolButton::clicked, this, [this] {
        if (m_goBack)
            m_goBack();
    });
    m_title = bar->addTitle(m_controller->title());
    m_title->setObjectName(u"orderHistoryDetailsTitle"_s);
    outer->addWidget(bar);

    m_body = new QStackedWidget(this);
    m_loadingPage = makeLoadingPage(m_body, u"orderHistoryDetailsLoading"_s);
    m_body->addWidget(m_loadingPage);

    m_errorPage = new QWidget(m_body);
    auto *error = new QVBoxLayout(m_errorPage);
    error->setSpacing(8);
    error->addStretch(1);
    m_errorText = styledPlainLabel(QString(), u"bodyLarge"_s, m_errorPage);
    m_errorText->setObjectName(u"orderHistoryDetailsError"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    error->addWidget(m_errorText);
    m_retry = makeButton(ButtonKind::text, u"Retry"_s, m_errorPage);
    m_retry->setObjectName(u"orderHistoryDetailsRetry"_s);
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->reload(); });
    error->addWidget(m_retry, 0, Qt::AlignCenter);
    error->addStretch(1);
    m_body->addWidget(m_errorPage);

    m_orderPage = new QWidget(m_body);
    auto *page = new QVBoxLayout(m_orderPage);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    auto *scroll = new QScrollArea(m_orderPage);
    scroll->setObjectName(u"orderHistoryDetailsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *holder = new QWidget(scroll);
    auto *centred = new QHBoxLayout(holder);
    centred->setContentsMargins(16, 16, 16, 16);
    m_content = new QWidget(holder);
    m_content->setObjectName(u"orderHistoryDetailsContent"_s);
    m_content->setMaximumWidth(1200);
    m_content->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_contentColumn = new QVBoxLayout(m_content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(16);
    // Up to 1200 wide, in the middle of what is left.
    centred->addStretch(1);
    centred->addWidget(m_content, 1000, Qt::AlignTop);
    centred->addStretch(1);
    scroll->setWidget(holder);
    page->addWidget(scroll, 1);
    page->addWidget(divider(m_orderPage));
    auto *actions = new QHBoxLayout;
    actions->setContentsMargins(16, 10, 16, 10);
    actions->setSpacing(8);
    actions->addStretch(1);
    m_preview = makeButton(ButtonKind::outlined, u"Preview / share"_s, m_orderPage);
    m_preview->setObjectName(u"orderHistoryPreview"_s);
    connect(m_preview, &QPushButton::clicked, this, &OrderHistoryDetailsScreen::preview);
    actions->addWidget(m_preview);
    m_email = makeButton(ButtonKind::outlined, u"Email receipt"_s, m_orderPage);
    m_email->setObjectName(u"orderHistoryEmail"_s);
    connect(m_email, &QPushButton::clicked, this, &OrderHistoryDetailsScreen::email);
    actions->addWidget(m_email);
    m_reprint = makeButton(ButtonKind::filled, u"Reprint receipt"_s, m_orderPage);
    m_reprint->setObjectName(u"orderHistoryReprint"_s);
    connect(m_reprint, &QPushButton::clicked, this, &OrderHistoryDetailsScreen::reprint);
    actions->addWidget(m_reprint);
    page->addLayout(actions);
    m_body->addWidget(m_orderPage);
    outer->addWidget(m_body, 1);
}

QString OrderHistoryDetailsScreen::bodyState() const
{
    if (m_body->currentWidget() == m_errorPage)
        return u"error"_s;
    if (m_body->currentWidget() == m_orderPage)
        return u"order"_s;
    return u"loading"_s;
}

void OrderHistoryDetailsScreen::render()
{
    const OrderHistoryDetailsController &state = *m_controller;
    if (state.order()) {
        renderContent();
        m_body->setCurrentWidget(m_orderPage);
    } else if (state.error()) {
        m_errorText->setText(*state.error());
        m_body->setCurrentWidget(m_errorPage);
    } else {
        m_body->setCurrentWidget(m_loadingPage);
    }
    setBusy(m_busy);
}

void OrderHistoryDetailsScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_preview->setEnabled(!busy);
    m_email->setEnabled(!busy);
    m_reprint->setEnabled(!busy);
    m_reprint->setText(busy ? u"Printing..."_s : u"Reprint receipt"_s);
}

void OrderHistoryDetailsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = width() >= kWideWidth;
    if (wide != m_wide) {
        m_wide = wide;
        if (m_controller->order())
            renderContent();
    }
}

void OrderHistoryDetailsScreen::renderContent()
{
    const bool timelineOpen = m_timelineToggle && m_timelineToggle->isChecked();
    while (QLayoutItem *item = m_contentColumn->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_sections = nullptr;
    const RestaurantHistoryOrder &order = *m_controller->order();
    const QString currency = m_controller->currency(order);

    auto *top = new QWidget(m_content);
    top->setObjectName(u"orderHistoryDetailsTop"_s);
    auto *topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->setSpacing(12);
    topRow->addWidget(
        orderHistoryStatusBadge(OrderHistoryDetailsController::statusText(order), top));
    QLabel *type =
        styledPlainLabel(OrderHistoryDetailsController::typeText(order), u"titleMedium"_s, top);
    type->setObjectName(u"orderHistoryDetailsType"_s);
    topRow->addWidget(type);
    QLabel *readOnly =
        styledPlainLabel(OrderHistoryDetailsController::readOnlyText(), u"bodyMedium"_s, top);
    readOnly->setProperty("muted", true);
    topRow->addWidget(readOnly);
    topRow->addStretch(1);
    m_contentColumn->addWidget(top);

    m_sections = new QWidget(m_content);
    m_sections->setObjectName(u"orderHistoryDetailsSections"_s);
    m_sections->setProperty("wide", m_wide);
    QWidget *summary = summarySection(order, currency, m_sections);
    QWidget *items = itemsSection(order, currency, m_sections);
    QWidget *information = informationSection(order, m_sections);
    QWidget *payments = paymentsSection(order, currency, m_sections);
    QWidget *timeline = timelineCard(order, m_sections);
    m_timelineToggle->setChecked(timelineOpen);
    if (m_wide) {
        auto *columns = new QHBoxLayout(m_sections);
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(16);
        auto *left = new QVBoxLayout;
        left->setSpacing(16);
        for (QWidget *part : {items, information, timeline})
            left->addWidget(part);
        left->addStretch(1);
        auto *right = new QVBoxLayout;
        right->setSpacing(16);
        for (QWidget *part : {summary, payments})
            right->addWidget(part);
        right->addStretch(1);
        columns->addLayout(left, 6);
        columns->addLayout(right, 4);
    } else {
        auto *column = new QVBoxLayout(m_sections);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(16);
        for (QWidget *part : {summary, items, information, payments, timeline})
            column->addWidget(part);
    }
    m_contentColumn->addWidget(m_sections);
    m_contentColumn->addStretch(1);
}

QWidget *OrderHistoryDetailsScreen::section(const QString &title, const QString &name,
                                            QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setObjectName(name);
    card->setProperty("card", true);
    card->setProperty("sectionTitle", title);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);
    column->addWidget(historyDetailsBold(title, u"titleMedium"_s, card));
    column->addSpacing(12);
    return card;
}

QWidget *OrderHistoryDetailsScreen::summarySection(const RestaurantHistoryOrder &order,
                                                   const QString &currency, QWidget *parent)
{
    QWidget *card = section(u"Order summary"_s, u"orderHistorySummary"_s, parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    const OrderHistorySummary summary = OrderHistoryDetailsController::summary(order, currency);
    for (const OrderHistoryTotal &row : summary.charges)
        column->addWidget(historyDetailsTotal(row, card));
    column->addWidget(divider(card));
    for (const OrderHistoryTotal &row : summary.totals)
        column->addWidget(historyDetailsTotal(row, card));
    return card;
}

QWidget *OrderHistoryDetailsScreen::itemsSection(const RestaurantHistoryOrder &order,
                                                 const QString &currency, QWidget *parent)
{
    QWidget *card = section(u"Items"_s, u"orderHistoryItems"_s, parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    for (const OrderHistoryItemLine &line : OrderHistoryDetailsController::items(order, currency)) {
        auto *item = new QWidget(card);
        item->setObjectName(u"orderHistoryItem"_s);
        auto *lines = new QVBoxLayout(item);
        lines->setContentsMargins(0, 4, 0, 8);
        lines->setSpacing(2);
        auto *top = new QHBoxLayout;
        top->setSpacing(12);
        QLabel *title = styledPlainLabel(line.title, u"titleSmall"_s, item);
        title->setObjectName(u"orderHistoryItemTitle"_s);
        title->setWordWrap(true);
        top->addWidget(title, 1);
        QLabel *amount = styledPlainLabel(line.amount, u"titleSmall"_s, item);
        amount->setObjectName(u"orderHistoryItemAmount"_s);
        top->addWidget(amount);
        lines->addLayout(top);
        QLabel *detail = styledPlainLabel(line.detail, u"bodySmall"_s, item);
        detail->setObjectName(u"orderHistoryItemDetail"_s);
        detail->setProperty("muted", true);
        detail->setWordWrap(true);
        lines->addWidget(detail);
        column->addWidget(item);
    }
    return card;
}

QWidget *OrderHistoryDetailsScreen::informationSection(const RestaurantHistoryOrder &order,
                                                       QWidget *parent)
{
    QWidget *card = section(u"Customer & service"_s, u"orderHistoryInformation"_s, parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    for (const OrderHistoryField &field : OrderHistoryDetailsController::information(order))
        column->addWidget(historyDetailsField(field, card));
    return card;
}

QWidget *OrderHistoryDetailsScreen::paymentsSection(const RestaurantHistoryOrder &order,
                                                    const QString &currency, QWidget *parent)
{
    QWidget *card = section(u"Payments"_s, u"orderHistoryPayments"_s, parent);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    if (const auto payments = OrderHistoryDetailsController::payments(order, currency)) {
        if (payments->isEmpty())
            column->addWidget(styledPlainLabel(OrderHistoryDetailsController::noPaymentsText(),
                                               u"bodyMedium"_s, card));
        for (const OrderHistoryPaymentLine &payment : *payments) {
            column->addWidget(historyDetailsTotal({payment.method, payment.amount, false}, card));
            QLabel *detail = styledPlainLabel(payment.detail, u"bodySmall"_s, card);
            detail->setObjectName(u"orderHistoryPaymentDetail"_s);
            detail->setProperty("muted", true);
            column->addWidget(detail);
        }
    }
    column->addSpacing(8);
    QLabel *note =
        styledPlainLabel(OrderHistoryDetailsController::refundNote(), u"bodySmall"_s, card);
    note->setObjectName(u"orderHistoryRefundNote"_s);
    note->setProperty("muted", true);
    note->setWordWrap(true);
    column->addWidget(note);
    return card;
}

QWidget *OrderHistoryDetailsScreen::timelineCard(const RestaurantHistoryOrder &order,
                                                 QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new QFrame(parent);
    card->setObjectName(u"orderHistoryTimeline"_s);
    card->setProperty("card", true);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(16, 8, 16, 8);
    m_timelineToggle = new QToolButton(card);
    m_timelineToggle->setObjectName(u"orderHistoryTimelineToggle"_s);
    m_timelineToggle->setText(u"Order timeline"_s);
    m_timelineToggle->setCheckable(true);
    m_timelineToggle->setAutoRaise(true);
    m_timelineToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_timelineToggle->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface));
    m_timelineToggle->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    column->addWidget(m_timelineToggle);
    m_timelineBody = new QWidget(card);
    m_timelineBody->setObjectName(u"orderHistoryTimelineBody"_s);
    auto *fields = new QVBoxLayout(m_timelineBody);
    fields->setContentsMargins(8, 8, 0, 0);
    for (const OrderHistoryField &field : OrderHistoryDetailsController::timeline(order))
        fields->addWidget(historyDetailsField(field, m_timelineBody));
    m_timelineBody->setVisible(false);
    column->addWidget(m_timelineBody);
    QWidget *body = m_timelineBody;
    QToolButton *toggle = m_timelineToggle;
    connect(m_timelineToggle, &QToolButton::toggled, card, [body, toggle, colors](bool open) {
        body->setVisible(open);
        toggle->setIcon(
            lineIcon(open ? LineIcon::dropDown : LineIcon::chevronRight, colors.onSurface));
    });
    return card;
}

// ---- the receipt ----

void OrderHistoryDetailsScreen::say(const QPointer<QWidget> &over, const QString &text, bool error)
{
    SnackBarOptions options;
    options.duration = snack_duration::standard;
    if (error)
        options.tone = SnackBarTone::error;
    QWidget *anchor = over && over->isVisible() ? over.data() : static_cast<QWidget *>(this);
    SnackBar::show(anchor, text, options);
}

void OrderHistoryDetailsScreen::reprint()
{
    m_scope.start(printFlow(nullptr), u"[Restaurant] history reprint"_s);
}

void OrderHistoryDetailsScreen::preview()
{
    m_scope.start(previewFlow(), u"[Restaurant] history preview"_s);
}

void OrderHistoryDetailsScreen::email()
{
    m_scope.start(emailFlow(), u"[Restaurant] history email"_s);
}

QCoro::Task<> OrderHistoryDetailsScreen::printFlow(QPointer<QWidget> over)
{
    const QPointer<OrderHistoryDetailsScreen> self(this);
    setBusy(true);
    try {
        auto printing = m_controller->printReceipt();
        const bool printed = co_await std::move(printing);
        if (self && printed)
            say(over, OrderHistoryDetailsController::printedMessage(), false);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcOrderHistoryReceipt).noquote()
            << u"History receipt printing failed: "_s + orderHistoryFailureLogText(failure);
        if (self)
            say(over,
                OrderHistoryDetailsController::printFailedPrefix() +
                    OrderHistoryDetailsController::failureSentence(failure),
                true);
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> OrderHistoryDetailsScreen::previewFlow()
{
    const QPointer<OrderHistoryDetailsScreen> self(this);
    const QString number = m_controller->orderNumber();
    setBusy(true);
    try {
        auto loading = m_controller->loadReceiptPdf();
        const QByteArray pdf = co_await std::move(loading);
        if (!self)
            co_return;
        const RestaurantDocumentAction print = [self](QWidget *preview) {
            if (self)
                self->m_scope.start(self->printFlow(preview), u"[Restaurant] history reprint"_s);
        };
        auto showing = showRestaurantDocumentPreview(
            this, pdf, restaurantDocumentFileName(RestaurantDocument::receipt, number),
            u"Receipt #"_s + number, print);
        co_await std::move(showing);
    } catch (...) {
        qCWarning(lcOrderHistoryReceipt).noquote()
            << u"History receipt preview failed: "_s +
                   orderHistoryFailureLogText(std::current_exception());
        if (self)
            say(nullptr, OrderHistoryDetailsController::previewFailedMessage(), true);
    }
    if (self)
        setBusy(false);
}

QCoro::Task<> OrderHistoryDetailsScreen::emailFlow()
{
    const std::optional<RestaurantHistoryOrder> order = m_controller->order();
    if (!order)
        co_return;
    const QPointer<OrderHistoryDetailsScreen> self(this);
    // The container outlives the page, so a send may run on after the page has gone.
    ProviderContainer &container = m_container;
    const std::optional<QString> restaurantId = m_controller->restaurantId();
    const QString orderId = m_controller->orderId();
    EmailRestaurantReceiptDialog::SendAction send = [&container, restaurantId,
                                                     orderId](QString address) {
        return emailHistoryReceipt(container, restaurantId, orderId, std::move(address));
    };
    auto asking = showEmailRestaurantReceiptDialog(
        this, std::move(send), OrderHistoryDetailsController::proposedEmail(*order), u"receipt"_s);
    const bool sent = co_await std::move(asking);
    if (sent && self)
        say(nullptr, OrderHistoryDetailsController::emailedMessage(), false);
}

} // namespace kelvra

#include "moc_order_history_details_screen.cpp"
