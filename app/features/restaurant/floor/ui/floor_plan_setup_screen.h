#pragma once
// "Floor Plan Setup": the manager's page for the restaurant's floor plans, their sections and
// their tables. From 900 px of width a rail of plans beside the active plan's "Sections" and
// "Tables" tabs; narrower three tabs "Plans", "Sections", "Tables" under a plan drop-down.
// Every write goes straight to the restaurant backend; the page reloads after each one that
// succeeds and the live floor reloads after each one.

#include "data/models/restaurant/floor_plan_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class FloorPlanEditorController;
class FloorPlanTablesPane;
class ProgressRing;
class ProviderContainer;

// The "Sections" tab: the plan's sections as cards in up to three columns.
class FloorPlanSectionsPane final : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(std::optional<FloorSectionModel>)> openSection;
        std::function<void(FloorSectionModel)> remove;
    };
    FloorPlanSectionsPane(FloorPlanEditorController &controller, Actions actions,
                          QWidget *parent = nullptr);
    void render();

    QString emptyTitle() const;
    int columns() const { return m_columns; }
    const QList<QWidget *> &cards() const { return m_cards; }
    QPushButton *newSectionButton() const { return m_newSection; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *sectionCard(const FloorSectionModel &section, QWidget *parent);
    void placeFloatingButton();

    FloorPlanEditorController &m_controller;
    Actions m_actions;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_column = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QList<QWidget *> m_cards;
    QPushButton *m_newSection = nullptr;
    int m_columns = 1;
};

class FloorPlanSetupScreen final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 900;

    explicit FloorPlanSetupScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~FloorPlanSetupScreen() override;

    FloorPlanEditorController &controller() const { return *m_controller; }
    bool isWide() const;

    QToolButton *refreshButton() const { return m_refresh; }
    QWidget *errorBanner() const { return m_banner; }
    QLabel *errorText() const { return m_bannerText; }
    QToolButton *errorClose() const { return m_bannerClose; }
    // The parts of the layout shown now.
    FloorPlanTablesPane *tablesPane() const;
    FloorPlanSectionsPane *sectionsPane() const;
    // Plan tiles in plans order, of the rail (wide) or the plans tab (narrow).
    QList<QWidget *> planTiles() const;
    QString plansEmptyTitle() const;
    // Wide only: the tabs over the right pane and its "Select a floor plan" state.
    QTabBar *rightTabs() const { return m_rightTabs; }
    QWidget *rightEmpty() const { return m_rightEmpty; }
    QLabel *planHeaderName() const { return m_headerName; }
    // Narrow only.
    QTabBar *narrowTabs() const { return m_narrowTabs; }
    QComboBox *planChoice() const { return m_planChoice; }

    // The page's flows; the panes and menus open them, and tests drive them.
    void openPlanDialog(std::optional<FloorPlanModel> existing = std::nullopt);
    void deletePlan(FloorPlanModel plan);
    void openSectionDialog(std::optional<FloorSectionModel> existing = std::nullopt);
    void deleteSection(FloorSectionModel section);
    void openTableDialog(std::optional<TableModel> existing = std::nullopt);
    void deleteTable(TableModel table);
    void duplicateTable(TableModel table);
    void openBulkAdd();

    const TaskScope &tasks() const { return m_tasks; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void chooseLayout();
    void renderPlans(QVBoxLayout *into, bool onCards, QList<QWidget *> &tiles, QLabel *&empty);
    QWidget *planTile(const FloorPlanModel &plan, bool onCard, QWidget *parent);
    void renderHeader();
    void renderPlanChoice();
    QCoro::Task<> confirmAndDeletePlan(FloorPlanModel plan);
    QCoro::Task<> confirmAndDeleteSection(FloorSectionModel section);
    QCoro::Task<> confirmAndDeleteTable(TableModel table);

    ProviderContainer &m_container;
    std::unique_ptr<FloorPlanEditorController> m_controller;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QWidget *m_banner = nullptr;
    QLabel *m_bannerText = nullptr;
    QToolButton *m_bannerClose = nullptr;
    QStackedWidget *m_layouts = nullptr;
    // Wide.
    QWidget *m_wide = nullptr;
    QVBoxLayout *m_railList = nullptr;
    QList<QWidget *> m_railTiles;
    QLabel *m_railEmpty = nullptr;
    QStackedWidget *m_right = nullptr;
    QWidget *m_rightEmpty = nullptr;
    QWidget *m_rightContent = nullptr;
    QLabel *m_headerName = nullptr;
    QWidget *m_headerStats = nullptr;
    QTabBar *m_rightTabs = nullptr;
    QStackedWidget *m_rightPages = nullptr;
    FloorPlanSectionsPane *m_wideSections = nullptr;
    FloorPlanTablesPane *m_wideTables = nullptr;
    // Narrow.
    QWidget *m_narrow = nullptr;
    QWidget *m_planChoiceRow = nullptr;
    QComboBox *m_planChoice = nullptr;
    QTabBar *m_narrowTabs = nullptr;
    QStackedWidget *m_narrowPages = nullptr;
    QVBoxLayout *m_plansTabList = nullptr;
    QList<QWidget *> m_plansTabTiles;
    QLabel *m_plansTabEmpty = nullptr;
    QPushButton *m_plansTabNew = nullptr;
    QWidget *m_plansTab = nullptr;
    FloorPlanSectionsPane *m_narrowSections = nullptr;
    FloorPlanTablesPane *m_narrowTables = nullptr;
    bool m_started = false;
    TaskScope m_tasks;
};

} // namespace kelvra
