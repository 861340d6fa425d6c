#pragma once
// The review of a count sheet the server has read: the summary of its rows, the rows skipped
// with errors, the warnings and the lines that would join the count. An inventory export can
// leave out the rows nobody changed; stock from before batch tracking can be moved into
// opening batches, after which the server previews the same sheet again. Gives back the chosen
// lines; merging them is the caller's.

#include "data/models/stock_count_import_model.h"
#include "features/inventory/state/stock_count_import.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QLabel;
class QListView;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class SwitchToggle;

// Moves the named variants' stock into opening batches.
using CountImportBatchOpener = std::function<QCoro::Task<>(QStringList variantIds)>;
// A fresh preview of the same sheet.
using CountImportReload = std::function<QCoro::Task<StockCountImportPreview>()>;

// The chosen lines, or none when the review was cancelled (or went with its parent).
QCoro::Task<std::optional<QList<StockCountImportLine>>>
showStockCountImportReview(QWidget *context, QString fileName, CountImportBatchOpener openBatches,
                           StockCountImportPreview preview, CountImportReload reload);

// The selected lines, painted by the dialog's delegate.
class CountImportLinesModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { subtitleRole = Qt::UserRole + 1, varianceRole, varianceTextRole };

    using QAbstractListModel::QAbstractListModel;
    void setLines(QList<StockCountImportLine> lines);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<StockCountImportLine> m_lines;
};

class StockCountImportDialog final : public QDialog {
    Q_OBJECT
public:
    StockCountImportDialog(QString fileName, StockCountImportPreview preview,
                           CountImportBatchOpener openBatches, CountImportReload reload,
                           QWidget *parent = nullptr);
    ~StockCountImportDialog() override;

    const CountImportSelection &selection() const { return m_selection; }
    bool isBusy() const { return m_busy; }
    QLabel *summaryLabel() const { return m_summary; }
    SwitchToggle *onlyChangedSwitch() const { return m_onlyChanged; }
    QWidget *openingBatchCard() const { return m_batchCard; }
    QLabel *openingBatchTitle() const { return m_batchTitle; }
    QPushButton *createBatchesButton() const { return m_createBatches; }
    QLabel *errorLabel() const { return m_error; }
    QLabel *linesHeading() const { return m_heading; }
    QListView *linesView() const { return m_view; }
    QLabel *footerLabel() const { return m_footer; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *addButton() const { return m_add; }

    // "Create batches", awaitable for tests.
    QCoro::Task<> createBatches();

    void reject() override;

private:
    void rebuild();
    void rebuildIssues();

    StockCountImportPreview m_preview;
    CountImportBatchOpener m_openBatches;
    CountImportReload m_reload;
    bool m_onlyChangedFlag = false;
    bool m_busy = false;
    CountImportSelection m_selection;
    CountImportLinesModel m_model;

    QLabel *m_summary = nullptr;
    SwitchToggle *m_onlyChanged = nullptr;
    QWidget *m_batchCard = nullptr;
    QLabel *m_batchTitle = nullptr;
    QPushButton *m_createBatches = nullptr;
    QLabel *m_error = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_issuesArea = nullptr;
    QVBoxLayout *m_issues = nullptr;
    QLabel *m_heading = nullptr;
    QListView *m_view = nullptr;
    QLabel *m_footer = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_add = nullptr;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    TaskScope m_tasks;
};

} // namespace kelvra
