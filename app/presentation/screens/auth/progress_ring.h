#pragma once
// A small turning ring that stands in for a button's label while its action runs.

#include <QtGui/QColor>
#include <QtWidgets/QWidget>

class QVariantAnimation;

namespace kelvra {

class ProgressRing : public QWidget {
    Q_OBJECT
public:
    ProgressRing(int size, qreal penWidth, QWidget *parent = nullptr);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

    void setVisible(bool visible) override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVariantAnimation *m_spin = nullptr;
    QColor m_color;
    qreal m_penWidth;
};

} // namespace kelvra
