#pragma once
// The bottom navigation bar of narrow windows, shared by the back-office, restaurant and
// inventory frames: a row of destinations with an optional "More" item at the end.

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtWidgets/QWidget>

#include <functional>

class QAbstractButton;

namespace kelvra {

struct AdaptiveBottomNavDestination {
    QIcon icon;
    QIcon selectedIcon;
    QString label;
    int badgeCount = 0; // 0 shows no badge
};

class AdaptiveBottomNavBar : public QWidget {
    Q_OBJECT
public:
    // `selectedIndex` -1 selects none. Without `onMore` there is no "More" item.
    AdaptiveBottomNavBar(QList<AdaptiveBottomNavDestination> destinations, int selectedIndex,
                         std::function<void(int)> onSelected, std::function<void()> onMore = {},
                         bool moreSelected = false, QWidget *parent = nullptr);

    int selectedIndex() const { return m_selected; }
    bool isMoreSelected() const { return m_moreSelected; }
    // The destination buttons in order (each with its "badgeCount" property), then "More" when
    // present.
    QList<QAbstractButton *> items() const { return m_items; }
    QAbstractButton *moreItem() const { return m_more; }

private:
    QList<QAbstractButton *> m_items;
    QAbstractButton *m_more = nullptr;
    int m_selected;
    bool m_moreSelected;
};

} // namespace kelvra
