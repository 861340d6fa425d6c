#pragma once
// The root view of the main window. It owns the application's one state container, applies
// the theme the user chose (or the system's), and shows the router's pages.

#include "core/state/subscription.h"

#include <QtWidgets/QWidget>

#include <memory>

class QStackedLayout;

namespace kelvra {

class ProviderContainer;
class Router;

class KelvraPosApp : public QWidget {
    Q_OBJECT
public:
    explicit KelvraPosApp(std::unique_ptr<ProviderContainer> container, QWidget *parent = nullptr);
    ~KelvraPosApp() override;

    ProviderContainer &container() const { return *m_container; }
    Router &router() const { return *m_router; }

protected:
    bool event(QEvent *event) override;

private:
    void applyCurrentTheme();

    std::unique_ptr<ProviderContainer> m_container;
    std::shared_ptr<Router> m_router;
    Subscription m_themeMode;
    bool m_systemDark = false;
};

} // namespace kelvra
