#include "features/restaurant/shell/ui/restaurant_navigation_shell.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_mark.h"
#include "ui_common/shell/rail_list.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr int kRestaurantNavIconSize = 24;
constexpr int kRestaurantNavIndicatorWidth = 3;
constexpr int kRestaurantNavLabelInset = 3;
constexpr int kRestaurantNavCollapsedHeight = 66;
constexpr int kRestaurantNavExpandedHeight = 44;
constexpr int kRestaurantNavManageGap = 12;
constexpr double kRestaurantMoreSheetShare = 0.7;

// A collapsed label in at most two lines, broken between words: the first line takes as many
// words as fit, the second the rest.
QStringList restaurantRailLabelLines(const QString &label, const QFontMetrics &metrics, int width)
{
    const QStringList words = label.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || metrics.horizontalAdvance(label) <= width)
        return {label};
    QString first = words.first();
    qsizetype next = 1;
    while (next < words.size() && metrics.horizontalAdvance(first + u' ' + words.at(next)) <= width)
        first += u' ' + words.at(next++);
    if (next == words.size())
        return {first};
    return {first, words.mid(next).join(u' ')};
}

// A count as the shell draws it: past 99 it reads "99+".
QString restaurantNavBadgeText(int count)
{
    return count > 99 ? u"99+"_s : QString::number(count);
}

void paintRestaurantNavBadge(QPainter &painter, const QRect &area, int count)
{
    const ColorScheme &colors = appliedTheme().colors();
    const QString text = restaurantNavBadgeText(count);
    QFont small = appliedTheme().font(TextStyleRole::labelSmall);
    small.setBold(true);
    painter.save();
    painter.setFont(small);
    const int w = qMax(16, painter.fontMetrics().horizontalAdvance(text) + 8);
    const QRect badge(area.left(), area.top(), w, 16);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.error);
    painter.drawRoundedRect(badge, 8, 8);
    painter.setPen(colors.onError);
    painter.drawText(badge, Qt::AlignCenter, text);
    painter.restore();
}

int restaurantNavBadgeWidth(int count)
{
    QFont small = appliedTheme().font(TextStyleRole::labelSmall);
    small.setBold(true);
    return qMax(16, QFontMetrics(small).horizontalAdvance(restaurantNavBadgeText(count)) + 8);
}

// One destination of the rail or the "More" sheet, a button that carries its selected state
// for accessibility. Collapsed: the icon over the label wrapped to two lines, the label as
// tooltip. Expanded
// (and in the sheet): indicator slot, icon, label and badge in a row. The current one has its
// selected icon in the primary colour, a bold label and the indicator bar at its leading edge.
class RestaurantNavItem : public QAbstractButton {
public:
    RestaurantNavItem(const RestaurantNavDestination &destination, bool selected, bool expanded,
                      QWidget *parent)
        : QAbstractButton(parent)
        , m_destination(destination)
        , m_expanded(expanded)
    {
        setObjectName(u"restaurant-nav-"_s + destination.key);
        setText(destination.label);
        setAccessibleName(destination.label);
        setToolTip(expanded ? QString() : destination.label);
        setCheckable(true);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(expanded ? kRestaurantNavExpandedHeight : kRestaurantNavCollapsedHeight);
        setProperty("badge", destination.badge);
        QFont labelFont =
            appliedTheme().font(expanded ? TextStyleRole::labelLarge : TextStyleRole::labelSmall);
        labelFont.setLetterSpacing(QFont::AbsoluteSpacing, 0);
        labelFont.setBold(selected);
        setFont(labelFont);
        if (selected) {
            auto *indicator = new QWidget(this);
            indicator->setObjectName(u"restaurant-nav-indicator-"_s + destination.key);
            indicator->setAttribute(Qt::WA_StyledBackground);
            indicator->setStyleSheet(
                u"background:%1;border-radius:1px;"_s.arg(appliedTheme().colors().primary.name()));
            indicator->setGeometry(0, height() / 4, kRestaurantNavIndicatorWidth, height() / 2);
        }
    }

    QSize sizeHint() const override
    {
        return {m_expanded ? RestaurantNavigationShell::kExpandedRailWidth
                           : RestaurantNavigationShell::kCollapsedRailWidth,
                height()};
    }

    // The collapsed label's lines and the width each must fit.
    int labelWidth() const { return qMax(0, width() - 2 * kRestaurantNavLabelInset); }
    QStringList labelLines() const
    {
        return restaurantRailLabelLines(m_destination.label, fontMetrics(), labelWidth());
    }

protected:
    // A tap only reports; the owner decides what is current and builds again.
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        const bool selected = isChecked();
        // The text buttons' primary: readable on the rail in both themes.
        const QColor accent = appliedTheme().textButton().foreground.isValid()
                                  ? appliedTheme().textButton().foreground
                                  : colors.primary;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || hasFocus()) {
            QColor hover = colors.onSurface;
            hover.setAlpha(20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(hover);
            painter.drawRoundedRect(rect().adjusted(2, 1, -2, -1), 8, 8);
        }
        const LineIcon icon = selected ? m_destination.selectedIcon : m_destination.icon;
        const QColor iconColor = selected ? accent : colors.onSurfaceVariant;
        const LineIconForm form = selected ? LineIconForm::filled : LineIconForm::outlined;
        painter.setFont(font());
        painter.setPen(selected ? accent : colors.onSurfaceVariant);
        const QFontMetrics metrics = fontMetrics();
        const int badge = m_destination.badge;
        if (m_expanded) {
            const int iconLeft = 16;
            const QRectF iconRect(iconLeft, (height() - kRestaurantNavIconSize) / 2.0,
                                  kRestaurantNavIconSize, kRestaurantNavIconSize);
            paintLineIcon(painter, iconRect, icon, iconColor, form);
            const int labelLeft = iconLeft + kRestaurantNavIconSize + 12;
            int labelRight = width() - 12;
            if (badge > 0) {
                const int w = restaurantNavBadgeWidth(badge);
                labelRight -= w + 8;
                paintRestaurantNavBadge(painter, QRect(width() - 12 - w, (height() - 16) / 2, 0, 0),
                                        badge);
            }
            const QRect labelRect(labelLeft, 0, qMax(0, labelRight - labelLeft), height());
            painter.drawText(
                labelRect, Qt::AlignVCenter | Qt::AlignLeft,
                metrics.elidedText(m_destination.label, Qt::ElideRight, labelRect.width()));
        } else {
            const QRectF iconRect((width() - kRestaurantNavIconSize) / 2.0, 7,
                                  kRestaurantNavIconSize, kRestaurantNavIconSize);
            paintLineIcon(painter, iconRect, icon, iconColor, form);
            const QStringList lines = labelLines();
            QRect labelRect(kRestaurantNavLabelInset, 7 + kRestaurantNavIconSize + 3, labelWidth(),
                            metrics.height());
            for (const QString &line : lines) {
                painter.drawText(labelRect, Qt::AlignCenter,
                                 metrics.elidedText(line, Qt::ElideRight, labelRect.width()));
                labelRect.translate(0, metrics.height());
            }
            if (badge > 0)
                paintRestaurantNavBadge(painter, QRect(width() / 2 + 4, 3, 0, 0), badge);
        }
    }

    void resizeEvent(QResizeEvent *event) override
    {
        QAbstractButton::resizeEvent(event);
        // What the collapsed label draws, readable by checks of the rail.
        setProperty("labelLines", m_expanded ? QStringList() : labelLines());
        setProperty("labelWidth", labelWidth());
    }

    void enterEvent(QEnterEvent *event) override
    {
        QAbstractButton::enterEvent(event);
        update();
    }
    void leaveEvent(QEvent *event) override
    {
        QAbstractButton::leaveEvent(event);
        update();
    }

private:
    RestaurantNavDestination m_destination;
    bool m_expanded;
};

// An icon button of the narrow title bar with a count badge on its icon.
class RestaurantBadgeButton : public QToolButton {
public:
    RestaurantBadgeButton(int count, QWidget *parent)
        : QToolButton(parent)
        , m_count(count)
    {
        setProperty("badge", count);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QToolButton::paintEvent(event);
        if (m_count <= 0)
            return;
        QPainter painter(this);
        paintRestaurantNavBadge(painter, QRect(width() / 2, 1, 0, 0), m_count);
    }

private:
    int m_count;
};

QLabel *restaurantRailSectionLabel(const QString &text, QWidget *parent)
{
    QLabel *label = railSectionLabel(text, 12, parent);
    label->setObjectName(u"restaurant-nav-section-"_s + text);
    return label;
}

} // namespace

RestaurantNavigationShell::RestaurantNavigationShell(QWidget *accountMenu, QWidget *parent)
    : QWidget(parent)
    , m_accountMenu(accountMenu)
{
    setObjectName(u"restaurantNavigationShell"_s);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    auto *rail = new QFrame(this);
    rail->setObjectName(u"restaurantNavRail"_s);
    rail->setAttribute(Qt::WA_StyledBackground);
    rail->setProperty("appBar", true);
    rail->setFixedWidth(kCollapsedRailWidth);
    auto *railColumn = new QVBoxLayout(rail);
    railColumn->setContentsMargins(0, 0, 0, 0);
    railColumn->setSpacing(0);
    m_rail = rail;
    row->addWidget(rail);
    m_railAnimation = new QVariantAnimation(this);
    m_railAnimation->setDuration(kRailAnimationMs);
    m_railAnimation->setEasingCurve(QEasingCurve::OutCubic);
    connect(m_railAnimation, &QVariantAnimation::valueChanged, this,
            [this](const QVariant &value) { m_rail->setFixedWidth(value.toInt()); });
    m_railDivider = divider(this, Qt::Vertical);
    row->addWidget(m_railDivider);

    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    row->addLayout(m_column, 1);

    if (m_accountMenu) {
        m_accountMenu->setParent(this);
        m_accountMenu->hide();
    }
    m_wide = width() >= kWideBreakpoint;
}

RestaurantNavigationShell::~RestaurantNavigationShell() = default;

void RestaurantNavigationShell::present(RestaurantNavigationInputs inputs)
{
    m_inputs = std::move(inputs);
    rebuild();
}

void RestaurantNavigationShell::setBody(QWidget *body)
{
    if (body == m_body)
        return;
    if (m_body) {
        m_column->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = body;
    if (!body)
        return;
    // Under the title bar (narrow) and the banner, above the bottom bar.
    int at = m_titleBar ? m_column->indexOf(m_titleBar) + 1 : 0;
    if (m_banner)
        at = m_column->indexOf(m_banner) + 1;
    m_column->insertWidget(at, body, 1);
    body->show();
}

void RestaurantNavigationShell::setBanner(QWidget *banner)
{
    if (banner == m_banner)
        return;
    if (m_banner) {
        m_column->removeWidget(m_banner);
        m_banner->deleteLater();
    }
    m_banner = banner;
    if (!banner)
        return;
    banner->setParent(this);
    m_column->insertWidget(m_titleBar ? m_column->indexOf(m_titleBar) + 1 : 0, banner);
}

BottomSheet *RestaurantNavigationShell::moreSheet() const
{
    return m_sheet;
}

int RestaurantNavigationShell::selectedIndex() const
{
    for (int i = 0; i < m_inputs.destinations.size(); ++i) {
        if (m_inputs.destinations[i].key == m_inputs.selectedKey)
            return i;
    }
    return -1;
}

QString RestaurantNavigationShell::title() const
{
    const int index = selectedIndex();
    if (index >= 0)
        return m_inputs.destinations[index].label;
    return m_inputs.destinations.isEmpty() ? QString() : m_inputs.destinations.first().label;
}

int RestaurantNavigationShell::guestRequestCount() const
{
    int count = 0;
    for (const RestaurantNavDestination &d : m_inputs.destinations) {
        if (d.key == u"guest_requests"_s)
            count += d.badge;
    }
    return count;
}

void RestaurantNavigationShell::setRailExpanded(bool expanded)
{
    if (expanded == m_expanded)
        return;
    m_expanded = expanded;
    const int target = expanded ? kExpandedRailWidth : kCollapsedRailWidth;
    m_railAnimation->stop();
    if (m_wide && m_rail->isVisible()) {
        m_railAnimation->setStartValue(m_rail->width());
        m_railAnimation->setEndValue(target);
        m_railAnimation->start();
    } else {
        m_rail->setFixedWidth(target);
    }
    if (m_wide)
        rebuildRail();
}

void RestaurantNavigationShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideBreakpoint;
    if (wide != m_wide) {
        m_wide = wide;
        rebuild();
    }
}

void RestaurantNavigationShell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    m_themeRedraw.changed(event);
}

void RestaurantNavigationShell::report(const QString &key)
{
    if (m_inputs.onSelected)
        m_inputs.onSelected(key);
}

void RestaurantNavigationShell::parkAccountMenu()
{
    // Out of the content about to go, so it outlives every rebuild.
    if (m_accountMenu && m_accountMenu->parentWidget() != this) {
        m_accountMenu->hide();
        m_accountMenu->setParent(this);
    }
}

void RestaurantNavigationShell::rebuild()
{
    m_themeRedraw.drawn();
    parkAccountMenu();
    m_rail->setVisible(m_wide);
    m_railDivider->setVisible(m_wide);
    if (m_railAnimation->state() != QAbstractAnimation::Running)
        m_rail->setFixedWidth(m_expanded ? kExpandedRailWidth : kCollapsedRailWidth);
    if (m_wide)
        rebuildRail();
    rebuildNarrow();
}

void RestaurantNavigationShell::rebuildRail()
{
    parkAccountMenu();
    const ColorScheme &colors = appliedTheme().colors();
    if (m_railContent) {
        // The item whose tap started this rebuild may be in it.
        m_rail->layout()->removeWidget(m_railContent);
        m_railContent->hide();
        m_railContent->deleteLater();
    }
    auto *content = new QWidget(m_rail);
    m_railContent = content;
    m_rail->layout()->addWidget(content);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    // Header: the logo, and expanded the product, the store and the collapse button.
    auto *header = new QWidget(content);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(m_expanded ? 14 : 8, 12, 8, 12);
    auto *logo = new QToolButton(header);
    logo->setObjectName(u"restaurantNavLogo"_s);
    logo->setAccessibleName(u"Kelvra POS"_s);
    logo->setAutoRaise(true);
    logo->setIcon(QIcon(productMarkPixmap(36, devicePixelRatioF())));
    logo->setIconSize(QSize(36, 36));
    headerRow->addWidget(logo, 0, m_expanded ? Qt::AlignLeft : Qt::AlignHCenter);
    if (m_expanded) {
        logo->setToolTip(u"Restaurant navigation"_s);
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        auto *product = new ElidedLabel(u"Kelvra POS"_s, 1, header);
        product->setObjectName(u"restaurantNavProduct"_s);
        product->setProperty("textStyle", u"titleSmall"_s);
        QFont bold = product->font();
        bold.setBold(true);
        product->setFont(bold);
        names->addWidget(product);
        auto *subtitle = new ElidedLabel(m_inputs.subtitle, 1, header);
        subtitle->setTextFormat(Qt::PlainText);
        subtitle->setObjectName(u"restaurantNavSubtitle"_s);
        subtitle->setProperty("muted", true);
        subtitle->setProperty("textStyle", u"bodySmall"_s);
        names->addWidget(subtitle);
        headerRow->addLayout(names, 1);
        auto *collapse = new QToolButton(header);
        collapse->setObjectName(u"restaurantNavCollapse"_s);
        collapse->setToolTip(u"Collapse menu"_s);
        collapse->setAutoRaise(true);
        collapse->setIcon(lineIcon(LineIcon::chevronLeft, colors.onSurfaceVariant));
        connect(collapse, &QToolButton::clicked, this, [this] { setRailExpanded(false); });
        headerRow->addWidget(collapse);
    } else {
        logo->setToolTip(u"Expand menu"_s);
        connect(logo, &QToolButton::clicked, this, [this] { setRailExpanded(true); });
    }
    column->addWidget(header);

    // The destinations, scrolling when they outgrow the window.
    const RailList rail = makeRailList(content, m_expanded, 2);
    QScrollArea *scroll = rail.scroll;
    QWidget *list = rail.list;
    QVBoxLayout *listColumn = rail.column;
    for (const RestaurantNavDestination &d : m_inputs.destinations) {
        if (d.key == u"floor"_s && m_expanded)
            listColumn->addWidget(restaurantRailSectionLabel(u"Service"_s, list));
        if (d.key == u"management"_s) {
            if (m_expanded)
                listColumn->addWidget(restaurantRailSectionLabel(u"Manage"_s, list));
            else
                listColumn->addSpacing(kRestaurantNavManageGap);
        }
        auto *item = new RestaurantNavItem(d, d.key == m_inputs.selectedKey, m_expanded, list);
        connect(item, &QAbstractButton::clicked, this, [this, key = d.key] { report(key); });
        listColumn->addWidget(item);
    }
    listColumn->addStretch(1);
    scroll->setWidget(list);
    column->addWidget(scroll, 1);

    // Footer: the account menu, and expanded the person's name.
    column->addWidget(divider(content));
    auto *footer = new QWidget(content);
    auto *footerRow = new QHBoxLayout(footer);
    footerRow->setContentsMargins(m_expanded ? 12 : 4, 8, m_expanded ? 12 : 4, 8);
    if (m_accountMenu) {
        m_accountMenu->setParent(footer);
        footerRow->addWidget(m_accountMenu, 0, m_expanded ? Qt::AlignLeft : Qt::AlignHCenter);
        m_accountMenu->show();
    }
    if (m_expanded) {
        auto *person = new ElidedLabel(m_inputs.personName, 1, footer);
        person->setTextFormat(Qt::PlainText);
        person->setObjectName(u"restaurantNavPerson"_s);
        person->setProperty("textStyle", u"labelLarge"_s);
        footerRow->addWidget(person, 1);
    }
    column->addWidget(footer);
    content->show();
}

void RestaurantNavigationShell::rebuildNarrow()
{
    if (m_titleBar) {
        m_column->removeWidget(m_titleBar);
        m_titleBar->hide();
        m_titleBar->deleteLater();
        m_titleBar = nullptr;
        m_titleLabel = nullptr;
        m_timeClock = nullptr;
        m_guestRequests = nullptr;
    }
    if (m_bottomBar) {
        // Its item may be the one whose tap started this rebuild.
        m_column->removeWidget(m_bottomBar);
        m_bottomBar->hide();
        m_bottomBar->deleteLater();
        m_bottomBar = nullptr;
    }
    m_barItems.clear();
    if (m_wide)
        return;
    const ColorScheme &colors = appliedTheme().colors();

    // Title bar: the current destination over the store, then its buttons and the account.
    auto *bar = new AppBar(this, AppBarOptions{QMargins(16, 6, 8, 6)});
    bar->setObjectName(u"restaurantNavTitleBar"_s);
    auto *names = new QVBoxLayout;
    names->setSpacing(0);
    m_titleLabel = plainLabel(title(), bar);
    m_titleLabel->setObjectName(u"restaurantNavTitle"_s);
    m_titleLabel->setProperty("textStyle", u"titleMedium"_s);
    names->addWidget(m_titleLabel);
    auto *subtitle = new ElidedLabel(m_inputs.subtitle, 1, bar);
    subtitle->setTextFormat(Qt::PlainText);
    subtitle->setObjectName(u"restaurantNavTitleSubtitle"_s);
    subtitle->setProperty("textStyle", u"bodySmall"_s);
    subtitle->setProperty("muted", true);
    names->addWidget(subtitle);
    bar->row()->addLayout(names, 1);
    bool hasTimeClock = false;
    for (const RestaurantNavDestination &d : m_inputs.destinations)
        hasTimeClock = hasTimeClock || d.key == u"time_clock"_s;
    if (hasTimeClock) {
        QToolButton *clock = bar->addButton(
            AppBarButton{u"restaurantNavTimeClock"_s, LineIcon::punchClock, u"Time Clock"_s});
        connect(clock, &QToolButton::clicked, this, [this] { report(u"time_clock"_s); });
        m_timeClock = clock;
    }
    if (const int requests = guestRequestCount(); requests > 0) {
        auto *guests = new RestaurantBadgeButton(requests, bar);
        guests->setObjectName(u"restaurantNavGuestRequests"_s);
        guests->setToolTip(u"Guest requests"_s);
        guests->setAutoRaise(true);
        guests->setIcon(lineIcon(LineIcon::bellActive, colors.onSurface));
        guests->setIconSize(QSize(22, 22));
        guests->setMinimumSize(40, 36);
        connect(guests, &QToolButton::clicked, this, [this] { report(u"guest_requests"_s); });
        bar->addWidget(guests);
        m_guestRequests = guests;
    }
    if (m_accountMenu) {
        m_accountMenu->setParent(bar);
        bar->addWidget(m_accountMenu);
        m_accountMenu->show();
    }
    m_column->insertWidget(0, bar);
    bar->show();
    m_titleBar = bar;

    // Bottom bar: the first four, never with a badge, then "More".
    const int selected = selectedIndex();
    for (int i = 0; i < qMin<int>(kBottomBarCount, m_inputs.destinations.size()); ++i) {
        const RestaurantNavDestination &d = m_inputs.destinations[i];
        m_barItems.append({lineIcon(d.icon, colors.onSurfaceVariant),
                           lineIcon(d.selectedIcon, colors.primary, QColor(), LineIconForm::filled),
                           d.label, 0});
    }
    QPointer<RestaurantNavigationShell> self(this);
    QStringList keys;
    for (int i = 0; i < m_barItems.size(); ++i)
        keys << m_inputs.destinations[i].key;
    m_bottomBar = new AdaptiveBottomNavBar(
        m_barItems, selected >= 0 && selected < kBottomBarCount ? selected : -1,
        [self, keys](int index) {
            if (self && index >= 0 && index < keys.size())
                self->report(keys[index]);
        },
        [self] {
            if (self)
                self->m_tasks.start(self->openMoreSheet(), u"[Restaurant] more sheet"_s);
        },
        selected >= kBottomBarCount, this);
    m_column->addWidget(m_bottomBar);
    m_bottomBar->show();
}

QCoro::Task<> RestaurantNavigationShell::openMoreSheet()
{
    if (m_sheet)
        co_return;
    QPointer<RestaurantNavigationShell> self(this);
    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(u"restaurantMoreSheet"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_sheet = sheet;

    auto *content = new QWidget;
    content->setObjectName(u"restaurantMoreSheetContent"_s);
    const int windowHeight = window() ? window()->height() : height();
    // The sheet's own margins and drag handle take about 56 px of the share.
    content->setFixedHeight(qMax(120, int(windowHeight * kRestaurantMoreSheetShare) - 56));
    const auto [list, column] = addSheetScrollList(content);
    auto chosen = std::make_shared<QString>();
    QPointer<BottomSheet> guard(sheet);
    for (int i = kBottomBarCount; i < m_inputs.destinations.size(); ++i) {
        const RestaurantNavDestination &d = m_inputs.destinations[i];
        auto *entry = new RestaurantNavItem(d, d.key == m_inputs.selectedKey, true, list);
        entry->setObjectName(u"restaurant-more-"_s + d.key);
        connect(entry, &QAbstractButton::clicked, sheet, [guard, chosen, key = d.key] {
            *chosen = key;
            if (guard)
                guard->accept();
        });
        column->addWidget(entry);
    }
    column->addStretch(1);
    sheet->setContent(content);

    const int result = co_await sheet->execAsync();
    if (!self || !isVisible() || result != QDialog::Accepted || chosen->isEmpty())
        co_return;
    report(*chosen);
}

} // namespace kelvra

#include "moc_restaurant_navigation_shell.cpp"
