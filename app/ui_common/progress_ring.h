#pragma once
// A small turning ring that says "working", sized for a button face or under a PIN row.
// It turns only while shown.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace kelvra {

class ProgressRing : public QWidget {
    Q_OBJECT
public:
    // An invalid colour paints in the theme's primary colour.
    explicit ProgressRing(int size, qreal stroke = 2.0, QColor color = QColor(),
                          QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_stroke;
    QColor m_color;
    QVariantAnimation *m_turn = nullptr;
};

} // namespace kelvra
