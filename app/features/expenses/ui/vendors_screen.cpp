#include "features/expenses/ui/vendors_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "foundation/state/provider_container.h"
#include "ui_common/app_bar.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"

#include <QtGui/QAction>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

VendorsScreen::VendorsScreen(ProviderContainer &container, QWidget *parent)
    : ExpenseSettingList(container,
                         {.name = u"vendorsScreen"_s,
                          .title = u"Vendors"_s,
                          .writeRight = u"vendors:write"_s,
                          .emptyName = u"vendorsEmpty"_s,
                          .emptyText = u"No vendors yet"_s,
                          .newText = u"New vendor"_s,
                          .newName = u"vendorsNew"_s,
                          .menuName = u"vendorRowMenu"_s,
                          .taskName = u"vendor"_s},
                         parent)
{
    m_filter = bar()->addButton({u"vendorsActiveFilter"_s, LineIcon::tune, u"Active only"_s});
    connect(m_filter, &QToolButton::clicked, this, [this] {
        const bool activeOnly = m_container.read(vendorsListProvider).activeOnly;
        m_container.notifier(vendorsListProvider)->setActiveOnly(!activeOnly);
    });

    ListSearchLook searchLook;
    searchLook.name = u"vendorsSearch"_s;
    searchLook.placeholder = u"Search vendors"_s;
    // No delay: each change asks the server, and only the newest answer lands.
    const ListSearch search = makeListSearch(this, searchLook, [this](const QString &text) {
        const QString term = text.trimmed();
        m_container.notifier(vendorsListProvider)
            ->setSearch(term.isEmpty() ? std::nullopt : std::optional(term));
    });
    m_search = search.field;
    m_clear = search.clearAction;
    column()->addLayout(search.row);
    addBody([this] { return m_container.notifier(vendorsListProvider)->refresh(); });

    m_list = m_container.listen(vendorsListProvider, [this](const VendorsListState *,
                                                            const VendorsListState &) { sync(); });
    sync();
}

VendorsScreen::~VendorsScreen()
{
    m_list.close();
    m_tasks.end();
}

void VendorsScreen::sync()
{
    const VendorsListState &state = m_container.read(vendorsListProvider);
    syncExpenseActiveFilter(m_filter, state.activeOnly);
    showState(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty()) {
        m_shown.clear();
        return;
    }
    if (m_shown == state.items)
        return;
    m_shown = state.items;
    QList<ExpenseSettingRowLook> looks;
    for (const VendorModel &vendor : m_shown) {
        ExpenseSettingRowLook &look = looks.emplace_back();
        look.objectName = u"vendorRow"_s;
        look.initial = expenseVendorInitial(vendor);
        look.initialName = u"vendorRowInitial"_s;
        look.title = vendor.displayLabel();
        look.titleName = u"vendorRowTitle"_s;
        look.subtitle = expenseVendorSubtitle(vendor);
        look.subtitleName = u"vendorRowSubtitle"_s;
    }
    setRows(std::move(looks));
}

QStringList VendorsScreen::rowTexts(int row) const
{
    QWidget *widget = rows().value(row);
    if (!widget)
        return {};
    QStringList texts;
    for (const char *name : {"vendorRowInitial", "vendorRowTitle", "vendorRowSubtitle"})
        texts << widget->findChild<QLabel *>(QString::fromLatin1(name))->text();
    return texts;
}

QCoro::Task<> VendorsScreen::openEditor(std::optional<int> row)
{
    std::optional<VendorModel> vendor;
    if (row)
        vendor = m_shown.at(*row);
    // A saved vendor reads the list and the pickers again itself.
    return runExpenseSettingSheet(new VendorEditorSheet(m_container, std::move(vendor), this));
}

QCoro::Task<> VendorsScreen::remove(int row)
{
    const VendorModel vendor = m_shown.at(row);
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + vendor.displayLabel() + u"?"_s,
        u"This will remove the vendor. Expenses linked to it will keep their "
        "reference but lose the live link."_s,
        [&container, id = vendor.id()] { return deleteExpenseVendor(container, id); });
}

} // namespace kelvra

#include "moc_vendors_screen.cpp"
