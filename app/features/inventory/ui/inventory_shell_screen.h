#pragma once
// The inventory workspace's own frame around the page of the current "/inventory" route: a
// rail of the destinations from 700 pixels (with labels beside the icons from 1200) and an
// "Exit to POS" at its foot; below 700 a bottom bar of the first four and "More". Only the
// destinations whose page is built are offered. It keeps nothing: each build reads the
// address, the width and the incoming-transfers count.

#include "foundation/state/provider_container.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class AdaptiveBottomNavBar;
class BottomSheet;
class Router;

class InventoryShellScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRailBreakpoint = 700;
    static constexpr int kExtendedRailBreakpoint = 1200;

    InventoryShellScreen(ProviderContainer &container, Router &router, QWidget *child,
                         QWidget *parent = nullptr);
    ~InventoryShellScreen() override;

    // The destination the address is on (index into the six).
    int currentIndex() const;
    // Goes to the destination's route unless the address is already on it.
    void onTap(int index);
    QCoro::Task<> showMoreSheet();

    bool isRailShown() const;
    bool isRailExtended() const { return m_extended; }
    // The rail's destination buttons (their "destination" property is the index), and the exit.
    const QList<QAbstractButton *> &railItems() const { return m_railItems; }
    QToolButton *exitButton() const { return m_exit; }
    AdaptiveBottomNavBar *bottomBar() const { return m_bar; }
    BottomSheet *moreSheet() const { return m_sheet; }
    // The six destinations' indices offered, in order.
    const QList<int> &offered() const { return m_offered; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void buildRail();
    void buildBar();
    int badgeCount() const;

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QWidget *m_rail = nullptr;
    QVBoxLayout *m_railColumn = nullptr;
    QWidget *m_railDivider = nullptr;
    QVBoxLayout *m_column = nullptr;
    AdaptiveBottomNavBar *m_bar = nullptr;
    QList<QAbstractButton *> m_railItems;
    QToolButton *m_exit = nullptr;
    QPointer<BottomSheet> m_sheet;
    QList<int> m_offered;
    bool m_wide = false;
    bool m_extended = false;
    bool m_built = false;
    Subscription m_badgeWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
