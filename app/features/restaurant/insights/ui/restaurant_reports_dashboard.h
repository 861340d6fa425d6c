#pragma once
// The restaurant's "Reports" page: the operational report of a chosen period, order type and
// server, its summary tiles, the comparison with the period before, the server's warnings, and
// one section at a time as a table of 25-row pages (with bar rows for the daily and hourly
// sections), exported as the server's CSV file. Today's report reads itself again every minute.

#include "data/models/restaurant/operational_report.h"
#include "features/restaurant/insights/state/restaurant_report_provider.h"
#include "features/restaurant/insights/state/restaurant_reports_view.h"
#include "foundation/state/subscription.h"

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTableView;
class QToolButton;

namespace kelvra {

class ClockTimer;
class OperationalReportTableModel;
class ProviderContainer;

// The trend's bar rows: a label, a bar filled to its share of the largest, and the amount.
class RestaurantReportBarRows final : public QWidget {
public:
    explicit RestaurantReportBarRows(QWidget *parent = nullptr);
    void setBars(QList<RestaurantReportBar> bars);
    void setColours(QColor bar, QColor track, QColor text);
    const QList<RestaurantReportBar> &bars() const { return m_bars; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<RestaurantReportBar> m_bars;
    QColor m_bar;
    QColor m_track;
    QColor m_text;
};

class RestaurantReportsDashboard final : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantReportsDashboard(ProviderContainer &container, QWidget *parent = nullptr);
    ~RestaurantReportsDashboard() override;

    const RestaurantReportFilter &filter() const { return m_filter; }
    const QString &section() const { return m_section; }
    bool exporting() const { return m_exporting; }
    OperationalReportTableModel *tableModel() const { return m_model; }

    void refresh();
    // A new filter reads its own entry from page 1; the same filter only goes back to page 1.
    void setFilter(RestaurantReportFilter filter);
    void chooseSection(const QString &id);
    void movePage(int by);
    void exportSection();
    void pickRange();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watchFilter();
    void noteRestaurant();
    void showValue();
    void showReport();
    QWidget *content(const OperationalReport &report);
    void showPage();
    void placeTiles();
    void tick();
    void setExporting(bool exporting);
    void say(const QString &text);

    ProviderContainer &m_container;
    RestaurantReportFilter m_filter;
    QString m_section = QStringLiteral("daily");
    int m_page = 0;
    bool m_exporting = false;
    QString m_restaurant;
    std::optional<OperationalReport> m_report;
    Subscription m_watching;
    Subscription m_session;
    std::unique_ptr<ClockTimer> m_timer;
    QToolButton *m_refresh = nullptr;
    QWidget *m_busy = nullptr;
    QWidget *m_failure = nullptr;
    QLabel *m_failureText = nullptr;
    QScrollArea *m_scroll = nullptr;
    OperationalReportTableModel *m_model = nullptr;
    QTableView *m_table = nullptr;
    QLabel *m_footer = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QPushButton *m_export = nullptr;
    QList<QWidget *> m_lockable;
    QList<QWidget *> m_tiles;
    QWidget *m_tileArea = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra
