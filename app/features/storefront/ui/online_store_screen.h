#pragma once
// The back office's online store overview: whether the storefront still needs setting up,
// is live or shows "Coming soon", its visibility, domains, theme, pages and identity, and the
// doors to its tools, each opened full screen; closing one reads the document again. A tool
// whose screen is not built has no door here.

#include <QtWidgets/QWidget>

#include <memory>

class QDialog;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class OnlineStoreController;
class ProviderContainer;

class OnlineStoreScreen : public QWidget {
    Q_OBJECT
public:
    explicit OnlineStoreScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~OnlineStoreScreen() override;

    OnlineStoreController &controller() const { return *m_controller; }
    // The tool open over the overview; null when none.
    QDialog *openTool() const;

private:
    void render();
    QWidget *loadedView();
    QWidget *errorView();
    void openManager(int step, const QString &title);
    void openThemeLibrary();
    // "Back to themes" closes the editor; "Change theme" closes it and opens the library.
    void openThemeEditor(const QString &themeId);
    void openTool(QWidget *page, const QString &title, bool withBar = true);

    ProviderContainer &m_container;
    std::unique_ptr<OnlineStoreController> m_controller;
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    QDialog *m_tool = nullptr;
};

} // namespace kelvra
