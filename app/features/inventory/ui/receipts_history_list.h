#pragma once
// The received lines page by page, each opening a read-only detail; at one location, for a
// user who may write, lines recorded there by mistake are ticked and moved to where the stock
// really is. The ticked lines are kept by id across pages and reloads.

#include "data/models/inventory_receipt_model.h"
#include "data/models/location_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/receive_stock_form_model.h"
#include "features/inventory/ui/inventory_paged_list.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class ProviderContainer;

// How much of each ticked line moves, where to and why.
class RelocateSheet : public BottomSheet {
    Q_OBJECT
public:
    RelocateSheet(QList<StockReceiptEntry> entries, QList<LocationModel> candidates,
                  QWidget *parent = nullptr);

    const std::optional<receipt_history::RelocationRequest> &request() const { return m_request; }
    QComboBox *destinationField() const { return m_destination; }
    const QList<QLineEdit *> &quantityFields() const { return m_quantities; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *reviewButton() const { return m_review; }

    // "Review move".
    void review();

private:
    QList<StockReceiptEntry> m_entries;
    QList<LocationModel> m_candidates;
    std::optional<receipt_history::RelocationRequest> m_request;
    QComboBox *m_destination = nullptr;
    QList<QLineEdit *> m_quantities;
    QLineEdit *m_reason = nullptr;
    QPushButton *m_review = nullptr;
};

class ReceiptsHistoryList : public QWidget {
    Q_OBJECT
public:
    ReceiptsHistoryList(ProviderContainer &container, ReceiptsFilter filter,
                        QWidget *parent = nullptr);
    ~ReceiptsHistoryList() override;

    const ReceiptsFilter &filter() const { return m_filter; }
    // A new location's filter empties the selection; an equal one keeps it.
    void setFilter(ReceiptsFilter filter);
    const receipt_history::Selection &selection() const { return m_selection; }
    void toggle(const StockReceiptEntry &entry);

    InventoryPagedList<StockReceiptEntry> *list() const { return m_list; }
    QFrame *selectionBar() const { return m_bar; }
    QLabel *selectionLabel() const { return m_barLabel; }
    QPushButton *clearButton() const { return m_clear; }
    QPushButton *correctButton() const { return m_correct; }

    QCoro::Task<> openDetail(StockReceiptEntry entry);
    // "Correct location"; after a move whose outcome is unknown, "Retry move": that move again,
    // as it was sent, until a definite answer or a page of the history read since.
    QCoro::Task<> correctLocation();

private:
    QWidget *row(QWidget *parent, const StockReceiptEntry &entry);
    // The sheet's move of the ticked lines, confirmed; none when it was not given.
    QCoro::Task<std::optional<receipt_history::RelocationRequest>> askRelocation();
    bool showsBar() const;
    bool isBusy() const;
    // Busy, or a move held for its retry: the ticks stay.
    bool ticksLocked() const;
    void sync();
    void redrawRows();

    ProviderContainer &m_container;
    ReceiptsFilter m_filter;
    receipt_history::Selection m_selection;
    receipt_history::HeldRelocation m_move;
    QFrame *m_bar = nullptr;
    QLabel *m_barLabel = nullptr;
    QPushButton *m_clear = nullptr;
    QPushButton *m_correct = nullptr;
    QWidget *m_correctRing = nullptr;
    InventoryPagedList<StockReceiptEntry> *m_list = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
