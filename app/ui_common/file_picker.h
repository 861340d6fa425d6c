#pragma once
// The platform's pickers the checkout sheets use: one file under an extension filter, and
// one date within a range. Behind an interface so a test answers instead of a native dialog.
// A time of day is picked by a plain function; the screens that ask for one take it as a
// replaceable member.

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <QtCore/QTime>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QWidget;

namespace kelvra {

// What the picker gives: the name and path; the size as the file system reports it, so a
// caller can refuse a file before reading it.
struct PickedFile {
    QString path;
    QString name;
    qint64 size = 0;
};

class FilePicker {
public:
    virtual ~FilePicker() = default;
    // None when cancelled. `extensions` without dots ("jpg", "pdf").
    virtual QCoro::Task<std::optional<PickedFile>> pickFile(QWidget *parent, QString title,
                                                            QStringList extensions) = 0;
    // Several files at once when `allowMultiple`, in the dialog's order; empty when cancelled.
    // By default one file through pickFile.
    virtual QCoro::Task<QList<PickedFile>> pickFiles(QWidget *parent, QString title,
                                                     QStringList extensions, bool allowMultiple);
    virtual QCoro::Task<std::optional<QDate>> pickDate(QWidget *parent, QDate initial, QDate first,
                                                       QDate last) = 0;
};

// The platform's own dialogs, opened without a nested event loop.
std::shared_ptr<FilePicker> platformFilePicker();
// Tests put theirs here; null restores the platform's.
void setFilePickerForTests(std::shared_ptr<FilePicker> picker);
FilePicker &filePicker();

// Hours and minutes in a small dialog (`objectName` names it for tests); none when dismissed
// or when the dialog went with its parent.
QCoro::Task<std::optional<QTime>> pickTimeOfDay(QWidget *parent, QTime initial, QString objectName);

} // namespace kelvra
