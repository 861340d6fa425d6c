#pragma once
// The store's vendors ("/backoffice/vendors"): searched on the server as the user types (only
// the newest search's answer shows), all or active only, one row each with its initial, label,
// contacts and whether it is inactive; for those who may write, the new-vendor button, a tap to
// edit and each row's menu (edit, delete) opening the vendor sheet.

#include "features/expenses/ui/vendor_editor_sheet.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtWidgets/QWidget>

#include <optional>

class QAction;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace kelvra {

class ListBody;
class ListRowColumn;
class ProviderContainer;

class VendorsScreen : public QWidget {
    Q_OBJECT
public:
    VendorsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~VendorsScreen() override;

    QToolButton *activeFilterButton() const { return m_filter; }
    QLineEdit *searchField() const { return m_search; }
    QAction *clearSearchAction() const { return m_clear; }
    QPushButton *newButton() const { return m_new; }
    const QList<QWidget *> &rows() const;
    // A row's texts: initial, title, subtitle.
    QStringList rowTexts(int row) const;
    QToolButton *rowMenu(int row) const;
    void tapRow(int row);
    void editRow(int row);
    void deleteRow(int row);
    QLabel *emptyLabel() const;

private:
    void sync();
    bool canWrite() const;
    QCoro::Task<> openEditor(std::optional<VendorModel> vendor);
    QCoro::Task<> remove(VendorModel vendor);

    ProviderContainer &m_container;
    QToolButton *m_filter = nullptr;
    QLineEdit *m_search = nullptr;
    QAction *m_clear = nullptr;
    QPushButton *m_new = nullptr;
    ListBody *m_body = nullptr;
    ListRowColumn *m_rows = nullptr;
    QList<VendorModel> m_shown;
    Subscription m_list;
    TaskScope m_tasks;
};

} // namespace kelvra
