#pragma once
// Draws again what a widget painted with the theme's own colours once a new theme has settled.
// A theme reaches every widget as a style change before applyTheme records it as applied, so
// the redraw runs from the event loop, once for a burst of style changes, and only when the
// applied theme is another than the one last drawn with.

#include <functional>

class QEvent;
class QObject;

namespace kelvra {

class AppTheme;

class ThemeRedraw {
public:
    // `redraw` runs with `owner` as its context and must call drawn().
    ThemeRedraw(QObject *owner, std::function<void()> redraw);

    // From the owner's changeEvent, after the base class has had it.
    void changed(QEvent *event);
    // The owner has drawn with the applied theme.
    void drawn();

private:
    QObject *m_owner;
    std::function<void()> m_redraw;
    const AppTheme *m_drawnWith = nullptr;
    bool m_scheduled = false;
};

} // namespace kelvra
