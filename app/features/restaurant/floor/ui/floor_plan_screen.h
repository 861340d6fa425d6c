#pragma once
// The restaurant's floor page: the selected plan's tables as cards by section or as the plan's
// layout, with the floor figures, filters by section, status and text, the plan switch and
// layout editing by drag and resize. Wide (1000 px of its own width and more) it has a full
// header, a filter bar and the table side panel; narrower a one-line header with removable
// filter chips and a floating dock with sheets for the filters and the search. Everything it
// shows comes from the floor state and is drawn again on each change; the table actions
// (taps, long presses, the side panel, the combine bar, snacks) are the hooks'.

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QAction;
class QComboBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ClockTimer;
class FloorFiltersSheetContent;
class FloorGridView;
class FloorPlanView;
class FloorServiceHooks;
class ProgressRing;
class ProviderContainer;
class Router;
struct FloorPlanState;

class FloorPlanScreen : public QWidget {
    Q_OBJECT
public:
    // `isCompact` tells the hooks which form the screen has now.
    using HooksFactory = std::function<std::unique_ptr<FloorServiceHooks>(
        QWidget *screen, std::function<bool()> isCompact)>;

    static constexpr std::chrono::seconds kRefreshPeriod{30};

    FloorPlanScreen(ProviderContainer &container, Router *router, HooksFactory hooks,
                    QWidget *parent = nullptr);
    ~FloorPlanScreen() override;

    bool isCompact() const;
    // Offers "Floor plan setup" (header button, overflow entry and the empty states' buttons);
    // without it none of them shows.
    void setOpenSetup(std::function<void()> openSetup);
    QToolButton *setupButton() const { return m_setupButton; }
    FloorViewMode viewMode() const { return m_viewMode; }
    bool isEditMode() const { return m_editMode; }
    const FloorFilters &filters() const { return m_filters; }
    FloorServiceHooks *hooks() const { return m_hooks.get(); }

    // The parts a test or the hooks look at; a part not shown now may be null or hidden.
    QWidget *loadingPage() const { return m_loadingPage; }
    QWidget *errorPage() const { return m_errorPage; }
    QWidget *emptyPlansPage() const { return m_emptyPlansPage; }
    QWidget *floorPage() const { return m_floorPage; }
    QLineEdit *searchField() const { return m_search; }
    FloorGridView *gridView() const { return m_grid; }
    FloorPlanView *planView() const { return m_planView; }
    QWidget *detailsPanel() const { return m_detailsPanel; }
    QWidget *combineBar() const { return m_combineBar; }
    // The open filters or search sheet, if any.
    BottomSheet *openSheet() const { return m_sheet; }

    // What the controls do, for the dock's menu and the tests.
    void setViewMode(FloorViewMode mode);
    void setEditMode(bool on);
    void setSectionFilter(std::optional<QString> sectionId);
    void setStatusFilter(std::optional<TableStatus> status);
    void setSearchText(const QString &text);
    void clearFilters();
    void choosePlan(const QString &planId);
    void refresh();
    void retry();
    void openFiltersSheet();
    void openSearchSheet();
    // What the canvas reports when a drag or a resize ends: saved through the floor state,
    // which shows it at once; a refusal says so in a snack. A resize keeps the stored place,
    // so a table without one is not resized.
    void handleTableMoved(const TableModel &table, double x, double y);
    void handleTableResized(const TableModel &table, double width, double height);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildPages();
    void buildFloorPage();
    // The headers and the filter bar, at the top of the floor page's column; the dock over it.
    void buildControls(QVBoxLayout *column);
    void buildDock();
    // The colours the theme gives, set again when it changes.
    void restyle();
    void restyleControls();
    void runOpenSetup();
    void startLoad(const QString &label);
    void onStateChanged();
    void rebuild();
    void rebuildOnce();
    void showFloor(const FloorPlanState &state, const FloorPlanModel &plan);
    void showHeader(const FloorPlanState &state, const FloorPlanModel &plan, bool compact);
    void showPlanSelector(QHBoxLayout *slot, QWidget *&current, const FloorPlanState &state,
                          const QString &objectName);
    void showFilterBar(const FloorPlanModel &plan, bool compact);
    void showCompactChips(const FloorPlanModel &plan);
    void showCombineBar();
    void showBody(const FloorPlanState &state, const FloorPlanModel &plan, bool compact);
    void showLayoutView(const FloorPlanState &state, const FloorPlanModel &plan,
                        const QList<TableModel> &visible);
    void showDetailsPanel(const FloorPlanState &state, bool compact);
    void showDock(const FloorPlanModel &plan, bool compact);
    void placeDock();
    void refreshSheet();
    void syncSearchFields();
    // A search field, in the header or a sheet, sets the search as typed and clears it.
    void followSearchField(QLineEdit *field);
    // Closes the sheet open before it.
    BottomSheet *newSheet(const QString &objectName);

    QCoro::Task<> runMove(TableModel table, double x, double y, std::optional<double> width,
                          std::optional<double> height, bool resize);
    QCoro::Task<> runSelectPlan(QString planId);

    ProviderContainer &m_container;
    Router *m_router = nullptr;
    std::unique_ptr<FloorServiceHooks> m_hooks;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    std::unique_ptr<ClockTimer> m_refreshTimer;

    FloorFilters m_filters;
    // The search input as typed; the filter holds it trimmed.
    QString m_searchRaw;
    FloorViewMode m_viewMode = FloorViewMode::grid;
    bool m_editMode = false;
    bool m_lastCompact = false;
    bool m_lastSectionWide = false;
    bool m_rebuilding = false;
    // A load of a holder that has read nothing is on its way.
    bool m_loadQueued = false;
    bool m_rebuildAgain = false;

    QStackedWidget *m_pages = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_emptyPlansPage = nullptr;
    QWidget *m_floorPage = nullptr;
    QPushButton *m_retryButton = nullptr;
    std::function<void()> m_openSetup;
    QToolButton *m_setupButton = nullptr;
    QPushButton *m_noPlansSetup = nullptr;
    QPushButton *m_noTablesSetup = nullptr;
    QFrame *m_legendBar = nullptr;

    // Header, wide form.
    QWidget *m_wideHeader = nullptr;
    QHBoxLayout *m_widePlanSlot = nullptr;
    QWidget *m_widePlanSelector = nullptr;
    QPushButton *m_gridToggle = nullptr;
    QPushButton *m_layoutToggle = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_searchClear = nullptr;
    ProgressRing *m_wideLoading = nullptr;
    QPushButton *m_editButton = nullptr;
    QToolButton *m_refreshButton = nullptr;
    QHBoxLayout *m_statRow = nullptr;
    // Header, compact form.
    QWidget *m_compactHeader = nullptr;
    QLabel *m_compactText = nullptr;
    ProgressRing *m_compactLoading = nullptr;
    QWidget *m_compactChips = nullptr;
    QHBoxLayout *m_compactChipRow = nullptr;
    // Filter bar (wide).
    QWidget *m_filterBar = nullptr;
    QHBoxLayout *m_filterRow = nullptr;
    // Combine bar slot.
    QVBoxLayout *m_combineSlot = nullptr;
    QPointer<QWidget> m_combineBar;
    // Body and side panel.
    QHBoxLayout *m_bodyRow = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_emptyBody = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QPushButton *m_emptyAction = nullptr;
    FloorGridView *m_grid = nullptr;
    QWidget *m_layoutPage = nullptr;
    QFrame *m_editBanner = nullptr;
    QVBoxLayout *m_canvasSlot = nullptr;
    FloorPlanView *m_planView = nullptr;
    QString m_planViewPlanId;
    QPointer<QWidget> m_detailsPanel;
    std::optional<QString> m_detailsTableId;
    // Dock (compact).
    QFrame *m_dock = nullptr;
    QHBoxLayout *m_dockPlanSlot = nullptr;
    QWidget *m_dockPlanSelector = nullptr;
    QToolButton *m_viewSwitch = nullptr;
    QToolButton *m_filterButton = nullptr;
    QLabel *m_filterBadge = nullptr;
    QToolButton *m_moreButton = nullptr;

    QPointer<BottomSheet> m_sheet;
    QPointer<FloorFiltersSheetContent> m_filtersContent;
    QList<QPointer<QLineEdit>> m_sheetSearchFields;
    ThemeRedraw m_themeRedraw{this, [this] {
                                  restyle();
                                  rebuild();
                                  m_themeRedraw.drawn();
                              }};
};

} // namespace kelvra
