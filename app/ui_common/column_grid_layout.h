#pragma once
// Equal columns whose count follows the layout's own width: a table of (least width, columns)
// pairs, widest first, picks the count; under the last entry one column. Each row is as high as
// its tallest item, or a fixed height when one is given.

#include <QtCore/QList>
#include <QtWidgets/QLayout>

#include <utility>

namespace kelvra {

struct ColumnBreakpoint {
    int minWidth = 0;
    int columns = 1;
};

class ColumnGridLayout : public QLayout {
public:
    ColumnGridLayout(QList<ColumnBreakpoint> breakpoints, int gap, int rowHeight = 0,
                     QWidget *parent = nullptr);
    ~ColumnGridLayout() override;

    // The column count at a width of the whole layout, margins included.
    int columnsFor(int width) const;
    // New breakpoints (a text scale that changed, say); lays the items out again.
    void setBreakpoints(QList<ColumnBreakpoint> breakpoints);
    // Space between rows when it differs from the gap between columns.
    void setRowGap(int gap);

    void addItem(QLayoutItem *item) override;
    int count() const override { return int(m_items.size()); }
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize minimumSize() const override;
    QSize sizeHint() const override;
    void setGeometry(const QRect &rect) override;

private:
    int arrange(const QRect &rect, bool apply) const;

    QList<ColumnBreakpoint> m_breakpoints;
    QList<QLayoutItem *> m_items;
    int m_gap;
    int m_rowGap = -1;
    int m_rowHeight;
};

} // namespace kelvra
