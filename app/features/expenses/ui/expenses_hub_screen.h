#pragma once
// The back office's "Finance" page: five figures over the bills the list holds (recomputed as
// it loads or filters) and the cards that lead to the expense pages this build has, each
// shown to whom its permission allows.

#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

class QLabel;
class QToolButton;

namespace kelvra {

class ProviderContainer;
class Router;

class ExpensesHubScreen : public QWidget {
    Q_OBJECT
public:
    ExpensesHubScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~ExpensesHubScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    // The figure cards in order: "This month", "Unpaid", "Overdue", "Pending approval",
    // "Drafts".
    const QList<QWidget *> &figureCards() const { return m_figures; }
    // The navigation cards shown, in order.
    const QList<QWidget *> &cards() const { return m_cards; }

private:
    void sync();

    ProviderContainer &m_container;
    Router &m_router;
    QToolButton *m_refresh = nullptr;
    QList<QWidget *> m_figures;
    QList<QLabel *> m_values;
    QList<QLabel *> m_seconds;
    QList<QWidget *> m_cards;
    Subscription m_stats;
};

// One figure card: label, value, an optional second line; named "<name>Figure".
QWidget *makeExpenseFigureCard(const QString &label, const QString &name, QLabel **value,
                               QLabel **second, QWidget *parent);
// Draws a figure card in the attention colours or the neutral ones.
void setExpenseFigureHighlighted(QWidget *card, bool highlighted);

} // namespace kelvra
