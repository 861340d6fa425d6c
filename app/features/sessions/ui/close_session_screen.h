#pragma once
// The page on which the cashier ends the open till session (route "/session/close"): the
// cash the drawer should hold, the counted cash (typed or counted by denomination) with the
// difference shown as short, over or balanced while typing, a note and, for staff allowed
// to, an earlier closing time. After the close a summary shows what the session ended with.

#include "data/models/session_model.h"
#include "features/sessions/ui/denomination_count.h"
#include "features/sessions/ui/session_screen_parts.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class Clock;
class ProviderContainer;
class Router;

// How the counted cash stands against the expected cash, in cents.
enum class CashVarianceKind { shortfall, over, balanced };
struct CashVariance {
    qint64 cents = 0; // counted minus expected
    CashVarianceKind kind() const;
    QString label() const; // "Cash Short", "Cash Over", "Balanced"
};
CashVariance cashVariance(double counted, double expected);

// The dialog after a successful close; "Done" (or Escape) ends it.
class SessionClosedDialog : public QDialog {
    Q_OBJECT
public:
    SessionClosedDialog(const SessionModel &session, const QString &currency,
                        QWidget *parent = nullptr);

    QPushButton *doneButton() const { return m_done; }
    // The value of a summary row by its label; null when the row is left out.
    QLabel *rowValue(const QString &label) const;
    QLabel *varianceLabel() const { return m_varianceLabel; }
    QLabel *varianceAmount() const { return m_varianceAmount; }

private:
    QPushButton *m_done = nullptr;
    QLabel *m_varianceLabel = nullptr;
    QLabel *m_varianceAmount = nullptr;
};

class CloseSessionScreen : public QWidget {
    Q_OBJECT
public:
    CloseSessionScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~CloseSessionScreen() override;

    void setPickers(SessionPickers pickers) { m_pickers = std::move(pickers); }

    double expectedCash() const;
    bool isSubmitting() const { return m_submitting; }
    const DenominationCounts &counts() const { return m_counts; }
    std::optional<QDateTime> backdate() const { return m_backdate; }

    QLabel *expectedLabel() const { return m_expected; }
    QLabel *openingLabel() const { return m_opening; }
    QLineEdit *countedField() const { return m_counted; }
    QLabel *countedError() const { return m_countedError; }
    SessionCountControl *countControl() const { return m_countControl; }
    QFrame *variancePanel() const { return m_variance; }
    QLabel *varianceLabel() const { return m_varianceLabel; }
    QLabel *varianceAmount() const { return m_varianceAmount; }
    QPlainTextEdit *noteField() const { return m_note; }
    SessionBackdateCard *backdateCard() const { return m_backdateCard; }
    SessionActionButton *closeButton() const { return m_close; }
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> openCountSheet();
    QCoro::Task<> pickBackdate(QDateTime from);
    QCoro::Task<> handleCloseSession();
    QCoro::Task<> showClosureSummary(SessionModel session);

    QWidget *buildAppBar();
    QWidget *buildForm();
    void onSession();
    void refresh();
    void refreshCountState();
    void refreshVariance();
    void refreshBackdate();
    bool backdateBeforeOpening() const;
    std::optional<QString> validate() const;
    void goBack();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Clock &m_clock;
    SessionPickers m_pickers = SessionPickers::system();
    Subscription m_auth;
    Subscription m_session;
    Subscription m_detail;
    std::optional<QString> m_detailId;
    TaskScope m_tasks;
    bool m_submitting = false;
    std::optional<QDateTime> m_backdate;
    DenominationCounts m_counts;
    QString m_currency;

    QWidget *m_column = nullptr;
    QToolButton *m_back = nullptr;
    QLabel *m_expected = nullptr;
    QLabel *m_opening = nullptr;
    QLabel *m_countedPrefix = nullptr;
    QLineEdit *m_counted = nullptr;
    QLabel *m_countedError = nullptr;
    SessionCountControl *m_countControl = nullptr;
    QFrame *m_variance = nullptr;
    QLabel *m_varianceIcon = nullptr;
    QLabel *m_varianceLabel = nullptr;
    QLabel *m_varianceAmount = nullptr;
    QPlainTextEdit *m_note = nullptr;
    SessionBackdateCard *m_backdateCard = nullptr;
    SessionActionButton *m_close = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace kelvra
