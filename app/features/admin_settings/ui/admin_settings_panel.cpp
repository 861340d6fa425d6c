#include "features/admin_settings/ui/admin_settings_panel.h"

#include "features/admin_settings/ui/storefront_setup_panel.h"

#include "features/admin_settings/state/admin_settings_panel_controller.h"
#include "features/admin_settings/state/currency_settings_rules.h"
#include "features/admin_settings/state/shipping_settings_rules.h"
#include "features/admin_settings/ui/admin_settings_approval.h"
#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/admin_settings/ui/admin_settings_record_steps.h"
#include "features/admin_settings/ui/ai_images_settings_panel.h"
#include "features/admin_settings/ui/currency_settings_panels.h"
#include "features/admin_settings/ui/inventory_settings_panels.h"
#include "features/admin_settings/ui/notification_feed_panels.h"
#include "features/admin_settings/ui/notification_settings_panel.h"
#include "features/admin_settings/ui/notification_template_actions.h"
#include "features/admin_settings/ui/settings_form.h"
#include "features/admin_settings/ui/shipping_settings_panels.h"
#include "features/admin_settings/ui/social_media_settings_screen.h"
#include "features/admin_settings/ui/staff_settings_panel.h"
#include "features/admin_settings/ui/store_settings_panels.h"
#include "features/admin_settings/ui/tax_settings_panels.h"
#include "foundation/config/env_config.h"
#include "foundation/platform/first_frame.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/confirm_dialog.h"
#include "ui_common/divider.h"
#include "ui_common/file_picker.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/show_modal.h"
#include "ui_common/snack_bar.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QTimer>
#include <QtGui/QResizeEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

constexpr int kAdminSettingsWideHeader = 600;

LineIcon adminSettingsSectionIcon(AdminSettingsSection section)
{
    using S = AdminSettingsSection;
    switch (section) {
    case S::general:
    case S::storefront:
        return LineIcon::storefront;
    case S::checkout:
    case S::abandonedCart:
    case S::abandonedCarts:
        return LineIcon::cart;
    case S::customerFields:
        return LineIcon::person;
    case S::orders:
        return LineIcon::longReceipt;
    case S::payment:
        return LineIcon::payments;
    case S::seo:
        return LineIcon::globe;
    case S::menu:
        return LineIcon::note;
    case S::notifications:
        return LineIcon::bellActive;
    case S::notificationTypes:
        return LineIcon::assignment;
    case S::notificationLogs:
        return LineIcon::history;
    case S::social:
    case S::meta:
        return LineIcon::people;
    case S::tax:
        return LineIcon::calculator;
    case S::shipping:
        return LineIcon::localShipping;
    case S::currencies:
        return LineIcon::wallet;
    case S::inventory:
        return LineIcon::warehouse;
    case S::staff:
        return LineIcon::badge;
    case S::redirects:
        return LineIcon::swap;
    case S::aiImages:
        return LineIcon::star;
    case S::posConfig:
        return LineIcon::tune;
    }
    return LineIcon::settings;
}

// The records the panel edits in a dialog and deletes after a question, one row a kind: the
// record's id, its editor (none: the kind opens its own), the delete question and the noun of
// its tasks.
using AdminSettingsRecordEditor = QCoro::Task<> (*)(QPointer<QWidget> owner,
                                                    AdminSettingsPanelController *controller,
                                                    const std::optional<Json> &record,
                                                    AdminSettingsRecordWrite write);

struct AdminSettingsPanelRecord {
    AdminSettingsRecord record;
    QString (*id)(const Json &record);
    AdminSettingsRecordEditor editor;
    const char16_t *deleteTitle;
    QString (*deleteQuestion)(const Json &record);
    const char16_t *task;
};

template<class Dialog>
QCoro::Task<>
adminSettingsRecordEditor(QPointer<QWidget> owner, AdminSettingsPanelController *controller,
                          const std::optional<Json> &record, AdminSettingsRecordWrite write)
{
    Dialog *dialog = nullptr;
    if constexpr (std::is_same_v<Dialog, ShippingRateEditorDialog>)
        dialog = new Dialog(record, controller->storeCurrency(), owner->window());
    else
        dialog = new Dialog(record, owner->window());
    return editAdminSettingsRecord(owner, dialog, std::move(write));
}

constexpr AdminSettingsPanelRecord kAdminSettingsPanelRecords[] = {
    {AdminSettingsRecord::taxRate, &taxRateId, &adminSettingsRecordEditor<TaxRateEditorDialog>,
     u"Delete Tax Rate", &taxRateDeleteQuestion, u"tax rate"},
    {AdminSettingsRecord::shippingZone, &shippingId,
     &adminSettingsRecordEditor<ShippingZoneEditorDialog>, u"Delete Shipping Zone",
     &shippingZoneDeleteQuestion, u"zone"},
    {AdminSettingsRecord::shippingRate, &shippingId,
     &adminSettingsRecordEditor<ShippingRateEditorDialog>, u"Delete Shipping Rate",
     &shippingRateDeleteQuestion, u"rate"},
    {AdminSettingsRecord::inventoryLocation, &inventoryLocationId, nullptr,
     u"Delete Inventory Location", &inventoryLocationDeleteQuestion, u"location"},
};

const AdminSettingsPanelRecord &adminSettingsPanelRecord(AdminSettingsRecord record)
{
    for (const AdminSettingsPanelRecord &row : kAdminSettingsPanelRecords) {
        if (row.record == record)
            return row;
    }
    throw std::invalid_argument("The panel edits no such record.");
}

// A delete once asked: the controller's write, its outcome left to the banner and snack bar.
QCoro::Task<> adminSettingsDeleteRecord(AdminSettingsPanelController *controller,
                                        AdminSettingsRecord record, AdminSettingsRecordIds ids)
{
    auto deleting = controller->deleteRecord(record, std::move(ids));
    co_await std::move(deleting);
}

} // namespace

AdminSettingsPanel::AdminSettingsPanel(ProviderContainer &container, AdminSettingsSection section,
                                       std::function<void()> onSetupCompleted, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_onSetupCompleted(std::move(onSetupCompleted))
{
    setObjectName(u"adminSettingsPanel"_s);
    const QPointer<AdminSettingsPanel> self(this);
    AdminSettingsPanelUi ui;
    ui.isShown = [self] { return !self.isNull(); };
    ui.changed = [self] {
        if (self)
            self->render();
    };
    ui.notice = [self](QString text, std::chrono::milliseconds duration) {
        if (!self)
            return;
        SnackBarOptions options;
        if (duration.count() > 0)
            options.duration = duration;
        SnackBar::show(self, text, options);
    };
    ui.stepUp = adminSettingsApprovalPrompter(this, container);
    m_controller = std::make_unique<AdminSettingsPanelController>(container, section, ui);

    const ColorScheme &colors = appliedTheme().colors();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    auto *header = new QWidget(this);
    m_header = header;
    header->setObjectName(u"adminSettingsHeader"_s);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(16, 10, 12, 10);
    m_titleBox = new QWidget(header);
    auto *titleRow = new QHBoxLayout(m_titleBox);
    titleRow->setContentsMargins(0, 0, 0, 0);
    m_icon = new QLabel(m_titleBox);
    titleRow->addWidget(m_icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    m_title = styledPlainLabel(QString(), u"titleMedium"_s, m_titleBox);
    m_title->setObjectName(u"adminSettingsTitle"_s);
    m_description = styledPlainLabel(QString(), u"bodySmall"_s, m_titleBox);
    m_description->setObjectName(u"adminSettingsDescription"_s);
    m_description->setProperty("muted", true);
    m_description->setWordWrap(true);
    texts->addWidget(m_title);
    texts->addWidget(m_description);
    titleRow->addLayout(texts, 1);
    headerRow->addWidget(m_titleBox, 1);
    headerRow->addStretch(0);
    m_refresh = new QToolButton(header);
    m_refresh->setObjectName(u"adminSettingsRefresh"_s);
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(lineIcon(LineIcon::refresh, colors.onSurfaceVariant, colors.outline));
    m_refresh->setIconSize(QSize(22, 22));
    m_refresh->setToolTip(u"Refresh"_s);
    m_refresh->setAccessibleName(u"Refresh"_s);
    connect(m_refresh, &QToolButton::clicked, this, [this] {
        m_controller->tasks().start(m_controller->load(), u"[AdminSettings] refresh"_s);
    });
    headerRow->addWidget(m_refresh);
    m_save = makeButton(ButtonKind::filled, lineIcon(LineIcon::save, colors.onPrimary), u"Save"_s,
                        header);
    m_save->setObjectName(u"adminSettingsSave"_s);
    connect(m_save, &QPushButton::clicked, this, [this] {
        // Pending text edits end before the body is built.
        if (QWidget *focused = QApplication::focusWidget(); focused && isAncestorOf(focused))
            focused->clearFocus();
        m_controller->tasks().start(m_controller->save(), u"[AdminSettings] save"_s);
    });
    headerRow->addWidget(m_save);
    outer->addWidget(header);
    m_headerDivider = divider(this);
    outer->addWidget(m_headerDivider);

    m_body = new QStackedWidget(this);
    m_body->addWidget(makeLoadingPage(u"adminSettingsLoading"_s, m_body));
    m_scroll = new QScrollArea(m_body);
    m_scroll->setObjectName(u"adminSettingsBody"_s);
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setObjectName(u"adminSettingsContent"_s);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    for (QWidget **host : {&m_topHost, &m_generalHost, &m_viewHost, &m_secondaryHost}) {
        *host = new QWidget(content);
        auto *inner = new QVBoxLayout(*host);
        inner->setContentsMargins(0, 0, 0, 0);
        inner->setSpacing(12);
        column->addWidget(*host);
    }
    column->addStretch(1);
    m_scroll->setWidget(content);
    m_body->addWidget(m_scroll);
    outer->addWidget(m_body, 1);

    render();
    if (section != AdminSettingsSection::meta) {
        m_controller->tasks().start(
            [](QPointer<AdminSettingsPanel> panel) -> QCoro::Task<> {
                co_await afterFirstFrame();
                if (panel)
                    co_await panel->m_controller->load();
            }(self),
            u"[AdminSettings] first load"_s);
    }
}

AdminSettingsPanel::~AdminSettingsPanel()
{
    m_controller->tasks().end();
}

AdminSettingsSection AdminSettingsPanel::section() const
{
    return m_controller->state().section;
}

void AdminSettingsPanel::setSection(AdminSettingsSection section)
{
    m_controller->setSection(section);
    render();
}

void AdminSettingsPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_titleBox->setVisible(width() >= kAdminSettingsWideHeader);
}

void AdminSettingsPanel::render()
{
    if (renderSocialMedia())
        return;
    renderHeader();
    renderBody();
}

bool AdminSettingsPanel::renderSocialMedia()
{
    const bool social = m_controller->state().section == AdminSettingsSection::meta;
    m_header->setVisible(!social);
    m_headerDivider->setVisible(!social);
    m_body->setVisible(!social);
    if (!social) {
        if (m_socialMedia) {
            m_socialMedia->hide();
            m_socialMedia->deleteLater();
        }
        return false;
    }
    if (!m_socialMedia) {
        m_socialMedia = new SocialMediaSettingsScreen(m_container, this);
        static_cast<QVBoxLayout *>(layout())->addWidget(m_socialMedia, 1);
    }
    m_socialMedia->show();
    return true;
}

void AdminSettingsPanel::renderHeader()
{
    const AdminSettingsPanelState &state = m_controller->state();
    const AdminSettingsSectionMeta &meta = m_controller->meta();
    m_icon->setPixmap(lineIconPixmap(adminSettingsSectionIcon(state.section),
                                     appliedTheme().colors().primary, 26, devicePixelRatioF()));
    m_title->setText(meta.title);
    m_description->setText(meta.description);
    m_refresh->setEnabled(!state.loading);
    const bool notifications = state.section == AdminSettingsSection::notifications;
    m_save->setVisible(meta.canSave);
    m_save->setText(notifications && m_controller->hasUnsavedChanges() ? u"Save changes"_s
                                                                       : u"Save"_s);
    m_save->setEnabled(!state.busy && !state.loading &&
                       (!notifications || m_controller->hasUnsavedChanges()));
}

void AdminSettingsPanel::replaceIn(QWidget *host, QWidget *widget)
{
    auto *column = static_cast<QVBoxLayout *>(host->layout());
    while (QLayoutItem *item = column->takeAt(0)) {
        if (QWidget *old = item->widget()) {
            old->hide();
            QTimer::singleShot(0, this,
                               [retired = QPointer<QWidget>(old)] { delete retired.data(); });
        }
        delete item;
    }
    if (widget) {
        widget->setParent(host);
        column->addWidget(widget);
        widget->show();
    }
}

void AdminSettingsPanel::clearViews()
{
    replaceIn(m_generalHost, nullptr);
    replaceIn(m_viewHost, nullptr);
    replaceIn(m_secondaryHost, nullptr);
    m_slugField = nullptr;
    forgetViews();
    m_brandShown.reset();
    m_secondaryShown.reset();
}

void AdminSettingsPanel::forgetViews()
{
    m_form = nullptr;
    m_payment = nullptr;
    m_tax = nullptr;
    m_currencies = nullptr;
    m_storefront = nullptr;
    m_viewShown.reset();
}

void AdminSettingsPanel::renderBody()
{
    const AdminSettingsPanelState &state = m_controller->state();
    if (state.loading) {
        m_body->setCurrentIndex(0);
        return;
    }
    if (m_viewSection != static_cast<int>(state.section)) {
        clearViews();
        m_viewSection = static_cast<int>(state.section);
    }
    // The banner, the busy bar and the action band: small, made again each time.
    auto *top = new QWidget;
    auto *topColumn = new QVBoxLayout(top);
    topColumn->setContentsMargins(0, 0, 0, 0);
    topColumn->setSpacing(12);
    if (state.error)
        topColumn->addWidget(new ErrorBanner(*state.error, top));
    if (state.busy)
        topColumn->addWidget(makeBusyBar(u"adminSettingsBusy"_s, top));
    if (const std::optional<AdminSettingsSectionAction> action = m_controller->sectionAction()) {
        std::function<void()> run;
        if (!state.busy) {
            const QString name = action->name;
            run = [this, name] {
                m_controller->tasks().start(m_controller->runAction(name),
                                            u"[AdminSettings] action"_s);
            };
        }
        topColumn->addWidget(
            new ActionBand(action->icon == u"play"_s ? LineIcon::play : LineIcon::undo,
                           action->title, action->button, std::move(run), top));
    }
    top->setVisible(topColumn->count() > 0);
    replaceIn(m_topHost, top);

    if (state.section == AdminSettingsSection::general)
        renderGeneral();
    renderView();

    std::optional<Json> secondary;
    if (state.secondaryData) {
        using S = AdminSettingsSection;
        switch (state.section) {
        case S::tax:
            // The rates table, with its actions while no write is under way.
            secondary = Json{{"taxRates", *state.secondaryData}, {"busy", state.busy}};
            break;
        case S::storefront:
        case S::shipping:
        case S::inventory:
        case S::notifications:
        case S::currencies:
        case S::staff:
            break;
        default:
            secondary = AdminSettingsPanelController::editablePayload(*state.secondaryData);
        }
    }
    if (secondary != m_secondaryShown) {
        m_secondaryShown = secondary;
        if (state.section == AdminSettingsSection::tax && secondary)
            replaceIn(m_secondaryHost, taxRatesView());
        else
            replaceIn(m_secondaryHost,
                      secondary ? new DataPanel(m_controller->secondaryTitle(), *secondary)
                                : nullptr);
    }
    m_body->setCurrentIndex(1);
}

void AdminSettingsPanel::renderGeneral()
{
    const AdminSettingsPanelState &state = m_controller->state();
    const auto text = [&state](const char *key) { return settingsText(state.sectionData, key); };
    // The brand tiles hold no text being typed: made again when what they show changed.
    const auto pending = [](const std::optional<AdminSettingsUploadFile> &file) {
        return file ? Json{{"name", file->fileName.toStdString()}, {"size", file->bytes.size()}}
                    : Json();
    };
    const Json brand{{"logo", pending(state.pendingLogo)},
                     {"favicon", pending(state.pendingFavicon)},
                     {"urls",
                      {text("logo_url").toStdString(), text("logo_path").toStdString(),
                       text("favicon_url").toStdString(), text("favicon_path").toStdString()}},
                     {"busy", state.busy}};
    auto *generalColumn = static_cast<QVBoxLayout *>(m_generalHost->layout());
    if (!m_slugField) {
        replaceIn(m_generalHost, nullptr);
        generalColumn->addWidget(new QWidget(m_generalHost)); // the brand tiles' place
        m_slugField = new SlugSettingsField(
            EnvConfig::current().storefrontDomain,
            [this](QString slug) { m_controller->changeSlug(slug); }, m_generalHost);
        generalColumn->addWidget(m_slugField);
        m_brandShown.reset();
    }
    if (m_brandShown != brand) {
        m_brandShown = brand;
        BrandAssetsInputs inputs;
        const auto file = [](const std::optional<AdminSettingsUploadFile> &upload)
            -> std::optional<BrandPendingFile> {
            if (!upload)
                return std::nullopt;
            return BrandPendingFile{upload->fileName, upload->bytes};
        };
        inputs.pendingLogo = file(state.pendingLogo);
        inputs.pendingFavicon = file(state.pendingFavicon);
        inputs.logoUrl = text("logo_url");
        inputs.logoPath = text("logo_path");
        inputs.faviconUrl = text("favicon_url");
        inputs.faviconPath = text("favicon_path");
        const auto later = [this](std::function<void()> act) {
            // After the click's signal: the tiles are made again by it.
            return [this, act] { QTimer::singleShot(0, this, act); };
        };
        if (!state.busy) {
            inputs.pickLogo = [this] {
                m_controller->tasks().start(pickBrandAsset(BrandAssetKind::logo),
                                            u"[AdminSettings] pick logo"_s);
            };
            inputs.pickFavicon = [this] {
                m_controller->tasks().start(pickBrandAsset(BrandAssetKind::favicon),
                                            u"[AdminSettings] pick favicon"_s);
            };
        }
        if (state.pendingLogo)
            inputs.clearLogo =
                later([this] { m_controller->clearBrandAsset(BrandAssetKind::logo); });
        if (state.pendingFavicon)
            inputs.clearFavicon =
                later([this] { m_controller->clearBrandAsset(BrandAssetKind::favicon); });
        if (!inputs.logoUrl.trimmed().isEmpty() || !inputs.logoPath.trimmed().isEmpty())
            inputs.removeLogo =
                later([this] { m_controller->removeBrandAsset(BrandAssetKind::logo); });
        if (!inputs.faviconUrl.trimmed().isEmpty() || !inputs.faviconPath.trimmed().isEmpty())
            inputs.removeFavicon =
                later([this] { m_controller->removeBrandAsset(BrandAssetKind::favicon); });
        auto *panel = new BrandAssetsPanel(std::move(inputs), m_generalHost);
        QLayoutItem *old = generalColumn->takeAt(0);
        if (QWidget *retired = old ? old->widget() : nullptr) {
            retired->hide();
            QTimer::singleShot(0, this,
                               [gone = QPointer<QWidget>(retired)] { delete gone.data(); });
        }
        delete old;
        generalColumn->insertWidget(0, panel);
    }
    const SlugState slug = m_controller->slugState();
    std::function<void()> check;
    if (!slug.current.isEmpty() && slug.changed()) {
        const QString current = slug.current;
        check = [this, current] {
            m_controller->tasks().start(m_controller->checkSlugAvailability(current),
                                        u"[AdminSettings] slug check"_s);
        };
    }
    m_slugField->update(slug, std::move(check));
}

void AdminSettingsPanel::renderView()
{
    const AdminSettingsPanelState &state = m_controller->state();
    using S = AdminSettingsSection;
    if (state.sectionData.empty()) {
        if (m_viewShown != Json("empty")) {
            forgetViews();
            m_viewShown = Json("empty");
            replaceIn(m_viewHost, makeEmptyPanel());
        }
        return;
    }
    switch (state.section) {
    case S::general:
    case S::checkout:
    case S::customerFields:
    case S::orders:
    case S::seo:
    case S::menu:
    case S::abandonedCart: {
        if (!m_form) {
            forgetViews();
            m_form = new SettingsForm(
                QString(), [this](Json values) { m_controller->mergeIntoSection(values); },
                [this](const QString &path, const std::optional<QString> &error) {
                    m_controller->setFieldError(path, error);
                });
            replaceIn(m_viewHost, m_form);
        }
        m_form->setRequiredFields(adminSettingsRequiredFields(state.section));
        m_form->setValues(m_controller->formPayload());
        return;
    }
    case S::storefront: {
        const Json presets = state.secondaryData ? *state.secondaryData : Json::object();
        if (!m_storefront) {
            forgetViews();
            m_storefront = new StorefrontSetupPanel(m_container, state.sectionData, presets,
                                                    state.busy, storefrontActions());
            replaceIn(m_viewHost, m_storefront);
            return;
        }
        m_storefront->setInputs(state.sectionData, presets, state.busy);
        return;
    }
    case S::payment: {
        if (!m_payment) {
            forgetViews();
            m_payment = new PaymentSettingsPanel(
                [this](Json values) { m_controller->replaceSection(std::move(values)); });
            replaceIn(m_viewHost, m_payment);
        }
        m_payment->setValues(state.sectionData, m_controller->paymentStoreSlug(),
                             EnvConfig::current().storefrontDomain);
        return;
    }
    case S::tax: {
        if (!m_tax) {
            forgetViews();
            m_tax = new TaxSettingsPanel(
                [this](Json values) { m_controller->replaceSection(std::move(values)); });
            replaceIn(m_viewHost, m_tax);
        }
        m_tax->setValues(state.sectionData);
        return;
    }
    case S::currencies: {
        if (!m_currencies) {
            forgetViews();
            m_currencies = new CurrencySettingsPanel;
            replaceIn(m_viewHost, m_currencies);
        }
        CurrencySettingsActions actions;
        actions.change = [this](Json values) { m_controller->replaceSection(std::move(values)); };
        if (!state.busy) {
            actions.save = [this] {
                // A rate being typed ends before the rows are read.
                if (QWidget *focused = QApplication::focusWidget();
                    focused && isAncestorOf(focused))
                    focused->clearFocus();
                m_controller->tasks().start(m_controller->saveCurrencies(),
                                            u"[AdminSettings] save currencies"_s);
            };
            actions.remove = [this](Json row) {
                m_controller->tasks().start(removeCurrency(std::move(row)),
                                            u"[AdminSettings] remove currency"_s);
            };
        }
        m_currencies->setValues(
            state.sectionData,
            AdminSettingsPanelController::editablePayload(state.secondaryData.value_or(Json())),
            std::move(actions));
        return;
    }
    case S::notifications:
        renderNotifications();
        return;
    case S::inventory:
        renderInventory();
        return;
    default:
        break;
    }
    // Views without text being typed: made again when what they show changed.
    const Json shown{
        {"data", state.sectionData},
        {"busy", state.busy},
        {"loading", state.loading},
        {"rates", state.section == S::shipping ? state.secondaryData.value_or(Json()) : Json()}};
    if (m_viewShown == shown)
        return;
    forgetViews();
    m_viewShown = shown;
    replaceIn(m_viewHost, sectionView(nullptr));
}

StorefrontSetupActions AdminSettingsPanel::storefrontActions()
{
    const QPointer<AdminSettingsPanel> self(this);
    StorefrontSetupActions actions;
    actions.save = [this](Json payload) {
        return m_controller->saveStorefrontSetup(std::move(payload), m_onSetupCompleted);
    };
    actions.requestDomain = [this](QString domain) {
        m_controller->tasks().start(m_controller->requestStorefrontDomain(std::move(domain)),
                                    u"[AdminSettings] storefront domain"_s);
    };
    actions.verifyDomain = [this] {
        m_controller->tasks().start(m_controller->verifyStorefrontDomain(),
                                    u"[AdminSettings] storefront domain check"_s);
    };
    actions.removeDomain = [this] {
        m_controller->tasks().start(removeStorefrontDomain(),
                                    u"[AdminSettings] storefront domain removal"_s);
    };
    actions.installPreset = [this](QString key) {
        m_controller->tasks().start(m_controller->installStorefrontPreset(std::move(key)),
                                    u"[AdminSettings] storefront preset"_s);
    };
    actions.openLink = [self](QString address) {
        if (!self)
            return;
        if (const std::optional<QString> failure = self->m_controller->launchExternal(address))
            SnackBar::show(self, *failure, SnackBarOptions{});
    };
    return actions;
}

QCoro::Task<> AdminSettingsPanel::removeStorefrontDomain()
{
    const QPointer<AdminSettingsPanel> self(this);
    auto asking = confirm(window(), u"Remove custom domain?"_s,
                          u"Customers will return to your Kelvra subdomain. DNS records at your "
                          u"provider are not changed."_s,
                          u"Remove"_s, u"Cancel"_s);
    const bool removing = co_await std::move(asking);
    if (!self || !removing)
        co_return;
    auto running = m_controller->removeStorefrontDomain();
    co_await std::move(running);
}

void AdminSettingsPanel::renderInventory()
{
    const AdminSettingsPanelState &state = m_controller->state();
    if (!m_inventory || m_inventory->isHidden()) {
        forgetViews();
        m_inventory = new InventorySettingsPanel;
        replaceIn(m_viewHost, m_inventory);
    }
    InventorySettingsActions actions;
    actions.change = [this](Json values) { m_controller->replaceSection(std::move(values)); };
    if (!state.busy && !state.loading) {
        actions.save = [this] {
            m_controller->tasks().start(m_controller->save(), u"[AdminSettings] save inventory"_s);
        };
    }
    if (!state.busy) {
        RecordActions locations = recordActions(AdminSettingsRecord::inventoryLocation);
        actions.create = std::move(locations.create);
        actions.edit = std::move(locations.edit);
        actions.remove = std::move(locations.remove);
    }
    m_inventory->setInputs(state.sectionData, state.secondaryData.value_or(Json::object()),
                           std::move(actions));
}

QCoro::Task<> AdminSettingsPanel::editInventoryLocation(std::optional<Json> location)
{
    const QPointer<AdminSettingsPanel> self(this);
    const QString locationId = location ? inventoryLocationId(*location) : QString();
    if (location && locationId.isEmpty())
        co_return;
    std::optional<Json> shown;
    if (location) {
        auto reading = m_controller->inventoryLocationToEdit(*location);
        shown = co_await std::move(reading);
        if (!self || !shown)
            co_return;
    }
    auto asking = askAdminSettingsRecord(new InventoryLocationEditorDialog(shown, window()));
    const std::optional<Json> body = co_await std::move(asking);
    if (!self || !body)
        co_return;
    auto writing =
        location ? m_controller->updateRecord(AdminSettingsRecord::inventoryLocation, {locationId},
                                              *body)
                 : m_controller->createRecord(AdminSettingsRecord::inventoryLocation, {}, *body);
    co_await std::move(writing);
}

NotificationSettingsPanel *AdminSettingsPanel::notificationPanel() const
{
    return m_notifications && !m_notifications->isHidden() ? m_notifications.data() : nullptr;
}

void AdminSettingsPanel::renderNotifications()
{
    const AdminSettingsPanelState &state = m_controller->state();
    NotificationPanelActions actions;
    actions.onChanged = [this](Json values) { m_controller->replaceSection(std::move(values)); };
    actions.onGroupChanged = [this](int group) { m_controller->setNotificationTab(group); };
    if (!state.busy) {
        const QPointer<QWidget> self(this);
        AdminSettingsPanelController *controller = m_controller.get();
        actions.onSendTest = [self, controller] {
            controller->tasks().start(sendTestNotification(self, controller),
                                      u"[AdminSettings] test notification"_s);
        };
        actions.onPreview = [self, controller](Json templ) {
            controller->tasks().start(previewNotificationTemplate(self, controller, templ),
                                      u"[AdminSettings] preview template"_s);
        };
        actions.onDelete = [self, controller](Json templ) {
            controller->tasks().start(resetNotificationTemplate(self, controller, templ),
                                      u"[AdminSettings] reset template"_s);
        };
    }
    if (!notificationPanel()) {
        forgetViews();
        m_notifications = new NotificationSettingsPanel(actions);
        replaceIn(m_viewHost, m_notifications);
    } else {
        m_notifications->setActions(actions);
    }
    m_notifications->setValues(
        state.sectionData,
        AdminSettingsPanelController::editablePayload(state.secondaryData.value_or(Json::object())),
        state.notificationTab);
}

QCoro::Task<> AdminSettingsPanel::pickBrandAsset(BrandAssetKind kind)
{
    const QPointer<AdminSettingsPanel> self(this);
    const bool logo = kind == BrandAssetKind::logo;
    const QStringList extensions =
        logo ? QStringList{u"jpg"_s, u"jpeg"_s, u"png"_s, u"webp"_s, u"svg"_s}
             : QStringList{u"ico"_s, u"png"_s, u"jpg"_s, u"jpeg"_s, u"svg"_s};
    auto picking =
        filePicker().pickFile(this, logo ? u"Choose logo"_s : u"Choose favicon"_s, extensions);
    const std::optional<PickedFile> picked = co_await std::move(picking);
    if (!self || !picked)
        co_return;
    QByteArray bytes;
    // A file past the limit is refused before it is read.
    if (picked->size <= kBrandAssetMaxBytes) {
        QFile file(picked->path);
        if (file.open(QIODevice::ReadOnly))
            bytes = file.read(kBrandAssetMaxBytes + 1);
    }
    m_controller->pickedBrandAsset(kind, picked->name, picked->size, bytes);
}

QCoro::Task<> AdminSettingsPanel::addRedirect()
{
    const QPointer<AdminSettingsPanel> self(this);
    auto asking = askAdminSettingsRecord(new RedirectEditorDialog(window()));
    const std::optional<Json> body = co_await std::move(asking);
    if (!self || !body)
        co_return;
    auto creating = m_controller->createRecord(AdminSettingsRecord::redirect, {}, *body);
    co_await std::move(creating);
}

QCoro::Task<> AdminSettingsPanel::removeCurrency(Json row)
{
    const QString code = currencyRowCode(row).trimmed();
    if (code.isEmpty())
        co_return;
    AdminSettingsPanelController *controller = m_controller.get();
    auto removing = confirmAdminSettingsRecord(
        this, u"Remove Currency"_s, u"Remove "_s + code + u" from enabled store currencies?"_s,
        u"Remove"_s, [controller, row] { return controller->removeStoreCurrency(row); });
    co_await std::move(removing);
}

AdminSettingsPanel::RecordActions
AdminSettingsPanel::recordActions(AdminSettingsRecord record, AdminSettingsRecordIds parentIds)
{
    const QString noun = QString::fromUtf16(adminSettingsPanelRecord(record).task);
    RecordActions actions;
    actions.create = [this, record, parentIds, noun] {
        m_controller->tasks().start(editRecord(record, parentIds, std::nullopt),
                                    u"[AdminSettings] new "_s + noun);
    };
    actions.edit = [this, record, parentIds, noun](Json row) {
        m_controller->tasks().start(editRecord(record, parentIds, std::move(row)),
                                    u"[AdminSettings] edit "_s + noun);
    };
    actions.remove = [this, record, parentIds, noun](Json row) {
        m_controller->tasks().start(deleteRecord(record, parentIds, std::move(row)),
                                    u"[AdminSettings] delete "_s + noun);
    };
    return actions;
}

QCoro::Task<> AdminSettingsPanel::editRecord(AdminSettingsRecord record,
                                             AdminSettingsRecordIds parentIds,
                                             std::optional<Json> row)
{
    const AdminSettingsPanelRecord &kind = adminSettingsPanelRecord(record);
    if (!kind.editor) {
        auto opening = editInventoryLocation(std::move(row));
        co_await std::move(opening);
        co_return;
    }
    const QString id = row ? kind.id(*row) : QString();
    if (row && id.isEmpty())
        co_return;
    AdminSettingsPanelController *controller = m_controller.get();
    auto opening = kind.editor(
        this, controller, row,
        [controller, record, parentIds, id](Json body, std::shared_ptr<RetryKey<Json>> key) {
            return id.isEmpty()
                       ? controller->createRecord(record, parentIds, std::move(body),
                                                  std::move(key))
                       : controller->updateRecord(record, parentIds + AdminSettingsRecordIds{id},
                                                  std::move(body));
        });
    co_await std::move(opening);
}

QCoro::Task<> AdminSettingsPanel::deleteRecord(AdminSettingsRecord record,
                                               AdminSettingsRecordIds parentIds, Json row)
{
    const AdminSettingsPanelRecord &kind = adminSettingsPanelRecord(record);
    const QString id = kind.id(row);
    if (id.isEmpty())
        co_return;
    AdminSettingsPanelController *controller = m_controller.get();
    const AdminSettingsRecordIds ids = parentIds + AdminSettingsRecordIds{id};
    auto deleting = confirmAdminSettingsRecord(
        this, QString::fromUtf16(kind.deleteTitle), kind.deleteQuestion(row), u"Delete"_s,
        [controller, record, ids] { return adminSettingsDeleteRecord(controller, record, ids); });
    co_await std::move(deleting);
}

QWidget *AdminSettingsPanel::shippingView()
{
    const AdminSettingsPanelState &state = m_controller->state();
    ShippingSettingsActions actions;
    if (!state.busy) {
        actions.selectZone = [this](QString id) {
            m_controller->tasks().start(m_controller->selectShippingZone(std::move(id)),
                                        u"[AdminSettings] select zone"_s);
        };
        RecordActions zones = recordActions(AdminSettingsRecord::shippingZone);
        actions.createZone = std::move(zones.create);
        actions.updateZone = std::move(zones.edit);
        actions.deleteZone = std::move(zones.remove);
        // The rate actions go to the zone whose rates are shown, and only while they are.
        const std::optional<QString> zoneId = settingsString(state.sectionData, "selected_zone_id");
        if (state.secondaryData && zoneId) {
            RecordActions rates = recordActions(AdminSettingsRecord::shippingRate, {*zoneId});
            actions.createRate = std::move(rates.create);
            actions.updateRate = std::move(rates.edit);
            actions.deleteRate = std::move(rates.remove);
        }
    }
    return new ShippingSettingsPanel(state.sectionData, state.secondaryData,
                                     m_controller->storeCurrency(), std::move(actions));
}

QWidget *AdminSettingsPanel::taxRatesView()
{
    const AdminSettingsPanelState &state = m_controller->state();
    TaxRatesPanelActions actions;
    if (!state.busy) {
        RecordActions rates = recordActions(AdminSettingsRecord::taxRate);
        actions.create = std::move(rates.create);
        actions.edit = std::move(rates.edit);
        actions.remove = std::move(rates.remove);
    }
    return new TaxRatesPanel(state.secondaryData.value_or(Json::object()), std::move(actions));
}

QWidget *AdminSettingsPanel::sectionView(QWidget *parent)
{
    const AdminSettingsPanelState &state = m_controller->state();
    switch (state.section) {
    case AdminSettingsSection::redirects: {
        std::function<void()> add;
        if (!state.busy) {
            add = [this] {
                m_controller->tasks().start(addRedirect(), u"[AdminSettings] add redirect"_s);
            };
        }
        return new RedirectsPanel(state.sectionData, std::move(add), parent);
    }
    case AdminSettingsSection::shipping:
        return shippingView();
    case AdminSettingsSection::aiImages:
        return new AiImagesSettingsPanel(
            m_container, state.sectionData,
            [this](Json changes) { m_controller->mergeIntoSection(changes); }, parent);
    case AdminSettingsSection::staff: {
        StaffPanelActions actions;
        if (!state.busy) {
            const QPointer<QWidget> self(this);
            AdminSettingsPanelController *controller = m_controller.get();
            actions.create = [self, controller] {
                controller->tasks().start(createStaffMember(self, controller),
                                          u"[AdminSettings] create staff"_s);
            };
            actions.edit = [self, controller](Json member) {
                controller->tasks().start(editStaffMember(self, controller, std::move(member)),
                                          u"[AdminSettings] edit staff"_s);
            };
            actions.remove = [self, controller](Json member) {
                controller->tasks().start(deleteStaffMember(self, controller, std::move(member)),
                                          u"[AdminSettings] delete staff"_s);
            };
        }
        return new StaffSettingsPanel(
            state.sectionData,
            AdminSettingsPanelController::editablePayload(state.secondaryData.value_or(Json())),
            std::move(actions), parent);
    }
    case AdminSettingsSection::notificationTypes:
        return new NotificationTypesPanel(state.sectionData, parent);
    case AdminSettingsSection::notificationLogs: {
        std::function<void()> refresh;
        std::function<void(int)> changePage;
        if (!state.loading) {
            refresh = [this] {
                m_controller->tasks().start(m_controller->load(), u"[AdminSettings] logs"_s);
            };
            changePage = [this](int page) {
                m_controller->tasks().start(m_controller->showLogsPage(page),
                                            u"[AdminSettings] logs page"_s);
            };
        }
        return new NotificationLogsPanel(state.sectionData, refresh, changePage, parent);
    }
    default:
        // Sections without a view of their own show their document.
        return new DataPanel(u"Data"_s, state.sectionData, parent);
    }
}

AdminSettingsScreen::AdminSettingsScreen(ProviderContainer &container, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"adminSettingsScreen"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new AdminSettingsPanel(container, AdminSettingsSection::general, {}, this));
}

} // namespace kelvra

#include "moc_admin_settings_panel.cpp"
