#pragma once
// A screen's top bar: one row of a leading button (back, close, log out), the title and the
// trailing actions, in the order the screen adds them. Screens keep their own object names,
// texts and margins; the bar holds the parts every copy set the same way: the theme's app
// bar colours, the flat 22 px icon buttons and the title's look.

#include "ui_common/line_icon.h"

#include <QtCore/QMargins>
#include <QtCore/QString>
#include <QtWidgets/QWidget>

class QHBoxLayout;
class QLabel;
class QToolButton;

namespace kelvra {

class ProgressRing;

struct AppBarOptions {
    QMargins margins{8, 8, 8, 8};
    // In the theme's app bar colours; false keeps the page's own background.
    bool themed = true;
    // Between the row's items; -1 is the style's.
    int spacing = -1;
};

// A flat icon button of the bar, drawn in the page's foreground colour.
struct AppBarButton {
    QString objectName = {};
    LineIcon icon = LineIcon::arrowBack;
    QString toolTip = {};
    // 0 keeps the style's icon size.
    int iconSize = 22;
    // Greys the icon out while the button is disabled.
    bool mutedWhenDisabled = false;
    // False: the button never takes the keyboard focus, so keys stay with the page.
    bool takesFocus = true;
};

struct AppBarTitle {
    // The theme's app bar title look ("appBarTitle").
    bool themed = true;
    // A text style role ("titleLarge") on top, or none.
    QString textStyle = {};
    Qt::Alignment alignment = {};
    int stretch = 1;
};

class AppBar : public QWidget {
    Q_OBJECT
public:
    explicit AppBar(QWidget *parent, const AppBarOptions &options = {});

    QHBoxLayout *row() const { return m_row; }

    QToolButton *addButton(const AppBarButton &button);
    // The title is plain text.
    QLabel *addTitle(const QString &text, const AppBarTitle &title = {});
    void addWidget(QWidget *widget, int stretch = 0);
    void addSpacing(int size);
    void addStretch(int stretch = 0);

private:
    QHBoxLayout *m_row;
};

// A hidden ring inside a bar's refresh button (an 18 px ring named `objectName`), shown by
// showRefreshing while the page loads.
ProgressRing *addRefreshRing(QToolButton *refresh, const QString &objectName);
// While `loading` the refresh button is disabled and shows the ring centred in place of its
// icon; otherwise the refresh icon again.
void showRefreshing(QToolButton *refresh, ProgressRing *ring, bool loading);

} // namespace kelvra
