#pragma once
// The kitchen display's printing section for the selected station: whether this device prints
// the station's incoming tickets, what needs attention, and a hand print of a waiting ticket
// (marked as a reprint, after a choice that warns of a duplicate). It watches the device's
// KDS printing holder and calls its actions; what went wrong shows in a snack bar.

#include "data/models/restaurant/kitchen_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QToolButton;

namespace kelvra {

class ProviderContainer;

// "#" + order number + " - " + station name + " - " + the sum of its line quantities + " items".
QString kdsWaitingTicketLabel(const KitchenTicketModel &ticket);

// The choice of one shown ticket to print by hand; the result code is the chosen index + 1.
class KdsWaitingTicketDialog : public QDialog {
    Q_OBJECT
public:
    KdsWaitingTicketDialog(const QList<KitchenTicketModel> &tickets, QWidget *parent);

    QList<QPushButton *> ticketButtons() const { return m_tickets; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    QList<QPushButton *> m_tickets;
    QPushButton *m_cancel = nullptr;
};

class KdsPrintingControls : public QFrame {
    Q_OBJECT
public:
    // `station`: none in expo mode or when no station is selected; `tickets`: those shown.
    KdsPrintingControls(ProviderContainer &container, std::optional<KitchenStationModel> station,
                        QList<KitchenTicketModel> tickets, bool expanded,
                        QWidget *parent = nullptr);
    ~KdsPrintingControls() override;

    bool isExpanded() const;
    void setExpanded(bool expanded);
    // The board moved on: its station (none in expo mode) and the tickets it shows now.
    void setBoard(std::optional<KitchenStationModel> station, QList<KitchenTicketModel> tickets);
    // What "Configure station printer" opens; the button shows only while one is set.
    void setConfigureAction(std::function<void()> configure);

    QToolButton *headerButton() const { return m_header; }
    QLabel *titleLabel() const { return m_title; }
    QLabel *subtitleLabel() const { return m_subtitle; }
    QCheckBox *printSwitch() const { return m_switch; }
    QLabel *explanationLabel() const { return m_explanation; }
    QProgressBar *progressBar() const { return m_progress; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *configureButton() const { return m_configure; }
    QPushButton *printWaitingButton() const { return m_printWaiting; }
    // The open choice of a waiting ticket, if any.
    KdsWaitingTicketDialog *waitingTicketDialog() const { return m_dialog; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void present();
    QCoro::Task<> switchPrinting(bool enabled);
    QCoro::Task<> printWaitingTicket();

    ProviderContainer &m_container;
    std::optional<KitchenStationModel> m_station;
    QList<KitchenTicketModel> m_tickets;
    QToolButton *m_header = nullptr;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_body = nullptr;
    QCheckBox *m_switch = nullptr;
    QLabel *m_explanation = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_configure = nullptr;
    QPushButton *m_printWaiting = nullptr;
    std::function<void()> m_configureAction;
    QPointer<KdsWaitingTicketDialog> m_dialog;
    Subscription m_state;
    ThemeRedraw m_themeRedraw;
    TaskScope m_tasks;
};

} // namespace kelvra
