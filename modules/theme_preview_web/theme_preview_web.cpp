// The live preview's web view: Qt WebEngine, in a module the program loads the first time a
// preview is shown. The page is the store's own storefront, shown read only: a profile that
// keeps nothing, only the preview's origin (the rule the program hands over decides every
// navigation, redirect and request), no other window, no download, no permission, no
// certificate exception, and the click guard run in every document in a world of its own.

#include "features/storefront/ui/theme_preview_surface.h"

#include <QtCore/QObject>
#include <QtCore/QtPlugin>
#include <QtWebEngineCore/QWebEngineCertificateError>
#include <QtWebEngineCore/QWebEngineDownloadRequest>
#include <QtWebEngineCore/QWebEngineFileSystemAccessRequest>
#include <QtWebEngineCore/QWebEngineFullScreenRequest>
#include <QtWebEngineCore/QWebEnginePage>
#include <QtWebEngineCore/QWebEngineProfile>
#include <QtWebEngineCore/QWebEngineRegisterProtocolHandlerRequest>
#include <QtWebEngineCore/QWebEngineScript>
#include <QtWebEngineCore/QWebEngineScriptCollection>
#include <QtWebEngineCore/QWebEngineSettings>
#include <QtWebEngineCore/QWebEngineUrlRequestInterceptor>
#include <QtWebEngineWidgets/QWebEngineView>

#include <functional>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace kelvra {

namespace {

using ThemePreviewWebRule = std::function<bool(const QUrl &)>;

// Every request of the profile: a frame only to where the rule allows, anything else there
// too or inline (data:, blob:). No file:, no other origin.
class ThemePreviewWebRequests : public QWebEngineUrlRequestInterceptor {
public:
    ThemePreviewWebRequests(ThemePreviewWebRule rule, QObject *parent)
        : QWebEngineUrlRequestInterceptor(parent)
        , m_rule(std::move(rule))
    {}

    void interceptRequest(QWebEngineUrlRequestInfo &info) override
    {
        const QUrl url = info.requestUrl();
        const bool frame = info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeMainFrame ||
                           info.resourceType() == QWebEngineUrlRequestInfo::ResourceTypeSubFrame;
        const QString scheme = url.scheme().toLower();
        const bool inlineData = scheme == QLatin1String("data") || scheme == QLatin1String("blob");
        if (!(m_rule(url) || (!frame && inlineData)))
            info.block(true);
    }

private:
    ThemePreviewWebRule m_rule;
};

class ThemePreviewWebPage : public QWebEnginePage {
public:
    ThemePreviewWebPage(QWebEngineProfile *profile, ThemePreviewWebRule rule, QObject *parent)
        : QWebEnginePage(profile, parent)
        , m_rule(std::move(rule))
    {
        setBackgroundColor(Qt::transparent);
        connect(this, &QWebEnginePage::featurePermissionRequested, this,
                [this](const QUrl &origin, Feature feature) {
                    setFeaturePermission(origin, feature, PermissionDeniedByUser);
                });
        connect(this, &QWebEnginePage::fullScreenRequested, this,
                [](QWebEngineFullScreenRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::registerProtocolHandlerRequested, this,
                [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::fileSystemAccessRequested, this,
                [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
        connect(this, &QWebEnginePage::certificateError, this,
                [](const QWebEngineCertificateError &error) {
                    QWebEngineCertificateError refused = error;
                    refused.rejectCertificate();
                });
    }

protected:
    bool acceptNavigationRequest(const QUrl &url, NavigationType, bool) override
    {
        return m_rule(url);
    }
    QWebEnginePage *createWindow(WebWindowType) override { return nullptr; }
    QStringList chooseFiles(FileSelectionMode, const QStringList &, const QStringList &) override
    {
        return {};
    }
    // No dialog over the editor from the page.
    void javaScriptAlert(const QUrl &, const QString &) override {}
    bool javaScriptConfirm(const QUrl &, const QString &) override { return false; }
    bool javaScriptPrompt(const QUrl &, const QString &, const QString &, QString *) override
    {
        return false;
    }
    void javaScriptConsoleMessage(JavaScriptConsoleMessageLevel, const QString &, int,
                                  const QString &) override
    {}

private:
    ThemePreviewWebRule m_rule;
};

class ThemePreviewWebView : public QWebEngineView, public ThemePreviewSurface {
public:
    ThemePreviewWebView(QWidget *parent, ThemePreviewSurfaceSetup setup)
        : QWebEngineView(parent)
    {
        ThemePreviewWebRule rule = setup.allowNavigation;
        if (!rule)
            rule = [](const QUrl &) { return false; };
        // No storage name: off the record, nothing written to disk.
        m_profile = new QWebEngineProfile(this);
        m_profile->setHttpCacheType(QWebEngineProfile::MemoryHttpCache);
        m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
        m_profile->setUrlRequestInterceptor(new ThemePreviewWebRequests(rule, m_profile));
        connect(m_profile, &QWebEngineProfile::downloadRequested, this,
                [](QWebEngineDownloadRequest *download) { download->cancel(); });

        QWebEngineSettings *settings = m_profile->settings();
        settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
        for (const QWebEngineSettings::WebAttribute off :
             {QWebEngineSettings::JavascriptCanOpenWindows,
              QWebEngineSettings::JavascriptCanAccessClipboard,
              QWebEngineSettings::JavascriptCanPaste,
              QWebEngineSettings::LocalContentCanAccessRemoteUrls,
              QWebEngineSettings::LocalContentCanAccessFileUrls, QWebEngineSettings::PluginsEnabled,
              QWebEngineSettings::PdfViewerEnabled, QWebEngineSettings::FullScreenSupportEnabled,
              QWebEngineSettings::ScreenCaptureEnabled,
              QWebEngineSettings::AllowRunningInsecureContent,
              QWebEngineSettings::AllowGeolocationOnInsecureOrigins,
              QWebEngineSettings::AllowWindowActivationFromJavaScript,
              QWebEngineSettings::NavigateOnDropEnabled,
              QWebEngineSettings::HyperlinkAuditingEnabled, QWebEngineSettings::DnsPrefetchEnabled,
              QWebEngineSettings::FocusOnNavigationEnabled})
            settings->setAttribute(off, false);
        settings->setAttribute(QWebEngineSettings::WebRTCPublicInterfacesOnly, true);

        m_page = new ThemePreviewWebPage(m_profile, rule, this);
        QWebEngineScript guard;
        guard.setName(QStringLiteral("kelvra-theme-preview-click-guard"));
        guard.setSourceCode(setup.clickGuardScript);
        guard.setInjectionPoint(QWebEngineScript::DocumentCreation);
        guard.setWorldId(QWebEngineScript::ApplicationWorld);
        guard.setRunsOnSubFrames(true);
        m_page->scripts().insert(guard);
        setPage(m_page);
        setContextMenuPolicy(Qt::NoContextMenu);
        setAcceptDrops(false);
    }

    ~ThemePreviewWebView() override
    {
        // The page before its profile.
        delete m_page;
        m_page = nullptr;
    }

    QWidget *widget() override { return this; }
    void load(const QUrl &url) override { QWebEngineView::load(url); }
    QUrl url() const override { return QWebEngineView::url(); }
    void runPageScript(const QString &script, std::function<void(QVariant)> done) override
    {
        m_page->runJavaScript(script, QWebEngineScript::MainWorld,
                              [done = std::move(done)](const QVariant &result) {
                                  if (done)
                                      done(result);
                              });
    }

private:
    QWebEngineProfile *m_profile = nullptr;
    ThemePreviewWebPage *m_page = nullptr;
};

// Chromium refuses to run as root with its sandbox on, and takes the process with it: as
// root the view starts only when the sandbox was switched off for this run on purpose.
bool themePreviewWebCanStart()
{
#ifdef Q_OS_UNIX
    if (::geteuid() != 0)
        return true;
    return qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX") ||
           qEnvironmentVariable("QTWEBENGINE_CHROMIUM_FLAGS")
               .contains(QLatin1String("--no-sandbox"));
#else
    return true;
#endif
}

} // namespace

class ThemePreviewWebFactory : public QObject, public ThemePreviewSurfaceFactory {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "com.kelvra.pos.ThemePreviewSurfaceFactory/1")
    Q_INTERFACES(kelvra::ThemePreviewSurfaceFactory)

public:
    ThemePreviewSurface *createSurface(QWidget *parent, ThemePreviewSurfaceSetup setup) override
    {
        if (!themePreviewWebCanStart()) {
            qWarning("[ThemePreview] running as root with the web engine's sandbox on: no view");
            return nullptr;
        }
        return new ThemePreviewWebView(parent, std::move(setup));
    }
};

} // namespace kelvra

#include "theme_preview_web.moc"
