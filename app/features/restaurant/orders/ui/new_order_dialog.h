#pragma once
// Asks for the size of the party before a table's first order: "New Order - Table " + name, a
// guest count stepper starting at the table's seats, "Cancel" and "Start Order". It creates
// nothing; the start callback records the count on the order screen.

#include "data/models/restaurant/floor_plan_model.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

#include <cstdint>
#include <functional>

class QLabel;
class QPushButton;
class QToolButton;

namespace kelvra {

class NewOrderDialog : public QDialog {
    Q_OBJECT
public:
    using StartCallback = std::function<void(std::int64_t guestCount, QStringList guestNames)>;

    NewOrderDialog(TableModel table, StartCallback onStart, QWidget *parent = nullptr);

    std::int64_t guestCount() const { return m_guestCount; }
    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *countLabel() const { return m_count; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *startButton() const { return m_start; }

private:
    void setGuestCount(std::int64_t count);

    TableModel m_table;
    StartCallback m_onStart;
    std::int64_t m_guestCount = 0;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_start = nullptr;
};

// Opens the dialog without waiting for it; it deletes itself when closed.
NewOrderDialog *showNewOrderDialog(QWidget *parent, const TableModel &table,
                                   NewOrderDialog::StartCallback onStart);

} // namespace kelvra
