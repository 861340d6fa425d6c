#pragma once
// One finished order of the history, read-only as the backend returns it: the summary, items,
// customer and service, payments and timeline, and the receipt's preview and share, e-mail and
// reprint. Nothing here changes the order; a receipt is never printed, previewed or e-mailed
// once another restaurant is selected.

#include "features/restaurant/history/state/order_history_details_controller.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class OrderHistoryDetailsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideWidth = 900;

    // The container outlives the screen. `back` leaves the page.
    OrderHistoryDetailsScreen(ProviderContainer &container, QString orderId, QString orderNumber,
                              std::function<void()> back, QWidget *parent = nullptr);
    ~OrderHistoryDetailsScreen() override;

    OrderHistoryDetailsController &controller() { return *m_controller; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    // "loading", "error" or "order".
    QString bodyState() const;
    QLabel *errorLabel() const { return m_errorText; }
    QPushButton *retryButton() const { return m_retry; }
    QPushButton *previewButton() const { return m_preview; }
    QPushButton *emailButton() const { return m_email; }
    QPushButton *reprintButton() const { return m_reprint; }
    QToolButton *timelineToggle() const { return m_timelineToggle; }
    QWidget *timelineBody() const { return m_timelineBody; }
    bool isBusy() const { return m_busy; }
    bool isWide() const { return m_wide; }

    void reprint();
    void preview();
    void email();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void render();
    void renderContent();
    void setBusy(bool busy);
    // Over the preview while it is open, else over this page.
    void say(const QPointer<QWidget> &over, const QString &text, bool error);
    QCoro::Task<> printFlow(QPointer<QWidget> over);
    QCoro::Task<> previewFlow();
    QCoro::Task<> emailFlow();

    QWidget *section(const QString &title, const QString &name, QWidget *parent);
    QWidget *summarySection(const RestaurantHistoryOrder &order, const QString &currency,
                            QWidget *parent);
    QWidget *itemsSection(const RestaurantHistoryOrder &order, const QString &currency,
                          QWidget *parent);
    QWidget *informationSection(const RestaurantHistoryOrder &order, QWidget *parent);
    QWidget *paymentsSection(const RestaurantHistoryOrder &order, const QString &currency,
                             QWidget *parent);
    QWidget *timelineCard(const RestaurantHistoryOrder &order, QWidget *parent);

    ProviderContainer &m_container;
    std::function<void()> m_goBack;
    std::unique_ptr<OrderHistoryDetailsController> m_controller;
    bool m_busy = false;
    bool m_wide = false;
    QLabel *m_title = nullptr;
    QToolButton *m_back = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QWidget *m_orderPage = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_contentColumn = nullptr;
    QWidget *m_sections = nullptr;
    QToolButton *m_timelineToggle = nullptr;
    QWidget *m_timelineBody = nullptr;
    QPushButton *m_preview = nullptr;
    QPushButton *m_email = nullptr;
    QPushButton *m_reprint = nullptr;
    TaskScope m_scope;
};

} // namespace kelvra
