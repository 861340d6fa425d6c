#pragma once
// The marketing hub's "Gift cards" tab: the store's cards under a status, counted, one card
// each with its code, owner, status, balance, initial value, expiry and note, and per card
// "Transactions", "Adjust balance", "Edit", "Enable" or "Disable" and "Delete"; "New gift card"
// opens the editor. Only shows the holder's state and calls its actions.

#include "data/models/marketing_management_models.h"
#include "features/marketing/ui/marketing_admin_list.h"
#include "features/marketing/ui/marketing_admin_widgets.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QFrame>
#include <QtWidgets/QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QToolButton;

namespace kelvra {

class GiftCardAdjustmentForm;
class ListBody;
class MarketingFilterBar;
class ProviderContainer;

class GiftCardCard : public MarketingCard {
    Q_OBJECT
public:
    explicit GiftCardCard(QWidget *parent = nullptr);

    struct Actions {
        std::function<void()> edit;
        std::function<void()> transactions;
        std::function<void()> adjust;
        std::function<void()> toggle;
        std::function<void()> remove;
    };
    void bind(const AdminGiftCard &card, Actions actions);

    QString code() const;
    QString owner() const;
    QString note() const;
};

// "Credit" or "Debit", the amount in the card's currency and the reason; "Apply" sends them
// under the key made when the adjuster opened, kept for every try.
class GiftCardAdjusterDialog : public QDialog {
    Q_OBJECT
public:
    GiftCardAdjusterDialog(ProviderContainer &container, AdminGiftCard card,
                           QWidget *parent = nullptr);
    ~GiftCardAdjusterDialog() override;

    QPushButton *creditButton() const { return m_credit; }
    QPushButton *debitButton() const { return m_debit; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *applyButton() const { return m_apply; }
    QPushButton *cancelButton() const { return m_cancel; }
    const QString &idempotencyKey() const;
    QCoro::Task<> apply();

private:
    ProviderContainer &m_container;
    AdminGiftCard m_card;
    std::unique_ptr<GiftCardAdjustmentForm> m_form;
    bool m_busy = false;
    QPushButton *m_credit;
    QPushButton *m_debit;
    QLineEdit *m_amount;
    QLineEdit *m_reason;
    QPushButton *m_cancel;
    QPushButton *m_apply;
    TaskScope m_tasks;
};

class GiftCardsManagementScreen : public QWidget {
    Q_OBJECT
public:
    explicit GiftCardsManagementScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~GiftCardsManagementScreen() override;

    QComboBox *statusFilter() const { return m_status; }
    MarketingFilterBar *filterBar() const { return m_bar; }
    QLabel *errorBanner() const { return m_banner; }
    QLabel *emptyMessage() const { return m_empty; }
    QStackedWidget *body() const;
    MarketingListView *list() const { return m_list; }
    QPushButton *newButton() const { return m_new; }
    GiftCardCard *cardAt(int row) const;
    const TaskScope &tasks() const { return m_tasks; }

    // The store's currency for a new card, else "MVR".
    QString currency() const;

    void openEditor(std::optional<AdminGiftCard> card);
    void openTransactions(const AdminGiftCard &card);
    void openAdjuster(const AdminGiftCard &card);
    void toggle(const AdminGiftCard &card);
    void askDelete(const AdminGiftCard &card);

private:
    void sync();

    ProviderContainer &m_container;
    TaskScope m_tasks;
    Subscription m_state;
    QLabel *m_banner;
    QComboBox *m_status = nullptr;
    MarketingFilterBar *m_bar = nullptr;
    ListBody *m_body = nullptr;
    QLabel *m_empty = nullptr;
    MarketingRowsModel<AdminGiftCard> *m_model = nullptr;
    MarketingListView *m_list = nullptr;
    QPushButton *m_new = nullptr;
};

} // namespace kelvra
