#include "features/expenses/ui/expenses_screen.h"

#include "features/expenses/state/expense_screen_texts.h"
#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expenses_hub_screen.h"
#include "features/expenses/ui/expenses_list_view.h"
#include "foundation/constants/app_routes.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/format/formatting.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/date_range_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/progress_ring.h"
#include "ui_common/pull_to_refresh.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra {

namespace {

constexpr auto kExpensesSearchDelay = 350ms;
// Room under the last bill, so the floating button never covers it.
constexpr int kExpensesEndSpace = 96;
const QString kExpensesNewLocation = u"/expenses/new"_s;

QScrollArea *expensesSideScroller(QWidget *content, QWidget *parent)
{
    auto *area = new QScrollArea(parent);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    area->setWidget(content);
    area->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return area;
}

QLabel *expensesCentredLabel(QWidget *parent, const QString &style = {})
{
    auto *label = new QLabel(parent);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    if (!style.isEmpty())
        label->setProperty("textStyle", style);
    return label;
}

} // namespace

ExpensesScreen::ExpensesScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_searchTimer(container.read(clockProvider)->createTimer())
{
    setObjectName(u"expensesScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    const BuiltScreens built = m_container.read(builtScreensProvider);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    auto *bar = new AppBar(this);
    bar->addTitle(u"Expenses"_s);
    // No dead ends: each action shows once its page is built.
    if (built.contains(u"VendorsScreen"_s)) {
        QToolButton *vendors =
            bar->addButton({u"expensesVendors"_s, LineIcon::storefront, u"Vendors"_s});
        connect(vendors, &QToolButton::clicked, this,
                [this] { m_router.push(u"/backoffice/vendors"_s); });
    }
    if (built.contains(u"ExpenseCategoriesScreen"_s)) {
        QToolButton *categories =
            bar->addButton({u"expensesCategories"_s, LineIcon::assignment, u"Categories"_s});
        connect(categories, &QToolButton::clicked, this,
                [this] { m_router.push(u"/backoffice/expense-categories"_s); });
    }
    layout->addWidget(bar);

    m_model = new ExpensesListModel(this);
    m_list = new ExpensesListView(m_model, *container.read(clockProvider), this);
    m_list->setLeading(buildFigures());
    m_list->setPinned(buildFilters());
    m_list->setPlaceholder(buildStates());
    m_list->setBottomInset(kExpensesEndSpace);
    m_list->setOnTap([this](const ExpenseModel &bill) {
        if (!bill.id().isEmpty())
            m_router.push(AppRoutes::expenseDetailFor(bill.id()));
    });
    layout->addWidget(m_list, 1);
    connect(m_list, &ExpensesListView::nearEnd, this, [this] {
        m_tasks.start(m_container.notifier(expensesListProvider)->loadMore(),
                      u"expenses next page"_s);
    });
    auto *pull = new PullToRefreshWatcher(m_list);
    connect(pull, &PullToRefreshWatcher::refreshRequested, this, [this] {
        m_tasks.start(m_container.notifier(expensesListProvider)->refresh(), u"expenses pull"_s);
    });

    const bool canWrite = expensePermission(m_container, u"expenses:write"_s) &&
                          built.contains(u"ExpenseEditorScreen"_s);
    m_newExpense = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                              u"New expense"_s, this);
    m_newExpense->setObjectName(u"expensesNew"_s);
    m_newExpense->setVisible(canWrite);
    m_emptyNew->setVisible(canWrite);
    for (QPushButton *button : {m_newExpense, m_emptyNew})
        connect(button, &QPushButton::clicked, this,
                [this] { m_router.push(kExpensesNewLocation); });

    m_listState =
        m_container.listen(expensesListProvider, [this](const ExpensesListState *,
                                                        const ExpensesListState &) { sync(); });
    m_stats = m_container.listen(
        expensesQuickStatsProvider,
        [this](const ExpensesQuickStats *, const ExpensesQuickStats &) { syncFigures(); });
    sync();
    syncFigures();
}

ExpensesScreen::~ExpensesScreen()
{
    m_searchTimer.reset();
    m_listState.close();
    m_stats.close();
    m_tasks.end();
}

QWidget *ExpensesScreen::buildFigures()
{
    auto *band = new QWidget;
    band->setObjectName(u"expensesFigures"_s);
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(12);
    auto *strip = new QWidget;
    strip->setLayout(row);
    const std::pair<QString, QString> labels[] = {
        {u"This month"_s, u"thisMonth"_s},
        {u"Unpaid"_s, u"unpaid"_s},
        {u"Overdue"_s, u"overdue"_s},
        {u"Pending"_s, u"pending"_s},
    };
    for (const auto &[label, name] : labels) {
        QLabel *value = nullptr;
        QWidget *card = makeExpenseFigureCard(label, name, &value, nullptr, strip);
        row->addWidget(card);
        m_figures << card;
        m_figureValues << value;
    }
    row->addStretch(1);
    auto *column = new QVBoxLayout(band);
    column->setContentsMargins(12, 12, 12, 4);
    column->addWidget(expensesSideScroller(strip, band));
    return band;
}

QWidget *ExpensesScreen::buildFilters()
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *header = new QWidget;
    header->setObjectName(u"expensesFilters"_s);
    header->setAutoFillBackground(true);
    auto *column = new QVBoxLayout(header);
    column->setContentsMargins(12, 8, 12, 8);
    column->setSpacing(8);
    m_search = new QLineEdit(header);
    m_search->setObjectName(u"expensesSearch"_s);
    m_search->setPlaceholderText(u"Search expense # or vendor / reference"_s);
    m_search->addAction(lineIcon(LineIcon::search, colors.onSurfaceVariant),
                        QLineEdit::LeadingPosition);
    m_clear = m_search->addAction(lineIcon(LineIcon::close, colors.onSurfaceVariant),
                                  QLineEdit::TrailingPosition);
    m_clear->setObjectName(u"expensesSearchClear"_s);
    m_clear->setToolTip(u"Clear"_s);
    m_clear->setVisible(false);
    column->addWidget(m_search);
    connect(m_search, &QLineEdit::textChanged, this, &ExpensesScreen::searchChanged);
    connect(m_clear, &QAction::triggered, this, [this] { m_search->clear(); });

    auto *chips = new QWidget;
    chips->setObjectName(u"expensesPills"_s);
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 4);
    chipRow->setSpacing(8);
    const auto addChip = [&](const QString &label, const QString &name) {
        auto *button = new QPushButton(withoutMnemonic(label), chips);
        button->setObjectName(name);
        button->setProperty("filterChip", true);
        button->setCheckable(true);
        button->setMinimumHeight(32);
        // The row scrolls sideways instead: a pill is never squeezed below its label.
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chipRow->addWidget(button);
        return button;
    };
    for (const ExpenseFilterPill &pill : expenseFilterPills()) {
        QPushButton *button = addChip(pill.label, pill.name + u"Pill"_s);
        m_pills.append(button);
        connect(button, &QPushButton::clicked, this, [this, apply = pill.apply] {
            const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
            m_container.notifier(expensesListProvider)->setFilter(apply(filter));
            // A tap on the pill already chosen changes nothing, but toggled the button.
            sync();
        });
    }
    m_range = addChip(u"Date range"_s, u"expensesDateRange"_s);
    m_range->setIcon(lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    connect(m_range, &QPushButton::clicked, this, [this] {
        sync();
        pickDateRange();
    });
    m_clearRange = new QToolButton(chips);
    m_clearRange->setObjectName(u"expensesClearDateRange"_s);
    m_clearRange->setToolTip(u"Clear dates"_s);
    m_clearRange->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_clearRange->setAutoRaise(true);
    chipRow->addWidget(m_clearRange);
    connect(m_clearRange, &QToolButton::clicked, this, [this] {
        const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
        m_container.notifier(expensesListProvider)
            ->setFilter(expenseFilterWithRange(filter, std::nullopt, std::nullopt));
    });
    chipRow->addStretch(1);
    auto *scroller = expensesSideScroller(chips, header);
    scroller->setFixedHeight(chips->sizeHint().height() + 14);
    column->addWidget(scroller);
    return header;
}

QWidget *ExpensesScreen::buildStates()
{
    const ColorScheme &colors = appliedTheme().colors();
    m_states = new QStackedWidget;
    m_states->setObjectName(u"expensesContent"_s);
    {
        auto *loading = new QWidget(m_states);
        auto *column = new QVBoxLayout(loading);
        column->addStretch(1);
        column->addWidget(new ProgressRing(36, 3.0, QColor(), loading), 0, Qt::AlignCenter);
        column->addStretch(1);
        m_states->addWidget(loading);
    }
    {
        auto *failed = new QWidget(m_states);
        auto *column = new QVBoxLayout(failed);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(8);
        column->addStretch(1);
        auto *icon = new QLabel(failed);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 48, devicePixelRatioF()));
        column->addWidget(icon);
        m_errorText = expensesCentredLabel(failed);
        m_errorText->setObjectName(u"expensesErrorText"_s);
        column->addWidget(m_errorText);
        m_retry = makeButton(ButtonKind::outlined, lineIcon(LineIcon::refresh, colors.primary),
                             u"Retry"_s, failed);
        m_retry->setObjectName(u"expensesRetry"_s);
        column->addWidget(m_retry, 0, Qt::AlignCenter);
        column->addStretch(1);
        m_states->addWidget(failed);
        connect(m_retry, &QPushButton::clicked, this, [this] {
            m_tasks.start(m_container.notifier(expensesListProvider)->refresh(),
                          u"expenses retry"_s);
        });
    }
    {
        auto *empty = new QWidget(m_states);
        auto *column = new QVBoxLayout(empty);
        column->setContentsMargins(32, 32, 32, 32);
        column->setSpacing(8);
        column->addStretch(1);
        auto *icon = new QLabel(empty);
        icon->setAlignment(Qt::AlignCenter);
        icon->setPixmap(lineIconPixmap(LineIcon::longReceipt, colors.onSurfaceVariant, 48,
                                       devicePixelRatioF()));
        column->addWidget(icon);
        QLabel *title = expensesCentredLabel(empty, u"titleMedium"_s);
        title->setObjectName(u"expensesEmptyTitle"_s);
        title->setText(u"No expenses yet"_s);
        column->addWidget(title);
        QLabel *line = expensesCentredLabel(empty);
        line->setObjectName(u"expensesEmptyLine"_s);
        line->setProperty("muted", true);
        line->setText(u"Capture your first bill to track spending and approvals."_s);
        column->addWidget(line);
        m_emptyNew = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                u"New expense"_s, empty);
        m_emptyNew->setObjectName(u"expensesEmptyNew"_s);
        column->addWidget(m_emptyNew, 0, Qt::AlignCenter);
        column->addStretch(1);
        m_states->addWidget(empty);
    }
    m_states->setMinimumHeight(260);
    return m_states;
}

ExpensesScreen::Content ExpensesScreen::content() const
{
    if (m_model->rowCount() > 0)
        return Content::list;
    return Content(m_states->currentIndex());
}

void ExpensesScreen::sync()
{
    const ExpensesListState &state = m_container.read(expensesListProvider);
    m_model->setBills(state.items);
    m_list->setHasMore(state.isLoadingMore);
    if (state.items.isEmpty()) {
        Content next = Content::empty;
        if (state.isLoading) {
            next = Content::loading;
        } else if (state.error) {
            next = Content::error;
            m_errorText->setText(*state.error);
        }
        m_states->setCurrentIndex(int(next));
    }
    const QList<ExpenseFilterPill> &pills = expenseFilterPills();
    for (int i = 0; i < m_pills.size(); ++i)
        m_pills.at(i)->setChecked(pills.at(i).selected(state.filter));
    m_range->setText(expenseDateRangeLabel(state.filter));
    m_range->setChecked(state.filter.from.has_value());
    m_clearRange->setVisible(state.filter.from.has_value());
    placeNewExpense();
}

void ExpensesScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeNewExpense();
}

void ExpensesScreen::placeNewExpense()
{
    // Floating over the list's bottom right.
    m_newExpense->adjustSize();
    m_newExpense->move(width() - m_newExpense->width() - 16,
                       height() - m_newExpense->height() - 16);
    m_newExpense->raise();
}

void ExpensesScreen::syncFigures()
{
    const ExpensesQuickStats stats = m_container.read(expensesQuickStatsProvider);
    const QString currency = m_container.read(expenseStoreCurrencyProvider).toUpper();
    m_figureValues[0]->setText(formatSimpleCurrencyCents(stats.thisMonthTotal.cents(), currency));
    m_figureValues[1]->setText(formatSimpleCurrencyCents(stats.unpaidTotal.cents(), currency));
    m_figureValues[2]->setText(QString::number(stats.overdueCount));
    m_figureValues[3]->setText(QString::number(stats.pendingApprovalCount));
    setExpenseFigureHighlighted(m_figures[1], stats.unpaidCount > 0);
    setExpenseFigureHighlighted(m_figures[2], stats.overdueCount > 0);
    setExpenseFigureHighlighted(m_figures[3], stats.pendingApprovalCount > 0);
}

void ExpensesScreen::searchChanged(const QString &text)
{
    m_clear->setVisible(!text.isEmpty());
    // Every change starts the wait again.
    m_searchTimer->start(kExpensesSearchDelay, false, [this] {
        const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
        m_container.notifier(expensesListProvider)
            ->setFilter(expenseFilterWithSearch(filter, m_search->text()));
    });
}

void ExpensesScreen::pickDateRange()
{
    if (m_picking)
        return;
    m_picking = true;
    const QDate today = m_container.read(clockProvider)->now().toLocalTime().date();
    const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
    const bool preset = filter.from && filter.to;
    QPointer<DateRangeDialog> dialog = new DateRangeDialog(
        expensePickerFirstDay(today), expensePickerLastDay(today),
        preset ? filter.from->date() : today, preset ? filter.to->date() : today, this);
    dialog->setObjectName(u"expensesDateRangeDialog"_s);
    QPointer<ExpensesScreen> self(this);
    m_tasks.start(
        [](QPointer<ExpensesScreen> self, QPointer<DateRangeDialog> dialog) -> QCoro::Task<> {
            const int result = co_await showModal(dialog.data());
            if (self)
                self->m_picking = false;
            if (!dialog || !self)
                co_return;
            const QDate start = dialog->startDay();
            const QDate end = dialog->endDay();
            dialog->deleteLater();
            if (result != QDialog::Accepted)
                co_return;
            ProviderContainer &container = self->m_container;
            const ExpensesFilter &current = container.read(expensesListProvider).filter;
            container.notifier(expensesListProvider)
                ->setFilter(expenseFilterWithRange(current, start, end));
        }(self, dialog),
        u"expenses date range"_s);
}

} // namespace kelvra

#include "moc_expenses_screen.cpp"
