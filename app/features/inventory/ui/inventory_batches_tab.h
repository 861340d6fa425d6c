#pragma once
// The batch views of the stock screen: the batches tab (every batch of the working location by
// status and expiry, page by page), the banner over it offering opening batches for stock
// recorded before batch tracking, the dialog that creates them location by location, and a
// variant's batches in the order they are used up (earliest expiry first).

#include "data/models/inventory_batch_model.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

#include <optional>

class QCheckBox;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

// The status colour: green, amber, grey, red, blue-grey; the theme's disabled colour without
// a status.
QColor batchStatusColor(std::optional<BatchStatus> status);

// A round badge with a flask in the status colour.
class BatchStatusBadge : public QLabel {
public:
    explicit BatchStatusBadge(std::optional<BatchStatus> status, QWidget *parent = nullptr);
    std::optional<BatchStatus> status() const { return m_status; }

private:
    std::optional<BatchStatus> m_status;
};

class UnbatchedStockBanner : public QFrame {
    Q_OBJECT
public:
    UnbatchedStockBanner(ProviderContainer &container, std::optional<QString> locationId,
                         QWidget *parent = nullptr);

    QLabel *titleLabel() const { return m_title; }
    QPushButton *reviewButton() const { return m_review; }
    // Opens the opening batches dialog with the whole list.
    QDialog *review();

private:
    void draw();

    ProviderContainer &m_container;
    std::optional<QString> m_locationId;
    QList<UnbatchedStock> m_items;
    QLabel *m_title = nullptr;
    QPushButton *m_review = nullptr;
    Subscription m_settingsWatch;
    Subscription m_stockWatch;
    Subscription m_rightsWatch;
};

class OpeningBatchesDialog : public QDialog {
    Q_OBJECT
public:
    OpeningBatchesDialog(ProviderContainer &container, QList<UnbatchedStock> items,
                         QWidget *parent = nullptr);

    QCheckBox *selectAllBox() const { return m_all; }
    const QList<QCheckBox *> &itemBoxes() const { return m_boxes; }
    QPushButton *createButton() const { return m_create; }
    QPushButton *cancelButton() const { return m_cancel; }
    bool isSubmitting() const { return m_submitting; }
    // The message shown after the last run ("… created. …" or a failure).
    const QString &lastMessage() const { return m_lastMessage; }
    void submit();

private:
    void redraw();
    QCoro::Task<> runSubmit();

    ProviderContainer &m_container;
    QList<UnbatchedStock> m_items;
    QList<bool> m_selected;
    bool m_submitting = false;
    QString m_lastMessage;
    // A location's request id, kept only while its last call's outcome is unknown.
    QHash<QString, QString> m_requestIds;
    QCheckBox *m_all = nullptr;
    QList<QCheckBox *> m_boxes;
    QPushButton *m_create = nullptr;
    QPushButton *m_cancel = nullptr;
    TaskScope m_tasks;
};

class VariantBatchesDialog : public QDialog {
    Q_OBJECT
public:
    // `locationId`: none for every location. A tap on a row with an id runs `open` with it.
    VariantBatchesDialog(ProviderContainer &container, QString variantId, QString title,
                         std::optional<QString> locationId,
                         std::function<void(const QString &)> open, QWidget *parent = nullptr);

    QLabel *messageLabel() const { return m_message; }
    const QList<QWidget *> &rows() const { return m_rows; }
    QPushButton *closeButton() const { return m_close; }
    bool isLoadingShown() const;

private:
    void draw();

    ProviderContainer &m_container;
    VariantBatchSummaryArgs m_key;
    std::function<void(const QString &)> m_open;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_listHost = nullptr;
    QVBoxLayout *m_listColumn = nullptr;
    QPushButton *m_close = nullptr;
    QList<QWidget *> m_rows;
    Subscription m_watch;
};

// Pushes a batch's page; an id that cannot name one (empty) opens nothing.
using BatchOpener = std::function<void(const QString &batchId)>;

class InventoryBatchesTab : public QWidget {
    Q_OBJECT
public:
    InventoryBatchesTab(ProviderContainer &container, BatchOpener open, QWidget *parent = nullptr);

    UnbatchedStockBanner *banner() const { return m_banner; }
    InventoryPagedList<InventoryBatch> *list() const { return m_list; }
    QPushButton *allChip() const { return m_all; }
    // In the order active, quarantine, expired, recalled, consumed.
    const QList<QPushButton *> &statusChips() const { return m_statusChips; }
    QPushButton *expiringChip() const { return m_expiring; }
    QPushButton *expiredChip() const { return m_expired; }
    BatchesFilter filter(int page) const;

private:
    void filterChanged();
    void drawChips();
    QString filterKey() const;

    ProviderContainer &m_container;
    BatchOpener m_open;
    std::optional<BatchStatus> m_status;
    std::optional<int> m_expiringWithin;
    bool m_expiredOnly = false;
    QVBoxLayout *m_column = nullptr;
    UnbatchedStockBanner *m_banner = nullptr;
    QPushButton *m_all = nullptr;
    QList<QPushButton *> m_statusChips;
    QPushButton *m_expiring = nullptr;
    QPushButton *m_expired = nullptr;
    InventoryPagedList<InventoryBatch> *m_list = nullptr;
    Subscription m_locationWatch;
};

} // namespace kelvra
