#include "features/expenses/ui/vendors_screen.h"

#include "features/expenses/state/expenses_provider.h"
#include "features/expenses/ui/expense_saving_button.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/list_screen_parts.h"
#include "ui_common/plain_label.h"
#include "ui_common/snack_bar.h"
#include "ui_common/tap_frame.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QAction>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

VendorsScreen::VendorsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
{
    setObjectName(u"vendorsScreen"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new AppBar(this);
    bar->addTitle(u"Vendors"_s);
    m_filter = bar->addButton({u"vendorsActiveFilter"_s, LineIcon::tune, u"Active only"_s});
    connect(m_filter, &QToolButton::clicked, this, [this] {
        const bool activeOnly = m_container.read(vendorsListProvider).activeOnly;
        m_container.notifier(vendorsListProvider)->setActiveOnly(!activeOnly);
    });
    layout->addWidget(bar);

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
    layout->addLayout(search.row);

    m_rows = new ListRowColumn(this);
    ListBodyLook look;
    look.empty = {.name = u"vendorsEmpty"_s, .text = u"No vendors yet"_s};
    look.refresh = [this] {
        m_tasks.start(m_container.notifier(vendorsListProvider)->refresh(), u"vendors pull"_s);
    };
    m_body = new ListBody(look, m_rows, this);
    layout->addWidget(m_body, 1);

    m_new = makeFloatingButton(this, LineIcon::plus, u"New vendor"_s, u"vendorsNew"_s);
    m_new->setVisible(canWrite());
    connect(m_new, &QPushButton::clicked, this,
            [this] { m_tasks.start(openEditor(std::nullopt), u"vendor new"_s); });

    m_list = m_container.listen(vendorsListProvider, [this](const VendorsListState *,
                                                            const VendorsListState &) { sync(); });
    sync();
}

VendorsScreen::~VendorsScreen()
{
    m_list.close();
    m_tasks.end();
}

bool VendorsScreen::canWrite() const
{
    return expensePermission(m_container, u"vendors:write"_s);
}

void VendorsScreen::sync()
{
    const VendorsListState &state = m_container.read(vendorsListProvider);
    syncExpenseActiveFilter(m_filter, state.activeOnly);
    m_body->show(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty()) {
        m_shown.clear();
        m_rows->setRows(0, {});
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
        look.menuName = u"vendorRowMenu"_s;
    }
    setExpenseSettingRows(m_rows, looks, canWrite(), expenseSettingRowActions(this));
}

const QList<QWidget *> &VendorsScreen::rows() const
{
    return m_rows->rows();
}

QLabel *VendorsScreen::emptyLabel() const
{
    return m_body->emptyLabel();
}

QStringList VendorsScreen::rowTexts(int row) const
{
    QWidget *widget = m_rows->rows().value(row);
    if (!widget)
        return {};
    QStringList texts;
    for (const char *name : {"vendorRowInitial", "vendorRowTitle", "vendorRowSubtitle"})
        texts << widget->findChild<QLabel *>(QString::fromLatin1(name))->text();
    return texts;
}

QToolButton *VendorsScreen::rowMenu(int row) const
{
    return m_rows->rowChild<QToolButton>(row, u"vendorRowMenu"_s);
}

void VendorsScreen::tapRow(int row)
{
    if (canWrite())
        editRow(row);
}

void VendorsScreen::editRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(openEditor(m_shown.at(row)), u"vendor edit"_s);
}

void VendorsScreen::deleteRow(int row)
{
    if (row >= 0 && row < m_shown.size())
        m_tasks.start(remove(m_shown.at(row)), u"vendor delete"_s);
}

QCoro::Task<> VendorsScreen::openEditor(std::optional<VendorModel> vendor)
{
    // A saved vendor reads the list and the pickers again itself.
    return runExpenseSettingSheet(new VendorEditorSheet(m_container, std::move(vendor), this));
}

QCoro::Task<> VendorsScreen::remove(VendorModel vendor)
{
    ProviderContainer &container = m_container;
    return confirmExpenseDelete(
        this, container, u"Delete "_s + vendor.displayLabel() + u"?"_s,
        u"This will remove the vendor. Expenses linked to it will keep their "
        "reference but lose the live link."_s,
        [&container, id = vendor.id()] { return deleteExpenseVendor(container, id); });
}

} // namespace kelvra

#include "moc_vendors_screen.cpp"
