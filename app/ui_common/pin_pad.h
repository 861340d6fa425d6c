#pragma once
// The on-screen number pad of a PIN entry (the sign-in, the time clock): rows 1 2 3, 4 5 6, 7 8 9
// and clear, 0, backspace. It holds no PIN; it only reports keys, from a click, a tap or the
// keyboard. Its keys never take the focus, so the page's own key handling keeps it.

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QGridLayout;
class QKeyEvent;
class QPushButton;

namespace kelvra {

class PinPad : public QWidget {
    Q_OBJECT
public:
    explicit PinPad(QWidget *parent = nullptr);

    // Square keys of `size` pixels; labels 0.4 and icons 0.35 of it.
    void setKeySize(int size);
    int keySize() const { return m_keySize; }
    void setRowSpacing(int spacing);

    QPushButton *digitKey(int digit) const { return m_digits.value(digit); }
    QPushButton *clearKey() const { return m_clear; }
    QPushButton *backspaceKey() const { return m_backspace; }

    // A key press as the pad's signals: 0-9 of the main row or the number block, Backspace,
    // Escape (clear), Enter. Releases, auto-repeats and other keys give false and no signal.
    bool handleKeyPress(const QKeyEvent *event);

Q_SIGNALS:
    void digitPressed(const QString &digit);
    void backspacePressed();
    void clearPressed();
    void enterPressed();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    QPushButton *makeKey();
    void restyle();

    QGridLayout *m_grid = nullptr;
    QList<QPushButton *> m_digits; // index = digit
    QPushButton *m_clear = nullptr;
    QPushButton *m_backspace = nullptr;
    int m_keySize = 72;
};

} // namespace kelvra
