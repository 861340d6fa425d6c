// The theme editor's live preview: this area's preview pane and its controller, put into the
// editor's preview slot when the storefront's screens are registered. Nothing of the web
// engine is loaded here; the pane loads it the first time it is shown.

#include "features/storefront/ui/theme_editor_live_preview.h"

#include "features/storefront/state/theme_editor_documents.h"
#include "features/storefront/state/theme_preview_controller.h"
#include "features/storefront/ui/theme_preview_pane.h"
#include "features/storefront/ui/theme_preview_slot.h"
#include "ui_common/router/screen_module.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

class ThemeEditorLivePreview : public ThemePreview {
public:
    explicit ThemeEditorLivePreview(ThemePreviewHost host)
        : m_container(*host.container)
        , m_controller(setupOf(std::move(host)))
    {}
    ~ThemeEditorLivePreview() override
    {
        // The editor closed: no late answer lands, and the pane (which the editor's layout
        // holds) goes before the controller it points at.
        m_controller.close();
        delete m_pane.data();
    }

    QWidget *pane() override
    {
        if (!m_pane)
            m_pane = makeThemePreviewPane(m_container, m_controller, nullptr);
        return m_pane;
    }
    void refresh() override { m_controller.refresh(); }
    bool opensInBrowser() const override { return true; }
    void openInBrowser() override { m_controller.openInBrowser(); }

private:
    static ThemePreviewSetup setupOf(ThemePreviewHost host)
    {
        ThemePreviewSetup setup =
            themePreviewSetupFor(*host.container, host.themeId, host.storefrontUrl);
        setup.selectedPage = std::move(host.selectedPage);
        setup.access = host.access;
        setup.showFailure = [show = std::move(host.showError)](std::exception_ptr failure) {
            if (show)
                show(themeEditorMessage(failure));
        };
        return setup;
    }

    ProviderContainer &m_container;
    ThemePreviewController m_controller;
    QPointer<QWidget> m_pane;
};

// Registers no screen: it fills the editor's preview slot.
const ScreenModule kThemeEditorLivePreviewModule(u"storefront"_s, {},
                                                 [](ScreenRegistry &, ProviderContainer &) {
                                                     useThemeEditorLivePreview();
                                                 });

} // namespace

void useThemeEditorLivePreview()
{
    setThemePreviewMaker([](ThemePreviewHost host) -> std::unique_ptr<ThemePreview> {
        if (!host.container)
            return nullptr;
        return std::make_unique<ThemeEditorLivePreview>(std::move(host));
    });
}

} // namespace kelvra
