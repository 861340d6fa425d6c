#pragma once
// Step 4 of onboarding ("/store-details"): country, currency and time zone of the store the
// previous page described, a summary, and "Create My Store". The options of the form's kind
// load when the page opens; the Maldives, MVR and "Indian/Maldives" are chosen until the
// user picks others.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QPointer>
#include <QtCore/QString>
#include <QtWidgets/QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelvra {

class OnboardingState;
class ProgressRing;
class ProviderContainer;
class Router;

class StoreDetailsScreen : public QWidget {
    Q_OBJECT
public:
    StoreDetailsScreen(ProviderContainer &container, Router &router, QWidget *parent = nullptr);
    ~StoreDetailsScreen() override;

    // Code and shown name, in offering order.
    static const QList<QPair<QString, QString>> &countries();

    QCoro::Task<> handleCreateStore();
    QString selectedCountry() const;
    std::optional<QString> selectedCurrency() const { return m_currency; }
    std::optional<QString> selectedTimezone() const { return m_timezone; }

    QComboBox *countryBox() const { return m_country; }
    QComboBox *currencyBox() const { return m_currencyBox; }
    QLineEdit *currencyLoading() const { return m_currencyLoading; }
    QComboBox *timezoneBox() const { return m_timezoneBox; }
    QLineEdit *timezoneLoading() const { return m_timezoneLoading; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *createButton() const { return m_create; }
    QLabel *summaryValue(const QString &caption) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void onState(const OnboardingState *previous, const OnboardingState &next);
    void apply(const OnboardingState &state);
    void autoSelectDefaults();
    void loadOptionsLater();
    void go(const QString &location);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    Subscription m_state;
    bool m_opened = false;
    bool m_filling = false;
    std::optional<QString> m_currency;
    std::optional<QString> m_timezone;

    QComboBox *m_country = nullptr;
    QComboBox *m_currencyBox = nullptr;
    QLineEdit *m_currencyLoading = nullptr;
    QComboBox *m_timezoneBox = nullptr;
    QLineEdit *m_timezoneLoading = nullptr;
    QPushButton *m_retry = nullptr;
    QPushButton *m_create = nullptr;
    QList<QPair<QString, QLabel *>> m_summary;
    TaskScope m_tasks;
};

} // namespace kelvra
