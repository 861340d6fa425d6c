#pragma once
// The floor as cards: the visible tables grouped under a header row per section of the plan
// (then "Unassigned"), each card painted with its name, status, seats, seated time, server
// and running total. The screen hands it everything on every change; the view keeps the cards
// and header rows of what did not change (a card repaints only when its content changed), and
// taps, long presses and the assign buttons go back through its actions.

#include "data/models/restaurant/floor_plan_model.h"
#include "features/restaurant/floor/state/floor_plan_screen_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QAbstractButton;
class QLabel;

namespace kelvra {

class Clock;

// One table, painted; a tap, a right click or a 500 ms press are its only inputs.
class FloorTableCard : public QWidget {
    Q_OBJECT
public:
    FloorTableCard(Clock *clock, QWidget *parent);

    void setContent(TableModel table, FloorTableCardContent content);
    const TableModel &table() const { return m_table; }
    const FloorTableCardContent &content() const { return m_content; }

Q_SIGNALS:
    void tapped(const kelvra::TableModel &table);
    void longPressed(const kelvra::TableModel &table);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    TableModel m_table;
    FloorTableCardContent m_content;
    bool m_pressed = false;
};

// A group's header: colour bar, name, count pill and, for a real section, its server and the
// assign control.
class FloorSectionHeaderRow : public QWidget {
    Q_OBJECT
public:
    FloorSectionHeaderRow(const std::optional<FloorSectionModel> &section, int tableCount,
                          const std::optional<QString> &serverName, bool wide,
                          std::function<void(const FloorSectionModel &)> onAssign, QWidget *parent);

    QLabel *nameLabel() const { return m_name; }
    QLabel *countPill() const { return m_count; }
    // Null without a server or when narrow.
    QLabel *serverLabel() const { return m_server; }
    // The text button when wide, the icon button when narrow; null for "Unassigned".
    QAbstractButton *assignButton() const { return m_assign; }

private:
    QLabel *m_name = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_server = nullptr;
    QAbstractButton *m_assign = nullptr;
};

class FloorGridView : public QScrollArea {
    Q_OBJECT
public:
    struct Actions {
        std::function<void(const TableModel &)> onTableTap;
        std::function<void(const TableModel &)> onTableLongPress;
        std::function<void(const FloorSectionModel &)> onAssignServer;
    };

    struct Data {
        FloorPlanModel plan;
        // The tables that pass the screen's filters, in the floor's order.
        QList<TableModel> visibleTables;
        // Every table of the floor, for the sections' servers and a joined table's state.
        QList<TableModel> allTables;
        std::optional<QString> selectedTableId;
        bool combineMode = false;
        QStringList combineSelection;
        QString currencyCode;
        QDateTime now;
        int bottomSpace = kFloorGridBottomWide;
        // The screen's width decides the header rows' form.
        int screenWidth = 0;
    };

    FloorGridView(Clock *clock, Actions actions, QWidget *parent = nullptr);
    ~FloorGridView() override;

    void setData(Data data);

    int columns() const { return m_columns; }
    int cardHeight() const;
    // The text scale: the font's size against the 14-pixel body text.
    double textScale() const;
    QList<FloorSectionHeaderRow *> headerRows() const { return m_headers; }
    QList<FloorTableCard *> cards() const { return m_cards; }
    FloorTableCard *card(const QString &tableId) const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a header row was made from: an equal one is kept.
    struct HeaderShown {
        std::optional<FloorSectionModel> section;
        int tableCount = 0;
        std::optional<QString> serverName;
        bool wide = false;
        bool operator==(const HeaderShown &) const = default;
    };

    void rebuild();
    void place();

    Clock *m_clock;
    Actions m_actions;
    Data m_data;
    QWidget *m_canvas = nullptr;
    QList<FloorSectionHeaderRow *> m_headers;
    QList<HeaderShown> m_headersShown;
    // Per header, the cards under it.
    QList<QList<FloorTableCard *>> m_groups;
    QList<FloorTableCard *> m_cards;
    int m_columns = 1;
};

} // namespace kelvra
