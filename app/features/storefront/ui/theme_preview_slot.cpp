#include "features/storefront/ui/theme_preview_slot.h"

#include "ui_common/plain_label.h"

#include <QtCore/QPointer>
#include <QtWidgets/QLabel>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QWidget>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

ThemePreviewMaker &themePreviewMakerSlot()
{
    static ThemePreviewMaker maker;
    return maker;
}

class ThemePreviewStandIn : public ThemePreview {
public:
    QWidget *pane() override
    {
        if (!m_pane) {
            m_pane = new QWidget;
            m_pane->setObjectName(u"themePreviewPane"_s);
            auto *column = new QVBoxLayout(m_pane);
            QLabel *text = styledPlainLabel(u"Preview unavailable"_s, u"bodyMedium"_s, m_pane);
            text->setObjectName(u"themePreviewUnavailable"_s);
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text, 1);
        }
        return m_pane;
    }
    void refresh() override {}
    bool opensInBrowser() const override { return false; }
    void openInBrowser() override {}

private:
    QPointer<QWidget> m_pane;
};

} // namespace

void setThemePreviewMaker(ThemePreviewMaker maker)
{
    themePreviewMakerSlot() = std::move(maker);
}

std::unique_ptr<ThemePreview> makeThemePreview(ThemePreviewHost host)
{
    if (const ThemePreviewMaker &maker = themePreviewMakerSlot()) {
        if (std::unique_ptr<ThemePreview> made = maker(std::move(host)))
            return made;
    }
    return std::make_unique<ThemePreviewStandIn>();
}

} // namespace kelvra
