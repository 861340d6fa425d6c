#include "features/expenses/ui/expense_saving_button.h"

#include "ui_common/progress_ring.h"

#include <QtWidgets/QPushButton>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

void setExpenseButtonSaving(QPushButton *button, bool saving, const QIcon &icon,
                            const QColor &ringColor)
{
    auto *ring = button->findChild<ProgressRing *>(u"expenseSavingRing"_s);
    if (!ring && saving) {
        ring = new ProgressRing(16, 2.0, ringColor, button);
        ring->setObjectName(u"expenseSavingRing"_s);
    }
    button->setIcon(saving ? QIcon() : icon);
    if (!ring)
        return;
    // Where the icon stood, before the centred text.
    const int textWidth = button->fontMetrics().horizontalAdvance(button->text());
    ring->move(std::max(8, (button->width() - textWidth) / 2 - 24), (button->height() - 16) / 2);
    ring->setVisible(saving);
}

} // namespace kelvra
