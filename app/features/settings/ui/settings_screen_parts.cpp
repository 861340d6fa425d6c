#include "features/settings/ui/settings_screen_parts.h"

#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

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

SettingsScrollPage settingsScrollPage(QWidget *parent, int spacing)
{
    SettingsScrollPage page;
    page.scroll = new QScrollArea(parent);
    page.scroll->setWidgetResizable(true);
    page.scroll->setFrameShape(QFrame::NoFrame);
    page.body = new QWidget(page.scroll);
    page.column = new QVBoxLayout(page.body);
    page.column->setContentsMargins(16, 8, 16, 24);
    page.column->setSpacing(spacing);
    page.scroll->setWidget(page.body);
    return page;
}

QWidget *settingsLoadingPage(QWidget *parent, int ringSize)
{
    auto *page = new QWidget(parent);
    auto *layout = new QVBoxLayout(page);
    layout->addStretch(1);
    layout->addWidget(new ProgressRing(ringSize, 3.0, QColor(), page), 0, Qt::AlignCenter);
    layout->addStretch(1);
    return page;
}

} // namespace kelvra
