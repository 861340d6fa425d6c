#include "ui_common/divider.h"

#include "foundation/theme/app_theme.h"
#include "ui_common/theme_applier.h"

#include <QtWidgets/QFrame>

using namespace Qt::StringLiterals;

namespace kelvra {

QFrame *divider(QWidget *parent, Qt::Orientation orientation)
{
    auto *line = new QFrame(parent);
    line->setFrameShape(QFrame::NoFrame);
    // The style sheet's two divider rules fix the thickness along one axis each.
    const int thickness = appliedTheme().divider().thickness;
    if (orientation == Qt::Horizontal) {
        line->setProperty("divider", true);
        line->setFixedHeight(thickness);
    } else {
        line->setProperty("divider", u"vertical"_s);
        line->setFixedWidth(thickness);
    }
    return line;
}

} // namespace kelvra
