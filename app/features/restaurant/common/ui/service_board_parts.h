#pragma once
// Parts the restaurant's service boards share: the tinted status chip (the status text in its
// colour on a 15 % tint of it, rounded) and the figures bar (three equal columns, each a large
// bold value over its small label, on the theme's primary-container colour), the header of a
// board's page and the card lists under its tabs.

#include "features/restaurant/common/ui/service_board_list.h"

#include <QtWidgets/QFrame>

#include <array>
#include <functional>
#include <optional>

class QFontMetrics;
class QLabel;
class QPainter;
class QTabBar;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

// The chip's size for `text` in the font of `metrics`.
QSize statusChipSize(const QFontMetrics &metrics, const QString &text);
// The chip painted with its top-left corner at `at`; its rectangle.
QRect paintStatusChip(QPainter &painter, const QPoint &at, const QString &text,
                      const QColor &color);

class FiguresBar : public QFrame {
    Q_OBJECT
public:
    struct Figure {
        QString value;
        QString label;
    };
    // Object names follow the page: "<page>Figures", "<page>FigureValue0".."2" and
    // "<page>FigureLabel0".."2".
    FiguresBar(const QString &page, QWidget *parent);
    void setFigures(const std::array<Figure, 3> &figures);
    QLabel *value(int column) const { return m_values.at(column); }
    QLabel *label(int column) const { return m_labels.at(column); }

private:
    std::array<QLabel *, 3> m_values{};
    std::array<QLabel *, 3> m_labels{};
};

class ProgressRing;
class RestaurantErrorBand;

// The top of a board's page: the app bar with its title and refresh button, the tabs, the
// error band and the figures bar, added to `column` in that order. Object names start with
// `page`: "<page>AppBar", "<page>Refresh", "<page>RefreshRing", "<page>Tabs", and those of the
// band and the bar.
struct ServiceBoardHeader {
    QToolButton *refresh = nullptr;
    ProgressRing *refreshRing = nullptr;
    QTabBar *tabs = nullptr;
    RestaurantErrorBand *error = nullptr;
    FiguresBar *figures = nullptr;
};
ServiceBoardHeader addServiceBoardHeader(QWidget *screen, QVBoxLayout *column, const QString &page,
                                         const QString &title, const QStringList &tabs);
// Shows the board's refresh as running while it loads, and its error band with the error.
void showServiceBoardState(const ServiceBoardHeader &header, bool loading,
                           const std::optional<QString> &error);

// One page under a board's tab: its list's object name and the text shown when it is empty.
struct ServiceBoardTabPage {
    QString name;
    QString emptyText;
};
// The pages under a board's tabs, in a stack that the tabs turn.
struct ServiceBoardPages {
    QStackedWidget *stack = nullptr;
    QList<ServiceBoardPage> pages;
    // A tab's rows in its list, or its empty text in place of a list without any.
    void setRows(int tab, QList<ServiceBoardRow> rows) const;
};
// One page a tab, each page's chosen steps sent to `stepChosen` while `receiver` lives.
ServiceBoardPages makeServiceBoardPages(QTabBar *tabs, const QList<ServiceBoardTabPage> &tabPages,
                                        QObject *receiver,
                                        std::function<void(const QString &, int)> stepChosen,
                                        QWidget *parent);

} // namespace kelvra
