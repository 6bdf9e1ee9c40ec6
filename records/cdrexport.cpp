#include "records/cdrexport.h"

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

// Why a file cannot be created in its folder: a missing folder is not an access failure.
ExportResult openFailure(const QSaveFile &f, const QString &path)
{
    ExportResult r;
    r.error = f.errorString();
    const QFileInfo dir(QFileInfo(path).absolutePath());
    r.failure = dir.isDir() ? failureOf(f.error()) : ExportFailure::Other;
    return r;
}

ExportResult finish(QSaveFile &f)
{
    if (!f.commit()) {
        ExportResult r;
        r.failure = failureOf(f.error());
        r.error = f.errorString();
        return r;
    }
    return {};
}

bool xmlAllowed(char32_t c)
{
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
    v.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + v + u'"';
}

QString xmlText(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (const char32_t c : value.toUcs4()) {
        switch (c) {
        case U'&': out += QStringLiteral("&amp;"); break;
        case U'<': out += QStringLiteral("&lt;"); break;
        case U'>': out += QStringLiteral("&gt;"); break;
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
    return QStringLiteral("CDR") + text::serialFilePart(serial).value_or(QString());
}

ExportResult CSVExport(const QString &path, const QStringList &captions, const RowSource &rows, bool header)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return openFailure(f, path);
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
    while (rows && rows(row))
        writeLine(row);
    return finish(f);
}

ExportResult XMLExport(const QString &path, const QStringList &captions, const RowSource &rows, const QString &root)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return openFailure(f, path);
    QStringList tags;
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
            const QByteArray tag = c < tags.size() ? tags[c].toUtf8() : QByteArray("Column_") + QByteArray::number(c + 1);
            block += columnIndent + '<' + tag + " > " + xmlText(row[c]).toUtf8() + " </" + tag + '>' + kLineEnd;
        }
        block += recordIndent + "</RECORD_" + number + '>' + kLineEnd;
        f.write(block);
    }
    f.write("</" + rootName + '>' + kLineEnd);
    return finish(f);
}

ExportResult copyDatabase(CallRecordDb &db, const QString &path, qint64 *lastId)
{
    ExportResult r;
    const QFileInfo target(path);
    if (!QFileInfo(target.absolutePath()).isDir()) {
        r.failure = ExportFailure::Other;
        r.error = QStringLiteral("The folder does not exist.");
        return r;
    }
    // The copy goes to an empty file beside the target and is renamed over it when complete.
    QTemporaryFile part(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".XXXXXX"));
    if (!part.open()) {
        r.failure = failureOf(part.error());
        r.error = part.errorString();
        return r;
    }
    part.close();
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
    part.setAutoRemove(false);
    return r;
}

QString automaticExportName(const QString &folder, const QString &serial, const QDateTime &at)
{
    const QDate d = at.date();
    const QTime t = at.time();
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
    const QString ca = fa.exists() ? fa.canonicalFilePath() : QDir::cleanPath(fa.absoluteFilePath());
    const QString cb = fb.exists() ? fb.canonicalFilePath() : QDir::cleanPath(fb.absoluteFilePath());
    return ca == cb;
}

} // namespace halvane
