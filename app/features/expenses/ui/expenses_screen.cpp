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
#include "ui_common/list_screen_parts.h"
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

} // namespace

ExpensesScreen::ExpensesScreen(ProviderContainer &container, Router &router, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_searchTimer(container.read(clockProvider)->createTimer())
{
    setObjectName(u"expensesScreen"_s);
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
    m_newExpense = makeFloatingButton(this, LineIcon::plus, u"New expense"_s, u"expensesNew"_s);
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
    ListSearchLook searchLook;
    searchLook.name = u"expensesSearch"_s;
    searchLook.placeholder = u"Search expense # or vendor / reference"_s;
    searchLook.clearName = u"expensesSearchClear"_s;
    searchLook.clearTip = u"Clear"_s;
    searchLook.margins = QMargins();
    const ListSearch search =
        makeListSearch(header, searchLook, [this](const QString &text) { searchChanged(text); });
    m_search = search.field;
    m_clear = search.clearAction;
    column->addLayout(search.row);

    auto *chips = new ListChipRow(QMargins(0, 0, 0, 4), 14, header);
    chips->strip()->setObjectName(u"expensesPills"_s);
    for (const ExpenseFilterPill &pill : expenseFilterPills()) {
        m_pills.append(
            chips->addChip(pill.label, pill.name + u"Pill"_s, [this, apply = pill.apply] {
                const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
                m_container.notifier(expensesListProvider)->setFilter(apply(filter));
                // A tap on the pill already chosen changes nothing, but toggled the button.
                sync();
            }));
    }
    m_range = chips->addChip(u"Date range"_s, u"expensesDateRange"_s, [this] {
        sync();
        pickDateRange();
    });
    m_range->setIcon(lineIcon(LineIcon::dateRange, colors.onSurfaceVariant));
    m_clearRange = new QToolButton;
    m_clearRange->setObjectName(u"expensesClearDateRange"_s);
    m_clearRange->setToolTip(u"Clear dates"_s);
    m_clearRange->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
    m_clearRange->setAutoRaise(true);
    chips->addTrailing(m_clearRange);
    connect(m_clearRange, &QToolButton::clicked, this, [this] {
        const ExpensesFilter &filter = m_container.read(expensesListProvider).filter;
        m_container.notifier(expensesListProvider)
            ->setFilter(expenseFilterWithRange(filter, std::nullopt, std::nullopt));
    });
    chips->close();
    column->addWidget(chips);
    return header;
}

QWidget *ExpensesScreen::buildStates()
{
    ListBodyLook look;
    look.empty = {.name = u"expensesEmptyLine"_s,
                  .text = u"Capture your first bill to track spending and approvals."_s,
                  .icon = LineIcon::longReceipt,
                  .muted = true,
                  .centred = true,
                  .title = u"No expenses yet"_s,
                  .titleName = u"expensesEmptyTitle"_s,
                  .actionText = u"New expense"_s,
                  .actionName = u"expensesEmptyNew"_s};
    look.error = ListErrorLook{
        .textName = u"expensesErrorText"_s, .retryName = u"expensesRetry"_s, .retry = [this] {
            m_tasks.start(m_container.notifier(expensesListProvider)->refresh(),
                          u"expenses retry"_s);
        }};
    // The list shows its bills itself; this is what it shows without any.
    m_states = new ListBody(look, nullptr);
    m_states->setObjectName(u"expensesContent"_s);
    m_states->setMinimumHeight(260);
    m_errorText = m_states->errorLabel();
    m_retry = m_states->retryButton();
    m_emptyNew = m_states->emptyAction();
    return m_states;
}

ExpensesScreen::Content ExpensesScreen::content() const
{
    if (m_model->rowCount() > 0)
        return Content::list;
    return Content(m_states->state());
}

void ExpensesScreen::sync()
{
    const ExpensesListState &state = m_container.read(expensesListProvider);
    m_model->setBills(state.items);
    m_list->setHasMore(state.isLoadingMore);
    m_states->show(!state.items.isEmpty(), state.isLoading, state.error);
    const QList<ExpenseFilterPill> &pills = expenseFilterPills();
    for (int i = 0; i < m_pills.size(); ++i)
        m_pills.at(i)->setChecked(pills.at(i).selected(state.filter));
    m_range->setText(expenseDateRangeLabel(state.filter));
    m_range->setChecked(state.filter.from.has_value());
    m_clearRange->setVisible(state.filter.from.has_value());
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

void ExpensesScreen::searchChanged(const QString &)
{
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
