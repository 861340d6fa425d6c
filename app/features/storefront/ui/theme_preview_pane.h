#pragma once
// The theme editor's preview column (its widest layout): a toolbar ("Live preview", the
// three device buttons, "Refresh preview"), a rule, and the storefront page in the embedded
// view at the device's width, centred at the top of a sideways-scrolling area; "Preview
// unavailable" while there is no view.
//
// The view is made the first time the pane is shown (or its layout built again after a view
// could not be made), never before: the web engine is loaded then and not at start-up.

#include "features/storefront/state/theme_preview_controller.h"

#include <QtWidgets/QWidget>

#include <memory>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class SegmentedButtons;
class ThemePreviewSurface;

class ThemePreviewPane : public QWidget {
    Q_OBJECT
public:
    // `controller` is the editor's and outlives the pane.
    ThemePreviewPane(ProviderContainer &container, ThemePreviewController &controller,
                     QWidget *parent = nullptr);
    ~ThemePreviewPane() override;

    // Makes the view once (a failed attempt is tried again on the next call) and loads a
    // signed link into it.
    void initPreview();

    ThemePreviewSurface *surface() const { return m_surface.get(); }
    // The width the device gives the page.
    int pageWidth() const;

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void chooseDevice(const QString &device);
    void fitBox();

    ProviderContainer &m_container;
    ThemePreviewController &m_controller;
    std::unique_ptr<ThemePreviewSurface> m_surface;
    SegmentedButtons *m_devices = nullptr;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    QFrame *m_box = nullptr;
};

// The pane for the editor's widest layout.
QWidget *makeThemePreviewPane(ProviderContainer &container, ThemePreviewController &controller,
                              QWidget *parent);

} // namespace kelvra
