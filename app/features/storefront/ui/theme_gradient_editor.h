#pragma once
// A section's colour gradient: its kind, its angle and its colour stops, made of the setting
// inputs. It reads the stored value once and reports the whole gradient after every change.
// Widgets are made once; a change shows or hides rows and adds or takes out a stop's rows
// instead of making the panel anew, so a slider being dragged keeps its place and focus.

#include "features/storefront/state/theme_gradient.h"

#include <QtCore/QList>
#include <QtWidgets/QFrame>

#include <functional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ColorSetting;
class NumberSlider;
class SettingSelect;

class GradientEditor : public QFrame {
    Q_OBJECT
public:
    GradientEditor(const QString &title, const Json &value,
                   std::function<void(const Json &)> onChanged, bool showOpacity,
                   QWidget *parent = nullptr);

    const ThemeGradient &gradient() const { return m_gradient; }

private:
    struct StopRows {
        QWidget *box = nullptr;
        ColorSetting *colour = nullptr;
        QToolButton *remove = nullptr;
    };

    void emitValue();
    void addStopRows(qsizetype index);
    void removeStopAt(QWidget *box);
    qsizetype indexOf(QWidget *box) const;
    void renumberStops();

    ThemeGradient m_gradient;
    std::function<void(const Json &)> m_onChanged;
    bool m_showOpacity = false;
    SettingSelect *m_type = nullptr;
    NumberSlider *m_angle = nullptr;
    QVBoxLayout *m_stopColumn = nullptr;
    QList<StopRows> m_stopRows;
};

} // namespace kelvra
