#pragma once
// The "History" tab of the orders page: the restaurant's finished checks one server page at a
// time, for a period of creation days, with a search and filters by status and order type. A
// row opens the order's read-only details. The page keeps what it shows while its tab is
// hidden; its first load starts once it has been drawn.

#include "features/restaurant/history/state/order_history_controller.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// A small chip with the status in label form; "cancelled" and "voided" in the error colours.
QLabel *orderHistoryStatusBadge(const QString &status, QWidget *parent);

// The filter controls: the four period chips and the two dropdowns.
class OrderHistoryFilters : public QWidget {
    Q_OBJECT
public:
    OrderHistoryFilters(OrderHistoryController &controller, QWidget *parent);

    QPushButton *chip(const QString &period) const;
    QComboBox *statusBox() const { return m_status; }
    QComboBox *typeBox() const { return m_type; }
    // Shows the controller's period, status and type.
    void sync();

Q_SIGNALS:
    void presetChosen(const QString &period);
    void customRangeChosen();
    void statusChosen(int index);
    void typeChosen(int index);

private:
    OrderHistoryController &m_controller;
    QList<QPushButton *> m_chips;
    QComboBox *m_status;
    QComboBox *m_type;
};

class OrderHistoryScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 900;
    using OpenDetails = std::function<void(const QString &orderId, const QString &orderNumber)>;

    // The container outlives the screen. `openDetails` pushes the details page of a row.
    OrderHistoryScreen(ProviderContainer &container, OpenDetails openDetails,
                       QWidget *parent = nullptr);
    ~OrderHistoryScreen() override;

    OrderHistoryController &controller() { return *m_controller; }
    bool isWide() const { return m_wide; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *filtersButton() const { return m_filtersButton; }
    QLabel *periodLabel() const { return m_periodLine; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *searchButton() const { return m_searchButton; }
    // The controls under the search field (wide layout only).
    OrderHistoryFilters *filters() const { return m_filters; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    QLabel *pageLabel() const { return m_pageLabel; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyLabel() const { return m_emptyText; }
    // The list area's shown page: "loading", "error", "empty" or "rows".
    QString listState() const;
    // The row widgets of the page shown, in order.
    QList<QWidget *> rowWidgets() const;
    // The filter sheet while it is open.
    BottomSheet *filterSheet() const { return m_sheet; }

    // The chip's action as a tap runs it; custom range waits for the date dialog.
    void choosePeriod(const QString &period, std::function<void()> refreshSheet = {});
    void showFilterSheet();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void render();
    void renderRows();
    void applyWidth();
    void fitHeader();
    QCoro::Task<> askCustomRange(std::function<void()> refreshSheet);
    QCoro::Task<> runFilterSheet();
    void connectFilters(OrderHistoryFilters *filters, std::function<void()> refreshSheet);
    QWidget *wideRow(const OrderHistoryRow &row, QWidget *parent);
    QWidget *narrowCard(const OrderHistoryRow &row, QWidget *parent);

    ProviderContainer &m_container;
    OpenDetails m_openDetails;
    std::unique_ptr<OrderHistoryController> m_controller;
    bool m_wide = true;
    bool m_started = false;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_filtersButton = nullptr;
    QLabel *m_periodLine = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    OrderHistoryFilters *m_filters = nullptr;
    QFrame *m_header = nullptr;
    QScrollArea *m_headerScroll = nullptr;
    QStackedWidget *m_list = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_rowsPage = nullptr;
    QWidget *m_columnHeader = nullptr;
    QWidget *m_rowsHolder = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<QWidget *> m_rows;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QLabel *m_pageLabel = nullptr;
    QPointer<BottomSheet> m_sheet;
    TaskScope m_scope;
};

} // namespace kelvra
