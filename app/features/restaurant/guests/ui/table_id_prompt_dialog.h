#pragma once
// Asks at which table a party sits down: a tile per table of the floor state's selected plan,
// grouped by section, free ones first and the taken ones marked and not offered, or a typed
// table id or name. Redraws whenever the floor state changes;
// opened on an empty floor state, it asks the floor to load its plans once. Answers the picked
// table's id or the trimmed typed text.

#include "foundation/state/subscription.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <optional>

class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class TableIdPromptDialog : public QDialog {
    Q_OBJECT
public:
    TableIdPromptDialog(ProviderContainer &container, std::int64_t partySize,
                        QWidget *parent = nullptr);
    ~TableIdPromptDialog() override;

    // The table picked or typed, trimmed; empty when nothing is chosen.
    QString answer() const;
    bool canConfirm() const;
    bool isManualEntry() const { return m_manualEntry; }

    QToolButton *switchButton() const { return m_switch; }
    QPushButton *seatButton() const { return m_seat; }
    QPushButton *cancelButton() const { return m_cancel; }
    QLineEdit *manualField() const { return m_field; }
    // The tile of table `id`; null when it is not shown.
    QToolButton *tile(const QString &id) const { return m_tiles.value(id); }

private:
    void present();
    void confirm();
    void setManualEntry(bool manual);

    ProviderContainer &m_container;
    std::int64_t m_partySize;
    bool m_manualEntry = false;
    std::optional<QString> m_selectedTableId;

    QToolButton *m_switch = nullptr;
    QStackedWidget *m_forms = nullptr;
    QWidget *m_grid = nullptr;
    QVBoxLayout *m_gridColumn = nullptr;
    QLineEdit *m_field = nullptr;
    QPushButton *m_seat = nullptr;
    QPushButton *m_cancel = nullptr;
    QHash<QString, QToolButton *> m_tiles;
    Subscription m_floor;
};

// Opens the prompt over `parent` and waits: the answer, or none when it was cancelled.
QCoro::Task<std::optional<QString>> promptForTable(QWidget *parent, ProviderContainer &container,
                                                   std::int64_t partySize);

} // namespace kelvra
