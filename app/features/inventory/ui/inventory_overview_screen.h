#pragma once
// The workspace's first page: four indicators of the working location (or of every location),
// the quick actions the user's rights allow, and the latest adjustments. It keeps nothing of
// its own: everything is read from the workspace's entries at each change.

#include "features/inventory/state/inventory_overview_model.h"
#include "foundation/state/provider_container.h"
#include "ui_common/line_icon.h"

#include <QtCore/QPointer>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QGridLayout;
class QLabel;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class FlowLayout;
class Router;

// One indicator: a round icon badge, the value large and bold, the label small under it.
class InventoryKpiTile final : public QFrame {
    Q_OBJECT
public:
    InventoryKpiTile(LineIcon icon, const QString &label, std::function<void()> onTap,
                     QWidget *parent = nullptr);
    void setLabel(const QString &label);
    void setValue(const QString &value);
    QString label() const;
    QString value() const;
    void tap();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_value = nullptr;
    QLabel *m_label = nullptr;
    std::function<void()> m_onTap;
};

class InventoryOverviewScreen : public QWidget {
    Q_OBJECT
public:
    // `router` is where the pushed pages go; null offers none of them.
    InventoryOverviewScreen(ProviderContainer &container, Router *router,
                            QWidget *parent = nullptr);

    QToolButton *refreshButton() const { return m_refresh; }
    // Active SKUs, out of stock, batches expiring, incoming transfers.
    const QList<InventoryKpiTile *> &tiles() const { return m_tiles; }
    QList<QPushButton *> quickActions() const;
    // The activity card's rows, or its one message ("No recent activity", a failure).
    QList<QWidget *> activityRows() const;
    QLabel *activityMessage() const { return m_activityMessage; }
    int gridColumns() const { return m_columns; }
    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void watchKeyed();
    void redraw();
    void drawTiles();
    void drawActions();
    void drawActivity();
    void layTiles();
    void act(InventoryQuickAction action);
    void openOutOfStock();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QToolButton *m_refresh = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<InventoryKpiTile *> m_tiles;
    int m_columns = 0;
    FlowLayout *m_actionsRow = nullptr;
    QList<QPushButton *> m_actions;
    QVBoxLayout *m_activityColumn = nullptr;
    QList<QWidget *> m_activity;
    QLabel *m_activityMessage = nullptr;
    QWidget *m_activityLoading = nullptr;
    std::optional<QString> m_levelsSettledFor;
    bool m_levelsSettled = false;

    std::vector<Subscription> m_watches;
    Subscription m_batchesWatch;
    Subscription m_activityWatch;
};

} // namespace kelvra
