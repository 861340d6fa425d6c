#include "ui_common/router/shell_placeholder_frame.h"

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
    layout->addWidget(content, 1);
}

} // namespace kelvra

#include "moc_shell_placeholder_frame.cpp"
