#pragma once
// The "Staff Ops" page of the management hub: staff certifications with those about to expire,
// staff documents about to expire, announcements with their acknowledgement and a new one, the
// viewer's inbox and staff tasks with start and complete. Everything shown is the staff
// operations holder's; the backend decides what each list holds and which actions it accepts.
// The page loads after its first frame and again after the frame that follows a change of
// restaurant.

#include "data/models/restaurant/staff_ops_records.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <array>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;
struct StaffOpsState;

class StaffOpsScreen : public QWidget {
    Q_OBJECT
public:
    enum class Tab { certifications, documents, announcements, messages, tasks };
    static constexpr int kTabCount = 5;

    explicit StaffOpsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~StaffOpsScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_band; }
    RestaurantDataGate *gate() const { return m_gate; }
    QTabBar *tabBar() const { return m_tabBar; }
    void showTab(Tab tab);
    // The count badge beside a tab's name; hidden when there is none.
    QLabel *badge(Tab tab) const;
    QLabel *emptyLabel(Tab tab) const;
    // The shown cards of a tab, in order.
    QList<QFrame *> cards(Tab tab) const;
    QPushButton *newAnnouncementButton() const { return m_newAnnouncement; }

    void load();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TabPage {
        QStackedWidget *pages = nullptr;
        QLabel *empty = nullptr;
        QWidget *list = nullptr;
        CardColumn *column = nullptr;
        QLabel *badge = nullptr;
    };

    void render();
    void renderCertifications(const StaffOpsState &state);
    void renderDocuments(const StaffOpsState &state);
    void renderAnnouncements(const StaffOpsState &state);
    void renderMessages(const StaffOpsState &state);
    void renderTasks(const StaffOpsState &state);
    void placeNewAnnouncement();
    void runAction(QCoro::Task<bool> action, const QString &origin);
    QCoro::Task<> openEditor();
    TabPage &page(Tab tab) { return m_tabs[static_cast<int>(tab)]; }
    const TabPage &page(Tab tab) const { return m_tabs[static_cast<int>(tab)]; }

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QTabBar *m_tabBar = nullptr;
    RestaurantErrorBand *m_band = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QStackedWidget *m_tabPages = nullptr;
    QWidget *m_announcementsHolder = nullptr;
    QPushButton *m_newAnnouncement = nullptr;
    std::array<TabPage, kTabCount> m_tabs;
    // What each list was last built from.
    std::optional<std::pair<QList<StaffCertification>, QList<StaffCertification>>>
        m_shownCertifications;
    std::optional<QList<StaffDocument>> m_shownDocuments;
    std::optional<QList<StaffAnnouncement>> m_shownAnnouncements;
    std::optional<QList<StaffMessage>> m_shownMessages;
    std::optional<QList<StaffTask>> m_shownTasks;
};

} // namespace kelvra
