#pragma once
// The back office's till sessions ("/sessions"): the first page of sessions for a status
// (all, open, closed), one card each, and a force close of an open session with a manager's
// step-up approval. The screen holds no state: the filter and the page live in the container.

#include "data/models/money.h"
#include "data/models/session_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/page_state.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QToolButton;

namespace kelvra {

class PageStateView;
class ProviderContainer;
class Router;

// What the force-close form hands on.
struct ForceCloseFormResult {
    Money closingCash;
    QString reason;
    std::optional<QString> notes;
};

// Counted cash, reason and notes for one open session; validated on "Continue".
class ForceCloseDialog : public QDialog {
    Q_OBJECT
public:
    ForceCloseDialog(const SessionModel &session, QWidget *parent = nullptr);

    QLineEdit *cashField() const { return m_cash; }
    QLineEdit *reasonField() const { return m_reason; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QLabel *cashError() const { return m_cashError; }
    QLabel *reasonError() const { return m_reasonError; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *continueButton() const { return m_continue; }

    // Set once the form was accepted.
    const std::optional<ForceCloseFormResult> &result() const { return m_result; }

private:
    void submit();
    void fitToWindow();

    QLineEdit *m_cash = nullptr;
    QLineEdit *m_reason = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLabel *m_cashError = nullptr;
    QLabel *m_reasonError = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_continue = nullptr;
    std::optional<ForceCloseFormResult> m_result;
};

// One session's card; a tap opens the detail.
class PosSessionTile : public QFrame {
    Q_OBJECT
public:
    PosSessionTile(const SessionModel &session, const QString &currency, QWidget *parent = nullptr);

    const SessionModel &session() const { return m_session; }
    QLabel *nameLabel() const { return m_name; }
    QLabel *avatarLabel() const { return m_avatar; }
    QLabel *varianceLabel() const { return m_variance; }
    QToolButton *forceCloseButton() const { return m_forceClose; } // null unless open
    // The texts of the card's labels, top to bottom.
    QStringList texts() const;

Q_SIGNALS:
    void tapped();
    void forceCloseRequested();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    SessionModel m_session;
    QLabel *m_name = nullptr;
    QLabel *m_avatar = nullptr;
    QLabel *m_variance = nullptr;
    QToolButton *m_forceClose = nullptr;
};

class PosSessionsListScreen : public QWidget {
    Q_OBJECT
public:
    PosSessionsListScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~PosSessionsListScreen() override;

    PageState bodyState() const;
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *segment(const std::optional<QString> &status) const;
    QPushButton *retryButton() const { return m_retry; } // null unless the error shows
    QLabel *footerLabel() const { return m_footer; }     // null unless sessions show
    QList<PosSessionTile *> tiles() const;
    QString messageText() const; // the empty or error page's text

    void refresh();
    void chooseStatus(std::optional<QString> status);
    // The whole force close of one open session; returns when it ends.
    QCoro::Task<> forceCloseFlow(SessionModel session);

private:
    void rebuild();
    void syncSegments();
    QWidget *messagePage(bool error, const QString &title, const QString &detail);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_list;
    Subscription m_filter;
    bool m_filterReload = false;

    QToolButton *m_refresh = nullptr;
    QPushButton *m_all = nullptr;
    QPushButton *m_open = nullptr;
    QPushButton *m_closed = nullptr;
    QPushButton *m_retry = nullptr;
    QLabel *m_footer = nullptr;
    QLabel *m_message = nullptr;
    PageStateView *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
