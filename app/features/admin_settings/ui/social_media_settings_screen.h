#pragma once
// The store's Instagram and Facebook accounts connected through Meta: a header with Refresh,
// the progress indicator while the accounts load, else the message banner, the busy bar, the
// connect button (or the setup note), the waiting note, the accounts a finished sign-in found
// and the connected accounts with Pause / Activate and Disconnect. The administration panel's
// "meta" section shows it whole; the theme editor opens it by its screen name.

#include "features/admin_settings/state/social_media_settings_controller.h"

#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class SocialMediaSettingsScreen : public QWidget {
    Q_OBJECT
public:
    explicit SocialMediaSettingsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~SocialMediaSettingsScreen() override;

    SocialMediaSettingsController &controller() const { return *m_controller; }

private:
    void render();
    QWidget *content();
    void run(QCoro::Task<> step, const QString &origin);

    std::unique_ptr<SocialMediaSettingsController> m_controller;
    QToolButton *m_refresh = nullptr;
    QStackedWidget *m_body = nullptr;
    QScrollArea *m_scroll = nullptr;
    SocialMediaSettingsShown m_shown;
};

} // namespace kelvra
