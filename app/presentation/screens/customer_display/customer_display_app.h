#pragma once
// The root view of the customer-display window: a second top-level window facing the
// customer. It runs its own state container and shares nothing with the main window but the
// messages it receives.

#include <QtWidgets/QWidget>

#include <memory>

namespace kelvra {

class ProviderContainer;

class CustomerDisplayApp : public QWidget {
    Q_OBJECT
public:
    explicit CustomerDisplayApp(QWidget *parent = nullptr);
    ~CustomerDisplayApp() override;

private:
    std::unique_ptr<ProviderContainer> m_container;
};

} // namespace kelvra
