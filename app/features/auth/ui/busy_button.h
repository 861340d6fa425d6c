#pragma once
// A push button that, while busy, is disabled and shows a progress ring in place of its label.

#include <QtCore/QString>
#include <QtWidgets/QPushButton>

namespace kelvra {

class ProgressRing;

class BusyButton : public QPushButton {
    Q_OBJECT
public:
    // `ringSize` and `ringWidth` size the ring.
    BusyButton(const QString &label, QWidget *parent = nullptr, int ringSize = 20,
               qreal ringWidth = 2.0);

    void setBusy(bool busy);
    // The label shown while not busy.
    void setLabel(const QString &label);
    bool isBusy() const { return m_busy; }
    ProgressRing *ring() const { return m_ring; }
    QString label() const { return m_label; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeRing();

    ProgressRing *m_ring = nullptr;
    QString m_label;
    QIcon m_icon;
    bool m_busy = false;
};

} // namespace kelvra
