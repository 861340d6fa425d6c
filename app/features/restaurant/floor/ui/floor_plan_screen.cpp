#include "features/restaurant/floor/ui/floor_plan_screen.h"

#include "features/restaurant/floor/state/floor_plan_provider.h"
#include "features/restaurant/floor/ui/floor_grid_view.h"
#include "features/restaurant/floor/ui/floor_plan_screen_controls.h"
#include "features/restaurant/floor/ui/floor_plan_view.h"
#include "features/restaurant/floor/ui/floor_service_hooks.h"
#include "features/restaurant/staff/state/staff_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QTimer>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QWidget *floorScreenStatePage(QWidget *parent, const QString &objectName, const QString &title,
                              QLabel **textOut, const QString &text)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(12);
    column->addStretch(1);
    auto *mark = new QLabel(page);
    mark->setObjectName(objectName + u"Icon"_s);
    mark->setAlignment(Qt::AlignCenter);
    column->addWidget(mark);
    auto *heading = new QLabel(title, page);
    heading->setObjectName(objectName + u"Title"_s);
    heading->setTextFormat(Qt::PlainText);
    heading->setProperty("textStyle", u"titleLarge"_s);
    heading->setAlignment(Qt::AlignCenter);
    column->addWidget(heading);
    QLabel *body = plainLabel(text, page);
    body->setObjectName(objectName + u"Text"_s);
    body->setProperty("muted", true);
    body->setWordWrap(true);
    body->setAlignment(Qt::AlignCenter);
    column->addWidget(body);
    if (textOut)
        *textOut = body;
    column->addStretch(1);
    scroll->setWidget(page);
    return scroll;
}

// The page's button, between its text and the closing stretch.
void floorScreenStatePageAction(QWidget *page, QWidget *action)
{
    if (auto *column =
            qobject_cast<QVBoxLayout *>(static_cast<QScrollArea *>(page)->widget()->layout()))
        column->insertWidget(column->count() - 1, action, 0, Qt::AlignCenter);
}

// What a view reports of a table goes to the hooks, when the screen has them.
std::function<void(const TableModel &)>
floorScreenToHooks(FloorPlanScreen *screen, void (FloorServiceHooks::*call)(const TableModel &))
{
    return [screen, call](const TableModel &table) {
        if (FloorServiceHooks *hooks = screen->hooks())
            (hooks->*call)(table);
    };
}

} // namespace

FloorPlanScreen::FloorPlanScreen(ProviderContainer &container, Router *router, HooksFactory hooks,
                                 QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
{
    setObjectName(u"floorPlanScreen"_s);
    if (hooks)
        m_hooks = hooks(this, [this] { return isCompact(); });
    if (m_hooks) {
        m_hooks->onChanged = [this] {
            // The combine bar shows the selection: a new one for every change.
            floorScreenDrop(m_combineBar);
            rebuild();
        };
    }
    buildPages();
    restyle();
    m_themeRedraw.drawn();

    m_stateWatch = m_container.listen(floorPlanProvider,
                                      [this](const auto *, const auto &) { onStateChanged(); });

    Clock *clock = m_container.read(clockProvider);
    m_refreshTimer = clock->createTimer();
    m_refreshTimer->start(kRefreshPeriod, true, [this] {
        if (!isVisible())
            return;
        refresh();
        // Seated times and their colours move on without new data too.
        rebuild();
    });

    m_lastCompact = isCompact();
    m_lastSectionWide = width() >= kFloorSectionWideMinWidth;
    rebuild();

    // After the first frame.
    QTimer::singleShot(0, this, [this] {
        startLoad(u"[FloorPlanScreen] load"_s);
        m_tasks.start(
            [](std::shared_ptr<StaffNotifier> staff) -> QCoro::Task<> {
                co_await staff->loadStaff();
            }(m_container.notifier(staffProvider)),
            u"[FloorPlanScreen] staff"_s);
    });
}

FloorPlanScreen::~FloorPlanScreen()
{
    m_tasks.end();
    m_refreshTimer.reset();
    m_stateWatch = Subscription();
    if (m_sheet)
        m_sheet->deleteLater();
    // The hooks' widgets go before the hooks they may point to, and both before the screen's
    // own children, so nothing calls back into a half-destroyed screen.
    delete m_detailsPanel.data();
    delete m_combineBar.data();
    if (m_hooks)
        m_hooks->onChanged = nullptr;
    m_hooks.reset();
}

bool FloorPlanScreen::isCompact() const
{
    return floorIsCompactWidth(width());
}

void FloorPlanScreen::runOpenSetup()
{
    if (m_openSetup)
        m_openSetup();
}

void FloorPlanScreen::setOpenSetup(std::function<void()> openSetup)
{
    m_openSetup = std::move(openSetup);
    const bool offered = bool(m_openSetup);
    m_setupButton->setVisible(offered);
    m_noPlansSetup->setVisible(offered);
    if (!offered)
        m_noTablesSetup->hide();
}

void FloorPlanScreen::buildPages()
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages);

    m_loadingPage = new QWidget(m_pages);
    m_loadingPage->setObjectName(u"floorLoading"_s);
    auto *loadingColumn = new QVBoxLayout(m_loadingPage);
    loadingColumn->addStretch(1);
    loadingColumn->addWidget(new ProgressRing(36, 3.0, QColor(), m_loadingPage), 0,
                             Qt::AlignCenter);
    loadingColumn->addStretch(1);
    m_pages->addWidget(m_loadingPage);

    m_errorPage = floorScreenStatePage(m_pages, u"floorError"_s, u"Couldn’t load floor plans"_s,
                                       &m_errorText, QString());
    auto *retry = makeButton(ButtonKind::filled, u"Retry"_s, m_errorPage);
    retry->setObjectName(u"floorRetry"_s);
    m_retryButton = retry;
    connect(retry, &QPushButton::clicked, this, &FloorPlanScreen::retry);
    floorScreenStatePageAction(m_errorPage, retry);
    m_pages->addWidget(m_errorPage);

    m_emptyPlansPage =
        floorScreenStatePage(m_pages, u"floorNoPlans"_s, u"No floor plans yet"_s, nullptr,
                             u"Create your first plan, section and tables to see them here."_s);
    m_noPlansSetup = makeButton(ButtonKind::filled, u"Open Floor Plan Setup"_s, m_emptyPlansPage);
    m_noPlansSetup->setObjectName(u"floorNoPlansSetup"_s);
    m_noPlansSetup->hide();
    connect(m_noPlansSetup, &QPushButton::clicked, this, &FloorPlanScreen::runOpenSetup);
    floorScreenStatePageAction(m_emptyPlansPage, m_noPlansSetup);
    m_pages->addWidget(m_emptyPlansPage);

    buildFloorPage();
    m_pages->addWidget(m_floorPage);
}

void FloorPlanScreen::buildFloorPage()
{
    m_floorPage = new QWidget(m_pages);
    m_floorPage->setObjectName(u"floorPage"_s);
    auto *column = new QVBoxLayout(m_floorPage);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    buildControls(column);

    m_combineSlot = new QVBoxLayout;
    m_combineSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_combineSlot);

    m_bodyRow = new QHBoxLayout;
    m_bodyRow->setContentsMargins(0, 0, 0, 0);
    m_bodyRow->setSpacing(0);
    m_body = new QStackedWidget(m_floorPage);
    m_body->setObjectName(u"floorBody"_s);
    m_bodyRow->addWidget(m_body, 1);
    column->addLayout(m_bodyRow, 1);

    // The two empty bodies share one view.
    m_emptyBody = new QWidget(m_body);
    m_emptyBody->setObjectName(u"floorEmptyBody"_s);
    auto *emptyColumn = new QVBoxLayout(m_emptyBody);
    emptyColumn->setContentsMargins(24, 24, 24, 24);
    emptyColumn->setSpacing(12);
    emptyColumn->addStretch(1);
    auto *emptyIcon = new QLabel(m_emptyBody);
    emptyIcon->setObjectName(u"floorEmptyIcon"_s);
    emptyIcon->setAlignment(Qt::AlignCenter);
    emptyColumn->addWidget(emptyIcon);
    m_emptyTitle = plainLabel(QString(), m_emptyBody);
    m_emptyTitle->setObjectName(u"floorEmptyTitle"_s);
    m_emptyTitle->setProperty("textStyle", u"titleMedium"_s);
    m_emptyTitle->setAlignment(Qt::AlignCenter);
    m_emptyTitle->setWordWrap(true);
    emptyColumn->addWidget(m_emptyTitle);
    m_emptyText = plainLabel(QString(), m_emptyBody);
    m_emptyText->setObjectName(u"floorEmptyText"_s);
    m_emptyText->setProperty("muted", true);
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    emptyColumn->addWidget(m_emptyText);
    m_emptyAction = makeButton(ButtonKind::filled, u"Clear filters"_s, m_emptyBody);
    m_emptyAction->setObjectName(u"floorEmptyClearFilters"_s);
    connect(m_emptyAction, &QPushButton::clicked, this, &FloorPlanScreen::clearFilters);
    emptyColumn->addWidget(m_emptyAction, 0, Qt::AlignCenter);
    m_noTablesSetup = makeButton(ButtonKind::filled, u"Open setup"_s, m_emptyBody);
    m_noTablesSetup->setObjectName(u"floorNoTablesSetup"_s);
    m_noTablesSetup->hide();
    connect(m_noTablesSetup, &QPushButton::clicked, this, &FloorPlanScreen::runOpenSetup);
    emptyColumn->addWidget(m_noTablesSetup, 0, Qt::AlignCenter);
    emptyColumn->addStretch(1);
    m_body->addWidget(m_emptyBody);

    Clock *clock = m_container.read(clockProvider);
    m_grid = new FloorGridView(
        clock,
        {.onTableTap = floorScreenToHooks(this, &FloorServiceHooks::onTableTap),
         .onTableLongPress = floorScreenToHooks(this, &FloorServiceHooks::toggleCombineSelection),
         .onAssignServer =
             [this](const FloorSectionModel &section) {
                 if (m_hooks)
                     m_hooks->showAssignServerDialog(section);
             }},
        m_body);
    m_body->addWidget(m_grid);

    m_layoutPage = new QWidget(m_body);
    m_layoutPage->setObjectName(u"floorLayoutView"_s);
    auto *layoutColumn = new QVBoxLayout(m_layoutPage);
    layoutColumn->setContentsMargins(0, 0, 0, 0);
    layoutColumn->setSpacing(0);
    m_editBanner = new QFrame(m_layoutPage);
    m_editBanner->setObjectName(u"floorEditBanner"_s);

    auto *bannerRow = new QHBoxLayout(m_editBanner);
    bannerRow->setContentsMargins(16, 8, 8, 8);
    auto *bannerIcon = new QLabel(m_editBanner);
    bannerIcon->setObjectName(u"floorEditBannerIcon"_s);
    bannerRow->addWidget(bannerIcon);
    QLabel *bannerText =
        plainLabel(u"Edit mode — drag tables to reposition, drag the corner handle to resize. "
                   "Changes save automatically."_s,
                   m_editBanner);
    bannerText->setObjectName(u"floorEditBannerText"_s);
    bannerText->setWordWrap(true);
    bannerRow->addWidget(bannerText, 1);
    QPushButton *bannerDone = makeButton(ButtonKind::text, u"Done"_s, m_editBanner);
    bannerDone->setObjectName(u"floorEditDone"_s);
    connect(bannerDone, &QPushButton::clicked, this, [this] { setEditMode(false); });
    bannerRow->addWidget(bannerDone);
    m_editBanner->hide();
    layoutColumn->addWidget(m_editBanner);
    m_canvasSlot = new QVBoxLayout;
    m_canvasSlot->setContentsMargins(0, 0, 0, 0);
    layoutColumn->addLayout(m_canvasSlot, 1);
    auto *legendBar = new QFrame(m_layoutPage);
    m_legendBar = legendBar;
    legendBar->setObjectName(u"floorLegendBar"_s);

    auto *legendRow = new QHBoxLayout(legendBar);
    legendRow->setContentsMargins(16, 6, 16, 6);
    auto *legend = new TableStatusLegend(legendBar);
    legend->setObjectName(u"floorLegend"_s);
    legendRow->addWidget(legend);
    layoutColumn->addWidget(legendBar);
    m_body->addWidget(m_layoutPage);

    buildDock();
    m_floorPage->installEventFilter(this);
}

void FloorPlanScreen::restyle()
{
    const ColorScheme &colors = appliedTheme().colors();
    const qreal ratio = devicePixelRatioF();
    const auto icon = [this, ratio](const QString &name, LineIcon glyph, const QColor &color,
                                    int size) {
        if (auto *label = findChild<QLabel *>(name))
            label->setPixmap(lineIconPixmap(glyph, color, size, ratio));
    };
    icon(u"floorErrorIcon"_s, LineIcon::error, colors.error, 56);
    icon(u"floorNoPlansIcon"_s, LineIcon::restaurantTable, colors.outline, 56);
    icon(u"floorEmptyIcon"_s, LineIcon::restaurantTable, colors.outline, 48);
    icon(u"floorEditBannerIcon"_s, LineIcon::edit, colors.onPrimaryContainer, 20);
    m_retryButton->setIcon(lineIcon(LineIcon::refresh, colors.onPrimary));
    m_noPlansSetup->setIcon(lineIcon(LineIcon::tune, colors.onPrimary));
    m_editBanner->setStyleSheet(
        u"QFrame#floorEditBanner { background-color: %1; } "
        "QFrame#floorEditBanner QLabel { color: %2; }"_s.arg(colors.primaryContainer.name(),
                                                             colors.onPrimaryContainer.name()));
    m_legendBar->setStyleSheet(
        u"QFrame#floorLegendBar { border-top: 1px solid %1; }"_s.arg(colors.outlineVariant.name()));
    restyleControls();
}

void FloorPlanScreen::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void FloorPlanScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool compact = isCompact();
    const bool sectionWide = width() >= kFloorSectionWideMinWidth;
    if (compact != m_lastCompact || sectionWide != m_lastSectionWide) {
        m_lastCompact = compact;
        m_lastSectionWide = sectionWide;
        rebuild();
    }
    placeDock();
}

bool FloorPlanScreen::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_floorPage && event->type() == QEvent::Resize)
        placeDock();
    return QWidget::eventFilter(watched, event);
}

void FloorPlanScreen::onStateChanged()
{
    const FloorPlanState state = m_container.read(floorPlanProvider);
    // A holder made anew (the clear-all of a staff switch) has read nothing: read it once the
    // change that made it has settled.
    if (floorNeedsFirstLoad(state) && !m_loadQueued) {
        m_loadQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_loadQueued = false;
            if (!floorNeedsFirstLoad(m_container.read(floorPlanProvider)))
                return;
            startLoad(u"[FloorPlanScreen] load again"_s);
        });
    }
    // A section gone from the plan after a refresh filters nothing any more.
    if (const std::optional<FloorPlanModel> plan = state.selectedFloorPlan();
        plan && m_filters.sectionId && !floorPlanHasSection(*plan, *m_filters.sectionId))
        m_filters.sectionId.reset();
    rebuild();
}

void FloorPlanScreen::rebuild()
{
    // A change made while drawing (a panel that selects, a bar that reports) draws once more
    // after this pass instead of inside it.
    if (m_rebuilding) {
        m_rebuildAgain = true;
        return;
    }
    m_rebuilding = true;
    for (int pass = 0; pass < 3; ++pass) {
        m_rebuildAgain = false;
        rebuildOnce();
        if (!m_rebuildAgain)
            break;
    }
    m_rebuilding = false;
}

void FloorPlanScreen::rebuildOnce()
{
    const FloorPlanState state = m_container.read(floorPlanProvider);
    const std::optional<FloorPlanModel> plan = state.selectedFloorPlan();
    if ((state.isLoading || floorNeedsFirstLoad(state)) && !plan) {
        m_pages->setCurrentWidget(m_loadingPage);
    } else if (state.error && !plan) {
        m_errorText->setText(*state.error);
        m_pages->setCurrentWidget(m_errorPage);
    } else if (!state.floorPlans.isEmpty() && plan) {
        m_pages->setCurrentWidget(m_floorPage);
        showFloor(state, *plan);
    } else {
        m_pages->setCurrentWidget(m_emptyPlansPage);
    }
    if (m_pages->currentWidget() != m_floorPage) {
        if (m_sheet)
            m_sheet->reject();
        floorScreenDrop(m_detailsPanel);
        m_detailsTableId.reset();
        floorScreenDrop(m_combineBar);
    }
}

void FloorPlanScreen::showFloor(const FloorPlanState &state, const FloorPlanModel &plan)
{
    const bool compact = isCompact();
    showHeader(state, plan, compact);
    showFilterBar(plan, compact);
    showCombineBar();
    showBody(state, plan, compact);
    showDetailsPanel(state, compact);
    showDock(plan, compact);
    refreshSheet();
}

void FloorPlanScreen::showCombineBar()
{
    if (!m_hooks || !m_hooks->combineMode()) {
        floorScreenDrop(m_combineBar);
        return;
    }
    if (m_combineBar)
        return;
    m_combineBar = m_hooks->createCombineBar(m_floorPage);
    if (m_combineBar) {
        m_combineSlot->addWidget(m_combineBar);
        m_combineBar->show();
    }
}

void FloorPlanScreen::showBody(const FloorPlanState &state, const FloorPlanModel &plan,
                               bool compact)
{
    const QList<TableModel> visible = floorVisibleTables(state.tables, m_filters);
    QWidget *shown = nullptr;
    if (state.tables.isEmpty()) {
        m_emptyTitle->setText(floorNoTablesTitle(plan.name()));
        m_emptyText->setText(u"Open Floor Plan Setup to add sections and tables to this plan."_s);
        m_emptyAction->hide();
        m_noTablesSetup->setVisible(bool(m_openSetup));
        shown = m_emptyBody;
    } else if (visible.isEmpty()) {
        m_emptyTitle->setText(u"No tables match your filters"_s);
        m_emptyText->setText(
            u"Try clearing the section, status or search filter to see tables again."_s);
        m_emptyAction->show();
        m_noTablesSetup->hide();
        shown = m_emptyBody;
    } else if (m_viewMode == FloorViewMode::grid) {
        FloorGridView::Data data;
        data.plan = plan;
        data.visibleTables = visible;
        data.allTables = state.tables;
        data.selectedTableId = state.selectedTableId;
        if (m_hooks) {
            data.combineMode = m_hooks->combineMode();
            data.combineSelection = m_hooks->combineSelection();
        }
        data.currencyCode = floorCurrencyCode(m_container.read(selectedRestaurantCurrencyProvider));
        data.now = m_container.read(clockProvider)->now();
        data.bottomSpace = compact ? kFloorGridBottomCompact : kFloorGridBottomWide;
        data.screenWidth = width();
        m_grid->setData(std::move(data));
        shown = m_grid;
    } else {
        showLayoutView(state, plan, visible);
        shown = m_layoutPage;
    }
    // The grid keeps the dock's room inside its scrolled content; the other bodies outside.
    m_bodyRow->setContentsMargins(0, 0, 0,
                                  compact && shown != m_grid ? kFloorGridBottomCompact : 0);
    m_body->setCurrentWidget(shown);
}

void FloorPlanScreen::showLayoutView(const FloorPlanState &state, const FloorPlanModel &plan,
                                     const QList<TableModel> &visible)
{
    m_editBanner->setVisible(m_editMode);
    // A new plan starts with its own zoom and position.
    if (!m_planView || m_planViewPlanId != plan.id()) {
        floorScreenDrop(m_planView);
        FloorPlanView::Actions actions;
        actions.onTableTap = floorScreenToHooks(this, &FloorServiceHooks::onTableTap);
        actions.onTableLongPress =
            floorScreenToHooks(this, &FloorServiceHooks::toggleCombineSelection);
        actions.onTableMoved = [this](const TableModel &table, double x, double y) {
            handleTableMoved(table, x, y);
        };
        actions.onTableResized = [this](const TableModel &table, double width, double height) {
            handleTableResized(table, width, height);
        };
        m_planView =
            new FloorPlanView(*m_container.read(clockProvider), std::move(actions), m_layoutPage);
        m_planView->setObjectName(u"floorPlanView"_s);
        m_planViewPlanId = plan.id();
        m_canvasSlot->addWidget(m_planView);
        m_planView->show();
    }
    m_planView->setLayout(plan.layout());
    m_planView->setTables(visible, state.tables);
    m_planView->setSelectedTableId(state.selectedTableId);
    m_planView->setEditMode(m_editMode);
}

void FloorPlanScreen::showDetailsPanel(const FloorPlanState &state, bool compact)
{
    const std::optional<TableModel> table = state.selectedTable();
    if (compact || !table || !m_hooks) {
        floorScreenDrop(m_detailsPanel);
        m_detailsTableId.reset();
        return;
    }
    // One panel per table id; the panel follows the table's changes itself.
    if (m_detailsPanel && m_detailsTableId == table->id())
        return;
    floorScreenDrop(m_detailsPanel);
    m_detailsPanel = m_hooks->createDetailsPanel(*table, m_floorPage);
    m_detailsTableId = table->id();
    if (m_detailsPanel) {
        m_bodyRow->addWidget(m_detailsPanel);
        m_detailsPanel->show();
    }
}

void FloorPlanScreen::setViewMode(FloorViewMode mode)
{
    // Leaving the layout, and so any switch to the grid, ends editing; the layout opens
    // without it.
    if (mode != m_viewMode || mode == FloorViewMode::grid)
        m_editMode = false;
    m_viewMode = mode;
    rebuild();
}

void FloorPlanScreen::setEditMode(bool on)
{
    m_editMode = on && m_viewMode == FloorViewMode::layout;
    rebuild();
}

void FloorPlanScreen::setSectionFilter(std::optional<QString> sectionId)
{
    m_filters.sectionId = std::move(sectionId);
    rebuild();
}

void FloorPlanScreen::setStatusFilter(std::optional<TableStatus> status)
{
    m_filters.status = status;
    rebuild();
}

void FloorPlanScreen::setSearchText(const QString &text)
{
    m_searchRaw = text;
    m_filters.search = text.trimmed();
    syncSearchFields();
    rebuild();
}

void FloorPlanScreen::clearFilters()
{
    m_filters = FloorFilters();
    m_searchRaw.clear();
    syncSearchFields();
    rebuild();
}

void FloorPlanScreen::choosePlan(const QString &planId)
{
    if (m_hooks)
        m_hooks->clearSelection();
    m_filters.sectionId.reset();
    m_tasks.start(runSelectPlan(planId), u"[FloorPlanScreen] select plan"_s);
    rebuild();
}

QCoro::Task<> FloorPlanScreen::runSelectPlan(QString planId)
{
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    try {
        auto selecting = floor->selectFloorPlan(planId);
        co_await std::move(selecting);
    } catch (...) {
        // Kept in the floor state's error; the floor shown stays.
    }
}

void FloorPlanScreen::refresh()
{
    m_tasks.start(
        [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
            co_await floor->refresh();
        }(m_container.notifier(floorPlanProvider)),
        u"[FloorPlanScreen] refresh"_s);
}

void FloorPlanScreen::retry()
{
    startLoad(u"[FloorPlanScreen] retry"_s);
}

void FloorPlanScreen::startLoad(const QString &label)
{
    m_tasks.start(
        [](std::shared_ptr<FloorPlanNotifier> floor) -> QCoro::Task<> {
            co_await floor->loadFloorPlans();
        }(m_container.notifier(floorPlanProvider)),
        label);
}

void FloorPlanScreen::handleTableMoved(const TableModel &table, double x, double y)
{
    m_tasks.start(runMove(table, x, y, std::nullopt, std::nullopt, false),
                  u"[FloorPlanScreen] move"_s);
}

void FloorPlanScreen::handleTableResized(const TableModel &table, double width, double height)
{
    if (!table.position()) {
        // Nothing to keep the size with: the canvas draws the table as the floor holds it.
        rebuild();
        return;
    }
    m_tasks.start(runMove(table, table.position()->x(), table.position()->y(), width, height, true),
                  u"[FloorPlanScreen] resize"_s);
}

QCoro::Task<> FloorPlanScreen::runMove(TableModel table, double x, double y,
                                       std::optional<double> width, std::optional<double> height,
                                       bool resize)
{
    const QPointer<FloorPlanScreen> self(this);
    const TaskScope::Token open = m_tasks.token();
    const std::shared_ptr<FloorPlanNotifier> floor = m_container.notifier(floorPlanProvider);
    std::exception_ptr failure;
    try {
        auto moving = floor->moveTable(table.id(), x, y, width, height);
        co_await std::move(moving);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure || !open || !self || !m_hooks)
        co_return;
    const QString error = floorFailureText(failure);
    m_hooks->showSnack(resize ? floorResizeFailedText(table.name(), error)
                              : floorMoveFailedText(table.name(), error));
}

} // namespace kelvra

#include "moc_floor_plan_screen.cpp"
