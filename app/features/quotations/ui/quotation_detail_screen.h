#pragma once
// One quotation as the server last returned it ("/quotations/:id"): the header with number,
// status, dates and total, the customer, the lines, the totals, the note and terms, and the
// activity log (collapsed), with the action bar pinned under them. While an action runs a
// dark layer covers the body and the bar; the title bar stays usable. A refresh keeps the
// shown quotation until the new one arrives. Back returns to the page beneath, or to the
// quotations list when the page was opened in place of another.

#include "data/models/quotation_model.h"
#include "features/quotations/state/quotation_detail_controller.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QStringList>
#include <QtWidgets/QWidget>

#include <memory>
#include <optional>

class QFrame;
class QLabel;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class BusyOverlay;
class ProviderContainer;
class QuotationDetailActionBar;
class Router;

class QuotationDetailScreen : public QWidget, private QuotationDetailUi {
    Q_OBJECT
public:
    // Free room under the last card, so the pinned bar never covers content.
    static constexpr int kEndSpace = 96;
    static constexpr int kMaxContentWidth = 960;

    QuotationDetailScreen(ProviderContainer &container, Router &router, QString id,
                          QWidget *parent = nullptr);
    ~QuotationDetailScreen() override;

    QuotationDetailController &controller() { return *m_controller; }
    const QString &quotationId() const { return m_id; }

    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *refreshButton() const { return m_refresh; }
    QLabel *errorLabel() const { return m_errorText; }
    QScrollArea *contentArea() const { return m_scroll; }
    QuotationDetailActionBar *actionBar() const { return m_bar; }
    BusyOverlay *busyLayer() const { return m_busyLayer; }
    bool showsSpinner() const;
    bool showsContent() const;
    // The quotation the cards show, once one has loaded.
    const std::optional<QuotationModel> &shownQuotation() const { return m_shown; }

    // The cards shown, top to bottom ("Activity log" last), and every text one shows.
    QStringList cardTitles() const;
    QFrame *card(const QString &title) const;
    QStringList cardTexts(const QString &title) const;

    bool isActivityExpanded() const;
    void setActivityExpanded(bool expanded);
    // The activity card's body texts (shown or not).
    QStringList activityTexts() const;

    void refresh();

private:
    // The controller's seam.
    std::function<void(const QString &)> messageArea() override;
    void busyChanged(bool busy) override;
    QCoro::Task<std::optional<QString>> askDeclineReason() override;
    QCoro::Task<bool> confirmDelete() override;
    void copyToClipboard(const QString &text) override;

    void render();
    void renderActivity();
    void rebuildCards(const QuotationModel &quotation);
    QFrame *makeCard(const QString &title, QVBoxLayout **column);
    void buildHeaderCard(const QuotationModel &quotation);
    void buildCustomerCard(const QuotationModel &quotation);
    void buildItemsCard(const QuotationModel &quotation);
    void buildTotalsCard(const QuotationModel &quotation);
    void buildNotesCard(const QuotationModel &quotation);
    void buildActivityCard(QWidget *parent);
    bool mayWrite();

    ProviderContainer &m_container;
    QString m_id;
    std::unique_ptr<QuotationDetailController> m_controller;
    Subscription m_detail;
    Subscription m_activity;
    Subscription m_auth;
    std::optional<QuotationModel> m_shown;

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    QWidget *m_stage = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_cardsHost = nullptr;
    QVBoxLayout *m_cardsColumn = nullptr;
    QList<QFrame *> m_cards;
    QFrame *m_activityCard = nullptr;
    QToolButton *m_activityToggle = nullptr;
    QWidget *m_activityBody = nullptr;
    QVBoxLayout *m_activityColumn = nullptr;
    QFrame *m_strip = nullptr;
    QuotationDetailActionBar *m_bar = nullptr;
    BusyOverlay *m_busyLayer = nullptr;
};

} // namespace kelvra
