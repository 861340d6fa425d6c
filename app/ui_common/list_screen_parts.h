#pragma once
// The pieces the back office's list screens share: the message page of a list that shows no
// rows (an icon over a title and a line, in the middle) and the floating "New …" button kept at
// the bottom right of its screen.

class QLabel;
class QScrollArea;
class QStackedWidget;
class QString;
class QVBoxLayout;
class QWidget;

namespace kelvra {

struct ListMessagePage {
    QWidget *page = nullptr;
    QLabel *icon = nullptr;
    QLabel *title = nullptr;
    QLabel *line = nullptr;
};

// The title in the "titleMedium" style, the line muted; both plain text, centred and wrapped.
ListMessagePage makeListMessagePage(QWidget *parent);

// Adds a loading page (a ring in the middle) and then a message page to the list's body.
ListMessagePage addLoadingAndMessagePages(QStackedWidget *body);

// A short list's body of three pages: 0 a ring while it loads, 1 a plain line when it is empty,
// 2 its rows in a scrolled column, kept clear of a floating button at the bottom.
struct RowColumnPages {
    QStackedWidget *pages = nullptr;
    QLabel *empty = nullptr;
    QScrollArea *scroll = nullptr;
    // Rows go before its closing stretch.
    QVBoxLayout *rows = nullptr;
};
RowColumnPages makeRowColumnPages(QWidget *parent, const QString &emptyText);

// Moves the button to 16 px inside its parent's bottom right corner, above its siblings.
void placeFloatingButton(QWidget *button);

} // namespace kelvra
