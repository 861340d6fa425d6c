#pragma once
// The floor's table dialogs: changing a status by hand, seating guests, moving an order to
// another table and giving a section its server. Each holds its choice only while open and
// answers it through its show function; what is then sent is FloorServiceActions' job.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/staff_model.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class FloorStatusDialog : public QDialog {
    Q_OBJECT
public:
    FloorStatusDialog(QWidget *parent, const TableModel &table, const QList<TableStatus> &choices);

    QLabel *titleLabel() const { return m_title; }
    // One entry per choice, in order.
    const QList<QPushButton *> &choiceButtons() const { return m_choices; }
    QPushButton *cancelButton() const { return m_cancel; }
    std::optional<TableStatus> chosen() const { return m_chosen; }

private:
    QLabel *m_title = nullptr;
    QList<QPushButton *> m_choices;
    QPushButton *m_cancel = nullptr;
    std::optional<TableStatus> m_chosen;
};

// The status picked; none when dismissed.
QCoro::Task<std::optional<TableStatus>>
showFloorStatusDialog(QWidget *parent, const TableModel &table, const QList<TableStatus> &choices);

struct FloorSeatChoice {
    // As typed; floorPartySize reads it.
    QString partySize;
    std::optional<QString> serverId;
};

class FloorSeatDialog : public QDialog {
    Q_OBJECT
public:
    // `seatLabel` names what the confirm does ("Seat & start order", or "Seat" where the order
    // entry cannot open).
    FloorSeatDialog(QWidget *parent, const TableModel &table,
                    const QList<RestaurantStaffModel> &servers, const QString &seatLabel);

    QLabel *titleLabel() const { return m_title; }
    QLabel *capacityLabel() const { return m_capacity; }
    QLineEdit *partySizeField() const { return m_partySize; }
    QComboBox *serverBox() const { return m_server; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *seatButton() const { return m_seat; }
    FloorSeatChoice choice() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_title = nullptr;
    QLabel *m_capacity = nullptr;
    QLineEdit *m_partySize = nullptr;
    QComboBox *m_server = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_seat = nullptr;
};

QCoro::Task<std::optional<FloorSeatChoice>>
showFloorSeatDialog(QWidget *parent, const TableModel &table,
                    const QList<RestaurantStaffModel> &servers, const QString &seatLabel);

class FloorTransferDialog : public QDialog {
    Q_OBJECT
public:
    // `candidates` is not empty.
    FloorTransferDialog(QWidget *parent, const TableModel &table,
                        const QList<TableModel> &candidates);

    QLabel *titleLabel() const { return m_title; }
    QComboBox *targetBox() const { return m_target; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *transferButton() const { return m_transfer; }
    QString targetTableId() const;

private:
    QLabel *m_title = nullptr;
    QComboBox *m_target = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_transfer = nullptr;
};

// The chosen target table's id; none when left without "Transfer".
QCoro::Task<std::optional<QString>> showFloorTransferDialog(QWidget *parent,
                                                            const TableModel &table,
                                                            const QList<TableModel> &candidates);

class FloorAssignServerDialog : public QDialog {
    Q_OBJECT
public:
    // `candidates` is not empty; `holder` is the server the section's tables show now.
    FloorAssignServerDialog(QWidget *parent, const FloorSectionModel &section,
                            const QList<RestaurantStaffModel> &candidates,
                            const std::optional<QString> &holder);

    QLabel *titleLabel() const { return m_title; }
    QLabel *holderLabel() const { return m_holder; }
    QComboBox *serverBox() const { return m_server; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *assignButton() const { return m_assign; }
    QString serverId() const;

private:
    QLabel *m_title = nullptr;
    QLabel *m_holder = nullptr;
    QComboBox *m_server = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_assign = nullptr;
};

// The chosen staff member's id; none when left without "Assign".
QCoro::Task<std::optional<QString>>
showFloorAssignServerDialog(QWidget *parent, const FloorSectionModel &section,
                            const QList<RestaurantStaffModel> &candidates,
                            const std::optional<QString> &holder);

} // namespace kelvra
