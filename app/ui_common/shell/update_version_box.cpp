#include "ui_common/shell/update_version_box.h"

#include "ui_common/plain_label.h"
#include "ui_common/shell/update_links.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

QWidget *updateVersionBox(const QList<QPair<QString, std::optional<QString>>> &rows,
                          QWidget *parent)
{
    auto *box = new QFrame(parent);
    box->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(box);
    for (int i = 0; i < rows.size(); ++i) {
        grid->addWidget(plainLabel(rows[i].first, box), i, 0);
        QLabel *value = plainLabel(rows[i].second.value_or(QStringLiteral("Unknown")), box);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (i == rows.size() - 1)
            setStyleProperty(value, "textStyle", QStringLiteral("titleSmall"));
        grid->addWidget(value, i, 1);
    }
    return box;
}

QWidget *releaseNotesSection(const std::optional<QString> &notes, int maxHeight, QWidget *parent)
{
    const std::optional<QString> text = releaseNotesText(notes);
    if (!text)
        return nullptr;
    auto *section = new QWidget(parent);
    auto *layout = new QVBoxLayout(section);
    layout->setContentsMargins(0, 0, 0, 0);
    QLabel *heading = plainLabel(QStringLiteral("What's New"), section);
    setStyleProperty(heading, "textStyle", QStringLiteral("titleSmall"));
    layout->addWidget(heading);
    auto *scroll = new QScrollArea(section);
    scroll->setWidgetResizable(true);
    scroll->setMaximumHeight(maxHeight);
    QLabel *body = plainLabel(*text, scroll);
    body->setObjectName(QStringLiteral("releaseNotes"));
    body->setWordWrap(true);
    scroll->setWidget(body);
    layout->addWidget(scroll);
    return section;
}

} // namespace kelvra
