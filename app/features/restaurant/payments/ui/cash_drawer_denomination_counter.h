#pragma once
// The restaurant drawer's cash count: one row for each bill and coin of the drawer's set,
// largest first, with a minus and a plus button around the count field, the row's subtotal and
// the running total. It tells its host every change as the counts by denomination (every value,
// zeros included, as the drawer's open and close send them) and the total in cents: once right
// after it is first shown, then after every button press or typed count.

#include "data/models/restaurant/cash_drawer_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class CashDrawerDenominationCounter : public QWidget {
public:
    using Changed = std::function<void(const Json &counts, qint64 totalCents)>;

    // `initialCounts`: counts by denomination key ("500", "0.5"); the cash dialog gives none.
    CashDrawerDenominationCounter(const DenominationPreset &preset, Changed changed,
                                  const Json &initialCounts = Json::object(),
                                  QWidget *parent = nullptr);

    Json counts() const;
    qint64 totalCents() const;
    // Whether a button press or a typed count changed a count since the counter was made; the
    // report right after the first show is not one.
    bool edited() const { return m_edited; }

    // By row, largest value first.
    QLineEdit *countField(qsizetype row) const { return m_rows.at(row).field; }
    QPushButton *minusButton(qsizetype row) const { return m_rows.at(row).minus; }
    QPushButton *plusButton(qsizetype row) const { return m_rows.at(row).plus; }
    QLabel *subtotalLabel(qsizetype row) const { return m_rows.at(row).subtotal; }
    QLabel *totalLabel() const { return m_total; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Row {
        qint64 value = 0;
        int count = 0;
        QLineEdit *field = nullptr;
        QPushButton *minus = nullptr;
        QPushButton *plus = nullptr;
        QLabel *subtotal = nullptr;
    };

    void step(qsizetype row, int by);
    void refresh();
    void report();

    QString m_currency;
    QList<qint64> m_values;
    Changed m_changed;
    QList<Row> m_rows;
    QLabel *m_total = nullptr;
    bool m_shownOnce = false;
    bool m_edited = false;
};

} // namespace kelvra
