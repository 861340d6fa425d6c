#pragma once
// The restaurant home's "Dashboard" page: the chosen period's figures against earlier ones, the
// daily trend drawn here, live counters that switch the home to the matching page, the order
// mix and the best sellers. The server computes every figure; the page chooses the period,
// reads one answer and shows it.

#include "data/models/restaurant/restaurant_dashboard_overview.h"
#include "features/restaurant/insights/state/restaurant_dashboard_provider.h"
#include "foundation/state/subscription.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;
class QProgressBar;
class QScrollArea;
class QToolButton;
class QAbstractButton;

namespace kelvra {

class ProviderContainer;

// The chart: the current series as a filled line, the previous one faint beneath it, and the
// scale at the left. Drawn again only when its data or colours change.
class RestaurantTrendChart final : public QWidget {
public:
    explicit RestaurantTrendChart(QWidget *parent = nullptr);
    void setSeries(QList<double> current, QList<double> previous);
    void setColours(QColor line, QColor label, QColor grid);
    const QList<double> &current() const { return m_current; }
    int paints() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_current;
    QList<double> m_previous;
    QColor m_line;
    QColor m_label;
    QColor m_grid;
    int m_paints = 0;
};

class RestaurantDashboardScreen final : public QWidget {
    Q_OBJECT
public:
    // `navigate` switches the home to a page: "kds", "reservations", "orders" or "floor".
    RestaurantDashboardScreen(ProviderContainer &container,
                              std::function<void(const QString &page)> navigate,
                              QWidget *parent = nullptr);
    ~RestaurantDashboardScreen() override;

    RestaurantDashboardPreset preset() const { return m_preset; }
    const RestaurantDashboardRange &range() const { return m_range; }
    QAbstractButton *presetChip(RestaurantDashboardPreset preset) const;
    QToolButton *refreshButton() const { return m_refresh; }
    // The metric switch: false revenue, true orders.
    void setShowsOrders(bool orders);
    void choose(RestaurantDashboardPreset preset);
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void watchRange();
    void showValue();
    void chooseCustom();
    QWidget *content(const RestaurantDashboardOverview &overview);
    void placeCards();
    QString currency() const;
    QDate today() const;

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_navigate;
    RestaurantDashboardPreset m_preset = RestaurantDashboardPreset::month;
    RestaurantDashboardRange m_range;
    bool m_showsOrders = false;
    Subscription m_watching;
    QLabel *m_rangeLabel = nullptr;
    QList<QAbstractButton *> m_chips;
    QToolButton *m_refresh = nullptr;
    QProgressBar *m_busy = nullptr;
    QWidget *m_failure = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_header = nullptr;
    QWidget *m_chipRow = nullptr;
    QHBoxLayout *m_topRow = nullptr;
    QVBoxLayout *m_headerRows = nullptr;
    QList<QWidget *> m_cards;
    QWidget *m_cardArea = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
