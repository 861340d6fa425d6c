#pragma once
// The back office's inventory page: the offline notice, the title with the working-location
// picker, and the workspace's tabs in step with the back-office section. A change of working
// location is asked first (unsaved receiving forms go) and makes every tab page again.

#include "features/inventory/state/inventory_section_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

class QComboBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTabBar;

namespace kelvra {

class KeyedHost;
class Router;

class InventoryAdminScreen : public QWidget {
    Q_OBJECT
public:
    using PageFactory = std::function<QWidget *(InventorySection section, QWidget *parent)>;

    // `sections`: the tabs offered (those whose page is built), in tab order; `makePage` makes
    // the page of each.
    InventoryAdminScreen(ProviderContainer &container, QList<InventorySection> sections,
                         PageFactory makePage, QWidget *parent = nullptr);
    ~InventoryAdminScreen() override;

    QLabel *offlineNotice() const { return m_offline; }
    QComboBox *picker() const { return m_picker; }
    QLabel *locationsFailure() const { return m_failure; }
    QPushButton *locationsRetry() const { return m_retry; }
    QTabBar *tabs() const { return m_tabs; }
    // The sections offered, in tab order.
    const QList<InventorySection> &sections() const { return m_sections; }
    // The page of the shown tab.
    QWidget *currentPage() const;
    KeyedHost *pagesHost() const { return m_host; }
    // As choosing the picker's item with `value` ("all" or a location id); resolves once the
    // confirmation (when one is asked) is answered.
    QCoro::Task<> chooseLocation(QString value);

private:
    void drawPicker();
    void drawOffline();
    void followSection();
    void updateBadge();
    QString currentValue() const;

    ProviderContainer &m_container;
    PageFactory m_makePage;
    QList<InventorySection> m_sections;
    QLabel *m_offline = nullptr;
    QProgressBar *m_loadingBar = nullptr;
    QLabel *m_failure = nullptr;
    QPushButton *m_retry = nullptr;
    QComboBox *m_picker = nullptr;
    QTabBar *m_tabs = nullptr;
    KeyedHost *m_host = nullptr;
    QStackedWidget *m_pages = nullptr;
    bool m_choosing = false;
    std::vector<Subscription> m_watches;
    TaskScope m_tasks;
};

} // namespace kelvra
