#pragma once
// The "Tables" tab of the floor plan setup page: a search and section chips over the plan's
// tables grouped by section, each row with its shape, status, capacity and a menu, and the
// floating "New Table" and bulk add buttons. It shows the editor state and leaves every write
// to the page's actions.

#include "data/models/restaurant/floor_plan_model.h"
#include "ui_common/line_icon.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class FloorPlanEditorController;

struct FloorTablesPaneActions {
    // The table dialog; none for a new table.
    std::function<void(std::optional<TableModel>)> openTable;
    std::function<void(TableModel)> duplicate;
    std::function<void(TableModel)> remove;
    std::function<void()> bulkAdd;
};

class FloorPlanTablesPane final : public QWidget {
    Q_OBJECT
public:
    FloorPlanTablesPane(FloorPlanEditorController &controller, FloorTablesPaneActions actions,
                        QWidget *parent = nullptr);

    // Draws the controller's state again.
    void render();

    QLineEdit *searchField() const { return m_search; }
    QToolButton *searchClear() const { return m_searchClear; }
    // "All" first, then one per section.
    const QList<QPushButton *> &filterChips() const { return m_chips; }
    QPushButton *newTableButton() const { return m_newTable; }
    QToolButton *bulkAddButton() const { return m_bulkAdd; }
    // The shown empty state's title, or empty while the list shows.
    QString emptyTitle() const;
    // Group headers' names and the row cards in the order shown.
    QStringList groupNames() const;
    const QList<QWidget *> &rows() const { return m_rows; }
    // A row's menu button (Edit, Duplicate, Delete).
    QToolButton *rowMenu(const QString &tableId) const;
    QWidget *row(const QString &tableId) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void renderChips();
    void renderList();
    void placeFloatingButtons();
    QWidget *tableRow(const TableModel &table, const FloorSectionModel &section,
                      const QColor &sectionColor, QWidget *parent);

    FloorPlanEditorController &m_controller;
    FloorTablesPaneActions m_actions;
    QWidget *m_toolbar = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchClear = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<QPushButton *> m_chips;
    QScrollArea *m_listScroll = nullptr;
    QWidget *m_list = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QList<QLabel *> m_groupTitles;
    QList<QWidget *> m_rows;
    QWidget *m_floating = nullptr;
    QPushButton *m_newTable = nullptr;
    QToolButton *m_bulkAdd = nullptr;
};

// The editor's empty state: a large icon, the title, the message and, with a label and an
// action, a filled button.
QWidget *floorEditorEmptyState(LineIcon icon, const QString &title, const QString &message,
                               QWidget *parent, const QString &actionLabel = {},
                               std::function<void()> onAction = {});
// A short bold label in `color` on that colour at 15 % with a 50 % border.
QLabel *floorEditorPill(const QString &text, const QColor &color, QWidget *parent);
// A small icon in the outline colour and a small text.
QWidget *floorEditorStat(LineIcon icon, const QString &text, QWidget *parent);

} // namespace kelvra
