#pragma once
// The small controls both theme editor settings forms and the gradient editor are made of. The
// owner gives each its starting value and a callback and keeps what is reported; the controls
// read their value once and then show what the user entered, so an owner updates a form in
// place instead of making it anew (which would take the focus from the field being typed in).
// Colours travel as texts: "#" and six lower-case hex digits are written, any text is read.

#include "features/storefront/state/theme_settings_fields.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"
#include "ui_common/line_icon.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QWidget>

#include <functional>
#include <optional>
#include <utility>

class QComboBox;
class QLabel;
class QSlider;
class QToolButton;

namespace kelvra {

class ColumnGridLayout;

// Shows a pair's shared line while either of its two rows does. `rows` hold `widget` and
// `line` (null for a row on its own), in form order.
template<typename Row> void showSettingPairLines(const QList<Row> &rows)
{
    for (qsizetype i = 0; i + 1 < rows.size(); ++i) {
        const Row &first = rows[i];
        if (first.line && rows[i + 1].line == first.line) {
            const bool any = !first.widget->isHidden() || !rows[i + 1].widget->isHidden();
            if (first.line->isHidden() == any)
                first.line->setVisible(any);
            ++i;
        }
    }
}

// A bordered group that the user opens and closes: icon and title over its fields.
class SettingsGroup : public QFrame {
    Q_OBJECT
public:
    SettingsGroup(LineIcon icon, const QString &title, const QList<QWidget *> &children,
                  bool expanded, QWidget *parent = nullptr);
    void addField(QWidget *child);
    bool isExpanded() const;
    void setExpanded(bool expanded);

private:
    QToolButton *m_header = nullptr;
    QWidget *m_body = nullptr;
};

// One column under 620 wide; from there two a row, 12 apart, rows 4 apart.
class ResponsiveFields : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnWidth = 620;
    explicit ResponsiveFields(const QList<QWidget *> &children, QWidget *parent = nullptr);
    void addField(QWidget *child);

private:
    ColumnGridLayout *m_grid = nullptr;
};

// A 22-pixel swatch of what a colour text reads as; a transparent colour shows its ring only.
class ColorDot : public QWidget {
    Q_OBJECT
public:
    explicit ColorDot(const QString &text, QWidget *parent = nullptr);
    void setColourText(const QString &text);
    QColor colour() const { return m_colour; }
    QSize sizeHint() const override { return {22, 22}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_colour;
};

// A colour code box with a swatch button that opens the picker. The owner reads the box's
// text; nothing is reported.
class ColorInput : public QWidget {
    Q_OBJECT
public:
    ColorInput(const QString &label, const QString &text, QWidget *parent = nullptr);
    QLineEdit *edit() const { return m_edit; }
    QString text() const { return m_edit->text(); }
    QToolButton *swatchButton() const { return m_button; }
    // Why the text is refused, under the box; none hides it.
    void setError(const std::optional<QString> &error);

private:
    QCoro::Task<> pick();

    QString m_label;
    QLabel *m_error = nullptr;
    QLineEdit *m_edit = nullptr;
    QToolButton *m_button = nullptr;
    ColorDot *m_dot = nullptr;
    TaskScope m_tasks;
};

// A titled row with a swatch button; a picked colour is shown and reported.
class ColorSetting : public QWidget {
    Q_OBJECT
public:
    ColorSetting(const QString &label, const QString &value,
                 std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QString value() const { return m_value; }
    QToolButton *swatchButton() const { return m_button; }
    // A row renumbered in place ("Stop 2" after the first went).
    void setLabel(const QString &label);

private:
    QCoro::Task<> pick();

    QString m_label;
    QString m_value;
    QLabel *m_title = nullptr;
    std::function<void(const QString &)> m_onChanged;
    QToolButton *m_button = nullptr;
    ColorDot *m_dot = nullptr;
    TaskScope m_tasks;
};

// A form's heading in the title style over a short line in a smaller, muted style.
QWidget *settingsFormIntro(const QString &title, const QString &line, QWidget *parent);

// A labelled text box that reports every edit, untrimmed.
class SettingText : public QWidget {
    Q_OBJECT
public:
    enum class Keyboard { plain, number };
    // One line gives a line box; more give a box of about that many lines.
    SettingText(const QString &label, const QString &value,
                std::function<void(const QString &)> onChanged, int lines = 1,
                std::optional<Keyboard> keyboard = std::nullopt, QWidget *parent = nullptr);
    QString text() const;
    QWidget *box() const { return m_box; }
    // Why the text is refused, under the box; none hides it.
    void setError(const std::optional<QString> &error);

private:
    QWidget *m_box = nullptr;
    QLabel *m_error = nullptr;
};

// A labelled dropdown over (value, label) options in their order. A value outside them shows
// the first option and is reported only when the user chooses.
class SettingSelect : public QWidget {
    Q_OBJECT
public:
    using Options = QList<std::pair<QString, QString>>;
    SettingSelect(const QString &label, const QString &value, const Options &options,
                  std::function<void(const QString &)> onChanged, QWidget *parent = nullptr);
    QComboBox *box() const { return m_box; }
    // The option value the dropdown shows.
    QString shown() const;

private:
    QComboBox *m_box = nullptr;
};

// "Angle: 90°" over a stepless slider; every move reports the exact number.
class NumberSlider : public QWidget {
    Q_OBJECT
public:
    // Slider steps per unit: fine enough to feel stepless, and exact for tenths.
    static constexpr int kStepsPerUnit = 100;
    NumberSlider(const QString &label, double value, double minimum, double maximum,
                 const QString &suffix, std::function<void(double)> onChanged,
                 QWidget *parent = nullptr);
    double value() const { return m_value; }
    QString caption() const;
    QSlider *slider() const { return m_slider; }

private:
    void showValue();

    QString m_label;
    QString m_suffix;
    double m_value = 0;
    std::function<void(double)> m_onChanged;
    QLabel *m_caption = nullptr;
    QSlider *m_slider = nullptr;
};

} // namespace kelvra
