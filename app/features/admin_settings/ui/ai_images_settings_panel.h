#pragma once
// The image generation section's view: the switch, the fair-use note, and the three defaults
// offered from the backend's option lists (watched while the view is there). Every control
// reports its change as a small map; the view keeps no document.

#include "data/models/ai_image_settings.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/json.h"
#include "ui_common/line_icon.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

// A labelled selector of options; with no options it shows nothing. A value outside the
// options shows the first one without reporting it.
class AiDropdown : public QWidget {
    Q_OBJECT
public:
    AiDropdown(const QString &label, LineIcon icon, const QList<AiImageOption> &options,
               const QString &value, std::function<void(QString)> onChanged,
               QWidget *parent = nullptr);
    QComboBox *comboBox() const { return m_combo; }

private:
    QComboBox *m_combo = nullptr;
};

class AiImagesSettingsPanel : public QWidget {
    Q_OBJECT
public:
    AiImagesSettingsPanel(ProviderContainer &container, const Json &sectionData,
                          std::function<void(Json)> onChanged, QWidget *parent = nullptr);
    ~AiImagesSettingsPanel() override;
    QCheckBox *enabledSwitch() const { return m_enabled; }
    // The selectors as shown ("style", "background", "aspect_ratio"); none before the lists
    // and none for a list without options.
    AiDropdown *dropdown(const QString &key) const;

private:
    void showDefaults();

    ProviderContainer &m_container;
    Json m_data;
    std::function<void(Json)> m_onChanged;
    QCheckBox *m_enabled = nullptr;
    QWidget *m_defaults = nullptr;
    QVBoxLayout *m_defaultsHost = nullptr;
    std::vector<Subscription> m_watches;
};

} // namespace kelvra
