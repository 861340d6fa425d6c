#pragma once
// Table actions that only remember what the floor screen handed them: taps, long presses,
// assign requests, selection clears and snacks. A long press turns combine mode on and toggles
// the table, as the real ones do; the side panel and the combine bar are plain labels.

#include "features/restaurant/floor/ui/floor_service_hooks.h"

#include <QtWidgets/QLabel>

#include <functional>

namespace kelvra::test {

class RecordingFloorHooks : public FloorServiceHooks {
public:
    void onTableTap(const TableModel &table) override { taps << table.id(); }
    void toggleCombineSelection(const TableModel &table) override
    {
        longPresses << table.id();
        combine = true;
        if (!selection.removeOne(table.id()))
            selection << table.id();
        if (onChanged)
            onChanged();
    }
    void showAssignServerDialog(const FloorSectionModel &section) override
    {
        assigns << section.id();
    }
    void clearSelection() override
    {
        ++clears;
        if (onClear)
            onClear();
    }
    void showSnack(const QString &text) override { snacks << text; }

    bool combineMode() const override { return combine; }
    QStringList combineSelection() const override { return selection; }

    QWidget *createDetailsPanel(const TableModel &table, QWidget *parent) override
    {
        panelsFor << table.id();
        auto *panel = new QLabel(QStringLiteral("Details of ") + table.name(), parent);
        panel->setObjectName(QStringLiteral("fakeDetailsPanel"));
        panel->setTextFormat(Qt::PlainText);
        panel->setFixedWidth(340);
        return panel;
    }
    QWidget *createCombineBar(QWidget *parent) override
    {
        ++barsMade;
        auto *bar =
            new QLabel(QString::number(selection.size()) + QStringLiteral(" selected"), parent);
        bar->setObjectName(QStringLiteral("fakeCombineBar"));
        return bar;
    }

    void exitCombine()
    {
        combine = false;
        selection.clear();
        if (onChanged)
            onChanged();
    }

    QStringList taps;
    QStringList longPresses;
    QStringList assigns;
    QStringList snacks;
    QStringList panelsFor;
    int clears = 0;
    int barsMade = 0;
    bool combine = false;
    QStringList selection;
    std::function<void()> onClear;
};

} // namespace kelvra::test
