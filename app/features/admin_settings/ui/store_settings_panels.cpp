#include "features/admin_settings/ui/store_settings_panels.h"

#include "data/images/product_image_loader.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/settings_form.h"
#include "foundation/config/env_config.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/flow_layout.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtCore/QRegularExpression>
#include <QtCore/QTimer>
#include <QtCore/QUrl>
#include <QtGui/QClipboard>
#include <QtGui/QGuiApplication>
#include <QtGui/QRegularExpressionValidator>
#include <QtNetwork/QHostAddress>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QColor kStoreSettingsGreen(0x38, 0x8E, 0x3C);

QLabel *panelMuted(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QLabel *panelIcon(LineIcon icon, const QColor &color, QWidget *parent, int size = 20)
{
    auto *label = new QLabel(parent);
    label->setPixmap(lineIconPixmap(icon, color, size, parent ? parent->devicePixelRatioF() : 1.0));
    return label;
}

// A compact outlined chip.
QLabel *panelChip(const QString &text, QWidget *parent)
{
    QLabel *chip = styledPlainLabel(text, u"labelSmall"_s, parent);
    chip->setStyleSheet(u"border:1px solid %1;border-radius:10px;padding:2px 8px;"_s.arg(
        appliedTheme().colors().outlineVariant.name()));
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// The brand assets' size and the previews' cap: a picture larger than this is not fetched.
// Made on first use and kept by the application, so it goes before the application does.
ProductImageLoader *brandPreviewLoader()
{
    static QPointer<ProductImageLoader> loader;
    if (!loader) {
        ProductImageLoader::Options options;
        options.maxResponseBytes = 5LL * 1024 * 1024;
        options.allowPlainHttp = false;
        loader = new ProductImageLoader(options, QCoreApplication::instance());
    }
    return loader.data();
}

} // namespace

bool brandPreviewFetchable(const QString &url, bool developmentBuild)
{
    const QUrl address(url);
    if (!address.isValid() || address.host().isEmpty())
        return false;
    const QString scheme = address.scheme().toLower();
    if (scheme == u"https"_s)
        return true;
    if (scheme != u"http"_s || !developmentBuild)
        return false;
    const QHostAddress host(address.host());
    return address.host().compare(u"localhost"_s, Qt::CaseInsensitive) == 0 ||
           (!host.isNull() && host.isLoopback());
}

SlugSettingsField::SlugSettingsField(QString domain, std::function<void(QString)> onChanged,
                                     QWidget *parent)
    : QWidget(parent)
    , m_domain(std::move(domain))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"slugSettingsField"_s);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    auto *header = new QHBoxLayout;
    header->addWidget(panelIcon(LineIcon::globe, colors.primary, card));
    header->addWidget(styledPlainLabel(u"Store URL Slug"_s, u"titleSmall"_s, card), 1);
    auto *ring = new QProgressBar(card);
    ring->setRange(0, 0);
    ring->setTextVisible(false);
    ring->setFixedSize(20, 20);
    m_ring = ring;
    m_ring->setObjectName(u"slugCheckRing"_s);
    header->addWidget(m_ring);
    column->addLayout(header);
    auto *row = new QHBoxLayout;
    auto *fieldColumn = new QVBoxLayout;
    fieldColumn->addWidget(styledPlainLabel(u"Store subdomain"_s, u"labelMedium"_s, card));
    auto *editorRow = new QHBoxLayout;
    m_editor = new QLineEdit(card);
    m_editor->setObjectName(u"slugEditor"_s);
    m_editor->setAccessibleName(u"Store subdomain"_s);
    m_editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(u"[A-Za-z0-9-]*"_s), m_editor));
    editorRow->addWidget(m_editor, 1);
    m_statusIcon = new QLabel(card);
    editorRow->addWidget(m_statusIcon);
    editorRow->addWidget(panelMuted(u"."_s + m_domain, card));
    fieldColumn->addLayout(editorRow);
    m_status = styledPlainLabel(QString(), u"bodySmall"_s, card);
    m_status->setObjectName(u"slugStatus"_s);
    m_status->setWordWrap(true);
    fieldColumn->addWidget(m_status);
    row->addLayout(fieldColumn, 1);
    m_check = makeButton(ButtonKind::outlined, lineIcon(LineIcon::doneAll, colors.primary),
                         u"Check"_s, card);
    m_check->setObjectName(u"slugCheck"_s);
    row->addWidget(m_check, 0, Qt::AlignTop);
    column->addLayout(row);
    m_address = panelMuted(QString(), card);
    m_address->setObjectName(u"slugAddress"_s);
    column->addWidget(m_address);
    connect(m_editor, &QLineEdit::textEdited, this, [this](const QString &typed) {
        const QString lower = typed.toLower();
        if (lower != typed) {
            m_editor->setText(lower);
            m_editor->setCursorPosition(int(lower.size()));
        }
        if (m_onChanged)
            m_onChanged(lower);
    });
    connect(m_check, &QPushButton::clicked, this, [this] {
        if (m_onCheck)
            m_onCheck();
    });
}

void SlugSettingsField::update(const SlugState &slug, std::function<void()> onCheck)
{
    m_onCheck = std::move(onCheck);
    if (m_editor->text() != slug.current) {
        m_editor->setText(slug.current);
        m_editor->setCursorPosition(int(slug.current.size()));
    }
    const SlugStatus status = slug.status();
    const ColorScheme &colors = appliedTheme().colors();
    QColor tone = colors.onSurfaceVariant;
    if (status.tone == SlugStatusTone::primary)
        tone = colors.primary;
    else if (status.tone == SlugStatusTone::success)
        tone = kStoreSettingsGreen;
    else if (status.tone == SlugStatusTone::error)
        tone = colors.error;
    m_status->setText(status.text);
    m_status->setStyleSheet(u"color:%1;"_s.arg(tone.name()));
    const LineIcon icon = status.icon == SlugStatusIcon::lock    ? LineIcon::lock
                          : status.icon == SlugStatusIcon::check ? LineIcon::checkCircle
                                                                 : LineIcon::error;
    m_statusIcon->setVisible(status.icon != SlugStatusIcon::none);
    if (status.icon != SlugStatusIcon::none)
        m_statusIcon->setPixmap(lineIconPixmap(icon, tone, 18, devicePixelRatioF()));
    m_ring->setVisible(slug.checking);
    m_check->setEnabled(!slug.checking && static_cast<bool>(m_onCheck));
    m_address->setVisible(!slug.current.isEmpty());
    m_address->setText(slug.current + u'.' + m_domain);
}

namespace {

// One brand image: preview, what is held or picked, and its buttons.
QWidget *brandAssetTile(LineIcon icon, const QString &title, const QString &url,
                        const QString &path, const std::optional<BrandPendingFile> &pending,
                        const std::function<void()> &pick, const std::function<void()> &clear,
                        const std::function<void()> &remove, TaskScope &tasks, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *tile = new QFrame(parent);
    tile->setObjectName(u"brandAssetTile:"_s + title);
    tile->setProperty("outlined", true);
    tile->setMinimumWidth(320);
    tile->setMaximumWidth(560);
    auto *column = new QVBoxLayout(tile);
    auto *header = new QHBoxLayout;
    header->addWidget(panelIcon(icon, colors.primary, tile));
    header->addWidget(styledPlainLabel(title, u"titleSmall"_s, tile), 1);
    auto *choose = new QToolButton(tile);
    choose->setObjectName(u"brandAssetChoose"_s);
    choose->setIcon(lineIcon(LineIcon::uploadFile, colors.primary, colors.outline));
    choose->setToolTip(u"Choose file"_s);
    choose->setAccessibleName(u"Choose file"_s);
    choose->setEnabled(static_cast<bool>(pick));
    if (pick)
        QObject::connect(choose, &QToolButton::clicked, tile, pick);
    header->addWidget(choose);
    if (pending) {
        auto *drop = new QToolButton(tile);
        drop->setObjectName(u"brandAssetClear"_s);
        drop->setIcon(lineIcon(LineIcon::close, colors.onSurfaceVariant));
        drop->setToolTip(u"Clear selected file"_s);
        drop->setAccessibleName(u"Clear selected file"_s);
        if (clear)
            QObject::connect(drop, &QToolButton::clicked, tile, clear);
        header->addWidget(drop);
    }
    column->addLayout(header);

    auto *body = new QHBoxLayout;
    auto *preview = new QLabel(tile);
    preview->setObjectName(u"brandAssetPreview"_s);
    preview->setFixedSize(72, 72);
    preview->setAlignment(Qt::AlignCenter);
    preview->setProperty("outlined", true);
    const QPixmap fallback =
        lineIconPixmap(icon, colors.onSurfaceVariant, 32, tile->devicePixelRatioF());
    preview->setPixmap(fallback);
    preview->setProperty("showsImage", false);
    const auto show = [preview](const QImage &image) {
        if (image.isNull())
            return;
        preview->setPixmap(QPixmap::fromImage(
            image.scaled(QSize(72, 72), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
        preview->setProperty("showsImage", true);
    };
    if (pending) {
        show(QImage::fromData(pending->bytes));
    } else if (!url.isEmpty() && brandPreviewFetchable(url, EnvConfig::current().environment ==
                                                                Environment::development)) {
        // Fetched without the session's headers, size-capped; a failure keeps the icon.
        const QPointer<QLabel> held(preview);
        tasks.start(
            [](QPointer<QLabel> target, QString address,
               std::function<void(const QImage &)> paint) -> QCoro::Task<> {
                QPointer<ProductImageLoader> loader(brandPreviewLoader());
                auto loading = loader->load(address, QSize(72, 72) * 2);
                const QImage image = co_await std::move(loading);
                if (target)
                    paint(image);
            }(held, url, show),
            u"[AdminSettings] brand preview"_s);
    }
    body->addWidget(preview, 0, Qt::AlignTop);
    auto *lines = new QVBoxLayout;
    const auto line = [&](const QString &label, const QString &value, bool highlight) {
        lines->addWidget(panelMuted(label, tile));
        QLabel *shown = styledPlainLabel(value.isEmpty() ? u"None"_s : value, u"bodySmall"_s, tile);
        shown->setObjectName(u"brandAsset"_s + label);
        shown->setWordWrap(true);
        shown->setMaximumHeight(shown->fontMetrics().lineSpacing() * 2 + 2);
        shown->setStyleSheet(
            u"color:%1;"_s.arg((highlight ? colors.primary : colors.onSurfaceVariant).name()));
        lines->addWidget(shown);
    };
    if (pending) {
        line(u"Selected"_s, pending->fileName, true);
    } else {
        line(u"URL"_s, url, false);
        line(u"Path"_s, path, false);
    }
    QPushButton *action =
        pending
            ? makeButton(ButtonKind::text, lineIcon(LineIcon::close, colors.primary),
                         u"Cancel selection"_s, tile)
            : makeButton(ButtonKind::text, lineIcon(LineIcon::bin, colors.primary, colors.outline),
                         u"Remove current"_s, tile);
    action->setObjectName(pending ? u"brandAssetCancel"_s : u"brandAssetRemove"_s);
    const std::function<void()> &run = pending ? clear : remove;
    action->setEnabled(static_cast<bool>(run));
    if (run)
        QObject::connect(action, &QPushButton::clicked, tile, run);
    lines->addWidget(action, 0, Qt::AlignLeft);
    body->addLayout(lines, 1);
    column->addLayout(body);
    return tile;
}

} // namespace

BrandAssetsPanel::BrandAssetsPanel(BrandAssetsInputs inputs, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"brandAssetsPanel"_s);
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->addWidget(styledPlainLabel(u"Brand Assets"_s, u"titleSmall"_s, card));
    auto *tiles = new QWidget(card);
    auto *flow = new FlowLayout(tiles, 12, 12);
    flow->addWidget(brandAssetTile(LineIcon::photoLibrary, u"Logo"_s, inputs.logoUrl.trimmed(),
                                   inputs.logoPath.trimmed(), inputs.pendingLogo, inputs.pickLogo,
                                   inputs.clearLogo, inputs.removeLogo, m_tasks, tiles));
    flow->addWidget(brandAssetTile(LineIcon::globe, u"Favicon"_s, inputs.faviconUrl.trimmed(),
                                   inputs.faviconPath.trimmed(), inputs.pendingFavicon,
                                   inputs.pickFavicon, inputs.clearFavicon, inputs.removeFavicon,
                                   m_tasks, tiles));
    column->addWidget(tiles);
}

PaymentSettingsPanel::PaymentSettingsPanel(std::function<void(Json)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"paymentSettingsPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
}

void PaymentSettingsPanel::setValues(const Json &values, const std::optional<QString> &storeSlug,
                                     QString domain)
{
    if (m_built && values == m_values && storeSlug == m_slug && domain == m_domain)
        return;
    m_values = settingsMapOf(values);
    m_slug = storeSlug;
    m_domain = std::move(domain);
    build();
}

void PaymentSettingsPanel::emitValues(Json values, bool rebuild)
{
    m_values = std::move(values);
    if (rebuild) {
        // Later: the button that asked may still be in its signal.
        QTimer::singleShot(0, this, [this] { build(); });
    }
    if (m_onChanged)
        m_onChanged(m_values);
}

void PaymentSettingsPanel::replaceGateway(const char *member, Json map)
{
    Json next = m_values;
    next[member] = std::move(map);
    emitValues(std::move(next), false);
}

void PaymentSettingsPanel::updateGateway(const char *member, const Json &changes)
{
    replaceGateway(member, settingsWithChanges(settingsMapAt(m_values, member), changes));
}

namespace {

QWidget *webhookUrlLine(const std::optional<QString> &url, const QString &help, QWidget *parent)
{
    const ColorScheme &colors = appliedTheme().colors();
    auto *box = new QWidget(parent);
    box->setObjectName(u"webhookUrlLine"_s);
    box->setFixedWidth(kSectionWideControlWidth);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(styledPlainLabel(u"Webhook URL"_s, u"labelMedium"_s, box));
    auto *row = new QHBoxLayout;
    QLabel *address = plainLabel(url.value_or(u"Select a store to view webhook URL"_s), box);
    address->setObjectName(u"webhookUrl"_s);
    address->setTextInteractionFlags(Qt::TextSelectableByMouse);
    address->setProperty("outlined", true);
    row->addWidget(address, 1);
    QPushButton *copy =
        makeButton(ButtonKind::outlined,
                   lineIcon(LineIcon::collections, colors.primary, colors.outline), u"Copy"_s, box);
    copy->setObjectName(u"webhookCopy"_s);
    copy->setEnabled(url.has_value());
    if (url) {
        const QString text = *url;
        QObject::connect(copy, &QPushButton::clicked, box, [text] {
            if (QClipboard *clipboard = QGuiApplication::clipboard())
                clipboard->setText(text);
        });
    }
    row->addWidget(copy);
    column->addLayout(row);
    column->addWidget(panelMuted(help, box));
    return box;
}

} // namespace

void PaymentSettingsPanel::build()
{
    m_built = true;
    if (m_body) {
        m_body->hide();
        m_body->deleteLater();
    }
    m_body = new QWidget(this);
    layout()->addWidget(m_body);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    const auto switchRow = [this](const char *member, const char *key, const QString &label,
                                  const QString &description) {
        const Json map = settingsMapAt(m_values, member);
        return new PaymentSwitchRow(label, description, settingsFlag(map, key),
                                    [this, member, key](bool on) {
                                        updateGateway(member, Json{{key, on}});
                                    });
    };
    const auto textField = [this](const char *member, const char *key, const QString &label,
                                  PaymentTextFieldOptions options) {
        const Json map = settingsMapAt(m_values, member);
        auto *field = new PaymentTextField(
            label, adminSettingsValue(map, key),
            [this, member, key](QString text) {
                updateGateway(member, Json{{key, text.toStdString()}});
            },
            options);
        field->setObjectName(u"payment:"_s + QLatin1String(member) + u'.' + QLatin1String(key));
        return field;
    };
    const auto opts = [](QString helper, QString hint, bool masked = false, bool wide = false,
                         int lines = 1) {
        PaymentTextFieldOptions options;
        options.helperText = std::move(helper);
        options.hintText = std::move(hint);
        options.masked = masked;
        options.wide = wide;
        options.maxLines = lines;
        return options;
    };

    column->addWidget(new PaymentGatewaySection(
        LineIcon::creditCard, u"Credit / Debit Card (Stripe)"_s,
        u"Accept card payments securely via Stripe."_s,
        {switchRow("stripe", "enabled", u"Enable Stripe Payments"_s,
                   u"Allow customers to pay with credit/debit cards"_s),
         switchRow("stripe", "test_mode", u"Test Mode"_s,
                   u"Use Stripe test environment (no real charges)"_s),
         textField("stripe", "publishable_key", u"Publishable Key"_s,
                   opts(u"Your Stripe publishable key (starts with pk_)"_s,
                        u"pk_test_... or pk_live_..."_s)),
         textField(
             "stripe", "secret_key", u"Secret Key"_s,
             opts(u"Your Stripe secret key (starts with sk_). Leave unchanged to keep existing."_s,
                  u"sk_test_... or sk_live_..."_s, true)),
         textField(
             "stripe", "webhook_secret", u"Webhook Secret"_s,
             opts(
                 u"Webhook signing secret for verifying Stripe events. Leave unchanged to keep existing."_s,
                 u"whsec_..."_s, true, true)),
         webhookUrlLine(paymentWebhookUrl(m_slug, u"stripe"_s, m_domain),
                        u"Add this URL in your Stripe Dashboard under Developers > Webhooks."_s,
                        nullptr)},
        m_body));
    column->addWidget(new PaymentGatewaySection(
        LineIcon::bank, u"BML Payment Gateway (Bank of Maldives)"_s,
        u"Accept card payments through the Bank of Maldives payment gateway."_s,
        {switchRow("bml_connect", "enabled", u"Enable BML Payment Gateway"_s,
                   u"Allow customers to pay with cards via Bank of Maldives"_s),
         switchRow("bml_connect", "test_mode", u"Test Mode"_s,
                   u"Use BML sandbox environment (no real charges)"_s),
         textField("bml_connect", "app_id", u"App ID"_s,
                   opts(u"The Application ID provided by BML"_s, u"Your BML merchant App ID"_s)),
         textField("bml_connect", "api_key", u"API Key"_s,
                   opts(u"Your BML Connect API Key. Leave unchanged to keep existing."_s,
                        u"Your BML API key"_s, true)),
         webhookUrlLine(paymentWebhookUrl(m_slug, u"bml"_s, m_domain),
                        u"Add this URL in your BML Merchant Portal under webhook settings."_s,
                        nullptr)},
        m_body));

    // Bank transfer with its accounts.
    const Json transfer = settingsMapAt(m_values, "bank_transfer");
    const QList<Json> accounts = settingsMapsAt(transfer, "accounts");
    const auto setAccounts = [this](QList<Json> next, bool rebuild) {
        Json list = Json::array();
        for (Json &account : next)
            list.push_back(std::move(account));
        Json map = settingsMapAt(m_values, "bank_transfer");
        map["accounts"] = std::move(list);
        Json values = m_values;
        values["bank_transfer"] = std::move(map);
        emitValues(std::move(values), rebuild);
    };
    auto *editor = new QWidget;
    editor->setObjectName(u"bankAccountsEditor"_s);
    editor->setFixedWidth(kSectionWideControlWidth);
    auto *editorColumn = new QVBoxLayout(editor);
    editorColumn->setContentsMargins(0, 0, 0, 0);
    auto *editorHeader = new QHBoxLayout;
    editorHeader->addWidget(styledPlainLabel(u"Bank Accounts"_s, u"titleSmall"_s, editor), 1);
    const ColorScheme &colors = appliedTheme().colors();
    QPushButton *addAccount =
        makeButton(ButtonKind::outlined, lineIcon(LineIcon::plus, colors.primary),
                   u"Add Bank Account"_s, editor);
    addAccount->setObjectName(u"bankAccountAdd"_s);
    connect(addAccount, &QPushButton::clicked, this, [accounts, setAccounts] {
        QList<Json> next = accounts;
        next.append(Json{{"bank_name", ""},
                         {"account_name", ""},
                         {"account_number", ""},
                         {"branch", ""},
                         {"swift_code", ""},
                         {"currency", "MVR"}});
        setAccounts(std::move(next), true);
    });
    editorHeader->addWidget(addAccount);
    editorColumn->addLayout(editorHeader);
    if (accounts.isEmpty())
        editorColumn->addWidget(panelMuted(u"No bank accounts configured."_s, editor));
    for (qsizetype index = 0; index < accounts.size(); ++index) {
        const Json account = accounts.at(index);
        auto *tile = new QFrame(editor);
        tile->setObjectName(u"bankAccountTile"_s);
        tile->setProperty("outlined", true);
        auto *tileColumn = new QVBoxLayout(tile);
        auto *tileHeader = new QHBoxLayout;
        tileHeader->addWidget(panelIcon(LineIcon::bank, colors.primary, tile));
        const QString bank = settingsText(account, "bank_name").trimmed();
        QLabel *heading = plainLabel(bank.isEmpty() ? u"Bank Account"_s : bank, tile);
        heading->setObjectName(u"bankAccountHeading"_s);
        tileHeader->addWidget(heading, 1);
        auto *remove = new QToolButton(tile);
        remove->setObjectName(u"bankAccountRemove"_s);
        remove->setIcon(lineIcon(LineIcon::bin, colors.onSurfaceVariant));
        remove->setToolTip(u"Remove bank account"_s);
        remove->setAccessibleName(u"Remove bank account"_s);
        connect(remove, &QToolButton::clicked, this, [accounts, index, setAccounts] {
            QList<Json> next = accounts;
            next.removeAt(index);
            setAccounts(std::move(next), true);
        });
        tileHeader->addWidget(remove);
        tileColumn->addLayout(tileHeader);
        auto *fields = new QWidget(tile);
        auto *flow = new FlowLayout(fields, 16, 12);
        // Patches this account in the latest list, so edits of several fields add up.
        const auto patch = [this, index, setAccounts](const char *key, Json value) {
            QList<Json> latest =
                settingsMapsAt(settingsMapAt(m_values, "bank_transfer"), "accounts");
            if (index >= latest.size())
                return;
            latest[index][key] = std::move(value);
            setAccounts(std::move(latest), false);
        };
        const auto accountField = [&](const char *key, const QString &label, const QString &hint) {
            PaymentTextFieldOptions options;
            options.hintText = hint;
            const bool names = QLatin1String(key) == QLatin1String("bank_name");
            auto *field = new PaymentTextField(
                label, adminSettingsValue(account, key),
                [patch, key, names, shown = QPointer<QLabel>(heading)](QString text) {
                    // The heading follows the bank's name as it is typed.
                    if (names && shown)
                        shown->setText(text.trimmed().isEmpty() ? u"Bank Account"_s
                                                                : text.trimmed());
                    patch(key, Json(text.toStdString()));
                },
                options, fields);
            field->setFixedWidth(300);
            flow->addWidget(field);
        };
        accountField("bank_name", u"Bank Name"_s, QString());
        accountField("account_name", u"Account Name"_s, QString());
        accountField("account_number", u"Account Number"_s, QString());
        accountField("branch", u"Branch"_s, u"e.g., Male Branch"_s);
        accountField("swift_code", u"SWIFT/BIC Code"_s, u"e.g., BMLMMVMV"_s);
        auto *currency = new SearchableSelectField(
            u"Currency"_s, std::nullopt,
            [patch](QString code) {
                if (!code.isEmpty())
                    patch("currency", Json(code.toStdString()));
            },
            fields);
        const QString code = settingsText(account, "currency");
        currency->setCurrent(code.isEmpty() ? u"MVR"_s : code, settingsCurrencyOptions());
        currency->setFixedWidth(300);
        flow->addWidget(currency);
        tileColumn->addWidget(fields);
        editorColumn->addWidget(tile);
    }
    const auto transferSwitch = new PaymentSwitchRow(
        u"Enable Bank Transfer"_s, u"Show bank account details for manual transfer"_s,
        settingsFlag(transfer, "enabled"), [this](bool on) {
            updateGateway("bank_transfer", Json{{"enabled", on}});
        });
    column->addWidget(new PaymentGatewaySection(
        LineIcon::bank, u"Bank Transfer"_s, u"Allow customers to pay via direct bank transfer."_s,
        {transferSwitch,
         textField("bank_transfer", "title", u"Payment Method Title"_s,
                   opts(QString(), u"Bank Transfer"_s)),
         textField("bank_transfer", "instructions", u"Payment Instructions"_s,
                   opts(u"Instructions shown to customers after selecting this method"_s, QString(),
                        false, true, 3)),
         editor},
        m_body));
    column->addWidget(new PaymentGatewaySection(
        LineIcon::payments, u"Cash on Delivery"_s, u"Accept payment when order is delivered."_s,
        {switchRow("cod", "enabled", u"Enable Cash on Delivery"_s,
                   u"Allow customers to pay in cash upon delivery"_s),
         textField("cod", "title", u"Payment Method Title"_s,
                   opts(QString(), u"Cash on Delivery"_s, false, true)),
         textField("cod", "instructions", u"Instructions"_s,
                   opts(u"Message shown to customers at checkout"_s, QString(), false, true, 3))},
        m_body));
}

RedirectsPanel::RedirectsPanel(const Json &sectionData, std::function<void()> onAdd,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"redirectsPanel"_s);
    const RedirectsView view = redirectsView(sectionData);
    const ColorScheme &colors = appliedTheme().colors();
    auto *card = new FieldCard(nullptr, this);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(card);
    auto *column = static_cast<QVBoxLayout *>(card->layout());
    column->setSpacing(10);
    auto *header = new QHBoxLayout;
    header->addWidget(panelIcon(LineIcon::swap, colors.primary, card));
    header->addWidget(styledPlainLabel(u"URL Redirects"_s, u"titleSmall"_s, card), 1);
    QLabel *count = panelChip(view.countText, card);
    count->setObjectName(u"redirectsCount"_s);
    header->addWidget(count);
    QPushButton *add = makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, colors.onPrimary),
                                  u"Add redirect"_s, card);
    add->setObjectName(u"redirectsAdd"_s);
    add->setEnabled(static_cast<bool>(onAdd));
    if (onAdd)
        connect(add, &QPushButton::clicked, this, onAdd);
    header->addWidget(add);
    column->addLayout(header);
    if (view.rows.isEmpty()) {
        auto *empty = new QFrame(card);
        empty->setObjectName(u"redirectsEmpty"_s);
        empty->setProperty("tinted", true);
        auto *emptyColumn = new QVBoxLayout(empty);
        emptyColumn->addWidget(panelIcon(LineIcon::swap, colors.onSurfaceVariant, empty, 40), 0,
                               Qt::AlignHCenter);
        emptyColumn->addWidget(styledPlainLabel(u"No redirects yet"_s, u"titleSmall"_s, empty), 0,
                               Qt::AlignHCenter);
        QLabel *note =
            panelMuted(u"Add a redirect to send an old storefront URL to a new path."_s, empty);
        note->setAlignment(Qt::AlignCenter);
        emptyColumn->addWidget(note);
        column->addWidget(empty);
        return;
    }
    for (const RedirectRow &row : view.rows) {
        auto *tile = new QFrame(card);
        tile->setObjectName(u"redirectTile"_s);
        tile->setProperty("outlined", true);
        auto *line = new QHBoxLayout(tile);
        auto *badge = new QLabel(tile);
        badge->setObjectName(row.active ? u"redirectActive"_s : u"redirectPaused"_s);
        badge->setFixedSize(40, 40);
        badge->setAlignment(Qt::AlignCenter);
        badge->setPixmap(lineIconPixmap(row.active ? LineIcon::check : LineIcon::pause,
                                        row.active ? kStoreSettingsGreen : colors.onSurfaceVariant,
                                        20, devicePixelRatioF()));
        badge->setStyleSheet(row.active ? u"background:#E8F5E9;border-radius:8px;"_s
                                        : u"background:#EEEEEE;border-radius:8px;"_s);
        line->addWidget(badge);
        auto *texts = new QVBoxLayout;
        QLabel *from =
            plainLabel(row.oldPath.isEmpty() ? u"Old path not set"_s : row.oldPath, tile);
        from->setObjectName(u"redirectOld"_s);
        texts->addWidget(from);
        QLabel *to = panelMuted(
            u"→ "_s + (row.newPath.isEmpty() ? u"New path not set"_s : row.newPath), tile);
        to->setObjectName(u"redirectNew"_s);
        to->setWordWrap(false);
        texts->addWidget(to);
        line->addLayout(texts, 1);
        QLabel *code = panelChip(row.code, tile);
        code->setObjectName(u"redirectCode"_s);
        line->addWidget(code);
        QLabel *hits = panelChip(row.hits, tile);
        hits->setObjectName(u"redirectHits"_s);
        line->addWidget(hits);
        column->addWidget(tile);
    }
}

RedirectEditorDialog::RedirectEditorDialog(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"redirectEditorDialog"_s);
    setWindowTitle(u"Add URL Redirect"_s);
    auto *column = new QVBoxLayout(this);
    auto *title = new QHBoxLayout;
    title->addWidget(panelIcon(LineIcon::swap, appliedTheme().colors().primary, this));
    title->addWidget(styledPlainLabel(u"Add URL Redirect"_s, u"titleMedium"_s, this), 1);
    column->addLayout(title);
    auto *body = new QWidget(this);
    body->setFixedWidth(520);
    auto *fields = new QVBoxLayout(body);
    fields->setContentsMargins(0, 0, 0, 0);
    fields->addWidget(styledPlainLabel(u"Old path"_s, u"labelMedium"_s, body));
    m_old = new QLineEdit(body);
    m_old->setObjectName(u"redirectOldPath"_s);
    m_old->setAccessibleName(u"Old path"_s);
    m_old->setPlaceholderText(u"/old-product-url"_s);
    fields->addWidget(m_old);
    fields->addWidget(styledPlainLabel(u"New path or URL"_s, u"labelMedium"_s, body));
    m_new = new QLineEdit(body);
    m_new->setObjectName(u"redirectNewPath"_s);
    m_new->setAccessibleName(u"New path or URL"_s);
    m_new->setPlaceholderText(u"/new-product-url"_s);
    fields->addWidget(m_new);
    fields->addWidget(styledPlainLabel(u"Redirect type"_s, u"labelMedium"_s, body));
    m_type = new QComboBox(body);
    m_type->setObjectName(u"redirectType"_s);
    m_type->addItem(u"Permanent - 301"_s, u"permanent"_s);
    m_type->addItem(u"Temporary - 302"_s, u"temporary"_s);
    fields->addWidget(m_type);
    auto *active = new QCheckBox(u"Active"_s, body);
    active->setObjectName(u"redirectActiveSwitch"_s);
    active->setChecked(true);
    fields->addWidget(active);
    column->addWidget(body);
    auto *buttons = new QDialogButtonBox(this);
    QPushButton *cancel = buttons->addButton(u"Cancel"_s, QDialogButtonBox::RejectRole);
    setButtonKind(cancel, ButtonKind::text);
    m_create =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::plus, appliedTheme().colors().onPrimary),
                   u"Create"_s, this);
    m_create->setObjectName(u"redirectCreate"_s);
    m_create->setEnabled(false);
    buttons->addButton(m_create, QDialogButtonBox::ActionRole);
    column->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    const auto follow = [this] { m_create->setEnabled(m_draft.canSubmit()); };
    connect(m_old, &QLineEdit::textChanged, this, [this, follow](const QString &text) {
        m_draft.oldPath = text;
        follow();
    });
    connect(m_new, &QLineEdit::textChanged, this, [this, follow](const QString &text) {
        m_draft.newPath = text;
        follow();
    });
    connect(m_type, &QComboBox::currentIndexChanged, this,
            [this](int) { setType(m_type->currentData().toString()); });
    connect(active, &QCheckBox::toggled, this, [this](bool on) { m_draft.active = on; });
    connect(m_create, &QPushButton::clicked, this, [this] {
        if (!m_draft.canSubmit())
            return;
        m_result = m_draft.toJson();
        accept();
    });
    m_old->setFocus();
}

void RedirectEditorDialog::setType(const QString &type)
{
    if (type.isEmpty())
        return;
    m_draft.type = type;
    const int index = m_type->findData(type);
    if (index >= 0 && index != m_type->currentIndex())
        m_type->setCurrentIndex(index);
}

} // namespace kelvra
