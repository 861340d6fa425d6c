#pragma once
// The bar under the floor's header while tables are gathered for a group: how many are
// chosen, "Cancel", and "Combine", which waits for a second table.

#include <QtWidgets/QFrame>

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

class FloorCombineBar : public QFrame {
    Q_OBJECT
public:
    // No `onCombine` (fewer than two tables): "Combine" is shown disabled.
    FloorCombineBar(qsizetype selected, std::function<void()> onCancel,
                    std::function<void()> onCombine, QWidget *parent = nullptr);

    QLabel *countLabel() const { return m_count; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *combineButton() const { return m_combine; }

private:
    QLabel *m_count = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_combine = nullptr;
};

} // namespace kelvra
