#pragma once
// The bar above the restaurant home's content while the device is offline: why (working
// offline by choice, or the connection lost), whether new cash sales can be taken, how many
// sales wait to be sent, and "Details" opening the offline sales panel. Error colours while
// offline cash is not ready. Hidden while online.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/theme_redraw.h"

#include <QtWidgets/QFrame>

class QLabel;
class QPushButton;

namespace kelvra {

class ElidedLabel;
class ProviderContainer;

class RestaurantOfflineBanner : public QFrame {
    Q_OBJECT
public:
    // Lines of text before the rest is cut.
    static constexpr int kTextLines = 2;

    explicit RestaurantOfflineBanner(ProviderContainer &container, QWidget *parent = nullptr);
    ~RestaurantOfflineBanner() override;

    QString text() const;
    bool showsError() const { return m_error; }
    ElidedLabel *textLabel() const { return m_text; }
    QPushButton *detailsButton() const { return m_details; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void present();

    ProviderContainer &m_container;
    QLabel *m_icon = nullptr;
    ElidedLabel *m_text = nullptr;
    QPushButton *m_details = nullptr;
    bool m_error = false;
    Subscription m_views;
    TaskScope m_tasks;
    ThemeRedraw m_themeRedraw;
};

} // namespace kelvra
