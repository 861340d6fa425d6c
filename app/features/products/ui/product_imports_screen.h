#pragma once
// "Product imports": the store's import jobs in the server's order with their progress and
// results, the template download, how far the copying of imported pictures has come, and the
// way into a new import (for holders of "products:write") and into each job's page. The next
// page loads when the list is scrolled within 240 px of its end.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProgressRing;
class ProviderContainer;
class Router;

class ProductImportsScreen : public QWidget {
    Q_OBJECT
public:
    ProductImportsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ProductImportsScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *templateButton() const { return m_template; }
    QPushButton *newImportButton() const { return m_newImport; }
    QFrame *imageSyncBanner() const { return m_imageBanner; }
    QStackedWidget *body() const { return m_body; }
    QScrollArea *listArea() const { return m_scroll; }
    // The job rows, in order.
    QList<QWidget *> tiles() const { return m_tiles; }

    QCoro::Task<> downloadTemplate();
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    QFrame *buildHelperBanner();
    QFrame *buildImageBanner();
    QWidget *buildPanel(const QString &objectName, QLabel **title, QLabel **text,
                        QPushButton **action);
    void refresh();
    void refreshImageBanner();
    void rebuildTiles();
    void onScroll();
    void openWizard();

    ProviderContainer &m_container;
    Router &m_router;
    TaskScope m_tasks;
    Subscription m_listWatch;
    Subscription m_imageWatch;
    Subscription m_permissionWatch;
    Subscription m_controllerWatch;
    bool m_templateBusy = false;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QPushButton *m_template = nullptr;
    ProgressRing *m_templateRing = nullptr;
    QFrame *m_imageBanner = nullptr;
    QLabel *m_imagePercent = nullptr;
    QProgressBar *m_imageBar = nullptr;
    QLabel *m_imageLine = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_errorPanel = nullptr;
    QLabel *m_errorText = nullptr;
    QWidget *m_emptyPanel = nullptr;
    QPushButton *m_startImport = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_rows = nullptr;
    QList<QWidget *> m_tiles;
    QWidget *m_moreRow = nullptr;
    ProgressRing *m_moreRing = nullptr;
    QLabel *m_moreText = nullptr;
    QPushButton *m_newImport = nullptr;
    ThemeRedraw m_themeRedraw{this, [this] { refresh(); }};
};

} // namespace kelvra
