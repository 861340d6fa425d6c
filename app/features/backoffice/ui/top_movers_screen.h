#pragma once
// The products that sold best in a period, by revenue or by units, from the dashboard
// figures. The third tab of the products hub. Re-sorting by the other metric reuses the loaded
// figures; a new period is a new dashboard entry.

#include "data/models/dashboard/dashboard_range.h"
#include "data/models/dashboard/dashboard_snapshot.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/page_state.h"

#include <QtCore/QDate>
#include <QtCore/QDateTime>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QAbstractButton;
class QLabel;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class PageStateView;
class ProviderContainer;
class Router;
class TopMoverTile;

enum class TopMoverMetric { revenue, units };

// Largest first by the metric; equal values keep no particular order.
QList<DashboardTopProduct> sortTopMovers(QList<DashboardTopProduct> products,
                                         TopMoverMetric metric);
// "15/03/2025".
QString topMoversDateLabel(const QDateTime &date);

class TopMoversScreen : public QWidget {
    Q_OBJECT
public:
    using BodyState = PageState;

    TopMoversScreen(ProviderContainer &container, Router &router,
                    std::optional<QDateTime> start = std::nullopt,
                    std::optional<QDateTime> end = std::nullopt, QWidget *parent = nullptr);
    ~TopMoversScreen() override;

    // New arguments from the hub: a start or end that differs by value resets the period
    // (a picked one included) to the one they give.
    void setPeriodArguments(std::optional<QDateTime> start, std::optional<QDateTime> end);

    const DashboardRange &range() const { return m_range; }
    TopMoverMetric rankingMetric() const { return m_metric; }
    void setMetric(TopMoverMetric metric);
    BodyState bodyState() const;
    QString currency() const;

    QLabel *periodLabel() const { return m_periodLabel; }
    QLabel *emptyLabel() const { return m_emptyLabel; }
    QAbstractButton *retryButton() const { return m_retry; }
    QAbstractButton *refreshButton() const { return m_refreshButton; }
    QAbstractButton *changePeriodButton() const { return m_changePeriod; }
    QAbstractButton *revenueSegment() const { return m_revenueSegment; }
    QAbstractButton *unitsSegment() const { return m_unitsSegment; }
    QList<TopMoverTile *> tiles() const;

    // The period the date range picker gave: from the start day's midnight to the end day at
    // 23:59:59.999.
    void applyPickedRange(const QDate &startDay, const QDate &endDay);
    // Opens the date range picker; a cancel changes nothing.
    QCoro::Task<> pickRange();
    // Loads the current period again.
    void refresh();

private:
    DashboardRange initialRange() const;
    void watchRange();
    void rebuild();
    void open(const QString &productId);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    std::optional<QDateTime> m_start;
    std::optional<QDateTime> m_end;
    DashboardRange m_range;
    TopMoverMetric m_metric = TopMoverMetric::revenue;
    Subscription m_dashboard;

    PageStateView *m_body = nullptr;
    QWidget *m_dataPage = nullptr;
    QLabel *m_periodLabel = nullptr;
    QLabel *m_emptyLabel = nullptr;
    QAbstractButton *m_retry = nullptr;
    QAbstractButton *m_refreshButton = nullptr;
    QAbstractButton *m_changePeriod = nullptr;
    QAbstractButton *m_revenueSegment = nullptr;
    QAbstractButton *m_unitsSegment = nullptr;
    QStackedWidget *m_listArea = nullptr;
    QWidget *m_list = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
