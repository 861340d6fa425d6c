#pragma once
// Step 3 of onboarding ("/create-store"): the store's name, its subdomain (filled from the
// name until edited, checked 500 ms after the last key), retail or restaurant with the
// restaurant's concept, then on to the store details. Each visit starts with empty fields.

#include "data/models/restaurant/restaurant_concept.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

#include <memory>

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ClockTimer;
class OnboardingState;
class ProgressRing;
class ProviderContainer;
class Router;

// One restaurant concept to pick: its icon, label, description and service line.
class RestaurantTypeTile : public QFrame {
    Q_OBJECT
public:
    RestaurantTypeTile(const RestaurantConcept &entry, bool selected, QWidget *parent = nullptr);

    const QString &value() const { return m_value; }
    bool isSelected() const { return m_selected; }
    QString serviceLine() const;

Q_SIGNALS:
    void tapped(const QString &value);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    QString m_value;
    QString m_serviceModel;
    bool m_selected;
};

class CreateStoreScreen : public QWidget {
    Q_OBJECT
public:
    CreateStoreScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~CreateStoreScreen() override;

    // Lower case; only a-z, 0-9, white space runs as one hyphen, hyphen runs as one.
    static QString generateSlug(const QString &name);

    void handleContinue();
    bool checking() const { return m_checking; }
    const QString &selectedType() const { return m_type; }
    const QString &selectedConcept() const { return m_concept; }

    QLineEdit *nameField() const { return m_name; }
    QLineEdit *slugField() const { return m_slug; }
    QLabel *slugSuffix() const { return m_suffix; }
    QLabel *slugMark() const { return m_mark; }
    QLabel *nameErrorLabel() const { return m_nameError; }
    QLabel *slugErrorLabel() const { return m_slugError; }
    QList<QPushButton *> suggestionChips() const { return m_chips; }
    QPushButton *retailCard() const { return m_retail; }
    QPushButton *restaurantCard() const { return m_restaurant; }
    QWidget *conceptSection() const { return m_conceptSection; }
    QList<RestaurantTypeTile *> conceptTiles() const { return m_tiles; }
    QPushButton *continueButton() const { return m_continue; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onNameChanged(const QString &text);
    void onSlugChanged(const QString &text);
    void checkSlugAvailability(const QString &slug);
    void pickType(const QString &type);
    void showConcepts();
    void apply(const OnboardingState &state);
    void go(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_state;
    Subscription m_concepts;
    std::unique_ptr<ClockTimer> m_debounce;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    bool m_checking = false;
    bool m_handEdited = false;
    bool m_loaded = false;
    QString m_type = QStringLiteral("retail");
    QString m_concept = QStringLiteral("casual_dining");

    QLineEdit *m_name = nullptr;
    QLineEdit *m_slug = nullptr;
    QLabel *m_suffix = nullptr;
    QLabel *m_mark = nullptr;
    ProgressRing *m_ring = nullptr;
    QLabel *m_nameError = nullptr;
    QLabel *m_slugError = nullptr;
    QWidget *m_chipRow = nullptr;
    QList<QPushButton *> m_chips;
    QPushButton *m_retail = nullptr;
    QPushButton *m_restaurant = nullptr;
    QWidget *m_conceptSection = nullptr;
    QVBoxLayout *m_conceptList = nullptr;
    QList<RestaurantTypeTile *> m_tiles;
    QPushButton *m_continue = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra
