#pragma once
// A new stock transfer put together on one page: origin (preset to the working location, fixed
// once a line exists), destination, notes and a line per variant; it is always created as a
// draft, and on success the page gives way to the transfer's own, so Back skips the form.

#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "features/inventory/state/stock_transfer_screens_model.h"
#include "features/inventory/ui/transfer_batch_seam.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class CreateStockTransferScreen : public QWidget {
    Q_OBJECT
public:
    CreateStockTransferScreen(ProviderContainer &container, Router *router,
                              TransferBatchPicker pickBatch, QWidget *parent = nullptr);
    ~CreateStockTransferScreen() override;

    QComboBox *originField() const { return m_origin; }
    QComboBox *destinationField() const { return m_destination; }
    QPlainTextEdit *notesField() const { return m_notes; }
    QPushButton *addItemButton() const { return m_addItem; }
    QPushButton *createButton() const { return m_create; }
    QLabel *messageLabel() const { return m_message; }
    const QList<DraftTransferLine> &lines() const { return m_lines; }
    // The line cards on show, in order.
    const QList<QWidget *> &lineCards() const { return m_cards; }

    // The add-item flow ("Add item"), awaitable for tests.
    QCoro::Task<> addItem();
    QCoro::Task<> createDraft();

private:
    void drawLocations();
    void drawLines();
    void sync();
    bool isBusy() const;
    std::optional<QString> originId() const;
    std::optional<QString> destinationId() const;
    void snack(const QString &text);
    QCoro::Task<std::optional<TransferQuantity>> askQuantity();

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    TransferBatchPicker m_pickBatch;
    QList<LocationModel> m_locations;
    QList<DraftTransferLine> m_lines;
    bool m_originPreset = false;
    RetryKey<CreateStockTransferRequest> m_createKey;

    QStackedWidget *m_stack = nullptr;
    QLabel *m_message = nullptr;
    QComboBox *m_origin = nullptr;
    QComboBox *m_destination = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QLabel *m_itemsHeading = nullptr;
    QPushButton *m_addItem = nullptr;
    QVBoxLayout *m_linesColumn = nullptr;
    QList<QWidget *> m_cards;
    QLabel *m_count = nullptr;
    QPushButton *m_create = nullptr;
    QWidget *m_createRing = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
