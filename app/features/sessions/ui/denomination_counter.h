#pragma once
// The till count by notes and coins: one count field per denomination with its subtotal and
// the running total (DenominationCounter), and the bottom sheet that holds it and hands the
// total and counts back to the session screens (showDenominationCounterSheet). The figures
// are always read from the fields; the counter keeps no other copy.

#include "features/sessions/ui/denomination_count.h"
#include "ui_common/bottom_sheet.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class DenominationCounter : public QWidget {
    Q_OBJECT
public:
    // Earlier counts fill their fields; nothing is reported at start.
    DenominationCounter(const QString &currency, const std::optional<DenominationCounts> &initial,
                        const QString &title, QWidget *parent = nullptr);

    DenominationTally tally() const;

    // By denomination text ("0.50"); null for an unknown one.
    QLineEdit *countField(const QString &denomination) const;
    QLabel *subtotalLabel(const QString &denomination) const;
    QLabel *totalLabel() const { return m_total; }
    QPushButton *clearButton() const { return m_clear; }

Q_SIGNALS:
    // After every edit and after "Clear".
    void changed(const kelvra::DenominationCountResult &result);

private:
    void refresh();
    void emitChange();
    void clearAll();

    QString m_currency;
    QList<QLineEdit *> m_fields;
    QList<QLabel *> m_subtotals;
    QLabel *m_total = nullptr;
    QPushButton *m_clear = nullptr;
    bool m_clearing = false; // one report for "Clear", not one per field
};

class DenominationCounterSheet : public BottomSheet {
    Q_OBJECT
public:
    DenominationCounterSheet(QWidget *parent, const QString &currency,
                             const std::optional<DenominationCounts> &initial,
                             const QString &title);

    DenominationCounter *counter() const { return m_counter; }
    QPushButton *useButton() const { return m_use; }
    QPushButton *cancelButton() const { return m_cancel; }
    // Set once the total was taken.
    const std::optional<DenominationCountResult> &taken() const { return m_taken; }

private:
    void showResult(const DenominationCountResult &result);

    QString m_currency;
    DenominationCountResult m_current;
    std::optional<DenominationCountResult> m_taken;
    DenominationCounter *m_counter = nullptr;
    QPushButton *m_use = nullptr;
    QPushButton *m_cancel = nullptr;
};

// Opens the count sheet over `parent`'s window; the taken total and counts, or none when it
// is closed any other way (Cancel, Escape, its window going away).
QCoro::Task<std::optional<DenominationCountResult>>
showDenominationCounterSheet(QWidget *parent, QString currency,
                             std::optional<DenominationCounts> initial, QString title);

} // namespace kelvra
