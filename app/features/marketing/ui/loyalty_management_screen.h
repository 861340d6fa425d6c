#pragma once
// The back office's loyalty administration, the marketing hub's "Loyalty" tab: five pages
// ("Overview", "Accounts", "Rewards", "Rules", "Tiers") under a bar with the reload button,
// the error strip under it, and the "Loyalty action" button whose sheet opens the enrolment,
// the adjustment and the three editors. It shows the administration holder and calls its
// actions; the holder outlives the screen, so coming back shows what was left.

#include "features/marketing/state/loyalty_management_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class LoyaltyListTab;
class LoyaltyOverviewTab;
class ProgressRing;
class ProviderContainer;

class LoyaltyManagementScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { overviewTab, accountsTab, rewardsTab, rulesTab, tiersTab };

    explicit LoyaltyManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~LoyaltyManagementScreen() override;

    QTabBar *tabBar() const { return m_tabBar; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *errorBanner() const { return m_error; }
    // The first load: a ring stands in place of the pages.
    bool showsFirstLoad() const;
    bool showsSavingIndicator() const;
    QPushButton *actionButton() const { return m_action; }
    LoyaltyOverviewTab *overview() const { return m_overview; }
    LoyaltyListTab *listTab(Tab tab) const;
    // The entries of the action sheet, in order.
    static QStringList actionEntries();
    // What choosing an entry of the action sheet opens.
    void runAction(const QString &entry);
    QString currency() const;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    QCoro::Task<> openActionSheet();
    void onMenu(Tab tab, const QString &key, const QString &value);

    ProviderContainer &m_container;
    QTabBar *m_tabBar;
    ProgressRing *m_savingRing;
    QToolButton *m_refresh;
    ProgressRing *m_refreshRing;
    QLabel *m_error;
    QStackedWidget *m_body;
    QStackedWidget *m_pages;
    LoyaltyOverviewTab *m_overview;
    QList<LoyaltyListTab *> m_lists; // accounts, rewards, rules, tiers
    QPushButton *m_action;
    Subscription m_state;
    Subscription m_session;
    TaskScope m_tasks;
};

} // namespace kelvra
