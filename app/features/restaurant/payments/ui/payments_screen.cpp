#include "features/restaurant/payments/ui/payments_screen.h"

#include "features/restaurant/payments/state/payment_documents.h"
#include "features/restaurant/payments/state/payment_moment_text.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QDateTime>
#include <QtCore/QLoggingCategory>
#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcPaymentsScreen, "kelvra.restaurant.transactions")

QToolButton *paymentsIconButton(LineIcon icon, const QString &tip, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setIcon(
        lineIcon(icon, appliedTheme().colors().onSurface, appliedTheme().colors().outline));
    button->setToolTip(tip);
    return button;
}

QString paymentsFailureLogText(std::exception_ptr failure)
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

void paymentsFillChoices(QComboBox *box, const QString &all, const QStringList &values)
{
    box->addItem(all, QString());
    for (const QString &value : values)
        box->addItem(PaymentTransaction::label(value), value);
}

} // namespace

PaymentsScreen::PaymentsScreen(ProviderContainer &container,
                               TransactionDetailsView::OpenCashDrawer openCashDrawer,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_openCashDrawer(std::move(openCashDrawer))
{
    setObjectName(u"paymentsScreen"_s);
    m_pickRange = [&clock = *container.read(clockProvider)](
                      QWidget *parentWidget, QDate first,
                      QDate last) -> QCoro::Task<std::optional<std::pair<QDate, QDate>>> {
        const QDate today = clock.now().toLocalTime().date();
        auto *dialog = new DateRangeDialog(first, last, today, today, parentWidget);
        const QPointer<DateRangeDialog> alive(dialog);
        auto asking = showModal(dialog);
        const int result = co_await std::move(asking);
        std::optional<std::pair<QDate, QDate>> chosen;
        if (alive && result == QDialog::Accepted)
            chosen = std::pair{alive->startDay(), alive->endDay()};
        if (alive)
            alive->deleteLater();
        co_return chosen;
    };
    build();
    m_paymentsWatch =
        m_container.listen(paymentsProvider, [this](const PaymentsState *,
                                                    const PaymentsState &state) { render(state); });
    m_restaurantWatch = m_container.listen(
        selectedRestaurantIdProvider,
        [this](const std::optional<QString> *previous, const std::optional<QString> &next) {
            if (previous && *previous == next)
                return;
            // The holder starts afresh for the new restaurant; so does the search.
            m_search->clear();
            QTimer::singleShot(0, this, [this] { load(std::nullopt, 1); });
        });
    render(m_container.read(paymentsProvider));
}

PaymentsScreen::~PaymentsScreen()
{
    m_scope.end();
}

std::shared_ptr<PaymentsNotifier> PaymentsScreen::payments()
{
    return m_container.notifier(paymentsProvider);
}

void PaymentsScreen::load(std::optional<PaymentsFilter> filter, int page)
{
    m_scope.start(payments()->load(std::move(filter), page), u"[Restaurant] transactions"_s);
}

void PaymentsScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // After the first frame.
    QTimer::singleShot(0, this, [this] { load(std::nullopt, 1); });
}

void PaymentsScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_filterArea->setMaximumHeight(std::max(1, window()->height() * 45 / 100));
}

void PaymentsScreen::build()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 12, 16, 12);
    outer->setSpacing(8);

    auto *titleBar = new QHBoxLayout;
    titleBar->addWidget(styledPlainLabel(u"Transactions"_s, u"titleLarge"_s, this), 1);
    m_refresh = paymentsIconButton(LineIcon::refresh, u"Refresh transactions"_s, this);
    connect(m_refresh, &QToolButton::clicked, this,
            [this] { load(std::nullopt, m_container.read(paymentsProvider).page); });
    titleBar->addWidget(m_refresh);
    outer->addLayout(titleBar);

    m_filterArea = new QScrollArea(this);
    m_filterArea->setWidgetResizable(true);
    m_filterArea->setFrameShape(QFrame::NoFrame);
    auto *filters = new QWidget(m_filterArea);
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    auto *searchRow = new QHBoxLayout;
    m_search = new QLineEdit(filters);
    m_search->setPlaceholderText(u"Order number or card last four"_s);
    m_search->setAccessibleName(u"Order number or card last four"_s);
    searchRow->addWidget(m_search, 1);
    m_searchButton = paymentsIconButton(LineIcon::search, u"Search transactions"_s, filters);
    searchRow->addWidget(m_searchButton);
    filterColumn->addLayout(searchRow);
    const auto search = [this] {
        PaymentsFilter next = m_container.read(paymentsProvider).filter;
        next.search = m_search->text().trimmed();
        applyFilter(next);
    };
    connect(m_search, &QLineEdit::returnPressed, this, search);
    connect(m_searchButton, &QToolButton::clicked, this, search);

    m_filtersToggle = new QToolButton(filters);
    m_filtersToggle->setObjectName(u"paymentsFiltersToggle"_s);
    m_filtersToggle->setCheckable(true);
    m_filtersToggle->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    m_filtersToggle->setArrowType(Qt::RightArrow);
    m_filtersToggle->setText(u"Filters"_s);
    filterColumn->addWidget(m_filtersToggle);
    m_filtersBody = new QWidget(filters);
    m_filtersBody->setVisible(false);
    auto *filterRow = new QHBoxLayout(m_filtersBody);
    filterRow->setContentsMargins(0, 0, 0, 0);
    m_range = makeButton(ButtonKind::outlined,
                         lineIcon(LineIcon::dateRange, appliedTheme().colors().primary),
                         u"All dates"_s, m_filtersBody);
    connect(m_range, &QPushButton::clicked, this, &PaymentsScreen::pickRange);
    filterRow->addWidget(m_range);
    m_method = new QComboBox(m_filtersBody);
    m_method->setAccessibleName(u"Method"_s);
    paymentsFillChoices(m_method, u"All methods"_s, PaymentTransaction::methods());
    filterRow->addWidget(styledPlainLabel(u"Method"_s, u"labelMedium"_s, m_filtersBody));
    filterRow->addWidget(m_method);
    m_status = new QComboBox(m_filtersBody);
    m_status->setAccessibleName(u"Status"_s);
    paymentsFillChoices(m_status, u"All statuses"_s, PaymentTransaction::statuses());
    filterRow->addWidget(styledPlainLabel(u"Status"_s, u"labelMedium"_s, m_filtersBody));
    filterRow->addWidget(m_status);
    m_clear = makeButton(ButtonKind::text, u"Clear filters"_s, m_filtersBody);
    filterRow->addWidget(m_clear);
    filterRow->addStretch(1);
    filterColumn->addWidget(m_filtersBody);
    connect(m_filtersToggle, &QToolButton::toggled, this, [this](bool open) {
        m_filtersToggle->setArrowType(open ? Qt::DownArrow : Qt::RightArrow);
        m_filtersBody->setVisible(open);
    });
    connect(m_method, &QComboBox::activated, this, [this](int index) {
        PaymentsFilter next = m_container.read(paymentsProvider).filter;
        const QString value = m_method->itemData(index).toString();
        next.method = value.isEmpty() ? std::nullopt : std::optional(value);
        applyFilter(next);
    });
    connect(m_status, &QComboBox::activated, this, [this](int index) {
        PaymentsFilter next = m_container.read(paymentsProvider).filter;
        const QString value = m_status->itemData(index).toString();
        next.status = value.isEmpty() ? std::nullopt : std::optional(value);
        applyFilter(next);
    });
    connect(m_clear, &QPushButton::clicked, this, [this] {
        m_search->clear();
        applyFilter(PaymentsFilter{});
    });
    m_filterArea->setWidget(filters);
    outer->addWidget(m_filterArea);

    m_errorRow = new QWidget(this);
    auto *errorLine = new QHBoxLayout(m_errorRow);
    errorLine->setContentsMargins(0, 0, 0, 0);
    m_errorText = styledPlainLabel(QString(), u"bodyMedium"_s, m_errorRow);
    m_errorText->setObjectName(u"paymentsError"_s);
    m_errorText->setWordWrap(true);
    m_errorText->setStyleSheet(u"color: %1;"_s.arg(appliedTheme().colors().error.name()));
    errorLine->addWidget(m_errorText, 1);
    m_retry = makeButton(ButtonKind::text, u"Retry transactions"_s, m_errorRow);
    connect(m_retry, &QPushButton::clicked, this, [this] { load(std::nullopt, 1); });
    errorLine->addWidget(m_retry);
    outer->addWidget(m_errorRow);

    m_list = new QStackedWidget(this);
    m_loadingPage = new QWidget(m_list);
    auto *loadingColumn = new QVBoxLayout(m_loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ProgressRing(32, 3.0, QColor(), m_loadingPage), 0,
                             Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_list->addWidget(m_loadingPage);
    m_empty = styledPlainLabel(u"No transactions match these filters."_s, u"bodyLarge"_s, m_list);
    m_empty->setAlignment(Qt::AlignCenter);
    m_list->addWidget(m_empty);
    auto *rowsScroll = new QScrollArea(m_list);
    rowsScroll->setWidgetResizable(true);
    rowsScroll->setFrameShape(QFrame::NoFrame);
    m_rowsPage = new QWidget(rowsScroll);
    m_rowsColumn = new QVBoxLayout(m_rowsPage);
    m_rowsColumn->setContentsMargins(0, 0, 0, 0);
    m_rowsColumn->setSpacing(8);
    m_rowsColumn->addStretch(1);
    rowsScroll->setWidget(m_rowsPage);
    m_list->addWidget(rowsScroll);
    outer->addWidget(m_list, 1);

    auto *footer = new QHBoxLayout;
    m_footer = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_footer->setObjectName(u"paymentsFooter"_s);
    footer->addWidget(m_footer, 1);
    m_previous = paymentsIconButton(LineIcon::chevronLeft, u"Previous page"_s, this);
    m_next = paymentsIconButton(LineIcon::chevronRight, u"Next page"_s, this);
    connect(m_previous, &QToolButton::clicked, this,
            [this] { load(std::nullopt, m_container.read(paymentsProvider).page - 1); });
    connect(m_next, &QToolButton::clicked, this,
            [this] { load(std::nullopt, m_container.read(paymentsProvider).page + 1); });
    footer->addWidget(m_previous);
    footer->addWidget(m_next);
    outer->addLayout(footer);
}

QString PaymentsScreen::listState() const
{
    if (m_list->currentWidget() == m_loadingPage)
        return u"loading"_s;
    if (m_list->currentWidget() == m_empty)
        return u"empty"_s;
    return u"rows"_s;
}

void PaymentsScreen::applyFilter(const PaymentsFilter &filter)
{
    load(filter, 1);
}

void PaymentsScreen::render(const PaymentsState &state)
{
    m_refresh->setEnabled(!state.loading);
    const PaymentsFilter &filter = state.filter;
    m_filtersToggle->setText(filter.narrowed() ? u"Filters applied"_s : u"Filters"_s);
    m_range->setText(filter.from && filter.to ? *filter.from + u" – "_s + *filter.to
                                              : u"All dates"_s);
    // The drop-downs always show the filter in force.
    const int method = m_method->findData(filter.method.value_or(QString()));
    m_method->setCurrentIndex(method < 0 ? 0 : method);
    const int status = m_status->findData(filter.status.value_or(QString()));
    m_status->setCurrentIndex(status < 0 ? 0 : status);

    m_errorRow->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));

    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    if (state.loading) {
        m_list->setCurrentWidget(m_loadingPage);
    } else if (state.transactions.isEmpty()) {
        m_list->setCurrentWidget(m_empty);
    } else {
        for (const PaymentTransaction &transaction : state.transactions) {
            QWidget *shown = card(transaction, m_rowsPage);
            m_rowsColumn->insertWidget(m_rowsColumn->count() - 1, shown);
            m_cards.append(shown);
        }
        m_list->setCurrentIndex(2);
    }
    m_footer->setText(
        u"%1 transactions · Page %2 of %3"_s.arg(state.total).arg(state.page).arg(state.lastPage));
    m_previous->setEnabled(!state.loading && state.page > 1);
    m_next->setEnabled(!state.loading && state.page < state.lastPage);
}

QWidget *PaymentsScreen::card(const PaymentTransaction &transaction, QWidget *parent)
{
    auto *frame = new TapFrame([this, transaction] { openDetails(transaction); }, parent);
    frame->setObjectName(u"paymentsCard"_s);
    frame->setFrameShape(QFrame::StyledPanel);
    const ColorScheme &colors = appliedTheme().colors();
    auto *line = new QHBoxLayout(frame);
    line->setContentsMargins(12, 10, 12, 10);
    auto *icon = new QLabel(frame);
    icon->setPixmap(lineIconPixmap(transaction.method() == u"cash"_s ? LineIcon::payments
                                                                     : LineIcon::creditCard,
                                   colors.primary, 28, devicePixelRatioF()));
    line->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    auto *titleRow = new QHBoxLayout;
    titleRow->addWidget(
        styledPlainLabel(paymentMoney(transaction.total()), u"titleMedium"_s, frame));
    QLabel *chip = styledPlainLabel(transaction.statusLabel(), u"labelSmall"_s, frame);
    chip->setObjectName(u"paymentsStatusChip"_s);
    chip->setStyleSheet(
        u"QLabel { background: %1; color: %2; border-radius: 8px; padding: 3px 8px; }"_s.arg(
            colors.secondaryContainer.name(), colors.onSecondaryContainer.name()));
    titleRow->addWidget(chip);
    titleRow->addStretch(1);
    texts->addLayout(titleRow);
    texts->addWidget(
        styledPlainLabel(u"Order "_s + transaction.orderNumber(), u"bodyMedium"_s, frame));
    QString last =
        transaction.methodLabel() + u" · "_s + paymentMomentText(transaction.processedAt());
    const std::optional<QString> restaurantCurrency = transaction.restaurantCurrency();
    if (restaurantCurrency && *restaurantCurrency != transaction.currency()) {
        texts->addWidget(styledPlainLabel(last, u"bodySmall"_s, frame));
        last = u"Currency mismatch · Restaurant "_s + *restaurantCurrency;
    }
    if (transaction.refunded().cents() > 0)
        last += u" · Refunded "_s + paymentMoney(transaction.refunded());
    QLabel *lastLine = styledPlainLabel(last, u"bodySmall"_s, frame);
    lastLine->setObjectName(u"paymentsCardLastLine"_s);
    texts->addWidget(lastLine);
    line->addLayout(texts, 1);
    auto *chevron = new QLabel(frame);
    chevron->setPixmap(
        lineIconPixmap(LineIcon::chevronRight, colors.onSurfaceVariant, 20, devicePixelRatioF()));
    line->addWidget(chevron);
    return frame;
}

void PaymentsScreen::openDetails(const PaymentTransaction &transaction)
{
    if (m_details)
        return;
    m_scope.start(runDetails(transaction), u"[Restaurant] transaction details"_s);
}

QCoro::Task<> PaymentsScreen::runDetails(PaymentTransaction transaction)
{
    const QPointer<PaymentsScreen> self(this);
    const std::optional<QString> restaurantId = paymentSelectedStoreId(m_container);
    try {
        auto reading = payments()->details(transaction.id());
        PaymentTransaction fresh = co_await std::move(reading);
        if (!self || paymentSelectedStoreId(m_container) != restaurantId || m_details)
            co_return;
        auto *view = new TransactionDetailsView(m_container, std::move(fresh), restaurantId,
                                                m_openCashDrawer, this);
        view->setAttribute(Qt::WA_DeleteOnClose);
        m_details = view;
        auto showing = showModal(view);
        co_await std::move(showing);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        qCWarning(lcPaymentsScreen).noquote()
            << u"Transaction details failed: "_s + paymentsFailureLogText(failure);
        if (self)
            SnackBar::show(this, paymentError(failure));
    }
}

void PaymentsScreen::pickRange()
{
    m_scope.start(runPickRange(), u"[Restaurant] transactions range"_s);
}

QCoro::Task<> PaymentsScreen::runPickRange()
{
    const QPointer<PaymentsScreen> self(this);
    const std::optional<QString> restaurantId = paymentSelectedStoreId(m_container);
    // A day past today, so a shop ahead of the server's zone can still pick its own today.
    const QDate last = m_container.read(clockProvider)->now().toLocalTime().date().addDays(1);
    auto asking = m_pickRange(this, QDate(2020, 1, 1), last);
    const std::optional<std::pair<QDate, QDate>> range = co_await std::move(asking);
    if (!range || !self || paymentSelectedStoreId(m_container) != restaurantId)
        co_return;
    PaymentsFilter next = m_container.read(paymentsProvider).filter;
    next.from = range->first.toString(Qt::ISODate);
    next.to = range->second.toString(Qt::ISODate);
    applyFilter(next);
}

} // namespace kelvra

#include "moc_payments_screen.cpp"
