#include "features/settings/ui/receipt_settings_screen.h"

#include "features/settings/state/receipt_preview.h"
#include "features/settings/state/receipt_settings_fields.h"
#include "features/settings/state/receipt_settings_provider.h"
#include "features/settings/state/receipt_settings_text_rules.h"
#include "features/settings/ui/receipt_settings_tiles.h"
#include "features/settings/ui/settings_screen_parts.h"
#include "foundation/router/router.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/receipt_logo_loader.h"
#include "services/printing/receipt_raster_renderer.h"
#include "ui_common/app_bar.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/router/built_screens.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QPointer>
#include <QtCore/QSignalBlocker>
#include <QtGui/QPixmap>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kReceiptSocialPrefix = u"social_handles."_s;
// The 80 mm roll is drawn this wide; other papers in proportion, up to the panel's width.
constexpr double kReceiptPreviewRollWidth = 360.0;
constexpr int kReceiptPreviewPanelWidth = 420;

QVBoxLayout *receiptSectionColumn(QWidget *section)
{
    return static_cast<QVBoxLayout *>(
        static_cast<ReceiptSettingsSection *>(section)->body()->layout());
}

QString receiptPaperLabel(const QString &paperSize)
{
    if (paperSize == u"58mm")
        return u"58mm roll"_s;
    if (paperSize == u"80mm")
        return u"80mm roll"_s;
    if (paperSize == u"a4")
        return u"A4"_s;
    if (paperSize == u"letter")
        return u"US Letter"_s;
    return paperSize;
}

} // namespace

ReceiptSettingsScreen::ReceiptSettingsScreen(ProviderContainer &container, Router &router,
                                             bool embedded, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_router(router)
    , m_embedded(embedded)
    , m_sampleDate(container.read(clockProvider)->now())
{
    setObjectName(u"receiptSettingsScreen"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *bar = new AppBar(this, {.themed = false});
    if (!m_embedded) {
        m_back = bar->addButton({.objectName = u"receiptSettingsBack"_s,
                                 .icon = LineIcon::arrowBack,
                                 .toolTip = u"Back"_s});
        // Only a way back to a page this build has.
        m_back->setVisible(
            m_router.canPop() ||
            m_container.read(builtScreensProvider).offers(m_router, u"/backoffice/settings"_s));
        connect(m_back, &QToolButton::clicked, this, [this] {
            if (m_router.canPop())
                m_router.pop();
            else
                m_router.go(u"/backoffice/settings"_s);
        });
    }
    bar->addTitle(u"Receipt Customization"_s, {.themed = false, .textStyle = u"titleLarge"_s});
    m_reset = bar->addButton({.objectName = u"receiptSettingsReset"_s,
                              .icon = LineIcon::history,
                              .toolTip = u"Reset to defaults"_s,
                              .mutedWhenDisabled = true});
    m_reset->setAccessibleName(u"Reset to defaults"_s);
    m_refresh = bar->addButton({.objectName = u"receiptSettingsRefresh"_s,
                                .icon = LineIcon::refresh,
                                .toolTip = u"Refresh from server"_s,
                                .mutedWhenDisabled = true});
    m_refresh->setAccessibleName(u"Refresh from server"_s);
    connect(m_reset, &QToolButton::clicked, this, &ReceiptSettingsScreen::triggerReset);
    connect(m_refresh, &QToolButton::clicked, this, &ReceiptSettingsScreen::triggerRefresh);
    outer->addWidget(bar);

    m_stack = new QStackedWidget(this);
    QWidget *loading = settingsLoadingPage(m_stack, 32);
    m_stack->addWidget(loading);

    auto *content = new QWidget(m_stack);
    auto *row = new QHBoxLayout(content);
    row->setContentsMargins(16, 8, 16, 16);
    row->setSpacing(16);
    auto *scroll = new QScrollArea(content);
    scroll->setObjectName(u"receiptSettingsScroll"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *form = new QWidget(scroll);
    auto *column = new QVBoxLayout(form);
    column->setContentsMargins(0, 0, 8, 0);
    column->setSpacing(8);

    m_banner = new QFrame(form);
    m_banner->setObjectName(u"receiptSettingsError"_s);
    QColor tint = colors.error;
    tint.setAlpha(40);
    m_banner->setStyleSheet(
        u"QFrame#receiptSettingsError { background-color: %1; border: 1px solid %2; "
        u"border-radius: 8px; }"_s.arg(tint.name(QColor::HexArgb), colors.error.name()));
    auto *bannerRow = new QHBoxLayout(m_banner);
    auto *bannerIcon = new QLabel(m_banner);
    bannerIcon->setPixmap(lineIconPixmap(LineIcon::error, colors.error, 22, devicePixelRatioF()));
    bannerRow->addWidget(bannerIcon, 0, Qt::AlignTop);
    m_bannerText = plainLabel(QString(), m_banner);
    m_bannerText->setObjectName(u"receiptSettingsErrorText"_s);
    m_bannerText->setWordWrap(true);
    m_bannerText->setStyleSheet(u"color: %1;"_s.arg(colors.error.name()));
    bannerRow->addWidget(m_bannerText, 1);
    m_banner->hide();
    column->addWidget(m_banner);

    buildSections(column);

    m_savingBar = new QProgressBar(form);
    m_savingBar->setObjectName(u"receiptSettingsSaving"_s);
    m_savingBar->setRange(0, 0);
    m_savingBar->setTextVisible(false);
    m_savingBar->setFixedHeight(4);
    m_savingBar->hide();
    column->addWidget(m_savingBar);
    column->addStretch(1);
    scroll->setWidget(form);
    row->addWidget(scroll, 1);

    auto *panel = settingsCard(content);
    panel->setObjectName(u"receiptPreviewPanel"_s);
    panel->setFixedWidth(kReceiptPreviewPanelWidth);
    auto *panelColumn = new QVBoxLayout(panel);
    panelColumn->addWidget(settingsHeading(u"Receipt preview"_s, panel));
    m_previewCaption = settingsMutedLine(QString(), panel);
    m_previewCaption->setObjectName(u"receiptPreviewCaption"_s);
    panelColumn->addWidget(m_previewCaption);
    m_previewScroll = new QScrollArea(panel);
    m_previewScroll->setWidgetResizable(true);
    m_previewScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_previewScroll->setFrameShape(QFrame::NoFrame);
    m_preview = plainLabel(QString(), m_previewScroll);
    m_preview->setObjectName(u"receiptPreview"_s);
    m_preview->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_preview->setWordWrap(true);
    m_preview->setAccessibleName(u"Receipt preview"_s);
    m_previewScroll->setWidget(m_preview);
    panelColumn->addWidget(m_previewScroll, 1);
    row->addWidget(panel);
    m_stack->addWidget(content);
    outer->addWidget(m_stack, 1);

    auto holder = m_container.notifier(receiptSettingsProvider);
    m_subscription = m_container.listen(
        receiptSettingsProvider, [this](const ReceiptSettingsState *,
                                        const ReceiptSettingsState &next) { showState(next); });
    showState(holder->state());

    // The holder decides whether the server is read; after the current work, not inside it.
    const TaskScope::Token open = m_tasks.token();
    QMetaObject::invokeMethod(
        this,
        [this, open] {
            if (open)
                m_tasks.start(refresh(), u"[ReceiptSettings] first read"_s);
        },
        Qt::QueuedConnection);
}

ReceiptSettingsScreen::~ReceiptSettingsScreen()
{
    // A text still being typed is committed as when its field loses focus.
    commitEdits();
    m_tasks.end();
}

bool ReceiptSettingsScreen::showsSpinnerOnly() const
{
    return m_stack->currentIndex() == 0;
}

ReceiptSettingsSection *ReceiptSettingsScreen::addSection(QVBoxLayout *column, const QString &title,
                                                          LineIcon icon)
{
    auto *section = new ReceiptSettingsSection(title, icon, column->parentWidget());
    column->addWidget(section);
    m_sections.append(section);
    return section;
}

void ReceiptSettingsScreen::buildSections(QVBoxLayout *column)
{
    ReceiptSettingsSection *header = addSection(column, u"Header"_s, LineIcon::edit);
    addSwitch(header, u"show_logo"_s, u"Show logo"_s);
    addText(header, u"logo_url"_s, u"Logo URL (override)"_s, u"Leave blank to use store logo"_s);
    addText(header, u"header_text"_s, u"Header text (override)"_s,
            u"Leave blank to use store name"_s);
    addText(header, u"header_subtext"_s, u"Tagline / sub-header"_s);
    addSwitch(header, u"show_address"_s, u"Show address"_s);
    addSwitch(header, u"show_phone"_s, u"Show phone"_s);
    addSwitch(header, u"show_email"_s, u"Show email"_s);
    addSwitch(header, u"show_website"_s, u"Show website"_s);
    addSwitch(header, u"show_tax_id"_s, u"Show tax ID"_s);
    addDropDown(header, u"tax_id_label"_s, u"Tax ID label"_s,
                {{u"TIN"_s, u"TIN"_s},
                 {u"VAT"_s, u"VAT"_s},
                 {u"GST"_s, u"GST"_s},
                 {u"ABN"_s, u"ABN"_s},
                 {u"EIN"_s, u"EIN"_s},
                 {u"NPWP"_s, u"NPWP"_s}},
                u"TIN"_s);
    addMultiLine(header, u"custom_header_lines"_s, u"Custom header lines (one per line, max 6)"_s,
                 6, true);

    ReceiptSettingsSection *items = addSection(column, u"Line Items"_s, LineIcon::assignment);
    addSwitch(items, u"show_item_sku"_s, u"Show SKU"_s);
    addSwitch(items, u"show_item_barcode"_s, u"Show barcode"_s);
    addSwitch(items, u"show_item_image"_s, u"Show item image"_s);
    addSwitch(items, u"show_item_description"_s, u"Show description"_s);
    addSwitch(items, u"show_modifiers"_s, u"Show modifiers"_s);
    addSwitch(items, u"show_item_discount"_s, u"Show item discount"_s);
    addSwitch(items, u"show_original_price"_s, u"Show original price (strike-through)"_s);
    addSwitch(items, u"show_item_tax"_s, u"Show per-item tax"_s);
    addSwitch(items, u"show_item_notes"_s, u"Show item notes"_s);

    ReceiptSettingsSection *totals = addSection(column, u"Totals"_s, LineIcon::calculator);
    addSwitch(totals, u"show_subtotal"_s, u"Show subtotal"_s);
    addSwitch(totals, u"show_discount_total"_s, u"Show discount total"_s);
    addSwitch(totals, u"show_savings"_s, u"Show savings"_s);
    addSwitch(totals, u"show_tax_breakdown"_s, u"Show tax breakdown"_s);
    addSwitch(totals, u"show_tax_inclusive_note"_s, u"Show tax-inclusive note"_s);
    addSwitch(totals, u"show_rounding"_s, u"Show rounding"_s);
    addSwitch(totals, u"show_service_charge"_s, u"Show service charge"_s);
    addSwitch(totals, u"show_tip_line"_s, u"Show tip line"_s);
    addSwitch(totals, u"show_amount_due"_s, u"Show amount due"_s);
    addSwitch(totals, u"show_change_due"_s, u"Show change due"_s);

    ReceiptSettingsSection *meta = addSection(column, u"Order Metadata"_s, LineIcon::longReceipt);
    addSwitch(meta, u"show_order_number"_s, u"Show order number"_s);
    addSwitch(meta, u"show_invoice_number"_s, u"Show invoice number"_s);
    addSwitch(meta, u"show_date_time"_s, u"Show date / time"_s);
    addSwitch(meta, u"show_cashier_name"_s, u"Show cashier name"_s);
    addSwitch(meta, u"show_register_id"_s, u"Show register ID"_s);
    addSwitch(meta, u"show_customer_info"_s, u"Show customer info"_s);
    addSwitch(meta, u"show_payment_method"_s, u"Show payment method"_s);

    ReceiptSettingsSection *credit = addSection(column, u"Customer Credit"_s, LineIcon::creditCard);
    addSwitch(credit, u"show_customer_credit"_s,
              u"Show credit block (when on credit / has balance)"_s);
    addSwitch(credit, u"show_credit_amount_on_receipt"_s, u"Show amount added to credit"_s);
    addSwitch(credit, u"show_credit_balance"_s, u"Show outstanding balance"_s);
    addSwitch(credit, u"show_credit_limit"_s, u"Show credit limit"_s);
    addSwitch(credit, u"show_available_credit"_s, u"Show available credit"_s);
    addSwitch(credit, u"show_credit_due_date"_s, u"Show credit due date"_s);
    addText(credit, u"credit_section_title"_s, u"Credit section title"_s);
    addMultiLine(credit, u"credit_footer_note"_s, u"Credit footer note"_s, 3);

    ReceiptSettingsSection *footer = addSection(column, u"Footer"_s, LineIcon::note);
    addMultiLine(footer, u"footer_text"_s, u"Footer text"_s, 3);
    addMultiLine(footer, u"custom_footer_lines"_s, u"Custom footer lines (one per line, max 6)"_s,
                 6, true);
    addMultiLine(footer, u"return_policy_text"_s, u"Return policy"_s, 4);
    addSwitch(footer, u"show_barcode"_s, u"Show order barcode"_s);
    addSwitch(footer, u"show_signature_line"_s, u"Show signature line"_s);
    addSwitch(footer, u"show_qr_code"_s, u"Show QR code"_s);
    addDropDown(footer, u"qr_code_content"_s, u"QR content"_s,
                {{u"order_url"_s, u"order_url"_s},
                 {u"invoice_url"_s, u"invoice_url"_s},
                 {u"loyalty"_s, u"loyalty"_s},
                 {u"custom"_s, u"custom"_s}});
    addText(footer, u"qr_code_custom_url"_s, u"QR custom URL"_s);
    addSwitch(footer, u"show_survey_url"_s, u"Show survey link"_s);
    addText(footer, u"survey_url"_s, u"Survey URL"_s);
    auto *social = plainLabel(u"Social handles"_s, footer);
    social->setObjectName(u"receiptSocialHandles"_s);
    social->setStyleSheet(
        u"color: %1; font-weight: bold;"_s.arg(appliedTheme().colors().primary.name()));
    receiptSectionColumn(footer)->addWidget(social);
    addSocial(footer, u"facebook"_s, u"Facebook"_s);
    addSocial(footer, u"instagram"_s, u"Instagram"_s);
    addSocial(footer, u"twitter"_s, u"X / Twitter"_s);
    addSocial(footer, u"tiktok"_s, u"TikTok"_s);

    ReceiptSettingsSection *print = addSection(column, u"Print Options"_s, LineIcon::print);
    addNote(print,
            u"58mm and 80mm are receipt rolls. Direct receipts use the device Paper Width in "
            u"Printer Settings; system receipts use this paper size. A4 and US Letter "
            u"receipts use the system print dialog. Font size and family apply to both "
            u"direct and system receipts."_s);
    addDropDown(print, u"paper_size"_s, u"Paper size"_s,
                {{u"58mm"_s, u"58mm roll"_s},
                 {u"80mm"_s, u"80mm roll"_s},
                 {u"a4"_s, u"A4"_s},
                 {u"letter"_s, u"US Letter"_s}});
    addDropDown(print, u"font_size"_s, u"Font size"_s,
                {{u"small"_s, u"small"_s}, {u"medium"_s, u"medium"_s}, {u"large"_s, u"large"_s}});
    addDropDown(
        print, u"font_family"_s, u"Font family"_s,
        {{u"monospace"_s, u"monospace"_s}, {u"sans"_s, u"sans"_s}, {u"serif"_s, u"serif"_s}});
    addDropDown(print, u"print_density"_s, u"Print density"_s,
                {{u"light"_s, u"light"_s}, {u"normal"_s, u"normal"_s}, {u"dark"_s, u"dark"_s}});
    addNote(print, u"Print density changes direct thermal image darkness, not printer heat or "
                   u"system printer settings. Drawer, cutter, and beep options require compatible "
                   u"direct ESC/POS hardware."_s);
    addNumber(print, u"number_of_copies"_s, u"Number of copies"_s, 1, 5);
    addSwitch(print, u"auto_print"_s, u"Auto print on payment"_s,
              u"Also enable Auto-Print Receipts in Printer Settings on this device. Requires a "
              u"configured thermal printer and a matching receipt roll size."_s);
    addSwitch(print, u"open_cash_drawer"_s, u"Open cash drawer"_s);
    addSwitch(print, u"cut_paper_after_print"_s, u"Cut paper after print"_s);
    addSwitch(print, u"beep_after_print"_s, u"Beep after print"_s);

    ReceiptSettingsSection *email =
        addSection(column, u"Email / SMS / Digital"_s, LineIcon::envelope);
    addSwitch(email, u"email_enabled"_s, u"Email enabled"_s);
    auto *delivery = new QWidget(email);
    auto *deliveryColumn = new QVBoxLayout(delivery);
    deliveryColumn->setContentsMargins(0, 4, 0, 4);
    deliveryColumn->setSpacing(2);
    deliveryColumn->addWidget(plainLabel(u"Receipt delivery: ask each time"_s, delivery));
    deliveryColumn->addWidget(settingsMutedLine(
        u"Select Email or Text after payment. Saved auto-send flags are not used by the retail "
        u"register. Notification Settings must also allow POS Sales Receipt delivery."_s,
        delivery));
    receiptSectionColumn(email)->addWidget(delivery);
    addText(email, u"email_subject"_s, u"Email subject"_s,
            u"Tokens: {store_name}, {order_number}"_s);
    addText(email, u"email_reply_to"_s, u"Reply-to email"_s);
    addText(email, u"email_bcc"_s, u"BCC email"_s);
    addMultiLine(email, u"email_footer"_s, u"Email footer"_s, 4);
    addSwitch(email, u"sms_enabled"_s, u"SMS enabled"_s);
    addSwitch(email, u"digital_receipt_enabled"_s, u"Digital receipt enabled"_s);
    addNumber(email, u"digital_receipt_url_expiry_days"_s, u"Digital receipt link expiry (days)"_s,
              1, 365);

    ReceiptSettingsSection *language =
        addSection(column, u"Localization & Formatting"_s, LineIcon::globe);
    addText(language, u"language"_s, u"Language code"_s, u"e.g., auto, en, ar, fr"_s);
    addSwitch(language, u"show_secondary_language"_s, u"Show secondary language"_s);
    addText(language, u"secondary_language"_s, u"Secondary language code"_s);
    addText(language, u"date_format"_s, u"Date format"_s, u"PHP format: Y-m-d H:i"_s);
    addDropDown(language, u"currency_position"_s, u"Currency position"_s,
                {{u"before"_s, u"before"_s}, {u"after"_s, u"after"_s}});
    addDropDown(language, u"decimal_separator"_s, u"Decimal separator"_s,
                {{u"."_s, u"."_s}, {u","_s, u","_s}});
    addDropDown(
        language, u"thousand_separator"_s, u"Thousand separator"_s,
        {{u","_s, u","_s}, {u"."_s, u"."_s}, {u" "_s, u"(space)"_s}, {QString(), u"(none)"_s}},
        u","_s);

    ReceiptSettingsSection *gift = addSection(column, u"Gift Receipts"_s, LineIcon::giftCard);
    addSwitch(gift, u"gift_receipt_enabled"_s, u"Gift receipts enabled"_s);
    addSwitch(gift, u"gift_receipt_hide_prices"_s, u"Hide prices on gift receipts"_s);
    addNumber(gift, u"gift_message_max_length"_s, u"Gift message max length"_s, 0, 1000);
}

void ReceiptSettingsScreen::addSwitch(QWidget *section, const QString &key, const QString &label,
                                      const QString &second)
{
    QVBoxLayout *column = receiptSectionColumn(section);
    auto *box = new QCheckBox(label, section);
    box->setObjectName(u"receipt_"_s + key);
    box->setAccessibleName(label);
    column->addWidget(box);
    if (!second.isEmpty()) {
        QLabel *line = settingsMutedLine(second, section);
        line->setContentsMargins(26, 0, 0, 4);
        column->addWidget(line);
    }
    m_switches.insert(key, box);
    connect(box, &QCheckBox::clicked, this, [this, key, box](bool on) {
        send(receiptFlagChange(key, on));
        // The switch shows the stored value until the server's answer replaces it.
        const QSignalBlocker quiet(box);
        const Json stored = m_container.notifier(receiptSettingsProvider)->state().receipt.toJson();
        box->setChecked(receiptSettingFlag(stored, key));
    });
}

void ReceiptSettingsScreen::addDropDown(QWidget *section, const QString &key, const QString &label,
                                        const QList<std::pair<QString, QString>> &choices,
                                        std::optional<QString> fallback)
{
    auto *row = new QWidget(section);
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 4, 0, 4);
    layout->addWidget(plainLabel(label, row), 1);
    auto *box = new QComboBox(row);
    box->setObjectName(u"receipt_"_s + key);
    box->setAccessibleName(label);
    for (const auto &[value, shown] : choices)
        box->addItem(shown, value);
    box->setMinimumWidth(160);
    layout->addWidget(box);
    receiptSectionColumn(section)->addWidget(row);
    m_dropDowns.insert(key, box);
    m_dropDownFallbacks.insert(key, std::move(fallback));
    connect(box, &QComboBox::activated, this, [this, key, box](int index) {
        send(receiptChoiceChange(key, box->itemData(index).toString()));
        showStored(m_container.notifier(receiptSettingsProvider)->state().receipt);
    });
}

void ReceiptSettingsScreen::addText(QWidget *section, const QString &key, const QString &label,
                                    const QString &hint)
{
    auto *tile = new ReceiptTextTile(
        label, hint, receiptTextRule(key).maxLength,
        [this, key, label](const std::optional<QString> &value) {
            return commitText(key, label, value.value_or(QString()), receiptTextChange(key, value));
        },
        section);
    tile->setObjectName(u"receipt_"_s + key);
    receiptSectionColumn(section)->addWidget(tile);
    m_texts.insert(key, tile);
    connect(tile, &ReceiptTextTile::edited, this, &ReceiptSettingsScreen::requestPreview);
}

void ReceiptSettingsScreen::addSocial(QWidget *section, const QString &network,
                                      const QString &label)
{
    const QString rule = u"social_handles"_s;
    auto *tile = new ReceiptTextTile(
        label, QString(), receiptTextRule(rule).maxLength,
        [this, rule, network, label](const std::optional<QString> &value) {
            // Only this network: the others are not sent.
            return commitText(rule, label, value.value_or(QString()),
                              receiptSocialChange(network, value));
        },
        section);
    tile->setObjectName(u"receipt_social_"_s + network);
    receiptSectionColumn(section)->addWidget(tile);
    m_texts.insert(kReceiptSocialPrefix + network, tile);
    connect(tile, &ReceiptTextTile::edited, this, &ReceiptSettingsScreen::requestPreview);
}

void ReceiptSettingsScreen::addMultiLine(QWidget *section, const QString &key, const QString &label,
                                         int lines, bool asList)
{
    auto *tile = new ReceiptMultiLineTile(
        label, lines,
        [this, key, label, asList](const QString &text) {
            return commitText(key, label, text, receiptMultiLineChange(key, text, asList));
        },
        section);
    tile->setObjectName(u"receipt_"_s + key);
    receiptSectionColumn(section)->addWidget(tile);
    m_multiLines.insert(key, tile);
    m_multiLineLists.insert(key, asList);
    connect(tile, &ReceiptMultiLineTile::edited, this, &ReceiptSettingsScreen::requestPreview);
}

void ReceiptSettingsScreen::addNumber(QWidget *section, const QString &key, const QString &label,
                                      int minimum, int maximum)
{
    auto *tile = new ReceiptNumberTile(
        label, minimum, maximum,
        [this, key](int value) {
            send(Json{{key.toStdString(), value}});
        },
        section);
    tile->setObjectName(u"receipt_"_s + key);
    receiptSectionColumn(section)->addWidget(tile);
    m_numbers.insert(key, tile);
}

void ReceiptSettingsScreen::addNote(QWidget *section, const QString &text)
{
    receiptSectionColumn(section)->addWidget(settingsMutedLine(text, section));
}

bool ReceiptSettingsScreen::commitText(const QString &key, const QString &label,
                                       const QString &text, Json changes)
{
    if (const std::optional<QString> problem = receiptTextProblem(key, text)) {
        message(label + u": "_s + *problem, false);
        return false;
    }
    send(std::move(changes));
    return true;
}

void ReceiptSettingsScreen::commitEdits()
{
    // Leaving: a refused text is not sent and says nothing, the window may be going.
    const bool wasLeaving = std::exchange(m_leaving, true);
    for (ReceiptTextTile *tile : std::as_const(m_texts)) {
        if (tile->isVisibleTo(this) && tile->isEdited())
            tile->commit();
    }
    for (ReceiptMultiLineTile *tile : std::as_const(m_multiLines)) {
        if (tile->isEdited())
            tile->commit();
    }
    m_leaving = wasLeaving;
}

void ReceiptSettingsScreen::hideEvent(QHideEvent *event)
{
    commitEdits();
    QWidget::hideEvent(event);
}

void ReceiptSettingsScreen::showState(const ReceiptSettingsState &state)
{
    m_stack->setCurrentIndex(state.isLoading && !state.lastFetched ? 0 : 1);
    m_banner->setVisible(state.error.has_value());
    m_bannerText->setText(state.error.value_or(QString()));
    m_savingBar->setVisible(state.isSaving);
    m_reset->setEnabled(!state.isSaving);
    m_refresh->setEnabled(!state.isLoading);
    showStored(state.receipt);
    requestPreview();
}

void ReceiptSettingsScreen::showStored(const ReceiptSettingsModel &receipt)
{
    const Json stored = receipt.toJson();
    for (auto it = m_switches.cbegin(); it != m_switches.cend(); ++it) {
        const QSignalBlocker quiet(it.value());
        it.value()->setChecked(receiptSettingFlag(stored, it.key()));
    }
    for (auto it = m_dropDowns.cbegin(); it != m_dropDowns.cend(); ++it) {
        QComboBox *box = it.value();
        const std::optional<QString> value = receiptSettingText(stored, it.key());
        int index = value ? box->findData(*value) : -1;
        if (index < 0) {
            if (const std::optional<QString> fallback = m_dropDownFallbacks.value(it.key()))
                index = box->findData(*fallback);
        }
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(index);
    }
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const QString &key = it.key();
        if (key.startsWith(kReceiptSocialPrefix)) {
            it.value()->showValue(
                receiptSocialHandle(stored, key.mid(kReceiptSocialPrefix.size())));
        } else {
            it.value()->showValue(receiptSettingText(stored, key));
        }
    }
    for (auto it = m_multiLines.cbegin(); it != m_multiLines.cend(); ++it) {
        if (m_multiLineLists.value(it.key()))
            it.value()->showValue(receiptSettingLines(stored, it.key()).join(u'\n'));
        else
            it.value()->showValue(receiptSettingText(stored, it.key()).value_or(QString()));
    }
    for (auto it = m_numbers.cbegin(); it != m_numbers.cend(); ++it) {
        it.value()->showValue(receiptSettingNumber(stored, it.key()));
    }
    // Only once the server has confirmed the custom content.
    m_texts.value(u"qr_code_custom_url"_s)->setVisible(receipt.qrCodeContent() == u"custom");
}

void ReceiptSettingsScreen::send(Json changes)
{
    ++m_pendingSaves;
    m_tasks.start(save(std::move(changes)), u"[ReceiptSettings] save"_s);
}

QCoro::Task<> ReceiptSettingsScreen::save(Json changes)
{
    QPointer<ReceiptSettingsScreen> self(this);
    const auto holder = m_container.notifier(receiptSettingsProvider);
    auto saving = holder->updateSettings(std::move(changes));
    const bool saved = co_await std::move(saving);
    if (!self)
        co_return;
    --m_pendingSaves;
    if (isVisible())
        message(saved ? u"Receipt settings saved"_s : u"Failed to save"_s, saved);
}

void ReceiptSettingsScreen::triggerReset()
{
    if (!m_reset->isEnabled())
        return;
    m_tasks.start(reset(), u"[ReceiptSettings] reset"_s);
}

void ReceiptSettingsScreen::triggerRefresh()
{
    if (!m_refresh->isEnabled())
        return;
    m_tasks.start(m_container.notifier(receiptSettingsProvider)->fetchFromApi(true),
                  u"[ReceiptSettings] refresh"_s);
}

QCoro::Task<> ReceiptSettingsScreen::reset()
{
    QPointer<ReceiptSettingsScreen> self(this);
    auto asking = confirm(this, u"Reset receipt settings?"_s,
                          u"This will restore all receipt customization to factory defaults. This "
                          u"action cannot be undone."_s,
                          u"Reset"_s, u"Cancel"_s, true);
    const bool confirmed = co_await std::move(asking);
    if (!self || !confirmed)
        co_return;
    ++m_pendingSaves;
    const auto holder = m_container.notifier(receiptSettingsProvider);
    auto resetting = holder->resetToDefaults();
    const bool done = co_await std::move(resetting);
    if (!self)
        co_return;
    --m_pendingSaves;
    if (isVisible())
        message(done ? u"Reset to defaults"_s : u"Failed to reset"_s, done);
}

QCoro::Task<> ReceiptSettingsScreen::refresh()
{
    const auto holder = m_container.notifier(receiptSettingsProvider);
    auto reading = holder->fetchFromApi();
    co_await std::move(reading);
}

void ReceiptSettingsScreen::message(const QString &text, bool good)
{
    if (m_leaving)
        return;
    SnackBarOptions options;
    options.tone = good ? SnackBarTone::success : SnackBarTone::error;
    SnackBar::show(this, text, options);
}

Json ReceiptSettingsScreen::previewSettings() const
{
    Json settings = m_container.notifier(receiptSettingsProvider)->state().receipt.toJson();
    // What is typed shows before the server has it.
    for (auto it = m_texts.cbegin(); it != m_texts.cend(); ++it) {
        const Json value = receiptTextValue(it.value()->typedValue());
        if (it.key().startsWith(kReceiptSocialPrefix)) {
            Json &slot =
                settings["social_handles"][it.key().mid(kReceiptSocialPrefix.size()).toStdString()];
            if (slot != value)
                slot = value;
        } else if (it.value()->isVisibleTo(this) && settings[it.key().toStdString()] != value) {
            settings[it.key().toStdString()] = value;
        }
    }
    for (auto it = m_multiLines.cbegin(); it != m_multiLines.cend(); ++it) {
        const QString text = it.value()->typedText();
        const bool asList = m_multiLineLists.value(it.key());
        if (!asList && text.isEmpty())
            continue;
        settings[it.key().toStdString()] = receiptMultiLineValue(text, asList);
    }
    return settings;
}

void ReceiptSettingsScreen::requestPreview()
{
    const PreviewInput wanted{
        previewSettings(),
        m_container.notifier(receiptSettingsProvider)->state().resolved.toJson()};
    if (wanted == m_previewWanted && (m_previewRunning || m_previewShown == wanted))
        return;
    m_previewWanted = wanted;
    if (m_previewRunning)
        return;
    m_previewRunning = true;
    m_tasks.start(drawPreviews(), u"[ReceiptSettings] preview"_s);
}

QCoro::Task<> ReceiptSettingsScreen::drawPreviews()
{
    QPointer<ReceiptSettingsScreen> self(this);
    // One drawing at a time; changes made meanwhile are drawn next, the latest only.
    while (true) {
        const PreviewInput input = m_previewWanted;
        auto drawing = renderReceiptPreview(ReceiptSettingsModel::fromJson(input.settings),
                                            ReceiptResolvedBranding::fromJson(input.branding),
                                            m_sampleDate, ReceiptLogoLoader::shared());
        ReceiptPreview preview = co_await std::move(drawing);
        if (!self)
            co_return;
        m_previewShown = input;
        m_previewImage = preview.image;
        ++m_previewCount;
        const QString paper = receiptPaperSize(input.settings);
        m_previewCaption->setText(u"A sample sale on "_s + receiptPaperLabel(paper));
        if (preview.image.isNull())
            m_preview->setText(u"Preview unavailable: "_s + preview.error);
        showPreview();
        if (m_previewWanted == input)
            break;
    }
    m_previewRunning = false;
}

void ReceiptSettingsScreen::showPreview()
{
    if (m_previewImage.isNull())
        return;
    const double rollScale = kReceiptPreviewRollWidth / ReceiptRasterRenderer::kDots80mm;
    const int room =
        std::max(120, m_previewScroll->width() -
                          m_previewScroll->verticalScrollBar()->sizeHint().width() - 8);
    const int width = std::min(room, int(m_previewImage.width() * rollScale));
    const QImage scaled =
        m_previewImage.scaledToWidth(width * devicePixelRatioF(), Qt::SmoothTransformation);
    QPixmap pixmap = QPixmap::fromImage(scaled);
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    m_preview->setPixmap(pixmap);
}

} // namespace kelvra

#include "moc_receipt_settings_screen.cpp"
