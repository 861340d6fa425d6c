#pragma once
// The 86 board: every menu item of the selected restaurant by category, sold-out ones marked,
// and a tap flips an item between sold out and available. It keeps only its search text and
// "86 only" switch; the items and every change are the back office's menu holder's, so the
// menu management screen shows the same. Grouping, order, filters and texts are in
// menu_86_board_model.

#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

class QAbstractButton;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class Menu86BoardList;
class Menu86BoardRows;
class ProgressRing;
class ProviderContainer;
struct Menu86BoardTile;

class Menu86BoardScreen : public QWidget {
    Q_OBJECT
public:
    explicit Menu86BoardScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~Menu86BoardScreen() override;

    QLabel *countPill() const { return m_pill; }
    QPushButton *soldOutOnlyChip() const { return m_soldOutOnly; }
    QToolButton *refreshButton() const { return m_refresh; }
    ProgressRing *refreshRing() const { return m_refreshRing; }
    RestaurantErrorBand *errorBanner() const { return m_banner; }
    QLineEdit *searchField() const { return m_search; }
    QLabel *emptyLabel() const { return m_empty; }
    QWidget *loadingPage() const { return m_loading; }
    QWidget *list() const;
    // The shown section headings, in order.
    QStringList sectionTitles() const;
    // The tile of an item while it is in view; null otherwise.
    QAbstractButton *tileButton(const QString &itemId) const;

    void load();

private:
    void showState();
    void showRows();
    void toggle(const Menu86BoardTile &tile);
    QCoro::Task<> runToggle(QString itemId, QString name, bool wasSoldOut);

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_adminWatch;
    Subscription m_restaurantWatch;
    QString m_searchText;
    bool m_soldOutOnlyOn = false;
    int m_columns = 1;

    QLabel *m_pill = nullptr;
    QPushButton *m_soldOutOnly = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_banner = nullptr;
    QLineEdit *m_search = nullptr;
    QStackedWidget *m_content = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_emptyPage = nullptr;
    QLabel *m_empty = nullptr;
    Menu86BoardRows *m_rows = nullptr;
    Menu86BoardList *m_list = nullptr;
};

} // namespace kelvra
