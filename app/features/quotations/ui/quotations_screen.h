#pragma once
// The back office's quotation list ("/quotations"): the statistics band, which scrolls away,
// the search field and status chips pinned above the rows, the paged rows with pull to
// refresh, and the "New quotation" button. Users who may write select rows by a long press
// (or a right click) and send, decline or delete them at once. The list and the statistics
// live as long as the screen watches them.

#include "features/quotations/state/quotation_list_rules.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class AppBar;
class ClockTimer;
class ListBody;
class ProgressRing;
class ProviderContainer;
class QuotationModel;
class QuotationsListModel;
class QuotationsListView;
class Router;

class QuotationsScreen : public QWidget {
    Q_OBJECT
public:
    QuotationsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~QuotationsScreen() override;

    enum class Content { loading, error, empty, list };
    Content content() const;

    bool selectionMode() const { return m_selectionMode; }
    // In the order chosen.
    const QStringList &selectedIds() const { return m_selected; }

    AppBar *selectionBar() const { return m_selectionBar; }
    QLabel *selectionTitle() const { return m_selectionTitle; }
    QToolButton *closeSelectionButton() const { return m_closeSelection; }
    QToolButton *sendButton() const { return m_send; }
    QToolButton *declineButton() const { return m_decline; }
    QToolButton *deleteButton() const { return m_delete; }
    QWidget *statsBand() const { return m_stats; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearAction() const { return m_clear; }
    // "All" for none.
    QPushButton *statusChip(std::optional<QuotationStatus> status) const;
    QPushButton *expiringChip() const { return m_expiringChip; }
    QLabel *errorText() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyTitle() const { return m_emptyTitle; }
    QLabel *emptyLine() const { return m_emptyLine; }
    QuotationsListModel *model() const { return m_model; }
    QuotationsListView *list() const { return m_list; }
    QPushButton *newQuotationButton() const { return m_newQuotation; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QWidget *buildStatsBand();
    QWidget *buildFilterHeader();
    QWidget *buildContentStates();
    void redrawInTheme();
    void sync();
    void syncStats();
    void syncChips();
    void syncSelection();
    bool canWrite() const;
    void searchChanged(const QString &text);
    void applySearch();
    void chooseStatus(std::optional<QuotationStatus> status);
    void flipExpiring();
    void tap(const QuotationModel &quotation);
    void longPress(const QuotationModel &quotation);
    void leaveSelection();
    QCoro::Task<> runBulk(QuotationBulkAction action);

    ProviderContainer &m_container;
    Router &m_router;
    std::unique_ptr<ClockTimer> m_searchTimer;
    bool m_selectionMode = false;
    QStringList m_selected;
    bool m_bulkRunning = false;

    AppBar *m_selectionBar = nullptr;
    QLabel *m_selectionTitle = nullptr;
    QToolButton *m_closeSelection = nullptr;
    QToolButton *m_send = nullptr;
    QToolButton *m_decline = nullptr;
    QToolButton *m_delete = nullptr;
    QWidget *m_stats = nullptr;
    ProgressRing *m_statsRing = nullptr;
    QWidget *m_statsRow = nullptr;
    QWidget *m_statsScroller = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_searchMark = nullptr;
    QAction *m_clear = nullptr;
    QList<QPushButton *> m_statusChips; // "All", then the statuses in order
    QPushButton *m_expiringChip = nullptr;
    ListBody *m_states = nullptr;
    QLabel *m_errorIcon = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QLabel *m_emptyIcon = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyLine = nullptr;
    QuotationsListModel *m_model = nullptr;
    QuotationsListView *m_list = nullptr;
    QPushButton *m_newQuotation = nullptr;
    Subscription m_listState;
    Subscription m_statsState;
    Subscription m_canWrite;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] { redrawInTheme(); }};
};

} // namespace kelvra
