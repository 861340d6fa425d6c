#pragma once
// Catches, while it lives, the messages written to one logging category.

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QtGlobal>

namespace kelvra::test {

class LogCapture {
public:
    explicit LogCapture(QByteArray category)
    {
        s_category = std::move(category);
        s_entries = &m_entries;
        m_previous = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture()
    {
        qInstallMessageHandler(m_previous);
        s_entries = nullptr;
    }
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &entries() const { return m_entries; }
    QString all() const { return m_entries.join(QLatin1Char('\n')); }

private:
    static void handle(QtMsgType, const QMessageLogContext &context, const QString &message)
    {
        if (s_entries && QByteArray(context.category) == s_category)
            s_entries->append(message);
    }

    static inline QStringList *s_entries = nullptr;
    static inline QByteArray s_category;
    QStringList m_entries;
    QtMessageHandler m_previous = nullptr;
};

} // namespace kelvra::test
