/*
 * Writes call records out as comma-separated text, as XML or as a whole database copy, and builds
 * the names and escaped texts these need. The two text writers pull rows one at a time from a
 * callback, turn each into UTF-8 bytes and pass them to a shared buffered writer, which remembers
 * its first error and reports it only at the end. The database copy goes through a temporary file
 * in the target's folder and a rename instead. Each of the three returns an ExportResult, so
 * failures reach the caller as a kind and a text.
 */
#include "records/cdrexport.h"

#include "model/privatefile.h"
#include "model/textrules.h"
#include "records/callrecorddb.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryFile>

#include <cstdio>

namespace halvane {

namespace {

const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// OpenError counts as refused access too, so a caller must first rule out other causes of a failed
// open, as the constructor below does for a missing folder.
ExportFailure failureOf(QFileDevice::FileError e)
{
    switch (e) {
    case QFileDevice::PermissionsError:
    case QFileDevice::OpenError:
        return ExportFailure::Access;
    default:
        return ExportFailure::Other;
    }
}

// The export file: written in pieces of about 64 KiB, each written whole or failing with the
// system's reason (writeWhole), and put in place of the old file only when whole.
class ExportFile {
public:
    explicit ExportFile(const QString &path)
    {
        QFileDevice::FileError code = QFileDevice::NoError;
        file_ = openAtomicFile(path, &result_.error, &code);
        if (!file_) {
            // A missing folder is not an access failure.
            const QFileInfo dir(QFileInfo(path).absolutePath());
            result_.failure = dir.isDir() ? failureOf(code) : ExportFailure::Other;
        }
    }
    bool isOpen() const { return file_ != nullptr; }
    const ExportResult &openFailure() const { return result_; }

    // Must not be called unless isOpen(), since a flush dereferences file_. After a failure, bytes
    // are still accepted but dropped at the next flush, so callers need not check each write.
    void write(const QByteArray &bytes)
    {
        pending_ += bytes;
        if (pending_.size() >= kPiece)
            flush();
    }
    // Commits the file; on any failure the old file stays and no part of the new one is left.
    ExportResult finish()
    {
        flush();
        // A failed commit is recorded here first, so the check that follows also cancels in that
        // case.
        if (result_.ok() && !file_->commit()) {
            result_.failure = failureOf(file_->error());
            result_.error = file_->errorString();
        }
        if (!result_.ok())
            file_->cancelWriting();
        return result_;
    }

private:
    static constexpr qsizetype kPiece = 64 * 1024;

    void flush()
    {
        // The ok() test keeps the first error: once a piece has failed, nothing more is written
        // and the reason is not overwritten.
        if (result_.ok() && !writeWhole(*file_, pending_)) {
            result_.failure = failureOf(file_->error());
            result_.error = file_->errorString();
        }
        pending_.clear();
    }

    std::unique_ptr<QSaveFile> file_;
    QByteArray pending_;
    ExportResult result_;
};

bool xmlAllowed(char32_t c)
{
    // The gaps leave out the other control characters, the surrogates D800 to DFFF, and FFFE and
    // FFFF.
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
        || (c >= 0x10000 && c <= 0x10FFFF);
}

} // namespace

QString XmlTagName(QString &caption)
{
    caption = text::trimBlanks(caption);
    QString tag = caption;
    const qsizetype slash = tag.indexOf(u'\\');
    if (slash >= 0)
        tag.remove(slash, 1);
    tag.replace(u' ', u'_');
    return tag;
}

QString csvField(const QString &value)
{
    const bool quote = value.contains(u',') || value.contains(u'"') || value.contains(u'\r') || value.contains(u'\n');
    if (!quote)
        return value;
    QString v = value;
    // Inner quotes are doubled before the outer pair is added, otherwise the outer ones would be
    // doubled too: a"b becomes "a""b".
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString xmlText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    // Going by whole code points keeps a character beyond FFFF in one piece; as two UTF-16 halves
    // it would fail xmlAllowed and become two question marks.
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case U'&': out += QStringLiteral("&amp;"); break;
        case U'<': out += QStringLiteral("&lt;"); break;
        case U'>': out += QStringLiteral("&gt;"); break;
        // An XML parser turns a literal CR into LF on reading, so only the reference brings it
        // back unchanged.
        case U'\r': out += QStringLiteral("&#13;"); break;
        default:
            if (xmlAllowed(c))
                out += QString::fromUcs4(&c, 1);
            else
                out += u'?';
        }
    }
    return out;
}

QString xmlRootName(const QString &serial)
{
    // The fixed prefix lets a serial start with a digit, which an element name may not; without a
    // usable serial the name is just "CDR".
    return QStringLiteral("CDR") + text::serialFilePart(serial).value_or(QString());
}

ExportResult CSVExport(const QString &path, const QStringList &captions, const RowSource &rows, bool header)
{
    ExportFile f(path);
    if (!f.isOpen())
        return f.openFailure();
    QByteArray line;
    auto writeLine = [&](const QStringList &values) {
        line.clear();
        for (const QString &v : values) {
            line += csvField(v).toUtf8();
            line += ',';
        }
        line += kLineEnd;
        line += kLineEnd;
        f.write(line);
    };
    if (header)
        writeLine(captions);
    QStringList row;
    // An empty callback counts as no rows, because calling it would throw. The same list is passed
    // each time without being cleared, so the source has to replace its contents.
    while (rows && rows(row))
        writeLine(row);
    return f.finish();
}

ExportResult XMLExport(const QString &path, const QStringList &captions, const RowSource &rows, const QString &root)
{
    ExportFile f(path);
    if (!f.isOpen())
        return f.openFailure();
    QStringList tags;
    // The loop takes each caption by value because XmlTagName trims its argument in place.
    for (QString caption : captions)
        tags << XmlTagName(caption);
    const QByteArray recordIndent(10, ' ');
    const QByteArray columnIndent(15, ' ');
    const QByteArray rootName = xmlText(root).toUtf8();

    f.write(QByteArrayLiteral("<?xml version=\"1.0\"?>") + kLineEnd);
    f.write('<' + rootName + '>' + kLineEnd);
    QStringList row;
    QByteArray block;
    qint64 n = 0;
    while (rows && rows(row)) {
        ++n;
        const QByteArray number = QByteArray::number(n);
        block.clear();
        block += recordIndent + "<RECORD_" + number + '>' + kLineEnd;
        for (qsizetype c = 0; c < row.size(); ++c) {
            // A row longer than the captions still gets a tag for each value: with two captions,
            // the third value (c = 2) is written as Column_3.
            const QByteArray tag = c < tags.size() ? tags[c].toUtf8() : QByteArray("Column_") + QByteArray::number(c + 1);
            block += columnIndent + '<' + tag + " > " + xmlText(row[c]).toUtf8() + " </" + tag + '>' + kLineEnd;
        }
        block += recordIndent + "</RECORD_" + number + '>' + kLineEnd;
        f.write(block);
    }
    f.write("</" + rootName + '>' + kLineEnd);
    return f.finish();
}

ExportResult copyDatabase(CallRecordDb &db, const QString &path, qint64 *lastId)
{
    ExportResult r;
    if (!isReplaceable(path, &r.error)) {
        r.failure = ExportFailure::Other;
        return r;
    }
    // A symbolic link is followed, as for every other file written: the file it leads to is replaced.
    const QFileInfo target(replacedFile(path));
    if (!QFileInfo(target.absolutePath()).isDir()) {
        r.failure = ExportFailure::Other;
        r.error = QStringLiteral("The folder does not exist.");
        return r;
    }
    // The copy goes to an empty file beside the target and is renamed over it when complete.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    // The part lies in the target's folder because a rename cannot cross file systems. Until
    // auto-removal is switched off, every early return deletes it.
    if (!part.open()) {
        r.failure = failureOf(part.error());
        r.error = part.errorString();
        return r;
    }
    part.close();
    // The copy is written by file name, hence the close before it. lastId is passed on before the
    // rename, so it describes the file at path only if the result is ok.
    if (!db.copyTo(part.fileName(), lastId)) {
        r.failure = ExportFailure::Other;
        r.error = db.lastError();
        return r;
    }
    if (std::rename(QFile::encodeName(part.fileName()).constData(), QFile::encodeName(target.absoluteFilePath()).constData())
        != 0) {
        r.failure = errno == EACCES || errno == EPERM ? ExportFailure::Access : ExportFailure::Other;
        r.error = QString::fromLocal8Bit(std::strerror(errno));
        return r;
    }
    // The rename has used up the temporary name, so the destructor must no longer delete by it.
    part.setAutoRemove(false);
    return r;
}

QString automaticExportName(const QString &folder, const QString &serial, const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
    // For 5 March 2024, 09:07:02 the ending is " (5 - 3-2024 9,7,2)"; without padding, names do
    // not sort by time.
    return folder + QStringLiteral("/CDR_") + text::serialFilePart(serial).value_or(QStringLiteral("NO_ESN")) +
           QStringLiteral(" (%1 - %2-%3 %4,%5,%6)")
               .arg(d.day())
               .arg(d.month())
               .arg(d.year())
               .arg(t.hour())
               .arg(t.minute())
               .arg(t.second());
}

bool sameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    // The canonical path resolves links but is empty for a missing file, which would make any two
    // missing files equal; those are compared by their cleaned absolute path, so /a/b/../x matches
    // /a/x.
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}

} // namespace halvane
