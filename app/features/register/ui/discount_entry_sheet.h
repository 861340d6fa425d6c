#pragma once
// The sheet that puts one order discount on the sale (a code or a manual discount, both
// approved by the backend), shows and removes the active one and switches the server's
// automatic discounts off; and the badge in the cart totals that opens it.

#include "features/register/state/discount_entry_controller.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"
#include "ui_common/bottom_sheet.h"

#include <QtWidgets/QPushButton>
#include <qcoro/qcorotask.h>

#include <memory>

class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QTabWidget;

namespace kelvra {

class ProviderContainer;
class RegisterDialogs;

class DiscountEntrySheet : public BottomSheet {
    Q_OBJECT
public:
    DiscountEntrySheet(ProviderContainer &container, QWidget *parent);
    ~DiscountEntrySheet() override;

    DiscountEntryController &controller() { return *m_controller; }
    // The message to show once the sheet closed by itself, if it did.
    const std::optional<DiscountEntryController::Finished> &finished() const { return m_finished; }

    QTabWidget *tabs() const { return m_tabs; }
    QLineEdit *codeField() const { return m_code; }
    QPushButton *checkButton() const { return m_check; }
    QPushButton *applyCodeButton() const { return m_applyCode; }
    QLineEdit *amountField() const { return m_amount; }
    QLineEdit *reasonField() const { return m_reason; }
    QPushButton *percentageButton() const { return m_percentage; }
    QPushButton *fixedButton() const { return m_fixed; }
    QPushButton *applyManualButton() const { return m_applyManual; }
    QPushButton *removeButton() const { return m_remove; }
    QCheckBox *skipSwitch() const { return m_skip; }

    void done(int result) override;

private:
    QWidget *buildCodeTab();
    QWidget *buildManualTab();
    void refresh();

    std::unique_ptr<DiscountEntryController> m_controller;
    std::optional<DiscountEntryController::Finished> m_finished;
    QFrame *m_banner = nullptr;
    QLabel *m_bannerCode = nullptr;
    QLabel *m_bannerAmount = nullptr;
    QPushButton *m_remove = nullptr;
    QCheckBox *m_skip = nullptr;
    QTabWidget *m_tabs = nullptr;
    QLabel *m_codeLabel = nullptr;
    QLineEdit *m_code = nullptr;
    QPushButton *m_check = nullptr;
    QLabel *m_codeError = nullptr;
    QFrame *m_validPanel = nullptr;
    QLabel *m_typeRow = nullptr;
    QLabel *m_typeValue = nullptr;
    QLabel *m_valueRow = nullptr;
    QLabel *m_valueValue = nullptr;
    QLabel *m_youSave = nullptr;
    QPushButton *m_applyCode = nullptr;
    QPushButton *m_percentage = nullptr;
    QPushButton *m_fixed = nullptr;
    QLabel *m_amountLabel = nullptr;
    QLabel *m_amountPrefix = nullptr;
    QLineEdit *m_amount = nullptr;
    QLabel *m_amountSuffix = nullptr;
    QLabel *m_manualError = nullptr;
    QLineEdit *m_reason = nullptr;
    QWidget *m_previewRow = nullptr;
    QLabel *m_preview = nullptr;
    QPushButton *m_applyManual = nullptr;
};

// Opens the sheet over `parent`'s window and completes once it closed; a discount applied or
// removed there is announced on the window afterwards.
QCoro::Task<void> showDiscountEntryDialog(QWidget *parent, ProviderContainer &container);

// The first row of the cart totals: the active discount (orange for a manual one, green for a
// code) with the effective amount, else "Add discount". A tap opens the sheet through the
// register's dialogs; hidden when they do not offer it.
class DiscountBadge : public QPushButton {
    Q_OBJECT
public:
    DiscountBadge(ProviderContainer &container, std::shared_ptr<RegisterDialogs> dialogs,
                  QWidget *parent = nullptr);

    const DiscountBadgeFacts &facts() const { return m_facts; }
    TaskScope &tasks() { return m_tasks; }

private:
    void refresh();
    void restyle(const QString &sheet);

    ProviderContainer &m_container;
    std::shared_ptr<RegisterDialogs> m_dialogs;
    DiscountBadgeFacts m_facts;
    Subscription m_cartWatch;
    Subscription m_summaryWatch;
    TaskScope m_tasks;
};

} // namespace kelvra
