#pragma once
// How far a PIN entry has come, as a row of circles: never the digits themselves.

#include <QtWidgets/QWidget>

namespace kelvra {

class PinDots : public QWidget {
    Q_OBJECT
public:
    explicit PinDots(int length = 4, QWidget *parent = nullptr);

    // Clamped to the dots there are.
    void setFilled(int count);
    int filled() const { return m_filled; }
    // Filled dots and every border turn to the error colour.
    void setError(bool error);
    bool isError() const { return m_error; }
    int length() const { return m_length; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_length;
    int m_filled = 0;
    bool m_error = false;
};

} // namespace kelvra
