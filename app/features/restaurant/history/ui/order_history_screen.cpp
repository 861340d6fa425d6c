#include "features/restaurant/history/ui/order_history_screen.h"

#include "features/restaurant/common/ui/restaurant_screen_loads.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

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

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kOrderHistoryColumnWeights[] = {3, 3, 2, 2, 3, 2};

// One line of six cells in the column weights, a gap of 12 after each.
QHBoxLayout *orderHistoryColumns(const QList<QWidget *> &cells)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    for (qsizetype i = 0; i < cells.size(); ++i)
        row->addWidget(cells.at(i), kOrderHistoryColumnWeights[i]);
    row->addSpacing(0);
    return row;
}

} // namespace

QLabel *orderHistoryStatusBadge(const QString &status, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    const bool error = orderHistoryStatusIsError(status);
    QColor back = error ? colors.error : colors.secondaryContainer;
    if (error)
        back.setAlpha(40);
    const QColor fore = error ? colors.error : colors.onSecondaryContainer;
    QLabel *badge = styledPlainLabel(orderHistoryLabel(status), u"labelMedium"_s, parent);
    badge->setObjectName(u"orderHistoryStatus"_s);
    badge->setProperty("statusTone", error ? u"error"_s : u"secondary"_s);
    badge->setStyleSheet(u"QLabel { background: %1; color: %2; border-radius: 8px; "
                         "padding: 5px 8px; }"_s.arg(back.name(QColor::HexArgb), fore.name()));
    badge->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
    return badge;
}

// ---- the filter controls ----

OrderHistoryFilters::OrderHistoryFilters(OrderHistoryController &controller, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
{
    setObjectName(u"orderHistoryFilters"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    auto *chips = new QHBoxLayout;
    chips->setSpacing(8);
    for (const QString &period : OrderHistoryController::periods()) {
        auto *chip = new QPushButton(withoutMnemonic(period), this);
        chip->setObjectName(u"orderHistoryPeriod"_s);
        chip->setProperty("filterChip", true);
        chip->setCheckable(true);
        chip->setMinimumHeight(32);
        connect(chip, &QPushButton::clicked, this, [this, period] {
            // A tap always applies the chip, selected or not; the state shows the period.
            sync();
            if (period == OrderHistoryController::periodCustomRange())
                Q_EMIT customRangeChosen();
            else
                Q_EMIT presetChosen(period);
        });
        chips->addWidget(chip);
        m_chips.append(chip);
    }
    chips->addStretch(1);
    column->addLayout(chips);

    auto *boxes = new QHBoxLayout;
    boxes->setSpacing(8);
    const auto dropdown = [this, boxes](const QString &label, const QString &name,
                                        const QList<OrderHistoryChoice> &choices) {
        auto *cell = new QVBoxLayout;
        cell->setSpacing(4);
        cell->addWidget(styledPlainLabel(label, u"labelMedium"_s, this));
        auto *box = new QComboBox(this);
        box->setObjectName(name);
        box->setFixedWidth(190);
        for (const OrderHistoryChoice &choice : choices)
            box->addItem(choice.label);
        cell->addWidget(box);
        boxes->addLayout(cell);
        return box;
    };
    m_status = dropdown(u"Status"_s, u"orderHistoryStatusFilter"_s,
                        OrderHistoryController::statusChoices());
    m_type = dropdown(u"Order type"_s, u"orderHistoryTypeFilter"_s,
                      OrderHistoryController::typeChoices());
    boxes->addStretch(1);
    column->addLayout(boxes);
    connect(m_status, &QComboBox::activated, this, &OrderHistoryFilters::statusChosen);
    connect(m_type, &QComboBox::activated, this, &OrderHistoryFilters::typeChosen);
    sync();
}

QPushButton *OrderHistoryFilters::chip(const QString &period) const
{
    for (QPushButton *chip : m_chips)
        if (chip->text() == period)
            return chip;
    return nullptr;
}

void OrderHistoryFilters::sync()
{
    for (QPushButton *chip : m_chips)
        chip->setChecked(chip->text() == m_controller.period());
    const auto indexOf = [](const QList<OrderHistoryChoice> &choices,
                            const std::optional<QString> &value) {
        for (qsizetype i = 0; i < choices.size(); ++i)
            if (choices.at(i).value == value)
                return static_cast<int>(i);
        return 0;
    };
    m_status->setCurrentIndex(
        indexOf(OrderHistoryController::statusChoices(), m_controller.status()));
    m_type->setCurrentIndex(indexOf(OrderHistoryController::typeChoices(), m_controller.type()));
}

// ---- the screen ----

OrderHistoryScreen::OrderHistoryScreen(ProviderContainer &container, OpenDetails openDetails,
                                       QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_openDetails(std::move(openDetails))
{
    setObjectName(u"orderHistoryScreen"_s);
    OrderHistoryController::Ui ui;
    ui.changed = [this] { render(); };
    m_controller = std::make_unique<OrderHistoryController>(
        container, *container.read(clockProvider), std::move(ui));
    build();
    render();
}

OrderHistoryScreen::~OrderHistoryScreen()
{
    m_scope.end();
    if (m_sheet) {
        m_sheet->close();
        m_sheet->deleteLater();
    }
}

void OrderHistoryScreen::build()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The header scrolls inside itself so a short window keeps room for the list.
    auto *headerScroll = new QScrollArea(this);
    m_headerScroll = headerScroll;
    headerScroll->setObjectName(u"orderHistoryHeader"_s);
    headerScroll->setWidgetResizable(true);
    headerScroll->setFrameShape(QFrame::NoFrame);
    headerScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_header = new QFrame(headerScroll);
    auto *header = new QVBoxLayout(m_header);
    header->setContentsMargins(16, 12, 16, 12);
    header->setSpacing(8);
    auto *titleRow = new QHBoxLayout;
    auto *icon = new QLabel(m_header);
    icon->setPixmap(lineIconPixmap(LineIcon::history, colors.onSurface, 22, devicePixelRatioF()));
    titleRow->addWidget(icon);
    QLabel *title = styledPlainLabel(u"History"_s, u"titleLarge"_s, m_header);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    titleRow->addWidget(title, 1);
    m_refresh = new QToolButton(m_header);
    m_refresh->setObjectName(u"orderHistoryRefresh"_s);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurface, colors.outline));
    m_refresh->setToolTip(u"Refresh history"_s);
    m_refresh->setAutoRaise(true);
    connect(m_refresh, &QToolButton::clicked, this, [this] { m_controller->reload(); });
    titleRow->addWidget(m_refresh);
    m_filtersButton = makeButton(ButtonKind::outlined, lineIcon(LineIcon::tune, colors.primary),
                                 u"Filters"_s, m_header);
    m_filtersButton->setObjectName(u"orderHistoryFiltersButton"_s);
    connect(m_filtersButton, &QPushButton::clicked, this, &OrderHistoryScreen::showFilterSheet);
    titleRow->addWidget(m_filtersButton);
    header->addLayout(titleRow);

    m_periodLine = styledPlainLabel(QString(), u"bodyMedium"_s, m_header);
    m_periodLine->setObjectName(u"orderHistoryPeriodLine"_s);
    m_periodLine->setProperty("muted", true);
    header->addWidget(m_periodLine);

    auto *searchRow = new QHBoxLayout;
    searchRow->setSpacing(4);
    m_search = new QLineEdit(m_header);
    m_search->setObjectName(u"orderHistorySearch"_s);
    m_search->setPlaceholderText(u"Search order #, customer, phone or table"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_controller->setSearchText(text); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { m_controller->load(); });
    searchRow->addWidget(m_search, 1);
    m_searchButton = new QToolButton(m_header);
    m_searchButton->setObjectName(u"orderHistorySearchButton"_s);
    m_searchButton->setIcon(lineIcon(LineIcon::chevronRight, colors.primary));
    m_searchButton->setToolTip(u"Search history"_s);
    m_searchButton->setAutoRaise(true);
    connect(m_searchButton, &QToolButton::clicked, this, [this] { m_controller->load(); });
    searchRow->addWidget(m_searchButton);
    header->addLayout(searchRow);

    m_filters = new OrderHistoryFilters(*m_controller, m_header);
    connectFilters(m_filters, {});
    header->addWidget(m_filters);
    headerScroll->setWidget(m_header);
    outer->addWidget(headerScroll);
    outer->addWidget(divider(this));

    m_list = new QStackedWidget(this);
    m_list->setObjectName(u"orderHistoryList"_s);
    m_loadingPage = makeLoadingPage(m_list, u"orderHistoryLoading"_s);
    m_list->addWidget(m_loadingPage);

    m_errorPage = new QWidget(m_list);
    m_errorPage->setObjectName(u"orderHistoryErrorPanel"_s);
    auto *error = new QVBoxLayout(m_errorPage);
    error->setSpacing(12);
    error->addStretch(1);
    auto *cloud = new QLabel(m_errorPage);
    cloud->setPixmap(lineIconPixmap(LineIcon::cloudOff, colors.error, 40, devicePixelRatioF()));
    error->addWidget(cloud, 0, Qt::AlignCenter);
    m_errorText = styledPlainLabel(QString(), u"bodyLarge"_s, m_errorPage);
    m_errorText->setObjectName(u"orderHistoryError"_s);
    m_errorText->setAlignment(Qt::AlignCenter);
    m_errorText->setWordWrap(true);
    error->addWidget(m_errorText);
    m_retry = makeButton(ButtonKind::outlined, u"Retry"_s, m_errorPage);
    m_retry->setObjectName(u"orderHistoryRetry"_s);
    connect(m_retry, &QPushButton::clicked, this, [this] { m_controller->reload(); });
    error->addWidget(m_retry, 0, Qt::AlignCenter);
    error->addStretch(1);
    m_list->addWidget(m_errorPage);

    m_emptyPage = new QWidget(m_list);
    auto *empty = new QVBoxLayout(m_emptyPage);
    m_emptyText =
        styledPlainLabel(OrderHistoryController::emptyMessage(), u"bodyLarge"_s, m_emptyPage);
    m_emptyText->setObjectName(u"orderHistoryEmpty"_s);
    m_emptyText->setAlignment(Qt::AlignCenter);
    empty->addWidget(m_emptyText, 1, Qt::AlignCenter);
    m_list->addWidget(m_emptyPage);

    m_rowsPage = new QWidget(m_list);
    auto *rowsPage = new QVBoxLayout(m_rowsPage);
    rowsPage->setContentsMargins(16, 8, 16, 0);
    rowsPage->setSpacing(0);
    m_columnHeader = new QWidget(m_rowsPage);
    m_columnHeader->setObjectName(u"orderHistoryColumns"_s);
    QList<QWidget *> headings;
    for (const QString &text :
         {u"Order"_s, u"Customer / Table"_s, u"Type"_s, u"Status"_s, u"Created"_s, u"Total"_s}) {
        QLabel *heading = styledPlainLabel(text, u"labelLarge"_s, m_columnHeader);
        heading->setProperty("muted", true);
        headings.append(heading);
    }
    static_cast<QLabel *>(headings.last())->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHBoxLayout *headingRow = orderHistoryColumns(headings);
    headingRow->setContentsMargins(0, 8, 0, 8);
    m_columnHeader->setLayout(headingRow);
    rowsPage->addWidget(m_columnHeader);
    auto *rowsScroll = new QScrollArea(m_rowsPage);
    rowsScroll->setWidgetResizable(true);
    rowsScroll->setFrameShape(QFrame::NoFrame);
    m_rowsHolder = new QWidget(rowsScroll);
    m_rowsColumn = new QVBoxLayout(m_rowsHolder);
    m_rowsColumn->setContentsMargins(0, 0, 0, 8);
    m_rowsColumn->addStretch(1);
    rowsScroll->setWidget(m_rowsHolder);
    rowsPage->addWidget(rowsScroll, 1);
    m_list->addWidget(m_rowsPage);
    outer->addWidget(m_list, 1);

    auto *pager = new QHBoxLayout;
    pager->setContentsMargins(16, 4, 16, 8);
    pager->addStretch(1);
    m_previous = new QToolButton(this);
    m_previous->setObjectName(u"orderHistoryPrevious"_s);
    m_previous->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurface, colors.outline));
    m_previous->setToolTip(u"Previous page"_s);
    m_previous->setAutoRaise(true);
    connect(m_previous, &QToolButton::clicked, this, [this] { m_controller->previousPage(); });
    pager->addWidget(m_previous);
    m_pageLabel = styledPlainLabel(QString(), u"bodyMedium"_s, this);
    m_pageLabel->setObjectName(u"orderHistoryPage"_s);
    pager->addWidget(m_pageLabel);
    m_next = new QToolButton(this);
    m_next->setObjectName(u"orderHistoryNext"_s);
    m_next->setIcon(lineIcon(LineIcon::chevronRight, colors.onSurface, colors.outline));
    m_next->setToolTip(u"Next page"_s);
    m_next->setAutoRaise(true);
    connect(m_next, &QToolButton::clicked, this, [this] { m_controller->nextPage(); });
    pager->addWidget(m_next);
    pager->addStretch(1);
    outer->addLayout(pager);
    applyWidth();
}

void OrderHistoryScreen::connectFilters(OrderHistoryFilters *filters,
                                        std::function<void()> refreshSheet)
{
    connect(filters, &OrderHistoryFilters::presetChosen, this,
            [this, refreshSheet](const QString &period) { choosePeriod(period, refreshSheet); });
    connect(filters, &OrderHistoryFilters::customRangeChosen, this, [this, refreshSheet] {
        choosePeriod(OrderHistoryController::periodCustomRange(), refreshSheet);
    });
    connect(filters, &OrderHistoryFilters::statusChosen, this, [this, refreshSheet](int index) {
        const auto &choices = OrderHistoryController::statusChoices();
        if (index < 0 || index >= choices.size())
            return;
        m_controller->setStatus(choices.at(index).value);
        if (refreshSheet)
            refreshSheet();
    });
    connect(filters, &OrderHistoryFilters::typeChosen, this, [this, refreshSheet](int index) {
        const auto &choices = OrderHistoryController::typeChoices();
        if (index < 0 || index >= choices.size())
            return;
        m_controller->setType(choices.at(index).value);
        if (refreshSheet)
            refreshSheet();
    });
}

void OrderHistoryScreen::choosePeriod(const QString &period, std::function<void()> refreshSheet)
{
    if (period == OrderHistoryController::periodCustomRange()) {
        m_scope.start(askCustomRange(std::move(refreshSheet)), u"[Restaurant] history range"_s);
        return;
    }
    m_controller->applyPreset(period);
    if (refreshSheet)
        refreshSheet();
}

QCoro::Task<> OrderHistoryScreen::askCustomRange(std::function<void()> refreshSheet)
{
    const QPointer<OrderHistoryScreen> self(this);
    QWidget *parent = m_sheet ? static_cast<QWidget *>(m_sheet.data()) : this;
    const QPointer<DateRangeDialog> dialog(
        new DateRangeDialog(OrderHistoryController::firstSelectableDay(), m_controller->today(),
                            m_controller->rangeStart(), m_controller->rangeEnd(), parent));
    dialog->setObjectName(u"orderHistoryRangeDialog"_s);
    auto asking = showModal(dialog);
    const int result = co_await std::move(asking);
    if (!dialog)
        co_return;
    const QDate start = dialog->startDay();
    const QDate end = dialog->endDay();
    dialog->deleteLater();
    if (!self)
        co_return;
    if (result == QDialog::Accepted)
        m_controller->applyCustomRange(start, end);
    if (refreshSheet)
        refreshSheet();
    else
        m_filters->sync();
}

void OrderHistoryScreen::showFilterSheet()
{
    if (m_sheet)
        return;
    m_scope.start(runFilterSheet(), u"[Restaurant] history filters"_s);
}

QCoro::Task<> OrderHistoryScreen::runFilterSheet()
{
    const QPointer<OrderHistoryScreen> self(this);
    const QPointer<BottomSheet> sheet(new BottomSheet(window()));
    sheet->setObjectName(u"orderHistoryFilterSheet"_s);
    auto *content = new QWidget(sheet);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 8, 20, 20);
    column->setSpacing(12);
    column->addWidget(styledPlainLabel(u"History filters"_s, u"titleLarge"_s, content));
    QLabel *note = styledPlainLabel(u"Filters apply immediately. Dates refer to order creation."_s,
                                    u"bodyMedium"_s, content);
    note->setWordWrap(true);
    note->setProperty("muted", true);
    column->addWidget(note);
    auto *filters = new OrderHistoryFilters(*m_controller, content);
    column->addWidget(filters);
    QLabel *range = styledPlainLabel(QString(), u"bodyMedium"_s, content);
    range->setObjectName(u"orderHistorySheetRange"_s);
    column->addWidget(range);
    QPushButton *done = makeButton(ButtonKind::filled, u"Done"_s, content);
    done->setObjectName(u"orderHistorySheetDone"_s);
    connect(done, &QPushButton::clicked, sheet.data(), &QDialog::accept);
    column->addWidget(done);
    // Redraws the sheet only while it is open.
    const QPointer<QWidget> alive(content);
    const std::function<void()> refreshSheet = [this, alive, filters, range] {
        if (!alive)
            return;
        filters->sync();
        range->setText(m_controller->rangeText());
    };
    connectFilters(filters, refreshSheet);
    refreshSheet();
    sheet->setContent(content);
    m_sheet = sheet;
    auto showing = sheet->execAsync();
    co_await std::move(showing);
    if (sheet)
        sheet->deleteLater();
    if (self)
        render();
}

void OrderHistoryScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_started)
        return;
    m_started = true;
    // The first load waits for the first frame.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            m_controller->load();
        else
            m_started = false;
    });
}

void OrderHistoryScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    applyWidth();
}

void OrderHistoryScreen::applyWidth()
{
    const bool wide = width() >= kWideWidth;
    if (wide == m_wide && !m_rows.isEmpty()) {
        fitHeader();
        return;
    }
    const bool changed = wide != m_wide;
    m_wide = wide;
    m_filters->setVisible(m_wide);
    m_filtersButton->setVisible(!m_wide);
    m_columnHeader->setVisible(m_wide);
    fitHeader();
    if (changed)
        renderRows();
}

void OrderHistoryScreen::fitHeader()
{
    // As tall as the header needs, at most 45 % of the page.
    const int most = std::max(120, static_cast<int>(height() * 0.45));
    m_headerScroll->setFixedHeight(std::min(m_header->sizeHint().height() + 2, most));
}

QString OrderHistoryScreen::listState() const
{
    if (m_list->currentWidget() == m_loadingPage)
        return u"loading"_s;
    if (m_list->currentWidget() == m_errorPage)
        return u"error"_s;
    if (m_list->currentWidget() == m_emptyPage)
        return u"empty"_s;
    return u"rows"_s;
}

QList<QWidget *> OrderHistoryScreen::rowWidgets() const
{
    return m_rows;
}

void OrderHistoryScreen::render()
{
    const OrderHistoryController &state = *m_controller;
    m_refresh->setEnabled(!state.isLoading());
    m_filtersButton->setText(state.filtersButtonText());
    m_periodLine->setText(state.periodLine());
    m_filters->sync();
    if (state.isLoading())
        m_list->setCurrentWidget(m_loadingPage);
    else if (state.error()) {
        m_errorText->setText(*state.error());
        m_list->setCurrentWidget(m_errorPage);
    } else if (state.orders().isEmpty())
        m_list->setCurrentWidget(m_emptyPage);
    else
        m_list->setCurrentWidget(m_rowsPage);
    renderRows();
    m_previous->setEnabled(state.canGoBack());
    m_next->setEnabled(state.canGoForward());
    m_pageLabel->setText(state.pageText());
}

void OrderHistoryScreen::renderRows()
{
    // Rows and their dividers go; the stretch at the end stays.
    m_rows.clear();
    while (m_rowsColumn->count() > 1) {
        QLayoutItem *item = m_rowsColumn->takeAt(0);
        if (QWidget *old = item->widget()) {
            old->hide();
            old->deleteLater();
        }
        delete item;
    }
    m_rowsColumn->setSpacing(m_wide ? 0 : 8);
    const QList<OrderHistoryRow> rows = m_controller->rows();
    int at = 0;
    for (const OrderHistoryRow &row : rows) {
        if (m_wide && at > 0)
            m_rowsColumn->insertWidget(at++, divider(m_rowsHolder));
        QWidget *widget = m_wide ? wideRow(row, m_rowsHolder) : narrowCard(row, m_rowsHolder);
        m_rowsColumn->insertWidget(at++, widget);
        m_rows.append(widget);
    }
}

QWidget *OrderHistoryScreen::wideRow(const OrderHistoryRow &row, QWidget *parent)
{
    auto *frame = new TapFrame(
        [this, id = row.orderId, number = row.orderNumber] {
            if (m_openDetails)
                m_openDetails(id, number);
        },
        parent);
    frame->setObjectName(u"orderHistoryRow"_s);
    frame->setProperty("orderId", row.orderId);
    QLabel *number = styledPlainLabel(row.title, u"titleSmall"_s, frame);
    auto *customer = new QWidget(frame);
    auto *customerColumn = new QVBoxLayout(customer);
    customerColumn->setContentsMargins(0, 0, 0, 0);
    customerColumn->setSpacing(2);
    customerColumn->addWidget(styledPlainLabel(row.customer, u"bodyMedium"_s, customer));
    if (!row.table.isEmpty()) {
        QLabel *table = styledPlainLabel(row.table, u"bodySmall"_s, customer);
        table->setProperty("muted", true);
        customerColumn->addWidget(table);
    }
    auto *status = new QWidget(frame);
    auto *statusRow = new QHBoxLayout(status);
    statusRow->setContentsMargins(0, 0, 0, 0);
    statusRow->addWidget(orderHistoryStatusBadge(row.status, status), 0,
                         Qt::AlignLeft | Qt::AlignVCenter);
    statusRow->addStretch(1);
    QLabel *total = styledPlainLabel(row.total, u"titleSmall"_s, frame);
    total->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QHBoxLayout *line =
        orderHistoryColumns({number, customer, styledPlainLabel(row.type, u"bodyMedium"_s, frame),
                             status, styledPlainLabel(row.created, u"bodyMedium"_s, frame), total});
    line->setContentsMargins(0, 10, 0, 10);
    frame->setLayout(line);
    return frame;
}

QWidget *OrderHistoryScreen::narrowCard(const OrderHistoryRow &row, QWidget *parent)
{
    auto *card = new TapFrame(
        [this, id = row.orderId, number = row.orderNumber] {
            if (m_openDetails)
                m_openDetails(id, number);
        },
        parent);
    card->setObjectName(u"orderHistoryCard"_s);
    card->setProperty("card", true);
    card->setProperty("orderId", row.orderId);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 10, 12, 10);
    column->setSpacing(4);
    auto *top = new QHBoxLayout;
    QLabel *number = styledPlainLabel(row.title, u"titleSmall"_s, card);
    QFont bold = number->font();
    bold.setBold(true);
    number->setFont(bold);
    top->addWidget(number);
    top->addWidget(orderHistoryStatusBadge(row.status, card));
    top->addStretch(1);
    column->addLayout(top);
    column->addWidget(
        styledPlainLabel(row.type + u" \u00b7 "_s + row.customer, u"bodyMedium"_s, card));
    if (!row.table.isEmpty())
        column->addWidget(styledPlainLabel(row.table, u"bodyMedium"_s, card));
    auto *bottom = new QHBoxLayout;
    QLabel *created = styledPlainLabel(row.created, u"bodySmall"_s, card);
    created->setProperty("muted", true);
    bottom->addWidget(created, 1);
    bottom->addWidget(styledPlainLabel(row.total, u"titleSmall"_s, card));
    column->addLayout(bottom);
    return card;
}

} // namespace kelvra

#include "moc_order_history_screen.cpp"
