#pragma once
// The dashboard's cards below the indicators: the best sellers, the latest orders, the orders
// by status, the orders waiting for payment or fulfilment (a tap opens one) and the quick
// actions.

#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_records.h"
#include "data/models/dashboard/dashboard_top_product.h"
#include "features/backoffice/ui/dashboard_parts.h"
#include "features/backoffice/ui/dashboard_screen.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

class QProgressBar;

namespace kelvra::dashboard_ui {

class RankBadge : public QLabel {
    Q_OBJECT
public:
    explicit RankBadge(int rank, QWidget *parent = nullptr);
    bool highlighted() const { return m_highlighted; }

private:
    bool m_highlighted;
};

class TopProductsCard : public SurfaceCard {
    Q_OBJECT
public:
    TopProductsCard(const QList<DashboardTopProduct> &products, DashboardRange range,
                    const CardContext &context, QWidget *parent = nullptr);
    SectionHeader *header() const { return m_header; }
    // "title | revenue | 12 sold | bar fill in per mille" per row.
    QStringList rows() const;
    QList<RankBadge *> badges() const;
    // The location "View all" goes to.
    QString viewAllLocation() const;

private:
    SectionHeader *m_header;
    DashboardRange m_range;
};

class RecentOrdersCard : public SurfaceCard {
    Q_OBJECT
public:
    RecentOrdersCard(const QList<DashboardRecentOrder> &orders, const CardContext &context,
                     QWidget *parent = nullptr);
    // "#1001 · Aisha | Mar 5 3:04 PM | MVR 10.00" per row.
    QStringList rows() const;
};

class StatusLegend : public QWidget {
    Q_OBJECT
public:
    StatusLegend(const QColor &color, const QString &label, std::int64_t count, std::int64_t total,
                 QWidget *parent = nullptr);
    QColor color() const { return m_color; }
    QString label() const;
    // "12 · 40%".
    QString figures() const;

private:
    QColor m_color;
    QLabel *m_label;
    QLabel *m_figures;
};

// One bar split by count, coloured as the legend.
class StatusBar : public QWidget {
    Q_OBJECT
public:
    explicit StatusBar(QList<QPair<std::int64_t, QColor>> segments, QWidget *parent = nullptr);
    QSize sizeHint() const override { return {200, 10}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<QPair<std::int64_t, QColor>> m_segments;
};

class OrdersByStatusCard : public SurfaceCard {
    Q_OBJECT
public:
    OrdersByStatusCard(const dashboard_read::CountMap &counts, const QString &title,
                       const CardContext &context, QWidget *parent = nullptr);
    SectionHeader *header() const { return m_header; }
    QList<StatusLegend *> legends() const;
    // The eight colours of the breakdown, in order.
    static QList<QColor> palette();

private:
    SectionHeader *m_header;
};

enum class PendingKind { payment, fulfillment };

class PendingOrdersCard : public SurfaceCard {
    Q_OBJECT
public:
    PendingOrdersCard(const QString &title, const QString &emptyText, LineIcon icon,
                      const QColor &color, const DashboardPendingBucket &bucket, PendingKind kind,
                      const CardContext &context, QWidget *parent = nullptr);
    QString countText() const;
    // "#1001 · Aisha | pending | Mar 5 3:04 PM | MVR 10.00" per row.
    QStringList rows() const;
    // The tappable rows, one per listed order.
    QList<QWidget *> rowTaps() const { return m_rows; }
    // "+2 more — view all", none without one.
    QAbstractButton *moreButton() const { return m_more; }
    // Loads the order and opens its sheet; "Order not found" or "Failed to open order: …"
    // otherwise. An empty id does nothing.
    QCoro::Task<> openOrder(QString id);

private:
    CardContext m_context;
    QLabel *m_count;
    QList<QWidget *> m_rows;
    QAbstractButton *m_more = nullptr;
    TaskScope m_tasks;
};

class QuickActionTile : public QFrame {
    Q_OBJECT
public:
    QuickActionTile(LineIcon icon, const QString &title, const QString &subtitle,
                    std::function<void()> onTap, QWidget *parent = nullptr);
    QString title() const;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QLabel *m_title;
    std::function<void()> m_onTap;
};

class QuickActionsCard : public SurfaceCard {
    Q_OBJECT
public:
    explicit QuickActionsCard(const CardContext &context, QWidget *parent = nullptr);
    QList<QuickActionTile *> tiles() const;
};

} // namespace kelvra::dashboard_ui
