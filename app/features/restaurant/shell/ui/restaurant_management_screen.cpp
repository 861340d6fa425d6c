#include "features/restaurant/shell/ui/restaurant_management_screen.h"

#include "features/restaurant/shell/ui/restaurant_icons.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/bottom_sheet.h"
#include "ui_common/buttons.h"
#include "ui_common/divider.h"
#include "ui_common/fitted_text.h"
#include "ui_common/line_icon.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QLabel>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

constexpr double kRestaurantManagementChooserShare = 0.75;

// A row of icon, a title with an optional subtitle under it, and an optional trailing icon:
// the narrow picker row and the chooser's entries.
class RestaurantManagementRow : public QAbstractButton {
public:
    RestaurantManagementRow(LineIcon icon, QString title, QString subtitle,
                            std::optional<LineIcon> trailing, bool selected, QWidget *parent)
        : QAbstractButton(parent)
        , m_icon(icon)
        , m_subtitle(std::move(subtitle))
        , m_trailing(trailing)
    {
        setText(title);
        setAccessibleName(m_subtitle.isEmpty() ? title : title + u", "_s + m_subtitle);
        setCheckable(selected);
        setChecked(selected);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setFixedHeight(m_subtitle.isEmpty() ? 48 : 60);
    }

    QSize sizeHint() const override { return {320, height()}; }

protected:
    void nextCheckState() override {}

    void paintEvent(QPaintEvent *) override
    {
        const ColorScheme &colors = appliedTheme().colors();
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        if (isChecked() || underMouse()) {
            QColor fill = isChecked() ? colors.primaryContainer : colors.onSurface;
            if (!isChecked())
                fill.setAlpha(20);
            painter.setPen(Qt::NoPen);
            painter.setBrush(fill);
            painter.drawRoundedRect(rect().adjusted(4, 2, -4, -2), 10, 10);
        }
        const QColor ink = isChecked() ? colors.onPrimaryContainer : colors.onSurface;
        paintLineIcon(painter, QRectF(16, (height() - 24) / 2.0, 24, 24), m_icon,
                      isChecked() ? ink : colors.onSurfaceVariant);
        int right = width() - 16;
        if (m_trailing) {
            paintLineIcon(painter, QRectF(right - 24, (height() - 24) / 2.0, 24, 24), *m_trailing,
                          isChecked() ? ink : colors.onSurfaceVariant);
            right -= 32;
        }
        const int left = 56;
        QFont titleFont = appliedTheme().font(TextStyleRole::titleSmall);
        titleFont.setBold(isChecked());
        const QFontMetrics titleMetrics(titleFont);
        painter.setFont(titleFont);
        painter.setPen(ink);
        if (m_subtitle.isEmpty()) {
            painter.drawText(QRect(left, 0, right - left, height()), Qt::AlignVCenter,
                             titleMetrics.elidedText(text(), Qt::ElideRight, right - left));
            return;
        }
        const QFont subFont = appliedTheme().font(TextStyleRole::bodySmall);
        const QFontMetrics subMetrics(subFont);
        const int top = (height() - titleMetrics.height() - subMetrics.height()) / 2;
        painter.drawText(QRect(left, top, right - left, titleMetrics.height()), Qt::AlignVCenter,
                         titleMetrics.elidedText(text(), Qt::ElideRight, right - left));
        painter.setFont(subFont);
        painter.setPen(colors.onSurfaceVariant);
        painter.drawText(
            QRect(left, top + titleMetrics.height(), right - left, subMetrics.height()),
            Qt::AlignVCenter, subMetrics.elidedText(m_subtitle, Qt::ElideRight, right - left));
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
    LineIcon m_icon;
    QString m_subtitle;
    std::optional<LineIcon> m_trailing;
};

QTabBar *restaurantManagementTabBar(QWidget *parent)
{
    auto *bar = new QTabBar(parent);
    bar->setUsesScrollButtons(true);
    bar->setExpanding(false);
    bar->setDocumentMode(true);
    bar->setElideMode(Qt::ElideNone);
    bar->setDrawBase(false);
    return bar;
}

} // namespace

QList<RestaurantManagementGroup> builtRestaurantManagementGroups(const BuiltScreens &built)
{
    return shownRestaurantManagementGroups([&built](const QString &pageId) {
        const std::optional<RestaurantPageScreen> page = restaurantManagementPageScreen(pageId);
        return page && built.contains(page->screen);
    });
}

RestaurantManagementScreen::RestaurantManagementScreen(QList<RestaurantManagementGroup> groups,
                                                       RestaurantManagementPageBuilder pageBuilder,
                                                       QWidget *parent)
    : QWidget(parent)
    , m_groups(std::move(groups))
    , m_pageBuilder(std::move(pageBuilder))
{
    setObjectName(u"restaurantManagementScreen"_s);
    m_column = new QVBoxLayout(this);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_wide = width() >= kWideBreakpoint;
    rebuildPickers();
    placePage();
}

RestaurantManagementScreen::~RestaurantManagementScreen() = default;

BottomSheet *RestaurantManagementScreen::chooser() const
{
    return m_chooser;
}

QString RestaurantManagementScreen::currentPageId() const
{
    if (m_group < 0 || m_group >= m_groups.size())
        return {};
    const QList<RestaurantManagementPage> &pages = m_groups[m_group].pages;
    const int page = currentPageIndex();
    return page >= 0 && page < pages.size() ? pages[page].id : QString();
}

void RestaurantManagementScreen::selectGroup(int group)
{
    if (group < 0 || group >= m_groups.size() || group == m_group)
        return;
    m_group = group;
    rebuildPickers();
    placePage();
}

void RestaurantManagementScreen::selectPage(int page)
{
    if (m_group < 0 || m_group >= m_groups.size() || page < 0 ||
        page >= m_groups[m_group].pages.size())
        return;
    m_remembered.insert(m_group, page);
    if (!m_wide)
        rebuildPickers();
    placePage();
}

void RestaurantManagementScreen::choose(int group, int page)
{
    if (group < 0 || group >= m_groups.size() || page < 0 || page >= m_groups[group].pages.size())
        return;
    m_group = group;
    m_remembered.insert(group, page);
    rebuildPickers();
    placePage();
}

void RestaurantManagementScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    const bool wide = event->size().width() >= kWideBreakpoint;
    if (wide != m_wide) {
        m_wide = wide;
        rebuildPickers();
    }
}

void RestaurantManagementScreen::rebuildPickers()
{
    if (m_pickers) {
        // A tab or the row whose tap started this may be in it.
        m_column->removeWidget(m_pickers);
        m_pickers->hide();
        m_pickers->deleteLater();
    }
    m_groupTabs = nullptr;
    m_pageTabs = nullptr;
    m_picker = nullptr;
    auto *pickers = new QWidget(this);
    pickers->setObjectName(u"managementPickers"_s);
    m_pickers = pickers;
    auto *column = new QVBoxLayout(pickers);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const ColorScheme &colors = appliedTheme().colors();
    if (m_groups.isEmpty()) {
        m_column->insertWidget(0, pickers);
        return;
    }
    const RestaurantManagementGroup &group = m_groups[m_group];
    if (m_wide) {
        QTabBar *groupTabs = restaurantManagementTabBar(pickers);
        groupTabs->setObjectName(u"managementGroupTabs"_s);
        for (const RestaurantManagementGroup &g : m_groups)
            groupTabs->addTab(lineIcon(restaurantLineIcon(g.icon), colors.onSurfaceVariant),
                              withoutMnemonic(g.label));
        groupTabs->setCurrentIndex(m_group);
        connect(groupTabs, &QTabBar::tabBarClicked, this, [this](int index) {
            if (index >= 0)
                selectGroup(index);
        });
        column->addWidget(groupTabs);
        m_groupTabs = groupTabs;

        // Made again for every group, so it opens on that group's remembered page.
        QTabBar *pageTabs = restaurantManagementTabBar(pickers);
        pageTabs->setObjectName(u"management-group-"_s + QString::number(m_group));
        for (const RestaurantManagementPage &page : group.pages)
            pageTabs->addTab(withoutMnemonic(page.label));
        pageTabs->setCurrentIndex(currentPageIndex());
        connect(pageTabs, &QTabBar::currentChanged, this, [this](int index) {
            if (index >= 0)
                selectPage(index);
        });
        column->addWidget(pageTabs);
        m_pageTabs = pageTabs;
    } else {
        const RestaurantManagementPage &page = group.pages.value(currentPageIndex());
        auto *row = new RestaurantManagementRow(restaurantLineIcon(group.icon), page.label,
                                                group.label, LineIcon::unfoldMore, false, pickers);
        row->setObjectName(u"managementPickerRow"_s);
        connect(row, &QAbstractButton::clicked, this,
                [this] { m_tasks.start(choosePage(), u"[Restaurant] page chooser"_s); });
        column->addWidget(row);
        m_picker = row;
    }
    column->addWidget(divider(pickers));
    m_column->insertWidget(0, pickers);
    pickers->show();
}

void RestaurantManagementScreen::placePage()
{
    const QString id = currentPageId();
    // The same page keeps its state; another one starts afresh.
    if (m_page && m_page->objectName() == id)
        return;
    if (m_page) {
        m_column->removeWidget(m_page);
        m_page->hide();
        m_page->deleteLater();
        m_page = nullptr;
    }
    if (id.isEmpty())
        return;
    // A holder named after the page, so the page keeps its own name.
    auto *holder = new QWidget(this);
    holder->setObjectName(id);
    auto *fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    if (QWidget *page = m_pageBuilder ? m_pageBuilder(id) : nullptr)
        fill->addWidget(page);
    m_column->addWidget(holder, 1);
    holder->show();
    m_page = holder;
}

QCoro::Task<> RestaurantManagementScreen::choosePage()
{
    if (m_chooser)
        co_return;
    QPointer<RestaurantManagementScreen> self(this);
    auto *sheet = new BottomSheet(this);
    sheet->setObjectName(u"managementChooser"_s);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = sheet;

    auto *content = new QWidget;
    const int windowHeight = window() ? window()->height() : height();
    // The sheet's own margins and drag handle take about 56 px of the share.
    content->setFixedHeight(qMax(160, int(windowHeight * kRestaurantManagementChooserShare) - 56));
    const auto [list, column] = addSheetScrollList(content);
    auto *heading = new QLabel(u"Management"_s, list);
    heading->setObjectName(u"managementChooserHeading"_s);
    heading->setProperty("textStyle", u"titleLarge"_s);
    heading->setContentsMargins(16, 0, 16, 8);
    column->addWidget(heading);
    auto chosen = std::make_shared<std::optional<std::pair<int, int>>>();
    QPointer<BottomSheet> guard(sheet);
    for (int g = 0; g < m_groups.size(); ++g) {
        const RestaurantManagementGroup &group = m_groups[g];
        auto *section = new QLabel(group.label, list);
        section->setObjectName(u"managementChooserSection_"_s + QString::number(g));
        section->setProperty("textStyle", u"labelLarge"_s);
        section->setProperty("muted", true);
        section->setContentsMargins(16, 12, 16, 4);
        column->addWidget(section);
        for (int p = 0; p < group.pages.size(); ++p) {
            const bool current = g == m_group && p == currentPageIndex();
            auto *entry = new RestaurantManagementRow(
                restaurantLineIcon(group.icon), group.pages[p].label, QString(),
                current ? std::optional(LineIcon::check) : std::nullopt, current, list);
            entry->setObjectName(u"management-entry-"_s + group.pages[p].id);
            connect(entry, &QAbstractButton::clicked, sheet, [guard, chosen, g, p] {
                *chosen = std::pair(g, p);
                if (guard)
                    guard->accept();
            });
            column->addWidget(entry);
        }
    }
    column->addStretch(1);
    sheet->setContent(content);

    const int result = co_await sheet->execAsync();
    if (!self || result != QDialog::Accepted || !chosen->has_value())
        co_return;
    choose((*chosen)->first, (*chosen)->second);
}

} // namespace kelvra

#include "moc_restaurant_management_screen.cpp"
