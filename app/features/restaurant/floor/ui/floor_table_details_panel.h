#pragma once
// The details of one table as the floor shows them beside the tables (wide screens) or in the
// table's bottom sheet: a header tinted in the status colour, the detail rows, the "Actions"
// block and "Change status…". It keeps no state: what it shows and what each control does are
// given, and a new record means a new panel.

#include "features/restaurant/floor/state/floor_table_actions_model.h"
#include "foundation/state/subscription.h"
#include "ui_common/line_icon.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

LineIcon floorStatusLineIcon(FloorStatusIcon icon);
LineIcon floorActionLineIcon(FloorTableActionKind kind);

struct FloorTableDetailsOptions {
    QList<FloorTableAction> actions;
    // The state shown: a joined table's is its group's table in service; its own without one.
    std::optional<TableStatus> shownStatus;
    QDateTime now;
    std::optional<QString> currency;
    // The sheet has its own way out: no close button there.
    bool inSheet = false;
    // A write of this table is on its way: the actions and the status change are disabled.
    bool busy = false;
    std::function<void(FloorTableActionKind)> onAction;
    std::function<void()> onClose;
    std::function<void()> onChangeStatus;
};

class FloorTableDetailsPanel : public QWidget {
    Q_OBJECT
public:
    FloorTableDetailsPanel(const TableModel &table, FloorTableDetailsOptions options,
                           QWidget *parent = nullptr);

    const QString &tableId() const { return m_tableId; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *statusLabel() const { return m_status; }
    // Null inside the sheet.
    QToolButton *closeButton() const { return m_close; }
    QPushButton *changeStatusButton() const { return m_changeStatus; }
    // Null when the table's state offers no such action.
    QPushButton *actionButton(FloorTableActionKind kind) const;
    // "Label: value" per row, in order.
    QStringList rowTexts() const;
    // The controls' labels and the notes' texts of the "Actions" block, in order.
    QStringList actionTexts() const;

private:
    void addRow(QWidget *host, const FloorDetailRow &row);

    QString m_tableId;
    QLabel *m_name = nullptr;
    QLabel *m_status = nullptr;
    QToolButton *m_close = nullptr;
    QPushButton *m_changeStatus = nullptr;
    QHash<int, QPushButton *> m_actionButtons;
    QStringList m_rowTexts;
    QStringList m_actionTexts;
};

// The details of one table as the floor state holds it now: made anew on every change of the
// state, empty while the shown floor has no table with that id.
class FloorLiveTableDetails : public QWidget {
    Q_OBJECT
public:
    using OptionsFor = std::function<FloorTableDetailsOptions(const TableModel &)>;

    FloorLiveTableDetails(ProviderContainer &container, QString tableId, OptionsFor optionsFor,
                          QWidget *parent = nullptr);
    ~FloorLiveTableDetails() override;

    const QString &tableId() const { return m_tableId; }
    // Null while the table is missing.
    FloorTableDetailsPanel *panel() const { return m_panel; }
    // Made anew from the current state and options.
    void rebuild();

private:
    ProviderContainer &m_container;
    QString m_tableId;
    OptionsFor m_optionsFor;
    QVBoxLayout *m_column = nullptr;
    FloorTableDetailsPanel *m_panel = nullptr;
    Subscription m_watch;
};

// The side panel: the live details 340 wide in a vertical scroll, a thin rule on its left.
QWidget *makeFloorSidePanel(ProviderContainer &container, const QString &tableId,
                            FloorLiveTableDetails::OptionsFor optionsFor, QWidget *parent);

} // namespace kelvra
