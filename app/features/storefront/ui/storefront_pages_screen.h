#pragma once
// The storefront's content pages (content, legal and landing pages) as cards: add, edit in the
// page editor, delete after asking. Shown full screen by the online store overview; its close
// callback closes that dialog.

#include <QtWidgets/QWidget>

#include <functional>
#include <memory>
#include <optional>

#include "foundation/utils/json.h"

class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class StorefrontPageEditor;
class StorefrontPagesController;

class StorefrontPagesScreen : public QWidget {
    Q_OBJECT
public:
    StorefrontPagesScreen(ProviderContainer &container, std::function<void()> onClose,
                          QWidget *parent = nullptr);
    ~StorefrontPagesScreen() override;

    StorefrontPagesController &controller() const { return *m_controller; }
    // The editor open over the list; null when none.
    StorefrontPageEditor *openEditor() const;

private:
    void render();
    QWidget *pagesView();
    QWidget *emptyView();
    void editPage(std::optional<Json> page);
    void deletePage(Json page);

    ProviderContainer &m_container;
    std::function<void()> m_onClose;
    std::unique_ptr<StorefrontPagesController> m_controller;
    QPushButton *m_add = nullptr;
    QToolButton *m_refresh = nullptr;
    QProgressBar *m_busyBar = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_content = nullptr;
    StorefrontPageEditor *m_editor = nullptr;
};

} // namespace kelvra
