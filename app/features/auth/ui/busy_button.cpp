#include "features/auth/ui/busy_button.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

namespace kelvra {

BusyButton::BusyButton(const QString &label, QWidget *parent, int ringSize, qreal ringWidth)
    : QPushButton(label, parent)
    , m_ring(new ProgressRing(ringSize, ringWidth, QColor(), this))
    , m_label(label)
{
    m_ring->hide();
}

void BusyButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy) {
        m_icon = icon();
        setText(QString());
        setIcon(QIcon());
    } else {
        setText(m_label);
        setIcon(m_icon);
    }
    setEnabled(!busy);
    // A busy filled button keeps its primary face so the on-primary ring stays visible; the
    // theme's disabled look returns with the label.
    const ColorScheme &colors = appliedTheme().colors();
    const bool filled = property("kind").toString() == QLatin1String("filled");
    setStyleSheet(busy && filled ? QStringLiteral("QPushButton:disabled { background-color: %1; }")
                                       .arg(colors.primary.name(QColor::HexArgb))
                                 : QString());
    m_ring->setColor(filled ? colors.onPrimary : colors.primary);
    placeRing();
    m_ring->setVisible(busy);
}

void BusyButton::setLabel(const QString &label)
{
    m_label = label;
    if (!m_busy)
        setText(label);
}

void BusyButton::resizeEvent(QResizeEvent *event)
{
    QPushButton::resizeEvent(event);
    placeRing();
}

void BusyButton::placeRing()
{
    m_ring->move((width() - m_ring->width()) / 2, (height() - m_ring->height()) / 2);
}

} // namespace kelvra

#include "moc_busy_button.cpp"
