#include "ui_common/editor_screen_parts.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/app_bar.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/progress_ring.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>

using namespace Qt::StringLiterals;

namespace kelvra {

EditorSaveActions addEditorSaveActions(AppBar *bar, const QString &prefix)
{
    EditorSaveActions actions;
    actions.cancel = makeButton(ButtonKind::text, u"Cancel"_s, bar);
    actions.cancel->setObjectName(prefix + u"Cancel"_s);
    bar->addWidget(actions.cancel);
    bar->addSpacing(8);
    actions.ring = new ProgressRing(18, 2.0, QColor(), bar);
    actions.ring->hide();
    bar->addWidget(actions.ring);
    actions.save =
        makeButton(ButtonKind::filled, lineIcon(LineIcon::save, appliedTheme().colors().onPrimary),
                   u"Save"_s, bar);
    actions.save->setObjectName(prefix + u"Save"_s);
    bar->addWidget(actions.save);
    return actions;
}

QLabel *fieldErrorLabel(QWidget *parent)
{
    QLabel *label = plainLabel(QString(), parent);
    label->setWordWrap(true);
    const QColor error = appliedTheme().colors().error;
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, error);
    label->setPalette(palette);
    label->setStyleSheet(u"color: %1;"_s.arg(error.name()));
    label->hide();
    return label;
}

QScrollArea *makeEditorScroll(QWidget *parent, const QString &objectName)
{
    auto *scroll = new QScrollArea(parent);
    scroll->setObjectName(objectName);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    return scroll;
}

} // namespace kelvra
