#include "model/groups.h"

#include "model/gatewaydata.h"
#include "model/homefolder.h"
#include "model/privatefile.h"
#include "model/prompt.h"
#include "model/textrules.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <limits>

namespace halvane {

CmdList GroupList;
CmdList SavedGroupList;

namespace {

// Field offsets within a record.
constexpr int kKindAt = 0;
constexpr int kGroupNoAt = kKindAt + kGroupKindWidth;       // 4
constexpr int kKeyAt = kGroupNoAt + kGroupNoWidth;          // 6
constexpr int kCaptionAt = kKeyAt + kGroupKeyWidth;         // 14
constexpr int kParentAt = kCaptionAt + kGroupCaptionWidth;  // 29
static_assert(kParentAt + kGroupParentWidth == kGroupRecordSize);

// The most records a list can hold (its count is 16-bit).
constexpr qint64 kMaxRecords = std::numeric_limits<std::int16_t>::max();

// One field: at most width characters, one byte each (ISO 8859-1, "?" for a character that has no
// byte there), padded with blanks.
void putField(QByteArray &record, int at, int width, const QString &text)
{
    int out = 0;
    for (qsizetype i = 0; i < text.size() && out < width; ++i, ++out) {
        const QChar c = text.at(i);
        char byte = '?';
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i; // one character outside the BMP: one "?"
        else if (c.unicode() <= 0xFF)
            byte = char(c.unicode());
        record[at + out] = byte;
    }
}

QString field(QByteArrayView record, int at, int width)
{
    if (record.size() <= at)
        return QString(width, QLatin1Char(' '));
    QString s = QString::fromLatin1(record.sliced(at, qMin<qsizetype>(width, record.size() - at)));
    while (s.size() < width)
        s.append(QLatin1Char(' '));
    return s;
}

// The per-gateway files whose damaged tail the operator has been told of (until they are saved).
QSet<QString> &damagedFilesTold()
{
    static QSet<QString> told;
    return told;
}

// Tells the operator, once per file and after the event in progress (the present-ports reply that
// loads the file is still being handled), that the file's tail was damaged.
void tellDamagedTail(const QString &path)
{
    const QString canonical = QFileInfo(path).absoluteFilePath();
    if (damagedFilesTold().contains(canonical))
        return;
    damagedFilesTold().insert(canonical);
    const auto tell = [path] {
        prompts().message({QStringLiteral("The end of the groups file is damaged:") + QStringLiteral("\r\n")
                               + QDir::toNativeSeparators(path) + QStringLiteral("\r\n")
                               + QStringLiteral("The groups it holds were read; the damaged file is kept aside when "
                                                "the groups are next saved."),
                           QStringLiteral("info"), Prompt::Icon::Warning, Prompt::OkOnly, Prompt::Ok});
    };
    if (QCoreApplication *app = QCoreApplication::instance())
        QMetaObject::invokeMethod(app, tell, Qt::QueuedConnection);
    else
        tell();
}

// Copies a damaged file to "<path>.bad-<local time>" (then "-2", "-3", ...), never over another
// file. Returns the copy's name, or an empty text with error set.
QString keepAside(const QString &path, QString *error)
{
    const QString base = path + QStringLiteral(".bad-")
                         + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    for (int n = 1; n < 10000; ++n) {
        const QString candidate = n == 1 ? base : base + u'-' + QString::number(n);
        if (QFileInfo::exists(candidate))
            continue;
        QFile source(path);
        if (source.copy(candidate))
            return candidate;
        if (!QFileInfo::exists(candidate)) {
            *error = source.errorString();
            return QString();
        }
    }
    *error = QStringLiteral("No free name to keep the damaged file aside.");
    return QString();
}

int findKey(const CmdList &list, const QString &key)
{
    const int n = int(qMin<qsizetype>(list.Count, list.Items.size()));
    for (int i = 0; i < n; ++i) {
        if (list.Items.at(i).Key == key)
            return i;
    }
    return -1;
}

void setCount(CmdList &list)
{
    list.Count = static_cast<std::int16_t>(list.Items.size());
}

} // namespace

// ---- text helpers ---------------------------------------------------------------------------------

QString rightBlankTrimmed(const QString &text)
{
    qsizetype to = text.size();
    while (to > 0 && text.at(to - 1) == u' ')
        --to;
    return text.left(to);
}

// ---- records ----------------------------------------------------------------------------------------

QByteArray encodeGroupRecord(const CmdQueueItem &item)
{
    QByteArray record(kGroupRecordSize, ' ');
    putField(record, kKindAt, kGroupKindWidth, text::trimBlanks(item.Kind));
    putField(record, kGroupNoAt, kGroupNoWidth, text::trimBlanks(item.GroupNo));
    putField(record, kKeyAt, kGroupKeyWidth, text::trimBlanks(item.Key));
    putField(record, kCaptionAt, kGroupCaptionWidth, item.Caption);
    putField(record, kParentAt, kGroupParentWidth, text::trimBlanks(item.Parent));
    return record;
}

CmdQueueItem decodeGroupRecord(QByteArrayView record)
{
    CmdQueueItem item;
    item.GroupNo = field(record, kGroupNoAt, kGroupNoWidth);
    item.Key = text::trimBlanks(field(record, kKeyAt, kGroupKeyWidth));
    item.Kind = text::trimBlanks(field(record, kKindAt, kGroupKindWidth));
    // A module that was absent when the file was written may be present now; the tree shows the
    // module's current type whatever the file says.
    if (item.Kind == QLatin1String("ERR"))
        item.Kind = QStringLiteral("GSM");
    item.Parent = rightBlankTrimmed(field(record, kParentAt, kGroupParentWidth));
    item.Caption = rightBlankTrimmed(field(record, kCaptionAt, kGroupCaptionWidth));
    return item;
}

QByteArray encodeGroupsFile(const CmdList &list)
{
    const int n = int(qMin<qsizetype>(list.Count, list.Items.size()));
    QByteArray bytes;
    bytes.reserve(qsizetype(n) * kGroupRecordSize);
    for (int i = 0; i < n; ++i)
        bytes += encodeGroupRecord(list.Items.at(i));
    return bytes;
}

// ---- the file -----------------------------------------------------------------------------------------

QString groupsFilePath()
{
    return home::resolve(GroupsFileName);
}

bool SaveGroupsFile(QString &path)
{
    const bool ownFile = path.isEmpty();
    if (ownFile)
        path = groupsFilePath();

    QString error;
    bool written = false;
    if (path.isEmpty()) {
        error = QStringLiteral("The file name is not valid.");
    } else {
        if (ownFile)
            QDir().mkpath(QFileInfo(path).absolutePath());
        // A damaged per-gateway file is kept aside first: the bytes past its whole records may be
        // all that is left of a group.
        QString aside;
        const QFileInfo old(path);
        const bool damaged = ownFile && old.isFile() && old.size() % kGroupRecordSize != 0;
        if (damaged) {
            QString why;
            aside = keepAside(path, &why);
            if (aside.isEmpty())
                error = QStringLiteral("Can't keep the damaged file aside: ") + why;
        }
        if (!damaged || !aside.isEmpty()) {
            written = writeFileAtomically(path, encodeGroupsFile(GroupList), &error);
            if (!written && !aside.isEmpty())
                QFile::remove(aside); // the damaged file is still in its place
        }
    }

    if (!written) {
        const QString shown = path.isEmpty() ? GroupsFileName : QDir::toNativeSeparators(path);
        prompts().message({QStringLiteral("Can't save the groups to the file:") + QStringLiteral("\r\n") + shown
                               + QStringLiteral("\r\n") + error,
                           QStringLiteral("info"), Prompt::Icon::Critical, Prompt::OkOnly, Prompt::Ok});
        return false;
    }
    damagedFilesTold().remove(QFileInfo(path).absoluteFilePath());
    commitGroupList();
    return true;
}

bool LoadGroupsFile(QString &path, bool commit, GroupsLoadError *why)
{
    GroupsLoadError dummy;
    GroupsLoadError &reason = why ? *why : dummy;
    reason = GroupsLoadError::None;

    const bool ownFile = path.isEmpty();
    if (ownFile)
        path = groupsFilePath();

    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists() || info.isDir()) {
        reason = GroupsLoadError::Missing;
        return false;
    }
    // A FIFO, a socket or a device is no groups file (opening a FIFO would wait for a writer).
    if (!info.isFile()) {
        reason = GroupsLoadError::Unreadable;
        return false;
    }
    // Only the per-gateway file is read when its last record is cut short. One leading UTF-8
    // byte-order mark (3 bytes) is not part of the records.
    const auto refused = [ownFile](qint64 size) {
        return (!ownFile && size % kGroupRecordSize != 0) || size / kGroupRecordSize > kMaxRecords;
    };
    const qint64 size = info.size();
    if (refused(size) && refused(size - 3)) {
        reason = GroupsLoadError::NotWhole;
        return false;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        reason = GroupsLoadError::Unreadable;
        return false;
    }
    QByteArray bytes = file.read(size + 1);
    if (file.error() != QFileDevice::NoError) {
        reason = GroupsLoadError::Unreadable;
        return false;
    }
    bytes.remove(0, text::byteOrderMarkSize(bytes));
    // Three bytes too many without a byte-order mark, or the file changed between the look and
    // the read.
    if (refused(bytes.size())) {
        reason = GroupsLoadError::NotWhole;
        return false;
    }
    if (bytes.size() % kGroupRecordSize != 0) {
        tellDamagedTail(path);
        if (bytes.size() < kGroupRecordSize) {
            reason = GroupsLoadError::NotWhole;
            return false;
        }
        reason = GroupsLoadError::DamagedTail;
    }

    CmdList list;
    const qsizetype n = bytes.size() / kGroupRecordSize;
    list.Items.reserve(n);
    for (qsizetype r = 0; r < n; ++r)
        list.Items.push_back(decodeGroupRecord(QByteArrayView(bytes).sliced(r * kGroupRecordSize, kGroupRecordSize)));
    setCount(list);

    GroupList = std::move(list);
    if (commit)
        commitGroupList();
    return true;
}

// ---- operations -----------------------------------------------------------------------------------------

void commitGroupList()
{
    SavedGroupList = GroupList;
}

void revertGroupList()
{
    GroupList = SavedGroupList;
}

void MoveGroupItem(const QString &key, const QString &parentKey, const QString &text)
{
    const int i = findKey(GroupList, key);
    if (i < 0)
        return;
    CmdQueueItem &item = GroupList.Items[i];
    item.Parent = parentKey;
    item.Caption = text;
}

bool RenameGroupItem(const QString &key, const QString &text)
{
    // The file keeps a caption one byte a character: a name it cannot hold is refused, never kept
    // with "?" in its place.
    if (text.isEmpty() || text.size() > kGroupCaptionWidth || !text::beyondLatin1(text).isEmpty())
        return false;
    const int i = findKey(GroupList, key);
    if (i >= 0)
        GroupList.Items[i].Caption = text;
    return true;
}

void DeleteGroupItem(const QString &key)
{
    const int i = findKey(GroupList, key);
    if (i < 0)
        return;
    if (key.contains(QLatin1String("MOD"))) {
        GroupList.Items[i].Parent.clear();
        return;
    }

    GroupList.Items.resize(qMin<qsizetype>(GroupList.Count, GroupList.Items.size()));
    GroupList.Items.removeAt(i);
    setCount(GroupList);
    const QString folder = QStringLiteral("PRT") + key.mid(3, 2);
    for (CmdQueueItem &item : GroupList.Items) {
        if (item.Parent == key || item.Parent == folder)
            item.Parent.clear();
    }
}

QStringList GetChildKeys(const QString &parentKey)
{
    QStringList keys;
    keys.reserve(kChildKeySlots);
    const int n = int(qMin<qsizetype>(SavedGroupList.Count, SavedGroupList.Items.size()));
    for (int i = 0; i < n && keys.size() < kChildKeySlots; ++i) {
        const CmdQueueItem &item = SavedGroupList.Items.at(i);
        if (item.Parent == parentKey)
            keys.append(item.Key);
    }
    while (keys.size() < kChildKeySlots)
        keys.append(QString());
    return keys;
}

// ---- numbers and keys -----------------------------------------------------------------------------------

int nextFreeGroupNumber(const CmdList &list)
{
    bool taken[nodekey::kMaxGroups + 1] = {};
    const int n = int(qMin<qsizetype>(list.Count, list.Items.size()));
    for (int i = 0; i < n; ++i) {
        const double no = text::val(list.Items.at(i).GroupNo);
        if (no >= 1 && no <= nodekey::kMaxGroups && no == int(no))
            taken[int(no)] = true;
    }
    for (int no = 1; no <= nodekey::kMaxGroups; ++no) {
        if (!taken[no])
            return no;
    }
    return 0;
}

QString groupFolderKey(const QString &groupKey)
{
    return QStringLiteral("PRT") + groupKey.mid(3, 2);
}

} // namespace halvane
