#pragma once
// The page on which a cashier starts a till session (route "/session/open"): the store,
// cashier, date and time, the till's stock location, the opening float (typed, a quick
// amount or counted by denomination), a note and, for staff allowed to, an earlier opening
// time. When a session is already open it never shows the form and goes on to "/".
// Everything it does goes through the session state holder.

#include "data/models/location_model.h"
#include "features/sessions/ui/denomination_count.h"
#include "features/sessions/ui/session_screen_parts.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class Clock;
class ProviderContainer;
class Router;

class OpenSessionScreen : public QWidget {
    Q_OBJECT
public:
    OpenSessionScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~OpenSessionScreen() override;

    // For tests: the date and time pickers the backdate card asks.
    void setPickers(SessionPickers pickers) { m_pickers = std::move(pickers); }

    bool isChecking() const { return m_checking; }
    bool isSubmitting() const { return m_submitting; }
    const DenominationCounts &counts() const { return m_counts; }
    std::optional<LocationModel> selectedLocation() const { return m_selected; }
    std::optional<QDateTime> backdate() const { return m_backdate; }

    QWidget *form() const { return m_form; }
    QLineEdit *floatField() const { return m_float; }
    QLabel *floatError() const { return m_floatError; }
    QLabel *computedLine() const { return m_computed; }
    QComboBox *locationBox() const { return m_location; }
    QLabel *locationError() const { return m_locationError; }
    QLabel *locationFailure() const { return m_locationFailure; }
    QList<QPushButton *> quickAmounts() const { return m_quick; }
    SessionCountControl *countControl() const { return m_countControl; }
    QPlainTextEdit *noteField() const { return m_note; }
    SessionBackdateCard *backdateCard() const { return m_backdateCard; }
    SessionActionButton *openButton() const { return m_open; }
    QLabel *infoValue(const QString &label) const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> checkExistingSession();
    QCoro::Task<> openCountSheet();
    QCoro::Task<> pickBackdate(QDateTime from);
    QCoro::Task<> handleOpenSession();

    QWidget *buildAppBar();
    QWidget *buildForm();
    QWidget *buildInfoCard(QWidget *parent);
    void onLocations();
    void finishChecking();
    void refreshAuth();
    void refreshCountState();
    bool validate();
    void leaveTo(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Clock &m_clock;
    SessionPickers m_pickers = SessionPickers::system();
    Subscription m_auth;
    Subscription m_locations;
    TaskScope m_tasks;
    bool m_started = false;
    bool m_checking = true;
    bool m_waitingForLocations = false;
    bool m_submitting = false;
    QList<LocationModel> m_locationList;
    std::optional<LocationModel> m_selected;
    std::optional<QDateTime> m_backdate;
    DenominationCounts m_counts;
    QString m_currency;

    QStackedWidget *m_body = nullptr;
    QWidget *m_form = nullptr;
    QWidget *m_column = nullptr;
    QToolButton *m_back = nullptr;
    QPushButton *m_backoffice = nullptr;
    QLabel *m_storeValue = nullptr;
    QLabel *m_cashierValue = nullptr;
    QLabel *m_dateValue = nullptr;
    QLabel *m_timeValue = nullptr;
    QProgressBar *m_locationBusy = nullptr;
    QLabel *m_locationFailure = nullptr;
    QWidget *m_locationArea = nullptr;
    QComboBox *m_location = nullptr;
    QLabel *m_locationError = nullptr;
    QLabel *m_floatPrefix = nullptr;
    QLineEdit *m_float = nullptr;
    QLabel *m_floatError = nullptr;
    QLabel *m_computed = nullptr;
    QList<QPushButton *> m_quick;
    SessionCountControl *m_countControl = nullptr;
    QPlainTextEdit *m_note = nullptr;
    SessionBackdateCard *m_backdateCard = nullptr;
    SessionActionButton *m_open = nullptr;
};

} // namespace kelvra
