#include "ui_common/segmented_buttons.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QButtonGroup>
#include <QtWidgets/QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

SegmentedButtons::SegmentedButtons(QWidget *parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(u"segmentedButtons"_s);
    m_group->setExclusive(true);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    connect(m_group, &QButtonGroup::buttonClicked, this, [this](QAbstractButton *button) {
        Q_EMIT chosen(button->property("segmentValue").toString());
    });
}

QPushButton *SegmentedButtons::addSegment(const QString &value, const QString &label,
                                          const QIcon &icon)
{
    QPushButton *segment = icon.isNull() ? makeButton(ButtonKind::outlined, label, this)
                                         : makeButton(ButtonKind::outlined, icon, label, this);
    segment->setObjectName(u"segment"_s);
    segment->setProperty("segmentValue", value);
    segment->setCheckable(true);
    m_group->addButton(segment);
    m_segments << segment;
    static_cast<QHBoxLayout *>(layout())->addWidget(segment);
    restyle();
    return segment;
}

void SegmentedButtons::setSelected(const QString &value)
{
    const bool known = std::any_of(m_segments.begin(), m_segments.end(), [&value](auto *segment) {
        return segment->property("segmentValue").toString() == value;
    });
    // An exclusive group never lets the last chosen button go by itself.
    m_group->setExclusive(known);
    for (QPushButton *segment : m_segments)
        segment->setChecked(segment->property("segmentValue").toString() == value);
    m_group->setExclusive(true);
}

QString SegmentedButtons::selected() const
{
    const QAbstractButton *checked = m_group->checkedButton();
    return checked ? checked->property("segmentValue").toString() : QString();
}

// Joined segments: only the row's two ends are rounded, and neighbours share one border.
void SegmentedButtons::restyle()
{
    for (qsizetype index = 0; index < m_segments.size(); ++index) {
        const bool first = index == 0;
        const bool last = index == m_segments.size() - 1;
        m_segments[index]->setStyleSheet(
            u"QPushButton { border-top-left-radius: %1px; border-bottom-left-radius: %1px;"
            u" border-top-right-radius: %2px; border-bottom-right-radius: %2px; %3 }"_s
                .arg(first ? 18 : 0)
                .arg(last ? 18 : 0)
                .arg(first ? QString() : u"margin-left: -1px;"_s));
    }
}

SwitchToggle::SwitchToggle(QWidget *parent)
    : QAbstractButton(parent)
{
    setObjectName(u"switchToggle"_s);
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize SwitchToggle::sizeHint() const
{
    return QSize(52, 32);
}

void SwitchToggle::paintEvent(QPaintEvent *)
{
    const ColorScheme &colors = appliedTheme().colors();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    const bool on = isChecked();
    QColor fill = on ? colors.primary : colors.surfaceContainerHighest;
    QColor border = on ? colors.primary : colors.outline;
    QColor thumb = on ? colors.onPrimary : colors.outline;
    if (!isEnabled()) {
        fill.setAlphaF(0.38);
        border.setAlphaF(0.38);
        thumb.setAlphaF(0.38);
    }
    painter.setPen(QPen(border, 2));
    painter.setBrush(fill);
    painter.drawRoundedRect(track.adjusted(1, 1, -1, -1), radius - 1, radius - 1);
    // The thumb grows when on, as switches do.
    const qreal size = on ? track.height() - 8 : track.height() - 14;
    const qreal x = on ? track.right() - 4 - size : track.left() + 7;
    painter.setPen(Qt::NoPen);
    painter.setBrush(thumb);
    painter.drawEllipse(QRectF(x, track.center().y() - size / 2, size, size));
    if (hasFocus()) {
        painter.setPen(QPen(colors.primary, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
}

} // namespace kelvra

#include "moc_segmented_buttons.cpp"
