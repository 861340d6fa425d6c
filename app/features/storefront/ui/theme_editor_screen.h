#pragma once
// The storefront theme editor, full screen: the header (back, refresh, "Change theme", the
// page being edited, the browser preview), the error banner, and by its width one panel
// (under 900), the navigation panel beside the editor panel, or those two around the live
// preview (1200 and wider). Its host closes it through the two leave callbacks.

#include "foundation/utils/json.h"

#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ProviderContainer;
class SectionEditorForm;
class SupportChatLauncher;
class ThemeEditorController;
class ThemePreview;
class ThemeSettingsForm;

class ThemeEditorScreen : public QWidget {
    Q_OBJECT
public:
    // Opens another area's screen by its registered name (the social media settings), or
    // null; the online store's module puts one here when it is registered.
    using ScreenMaker = std::function<QWidget *(const QString &screen)>;
    static void setScreenMaker(ScreenMaker maker);

    ThemeEditorScreen(ProviderContainer &container, QString themeId,
                      std::optional<QString> storefrontUrl, std::function<void()> onBack,
                      std::function<void()> onChangeTheme, QWidget *parent = nullptr);
    ~ThemeEditorScreen() override;

    ThemeEditorController &controller() const { return *m_controller; }
    // 1, 2 or 3 panels for a body this wide.
    static int panelsFor(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *header(QWidget *parent);
    QWidget *navigationPanel(QWidget *parent, bool compact);
    QWidget *editorPanel(QWidget *parent, bool compact);
    QWidget *sectionList(QWidget *parent);
    QWidget *settingsForm(const QString &group, QWidget *parent);
    QWidget *sectionForm(const Json &section, QWidget *parent);
    void openSocialMedia();
    void leaveEditor(const std::function<void()> &callback);

    ProviderContainer &m_container;
    QString m_themeId;
    std::optional<QString> m_storefrontUrl;
    std::function<void()> m_onBack;
    std::function<void()> m_onChangeTheme;
    std::unique_ptr<ThemeEditorController> m_controller;
    std::unique_ptr<ThemePreview> m_preview;
    QPointer<QWidget> m_previewPane;
    // The open settings group's form, with its working copy.
    QPointer<ThemeSettingsForm> m_settingsForm;
    QPointer<SectionEditorForm> m_sectionForm;
    QWidget *m_content = nullptr;
    QPointer<SupportChatLauncher> m_launcher;
    int m_shownPanels = 0;
    bool m_wideHeader = false;
    bool m_rendering = false;
};

} // namespace kelvra
