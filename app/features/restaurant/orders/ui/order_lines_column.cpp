#include "features/restaurant/orders/ui/order_lines_column.h"

#include <QtCore/QEvent>
#include <QtCore/QHash>
#include <QtWidgets/QLayoutItem>
#include <QtWidgets/QStyle>

#include <algorithm>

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
    QHash<QWidget *, std::size_t> kept;
    for (std::size_t i = 0; i < m_parts.size(); ++i) {
        if (m_parts[i].widget)
            kept.insert(m_parts[i].widget, i);
    }
    std::vector<Part> next;
    next.reserve(std::size_t(parts.size()));
    for (QWidget *widget : parts) {
        const auto found = kept.constFind(widget);
        if (found != kept.constEnd()) {
            next.push_back(std::move(m_parts[*found]));
            continue;
        }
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
        part.item = std::make_unique<QWidgetItemV2>(widget);
        next.push_back(std::move(part));
    }
    m_parts = std::move(next);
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
    for (Part &part : m_parts) {
        if (all || (part.widget && m_asked.contains(part.widget.data())))
            part.measured = false;
    }
    m_asked.clear();
}

void OrderLinesColumn::place()
{
    const QRect area = rect().marginsRemoved(m_margins);
    const int spacing = spacingUsed();
    int y = area.top();
    bool first = true;
    m_hintWidth = 0;
    m_minimumWidth = 0;
    for (Part &part : m_parts) {
        if (!part.widget || measured(part).empty)
            continue;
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
    case QEvent::ChildRemoved:
        // A part deleted by its owner leaves no gap.
        if (std::erase_if(m_parts, [](const Part &part) { return !part.widget; }) > 0)
            place();
        break;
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
        for (const Part &part : m_parts) {
            if (part.widget == watched)
                part.measured = false;
        }
        [[fallthrough]];
    case QEvent::LayoutRequest:
    case QEvent::FontChange:
    case QEvent::StyleChange:
        if (watched->isWidgetType())
            m_asked.insert(static_cast<QWidget *>(watched));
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
