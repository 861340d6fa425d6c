#pragma once
// The "Tips" page of the management hub: the tips, totals and tip pools of a range of days in
// the selected restaurant, and the distribution of a pending pool by its saved allocations.
// Everything shown is the tips holder's; the page loads after its first frame and again after
// the frame that follows a change of restaurant.

#include "data/models/restaurant/tip_records.h"
#include "features/restaurant/common/ui/restaurant_error_band.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDate>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QFrame;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class CardColumn;

class ProgressRing;
class ProviderContainer;
class RestaurantDataGate;

class TipsScreen : public QWidget {
    Q_OBJECT
public:
    explicit TipsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~TipsScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    RestaurantErrorBand *errorBand() const { return m_band; }
    QPushButton *fromButton() const { return m_from; }
    QPushButton *toButton() const { return m_to; }
    QFrame *summaryCard() const { return m_summary; }
    // "Total", "Tips" and "Average" as shown.
    QStringList summaryValues() const;
    RestaurantDataGate *gate() const { return m_gate; }
    QTabWidget *tabs() const { return m_tabs; }
    QLabel *tipsEmptyLabel() const { return m_tipsEmpty; }
    QLabel *poolsEmptyLabel() const { return m_poolsEmpty; }
    // The shown cards, in order.
    QList<QFrame *> tipCards() const;
    QList<QFrame *> poolCards() const;
    // A pool card's "Distribute" button.
    static QPushButton *distributeButton(QFrame *poolCard);

    void load();
    // What a picked day does to the range's first (`from`) or last end.
    void applyPickedDay(bool from, const QDate &day);

private:
    void render();
    void renderTips();
    void renderPools();
    QCoro::Task<> pickDay(bool from);
    QCoro::Task<> confirmDistribute(QString poolId, QString title);

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_stateWatch;
    Subscription m_restaurantWatch;

    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    RestaurantErrorBand *m_band = nullptr;
    QPushButton *m_from = nullptr;
    QPushButton *m_to = nullptr;
    QFrame *m_summary = nullptr;
    QList<QLabel *> m_summaryValues;
    RestaurantDataGate *m_gate = nullptr;
    QTabWidget *m_tabs = nullptr;
    QStackedWidget *m_tipsPages = nullptr;
    QWidget *m_tipsLoading = nullptr;
    QLabel *m_tipsEmpty = nullptr;
    QWidget *m_tipsList = nullptr;
    CardColumn *m_tipsColumn = nullptr;
    QStackedWidget *m_poolsPages = nullptr;
    QLabel *m_poolsEmpty = nullptr;
    QWidget *m_poolsList = nullptr;
    CardColumn *m_poolsColumn = nullptr;
    // What the lists were last built from.
    std::optional<QList<TipRecord>> m_shownTips;
    bool m_shownTipsLoading = false;
    std::optional<QList<TipPoolRecord>> m_shownPools;
    bool m_shownSaving = false;
};

} // namespace kelvra
