#pragma once
// The restaurant's time clock, in one of two faces:
// - the PIN pad ("Time Clock"), for anyone at a shared terminal: pick your name, type your
//   four-digit time-clock PIN, have it verified, then clock in or out or start or end a break.
//   A verification holds for 30 s on the clock, then the pad empties itself;
// - the attendance review ("Attendance"), for owners and managers: who works now, pages of
//   time entries by staff member and dates, flagged entries and their clearing, and the PIN
//   dialog of a staff member.
// The PIN lives only in the pad (and in the requests that need it): cleared after every punch,
// failed verification, reset, change of member or restaurant, and when the screen closes.

#include "data/models/restaurant/time_clock_records.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QGridLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;
class ClockTimer;
class PinPad;
class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;

class TimeClockScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kResetSeconds = 30;

    TimeClockScreen(ProviderContainer &container, bool attendanceMode, QWidget *parent = nullptr);
    ~TimeClockScreen() override;

    bool attendanceMode() const { return m_attendanceMode; }
    QString title() const;

    // ---- the PIN pad ----
    QComboBox *staffPicker() const { return m_staffPicker; }
    QPushButton *retryStaffButton() const { return m_staffRetry; }
    QLabel *staffErrorText() const { return m_staffError; }
    QLabel *noStaffText() const { return m_noStaff; }
    QLabel *hintText() const { return m_hint; }
    QFrame *errorBanner() const { return m_errorBanner; }
    QLabel *errorBannerText() const { return m_errorText; }
    QFrame *successBanner() const { return m_successBanner; }
    QLabel *successBannerText() const { return m_successText; }
    QLabel *pinDisplay() const { return m_pinDisplay; }
    PinPad *pad() const { return m_pad; }
    QPushButton *verifyButton() const { return m_verify; }
    QLabel *statusLine() const { return m_statusLine; }
    QLabel *verifiedText() const { return m_verifiedText; }
    // The shown punch buttons, in their order.
    QList<QPushButton *> actionButtons() const;
    QPushButton *cancelVerificationButton() const { return m_cancelVerification; }
    int typedDigits() const { return int(m_pin.size()); }
    std::optional<QString> selectedStaffId() const { return m_staffId; }
    bool resetTimerRunning() const;
    // Chooses the member as the picker does.
    void chooseStaff(const QString &staffId);

    // ---- the attendance review ----
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *accessText() const { return m_noAccess; }
    QPushButton *retryAccessButton() const { return m_accessRetry; }
    QWidget *review() const { return m_review; }
    QToolButton *teamNowButton() const { return m_teamNow; }
    QList<QPushButton *> teamChips() const;
    QComboBox *staffFilter() const { return m_staffFilter; }
    QPushButton *dateRangeButton() const { return m_dateRange; }
    QPushButton *clearDatesButton() const { return m_clearDates; }
    QPushButton *managePinButton() const { return m_managePin; }
    QLabel *reviewErrorText() const { return m_reviewError; }
    RestaurantDataGate *gate() const { return m_gate; }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *flaggedBadge() const { return m_flaggedBadge; }
    QLabel *entriesEmptyText() const { return m_entriesEmpty; }
    QLabel *flaggedEmptyText() const { return m_flaggedEmpty; }
    QList<QFrame *> entryCards() const;
    QList<QFrame *> flaggedCards() const;
    static QPushButton *clearFlagButton(QFrame *card);
    QToolButton *previousPageButton() const { return m_previous; }
    QToolButton *nextPageButton() const { return m_next; }
    QLabel *pageText() const { return m_pageText; }
    // The review's filters, as the next load sends them.
    std::optional<QString> startDate() const { return m_startDate; }
    std::optional<QString> endDate() const { return m_endDate; }
    bool flaggedOnly() const { return m_flaggedOnly; }
    // What a picked range does (the picker's answer, for tests of the filter).
    void applyDateRange(const QDate &first, const QDate &last);
    void loadPage(int page);

protected:
    void resizeEvent(QResizeEvent *event) override;
    // Digits, Backspace, Escape and Enter typed anywhere on the pad (the staff picker included)
    // go to the pad.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPad(QVBoxLayout *outer);
    void buildReview(QVBoxLayout *outer);
    void render();
    void renderPad();
    void renderPadStaff();
    void renderReview();
    void renderReviewStaff();
    void renderTeam();
    void renderLists();
    void typeDigit(const QString &digit);
    void cancelReset();
    void clearPadEntry();
    void onRestaurantChanged();
    QCoro::Task<> verify();
    QCoro::Task<> submit(QString action);
    QCoro::Task<> pickDates();
    QCoro::Task<> confirmClearFlag(QString entryId, QString name);
    QCoro::Task<> managePin();
    bool ready() const;

    ProviderContainer &m_container;
    const bool m_attendanceMode;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;
    Subscription m_staffWatch;
    Subscription m_managerWatch;
    std::unique_ptr<ClockTimer> m_resetTimer;

    QString m_pin;
    std::optional<QString> m_staffId;
    std::optional<QString> m_startDate;
    std::optional<QString> m_endDate;
    bool m_flaggedOnly = false;

    // The PIN pad.
    QProgressBar *m_staffProgress = nullptr;
    QLabel *m_staffError = nullptr;
    QPushButton *m_staffRetry = nullptr;
    QLabel *m_noStaff = nullptr;
    QComboBox *m_staffPicker = nullptr;
    QList<std::pair<QString, QString>> m_pickerItems; // id, full name
    QLabel *m_hint = nullptr;
    QFrame *m_errorBanner = nullptr;
    QLabel *m_errorText = nullptr;
    QFrame *m_successBanner = nullptr;
    QLabel *m_successText = nullptr;
    QLabel *m_pinDisplay = nullptr;
    PinPad *m_pad = nullptr;
    QPushButton *m_verify = nullptr;
    QWidget *m_verifiedBox = nullptr;
    QLabel *m_statusLine = nullptr;
    QLabel *m_verifiedText = nullptr;
    QGridLayout *m_actionGrid = nullptr;
    QList<std::pair<QString, QPushButton *>> m_actions; // action word, button
    QPushButton *m_cancelVerification = nullptr;

    // The review.
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QWidget *m_accessSpinner = nullptr;
    QWidget *m_accessFailure = nullptr;
    QLabel *m_accessError = nullptr;
    QPushButton *m_accessRetry = nullptr;
    QLabel *m_noAccess = nullptr;
    QWidget *m_review = nullptr;
    QScrollArea *m_reviewScroll = nullptr;
    QToolButton *m_teamNow = nullptr;
    QScrollArea *m_teamArea = nullptr;
    QGridLayout *m_teamGrid = nullptr;
    QList<QPushButton *> m_teamChips;
    std::optional<QList<TeamMemberStatus>> m_shownTeam;
    QProgressBar *m_filterProgress = nullptr;
    QWidget *m_filterFailure = nullptr;
    QLabel *m_filterError = nullptr;
    QPushButton *m_filterRetry = nullptr;
    QComboBox *m_staffFilter = nullptr;
    QList<QString> m_filterIds;
    QPushButton *m_dateRange = nullptr;
    QPushButton *m_clearDates = nullptr;
    QPushButton *m_managePin = nullptr;
    QLabel *m_reviewError = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_flaggedBadge = nullptr;
    QStackedWidget *m_entriesPages = nullptr;
    QLabel *m_entriesEmpty = nullptr;
    QWidget *m_entriesList = nullptr;
    CardColumn *m_entriesColumn = nullptr;
    QStackedWidget *m_flaggedPages = nullptr;
    QLabel *m_flaggedEmpty = nullptr;
    QWidget *m_flaggedList = nullptr;
    CardColumn *m_flaggedColumn = nullptr;
    std::optional<QList<TimeEntryRecord>> m_shownEntries;
    std::optional<QList<TimeEntryRecord>> m_shownFlagged;
    bool m_shownSaving = false;
    // One verification at a time, however many Enters and clicks ask for it.
    bool m_verifying = false;
    QToolButton *m_previous = nullptr;
    QLabel *m_pageText = nullptr;
    QToolButton *m_next = nullptr;
};

} // namespace kelvra
