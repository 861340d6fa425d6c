#pragma once
// The "Shifts" page of the management hub: today's schedule with the attendance buttons of
// each shift, and the weekly roster a manager browses week by week, filters by staff member
// and status, and plans in (create, edit or reassign, cancel). Everything shown is the shifts
// holder's; the page selects the current week after its first frame and again after the frame
// that follows a change of restaurant. Time comes from the injectable clock.

#include "data/models/restaurant/shift_records.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class SchedulingAccessNotice;

class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;
class WeeklyRoster;

class ShiftsScreen : public QWidget {
    Q_OBJECT
public:
    // The weekly tab shows the roster grid from this width on, the card list below it.
    static constexpr int rosterMinimumWidth = 1000;

    explicit ShiftsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ShiftsScreen() override;

    QDate displayedMonday() const { return m_monday; }
    QTabWidget *tabs() const { return m_tabs; }
    RestaurantDataGate *gate() const { return m_gate; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *createButton() const { return m_create; }
    QToolButton *createIconButton() const { return m_createIcon; }
    RestaurantErrorBand *errorBand() const { return m_band; }
    SchedulingAccessNotice *accessNotice() const { return m_access; }
    QPushButton *weekButton() const { return m_weekButton; }
    QToolButton *previousWeekButton() const { return m_previousWeek; }
    QToolButton *nextWeekButton() const { return m_nextWeek; }
    QPushButton *thisWeekButton() const { return m_thisWeek; }
    QComboBox *staffFilter() const { return m_staffFilter; }
    QComboBox *statusFilter() const { return m_statusFilter; }
    QPushButton *staffRetryButton() const { return m_staffRetry; }
    QLabel *countLine() const { return m_count; }
    WeeklyRoster *roster() const { return m_roster; }
    QWidget *todayEmptyView() const { return m_todayEmpty; }
    QWidget *weekEmptyView() const { return m_weekEmpty; }
    // The cards shown on each tab, in order.
    QList<QFrame *> todayCards() const;
    QList<QFrame *> weekCards() const;
    // The weekly list's date headers, in order.
    QStringList weekDateHeaders() const;
    // A card's button by its text ("Clock In", "Edit / reassign", ...); none when absent.
    static QPushButton *cardButton(QFrame *card, const QString &text);

    void load();
    // What a picked day does: its week is shown and loaded.
    void selectWeek(const QDate &day);
    // The editor for a new shift or `shift`, on the rule's day.
    void openEditor(std::optional<ShiftRecord> shift, std::optional<QDate> date,
                    QString staffId = QString());
    void showDetails(const ShiftRecord &shift);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    void renderToday();
    void renderWeek();
    void renderCreate();
    QFrame *shiftCard(const ShiftRecord &shift, bool attendance, QWidget *parent,
                      std::function<void()> beforeAction = {});
    QWidget *emptyView(const QString &title, const QString &text, const QString &action,
                       std::function<void()> onAction, QWidget *parent);
    QDate today() const;
    bool manager() const;
    QCoro::Task<> runEditor(std::optional<ShiftRecord> shift, QDate date, QString staffId);
    QCoro::Task<> confirmNoShow(QString shiftId);
    QCoro::Task<> confirmCancel(QString shiftId);
    QCoro::Task<> pickWeek();
    QCoro::Task<> runDetails(ShiftRecord shift);
    void act(QCoro::Task<bool> action, const QString &name);

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;
    Subscription m_managerWatch;
    Subscription m_staffWatch;
    QDate m_monday;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QPushButton *m_create = nullptr;
    QToolButton *m_createIcon = nullptr;
    SchedulingAccessNotice *m_access = nullptr;
    RestaurantErrorBand *m_band = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QTabWidget *m_tabs = nullptr;

    QStackedWidget *m_todayPages = nullptr;
    QWidget *m_todayLoading = nullptr;
    QWidget *m_todayEmpty = nullptr;
    QPushButton *m_todaySchedule = nullptr;
    QWidget *m_todayList = nullptr;
    CardColumn *m_todayColumn = nullptr;

    QWidget *m_weekPage = nullptr;
    QToolButton *m_previousWeek = nullptr;
    QPushButton *m_weekButton = nullptr;
    QToolButton *m_nextWeek = nullptr;
    QPushButton *m_thisWeek = nullptr;
    QComboBox *m_staffFilter = nullptr;
    QComboBox *m_statusFilter = nullptr;
    QPushButton *m_staffRetry = nullptr;
    QLabel *m_count = nullptr;
    QStackedWidget *m_weekPages = nullptr;
    QWidget *m_weekList = nullptr;
    CardColumn *m_weekColumn = nullptr;
    QWidget *m_weekEmpty = nullptr;
    QPushButton *m_weekSchedule = nullptr;
    WeeklyRoster *m_roster = nullptr;
    // What the lists were last built from, so a render that changes nothing rebuilds nothing.
    QString m_shownToday;
    QString m_shownWeek;
    bool m_shownWide = false;
};

} // namespace kelvra
