#pragma once
// The destinations column of a side rail (the back office's, the restaurant's): it scrolls when
// it outgrows the window and lets the rail's own background show through. Collapsed there is
// no room for a scroll bar beside the items; the list still scrolls.

class QLabel;
class QScrollArea;
class QString;
class QVBoxLayout;
class QWidget;

namespace kelvra {

struct RailList {
    QScrollArea *scroll = nullptr;
    QWidget *list = nullptr;       // the scroll area's widget, once `column` is filled
    QVBoxLayout *column = nullptr; // the items go here, then a stretch
};

// Margins: 8 at each side expanded, `collapsedMargin` collapsed; 8 below; 2 between items.
RailList makeRailList(QWidget *parent, bool expanded, int collapsedMargin);
// A section heading of an expanded rail, in capitals and the muted small label style.
QLabel *railSectionLabel(const QString &text, int leftMargin, QWidget *parent);

} // namespace kelvra
