#pragma once
// The table actions of service on the floor screen: a tap selects a table (and, on a compact
// screen, opens its bottom sheet), the details panel and sheet list what the table's state
// allows, and each action runs through the floor state holder or the order and reservation
// calls, reporting its outcome in a snack bar over the screen. It also keeps the combine
// selection. What a table offers is floor_table_actions_model's; this class carries it out.
//
// Results that arrive after the screen (or this object) is gone are dropped. Entries whose
// screen this build lacks (the order entry, the reservation booking) are not offered.

#include "features/restaurant/floor/state/floor_table_actions_model.h"
#include "features/restaurant/floor/ui/floor_service_hooks.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QObject>
#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

class QWidget;

namespace kelvra {

class BottomSheet;
class FloorOrderActions;
class FloorLiveTableDetails;
class ProviderContainer;
class Router;
struct FloorTableDetailsOptions;

class FloorServiceActions : public QObject, public FloorServiceHooks {
    Q_OBJECT
public:
    // `screen` is the floor screen: the parent of dialogs, sheets and messages, and what must
    // still be there for a result to be shown. `isCompact` tells whether it is below 1000 wide.
    // `router` may be null (no order entry is opened then).
    FloorServiceActions(ProviderContainer &container, Router *router, QWidget *screen,
                        std::function<bool()> isCompact);
    ~FloorServiceActions() override;

    void onTableTap(const TableModel &table) override;
    void toggleCombineSelection(const TableModel &table) override;
    void showAssignServerDialog(const FloorSectionModel &section) override;
    void clearSelection() override;
    void showSnack(const QString &text) override;
    bool combineMode() const override { return m_combine.isActive(); }
    QStringList combineSelection() const override { return m_combine.ids(); }
    QWidget *createDetailsPanel(const TableModel &table, QWidget *parent) override;
    QWidget *createCombineBar(QWidget *parent) override;

    // What this build lets the actions reach.
    FloorActionReach reach() const;
    // The table's sheet while it is open.
    BottomSheet *tableSheet() const { return m_sheet; }
    FloorLiveTableDetails *sheetDetails() const;

    void showTableBottomSheet(const QString &tableId);
    // What an action control does, for the table as the panel showed it.
    void runAction(FloorTableActionKind kind, const TableModel &table);
    void showStatusDialog(const TableModel &table);
    void openSeatDialog(const TableModel &table);
    // The booking dialog; afterwards the floor is refreshed and a booking made announced.
    void openBooking(const TableModel &table);
    void openTransferDialog(const TableModel &table);
    void openTableOrder(const TableModel &table);
    void startCombineFrom(const TableModel &table);
    void exitCombineMode();
    void confirmCombineTables();
    void splitCombined(const TableModel &table);

    // Actions still running; tests wait for it to fall to zero.
    const TaskScope &tasks() const { return m_tasks; }

private:
    FloorTableDetailsOptions panelOptions(const TableModel &table, bool inSheet);
    void closeSheet();
    void combineChanged();
    void start(QCoro::Task<> task, const char *origin);
    // Awaits the action; says `successText`, or "Something went wrong: " and the failure's
    // text, while the screen is there.
    QCoro::Task<> run(QString busyKey, std::function<QCoro::Task<>()> action, QString successText);
    // The open panels and sheet rebuilt, so their actions follow the busy set.
    void refreshPanels();
    QCoro::Task<> statusFlow(TableModel table);
    QCoro::Task<> seatFlow(TableModel table);
    QCoro::Task<> transferFlow(TableModel table);
    QCoro::Task<> assignFlow(FloorSectionModel section);
    QCoro::Task<> combineFlow();
    QCoro::Task<> splitFlow(TableModel table);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QPointer<QWidget> m_screen;
    std::function<bool()> m_isCompact;
    FloorCombineSelection m_combine;
    QPointer<BottomSheet> m_sheet;
    std::shared_ptr<FloorOrderActions> m_orders;
    // Tables (and "section:" + id, "combine") whose write is on its way.
    QSet<QString> m_busy;
    TaskScope m_tasks;
};

} // namespace kelvra
