#include "features/settings/ui/settings_screen_parts.h"

#include "ui_common/plain_label.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>

namespace kelvra {

QLabel *settingsHeading(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("textStyle", QStringLiteral("titleMedium"));
    return label;
}

QLabel *settingsMutedLine(const QString &text, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setProperty("muted", true);
    label->setWordWrap(true);
    return label;
}

QFrame *settingsCard(QWidget *parent)
{
    auto *card = new QFrame(parent);
    card->setProperty("card", true);
    card->setFrameShape(QFrame::StyledPanel);
    return card;
}

} // namespace kelvra
