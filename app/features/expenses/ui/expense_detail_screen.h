#pragma once
// One bill ("/expenses/:id") as the server last returned it: the summary with its status and
// information lines, the totals, the lines, the payments, the notes, the buttons its status
// and the session's rights allow, and the void notice. Each step asks what it needs (a reason,
// a confirmation, the payment sheet), then the bill and the list are read again. A reload keeps
// the bill shown until the new one arrives.

#include "data/models/expense_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;
enum class ExpenseStep;

// A text prompt: the title, one field with the hint, "Cancel" and the confirm button. A
// required text needs one character that is not blank: the confirm button does nothing
// before. Accepted with the trimmed text.
class ExpenseTextPrompt : public QDialog {
    Q_OBJECT
public:
    ExpenseTextPrompt(const QString &title, const QString &hint, const QString &confirmLabel,
                      bool required, bool destructive, QWidget *parent = nullptr);

    QPlainTextEdit *field() const { return m_field; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }
    QString text() const;

private:
    QPlainTextEdit *m_field = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
};

class ExpenseDetailScreen : public QWidget {
    Q_OBJECT
public:
    ExpenseDetailScreen(ProviderContainer &container, Router &router, QString id,
                        QWidget *parent = nullptr);
    ~ExpenseDetailScreen() override;

    const QString &expenseId() const { return m_id; }
    QToolButton *refreshButton() const { return m_refresh; }
    bool showsSpinner() const;
    bool showsContent() const;
    QLabel *errorLabel() const { return m_errorText; }
    // The bill the cards show, once one has loaded.
    const std::optional<ExpenseModel> &shownBill() const { return m_shown; }
    // The cards shown by name: "summary", "totals", "items", "payments", "notes", "voided".
    QFrame *card(const QString &name) const;
    // The action buttons shown, in order, by their texts.
    QStringList actionTexts() const;
    QPushButton *action(const QString &text) const;
    // "Record" in the payments card; null when not shown.
    QPushButton *paymentsRecordButton() const { return m_paymentsRecord; }

    void refresh();

private:
    void render();
    void buildBill(const ExpenseModel &bill);
    QCoro::Task<> runStep(ExpenseStep step);
    QCoro::Task<> recordPayment();
    QCoro::Task<> deleteDraft();

    ProviderContainer &m_container;
    Router &m_router;
    QString m_id;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_errorText = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_body = nullptr;
    QList<QPushButton *> m_actions;
    QPushButton *m_paymentsRecord = nullptr;
    std::optional<ExpenseModel> m_shown;
    Subscription m_detail;
    TaskScope m_tasks;
};

} // namespace kelvra
