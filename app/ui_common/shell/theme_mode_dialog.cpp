#include "ui_common/shell/theme_mode_dialog.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/shell/theme_option_row.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

ThemeModeDialog::ThemeModeDialog(ThemeMode activeMode, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"themeModeDialog"_s);
    setWindowTitle(u"Theme"_s);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 16);
    layout->setSpacing(8);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    auto *icon = new QLabel(this);
    icon->setPixmap(lineIconPixmap(LineIcon::palette, appliedTheme().colors().primary, 24));
    auto *title = plainLabel(u"Theme"_s, this);
    title->setProperty("textStyle", u"headlineSmall"_s);
    titleRow->addWidget(icon);
    titleRow->addWidget(title, 1);
    layout->addLayout(titleRow);

    struct Option {
        const char *title;
        const char *subtitle;
        LineIcon icon;
        ThemeMode mode;
    };
    const Option options[] = {
        {"System", "Follow device settings", LineIcon::systemMode, ThemeMode::system},
        {"Light", "Always use light theme", LineIcon::lightMode, ThemeMode::light},
        {"Dark", "Always use dark theme", LineIcon::darkMode, ThemeMode::dark},
    };
    for (const Option &option : options) {
        auto *row =
            new ThemeOptionRow(QString::fromUtf8(option.title), QString::fromUtf8(option.subtitle),
                               option.icon, option.mode, activeMode, this);
        connect(row, &QAbstractButton::clicked, this, [this, mode = option.mode] {
            m_chosen = mode;
            accept();
        });
        m_rows.append(row);
        layout->addWidget(row);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    m_close = makeButton(ButtonKind::text, u"Close"_s, this);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(m_close);
    layout->addLayout(buttons);
}

} // namespace kelvra

#include "moc_theme_mode_dialog.cpp"
