#pragma once
// One week of rostered shifts as a grid: a row per staff member, a column per day, each shift
// a coloured block that opens it, and (for editors) "+ Add shift" in every cell. The grid is
// one painted widget over the roster model, however many shifts the week holds; it scrolls
// sideways when the view is narrower than its columns need. It keeps no state of its own and
// is redrawn from what it is given.

#include "features/restaurant/staff/state/weekly_roster_model.h"

#include <QtCore/QDate>
#include <QtCore/QRect>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QScrollArea;

namespace kelvra {

class WeeklyRosterGrid;

class WeeklyRoster : public QWidget {
    Q_OBJECT
public:
    using AddShift = std::function<void(const QDate &day, const QString &staffId)>;
    using OpenShift = std::function<void(const ShiftRecord &shift)>;

    explicit WeeklyRoster(QWidget *parent = nullptr);

    void setRoster(const QDate &weekStart, const QList<RestaurantStaffModel> &staff,
                   const QList<ShiftRecord> &shifts, bool canEdit, const QDate &today);
    void setOnAddShift(AddShift onAdd) { m_onAdd = std::move(onAdd); }
    void setOnOpenShift(OpenShift onOpen) { m_onOpen = std::move(onOpen); }

    const WeeklyRosterModel &model() const;
    bool canEdit() const;
    WeeklyRosterGrid *grid() const { return m_grid; }
    QScrollArea *scrollArea() const { return m_scroll; }

private:
    friend class WeeklyRosterGrid;
    QScrollArea *m_scroll = nullptr;
    WeeklyRosterGrid *m_grid = nullptr;
    AddShift m_onAdd;
    OpenShift m_onOpen;
};

// The painted grid inside the roster's scroll area. Its geometry is public for tests and for
// the keyboard: Left and Right (or Tab) move between blocks and add buttons, Enter opens.
class WeeklyRosterGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int nameColumnWidth = 190;
    static constexpr int dayColumnMinimum = 145;

    explicit WeeklyRosterGrid(WeeklyRoster *roster);

    const WeeklyRosterModel &model() const { return m_model; }
    bool canEdit() const { return m_canEdit; }
    void setRoster(WeeklyRosterModel model, bool canEdit);

    // In grid coordinates; empty when there is no such thing.
    QRect cellRect(int row, int day) const;
    QRect blockRect(int row, int day, int index) const;
    QRect addRect(int row, int day) const;
    int contentHeight() const;
    int minimumGridWidth() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Target {
        int row = -1;
        int day = -1;
        int index = -1; // a block's place in its cell; -1 for the add button
        bool operator==(const Target &) const = default;
    };
    void relayout();
    QList<Target> targets() const;
    std::optional<Target> targetAt(const QPoint &point) const;
    QRect targetRect(const Target &target) const;
    void activate(const Target &target);
    bool moveFocus(int step);
    int dayColumnWidth() const;
    int columnLeft(int day) const;
    int blockHeight() const;

    WeeklyRoster *m_roster;
    WeeklyRosterModel m_model;
    bool m_canEdit = false;
    QList<int> m_rowTops;
    QList<int> m_rowHeights;
    std::optional<Target> m_pressed;
    std::optional<Target> m_hovered;
    std::optional<Target> m_focused;
};

} // namespace kelvra
