#pragma once
// Two controls that settings pages share: a single-choice segmented row (joined outlined
// segments, one chosen) and an on/off switch (a track with a round thumb).

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtGui/QIcon>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QWidget>

class QButtonGroup;
class QPushButton;

namespace kelvra {

class SegmentedButtons : public QWidget {
    Q_OBJECT
public:
    explicit SegmentedButtons(QWidget *parent = nullptr);

    // Appends a segment standing for `value`; an icon only when given.
    QPushButton *addSegment(const QString &value, const QString &label,
                            const QIcon &icon = QIcon());
    // Chooses the segment of `value` without telling anyone; no segment for an unknown value.
    void setSelected(const QString &value);
    // Empty while none is chosen.
    QString selected() const;
    const QList<QPushButton *> &segments() const { return m_segments; }

Q_SIGNALS:
    // The user chose another segment.
    void chosen(const QString &value);

private:
    void restyle();

    QButtonGroup *m_group;
    QList<QPushButton *> m_segments;
};

class SwitchToggle : public QAbstractButton {
    Q_OBJECT
public:
    explicit SwitchToggle(QWidget *parent = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
