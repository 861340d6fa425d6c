#pragma once
// The submitted stock counts of the working location (or of every location), a server page at
// a time: exported as a whole, opened one by one with their lines and their CSV, and reversed
// line by line when a count was recorded against the wrong location, optionally into a count
// at the right location pre-filled with what was counted. It sits inside the workspace shell
// or a back-office tab, so it has no title bar of its own.

#include "data/models/stock_count_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class ListingExportButton;
class ProviderContainer;
class Router;

// What the reversal dialog ends with: where to recount (none: reverse only) and what to count.
struct ReversalOutcome {
    std::optional<QString> locationId;
    StockCountPrefill prefill;
};

class ReverseCountDialog final : public QDialog {
    Q_OBJECT
public:
    // `snackAnchor` hears the outcome's message, the history screen.
    ReverseCountDialog(ProviderContainer &container, StockCountDetail count,
                       QList<StockCountDetailLine> lines, QWidget *snackAnchor, QWidget *parent);

    QComboBox *locationBox() const { return m_location; }
    QCheckBox *selectAllBox() const { return m_all; }
    const QList<QCheckBox *> &lineBoxes() const { return m_lineBoxes; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *reviewButton() const { return m_review; }
    const std::optional<ReversalOutcome> &outcome() const { return m_outcome; }

    // "Review reversal": the confirmation, then the reversal.
    QCoro::Task<> review();

    void reject() override;

private:
    void fillLocations();
    void sync();
    bool isBusy() const;

    ProviderContainer &m_container;
    StockCountDetail m_count;
    QList<StockCountDetailLine> m_lines;
    QPointer<QWidget> m_snackAnchor;
    QList<QString> m_selected;
    std::optional<ReversalOutcome> m_outcome;
    bool m_reviewing = false;
    // A reversal whose outcome is unknown; sent again unchanged it keeps its request id.
    std::optional<StockCountReversalAction> m_uncertain;

    QComboBox *m_location = nullptr;
    QCheckBox *m_all = nullptr;
    QList<QCheckBox *> m_lineBoxes;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_review = nullptr;
    QWidget *m_reviewRing = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

class CountDetailDialog final : public QDialog {
    Q_OBJECT
public:
    CountDetailDialog(ProviderContainer &container, QString countId, QWidget *snackAnchor,
                      QPointer<Router> router, QWidget *parent);

    QLabel *errorLabel() const { return m_error; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *exportButton() const { return m_export; }
    QPushButton *reverseButton() const { return m_reverse; }
    QPushButton *closeButton() const { return m_close; }
    QWidget *linesHost() const { return m_lines; }
    // The path of the CSV saved; empty until one is.
    const QString &savedPath() const { return m_saved; }

    QCoro::Task<> exportCsv();
    QCoro::Task<> reverse();

private:
    void draw();

    ProviderContainer &m_container;
    QString m_countId;
    QPointer<QWidget> m_snackAnchor;
    QPointer<Router> m_router;
    QString m_saved;

    QStackedWidget *m_body = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_lines = nullptr;
    QVBoxLayout *m_linesColumn = nullptr;
    QPushButton *m_export = nullptr;
    QPushButton *m_reverse = nullptr;
    QPushButton *m_close = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

class InventoryCountsScreen : public QWidget {
    Q_OBJECT
public:
    InventoryCountsScreen(ProviderContainer &container, Router *router, QWidget *parent = nullptr);

    ListingExportButton *exportButton() const { return m_export; }
    QPushButton *startButton() const { return m_start; }
    InventoryPagedListFrame *list() const { return m_list; }

    // The detail dialog of one count, until it closes.
    QCoro::Task<> openCount(QString countId);

private:
    void refilter();
    void syncStart();
    QWidget *countRow(QWidget *parent, const StockCountSummary &count);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    ListingExportButton *m_export = nullptr;
    QPushButton *m_start = nullptr;
    InventoryPagedList<StockCountSummary> *m_list = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
