#pragma once
// The workspace's page for perishable stock: active batches expiring within a chosen window
// (7, 14, 30, 60 or 90 days) with a badge of the days left, and batches past their expiry that
// are still active and so still sellable. Each row opens the batch's page.

#include "data/models/inventory_batch_model.h"
#include "features/inventory/state/inventory_batch_views_model.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QListView;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QToolButton;

namespace kelvra {

class KeyedHost;
class Router;

// The rows of one list in the server's order: title, subtitle, badge text and tone.
class ExpiringBatchesModel final : public QAbstractListModel {
public:
    enum Role { subtitleRole = Qt::UserRole + 1, badgeRole, toneRole, idRole };

    ExpiringBatchesModel(bool showsBadge, QObject *parent = nullptr);

    void present(QList<InventoryBatch> batches);
    const QList<InventoryBatch> &batches() const { return m_batches; }
    bool showsBadge() const { return m_showsBadge; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    bool m_showsBadge;
    QList<InventoryBatch> m_batches;
    QList<ExpiryBadge> m_badges;
};

// One tab's body: loading, a failure with "Retry", the empty state or the rows.
class BatchExpirationList : public QWidget {
    Q_OBJECT
public:
    using Entry = FutureProvider<QList<InventoryBatch>>;

    BatchExpirationList(ProviderContainer &container, const Entry &entry, QString emptyTitle,
                        QString emptyText, bool expired, std::function<void(const QString &)> open,
                        QWidget *parent = nullptr);

    QListView *list() const { return m_list; }
    ExpiringBatchesModel *model() const { return m_model; }
    QLabel *messageLabel() const { return m_message; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyTitleLabel() const { return m_emptyTitle; }
    QLabel *emptyTextLabel() const { return m_emptyText; }
    bool isListShown() const;
    bool isEmptyShown() const;
    bool isLoadingShown() const;
    void refresh();

private:
    void draw();

    ProviderContainer &m_container;
    const Entry *m_entry;
    std::function<void(const QString &)> m_open;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_message = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyTitle = nullptr;
    QLabel *m_emptyText = nullptr;
    QListView *m_list = nullptr;
    ExpiringBatchesModel *m_model = nullptr;
    Subscription m_watch;
};

class BatchExpirationScreen : public QWidget {
    Q_OBJECT
public:
    explicit BatchExpirationScreen(ProviderContainer &container, Router *router = nullptr,
                                   QWidget *parent = nullptr);

    QTabBar *tabs() const { return m_tabs; }
    QToolButton *windowChip() const { return m_window; }
    QToolButton *refreshButton() const { return m_refresh; }
    BatchExpirationList *currentList() const;
    int windowDays() const { return m_days; }
    void setWindowDays(int days);
    void refresh();

private:
    void showTab(int index);

    ProviderContainer &m_container;
    Router *m_router = nullptr;
    int m_days = 30;
    QTabBar *m_tabs = nullptr;
    QToolButton *m_window = nullptr;
    QToolButton *m_refresh = nullptr;
    KeyedHost *m_host = nullptr;
};

} // namespace kelvra
