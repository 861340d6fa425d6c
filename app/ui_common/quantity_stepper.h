#pragma once
// Minus, the quantity, plus: whole quantities between a lower bound (1 unless told) and an
// optional upper one. The bounds are a plain value so screens test them without a widget.

#include <QtWidgets/QWidget>

#include <optional>

class QLabel;
class QToolButton;

namespace kelvra {

struct QuantityBounds {
    int minimum = 1;
    std::optional<int> maximum; // none: no upper limit

    bool canDecrease(int quantity) const { return quantity > minimum; }
    bool canIncrease(int quantity) const { return !maximum || quantity < *maximum; }
    // Into the bounds; a maximum under the minimum gives the minimum.
    int clamp(int quantity) const;
};

class QuantityStepper : public QWidget {
    Q_OBJECT
public:
    explicit QuantityStepper(QWidget *parent = nullptr);

    int value() const { return m_value; }
    // Clamped into the bounds; no signal when nothing changes.
    void setValue(int value);
    const QuantityBounds &bounds() const { return m_bounds; }
    void setBounds(QuantityBounds bounds);
    // Smaller buttons for dense rows.
    void setCompact(bool compact);

    QToolButton *minusButton() const { return m_minus; }
    QToolButton *plusButton() const { return m_plus; }
    QLabel *valueLabel() const { return m_label; }

Q_SIGNALS:
    void valueChanged(int value);

private:
    void refresh();

    QuantityBounds m_bounds;
    int m_value = 1;
    QToolButton *m_minus = nullptr;
    QToolButton *m_plus = nullptr;
    QLabel *m_label = nullptr;
};

} // namespace kelvra
