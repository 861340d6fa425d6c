#pragma once
// The store's vendors ("/backoffice/vendors"): searched on the server as the user types (only
// the newest search's answer shows), all or active only, one row each with its initial, label,
// contacts and whether it is inactive; for those who may write, the new-vendor button, a tap to
// edit and each row's menu (edit, delete) opening the vendor sheet.

#include "features/expenses/ui/expense_setting_list.h"
#include "features/expenses/ui/vendor_editor_sheet.h"
#include "foundation/state/subscription.h"

#include <QtCore/QList>
#include <QtCore/QStringList>

#include <optional>

class QAction;
class QLineEdit;
class QToolButton;

namespace kelvra {

class ProviderContainer;

class VendorsScreen : public ExpenseSettingList {
    Q_OBJECT
public:
    VendorsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~VendorsScreen() override;

    QToolButton *activeFilterButton() const { return m_filter; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clear; }
    // A row's texts: initial, title, subtitle.
    QStringList rowTexts(int row) const;

private:
    void sync();
    QCoro::Task<> openEditor(std::optional<int> row) override;
    QCoro::Task<> remove(int row) override;
    int shownCount() const override { return int(m_shown.size()); }

    QToolButton *m_filter = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QList<VendorModel> m_shown;
    Subscription m_list;
};

} // namespace kelvra
