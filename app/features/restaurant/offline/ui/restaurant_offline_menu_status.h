#pragma once
// The "restaurant_offline" line of the restaurant home's account menu: "Offline cash & sync"
// with a warning icon while offline cash is not ready (else the offline pin) and a subtitle
// telling what most needs attention. Choosing it opens the offline sales panel.

#include "foundation/state/subscription.h"
#include "ui_common/shell/account_menu_options.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QWidget>

class QLabel;

namespace kelvra {

class ProviderContainer;

class RestaurantOfflineSalesMenuStatus : public QWidget {
    Q_OBJECT
public:
    explicit RestaurantOfflineSalesMenuStatus(ProviderContainer &container,
                                              QWidget *parent = nullptr);
    ~RestaurantOfflineSalesMenuStatus() override;

    QString title() const;
    QString subtitle() const;
    bool showsWarning() const { return m_warning; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void present();

    ProviderContainer &m_container;
    QLabel *m_icon = nullptr;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    bool m_warning = false;
    Subscription m_views;
    ThemeRedraw m_themeRedraw;
};

// Puts the line into the menu's extra items (first among them); choosing it opens the panel
// over `owner`'s window, for as long as `owner` lives. Other extra items keep their handler.
void addRestaurantOfflineMenuEntry(AccountMenuOptions &options, ProviderContainer &container,
                                   QWidget *owner);

} // namespace kelvra
