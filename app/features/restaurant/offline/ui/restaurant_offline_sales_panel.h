#pragma once
// The offline cash and synchronization panel of the restaurant: whether offline cash is ready
// and why not, the fixed explanation, the outcome of the last action, the actions (refresh
// the offline data, synchronize, work offline or reconnect) and the local offline sales with
// a safe retry for those that need one. It follows the connection, the readiness and the
// journal as they change; the actions run one at a time through the panel's controller.

#include "features/restaurant/offline/state/restaurant_offline_panel_controller.h"
#include "features/restaurant/offline/state/restaurant_offline_views_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// Gives `widget` the accessible name `text` and tells assistive technology when it changed.
void announceRestaurantOfflineChange(QWidget *widget, const QString &text);

class RestaurantOfflineSalesPanel : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPreferredWidth = 560;

    explicit RestaurantOfflineSalesPanel(ProviderContainer &container, QWidget *parent = nullptr);
    ~RestaurantOfflineSalesPanel() override;

    RestaurantOfflinePanelController &controller() { return *m_controller; }
    const TaskScope &tasks() const { return m_tasks; }

    QLabel *readinessTitle() const { return m_readinessTitle; }
    QLabel *readinessSubtitle() const { return m_readinessSubtitle; }
    QWidget *readinessLine() const { return m_readinessLine; }
    QLabel *explanation() const { return m_explanation; }
    QLabel *message() const { return m_message; }
    QPushButton *refreshButton() const { return m_refresh; }
    QPushButton *syncButton() const { return m_sync; }
    QPushButton *workOfflineButton() const { return m_workOffline; }
    QPushButton *reconnectButton() const { return m_reconnect; }
    QPushButton *closeButton() const { return m_close; }
    QScrollArea *scrollArea() const { return m_scroll; }
    // The journal's parts; null when not shown.
    QProgressBar *journalProgress() const { return m_journalProgress; }
    QLabel *journalFailure() const { return m_journalFailure; }
    QPushButton *reloadButton() const { return m_reload; }
    QLabel *journalEmpty() const { return m_journalEmpty; }
    // One card per record, in journal order: its title, and its retry button by order id.
    QStringList cardTitles() const;
    QPushButton *retryButton(const QString &orderId) const { return m_retries.value(orderId); }

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void present();
    void presentJournal();
    void start(QCoro::Task<> task, const QString &what);

    ProviderContainer &m_container;
    std::unique_ptr<RestaurantOfflinePanelController> m_controller;
    Subscription m_views;
    std::optional<AsyncValue<QList<RestaurantOfflineJournalEntry>>> m_shownJobs;
    TaskScope m_tasks;

    QScrollArea *m_scroll = nullptr;
    QWidget *m_readinessLine = nullptr;
    QLabel *m_readinessIcon = nullptr;
    QLabel *m_readinessTitle = nullptr;
    QLabel *m_readinessSubtitle = nullptr;
    QLabel *m_explanation = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_refresh = nullptr;
    QPushButton *m_sync = nullptr;
    QPushButton *m_workOffline = nullptr;
    QPushButton *m_reconnect = nullptr;
    QPushButton *m_close = nullptr;
    QWidget *m_journal = nullptr;
    QVBoxLayout *m_journalColumn = nullptr;
    QProgressBar *m_journalProgress = nullptr;
    QLabel *m_journalFailure = nullptr;
    QPushButton *m_reload = nullptr;
    QLabel *m_journalEmpty = nullptr;
    QList<QLabel *> m_cardTitles;
    QHash<QString, QPushButton *> m_retries;
    ThemeRedraw m_themeRedraw;
};

// Opens the panel over `parent`'s window; completes when it closes.
QCoro::Task<> showRestaurantOfflineSalesPanel(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
