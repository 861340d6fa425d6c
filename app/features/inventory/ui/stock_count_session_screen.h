#pragma once
// One physical stock count at the working location: lines added through the variant picker
// (and the batch picker when batches are tracked), a variant counted twice merged by an
// add-or-replace prompt, then the whole count applied in one call, which sets stock to what
// was counted. Nothing is kept until it is submitted; leaving discards the count.

#include "data/models/stock_count_model.h"
#include "features/inventory/state/stock_count_session_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QListView;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class AppBar;
class ProviderContainer;
class Router;

// The batch counted for a variant at a location; none when the user chose none.
using CountBatchPicker = std::function<QCoro::Task<std::optional<InventoryBatchSelection>>(
    QWidget *context, ProviderContainer &container, QString variantId, QString locationId)>;
// Where a bulk pre-fill takes its lines from: the items stocked here, or every variant.
enum class CountPrefillSource { onHand, allProducts };

// The lines a reversal's pre-fill brings into the count, read once after the first frame.
using CountPrefillLoader = std::function<QCoro::Task<QList<CountLine>>(
    ProviderContainer &container, StockCountPrefill prefill, QString locationId)>;

class StockCountSessionScreen : public QWidget {
    Q_OBJECT
public:
    // Without a picker the store's batch picker is used; without a loader a pre-fill only
    // presets the notes and shows its card (the route passes reversalCountLines).
    StockCountSessionScreen(ProviderContainer &container, Router *router,
                            std::optional<StockCountPrefill> prefill = std::nullopt,
                            CountBatchPicker pickBatch = {}, CountPrefillLoader loadPrefill = {},
                            QWidget *parent = nullptr);
    ~StockCountSessionScreen() override;

    StockCountLinesModel &lines() { return m_lines; }
    QListView *linesView() const { return m_view; }
    QLabel *titleLabel() const { return m_title; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QWidget *prefillCard() const { return m_prefillCard; }
    QPushButton *addItemButton() const { return m_addItem; }
    QPushButton *submitButton() const { return m_submit; }
    QToolButton *resetButton() const { return m_reset; }
    QLabel *noLocationLabel() const { return m_noLocation; }
    QWidget *emptyCard() const { return m_empty; }
    // "Pre-fill count lines" and "Count from a spreadsheet", and the ring that stands in for
    // the first while a pre-fill loads.
    QToolButton *prefillMenuButton() const { return m_prefillButton; }
    QMenu *prefillMenu() const { return m_prefillMenu; }
    QWidget *prefillRing() const { return m_prefillRing; }
    QToolButton *sheetMenuButton() const { return m_sheetMenu; }
    QMenu *countSheetMenu() const { return m_sheetItems; }
    bool isBusy() const;

    // The flows behind the buttons, awaitable for tests.
    QCoro::Task<> addItem();
    QCoro::Task<> editCount(int row);
    QCoro::Task<> resetCount();
    QCoro::Task<> submit();
    QCoro::Task<> importCounts();
    void removeLine(int row);
    QCoro::Task<> prefillFrom(CountPrefillSource source);
    QCoro::Task<> downloadCountSheet();

private:
    void sync();
    void snack(const QString &text);
    QString locationName() const;
    void startPrefill();
    QCoro::Task<> runPrefill(StockCountPrefill prefill);
    void addPrefillMenu(AppBar *bar);
    void addCountSheetMenu(AppBar *bar);
    QCoro::Task<> loadOnHand();
    QCoro::Task<> loadAllProducts(QString locationId);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    CountBatchPicker m_pickBatch;
    CountPrefillLoader m_loadPrefill;
    StockCountLinesModel m_lines;
    bool m_loading = false;
    std::optional<StockCountPrefill> m_pendingPrefill;

    QLabel *m_title = nullptr;
    QToolButton *m_reset = nullptr;
    QToolButton *m_prefillButton = nullptr;
    QMenu *m_prefillMenu = nullptr;
    QWidget *m_prefillRing = nullptr;
    QToolButton *m_sheetMenu = nullptr;
    QMenu *m_sheetItems = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QWidget *m_prefillCard = nullptr;
    QLabel *m_heading = nullptr;
    QPushButton *m_addItem = nullptr;
    QWidget *m_empty = nullptr;
    QListView *m_view = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_noLocation = nullptr;
    QPushButton *m_submit = nullptr;
    QWidget *m_submitRing = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
