#pragma once
// Parking a cart and bringing it back: the hold dialog, which holds the current cart under an
// optional name and empties it, and the held orders sheet, which lists the held carts (device
// and server), recalls one into the cart or deletes one.

#include "features/register/state/held_orders_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QAbstractListModel>
#include <QtWidgets/QDialog>
#include <QtWidgets/QStyledItemDelegate>
#include <qcoro/qcorotask.h>

#include <memory>

class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class Clock;
class ProviderContainer;
class SwipeToDeleteFilter;

class HoldCartDialog : public QDialog {
    Q_OBJECT
public:
    HoldCartDialog(ProviderContainer &container, QWidget *parent = nullptr);
    ~HoldCartDialog() override;

    HoldCartController &controller() { return m_controller; }
    QLineEdit *nameField() const { return m_name; }
    QPushButton *holdButton() const { return m_hold; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLabel *explanationLabel() const { return m_explanation; }
    // Empty while there is no error.
    QString errorText() const;

    // Cancel, Escape and a tap outside wait while the hold runs.
    void done(int result) override;

private:
    void refresh();
    QCoro::Task<> runHold();

    HoldCartController m_controller;
    QLabel *m_explanation = nullptr;
    QLineEdit *m_name = nullptr;
    QWidget *m_errorBox = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_hold = nullptr;
    Subscription m_cartSubscription;
    TaskScope m_tasks;
};

// True once the cart was held, false after Cancel or a dismissal. The caller says so.
QCoro::Task<bool> showHoldCartDialog(QWidget *parent, ProviderContainer &container);

// The held orders as the sheet's list shows them.
class HeldOrdersListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { TitleRole = Qt::UserRole + 1, SummaryRole, AgeRole, QuantityRole };

    explicit HeldOrdersListModel(QObject *parent = nullptr);
    void setOrders(QList<HeldOrderData> orders, QStringList summaries, QStringList ages);
    const QList<HeldOrderData> &orders() const { return m_orders; }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

private:
    QList<HeldOrderData> m_orders;
    QStringList m_summaries;
    QStringList m_ages;
};

// One tile: the quantity square, title, summary and age, then the delete button and a chevron.
// A swipe towards the start shows the red "Delete" strip under the moved tile.
class HeldOrderTileDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    HeldOrderTileDelegate(SwipeToDeleteFilter *swipe, QObject *parent = nullptr);

    static QRect deleteButtonRect(const QRect &tile);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    bool helpEvent(QHelpEvent *event, QAbstractItemView *view, const QStyleOptionViewItem &option,
                   const QModelIndex &index) override;

Q_SIGNALS:
    void deleteClicked(const QModelIndex &index);

protected:
    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override;

private:
    SwipeToDeleteFilter *m_swipe;
};

class HeldOrdersSheet : public BottomSheet {
    Q_OBJECT
public:
    HeldOrdersSheet(ProviderContainer &container, Clock &clock, QWidget *parent = nullptr);
    ~HeldOrdersSheet() override;

    HeldOrdersSheetController &controller() { return m_controller; }
    QListView *listView() const { return m_list; }
    HeldOrdersListModel *model() const { return m_model; }
    QToolButton *refreshButton() const { return m_refresh; }
    // The body now shown: "loading", "error", "empty" or "list".
    QString bodyState() const;

    // The tile's tap: asks before replacing lines, then recalls and closes.
    QCoro::Task<> recall(HeldOrderData order);
    // The delete button and the swipe: asks, deletes, reloads.
    QCoro::Task<> requestDelete(HeldOrderData order);

    TaskScope &tasks() { return m_tasks; }

    // While a recall runs the sheet stays: the held order is being deleted, and its lines
    // must land in the cart.
    void done(int result) override;

private:
    void refresh();
    void reload();

    ProviderContainer &m_container;
    HeldOrdersSheetController m_controller;
    QPointer<QWidget> m_anchor;
    QStackedWidget *m_body = nullptr;
    QLabel *m_errorText = nullptr;
    QListView *m_list = nullptr;
    HeldOrdersListModel *m_model = nullptr;
    QToolButton *m_refresh = nullptr;
    QString m_currency;
    bool m_recalling = false;
    TaskScope m_tasks;
};

// Completes when the sheet closes.
QCoro::Task<void> showHeldOrdersDialog(QWidget *parent, ProviderContainer &container);

} // namespace kelvra
