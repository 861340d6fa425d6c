#pragma once
// The back office's collections ("/backoffice/products/collections", and the products hub's
// "Collections" tab): a header with the count, "Sync all" and refresh; the search, sent on
// every keystroke (the holder reloads only for a new text); the type chips; one tile per
// collection with its menu; and "New collection". The list is the holder's and outlives the
// screen; every write goes through the collection controller, which reloads the list itself.

#include "data/models/collection_admin_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CachedProductImage;
class ProgressRing;
class ProviderContainer;
class Router;

// One collection of the list: its image, title with the archived or draft pill, the
// subtitle, the type pill and, for those who may manage, the menu button.
class CollectionTile : public QFrame {
    Q_OBJECT
public:
    CollectionTile(const CollectionAdminModel &collection, bool canManage,
                   QWidget *parent = nullptr);

    const QString &collectionId() const { return m_id; }
    CachedProductImage *image() const { return m_image; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *statusPill() const { return m_status; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QLabel *typePill() const { return m_type; }
    QToolButton *moreButton() const { return m_more; }

    std::function<void()> onTap;
    std::function<void(QToolButton *)> onMore;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_id;
    bool m_canManage = false;
    CachedProductImage *m_image = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QLabel *m_subtitle = nullptr;
    QLabel *m_type = nullptr;
    QToolButton *m_more = nullptr;
};

class CollectionsAdminScreen : public QWidget {
    Q_OBJECT
public:
    CollectionsAdminScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~CollectionsAdminScreen() override;

    enum class Body { loading, error, empty, list };
    Body body() const;

    QLabel *countBadge() const { return m_count; }
    QPushButton *syncAllButton() const { return m_syncAll; }
    QToolButton *refreshButton() const { return m_refresh; }
    ProgressRing *refreshRing() const { return m_refreshRing; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearAction() const { return m_clear; }
    // "All", "Manual", "Smart".
    QPushButton *typeChip(int index) const { return m_chips.value(index); }
    QLabel *messageTitle() const { return m_messageTitle; }
    QLabel *messageLine() const { return m_messageLine; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *createFirstButton() const { return m_createFirst; }
    QPushButton *newCollectionButton() const { return m_new; }
    QList<CollectionTile *> tiles() const { return m_tiles; }
    TaskScope &tasks() { return m_tasks; }

    // The menu a tile's "More" opens.
    QMenu *menuFor(const CollectionAdminModel &collection);
    QCoro::Task<> syncCollection(QString collectionId);
    QCoro::Task<> restoreCollection(QString collectionId);
    QCoro::Task<> confirmDelete(QString collectionId, QString title);
    QCoro::Task<> syncAll();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void sync();
    void showTiles(const QList<CollectionAdminModel> &collections, bool canManage);
    bool canManage() const;
    bool busy() const;
    void snack(const QString &text);
    void openEditor(const QString &collectionId);
    void openNew();

    ProviderContainer &m_container;
    Router &m_router;
    QLabel *m_count = nullptr;
    QPushButton *m_syncAll = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QList<QPushButton *> m_chips;
    QStackedWidget *m_body = nullptr;
    QLabel *m_messageIcon = nullptr;
    QLabel *m_messageTitle = nullptr;
    QLabel *m_messageLine = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_createFirst = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<CollectionTile *> m_tiles;
    // What the tiles show, so a state change that leaves it alone keeps them.
    QList<CollectionAdminModel> m_shown;
    bool m_shownManage = false;
    QPushButton *m_new = nullptr;
    Subscription m_state;
    Subscription m_controller;
    Subscription m_right;
    TaskScope m_tasks;
};

} // namespace kelvra
