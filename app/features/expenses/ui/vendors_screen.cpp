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

VendorEditorSheet::VendorEditorSheet(ProviderContainer &container,
                                     std::optional<VendorModel> vendor, QWidget *parent)
    : ExpenseSettingSheet(container, parent)
    , m_form(vendor)
{
    setObjectName(u"vendorEditorSheet"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    m_title = plainLabel(vendor ? u"Edit vendor"_s : u"New vendor"_s, content);
    m_title->setProperty("textStyle", u"titleLarge"_s);
    column->addWidget(m_title);
    const ExpenseVendorForm::Entries &start = m_form.start();
    const auto field = [&](const QString &caption, const QString &text, const QString &name) {
        column->addWidget(expenseFieldCaption(caption, content));
        auto *edit = new QLineEdit(text, content);
        edit->setObjectName(name);
        column->addWidget(edit);
        return edit;
    };
    m_name = field(u"Legal name *"_s, start.name, u"vendorName"_s);
    m_required = plainLabel(u"Required"_s, content);
    m_required->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    m_required->hide();
    column->addWidget(m_required);
    m_displayName = field(u"Display name"_s, start.displayName, u"vendorDisplayName"_s);
    m_email = field(u"Email"_s, start.email, u"vendorEmail"_s);
    m_email->setInputMethodHints(Qt::ImhEmailCharactersOnly);
    m_phone = field(u"Phone"_s, start.phone, u"vendorPhone"_s);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_taxNumber = field(u"Tax number"_s, start.taxNumber, u"vendorTaxNumber"_s);
    column->addWidget(expenseFieldCaption(u"Notes"_s, content));
    m_notes = new QPlainTextEdit(start.notes, content);
    m_notes->setObjectName(u"vendorNotes"_s);
    m_notes->setTabChangesFocus(true);
    m_notes->setFixedHeight(2 * m_notes->fontMetrics().lineSpacing() + 16);
    column->addWidget(m_notes);
    m_active = new QCheckBox(u"Active"_s, content);
    m_active->setObjectName(u"vendorActive"_s);
    m_active->setChecked(start.isActive);
    column->addWidget(m_active);
    QLabel *hint = plainLabel(u"Inactive vendors are hidden from pickers."_s, content);
    hint->setProperty("muted", true);
    column->addWidget(hint);
    column->addLayout(makeSaveButtons(content, u"vendorSave"_s, u"vendor save"_s));
    setContent(content);
}

VendorEditorSheet::~VendorEditorSheet()
{
    m_tasks.end();
}

QCoro::Task<> VendorEditorSheet::save()
{
    if (isSaving())
        co_return;
    const bool blank = m_name->text().trimmed().isEmpty();
    m_required->setVisible(blank);
    if (blank)
        co_return;
    const ExpenseVendorForm::Entries entries{
        m_name->text(),      m_displayName->text(),  m_email->text(),      m_phone->text(),
        m_taxNumber->text(), m_notes->toPlainText(), m_active->isChecked()};
    co_await runSave(
        saveExpenseVendor(m_container, m_form.id(), m_form.payload(entries), m_form.createKey()));
}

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
    const ColorScheme &colors = appliedTheme().colors();
    const VendorsListState &state = m_container.read(vendorsListProvider);
    m_filter->setToolTip(state.activeOnly ? u"Show inactive"_s : u"Active only"_s);
    m_filter->setIcon(
        lineIcon(LineIcon::tune, state.activeOnly ? colors.primary : colors.onSurfaceVariant));
    m_filter->setProperty("activeOnly", state.activeOnly);
    m_body->show(!state.items.isEmpty(), state.isLoading);
    if (state.items.isEmpty()) {
        m_shown.clear();
        m_rows->setRows(0, {});
        return;
    }
    if (m_shown == state.items)
        return;
    m_shown = state.items;
    const bool writer = canWrite();
    m_rows->setRows(m_shown.size(), [&](QWidget *parent, int i) -> QWidget * {
        const VendorModel &vendor = m_shown.at(i);
        ExpenseSettingRowLook look;
        look.objectName = u"vendorRow"_s;
        look.initial = expenseVendorInitial(vendor);
        look.initialName = u"vendorRowInitial"_s;
        look.title = vendor.displayLabel();
        look.titleName = u"vendorRowTitle"_s;
        look.subtitle = expenseVendorSubtitle(vendor);
        look.subtitleName = u"vendorRowSubtitle"_s;
        look.menuName = u"vendorRowMenu"_s;
        return makeExpenseSettingRow(
            parent, look, writer, [this, i] { tapRow(i); }, [this, i] { editRow(i); },
            [this, i] { deleteRow(i); });
    });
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
    QPointer<VendorEditorSheet> sheet = new VendorEditorSheet(m_container, std::move(vendor), this);
    // A saved vendor reads the list and the pickers again itself.
    co_await sheet->execAsync();
    if (sheet)
        sheet->deleteLater();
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
