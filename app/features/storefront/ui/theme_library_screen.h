#pragma once
// The storefront's themes: those installed (activate, uninstall, preview in the browser) and
// the preset catalogue (install). Shown full screen by the online store overview; its close
// callback closes that dialog.

#include <QtCore/QString>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

class QStackedWidget;
class QTabBar;
class QProgressBar;

namespace kelvra {

class ProductImageLoader;
class ProviderContainer;
class ThemeLibraryController;

class ThemeLibraryScreen : public QWidget {
    Q_OBJECT
public:
    ThemeLibraryScreen(ProviderContainer &container, std::optional<QString> storefrontUrl,
                       bool storefrontPublished, std::function<void()> onClose,
                       QWidget *parent = nullptr);
    ~ThemeLibraryScreen() override;

    ThemeLibraryController &controller() const { return *m_controller; }

private:
    void render();
    QWidget *installedView();
    QWidget *catalogView();
    void preview(const QString &themeId);
    // The theme editor full screen; either of its ways out closes it, and the list reloads.
    void customize(const QString &themeId);
    void showPreviewImage(QWidget *target, const QString &path);

    ProviderContainer &m_container;
    std::optional<QString> m_storefrontUrl;
    bool m_published = false;
    std::function<void()> m_onClose;
    std::unique_ptr<ThemeLibraryController> m_controller;
    QTabBar *m_tabs = nullptr;
    QProgressBar *m_busyBar = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    ProductImageLoader *m_imageLoader = nullptr;
};

} // namespace kelvra
