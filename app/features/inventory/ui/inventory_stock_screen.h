#pragma once
// The stock destination: the levels of the working location (or of every location) as a
// sortable table on wide windows and a list on narrow ones, filtered by view and search, with
// the column chooser and the server-made export; beside it the adjustment history, page by
// page. The tab, view and columns are the workspace's, so they outlive the screen; the search
// and sort belong to the tab and start afresh each time it is made.

#include "data/models/inventory_adjustment_model.h"
#include "features/inventory/state/inventory_levels_model.h"
#include "features/inventory/state/inventory_overview_model.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "foundation/state/provider_container.h"
#include "ui_common/pooled_list_view.h"

#include <QtWidgets/QWidget>

#include <chrono>

class QAbstractButton;
class QLineEdit;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QStyledItemDelegate;
class QTableView;
class QLabel;
class QToolButton;

namespace kelvra {

class KeyedHost;
class ListingExportButton;
class Router;
class LevelsTableModel;
class LevelsListModel;

inline constexpr int kInventoryTableBreakpoint = 900;

// The narrow list: a widget per row in view, each with the product's round photo.
class LevelsList final : public PooledListView {
    Q_OBJECT
public:
    LevelsList(LevelsListModel *model, QWidget *parent = nullptr);

    using PooledListView::model;
    // A tap on a row, as its index among the rows shown; none makes rows inert.
    void setOnTap(std::function<void(int)> onTap);
    // Its "View batches (FEFO)" button.
    void setOnBatches(std::function<void(int)> onBatches);

protected:
    QWidget *createTile(int row) override;
    void bindTile(QWidget *tile, int row) override;

private:
    LevelsListModel *m_levels;
    std::function<void(int)> m_onTap;
    std::function<void(int)> m_onBatches;
};

class InventoryLevelsTab : public QWidget {
    Q_OBJECT
public:
    // `router` opens a batch's page from a variant's batches; none opens nothing.
    explicit InventoryLevelsTab(ProviderContainer &container, QWidget *parent = nullptr,
                                Router *router = nullptr);
    ~InventoryLevelsTab() override;

    QLineEdit *searchField() const { return m_search; }
    QPushButton *lowStockChip() const { return m_lowStock; }
    QPushButton *outOfStockChip() const { return m_outOfStock; }
    QToolButton *columnsButton() const { return m_columnsButton; }
    QMenu *columnsMenu() const { return m_columnsMenu; }
    ListingExportButton *exportButton() const { return m_export; }
    QTableView *table() const { return m_table; }
    LevelsList *list() const { return m_list; }
    QLabel *messageLabel() const { return m_message; }
    // Table or list shown (else loading, a failure or no match).
    bool isTableShown() const;
    bool isListShown() const;
    // The rows shown, as indices into the loaded levels, in the order shown.
    const QList<qsizetype> &shownRows() const { return m_shown; }
    const InventoryLevelsModel &levels() const { return m_model; }
    InventoryStockColumn sortColumn() const { return m_sortColumn; }
    bool isAscending() const { return m_ascending; }
    // Writes need the write right and a working location (never on all locations).
    bool writesAllowed() const;
    // As a tap on the header of the visible column at `section`.
    void tapHeader(int section);
    // The adjustment sheet of the shown row at `row` (none without the write right or a
    // working location), and the variant batches dialog of its variant.
    QWidget *openAdjustSheet(int row);
    QWidget *openVariantBatches(int row);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void readLevels();
    void showRows();
    void columnsChanged();
    void viewChanged();
    void fitSearchWidth();
    QCoro::Task<ReportExportBytes> exportFile(QString format);

    ProviderContainer &m_container;
    Router *m_router = nullptr;
    InventoryLevelsModel m_model;
    QString m_searchText;
    InventoryStockColumn m_sortColumn = InventoryStockColumn::product;
    bool m_ascending = true;
    QList<qsizetype> m_shown;
    std::optional<QString> m_settledFor; // the location whose levels were last settled
    bool m_hasSettled = false;
    bool m_ready = false; // the model holds the levels to show

    QLineEdit *m_search = nullptr;
    QPushButton *m_lowStock = nullptr;
    QPushButton *m_outOfStock = nullptr;
    QToolButton *m_columnsButton = nullptr;
    QMenu *m_columnsMenu = nullptr;
    ListingExportButton *m_export = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QTableView *m_table = nullptr;
    LevelsList *m_list = nullptr;
    LevelsTableModel *m_tableModel = nullptr;
    LevelsListModel *m_listModel = nullptr;
    QStyledItemDelegate *m_actionDelegate = nullptr;

    Subscription m_levelsWatch;
    Subscription m_catalogueWatch;
    Subscription m_viewWatch;
    Subscription m_columnsWatch;
    Subscription m_rightsWatch;
    Subscription m_locationWatch;
};

// One adjustment of the history: its title, two lines of movement and who, and its time; a
// tap runs `onTap`.
QWidget *inventoryAdjustmentRow(QWidget *parent, const InventoryAdjustment &adjustment,
                                std::function<void()> onTap);
// Shows `adjustment` in a row the function above made, tapped to `onTap`; false for any other
// widget.
bool refillInventoryAdjustmentRow(QWidget *row, const InventoryAdjustment &adjustment,
                                  std::function<void()> onTap);

// The time a turn of the event loop gives to making adjustment rows: with the layout and drawing
// that follow, a turn stays well under a frame.
inline constexpr std::chrono::milliseconds kAdjustmentRowsTurnBudget{4};

class InventoryAdjustmentsTab : public QWidget {
    Q_OBJECT
public:
    explicit InventoryAdjustmentsTab(ProviderContainer &container, QWidget *parent = nullptr);

    InventoryPagedList<InventoryAdjustment> *list() const { return m_list; }
    // The detail of one adjustment, shown as a dialog.
    static QDialog *makeDetailDialog(const InventoryAdjustment &adjustment, QWidget *parent);

private:
    ProviderContainer &m_container;
    InventoryPagedList<InventoryAdjustment> *m_list = nullptr;
    Subscription m_locationWatch;
};

class InventoryStockScreen : public QWidget {
    Q_OBJECT
public:
    // `router` opens a batch's page; none opens nothing.
    explicit InventoryStockScreen(ProviderContainer &container, QWidget *parent = nullptr,
                                  Router *router = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The page of the tab shown: an InventoryLevelsTab, InventoryBatchesTab or
    // InventoryAdjustmentsTab.
    QWidget *currentTab() const;
    // Tab index of the workspace (0 levels, 1 batches, 2 adjustments) at each tab bar position.
    const QList<int> &tabIndices() const { return m_tabIndices; }
    void refresh();

private:
    void followTab();

    ProviderContainer &m_container;
    Router *m_router = nullptr;
    QTabBar *m_tabs = nullptr;
    QToolButton *m_refresh = nullptr;
    KeyedHost *m_host = nullptr;
    QList<int> m_tabIndices;
    Subscription m_tabWatch;
};

} // namespace kelvra
