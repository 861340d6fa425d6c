#include "presentation/widgets/router/shell_placeholder_frame.h"

#include "presentation/widgets/common/plain_label.h"

#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>

namespace kelvra {

ShellPlaceholderFrame::ShellPlaceholderFrame(const QString &shellScreen, QWidget *content,
                                             QWidget *parent)
    : QFrame(parent)
    , m_screen(shellScreen)
    , m_content(content)
{
    setObjectName(QStringLiteral("shellPlaceholder"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto *bar = new QFrame(this);
    bar->setObjectName(QStringLiteral("shellBar"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *barLayout = new QVBoxLayout(bar);
    auto *title = plainLabel(shellScreen, bar);
    title->setObjectName(QStringLiteral("shellTitle"));
    title->setProperty("textStyle", QStringLiteral("titleMedium"));
    barLayout->addWidget(title);
    layout->addWidget(bar);
    layout->addWidget(content, 1);
}

} // namespace kelvra
