#pragma once
// The currencies section's view: the default currency, a tile per enabled store currency with
// its rate, rounding and marks, and "Save Settings". It keeps no document: every edit hands a
// new section map back, and only a document it did not report itself rebuilds it (so a rate
// being typed stays where it is).

#include "foundation/utils/json.h"

#include <QtWidgets/QWidget>

#include <functional>
#include <optional>

class QPushButton;
class QVBoxLayout;

namespace kelvra {

struct CurrencySettingsActions {
    std::function<void(Json)> change;
    // None while a write is under way: the buttons are disabled.
    std::function<void()> save;
    std::function<void(Json)> remove;
};

class CurrencySettingsPanel : public QWidget {
    Q_OBJECT
public:
    explicit CurrencySettingsPanel(QWidget *parent = nullptr);
    void setValues(const Json &sectionData, const Json &catalogue, CurrencySettingsActions actions);

private:
    void rebuild();
    void report(Json next);

    Json m_data;
    Json m_catalogue;
    std::optional<Json> m_reported;
    CurrencySettingsActions m_actions;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_body = nullptr;
    QPushButton *m_save = nullptr;
    QList<QWidget *> m_removeButtons;
};

} // namespace kelvra
