#pragma once
// The "Scheduling" page of the management hub: open shifts and the claims on them, the open
// shifts the acting staff member may take, time-off requests, schedule templates and
// labour-compliance violations, in five tabs. Everyone may claim, decide time off and handle
// violations; posting, reviewing claims and everything about templates is for managers only.
// Everything shown is the scheduling holder's; the page loads after its first frame and again
// after the frame that follows a change of restaurant.

#include "data/models/restaurant/scheduling_records.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;
class SchedulingAccessNotice;

class SchedulingScreen : public QWidget {
    Q_OBJECT
public:
    enum Tab { openShiftsTab, availableTab, timeOffTab, templatesTab, complianceTab };

    explicit SchedulingScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~SchedulingScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_band; }
    SchedulingAccessNotice *accessNotice() const { return m_notice; }
    RestaurantDataGate *gate() const { return m_gate; }
    QTabWidget *tabs() const { return m_tabs; }
    // The number on a tab's badge; empty without one.
    QString badgeText(Tab tab) const;
    // The cards of a tab, in order.
    QList<QFrame *> cards(Tab tab) const;
    // A tab's header button ("Post open shift", "Create template"), when shown.
    QPushButton *headerButton(Tab tab) const;
    // The shown text of a tab's empty box or line; empty when the tab has items.
    QString emptyText(Tab tab) const;
    // A card's button by its text as read ("Assign & apply") or its tool tip.
    static QPushButton *cardButton(QFrame *card, const QString &text);
    const TaskScope &tasks() const { return m_tasks; }

    void load();

private:
    struct SchedulingTabPage {
        QScrollArea *scroll = nullptr;
        QWidget *holder = nullptr;
        CardColumn *column = nullptr;
    };

    void render();
    void renderBadges();
    void renderTab(Tab tab);
    void renderPostings(Tab tab, bool manager);
    void renderTimeOff();
    void renderTemplates(bool manager);
    void renderCompliance();
    QFrame *emptyBox(const QString &title, const QString &message, QWidget *parent);
    QLabel *centredEmpty(const QString &text, QWidget *parent);

    QCoro::Task<> confirmAction(QString title, QString message,
                                std::function<QCoro::Task<bool>()> action);
    QCoro::Task<> resolveDialog(QString violationId);
    QCoro::Task<> openEditor(std::optional<OpenShiftPosting> posting);
    QCoro::Task<> templateEditor(std::optional<ScheduleTemplateRecord> scheduleTemplate);
    QCoro::Task<> applyTemplate(ScheduleTemplateRecord scheduleTemplate);
    void runAction(std::function<QCoro::Task<bool>()> action, const QString &origin);

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_managerWatch;
    Subscription m_restaurantWatch;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    SchedulingAccessNotice *m_notice = nullptr;
    RestaurantErrorBand *m_band = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QTabWidget *m_tabs = nullptr;
    QList<SchedulingTabPage> m_pages;
    QList<QLabel *> m_badges;
    // What each tab was last built from, so an unchanged tab keeps its widgets.
    QList<std::optional<QString>> m_shown;
};

} // namespace kelvra
