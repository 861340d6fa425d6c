#include "features/restaurant/staff/ui/weekly_roster.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QLocale>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPainterPath>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFrame>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kWeeklyRosterHeaderHeight = 60;
constexpr int kWeeklyRosterPadding = 8;
constexpr int kWeeklyRosterGap = 6;
constexpr int kWeeklyRosterAddHeight = 28;
constexpr int kWeeklyRosterNameRowMinimum = 56;

QColor weeklyRosterTone(RosterStatusTone tone, const ColorScheme &colors)
{
    switch (tone) {
    case RosterStatusTone::error:
        return colors.error;
    case RosterStatusTone::working:
        return colors.tertiary.isValid() ? colors.tertiary : colors.secondary;
    case RosterStatusTone::muted:
        return colors.onSurfaceVariant.isValid() ? colors.onSurfaceVariant : colors.onSurface;
    case RosterStatusTone::primary:
        break;
    }
    return colors.primary;
}

QColor weeklyRosterAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(float(alpha));
    return colour;
}

QFont weeklyRosterFont(const QFont &base, int weight, double scale = 1.0)
{
    QFont font = base;
    font.setWeight(QFont::Weight(weight));
    if (scale != 1.0 && font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * scale);
    return font;
}

} // namespace

WeeklyRoster::WeeklyRoster(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"weeklyRoster"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(u"weeklyRosterScroll"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_grid = new WeeklyRosterGrid(this);
    m_scroll->setWidget(m_grid);
    column->addWidget(m_scroll);
}

void WeeklyRoster::setRoster(const QDate &weekStart, const QList<RestaurantStaffModel> &staff,
                             const QList<ShiftRecord> &shifts, bool canEdit, const QDate &today)
{
    m_grid->setRoster(WeeklyRosterModel(weekStart, staff, shifts, today), canEdit);
}

const WeeklyRosterModel &WeeklyRoster::model() const
{
    return m_grid->model();
}

bool WeeklyRoster::canEdit() const
{
    return m_grid->canEdit();
}

WeeklyRosterGrid::WeeklyRosterGrid(WeeklyRoster *roster)
    : QWidget(roster)
    , m_roster(roster)
{
    setObjectName(u"weeklyRosterGrid"_s);
    setAccessibleName(u"Weekly staff roster"_s);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    relayout();
}

void WeeklyRosterGrid::setRoster(WeeklyRosterModel model, bool canEdit)
{
    m_model = std::move(model);
    m_canEdit = canEdit;
    m_pressed.reset();
    m_hovered.reset();
    m_focused.reset();
    relayout();
    update();
}

int WeeklyRosterGrid::blockHeight() const
{
    return fontMetrics().height() * 3 + 12;
}

void WeeklyRosterGrid::relayout()
{
    m_rowTops.clear();
    m_rowHeights.clear();
    int top = kWeeklyRosterHeaderHeight;
    const int block = blockHeight();
    for (int row = 0; row < m_model.rows().size(); ++row) {
        const int most = m_model.mostInRow(row);
        int height =
            2 * kWeeklyRosterPadding + most * block + std::max(0, most - 1) * kWeeklyRosterGap;
        if (m_canEdit)
            height += (most ? kWeeklyRosterGap : 0) + kWeeklyRosterAddHeight;
        else if (most == 0)
            height += fontMetrics().height();
        height = std::max(height, kWeeklyRosterNameRowMinimum);
        m_rowTops.append(top);
        m_rowHeights.append(height);
        top += height;
    }
    setMinimumSize(minimumGridWidth(), contentHeight());
    updateGeometry();
}

int WeeklyRosterGrid::contentHeight() const
{
    return m_rowTops.isEmpty() ? kWeeklyRosterHeaderHeight + 1
                               : m_rowTops.last() + m_rowHeights.last() + 1;
}

int WeeklyRosterGrid::minimumGridWidth() const
{
    // Scaled by the user's text size.
    const double scale = std::max(1.0, QFontMetricsF(font()).height() /
                                           QFontMetricsF(QApplication::font()).height());
    return int(nameColumnWidth + 7 * dayColumnMinimum * scale);
}

QSize WeeklyRosterGrid::sizeHint() const
{
    return {minimumGridWidth(), contentHeight()};
}

QSize WeeklyRosterGrid::minimumSizeHint() const
{
    return sizeHint();
}

int WeeklyRosterGrid::dayColumnWidth() const
{
    return std::max(1, (std::max(width(), minimumGridWidth()) - nameColumnWidth - 1) / 7);
}

int WeeklyRosterGrid::columnLeft(int day) const
{
    return nameColumnWidth + day * dayColumnWidth();
}

QRect WeeklyRosterGrid::cellRect(int row, int day) const
{
    if (row < 0 || row >= m_rowTops.size() || day < 0 || day >= 7)
        return {};
    return QRect(columnLeft(day), m_rowTops.at(row), dayColumnWidth(), m_rowHeights.at(row));
}

QRect WeeklyRosterGrid::blockRect(int row, int day, int index) const
{
    const QRect cell = cellRect(row, day);
    if (cell.isNull() || index < 0 || index >= m_model.cell(row, day).size())
        return {};
    const int block = blockHeight();
    return QRect(cell.left() + kWeeklyRosterPadding,
                 cell.top() + kWeeklyRosterPadding + index * (block + kWeeklyRosterGap),
                 cell.width() - 2 * kWeeklyRosterPadding, block);
}

QRect WeeklyRosterGrid::addRect(int row, int day) const
{
    const QRect cell = cellRect(row, day);
    if (cell.isNull() || !m_canEdit)
        return {};
    const int count = int(m_model.cell(row, day).size());
    const int top = cell.top() + kWeeklyRosterPadding + count * (blockHeight() + kWeeklyRosterGap);
    return QRect(cell.left() + kWeeklyRosterPadding, top, cell.width() - 2 * kWeeklyRosterPadding,
                 kWeeklyRosterAddHeight);
}

QList<WeeklyRosterGrid::Target> WeeklyRosterGrid::targets() const
{
    QList<Target> out;
    for (int row = 0; row < m_model.rows().size(); ++row) {
        for (int day = 0; day < 7; ++day) {
            const int count = int(m_model.cell(row, day).size());
            for (int index = 0; index < count; ++index)
                out.append(Target{row, day, index});
            if (m_canEdit)
                out.append(Target{row, day, -1});
        }
    }
    return out;
}

QRect WeeklyRosterGrid::targetRect(const Target &target) const
{
    return target.index < 0 ? addRect(target.row, target.day)
                            : blockRect(target.row, target.day, target.index);
}

std::optional<WeeklyRosterGrid::Target> WeeklyRosterGrid::targetAt(const QPoint &point) const
{
    for (int row = 0; row < m_rowTops.size(); ++row) {
        if (point.y() < m_rowTops.at(row) || point.y() >= m_rowTops.at(row) + m_rowHeights.at(row))
            continue;
        for (int day = 0; day < 7; ++day) {
            if (!cellRect(row, day).contains(point))
                continue;
            const int count = int(m_model.cell(row, day).size());
            for (int index = 0; index < count; ++index)
                if (blockRect(row, day, index).contains(point))
                    return Target{row, day, index};
            if (addRect(row, day).contains(point))
                return Target{row, day, -1};
            return std::nullopt;
        }
    }
    return std::nullopt;
}

void WeeklyRosterGrid::activate(const Target &target)
{
    if (target.index < 0) {
        if (m_canEdit && m_roster->m_onAdd)
            m_roster->m_onAdd(m_model.days().at(target.day), m_model.rows().at(target.row).staffId);
        return;
    }
    const QList<int> cell = m_model.cell(target.row, target.day);
    if (target.index < cell.size() && m_roster->m_onOpen) {
        // A copy: the callback may replace the roster it came from.
        const ShiftRecord shift = m_model.shifts().at(cell.at(target.index));
        m_roster->m_onOpen(shift);
    }
}

void WeeklyRosterGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_pressed = targetAt(event->position().toPoint());
    QWidget::mousePressEvent(event);
}

void WeeklyRosterGrid::mouseReleaseEvent(QMouseEvent *event)
{
    const std::optional<Target> pressed = std::exchange(m_pressed, std::nullopt);
    if (event->button() == Qt::LeftButton && pressed &&
        targetAt(event->position().toPoint()) == pressed) {
        m_focused = pressed;
        update();
        activate(*pressed);
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WeeklyRosterGrid::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<Target> hovered = targetAt(event->position().toPoint());
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void WeeklyRosterGrid::leaveEvent(QEvent *event)
{
    if (m_hovered) {
        m_hovered.reset();
        update();
    }
    QWidget::leaveEvent(event);
}

bool WeeklyRosterGrid::moveFocus(int step)
{
    const QList<Target> all = targets();
    if (all.isEmpty())
        return false;
    int at = m_focused ? int(all.indexOf(*m_focused)) : -1;
    at += step;
    if (at < 0 || at >= all.size())
        return false;
    m_focused = all.at(at);
    update();
    if (auto *scroll = m_roster->scrollArea()) {
        const QRect rect = targetRect(*m_focused);
        scroll->ensureVisible(rect.center().x(), rect.center().y(), rect.width() / 2 + 8,
                              rect.height() / 2 + 8);
    }
    return true;
}

void WeeklyRosterGrid::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Right:
    case Qt::Key_Down:
        moveFocus(1);
        return;
    case Qt::Key_Left:
    case Qt::Key_Up:
        moveFocus(-1);
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (m_focused) {
            activate(*m_focused);
            return;
        }
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

bool WeeklyRosterGrid::focusNextPrevChild(bool next)
{
    // Tab walks the grid's own targets first, then leaves it.
    if (moveFocus(next ? 1 : -1))
        return true;
    m_focused.reset();
    update();
    return QWidget::focusNextPrevChild(next);
}

void WeeklyRosterGrid::paintEvent(QPaintEvent *event)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect visible = event->rect();
    const int dayWidth = dayColumnWidth();
    const int gridWidth = nameColumnWidth + 7 * dayWidth;
    const int gridHeight = contentHeight() - 1;
    const QRectF outline(0.5, 0.5, gridWidth, gridHeight);
    QPainterPath rounded;
    rounded.addRoundedRect(outline, 10, 10);
    painter.save();
    painter.setClipPath(rounded);

    // Header row.
    painter.fillRect(QRect(0, 0, gridWidth, kWeeklyRosterHeaderHeight),
                     colors.surfaceContainerHighest);
    const int todayColumn = m_model.todayColumn();
    if (todayColumn >= 0)
        painter.fillRect(QRect(columnLeft(todayColumn), 0, dayWidth, gridHeight),
                         weeklyRosterAlpha(colors.primary, 0.05));
    const QFont base = font();
    const QFont bold = weeklyRosterFont(base, QFont::Bold);
    const QFont semi = weeklyRosterFont(base, QFont::DemiBold);
    const QFont small = weeklyRosterFont(base, QFont::Normal, 0.86);
    painter.setPen(colors.onSurface);
    painter.setFont(bold);
    painter.drawText(QRect(12, 0, nameColumnWidth - 24, kWeeklyRosterHeaderHeight),
                     Qt::AlignVCenter | Qt::AlignLeft, u"TEAM MEMBER"_s);
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    const int line = fontMetrics().height();
    for (int day = 0; day < m_model.days().size(); ++day) {
        const QDate date = m_model.days().at(day);
        const QRect cell(columnLeft(day) + 10, 6, dayWidth - 20, kWeeklyRosterHeaderHeight - 12);
        painter.setFont(semi);
        painter.setPen(colors.onSurface);
        painter.drawText(QRect(cell.left(), cell.top(), cell.width(), line), Qt::AlignLeft,
                         english.toString(date, u"ddd"_s));
        painter.setFont(base);
        painter.setPen(colors.onSurfaceVariant);
        painter.drawText(QRect(cell.left(), cell.top() + line, cell.width(), line), Qt::AlignLeft,
                         english.toString(date, u"MMM d"_s));
        if (day == todayColumn) {
            painter.setFont(bold);
            painter.setPen(colors.primary);
            painter.drawText(QRect(cell.left(), cell.top(), cell.width(), line), Qt::AlignRight,
                             u"Today"_s);
        }
    }

    // Staff rows.
    for (int row = 0; row < m_model.rows().size(); ++row) {
        const int top = m_rowTops.at(row);
        const int height = m_rowHeights.at(row);
        if (top > visible.bottom() || top + height < visible.top())
            continue;
        const RosterRow &staff = m_model.rows().at(row);
        painter.setFont(semi);
        painter.setPen(colors.onSurface);
        const QRect nameArea(12, top + kWeeklyRosterPadding, nameColumnWidth - 24, line);
        painter.drawText(
            nameArea, Qt::AlignLeft | Qt::AlignTop,
            QFontMetrics(semi).elidedText(staff.name, Qt::ElideRight, nameArea.width()));
        painter.setFont(small);
        painter.setPen(colors.onSurfaceVariant);
        painter.drawText(
            QRect(12, top + kWeeklyRosterPadding + line + 2, nameColumnWidth - 24, line),
            Qt::AlignLeft | Qt::AlignTop, QString::number(staff.assigned) + u" assigned"_s);

        for (int day = 0; day < 7; ++day) {
            const QList<int> cell = m_model.cell(row, day);
            for (int index = 0; index < cell.size(); ++index) {
                const QRect rect = blockRect(row, day, index);
                const RosterBlockFacts facts =
                    rosterBlockFacts(m_model.shifts().at(cell.at(index)));
                const QColor tone = weeklyRosterTone(facts.tone, colors);
                const Target self{row, day, index};
                QPainterPath block;
                block.addRoundedRect(QRectF(rect), 6, 6);
                painter.fillPath(
                    block,
                    weeklyRosterAlpha(tone, m_hovered == self || m_pressed == self ? 0.2 : 0.12));
                painter.save();
                painter.setClipPath(block);
                painter.fillRect(QRect(rect.left(), rect.top(), 3, rect.height()), tone);
                painter.restore();
                if (m_focused == self && hasFocus()) {
                    painter.setPen(QPen(tone, 1.5));
                    painter.drawPath(block);
                }
                const int textLeft = rect.left() + 9;
                const int textWidth = rect.width() - 13;
                int y = rect.top() + 5;
                // A long line (an overnight shift in a narrow column) steps down a size, then
                // moves its next-day mark to the status line rather than losing it.
                const QFont smallBold = weeklyRosterFont(small, QFont::Bold);
                const QString nextDayMark = u" (+1 day)"_s;
                QString timeLine = facts.timeLine;
                QString carried;
                QFont timeFont = bold;
                if (QFontMetrics(bold).horizontalAdvance(timeLine) > textWidth) {
                    timeFont = smallBold;
                    if (QFontMetrics(smallBold).horizontalAdvance(timeLine) > textWidth &&
                        timeLine.endsWith(nextDayMark)) {
                        timeLine.chop(nextDayMark.size());
                        carried = nextDayMark.trimmed();
                        timeFont = bold;
                    }
                }
                painter.setFont(timeFont);
                painter.setPen(colors.onSurface);
                painter.drawText(
                    QRect(textLeft, y, textWidth, line), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetrics(timeFont).elidedText(timeLine, Qt::ElideRight, textWidth));
                y += line;
                // A carried next-day mark ends the role line; the role gives way to it.
                const int markWidth =
                    carried.isEmpty() ? 0 : QFontMetrics(smallBold).horizontalAdvance(carried) + 6;
                painter.setFont(base);
                painter.drawText(QRect(textLeft, y, textWidth - markWidth, line), Qt::AlignLeft,
                                 QFontMetrics(base).elidedText(facts.roleLabel, Qt::ElideRight,
                                                               textWidth - markWidth));
                if (!carried.isEmpty()) {
                    painter.setFont(smallBold);
                    painter.setPen(tone);
                    painter.drawText(QRect(textLeft, y, textWidth, line),
                                     Qt::AlignRight | Qt::AlignVCenter, carried);
                }
                y += line;
                painter.setFont(small);
                painter.setPen(tone);
                painter.drawText(QRect(textLeft, y, textWidth, line), Qt::AlignLeft,
                                 facts.statusLabel);
            }
            if (m_canEdit) {
                const QRect add = addRect(row, day);
                const Target self{row, day, -1};
                if (m_hovered == self || m_pressed == self || (m_focused == self && hasFocus())) {
                    QPainterPath highlight;
                    highlight.addRoundedRect(QRectF(add), 6, 6);
                    painter.fillPath(highlight, weeklyRosterAlpha(colors.primary, 0.08));
                }
                painter.setFont(semi);
                painter.setPen(colors.primary);
                painter.drawText(add, Qt::AlignCenter, u"+ Add shift"_s);
            } else if (cell.isEmpty()) {
                const QRect cellArea = cellRect(row, day);
                painter.setFont(small);
                painter.setPen(colors.onSurfaceVariant);
                painter.drawText(cellArea.adjusted(kWeeklyRosterPadding, kWeeklyRosterPadding,
                                                   -kWeeklyRosterPadding, 0),
                                 Qt::AlignLeft | Qt::AlignTop, u"Not scheduled"_s);
            }
        }
    }
    painter.restore();

    // Borders in the divider colour.
    painter.setPen(QPen(colors.outlineVariant, 1));
    painter.setBrush(Qt::NoBrush);
    for (int day = 0; day < 7; ++day) {
        const double x = columnLeft(day) + 0.5;
        painter.drawLine(QPointF(x, 0.5), QPointF(x, gridHeight + 0.5));
    }
    painter.drawLine(QPointF(0.5, kWeeklyRosterHeaderHeight + 0.5),
                     QPointF(gridWidth + 0.5, kWeeklyRosterHeaderHeight + 0.5));
    for (int row = 1; row < m_rowTops.size(); ++row) {
        const double y = m_rowTops.at(row) + 0.5;
        painter.drawLine(QPointF(0.5, y), QPointF(gridWidth + 0.5, y));
    }
    painter.drawPath(rounded);
}

} // namespace kelvra

#include "moc_weekly_roster.cpp"
