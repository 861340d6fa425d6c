#include "features/restaurant/orders/ui/order_lines_column.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QStyle>

#include <algorithm>
#include <optional>

namespace kelvra {

OrderLinesColumn::OrderLinesColumn(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

OrderLinesColumn::~OrderLinesColumn() = default;

void OrderLinesColumn::setMargins(const QMargins &margins)
{
    if (m_margins == margins)
        return;
    m_margins = margins;
    place();
}

void OrderLinesColumn::setSpacing(int spacing)
{
    if (m_spacing == spacing)
        return;
    m_spacing = spacing;
    place();
}

void OrderLinesColumn::setParts(const QList<QWidget *> &parts)
{
    // Most calls keep the parts in their order with one added or gone: they are matched in
    // step, and only a part out of step is looked up.
    std::optional<QHash<const QWidget *, std::size_t>> byWidget;
    std::vector<Part> next;
    next.reserve(std::size_t(parts.size()));
    std::size_t cursor = 0;
    std::size_t firstChange = std::size_t(parts.size());
    for (QWidget *widget : parts) {
        std::optional<std::size_t> found;
        if (cursor < m_parts.size() && m_parts[cursor].raw == widget) {
            found = cursor;
        } else {
            if (!byWidget) {
                byWidget.emplace();
                byWidget->reserve(qsizetype(m_parts.size()));
                for (std::size_t i = 0; i < m_parts.size(); ++i) {
                    if (m_parts[i].raw)
                        byWidget->insert(m_parts[i].raw, i);
                }
            }
            const auto known = byWidget->constFind(widget);
            if (known != byWidget->constEnd() && m_parts[*known].raw)
                found = *known;
        }
        if (found && *found != next.size())
            firstChange = std::min(firstChange, next.size());
        if (found) {
            next.push_back(std::move(m_parts[*found]));
            m_parts[*found].raw = nullptr;
            cursor = *found + 1;
            continue;
        }
        firstChange = std::min(firstChange, next.size());
        if (widget->parentWidget() != this)
            widget->setParent(this);
        // Given a width before it shows: a widget shown unsized in a parent without a layout
        // is sized to its hint first, which lays out all its text for nothing.
        if (!widget->testAttribute(Qt::WA_Resized))
            widget->resize(std::max(1, width() - m_margins.left() - m_margins.right()),
                           std::max(1, widget->height()));
        // Watched before it shows: its Show is what tells the column that only it needs
        // measuring, else the request its showing posts here measures every part again.
        widget->installEventFilter(this);
        widget->show();
        Part part;
        part.widget = widget;
        part.raw = widget;
        part.item = std::make_unique<QWidgetItemV2>(widget);
        next.push_back(std::move(part));
    }
    m_parts = std::move(next);
    replaceFrom(firstChange);
    place();
}

QList<QWidget *> OrderLinesColumn::parts() const
{
    QList<QWidget *> out;
    for (const Part &part : m_parts) {
        if (part.widget)
            out.append(part.widget);
    }
    return out;
}

int OrderLinesColumn::spacingUsed() const
{
    if (m_spacing >= 0)
        return m_spacing;
    return std::max(0, style()->pixelMetric(QStyle::PM_LayoutVerticalSpacing, nullptr, this));
}

const OrderLinesColumn::Part &OrderLinesColumn::measured(const Part &part) const
{
    if (!part.measured) {
        part.measured = true;
        part.empty = !part.widget || part.item->isEmpty();
        part.hintWidth = part.empty ? 0 : part.item->sizeHint().width();
        part.minimumWidth = part.empty ? 0 : part.item->minimumSize().width();
        part.heights.clear();
    }
    return part;
}

int OrderLinesColumn::partHeight(const Part &part, int width) const
{
    for (const QPair<int, int> &known : std::as_const(part.heights)) {
        if (known.first == width)
            return known.second;
    }
    // As a vertical box placing its items at their preferred heights.
    const QWidgetItem &item = *part.item;
    const int preferred = item.hasHeightForWidth()
                              ? item.heightForWidth(std::clamp(width, item.minimumSize().width(),
                                                               item.maximumSize().width()))
                              : item.sizeHint().height();
    const int height =
        std::clamp(preferred, item.minimumSize().height(), item.maximumSize().height());
    // The placed, hinted and minimum widths, and one more (a scroll bar coming or going).
    if (part.heights.size() >= 4)
        part.heights.remove(1);
    part.heights.append({width, height});
    return height;
}

int OrderLinesColumn::totalHeight(int width) const
{
    const int inner = width - m_margins.left() - m_margins.right();
    const int spacing = spacingUsed();
    int height = m_margins.top() + m_margins.bottom();
    bool first = true;
    for (const Part &part : m_parts) {
        if (!part.widget || measured(part).empty)
            continue;
        if (!first)
            height += spacing;
        first = false;
        height += partHeight(part, inner);
    }
    return height;
}

void OrderLinesColumn::forgetHeights(bool all)
{
    if (all)
        replaceFrom(0);
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        Part &part = m_parts[i];
        if (all || (part.raw && m_asked.contains(part.raw))) {
            part.measured = false;
            replaceFrom(i);
        }
    }
    m_asked.clear();
}

void OrderLinesColumn::replaceFrom(std::size_t index)
{
    m_placedCount = std::min(m_placedCount, index);
}

void OrderLinesColumn::place()
{
    const QRect area = rect().marginsRemoved(m_margins);
    const int spacing = spacingUsed();
    // The parts stand from the top at the width: a taller column moves none of them.
    if (area.topLeft() != m_placedArea.topLeft() || area.width() != m_placedArea.width() ||
        spacing != m_placedSpacing)
        replaceFrom(0);
    std::size_t from = std::min(m_placedCount, m_parts.size());
    // The parts above the first change keep their places and their measures.
    int y = from > 0 ? m_parts[from - 1].end : area.top();
    bool first = from > 0 ? !m_parts[from - 1].anyAbove : true;
    m_hintWidth = from > 0 ? m_parts[from - 1].hintWidthAbove : 0;
    m_minimumWidth = from > 0 ? m_parts[from - 1].minimumWidthAbove : 0;
    for (std::size_t i = from; i < m_parts.size(); ++i) {
        Part &part = m_parts[i];
        if (part.widget && !measured(part).empty) {
            if (!first)
                y += spacing;
            first = false;
            m_hintWidth = std::max(m_hintWidth, part.hintWidth);
            m_minimumWidth = std::max(m_minimumWidth, part.minimumWidth);
            const QRect wanted(area.left(), y, area.width(), partHeight(part, area.width()));
            if (wanted != part.placed || part.widget->geometry() != wanted) {
                part.item->setGeometry(wanted);
                part.placed = wanted;
            }
            y += wanted.height();
        }
        part.end = y;
        part.anyAbove = !first;
        part.hintWidthAbove = m_hintWidth;
        part.minimumWidthAbove = m_minimumWidth;
    }
    m_placedCount = m_parts.size();
    m_placedArea = area;
    m_placedSpacing = spacing;
    m_placedHeight = y + m_margins.bottom();
    // The layouts above ask the heights at the hinted and the minimum width next: the parts
    // that changed are measured for those now, not under the next change (whose own parts
    // are few).
    totalHeight(m_hintWidth + m_margins.left() + m_margins.right());
    totalHeight(m_minimumWidth + m_margins.left() + m_margins.right());
    if (m_placedHeight != m_reportedHeight) {
        m_reportedHeight = m_placedHeight;
        updateGeometry();
    }
    if (m_onPlaced)
        m_onPlaced();
}

QSize OrderLinesColumn::sizeHint() const
{
    const int width = m_hintWidth + m_margins.left() + m_margins.right();
    return {width, heightForWidth(width)};
}

QSize OrderLinesColumn::minimumSizeHint() const
{
    const int width = m_minimumWidth + m_margins.left() + m_margins.right();
    return {width, heightForWidth(width)};
}

int OrderLinesColumn::heightForWidth(int width) const
{
    if (width == this->width() && m_reportedHeight >= 0)
        return m_placedHeight;
    return totalHeight(width);
}

bool OrderLinesColumn::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::LayoutRequest:
        // A part's hints changed, or one showed or hid.
        forgetHeights(m_asked.isEmpty());
        place();
        break;
    case QEvent::StyleChange:
        forgetHeights(true);
        place();
        break;
    case QEvent::ChildRemoved: {
        // A part deleted by its owner leaves no gap.
        const auto gone = std::find_if(m_parts.begin(), m_parts.end(),
                                       [](const Part &part) { return !part.widget; });
        if (gone != m_parts.end()) {
            replaceFrom(std::size_t(gone - m_parts.begin()));
            std::erase_if(m_parts, [](const Part &part) { return !part.widget; });
            place();
        }
        break;
    }
    default:
        break;
    }
    return QWidget::event(event);
}

bool OrderLinesColumn::eventFilter(QObject *watched, QEvent *event)
{
    // A part's own layout asking again is what changes its height, but for its size limits
    // (those come as the column's request alone, and then every part is measured again).
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Hide:
        // Whether it takes room at all is asked again at once, before any placing.
        for (std::size_t i = 0; i < m_parts.size(); ++i) {
            if (m_parts[i].raw == watched) {
                m_parts[i].measured = false;
                replaceFrom(i);
            }
        }
        [[fallthrough]];
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (watched->isWidgetType() && !m_asked.contains(static_cast<QWidget *>(watched)))
            m_asked.append(static_cast<QWidget *>(watched));
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void OrderLinesColumn::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

} // namespace kelvra

#include "moc_order_lines_column.cpp"
