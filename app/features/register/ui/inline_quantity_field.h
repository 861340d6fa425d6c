#pragma once
// The small number box between a cart line's minus and plus: the cashier types a whole
// quantity instead of pressing plus many times. It only edits text and reports a committed
// number; the owner decides what to do with it and hands the quantity it holds back through
// setQuantity, which the box shows once it is not being edited.

#include <QtWidgets/QLineEdit>

#include <optional>

namespace kelvra {

// What one commit of `text` gives against the owner's `quantity`: the value to report (none
// when nothing changed or the text is no positive number) and the text to show.
struct InlineQuantityCommit {
    std::optional<int> changed;
    QString text;
};
InlineQuantityCommit inlineQuantityCommit(const QString &text, int quantity, int maxQuantity);

class InlineQuantityField : public QLineEdit {
    Q_OBJECT
public:
    explicit InlineQuantityField(int quantity, int maxQuantity = 9999, QWidget *parent = nullptr);

    int quantity() const { return m_quantity; }
    int maxQuantity() const { return m_maxQuantity; }
    // The owner's value after it rebuilt; the text follows only while not being edited.
    void setQuantity(int quantity);
    // Width of the box (32 high); the cart line gives 44, or its slot's width.
    void setFieldWidth(int width);
    // None: the theme's medium title size in bold.
    void setTextFont(const std::optional<QFont> &font);

Q_SIGNALS:
    // A committed value that differs from quantity().
    void quantityChanged(int quantity);

protected:
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void commit();
    void showQuantity();
    void restyle(bool focused);

    int m_quantity = 1;
    int m_maxQuantity = 9999;
    bool m_submitted = false;
};

} // namespace kelvra
