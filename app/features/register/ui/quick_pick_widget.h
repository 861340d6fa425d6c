#pragma once
// The register's quick pick panel: the store's best sellers as large tiles, one tap sells the
// product (through the register's variant sheet or weight dialog when it needs one). The
// register shows it in the place of the product grid while quick pick is on.

#include "features/register/state/quick_pick_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedLayout;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class RegisterDialogs;

class QuickPickWidget : public QWidget {
    Q_OBJECT
public:
    // Watches the best sellers and the selected store; `dialogs` opens the variant sheet and
    // the weight dialog.
    QuickPickWidget(ProviderContainer &container, std::shared_ptr<RegisterDialogs> dialogs,
                    QWidget *parent = nullptr);
    ~QuickPickWidget() override;

    // What "All Products" does (the register turns quick pick off). The button is hidden
    // until one is given.
    void setShowAllProducts(std::function<void()> action);

    QuickPickController &controller() { return *m_controller; }
    TaskScope &tasks() { return m_tasks; }

    // For tests: the tiles in the held order, the header's controls and the shown view.
    QList<QWidget *> tiles() const { return m_tiles; }
    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *allProductsButton() const { return m_allProducts; }
    QPushButton *retryButton() const { return m_retry; }
    QuickPickContent shownContent() const { return m_shown; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void rebuildTiles();
    void layoutTiles();
    void tapTile(const QString &productId);

    ProviderContainer &m_container;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    std::unique_ptr<QuickPickController> m_controller;
    Subscription m_productsWatch;
    Subscription m_authWatch;
    TaskScope m_tasks;
    std::function<void()> m_showAllProducts;
    QuickPickContent m_shown = QuickPickContent::loading;
    QList<QuickPickTileView> m_views;

    QWidget *m_spinner = nullptr;
    QToolButton *m_refresh = nullptr;
    QPushButton *m_allProducts = nullptr;
    QStackedLayout *m_stack = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_gridHost = nullptr;
    QGridLayout *m_grid = nullptr;
    QList<QWidget *> m_tiles;
    int m_columns = 0;
};

} // namespace kelvra
