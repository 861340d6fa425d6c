#pragma once
// What the floor plan screen hands to the table actions of service and what it places of
// theirs: a tap, a long press and a section's assign button go in; the side panel, the combine
// bar and the combine marks come out. The screen asks for a rebuild through `onChanged` when
// the combine mode or selection changes.

#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <functional>

class QWidget;

namespace kelvra {

class FloorServiceHooks {
public:
    virtual ~FloorServiceHooks() = default;

    // In combine mode the tap toggles the table; otherwise it selects it and, when the screen
    // is compact, opens the table's sheet.
    virtual void onTableTap(const TableModel &table) = 0;
    // A long press, in any mode: combine mode on, the table in or out of the selection.
    virtual void toggleCombineSelection(const TableModel &table) = 0;
    virtual void showAssignServerDialog(const FloorSectionModel &section) = 0;
    virtual void clearSelection() = 0;
    virtual void showSnack(const QString &text) = 0;

    virtual bool combineMode() const = 0;
    // In the order the tables were chosen.
    virtual QStringList combineSelection() const = 0;

    // The wide layout's side panel for the table (340 wide), made afresh for each table id.
    virtual QWidget *createDetailsPanel(const TableModel &table, QWidget *parent) = 0;
    // The bar shown under the header while combine mode is on.
    virtual QWidget *createCombineBar(QWidget *parent) = 0;

    // Set by the screen: called after the combine mode or selection changed.
    std::function<void()> onChanged;
};

} // namespace kelvra
