#include "ui_common/full_page_dialog.h"

#include "ui_common/buttons.h"
#include "ui_common/plain_label.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {

QDialog *showFullPage(QWidget *over, QWidget *page, const QString &title)
{
    if (!over || !page)
        return nullptr;
    auto *frame = new QDialog(over->window());
    frame->setObjectName(u"fullPageFrame"_s);
    frame->setAttribute(Qt::WA_DeleteOnClose);
    frame->setModal(true);
    auto *column = new QVBoxLayout(frame);
    column->setContentsMargins(0, 0, 0, 0);
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 4, 8, 0);
    auto *close = makeButton(ButtonKind::text, u"Close"_s, frame);
    close->setObjectName(u"fullPageClose"_s);
    QObject::connect(close, &QPushButton::clicked, frame, &QDialog::reject);
    if (!title.isEmpty()) {
        auto *heading = styledPlainLabel(title, u"titleLarge"_s, frame);
        heading->setObjectName(u"fullPageTitle"_s);
        bar->addWidget(heading);
    }
    bar->addStretch(1);
    bar->addWidget(close);
    column->addLayout(bar);
    page->setParent(frame);
    column->addWidget(page, 1);
    frame->setGeometry(over->window()->geometry());
    frame->open();
    return frame;
}

} // namespace kelvra
