#pragma once
// The restaurant's transactions: a searchable, filterable, paged list of the selected
// restaurant's payments, from which one opens in its details view with its receipts, refunds
// and the manual refund form. The list lives in paymentsProvider; the screen keeps only the
// search text. It loads after its first frame and again when the restaurant changes.

#include "features/restaurant/payments/state/payments_provider.h"
#include "features/restaurant/payments/ui/transaction_details_view.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class PaymentsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMinWindowWidth = 720;
    // Asks for a date range between two bounds; none when cancelled. Tests replace it.
    using PickRange = std::function<QCoro::Task<std::optional<std::pair<QDate, QDate>>>(
        QWidget *parent, QDate first, QDate last)>;

    PaymentsScreen(ProviderContainer &container,
                   TransactionDetailsView::OpenCashDrawer openCashDrawer = {},
                   QWidget *parent = nullptr);
    ~PaymentsScreen() override;

    void setRangePicker(PickRange pick) { m_pickRange = std::move(pick); }

    QToolButton *refreshButton() const { return m_refresh; }
    QLineEdit *searchField() const { return m_search; }
    QToolButton *searchButton() const { return m_searchButton; }
    QToolButton *filtersToggle() const { return m_filtersToggle; }
    QPushButton *rangeButton() const { return m_range; }
    QComboBox *methodBox() const { return m_method; }
    QComboBox *statusBox() const { return m_status; }
    QPushButton *clearButton() const { return m_clear; }
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QLabel *emptyLabel() const { return m_empty; }
    QLabel *footerLabel() const { return m_footer; }
    QToolButton *previousButton() const { return m_previous; }
    QToolButton *nextButton() const { return m_next; }
    // "loading", "empty" or "rows".
    QString listState() const;
    QList<QWidget *> cards() const { return m_cards; }
    // The details view while it is open.
    TransactionDetailsView *detailsView() const { return m_details; }

    // Loads page 1 with `filter`.
    void applyFilter(const PaymentsFilter &filter);
    void openDetails(const PaymentTransaction &transaction);
    void pickRange();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void render(const PaymentsState &state);
    QWidget *card(const PaymentTransaction &transaction, QWidget *parent);
    std::shared_ptr<PaymentsNotifier> payments();
    void load(std::optional<PaymentsFilter> filter, int page);
    QCoro::Task<> runDetails(PaymentTransaction transaction);
    QCoro::Task<> runPickRange();

    ProviderContainer &m_container;
    TransactionDetailsView::OpenCashDrawer m_openCashDrawer;
    PickRange m_pickRange;
    bool m_started = false;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_filterArea = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_searchButton = nullptr;
    QToolButton *m_filtersToggle = nullptr;
    QWidget *m_filtersBody = nullptr;
    QPushButton *m_range = nullptr;
    QComboBox *m_method = nullptr;
    QComboBox *m_status = nullptr;
    QPushButton *m_clear = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QStackedWidget *m_list = nullptr;
    QWidget *m_loadingPage = nullptr;
    QLabel *m_empty = nullptr;
    QWidget *m_rowsPage = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QList<QWidget *> m_cards;
    QLabel *m_footer = nullptr;
    QToolButton *m_previous = nullptr;
    QToolButton *m_next = nullptr;
    QPointer<TransactionDetailsView> m_details;
    Subscription m_paymentsWatch;
    Subscription m_restaurantWatch;
    TaskScope m_scope;
};

} // namespace kelvra
