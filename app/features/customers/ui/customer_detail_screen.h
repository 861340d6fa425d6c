#pragma once
// One retail customer in the back office ("/customers/:id"), read-only: the profile, the
// store's extra fields, the addresses, the recent orders (each opens the order sheet), the
// recent loyalty activity, and a sidebar with the lifetime figures, the loyalty account, the
// credit account (with the way into its ledger) and the tags. Edit leads to the editor. The
// page draws what CustomerDetailController holds; it reads nothing itself.

#include "features/customers/state/customer_detail_controller.h"
#include "foundation/state/subscription.h"

#include <QtCore/QPointer>
#include <QtWidgets/QWidget>

#include <cstdint>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class OrderListTile;
class ProgressRing;
class ProviderContainer;
class Router;

class CustomerDetailScreen : public QWidget {
    Q_OBJECT
public:
    // The main column and the sidebar stand side by side from this width inside the margins.
    static constexpr int kSideBySideWidth = 900;
    static constexpr int kSidebarWidth = 320;
    static constexpr int kMaxContentWidth = 1200;

    CustomerDetailScreen(ProviderContainer &container, Router &router, QString customerId,
                         QWidget *parent = nullptr);
    ~CustomerDetailScreen() override;

    const CustomerDetailController &controller() const { return *m_controller; }
    QLabel *titleLabel() const { return m_title; }
    QToolButton *backButton() const { return m_back; }
    QToolButton *refreshButton() const { return m_refresh; }
    // Null while Edit is not offered.
    QPushButton *editButton() const { return m_edit; }
    // Null while no failure is shown.
    QPushButton *retryButton() const { return m_retry; }
    QLabel *errorLabel() const { return m_errorText; }
    QScrollArea *contentArea() const { return m_scroll; }
    bool showsSpinner() const;
    bool showsContent() const;
    bool isSideBySide() const { return m_sideBySide; }

    // The titles of the cards shown, main column first, then the sidebar.
    QStringList cardTitles() const;
    // The card titled `title`, or null.
    QFrame *card(const QString &title) const;
    // Every text a card shows, top to bottom.
    QStringList cardTexts(const QString &title) const;
    QList<OrderListTile *> orderTiles() const;
    // Null while "Open ledger" is not offered.
    QPushButton *openLedgerButton() const { return m_openLedger; }

    void refresh();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void rebuildContent();
    void arrangeColumns();
    void back();
    QFrame *sectionCard(QWidget *parent, const QString &title, QVBoxLayout **column,
                        QWidget *trailing = nullptr);
    void addKeyValue(QVBoxLayout *column, QWidget *parent, const QString &label,
                     const QString &value);
    void addStat(QVBoxLayout *column, QWidget *parent, const CustomerDetailRow &row);
    void buildMainColumn(QVBoxLayout *column, QWidget *parent, const CustomerModel &customer,
                         const QString &currency);
    void buildSidebar(QVBoxLayout *column, QWidget *parent, const CustomerModel &customer,
                      const QString &currency);

    ProviderContainer &m_container;
    QPointer<Router> m_router;
    QString m_customerId;
    std::unique_ptr<CustomerDetailController> m_controller;
    Subscription m_auth;

    QToolButton *m_back = nullptr;
    QLabel *m_title = nullptr;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QPushButton *m_edit = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_loadingPage = nullptr;
    QWidget *m_errorPage = nullptr;
    QLabel *m_errorText = nullptr;
    QPushButton *m_retry = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_columns = nullptr;
    QWidget *m_mainColumn = nullptr;
    QWidget *m_sidebar = nullptr;
    QPushButton *m_openLedger = nullptr;
    QList<QFrame *> m_cards;
    bool m_sideBySide = false;
    // The controller's revision the content was drawn from.
    std::uint64_t m_shownRevision = 0;
};

} // namespace kelvra
