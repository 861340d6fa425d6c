#pragma once
// The strip above every restaurant page while a device needs a look: the drawer or printer
// notice and the customer display's, at most two lines, with the details in a dialog and a
// dismiss that clears both. Hidden while there is none.

#include "foundation/state/subscription.h"
#include "ui_common/theme_redraw.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class ElidedLabel;
class ProviderContainer;

// The notices set, hardware first; empty when none.
QStringList restaurantDeviceNotices(ProviderContainer &container);

class RestaurantNoticeStrip : public QFrame {
    Q_OBJECT
public:
    static constexpr int kTextLines = 2;

    explicit RestaurantNoticeStrip(ProviderContainer &container, QWidget *parent = nullptr);
    ~RestaurantNoticeStrip() override;

    ElidedLabel *textLabel() const { return m_text; }
    QToolButton *detailsButton() const { return m_details; }
    QToolButton *dismissButton() const { return m_dismiss; }

protected:
    void changeEvent(QEvent *event) override;

private:
    void present();

    ProviderContainer &m_container;
    QLabel *m_icon = nullptr;
    ElidedLabel *m_text = nullptr;
    QToolButton *m_details = nullptr;
    QToolButton *m_dismiss = nullptr;
    Subscription m_hardware;
    Subscription m_display;
    ThemeRedraw m_themeRedraw;
};

// "Hardware needs attention": the notices apart by a blank line, selectable, with "Close".
class RestaurantNoticeDetailsDialog : public QDialog {
    Q_OBJECT
public:
    RestaurantNoticeDetailsDialog(const QStringList &notices, QWidget *parent);

    QPlainTextEdit *textView() const { return m_view; }
    QPushButton *closeButton() const { return m_close; }

private:
    QPlainTextEdit *m_view = nullptr;
    QPushButton *m_close = nullptr;
};

} // namespace kelvra
