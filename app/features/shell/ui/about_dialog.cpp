#include "features/shell/ui/about_dialog.h"

// Before any header that declares a kelvra::qHash, which would hide Qt's own from it.
#include "data/models/record_fields.h"

#include "features/root/state/app_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/theme/app_theme.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/current_version_provider.h"
#include "ui_common/buttons.h"
#include "ui_common/line_icon.h"
#include "ui_common/plain_label.h"
#include "ui_common/product_mark.h"
#include "ui_common/shell/account_menu.h"
#include "ui_common/shell/account_menu_text.h"
#include "ui_common/theme_applier.h"

#include <QtCore/QVariantAnimation>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QColor upToDateGreen()
{
    return QColor(0x4c, 0xaf, 0x50);
}

// A small turning arc beside "Checking...".
class Spinner : public QWidget {
public:
    explicit Spinner(QWidget *parent)
        : QWidget(parent)
    {
        setFixedSize(16, 16);
        auto *turn = new QVariantAnimation(this);
        turn->setStartValue(0);
        turn->setEndValue(360);
        turn->setDuration(900);
        turn->setLoopCount(-1);
        connect(turn, &QVariantAnimation::valueChanged, this, [this](const QVariant &angle) {
            m_angle = angle.toInt();
            update();
        });
        turn->start();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(palette().color(QPalette::WindowText), 2, Qt::SolidLine, Qt::RoundCap));
        painter.drawArc(QRectF(rect()).adjusted(2, 2, -2, -2), -m_angle * 16, 270 * 16);
    }

private:
    int m_angle = 0;
};

QLabel *logoMark(QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(u"aboutLogo"_s);
    label->setPixmap(productMarkPixmap(48, parent ? parent->devicePixelRatioF() : 1.0));
    label->setFixedSize(48, 48);
    return label;
}

QLabel *namedLabel(const QString &text, const char *name, const char *style, QWidget *parent)
{
    QLabel *label = plainLabel(text, parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setProperty("textStyle", QString::fromUtf8(style));
    label->setWordWrap(true);
    return label;
}

QFrame *notice(const QColor &color, const QString &title, const QString &text, QWidget *parent)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(u"aboutNotice"_s);
    QColor wash = color;
    wash.setAlphaF(0.12);
    frame->setStyleSheet(u"#aboutNotice { background: %1; border: 1px solid %2; "
                         u"border-radius: 8px; }"_s.arg(wash.name(QColor::HexArgb), color.name()));
    auto *layout = new QVBoxLayout(frame);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->setSpacing(4);
    QLabel *heading = namedLabel(title, "aboutNoticeTitle", "titleSmall", frame);
    heading->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(color.name()));
    layout->addWidget(heading);
    layout->addWidget(namedLabel(text, "aboutNoticeText", "bodySmall", frame));
    return frame;
}

} // namespace

AboutDialog::AboutDialog(ProviderContainer &container, QWidget *parent)
    : QDialog(parent)
    , m_container(container)
{
    setObjectName(u"aboutDialog"_s);
    setWindowTitle(u"About"_s);
    setMinimumWidth(380);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(24, 24, 24, 16);
    m_layout->setSpacing(16);

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(12);
    titleRow->addWidget(logoMark(this));
    QLabel *name = plainLabel(u"Kelvra POS"_s, this);
    name->setProperty("textStyle", u"headlineSmall"_s);
    titleRow->addWidget(name, 1);
    m_layout->addLayout(titleRow);

    m_configSubscription = m_container.listen(
        appConfigProvider, [this](const AppConfigState *, const AppConfigState &) { rebuild(); });
    m_versionSubscription = m_container.listen(
        currentVersionProvider,
        [this](const AsyncValue<QString> *, const AsyncValue<QString> &) { rebuild(); });
    rebuild();
}

AboutDialog::~AboutDialog()
{
    m_configSubscription.close();
    m_versionSubscription.close();
}

void AboutDialog::rebuild()
{
    const AppConfigState state = m_container.read(appConfigProvider);
    const AsyncValue<QString> current = m_container.read(currentVersionProvider);
    const QString *known = current.valueOrNull();
    const ColorScheme &colors = appliedTheme().colors();
    const QColor orange = updateHighlightColor();

    // Later: a rebuild can run inside a click on one of the old buttons.
    if (m_body) {
        m_layout->removeWidget(m_body);
        m_body->hide();
        m_body->deleteLater();
    }
    m_check = m_updateNow = m_close = nullptr;
    m_body = new QWidget(this);
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    body->setSpacing(12);

    auto *panel = new QFrame(m_body);
    panel->setObjectName(u"aboutVersionPanel"_s);
    panel->setStyleSheet(u"#aboutVersionPanel { background: %1; border-radius: 8px; }"_s.arg(
        colors.surfaceContainerHighest.name()));
    auto *rows = new QGridLayout(panel);
    rows->setContentsMargins(12, 12, 12, 12);
    rows->addWidget(namedLabel(u"Version"_s, "aboutVersionCaption", "bodyMedium", panel), 0, 0);
    QLabel *version =
        namedLabel(installedVersionText(known ? std::optional<QString>(*known) : std::nullopt,
                                        state.currentVersion),
                   "aboutVersion", "titleSmall", panel);
    version->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rows->addWidget(version, 0, 1);
    if (state.updateAvailable) {
        rows->addWidget(namedLabel(u"Latest Version"_s, "aboutLatestCaption", "bodyMedium", panel),
                        1, 0);
        QLabel *latest = namedLabel(state.latestVersion.value_or(u"Unknown"_s), "aboutLatest",
                                    "titleSmall", panel);
        latest->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        latest->setStyleSheet(u"color: %1; font-weight: bold;"_s.arg(orange.name()));
        rows->addWidget(latest, 1, 1);
    }
    body->addWidget(panel);

    if (state.updateAvailable) {
        body->addWidget(
            notice(orange, u"Update Available"_s, updateNoticeText(state.severity), m_body));
    } else if (state.lastFetched && (state.errorMessage || !state.releaseChecked)) {
        // Nothing was learnt about newer versions, so nothing is claimed about them.
        body->addWidget(notice(colors.error, u"Could not check for updates"_s,
                               u"The latest version could not be looked up. Check the "
                               u"connection and try again."_s,
                               m_body));
    } else if (state.lastFetched) {
        body->addWidget(notice(upToDateGreen(), u"You're up to date!"_s,
                               u"Kelvra POS is running the latest version."_s, m_body));
    }
    if (state.lastFetched) {
        const QDateTime now = m_container.read(clockProvider)->now();
        QLabel *checked = namedLabel(u"Last checked: "_s + formatRelative(*state.lastFetched, now),
                                     "aboutLastChecked", "bodySmall", m_body);
        checked->setProperty("muted", true);
        body->addWidget(checked);
    }

    auto *actions = new QHBoxLayout;
    actions->setSpacing(8);
    auto *checkCell = new QHBoxLayout;
    checkCell->setSpacing(6);
    if (state.isLoading)
        checkCell->addWidget(new Spinner(m_body));
    m_check = makeButton(ButtonKind::text,
                         state.isLoading ? u"Checking..."_s : u"Check for Updates"_s, m_body);
    m_check->setObjectName(u"aboutCheck"_s);
    if (!state.isLoading)
        m_check->setIcon(lineIcon(LineIcon::refresh, colors.primary));
    m_check->setEnabled(!state.isLoading);
    connect(m_check, &QPushButton::clicked, this, [this] {
        m_tasks.start(m_container.notifier(appConfigProvider)->fetchConfig(),
                      u"[AppConfig] check for updates"_s);
    });
    checkCell->addWidget(m_check);
    actions->addLayout(checkCell);
    actions->addStretch(1);
    if (state.updateAvailable) {
        m_updateNow = makeButton(ButtonKind::filled, u"Update Now"_s, m_body);
        m_updateNow->setObjectName(u"aboutUpdateNow"_s);
        m_updateNow->setIcon(lineIcon(LineIcon::download, Qt::white));
        m_updateNow->setStyleSheet(
            u"QPushButton { background: %1; color: white; }"_s.arg(orange.name()));
        connect(m_updateNow, &QPushButton::clicked, this, [this] { done(updateNowResult); });
        actions->addWidget(m_updateNow);
    } else {
        m_close = makeButton(ButtonKind::text, u"Close"_s, m_body);
        m_close->setObjectName(u"aboutClose"_s);
        connect(m_close, &QPushButton::clicked, this, &QDialog::reject);
        actions->addWidget(m_close);
    }
    body->addLayout(actions);
    m_layout->addWidget(m_body);
    // A layout shows a widget added to an open dialog only on a later turn of the loop.
    m_body->show();
    if (isVisible())
        adjustSize(); // the new notice may need more height than the old one
}

QString AboutDialog::labelText(const char *name) const
{
    const auto *label = m_body ? m_body->findChild<QLabel *>(QString::fromUtf8(name)) : nullptr;
    return label ? label->text() : QString();
}

QString AboutDialog::versionText() const
{
    return labelText("aboutVersion");
}

QString AboutDialog::latestVersionText() const
{
    return labelText("aboutLatest");
}

QString AboutDialog::noticeTitle() const
{
    return labelText("aboutNoticeTitle");
}

QString AboutDialog::noticeText() const
{
    return labelText("aboutNoticeText");
}

QString AboutDialog::lastCheckedText() const
{
    return labelText("aboutLastChecked");
}

} // namespace kelvra

#include "moc_about_dialog.cpp"
