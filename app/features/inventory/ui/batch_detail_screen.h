#pragma once
// One stock batch: its identity, expiry, cost and origin, its stock per location, the
// lifecycle actions its status allows (quarantine, release, mark expired, recall, transfer),
// its movements, and after a recall the orders its stock went into, so that the customers can
// be reached.

#include "data/models/inventory_batch_model.h"
#include "data/models/location_model.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/uncertain_stock_write.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class BottomSheet;
class Router;

class BatchTransferDialog : public QDialog {
    Q_OBJECT
public:
    // `sources`: the store's locations where the batch has stock, in the store's order.
    BatchTransferDialog(InventoryBatch batch, QList<LocationModel> sources,
                        QList<LocationModel> locations, QWidget *parent = nullptr);

    QComboBox *fromField() const { return m_from; }
    QComboBox *toField() const { return m_to; }
    QLineEdit *quantityField() const { return m_quantity; }
    QLabel *availableLabel() const { return m_available; }
    QLabel *warningLabel() const { return m_warning; }
    QPushButton *transferButton() const { return m_transfer; }
    const std::optional<BatchTransferRequest> &request() const { return m_request; }
    // Chooses the source, or the destination, by location id.
    void chooseSource(const QString &locationId);
    void chooseDestination(const QString &locationId);
    void confirm();

private:
    void fillDestinations();
    QString sourceId() const;

    InventoryBatch m_batch;
    QList<LocationModel> m_sources;
    QList<LocationModel> m_locations;
    std::optional<QString> m_destination;
    std::optional<BatchTransferRequest> m_request;
    QComboBox *m_from = nullptr;
    QComboBox *m_to = nullptr;
    QLineEdit *m_quantity = nullptr;
    QLabel *m_available = nullptr;
    QLabel *m_warning = nullptr;
    QPushButton *m_transfer = nullptr;
};

class BatchHistoryCard : public QFrame {
    Q_OBJECT
public:
    BatchHistoryCard(ProviderContainer &container, QString batchId, QWidget *parent = nullptr);
    QLabel *messageLabel() const { return m_message; }
    const QList<QWidget *> &rows() const { return m_rows; }

private:
    void draw();

    ProviderContainer &m_container;
    QString m_batchId;
    QWidget *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QVBoxLayout *m_column = nullptr;
    QList<QWidget *> m_rows;
    QList<QWidget *> m_dividers;
    Subscription m_watch;
};

class AffectedOrdersBody : public QWidget {
    Q_OBJECT
public:
    AffectedOrdersBody(ProviderContainer &container, QString batchId, QWidget *parent = nullptr);
    QLabel *messageLabel() const { return m_message; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *copyButton() const { return m_copy; }
    QToolButton *refreshButton() const { return m_refresh; }
    QToolButton *closeButton() const { return m_close; }
    const QList<QWidget *> &rows() const { return m_rows; }

Q_SIGNALS:
    void closeRequested();

private:
    void draw();

    ProviderContainer &m_container;
    QString m_batchId;
    QString m_emails;
    QLabel *m_message = nullptr;
    QWidget *m_countRow = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_copy = nullptr;
    QToolButton *m_refresh = nullptr;
    QToolButton *m_close = nullptr;
    QVBoxLayout *m_list = nullptr;
    QList<QWidget *> m_rows;
    Subscription m_watch;
};

// The affected-orders sheet of a batch over `context`'s window, at 70% of its height; it
// deletes itself once closed.
BottomSheet *showAffectedOrdersSheet(QWidget *context, ProviderContainer &container,
                                     const QString &batchId);

class BatchDetailScreen : public QWidget {
    Q_OBJECT
public:
    BatchDetailScreen(ProviderContainer &container, QString batchId, Router *router,
                      QWidget *parent = nullptr);

    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *messageLabel() const { return m_message; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *statusChip() const { return m_status; }
    // "Label: value" of each summary row shown.
    QStringList summaryLines() const;
    const QList<QWidget *> &locationRows() const { return m_locationRows; }
    // The action buttons shown, in order.
    QList<QPushButton *> actionButtons() const;
    BatchHistoryCard *historyCard() const { return m_history; }

    // The buttons' runs: a confirmation (or the reason prompt for a recall), then the action.
    // A transfer whose outcome is unknown is offered again as "Retry transfer", as it was sent,
    // until a definite answer or a read of the batch since.
    void quarantine();
    void release();
    void expire();
    void recall();
    void showAffectedCustomers();
    void transfer();

private:
    enum class Action { quarantine, release, expire, recall };
    void draw();
    void addAction(QPushButton *button, bool shown);
    QCoro::Task<> runAction(Action action, QString label);
    QCoro::Task<> runTransfer();
    // The dialog's request from the batch on screen; none when it was not given.
    QCoro::Task<std::optional<BatchTransferRequest>> askTransfer();
    void message(const QString &text);

    ProviderContainer &m_container;
    QString m_batchId;
    Router *m_router = nullptr;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loading = nullptr;
    QLabel *m_message = nullptr;
    QWidget *m_content = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_status = nullptr;
    QVBoxLayout *m_summary = nullptr;
    QList<QLabel *> m_summaryLabels;
    QWidget *m_byLocation = nullptr;
    QVBoxLayout *m_locations = nullptr;
    QList<QWidget *> m_locationRows;
    QList<QPushButton *> m_actions;
    QPushButton *m_quarantine = nullptr;
    QPushButton *m_release = nullptr;
    QPushButton *m_expire = nullptr;
    QPushButton *m_recall = nullptr;
    QPushButton *m_affected = nullptr;
    QPushButton *m_transfer = nullptr;
    BatchHistoryCard *m_history = nullptr;
    // The transfer whose outcome is unknown, offered again as it was sent.
    UncertainStockWrite<BatchTransferRequest> m_transferWrite;
    Subscription m_batchWatch;
    Subscription m_rightsWatch;
    Subscription m_actionsWatch;
    Subscription m_locationsWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
