#include "features/storefront/ui/theme_gradient_editor.h"

#include "features/storefront/ui/theme_setting_inputs.h"
#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kelvra {

GradientEditor::GradientEditor(const QString &title, const Json &value,
                               std::function<void(const Json &)> onChanged, bool showOpacity,
                               QWidget *parent)
    : QFrame(parent)
    , m_gradient(ThemeGradient::fromValue(value))
    , m_onChanged(std::move(onChanged))
    , m_showOpacity(showOpacity)
{
    setObjectName(u"gradientEditor"_s);
    const ColorScheme &colors = appliedTheme().colors();
    QColor tint = colors.primary;
    tint.setAlphaF(0.05);
    setStyleSheet(u"QFrame#gradientEditor { background: %1; border-radius: 8px; }"_s.arg(
        tint.name(QColor::HexArgb)));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(12, 12, 12, 12);
    column->setSpacing(0);
    QLabel *heading = styledPlainLabel(title, u"titleSmall"_s, this);
    heading->setObjectName(u"gradientEditorTitle"_s);
    heading->setContentsMargins(0, 0, 0, 8);
    column->addWidget(heading);

    m_type = new SettingSelect(
        u"Gradient type"_s, m_gradient.type,
        {{u"linear"_s, u"Linear"_s}, {u"radial"_s, u"Radial"_s}},
        [this](const QString &type) {
            m_gradient.type = type;
            m_angle->setVisible(type == u"linear"_s);
            emitValue();
        },
        this);
    column->addWidget(m_type);
    m_angle = new NumberSlider(
        u"Angle"_s, m_gradient.angle, 0, 360, u"°"_s,
        [this](double angle) {
            m_gradient.angle = angle;
            emitValue();
        },
        this);
    m_angle->setObjectName(u"gradientAngle"_s);
    // A kind another tool stored shows "Linear" in the select but is no linear gradient.
    m_angle->setVisible(m_gradient.type == u"linear"_s);
    column->addWidget(m_angle);

    m_stopColumn = new QVBoxLayout;
    m_stopColumn->setSpacing(4);
    column->addLayout(m_stopColumn);
    for (qsizetype index = 0; index < m_gradient.stops.size(); ++index)
        addStopRows(index);
    renumberStops();

    QPushButton *add = makeButton(ButtonKind::text, lineIcon(LineIcon::plus, colors.primary),
                                  u"Add color stop"_s, this);
    add->setObjectName(u"gradientAddStop"_s);
    connect(add, &QPushButton::clicked, this, [this] {
        m_gradient.addStop();
        addStopRows(m_gradient.stops.size() - 1);
        renumberStops();
        emitValue();
    });
    column->addWidget(add, 0, Qt::AlignLeft);
    // A taller place than needed leaves its room below, not between the rows.
    column->addStretch(1);
}

void GradientEditor::emitValue()
{
    if (m_onChanged)
        m_onChanged(m_gradient.toValue());
}

void GradientEditor::addStopRows(qsizetype index)
{
    const Json &stop = m_gradient.stops[index];
    auto *box = new QWidget(this);
    box->setObjectName(u"gradientStop"_s);
    auto *rows = new QVBoxLayout(box);
    rows->setContentsMargins(0, 4, 0, 0);
    rows->setSpacing(0);
    auto *top = new QHBoxLayout;
    auto *colour = new ColorSetting(
        u"Stop %1"_s.arg(index + 1), ThemeGradient::stopColour(stop),
        [this, box](const QString &text) {
            m_gradient.setStopColour(indexOf(box), text);
            emitValue();
        },
        box);
    top->addWidget(colour, 1);
    auto *remove = new QToolButton(box);
    remove->setObjectName(u"gradientRemoveStop"_s);
    remove->setIcon(lineIcon(LineIcon::bin, appliedTheme().colors().error));
    remove->setToolTip(u"Remove stop"_s);
    remove->setAccessibleName(u"Remove stop"_s);
    remove->setAutoRaise(true);
    // Queued: the button goes with its row and must not be deleted inside its own click.
    connect(
        remove, &QToolButton::clicked, this, [this, box] { removeStopAt(box); },
        Qt::QueuedConnection);
    top->addWidget(remove, 0, Qt::AlignTop);
    rows->addLayout(top);
    // A percent slider of this stop; the row finds its stop by place, which removals change.
    const auto percent = [this, box, rows](const QString &label, double start, const QString &name,
                                           void (ThemeGradient::*write)(qsizetype, double)) {
        auto *slider = new NumberSlider(
            label, start, 0, 100, u"%"_s,
            [this, box, write](double value) {
                (m_gradient.*write)(indexOf(box), value);
                emitValue();
            },
            box);
        slider->setObjectName(name);
        rows->addWidget(slider);
    };
    percent(u"Position"_s, ThemeGradient::stopPosition(stop), u"gradientStopPosition"_s,
            &ThemeGradient::setStopPosition);
    if (m_showOpacity) {
        percent(u"Opacity"_s, ThemeGradient::stopOpacity(stop), u"gradientStopOpacity"_s,
                &ThemeGradient::setStopOpacity);
    }
    m_stopColumn->addWidget(box);
    m_stopRows.append({box, colour, remove});
}

qsizetype GradientEditor::indexOf(QWidget *box) const
{
    for (qsizetype index = 0; index < m_stopRows.size(); ++index) {
        if (m_stopRows[index].box == box)
            return index;
    }
    return -1;
}

void GradientEditor::removeStopAt(QWidget *box)
{
    const qsizetype index = indexOf(box);
    if (index < 0 || !m_gradient.stopsRemovable())
        return;
    m_gradient.removeStop(index);
    m_stopRows.removeAt(index);
    // Called queued, so no handler of the row is running.
    delete box;
    renumberStops();
    emitValue();
}

void GradientEditor::renumberStops()
{
    const bool removable = m_gradient.stopsRemovable();
    for (qsizetype index = 0; index < m_stopRows.size(); ++index) {
        m_stopRows[index].colour->setLabel(u"Stop %1"_s.arg(index + 1));
        m_stopRows[index].remove->setVisible(removable);
    }
}

} // namespace kelvra
