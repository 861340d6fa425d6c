#pragma once
// The parts the storefront tools opened full screen by the online store share: the head with
// its icon, title and line, its flat buttons, the thin busy bar, and the loading and error
// bodies.

#include "ui_common/line_icon.h"

#include <QtCore/QString>

#include <functional>

class QHBoxLayout;
class QIcon;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QWidget;

namespace kelvra {

// Icon, title over a muted line; the caller adds its buttons at the end.
QHBoxLayout *storefrontToolHeader(QWidget *owner, LineIcon icon, const QString &title,
                                  const QString &line);
QToolButton *storefrontToolButton(QWidget *owner, const QString &name, const QIcon &icon,
                                  const QString &tip);
// Two pixels high, running while shown.
QProgressBar *storefrontBusyBar(QWidget *owner);
// A centred spinner named `name`.
QWidget *storefrontLoadingView(const QString &name);
// The message centred (its label `name` + "Text") over "Retry" (`name` + "Retry"), which runs
// `retry`.
QWidget *storefrontErrorView(const QString &name, const QString &message,
                             std::function<void()> retry);
// Lays `owner` out as a large outline icon and `title` centred over a filled button reading
// `action`, which it returns for the caller to name and connect. `ratio` is the pixel ratio of
// the screen it will show on.
QPushButton *storefrontEmptyState(QWidget *owner, LineIcon icon, const QString &title,
                                  const QString &action, qreal ratio);

// A frameless, resizing scroll area named `name` and the page it will show; the caller lays the
// page out and then sets it as the area's widget.
struct StorefrontScrollPage {
    QScrollArea *scroll;
    QWidget *page;
};
StorefrontScrollPage storefrontScrollPage(const QString &name);

// Takes the shown `content` (if any) out of `body`, hidden, and deletes it once the events it is
// in are done; `content` is then null.
void storefrontDropContent(QStackedWidget *body, QWidget *&content);

} // namespace kelvra
