#pragma once
// The hub's "Analytics" page: for a range of days, the sales figures, the hourly revenue
// pattern, the payment mix, the top sellers, the menu-engineering counts and labour, as six
// cards. Loads after its first frame and again after every change of the selected restaurant.

#include "features/restaurant/insights/state/analytics_provider.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;
class RestaurantErrorBand;

// The hourly bars: one per entry, its hour under it, each bar its share of the largest value
// of the chart's 140 units.
class AnalyticsHourlyChart final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kBarsHeight = 140;
    explicit AnalyticsHourlyChart(QList<AnalyticsBar> bars, QWidget *parent = nullptr);
    const QList<AnalyticsBar> &bars() const { return m_bars; }
    // Each bar's rectangle and label area at the chart's width now.
    QList<QRectF> barRects() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<AnalyticsBar> m_bars;
};

class AnalyticsDashboardScreen final : public QWidget {
    Q_OBJECT
public:
    explicit AnalyticsDashboardScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~AnalyticsDashboardScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    QPushButton *fromButton() const { return m_from; }
    QPushButton *toButton() const { return m_to; }
    RestaurantDataGate *gate() const { return m_gate; }
    // The card of that object name ("analyticsSales", "analyticsHourly", "analyticsPayments",
    // "analyticsTopSellers", "analyticsEngineering", "analyticsLabor"); null before a load.
    QWidget *card(const QString &name) const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<AnalyticsNotifier> holder() const;
    void present();
    void showCards(const AnalyticsState &state);
    QCoro::Task<> pickDay(bool start);
    void loadAfterFrame();

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    RestaurantDataGate *m_gate = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_cards = nullptr;
    std::optional<AnalyticsState> m_shown;
    Subscription m_state;
    Subscription m_restaurant;
    TaskScope m_tasks;
};

} // namespace kelvra
