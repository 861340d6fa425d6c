#pragma once
// The captured transfers with a status filter ("Pending" at start, "Matched", "Ignored",
// "All") and the actions that settle a pending one: "Ignore", and "Match to order" (retail,
// through the candidate sheet) or "Mark verified" (restaurant). Embedded in the monitor page
// and opened as the orders screen's sheet (showIncomingTransfersSheet). The rows are a list
// model painted by a delegate, so a store with thousands of alerts builds no widget per row.

#include "features/transfers/state/incoming_transfers_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QAbstractListModel>
#include <QtCore/QDateTime>
#include <QtGui/QFont>
#include <QtWidgets/QListView>
#include <QtWidgets/QStyledItemDelegate>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>
#include <vector>

class QComboBox;
class QLabel;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;

// What one row paints, from top to bottom; the buttons only for a pending transfer.
struct IncomingTransferRowTexts {
    QString amount;
    bool unreadable = false;
    QString badge;
    TransferBadgeTone badgeTone = TransferBadgeTone::tertiary;
    QString from;
    QString meta;
    QString rawText;
    bool pending = false;
    QString primaryLabel;
    // Every text shown, the button labels last.
    QStringList shown() const;
};

// The captured transfers as the list shows them, one row per transfer in the server's order.
// A row's texts are made when it is first asked for, so a long list goes in at once.
class IncomingTransfersListModel : public QAbstractListModel {
    Q_OBJECT
public:
    explicit IncomingTransfersListModel(QObject *parent = nullptr);

    // `now` dates the rows' times; `restaurant` names the primary action.
    void setTransfers(QList<IncomingTransferModel> transfers, QDateTime now, bool restaurant);
    const QList<IncomingTransferModel> &transfers() const { return m_transfers; }
    const IncomingTransferRowTexts &rowTexts(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<IncomingTransferModel> m_transfers;
    mutable QList<std::optional<IncomingTransferRowTexts>> m_texts;
    QDateTime m_now;
    bool m_restaurant = false;
};

// One row: a card with the amount and the status badge, the sender, the muted meta line, the
// raw text of an unreadable alert (two lines at most), then "Ignore" and the primary action.
class IncomingTransferRowDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit IncomingTransferRowDelegate(QObject *parent = nullptr);

    // The buttons of a row painted in `row`; empty for a transfer that is not pending.
    QRect primaryButtonRect(const QRect &row, const IncomingTransferRowTexts &texts) const;
    QRect ignoreButtonRect(const QRect &row, const IncomingTransferRowTexts &texts) const;
    int rowHeight(const IncomingTransferRowTexts &texts) const;

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

Q_SIGNALS:
    void ignoreClicked(int row);
    void primaryClicked(int row);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    struct Metrics {
        QFont amount;
        QFont body;
        QFont small;
        QFont badge;
        QFont button;
        int amountLine = 0;
        int bodyLine = 0;
        int smallLine = 0;
    };
    // Made once: every row asks for its height.
    const Metrics &metrics() const;

    mutable std::optional<Metrics> m_metrics;
};

// The rows at their full height: the page or sheet around the list scrolls it.
class IncomingTransfersListView : public QListView {
    Q_OBJECT
public:
    explicit IncomingTransfersListView(QWidget *parent = nullptr);
    // Fits the height to the rows again.
    void fitRows();

protected:
    void wheelEvent(QWheelEvent *event) override;
};

class IncomingTransfersView : public QWidget {
    Q_OBJECT
public:
    IncomingTransfersView(ProviderContainer &container, std::optional<QString> title = std::nullopt,
                          QWidget *parent = nullptr);
    ~IncomingTransfersView() override;

    QString filter() const { return m_filter; }
    void setFilter(const QString &filter);

    QLabel *titleLabel() const { return m_title; }
    QComboBox *filterBox() const { return m_filterBox; }
    QToolButton *refreshButton() const { return m_refresh; }
    IncomingTransfersListModel *model() const { return m_model; }
    IncomingTransfersListView *listView() const { return m_list; }
    // The rows now shown, in the server's order.
    int rowCount() const;
    // A row's buttons in the list's viewport; empty when the row has none.
    QRect primaryButtonRect(int row) const;
    QRect ignoreButtonRect(int row) const;
    // Loading, the failure or the empty text while there are no rows; empty otherwise.
    QString stateText() const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    void watch();
    void rebuild();
    void runPrimary(int row);
    void runIgnore(int row);
    QCoro::Task<> ignore(IncomingTransferModel transfer);
    QCoro::Task<> acknowledge(IncomingTransferModel transfer);
    QCoro::Task<> openMatchSheet(IncomingTransferModel transfer);
    void notice(const QString &text);

    ProviderContainer &m_container;
    std::shared_ptr<IncomingTransfersController> m_controller;
    QString m_filter = QStringLiteral("pending");
    QLabel *m_title = nullptr;
    QComboBox *m_filterBox = nullptr;
    QToolButton *m_refresh = nullptr;
    QLabel *m_state = nullptr;
    IncomingTransfersListModel *m_model = nullptr;
    IncomingTransferRowDelegate *m_delegate = nullptr;
    IncomingTransfersListView *m_list = nullptr;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
