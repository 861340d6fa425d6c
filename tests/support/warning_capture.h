#pragma once
// Catches, while it lives, every warning (and worse) Qt or the application logs, whatever its
// category. The offscreen platform's notes about what it cannot do (raise a window, grab the
// keyboard) are left out: they say nothing about the program and do not appear on a desktop.

#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace kelvra::test {

class WarningCapture {
public:
    WarningCapture()
    {
        s_entries = &m_entries;
        m_previous = qInstallMessageHandler(&WarningCapture::handle);
    }
    ~WarningCapture()
    {
        qInstallMessageHandler(m_previous);
        s_entries = nullptr;
    }
    WarningCapture(const WarningCapture &) = delete;
    WarningCapture &operator=(const WarningCapture &) = delete;

    const QStringList &entries() const { return m_entries; }
    QString all() const { return m_entries.join(QLatin1Char('\n')); }
    void clear() { m_entries.clear(); }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &message)
    {
        if (type == QtDebugMsg || type == QtInfoMsg || !s_entries)
            return;
        if (message.startsWith(QLatin1String("This plugin does not support")))
            return;
        const QString category = QString::fromLatin1(context.category ? context.category : "");
        s_entries->append(category + QLatin1String(": ") + message);
    }

    static inline QStringList *s_entries = nullptr;
    QStringList m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace kelvra::test
