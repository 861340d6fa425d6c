#include "features/register/ui/address_form_dialog.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/phone/country_chooser_sheet.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/theme_applier.h"

#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> addressFormOptional(const QLineEdit *field)
{
    const QString text = field->text().trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString addressFormPrefill(const std::optional<QString> &fromAddress,
                           const std::optional<QString> &fallback = std::nullopt)
{
    if (fromAddress)
        return *fromAddress;
    return fallback.value_or(QString());
}

// A caption, the field and (for checked fields) an error line under it, in one cell.
QWidget *addressFormCell(QWidget *parent, const QString &caption, QLineEdit *field,
                         QLabel **error = nullptr)
{
    auto *cell = new QWidget(parent);
    auto *column = new QVBoxLayout(cell);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    auto *label = new QLabel(caption, cell);
    label->setProperty("textStyle", u"labelLarge"_s);
    label->setBuddy(field);
    column->addWidget(label);
    field->setParent(cell);
    field->setAccessibleName(caption);
    column->addWidget(field);
    if (error) {
        // Our own texts, shown plain all the same.
        *error = plainLabel(QString(), cell);
        (*error)->setProperty("error", true);
        (*error)->setProperty("textStyle", u"bodySmall"_s);
        (*error)->hide();
        column->addWidget(*error);
    }
    return cell;
}

void showAddressFormError(QLineEdit *field, QLabel *label, const QString &text)
{
    label->setText(text);
    label->setVisible(!text.isEmpty());
    setStyleProperty(field, "error", !text.isEmpty());
}

// "Required" when blank after trimming.
QString requiredAddressText(const QLineEdit *field)
{
    return field->text().trimmed().isEmpty() ? u"Required"_s : QString();
}

} // namespace

CustomerAddress AddressFormResult::toCustomerAddress() const
{
    return CustomerAddress({.firstName = firstName,
                            .lastName = lastName,
                            .company = company,
                            .address1 = address1,
                            .address2 = address2,
                            .city = city,
                            .province = province,
                            .country = country,
                            .countryCode = countryCode,
                            .zip = zip,
                            .phone = phone,
                            .isDefault = isDefault});
}

AddressFormDialog::AddressFormDialog(QWidget *parent, AddressFormOptions options)
    : QDialog(parent)
{
    setObjectName(u"addressFormDialog"_s);
    const bool editing = options.address.has_value();
    const CustomerAddress address = options.address.value_or(CustomerAddress());
    const QString title = editing ? u"Edit address"_s : u"Add address"_s;
    setWindowTitle(title);
    setMinimumWidth(520);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(24, 24, 24, 16);
    outer->setSpacing(16);
    auto *heading = new QLabel(title, this);
    heading->setProperty("textStyle", u"headlineSmall"_s);
    outer->addWidget(heading);

    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *grid = new QGridLayout(form);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(12);

    const auto field = [this](const char *name, const QString &text) {
        auto *edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(name));
        edit->setText(text);
        return edit;
    };
    m_firstName =
        field("firstName", addressFormPrefill(address.firstName(), options.defaultFirstName));
    m_lastName = field("lastName", addressFormPrefill(address.lastName(), options.defaultLastName));
    m_company = field("company", addressFormPrefill(address.company()));
    m_address1 = field("address1", addressFormPrefill(address.address1()));
    m_address2 = field("address2", addressFormPrefill(address.address2()));
    m_city = field("city", addressFormPrefill(address.city()));
    m_province = field("province", addressFormPrefill(address.province()));
    m_country = field("country", addressFormPrefill(address.country()));
    m_zip = field("zip", addressFormPrefill(address.zip()));
    m_phone = field("phone", addressFormPrefill(address.phone(), options.defaultPhone));
    m_countryCode = address.countryCode();
    m_isDefault = address.isDefault();

    // The country is only ever picked from the list, so its code is always known.
    m_country->setReadOnly(true);
    m_country->setCursor(Qt::PointingHandCursor);
    m_country->setPlaceholderText(u"Select a country"_s);
    m_country->installEventFilter(this);
    const ColorScheme &colors = appliedTheme().colors();
    QAction *arrow = m_country->addAction(lineIcon(LineIcon::dropDown, colors.onSurfaceVariant),
                                          QLineEdit::TrailingPosition);
    connect(arrow, &QAction::triggered, this, &AddressFormDialog::pickCountry);
    m_phone->setInputMethodHints(Qt::ImhDialableCharactersOnly);

    // Top-aligned, so an error line under one field does not shift its neighbour.
    const auto place = [grid](QWidget *cell, int row, int column, int columnSpan = 1) {
        grid->addWidget(cell, row, column, 1, columnSpan, Qt::AlignTop);
    };
    place(addressFormCell(form, u"First name"_s, m_firstName), 0, 0);
    place(addressFormCell(form, u"Last name"_s, m_lastName), 0, 1);
    place(addressFormCell(form, u"Company (optional)"_s, m_company), 1, 0, 2);
    place(addressFormCell(form, u"Street address"_s, m_address1, &m_address1Error), 2, 0, 2);
    place(addressFormCell(form, u"Apartment, suite, etc. (optional)"_s, m_address2), 3, 0, 2);
    place(addressFormCell(form, u"City"_s, m_city, &m_cityError), 4, 0);
    place(addressFormCell(form, u"Province / State"_s, m_province), 4, 1);
    place(addressFormCell(form, u"Country"_s, m_country, &m_countryError), 5, 0);
    place(addressFormCell(form, u"ZIP / Postal code"_s, m_zip), 5, 1);
    place(addressFormCell(form, u"Phone"_s, m_phone), 6, 0, 2);
    if (options.showDefaultToggle) {
        m_default = new QCheckBox(u"Set as default address"_s, form);
        m_default->setObjectName(u"isDefault"_s);
        m_default->setChecked(m_isDefault);
        connect(m_default, &QCheckBox::toggled, this, [this](bool on) { m_isDefault = on; });
        grid->addWidget(m_default, 7, 0, 1, 2);
    }
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(8, 1);
    scroll->setWidget(form);
    // Tall enough for every field and its error line; it scrolls on a smaller window.
    scroll->setMinimumHeight(std::min(form->sizeHint().height() + 3 * 20, 620));
    outer->addWidget(scroll, 1);

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(8);
    buttons->addStretch(1);
    m_cancel = makeButton(ButtonKind::text, u"Cancel"_s, this);
    m_cancel->setObjectName(u"cancel"_s);
    m_cancel->setAutoDefault(false);
    m_confirm =
        new QPushButton(options.confirmLabel.value_or(editing ? u"Save"_s : u"Add"_s), this);
    m_confirm->setObjectName(u"confirm"_s);
    setButtonKind(m_confirm, ButtonKind::filled);
    m_confirm->setDefault(true);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_confirm);
    outer->addLayout(buttons);

    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_confirm, &QPushButton::clicked, this, &AddressFormDialog::submit);
}

bool AddressFormDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_country) {
        if (event->type() == QEvent::MouseButtonRelease) {
            pickCountry();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Space || key == Qt::Key_Down || key == Qt::Key_F4) {
                pickCountry();
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void AddressFormDialog::pickCountry()
{
    if (m_chooser)
        return;
    auto *sheet = new CountryChooserSheet(this, CountryChooserSheet::Mode::namesOnly);
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    m_chooser = sheet;
    connect(sheet, &CountryChooserSheet::chosen, this, [this](const PhoneCountry &country) {
        m_country->setText(country.name);
        m_countryCode = country.isoCode;
    });
    sheet->open();
}

bool AddressFormDialog::validate()
{
    showAddressFormError(m_address1, m_address1Error, requiredAddressText(m_address1));
    showAddressFormError(m_city, m_cityError, requiredAddressText(m_city));
    const bool countryMissing =
        m_country->text().trimmed().isEmpty() || !m_countryCode || m_countryCode->isEmpty();
    showAddressFormError(m_country, m_countryError,
                         countryMissing ? u"Select a country"_s : QString());
    return m_address1Error->isHidden() && m_cityError->isHidden() && !countryMissing;
}

void AddressFormDialog::submit()
{
    if (!validate())
        return;
    AddressFormResult result;
    result.address1 = m_address1->text().trimmed();
    result.address2 = addressFormOptional(m_address2);
    result.city = m_city->text().trimmed();
    result.province = addressFormOptional(m_province);
    result.country = m_country->text().trimmed();
    result.countryCode = *m_countryCode;
    result.zip = addressFormOptional(m_zip);
    result.firstName = addressFormOptional(m_firstName);
    result.lastName = addressFormOptional(m_lastName);
    result.phone = addressFormOptional(m_phone);
    result.company = addressFormOptional(m_company);
    result.isDefault = m_isDefault;
    m_result = std::move(result);
    accept();
}

QCoro::Task<std::optional<AddressFormResult>> AddressFormDialog::ask(QWidget *parent,
                                                                     AddressFormOptions options)
{
    QPointer<AddressFormDialog> dialog = new AddressFormDialog(parent, std::move(options));
    const int code = co_await showModal(dialog);
    std::optional<AddressFormResult> result;
    if (dialog) {
        if (code == QDialog::Accepted)
            result = dialog->result();
        dialog->deleteLater();
    }
    co_return result;
}

} // namespace kelvra

#include "moc_address_form_dialog.cpp"
