#include "ui_common/theme_redraw.h"

#include "ui_common/theme_applier.h"

#include <QtCore/QEvent>
#include <QtCore/QTimer>

namespace kelvra {

ThemeRedraw::ThemeRedraw(QObject *owner, std::function<void()> redraw)
    : m_owner(owner)
    , m_redraw(std::move(redraw))
{}

void ThemeRedraw::changed(QEvent *event)
{
    if (event->type() != QEvent::StyleChange || m_scheduled)
        return;
    m_scheduled = true;
    QTimer::singleShot(0, m_owner, [this] {
        m_scheduled = false;
        if (m_drawnWith != &appliedTheme())
            m_redraw();
    });
}

void ThemeRedraw::drawn()
{
    m_drawnWith = &appliedTheme();
}

} // namespace kelvra
