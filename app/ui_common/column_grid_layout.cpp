#include "ui_common/column_grid_layout.h"

#include <QtWidgets/QWidget>

#include <algorithm>

namespace kelvra {

ColumnGridLayout::ColumnGridLayout(QList<ColumnBreakpoint> breakpoints, int gap, int rowHeight,
                                   QWidget *parent)
    : QLayout(parent)
    , m_breakpoints(std::move(breakpoints))
    , m_gap(gap)
    , m_rowHeight(rowHeight)
{
    setContentsMargins(0, 0, 0, 0);
}

ColumnGridLayout::~ColumnGridLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

int ColumnGridLayout::columnsFor(int width) const
{
    for (const ColumnBreakpoint &breakpoint : m_breakpoints) {
        if (width >= breakpoint.minWidth)
            return std::max(1, breakpoint.columns);
    }
    return 1;
}

void ColumnGridLayout::setBreakpoints(QList<ColumnBreakpoint> breakpoints)
{
    m_breakpoints = std::move(breakpoints);
    invalidate();
}

void ColumnGridLayout::setRowGap(int gap)
{
    m_rowGap = gap;
    invalidate();
}

void ColumnGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
    invalidate();
}

QLayoutItem *ColumnGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items[index] : nullptr;
}

QLayoutItem *ColumnGridLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    invalidate();
    return m_items.takeAt(index);
}

int ColumnGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize ColumnGridLayout::minimumSize() const
{
    // One column of the narrowest the items allow: more columns only come with more width.
    int width = 0;
    for (const QLayoutItem *item : m_items)
        width = std::max(width, item->minimumSize().width());
    const QMargins margins = contentsMargins();
    return QSize(width + margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize ColumnGridLayout::sizeHint() const
{
    const QSize least = minimumSize();
    return QSize(least.width(), heightForWidth(least.width()));
}

void ColumnGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int ColumnGridLayout::arrange(const QRect &rect, bool apply) const
{
    const QMargins margins = contentsMargins();
    const QRect area = rect.marginsRemoved(margins);
    const int columns = columnsFor(rect.width());
    const int cellWidth = std::max(0, (area.width() - m_gap * (columns - 1)) / columns);
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!(item->widget() && item->widget()->isHidden()))
            shown.append(item);
    }
    int y = area.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        int rowHeight = m_rowHeight;
        if (rowHeight <= 0) {
            for (qsizetype index = start; index < end; ++index) {
                const QLayoutItem *item = shown[index];
                rowHeight =
                    std::max(rowHeight, item->hasHeightForWidth() ? item->heightForWidth(cellWidth)
                                                                  : item->sizeHint().height());
            }
        }
        if (apply) {
            for (qsizetype index = start; index < end; ++index) {
                const int column = int(index - start);
                shown[index]->setGeometry(
                    QRect(area.x() + column * (cellWidth + m_gap), y, cellWidth, rowHeight));
            }
        }
        y += rowHeight + (end < shown.size() ? (m_rowGap >= 0 ? m_rowGap : m_gap) : 0);
    }
    return y - rect.y() + margins.bottom();
}

} // namespace kelvra
