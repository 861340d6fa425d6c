#include "ui_common/phone/country_chooser_sheet.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace kelvra {
namespace {

constexpr int kIsoRole = Qt::UserRole;

bool matches(const PhoneCountry &country, const QString &filter, bool byCallingCode)
{
    if (filter.isEmpty())
        return true;
    if (!byCallingCode)
        return country.name.contains(filter, Qt::CaseInsensitive) ||
               country.isoCode.compare(filter, Qt::CaseInsensitive) == 0;
    QString digits = filter;
    digits.remove(u'+');
    return country.name.contains(filter, Qt::CaseInsensitive) ||
           country.isoCode.compare(filter, Qt::CaseInsensitive) == 0 ||
           (!digits.isEmpty() && country.callingCode.startsWith(digits));
}

} // namespace

CountryChooserSheet::CountryChooserSheet(QWidget *parent, Mode mode)
    : BottomSheet(parent)
    , m_mode(mode)
{
    setObjectName(QStringLiteral("countryChooserSheet"));
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *title = new QLabel(QStringLiteral("Select country"), content);
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    layout->addWidget(title);
    m_search = new QLineEdit(content);
    m_search->setObjectName(QStringLiteral("countrySearch"));
    m_search->setPlaceholderText(QStringLiteral("Search"));
    m_search->setClearButtonEnabled(true);
    layout->addWidget(m_search);
    m_list = new QListWidget(content);
    m_list->setObjectName(QStringLiteral("countryList"));
    m_list->setMinimumHeight(320);
    layout->addWidget(m_list, 1);
    setContent(content);

    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { fill(text.trimmed()); });
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { choose(item->data(kIsoRole).toString()); });
    fill(QString());
}

QStringList CountryChooserSheet::shownCodes() const
{
    QStringList codes;
    for (int i = 0; i < m_list->count(); ++i)
        codes << m_list->item(i)->data(kIsoRole).toString();
    return codes;
}

bool CountryChooserSheet::choose(const QString &isoCode)
{
    if (!shownCodes().contains(isoCode))
        return false;
    const std::optional<PhoneCountry> country = phoneCountryByIso(isoCode);
    if (!country)
        return false;
    Q_EMIT chosen(*country);
    accept();
    return true;
}

void CountryChooserSheet::fill(const QString &filter)
{
    m_list->clear();
    const bool withCodes = m_mode == Mode::withCallingCodes;
    const PhoneCountry &favourite = defaultPhoneCountry();
    QList<PhoneCountry> rest;
    for (const PhoneCountry &country : phoneCountries()) {
        if (country.isoCode != favourite.isoCode && matches(country, filter, withCodes))
            rest.append(country);
    }
    std::sort(rest.begin(), rest.end(), [](const PhoneCountry &a, const PhoneCountry &b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    if (matches(favourite, filter, withCodes))
        rest.prepend(favourite);
    for (const PhoneCountry &country : rest) {
        QString text = country.flag + QStringLiteral("  ") + country.name;
        if (withCodes)
            text += QStringLiteral("  +") + country.callingCode;
        auto *item = new QListWidgetItem(text, m_list);
        item->setData(kIsoRole, country.isoCode);
        if (country.isoCode == favourite.isoCode)
            item->setToolTip(QStringLiteral("Favourite"));
    }
}

} // namespace kelvra

#include "moc_country_chooser_sheet.cpp"
