#include "ui_common/shell/adaptive_bottom_nav_bar.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/line_icon.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QToolButton>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Icon over label; when selected a bar along the top edge; a count badge on the icon.
class BottomNavItem : public QToolButton {
public:
    BottomNavItem(const QIcon &icon, const QString &label, bool selected, int badge,
                  QWidget *parent)
        : QToolButton(parent)
        , m_selected(selected)
        , m_badge(badge)
    {
        setText(label);
        setIcon(icon);
        setIconSize(QSize(24, 24));
        setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        setAutoRaise(true);
        setCheckable(true);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        // The theme's sizes are in pixels, so a size is taken from it, never scaled in points.
        QFont itemFont = appliedTheme().font(TextStyleRole::labelMedium);
        itemFont.setBold(selected);
        setFont(itemFont);
        setProperty("navItem", true);
    }

    int badge() const { return m_badge; }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        // The checked look of the style is replaced by the bar and the colours below.
        QToolButton::paintEvent(event);
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_selected) {
            const int barWidth = qMin(32, width() - 8);
            painter.fillRect(QRect((width() - barWidth) / 2, 0, barWidth, 3), colors.primary);
        }
        if (m_badge > 0) {
            const QString text = m_badge > 99 ? u"99+"_s : QString::number(m_badge);
            QFont small = appliedTheme().font(TextStyleRole::labelSmall);
            small.setBold(true);
            painter.setFont(small);
            const int w = qMax(16, painter.fontMetrics().horizontalAdvance(text) + 8);
            const QRect badgeRect(width() / 2 + 4, 3, w, 16);
            painter.setPen(Qt::NoPen);
            painter.setBrush(colors.error);
            painter.drawRoundedRect(badgeRect, 8, 8);
            painter.setPen(colors.onError);
            painter.drawText(badgeRect, Qt::AlignCenter, text);
        }
    }

private:
    bool m_selected;
    int m_badge;
};

} // namespace

AdaptiveBottomNavBar::AdaptiveBottomNavBar(QList<AdaptiveBottomNavDestination> destinations,
                                           int selectedIndex, std::function<void(int)> onSelected,
                                           std::function<void()> onMore, bool moreSelected,
                                           QWidget *parent)
    : QWidget(parent)
    , m_selected(selectedIndex)
    , m_moreSelected(moreSelected && onMore)
{
    setObjectName(u"adaptiveBottomNavBar"_s);
    setAttribute(Qt::WA_StyledBackground);
    setProperty("appBar", true);
    const ColorScheme &colors = appliedTheme().colors();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(4, 0, 4, 4);
    row->setSpacing(0);
    auto onTap = std::make_shared<std::function<void(int)>>(std::move(onSelected));
    for (int i = 0; i < destinations.size(); ++i) {
        const AdaptiveBottomNavDestination &d = destinations[i];
        const bool selected = i == selectedIndex;
        auto *item = new BottomNavItem(selected ? d.selectedIcon : d.icon, d.label, selected,
                                       d.badgeCount, this);
        item->setObjectName(u"navItem_"_s + QString::number(i));
        item->setProperty("badgeCount", d.badgeCount);
        if (selected) {
            QPalette palette = item->palette();
            palette.setColor(QPalette::ButtonText, colors.primary);
            item->setPalette(palette);
        }
        connect(item, &QToolButton::clicked, this, [onTap, i, item] {
            item->setChecked(item->property("navSelected").toBool());
            if (*onTap)
                (*onTap)(i);
        });
        item->setProperty("navSelected", selected);
        row->addWidget(item);
        m_items.append(item);
    }
    if (onMore) {
        auto *more = new BottomNavItem(
            lineIcon(LineIcon::moreHorizontal, m_moreSelected ? colors.primary : colors.onSurface),
            u"More"_s, m_moreSelected, 0, this);
        more->setObjectName(u"navMore"_s);
        more->setProperty("navSelected", m_moreSelected);
        connect(more, &QToolButton::clicked, this, [more, onMore = std::move(onMore)] {
            more->setChecked(more->property("navSelected").toBool());
            onMore();
        });
        row->addWidget(more);
        m_items.append(more);
        m_more = more;
    }
}

} // namespace kelvra

#include "moc_adaptive_bottom_nav_bar.cpp"
