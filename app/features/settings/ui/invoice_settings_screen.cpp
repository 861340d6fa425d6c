#include "features/settings/ui/invoice_settings_screen.h"

#include "features/settings/state/invoice_settings_provider.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtGui/QTextCursor>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

using namespace Qt::StringLiterals;

namespace kelvra {

InvoiceSettingsSection::InvoiceSettingsSection(const QString &title, LineIcon icon, bool open,
                                               QWidget *parent)
    : QWidget(parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame *card = settingsCard(this);
    outer->addWidget(card);
    auto *column = new QVBoxLayout(card);
    column->setContentsMargins(12, 8, 12, 8);
    m_header = new QPushButton(lineIcon(icon, colors.primary), title, card);
    m_header->setObjectName(u"invoiceSection_"_s + title);
    m_header->setFlat(true);
    m_header->setCheckable(true);
    m_header->setIconSize(QSize(22, 22));
    // A heading that opens and closes its card, not a button face.
    m_header->setStyleSheet(
        u"QPushButton { text-align: left; font-weight: 600; padding: 6px; border: none;"
        " background: transparent; color: %1; }"
        " QPushButton:hover { background: %2; }"_s.arg(colors.onSurface.name(),
                                                       colors.surfaceContainerHighest.name()));
    column->addWidget(m_header);
    m_body = new QWidget(card);
    m_content = new QVBoxLayout(m_body);
    m_content->setContentsMargins(4, 0, 4, 4);
    m_content->setSpacing(6);
    column->addWidget(m_body);
    connect(m_header, &QPushButton::toggled, this, [this](bool on) { m_body->setVisible(on); });
    m_header->setChecked(open);
    m_body->setVisible(open);
}

bool InvoiceSettingsSection::isOpen() const
{
    return m_header->isChecked();
}

void InvoiceSettingsSection::setOpen(bool open)
{
    m_header->setChecked(open);
}

InvoiceSettingsScreen::InvoiceSettingsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_notifier(container.notifier(invoiceSettingsProvider))
{
    setObjectName(u"invoiceSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // A hub tab: no way back of its own.
    auto *bar = new AppBar(this, {.margins = {16, 8, 8, 8}, .themed = false});
    bar->addTitle(u"Invoice Settings"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_refresh = bar->addButton({.objectName = u"invoiceRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh from server"_s,
                                .mutedWhenDisabled = true});
    m_reset = bar->addButton({.objectName = u"invoiceReset"_s,
                              .icon = LineIcon::history,
                              .toolTip = u"Reset defaults"_s,
                              .mutedWhenDisabled = true});
    outer->addWidget(bar);

    m_pages = new QStackedWidget(this);
    outer->addWidget(m_pages, 1);

    QWidget *spinnerPage = settingsLoadingPage(m_pages, 36);
    m_pages->addWidget(spinnerPage);

    const SettingsScrollPage page = settingsScrollPage(m_pages, 12);
    QScrollArea *scroll = page.scroll;
    QWidget *body = page.body;
    QVBoxLayout *column = page.column;
    m_pages->addWidget(scroll);

    m_banner = new QFrame(body);
    m_banner->setObjectName(u"invoiceErrorBanner"_s);
    m_banner->setStyleSheet(
        u"#invoiceErrorBanner { border: 1px solid %1; border-radius: 8px; }"_s.arg(
            colors.error.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    auto *bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 22, devicePixelRatioF()));
    bannerRow->addWidget(bannerIcon, 0, Qt::AlignTop);
    m_errorText = plainLabel(QString(), m_banner);
    m_errorText->setObjectName(u"invoiceErrorText"_s);
    m_errorText->setWordWrap(true);
    bannerRow->addWidget(m_errorText, 1);
    m_retry = new QPushButton(u"Retry"_s, m_banner);
    m_retry->setObjectName(u"invoiceRetry"_s);
    bannerRow->addWidget(m_retry, 0, Qt::AlignVCenter);
    m_banner->hide();
    column->addWidget(m_banner);

    InvoiceSettingsSection *branding = section(u"Branding"_s, LineIcon::palette, true);
    textRow(branding, u"Invoice title"_s, u"title"_s);
    textRow(branding, u"Business name override"_s, u"business_name"_s);
    textRow(branding, u"Logo URL override"_s, u"logo_url"_s);
    textRow(branding, u"Header text"_s, u"header_text"_s, 2);
    toggleRow(branding, u"Show logo"_s, u"show_logo"_s);
    toggleRow(branding, u"Business address"_s, u"show_business_address"_s);
    toggleRow(branding, u"Phone"_s, u"show_phone"_s);
    toggleRow(branding, u"Email"_s, u"show_email"_s);
    toggleRow(branding, u"Tax ID"_s, u"show_tax_id"_s);
    textRow(branding, u"Tax ID label"_s, u"tax_id_label"_s);
    column->addWidget(branding);

    InvoiceSettingsSection *layout = section(u"Layout and details"_s, LineIcon::dashboard, false);
    auto *sizeRow = new QHBoxLayout;
    sizeRow->addWidget(plainLabel(u"Page size"_s, layout), 1);
    m_pageSize = new QComboBox(layout);
    m_pageSize->setObjectName(u"invoicePageSize"_s);
    m_pageSize->setAccessibleName(u"Page size"_s);
    m_pageSize->addItem(u"A4"_s, u"a4"_s);
    m_pageSize->addItem(u"Letter"_s, u"letter"_s);
    sizeRow->addWidget(m_pageSize);
    layout->content()->addLayout(sizeRow);
    connect(m_pageSize, &QComboBox::activated, this, [this](int index) {
        if (m_showing || index < 0)
            return;
        m_tasks.start(update(invoiceSettingsTextChange(u"paper_size"_s,
                                                       m_pageSize->itemData(index).toString())),
                      u"[InvoiceSettings] page size"_s);
    });
    toggleRow(layout, u"Billing address"_s, u"show_billing_address"_s);
    toggleRow(layout, u"Shipping address"_s, u"show_shipping_address"_s);
    toggleRow(layout, u"SKU"_s, u"show_sku"_s);
    toggleRow(layout, u"Variant"_s, u"show_variant"_s);
    toggleRow(layout, u"Subtotal"_s, u"show_subtotal"_s);
    toggleRow(layout, u"Discount"_s, u"show_discount"_s);
    toggleRow(layout, u"Shipping"_s, u"show_shipping"_s);
    toggleRow(layout, u"Tax"_s, u"show_tax"_s);
    toggleRow(layout, u"Payment details"_s, u"show_payment_details"_s);
    toggleRow(layout, u"Order notes"_s, u"show_order_notes"_s);
    column->addWidget(layout);

    InvoiceSettingsSection *footer = section(u"Footer"_s, LineIcon::note, false);
    textRow(footer, u"Footer message"_s, u"footer_text"_s, 2);
    textRow(footer, u"Terms and conditions"_s, u"terms_text"_s, 4);
    column->addWidget(footer);

    m_savingBar = new QProgressBar(body);
    m_savingBar->setObjectName(u"invoiceSaving"_s);
    m_savingBar->setRange(0, 0);
    m_savingBar->setTextVisible(false);
    m_savingBar->setFixedHeight(4);
    m_savingBar->hide();
    column->addWidget(m_savingBar);
    column->addStretch(1);

    connect(m_refresh, &QToolButton::clicked, this,
            [this] { m_tasks.start(m_notifier->fetch(true), u"[InvoiceSettings] refresh"_s); });
    connect(m_retry, &QPushButton::clicked, this,
            [this] { m_tasks.start(m_notifier->fetch(true), u"[InvoiceSettings] retry"_s); });
    connect(m_reset, &QToolButton::clicked, this,
            [this] { m_tasks.start(reset(), u"[InvoiceSettings] reset"_s); });

    const InvoiceSettingsState &current = m_notifier->state();
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it)
        setFieldText(it.key(), invoiceSettingsFieldText(current.settings, it.key()));
    showState(current, false);
    m_subscription =
        m_container.listen(invoiceSettingsProvider, [this](const InvoiceSettingsState *previous,
                                                           const InvoiceSettingsState &next) {
            // Every copy received carries a new time, even when it reads the same.
            showState(next, !previous || !(previous->settings == next.settings) ||
                                previous->lastFetched != next.lastFetched);
        });
    m_tasks.start(m_notifier->fetch(), u"[InvoiceSettings] open"_s);
}

InvoiceSettingsScreen::~InvoiceSettingsScreen() = default;

InvoiceSettingsSection *InvoiceSettingsScreen::section(const QString &title, LineIcon icon,
                                                       bool open)
{
    auto *made = new InvoiceSettingsSection(title, icon, open, this);
    m_sections.append(made);
    return made;
}

void InvoiceSettingsScreen::toggleRow(InvoiceSettingsSection *into, const QString &label,
                                      const QString &key)
{
    auto *row = new QHBoxLayout;
    row->addWidget(plainLabel(label, into), 1);
    auto *toggle = new QCheckBox(into);
    toggle->setObjectName(u"invoiceToggle_"_s + key);
    toggle->setAccessibleName(label);
    row->addWidget(toggle);
    into->content()->addLayout(row);
    m_toggles.insert(key, toggle);
    connect(toggle, &QCheckBox::toggled, this, [this, key](bool on) {
        if (!m_showing)
            m_tasks.start(update(invoiceSettingsFlagChange(key, on)),
                          u"[InvoiceSettings] switch"_s);
    });
}

void InvoiceSettingsScreen::textRow(InvoiceSettingsSection *into, const QString &label,
                                    const QString &key, int maxLines)
{
    const ColorScheme &colors = appliedTheme().colors();
    into->content()->addWidget(plainLabel(label, into));
    auto *row = new QHBoxLayout;
    QWidget *field = nullptr;
    if (maxLines == 1) {
        auto *line = new QLineEdit(into);
        connect(line, &QLineEdit::returnPressed, this, [this, key] { saveText(key); });
        field = line;
    } else {
        // Enter is a new line here; only the check mark saves.
        auto *text = new QPlainTextEdit(into);
        text->setTabChangesFocus(true);
        const int lineHeight = text->fontMetrics().lineSpacing();
        text->setFixedHeight(lineHeight * maxLines + 40); // the theme pads fields
        field = text;
    }
    field->setObjectName(u"invoiceText_"_s + key);
    field->setAccessibleName(label);
    row->addWidget(field, 1);
    auto *save = new QToolButton(into);
    save->setObjectName(u"invoiceSave_"_s + key);
    save->setIcon(lineIcon(LineIcon::check, colors.primary));
    save->setToolTip(u"Save "_s + label);
    save->setAccessibleName(u"Save "_s + label);
    save->setAutoRaise(true);
    row->addWidget(save, 0, maxLines == 1 ? Qt::AlignVCenter : Qt::AlignTop);
    into->content()->addLayout(row);
    m_texts.insert(key, TextField{field, save});
    connect(save, &QToolButton::clicked, this, [this, key] { saveText(key); });
}

QString InvoiceSettingsScreen::fieldText(const QString &key) const
{
    QWidget *field = textField(key);
    if (auto *line = qobject_cast<QLineEdit *>(field))
        return line->text();
    if (auto *text = qobject_cast<QPlainTextEdit *>(field))
        return text->toPlainText();
    return QString();
}

void InvoiceSettingsScreen::setFieldText(const QString &key, const QString &text)
{
    QWidget *field = textField(key);
    if (auto *line = qobject_cast<QLineEdit *>(field)) {
        line->setText(text);
        line->setCursorPosition(static_cast<int>(text.size()));
    } else if (auto *multi = qobject_cast<QPlainTextEdit *>(field)) {
        multi->setPlainText(text);
        multi->moveCursor(QTextCursor::End);
    }
}

void InvoiceSettingsScreen::saveText(const QString &key)
{
    const QString text = fieldText(key);
    // A cleared field clears the setting.
    m_tasks.start(update(invoiceSettingsTextChange(key, text)), u"[InvoiceSettings] text"_s);
}

bool InvoiceSettingsScreen::isShowingSpinner() const
{
    return m_pages->currentIndex() == 0;
}

void InvoiceSettingsScreen::showState(const InvoiceSettingsState &state, bool settingsChanged)
{
    m_pages->setCurrentIndex(state.isLoading && !state.lastFetched ? 0 : 1);
    m_refresh->setEnabled(!state.isLoading);
    m_reset->setEnabled(!state.isSaving);
    m_banner->setVisible(state.error.has_value());
    m_errorText->setText(state.error.value_or(QString()));
    m_savingBar->setVisible(state.isSaving);
    // A new copy of the settings wins over what was typed and not saved.
    if (settingsChanged) {
        for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
            const QString value = invoiceSettingsFieldText(state.settings, it.key());
            if (fieldText(it.key()) != value)
                setFieldText(it.key(), value);
        }
    }
    showControls(state.settings);
}

void InvoiceSettingsScreen::showControls(const InvoiceSettingsModel &settings)
{
    m_showing = true;
    for (auto it = m_toggles.cbegin(); it != m_toggles.cend(); ++it)
        it.value()->setChecked(invoiceSettingsFlag(settings, it.key()));
    // "a4" unless the settings say "letter", as the print path reads it.
    m_pageSize->setCurrentIndex(settings.paperSize() == u"letter"_s ? 1 : 0);
    m_showing = false;
}

QCoro::Task<> InvoiceSettingsScreen::update(Json changes)
{
    QPointer<InvoiceSettingsScreen> self(this);
    const auto notifier = m_notifier;
    auto saving = notifier->update(std::move(changes));
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    // A refused switch or page size shows the stored value again.
    showControls(notifier->state().settings);
    SnackBar::show(this, saved ? u"Invoice settings saved"_s : u"Save failed"_s);
}

QCoro::Task<> InvoiceSettingsScreen::reset()
{
    QPointer<InvoiceSettingsScreen> self(this);
    auto asking = confirm(this, u"Reset invoice settings?"_s,
                          u"This restores the store invoice defaults."_s, u"Reset"_s, u"Cancel"_s);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    const auto notifier = m_notifier;
    auto resetting = notifier->reset();
    const bool done = co_await std::move(resetting);
    if (!self)
        co_return;
    SnackBar::show(this, done ? u"Invoice settings reset"_s : u"Reset failed"_s);
}

} // namespace kelvra

#include "moc_invoice_settings_screen.cpp"
