#include "features/admin_settings/ui/ai_images_settings_panel.h"

#include "features/admin_settings/ui/admin_settings_blocks.h"
#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

QLabel *aiSmall(const QString &text, QWidget *parent)
{
    QLabel *label = styledPlainLabel(text, u"bodySmall"_s, parent);
    label->setWordWrap(true);
    return label;
}

} // namespace

AiDropdown::AiDropdown(const QString &label, LineIcon icon, const QList<AiImageOption> &options,
                       const QString &value, std::function<void(QString)> onChanged,
                       QWidget *parent)
    : QWidget(parent)
{
    setObjectName(u"aiDropdown"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    if (options.isEmpty()) {
        // That default cannot be set.
        hide();
        return;
    }
    auto *heading = new QHBoxLayout;
    auto *mark = new QLabel(this);
    mark->setPixmap(lineIconPixmap(icon, appliedTheme().colors().primary, 18, devicePixelRatioF()));
    heading->addWidget(mark);
    heading->addWidget(styledPlainLabel(label, u"labelMedium"_s, this), 1);
    column->addLayout(heading);
    m_combo = new QComboBox(this);
    m_combo->setAccessibleName(label);
    int shown = 0;
    for (int i = 0; i < options.size(); ++i) {
        m_combo->addItem(options[i].name, options[i].id);
        if (options[i].id == value)
            shown = i;
    }
    m_combo->setCurrentIndex(shown);
    column->addWidget(m_combo);
    connect(m_combo, &QComboBox::activated, this, [this, onChanged = std::move(onChanged)](int i) {
        if (onChanged)
            onChanged(m_combo->itemData(i).toString());
    });
}

AiImagesSettingsPanel::AiImagesSettingsPanel(ProviderContainer &container, const Json &sectionData,
                                             std::function<void(Json)> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_data(settingsMapOf(sectionData))
    , m_onChanged(std::move(onChanged))
{
    setObjectName(u"aiImagesSettingsPanel"_s);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);
    const bool enabled = settingsFlag(m_data, "enabled");
    auto *toggle = new PaymentSwitchRow(
        u"Enable AI image generation"_s, u"Compose product photos from a picture of the product."_s,
        enabled,
        [this](bool on) {
            if (m_onChanged)
                m_onChanged(Json{{"enabled", on}});
        },
        this);
    m_enabled = toggle->toggle();
    m_enabled->setObjectName(u"aiImagesEnabled"_s);
    column->addWidget(new FieldCard(toggle, this));
    column->addWidget(aiSmall(
        u"Fair use allows 100 images per calendar month, with no overage charges. Generation "
        u"pauses at the allowance and resumes next month. Contact support if you need help."_s,
        this));
    if (enabled && settingsBool(m_data, "can_generate") == false) {
        QLabel *paused =
            aiSmall(u"AI image generation is paused under the fair-use policy."_s, this);
        paused->setObjectName(u"aiImagesPaused"_s);
        column->addWidget(paused);
    }
    column->addSpacing(12);
    auto *defaults = new QWidget(this);
    auto *defaultsColumn = new QVBoxLayout(defaults);
    defaultsColumn->setContentsMargins(0, 0, 0, 0);
    QLabel *title = styledPlainLabel(u"Defaults"_s, u"titleSmall"_s, defaults);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    defaultsColumn->addWidget(title);
    m_defaultsHost = new QVBoxLayout;
    m_defaultsHost->setSpacing(12);
    defaultsColumn->addLayout(m_defaultsHost);
    column->addWidget(new FieldCard(defaults, this));
    column->addStretch(1);

    m_watches.push_back(m_container.listen(
        aiImageOptionsProvider, [this](const AsyncValue<AiImageOptions> *,
                                       const AsyncValue<AiImageOptions> &) { showDefaults(); }));
    showDefaults();
}

AiImagesSettingsPanel::~AiImagesSettingsPanel()
{
    for (Subscription &watch : m_watches)
        watch.close();
}

AiDropdown *AiImagesSettingsPanel::dropdown(const QString &key) const
{
    if (!m_defaults)
        return nullptr;
    for (AiDropdown *found : m_defaults->findChildren<AiDropdown *>()) {
        if (found->property("settingKey").toString() == key && found->comboBox())
            return found;
    }
    return nullptr;
}

void AiImagesSettingsPanel::showDefaults()
{
    if (m_defaults) {
        m_defaults->hide();
        m_defaults->deleteLater();
        m_defaults = nullptr;
    }
    m_defaults = new QWidget(this);
    auto *column = new QVBoxLayout(m_defaults);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    m_defaultsHost->addWidget(m_defaults);
    const AsyncValue<AiImageOptions> options = m_container.read(aiImageOptionsProvider);
    if (options.isLoading() && !options.hasValue()) {
        auto *bar = new QProgressBar(m_defaults);
        bar->setObjectName(u"aiImagesOptionsLoading"_s);
        bar->setRange(0, 0);
        bar->setTextVisible(false);
        bar->setMaximumHeight(4);
        column->addWidget(bar);
        return;
    }
    if (options.hasError() || !options.hasValue()) {
        QLabel *failed =
            styledPlainLabel(u"Could not load option lists."_s, u"bodyMedium"_s, m_defaults);
        failed->setObjectName(u"aiImagesOptionsFailed"_s);
        column->addWidget(failed);
        return;
    }
    const AiImageOptions &lists = options.value();
    const struct {
        const char *key;
        QString label;
        LineIcon icon;
        const QList<AiImageOption> &options;
    } selectors[] = {
        {"style", u"Default style"_s, LineIcon::palette, lists.styles},
        {"background", u"Default background"_s, LineIcon::edit, lists.backgrounds},
        {"aspect_ratio", u"Default aspect ratio"_s, LineIcon::photoLibrary, lists.aspectRatios},
    };
    for (const auto &selector : selectors) {
        const std::string key = selector.key;
        auto *dropdown = new AiDropdown(
            selector.label, selector.icon, selector.options,
            settingsTextOrNumber(m_data, selector.key),
            [this, key](QString id) {
                if (!m_onChanged)
                    return;
                // An empty choice changes nothing.
                m_onChanged(id.isEmpty() ? Json::object() : Json{{key, id.toStdString()}});
            },
            m_defaults);
        dropdown->setProperty("settingKey", QString::fromStdString(key));
        column->addWidget(dropdown);
    }
}

} // namespace kelvra

#include "moc_ai_images_settings_panel.cpp"
