#pragma once
// The theme editor's live preview, behind a seam: the editor makes one preview when it opens
// and asks it for its column only once the widest layout shows; the module that builds the
// embedded view puts its maker here when its screens are registered. Without one the column
// says "Preview unavailable" and the browser preview is not offered.

#include <QtCore/QString>

#include <functional>
#include <memory>

class QWidget;

namespace kelvra {

class ProviderContainer;
class ThemeWriteAccess;

// What the preview reads of its editor; valid for the preview's whole life.
struct ThemePreviewHost {
    ProviderContainer *container = nullptr;
    QString themeId;
    QString storefrontUrl;
    // The page type being edited ("home", "product" …).
    std::function<QString()> selectedPage;
    // The editor's write access: a refused preview link asks for step-up through it.
    ThemeWriteAccess *access = nullptr;
    // Shows a failure in the editor's error banner.
    std::function<void(QString)> showError;
};

class ThemePreview {
public:
    virtual ~ThemePreview() = default;
    // The preview column, made on the first call and the same widget after; the editor takes
    // it into its layout and owns it from then on.
    virtual QWidget *pane() = 0;
    // Loads a fresh signed link for the selected page (after each write, a page change).
    virtual void refresh() = 0;
    // Opens a fresh signed link in the browser; false when this preview cannot.
    virtual bool opensInBrowser() const = 0;
    virtual void openInBrowser() = 0;
};

using ThemePreviewMaker = std::function<std::unique_ptr<ThemePreview>(ThemePreviewHost host)>;

// Null puts the stand-in back.
void setThemePreviewMaker(ThemePreviewMaker maker);
// The maker's preview, else the stand-in: a "Preview unavailable" column that opens nothing.
std::unique_ptr<ThemePreview> makeThemePreview(ThemePreviewHost host);

} // namespace kelvra
