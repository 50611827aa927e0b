#pragma once
// What start-up remembers of the files a full examination found sound, so that the next start
// on the same, unchanged file reads two numbers from its header instead of its whole schema
// (the examination's most costly part). A file is the same while its path, device, inode and
// creation time are; its schema is unchanged while SQLite's schema cookie (which it bumps on
// every change to the schema, and which a restore by copy bumps too) and the user version are.
// The program is the same while its build is: another build may draw another model.
//
// The record lives in the user's cache folder. It is only ever a shortcut: a record that is
// missing, unreadable, damaged or written by another build simply means the full examination.

#include <QString>

#include <optional>

namespace store {

class SqliteFile;

// A file as start-up finds it.
struct FileStamp {
    QString path; // absolute
    quint64 device = 0;
    quint64 inode = 0;
    qint64 bornNs = 0;      // creation time where the file system keeps one, else 0
    qint32 cookie = 0;      // PRAGMA schema_version (bytes 40 to 43 of the header)
    qint32 userVersion = 0; // PRAGMA user_version (bytes 60 to 63)
    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

// The stamp of FILE, opened at PATH: its identity from the file system, its two numbers from
// the header as SQLite sees it (the log included), without reading the schema. Empty when the
// file or a number cannot be read (FILE's errorCode() then says why).
std::optional<FileStamp> stampOf(const QString &path, SqliteFile &file);
// The stamp of the file at PATH from HEADER, its first 100 bytes as read from the file itself:
// the same as SQLite reads while no log holds pages not yet copied into the file (the caller
// makes sure of that). Empty when the file cannot be found or the header is short.
std::optional<FileStamp> stampOf(const QString &path, const QByteArray &header);

class SoundFiles {
public:
    // The record at RECORDFILE; by default the one in the user's cache folder.
    explicit SoundFiles(QString recordFile = defaultRecordFile());

    // Whether a full examination by this build found the file STAMP describes sound, as it is now.
    bool holds(const FileStamp &stamp) const;
    // Notes that a full examination by this build found STAMP's file sound. Quietly does nothing
    // when the record cannot be written (it is a shortcut, never needed).
    void remember(const FileStamp &stamp) const;

    // The record this run uses: the one in the user's cache folder unless useRecordFile() named another.
    static QString defaultRecordFile();
    // Points this run at RECORDFILE (a test's own); empty: the user's again.
    static void useRecordFile(const QString &recordFile);
    // This build's identity (its linker's build id), empty where the program has none: then
    // nothing is remembered.
    static QString buildIdentity();

private:
    QString m_recordFile;
};

} // namespace store
