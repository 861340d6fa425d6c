#pragma once
// The restaurant's back office under the home's "management" destination: its pages in
// groups, a group and a page picked above the page. Wide (900 px or more): a tab bar of the
// groups over a tab bar of the group's pages. Narrow: one picker row opening a chooser sheet
// of every page. Each group remembers the page last chosen in it while the hub is shown. The
// hub draws no page: its page builder makes the page of a page id, afresh whenever the
// current page changes.

#include "features/restaurant/shell/state/restaurant_management_pages.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QAbstractButton;
class QTabBar;
class QVBoxLayout;

namespace kelvra {

class BottomSheet;
class BuiltScreens;

// The groups and pages whose screen this build has; empty: the hub has nothing to offer.
QList<RestaurantManagementGroup> builtRestaurantManagementGroups(const BuiltScreens &built);

using RestaurantManagementPageBuilder = std::function<QWidget *(const QString &pageId)>;

class RestaurantManagementScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideBreakpoint = 900;

    // `groups`: the groups and pages to offer, in order (never empty).
    RestaurantManagementScreen(QList<RestaurantManagementGroup> groups,
                               RestaurantManagementPageBuilder pageBuilder,
                               QWidget *parent = nullptr);
    ~RestaurantManagementScreen() override;

    const QList<RestaurantManagementGroup> &groups() const { return m_groups; }
    int selectedGroup() const { return m_group; }
    // The page last chosen in `group`; 0 for a group never visited.
    int rememberedPage(int group) const { return m_remembered.value(group, 0); }
    int currentPageIndex() const { return rememberedPage(m_group); }
    QString currentPageId() const;
    QWidget *currentPage() const { return m_page; }

    // As a tap on a group's tab, a page's tab, or a chooser entry does.
    void selectGroup(int group);
    void selectPage(int page);
    void choose(int group, int page);

    bool isWide() const { return m_wide; }
    QTabBar *groupTabs() const { return m_groupTabs; }      // wide only
    QTabBar *pageTabs() const { return m_pageTabs; }        // wide only
    QAbstractButton *pickerRow() const { return m_picker; } // narrow only
    BottomSheet *chooser() const;                           // null unless open

    // The page chooser; resolves once it has closed and its choice was taken.
    QCoro::Task<> choosePage();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPickers();
    void placePage();

    QList<RestaurantManagementGroup> m_groups;
    RestaurantManagementPageBuilder m_pageBuilder;
    QHash<int, int> m_remembered;
    int m_group = 0;
    bool m_wide = true;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_pickers = nullptr;
    QTabBar *m_groupTabs = nullptr;
    QTabBar *m_pageTabs = nullptr;
    QAbstractButton *m_picker = nullptr;
    QWidget *m_page = nullptr;
    QPointer<BottomSheet> m_chooser;
    TaskScope m_tasks;
};

} // namespace kelvra
