#pragma once
// One fulfilment of an order in the sheet's fulfilment list: its status, where it left
// from, its tracking and when; and, for a user who may fulfil, a menu to edit the tracking
// or cancel the fulfilment. One action at a time: while one runs the menu gives way to a
// progress ring, so a second press cannot send anything.
//
//   OrderFulfillmentTile(container, orderId, fulfillment, canFulfill, parent)
//   changed(fulfillment): an edit or a cancellation succeeded; the tile already shows the
//     server's answer. The sheet reloads the order's fulfilments and its timeline and
//     refreshes the order list (the order itself need not be reloaded).
//
// Saving an edit sends only the fields that changed, a cleared one as null; an edit that
// changes nothing shows "No changes" and sends nothing.

#include "data/models/order_timeline_model.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>

class QLabel;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class OrderFulfillmentTile : public QFrame {
    Q_OBJECT
public:
    OrderFulfillmentTile(ProviderContainer &container, QString orderId,
                         FulfillmentModel fulfillment, bool canFulfill, QWidget *parent = nullptr);
    ~OrderFulfillmentTile() override;

    const FulfillmentModel &fulfillment() const { return m_fulfillment; }
    bool isBusy() const { return m_busy; }

    QLabel *titleLabel() const { return m_title; }
    // "From: …", the tracking company and number, the tracking URL, the relative time: those
    // with content, top to bottom.
    QStringList detailTexts() const;
    // nullptr when the tile offers no actions or one is running.
    QToolButton *menuButton() const;
    ProgressRing *busyRing() const { return m_ring; }

    // The menu's two entries.
    void editTracking();
    void cancelFulfillment();

Q_SIGNALS:
    void changed(const kelvra::FulfillmentModel &fulfillment);

protected:
    void changeEvent(QEvent *event) override;

private:
    void render();
    void runAction(QString label,
                   std::function<QCoro::Task<std::optional<FulfillmentModel>>()> action);
    QCoro::Task<>
    runActionTask(QString label,
                  std::function<QCoro::Task<std::optional<FulfillmentModel>>()> action);
    QCoro::Task<> editTask();
    QCoro::Task<> cancelTask();

    ProviderContainer &m_container;
    QString m_orderId;
    FulfillmentModel m_fulfillment;
    bool m_canFulfill;
    bool m_busy = false;
    bool m_asking = false;
    QWidget *m_mark = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_bell = nullptr;
    QVBoxLayout *m_details = nullptr;
    QToolButton *m_menu = nullptr;
    ProgressRing *m_ring = nullptr;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw{this, [this] {
                                  render();
                                  m_themeRedraw.drawn();
                              }};
};

} // namespace kelvra
