#pragma once
// A stand-in for the preview's web view: a plain label that keeps, in the test's list, every
// address it was asked to load, and answers every page script with nothing.

#include "features/storefront/ui/theme_preview_surface.h"

#include <QtCore/QStringList>
#include <QtCore/QUrl>
#include <QtCore/QVariant>
#include <QtWidgets/QLabel>

#include <functional>

namespace kelvra::test {

class RecordingPreviewSurface : public ThemePreviewSurface {
public:
    // `loads` outlives the surface.
    RecordingPreviewSurface(QWidget *parent, QStringList &loads)
        : m_widget(new QLabel(QStringLiteral("storefront"), parent))
        , m_loads(loads)
    {}
    ~RecordingPreviewSurface() override { delete m_widget; }
    QWidget *widget() override { return m_widget; }
    void load(const QUrl &url) override
    {
        m_url = url;
        m_loads << url.toString();
    }
    QUrl url() const override { return m_url; }
    void runPageScript(const QString &, std::function<void(QVariant)> done) override
    {
        done(QVariant());
    }

private:
    QWidget *m_widget;
    QStringList &m_loads;
    QUrl m_url;
};

} // namespace kelvra::test
