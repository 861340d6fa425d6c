#include "ui_common/width_switch.h"

#include <QtGui/QResizeEvent>

namespace kelvra {

WidthSwitch::WidthSwitch(int wideFrom, std::function<void(WidthSwitch *, bool)> arrange,
                         QWidget *parent)
    : QWidget(parent)
    , m_wideFrom(wideFrom)
    , m_arrange(std::move(arrange))
{
    arrangeFor(false);
}

void WidthSwitch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    arrangeFor(event->size().width() >= m_wideFrom);
}

void WidthSwitch::arrangeFor(bool wide)
{
    if (m_wide == wide)
        return;
    m_wide = wide;
    setProperty("wide", wide);
    if (m_arrange)
        m_arrange(this, wide);
}

} // namespace kelvra
