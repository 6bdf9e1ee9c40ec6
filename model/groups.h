// The operator's port groups: the working list GroupList that the group editor changes and the
// trees are drawn from, the committed list SavedGroupList that the group writes and the group
// captions follow, the per-gateway groups file, and the operations on the lists.
//
// Both lists are CmdLists of CmdQueueItems using Kind, GroupNo, Key, Caption and Parent:
//
//   item    Kind                     GroupNo        Key                 Caption          Parent
//   group   "GRP"                    "01" to "32"   "GRP" + nn          "Group " + n     empty
//   module  "GSM", "CDM" or "ERR"    empty          "MOD" + card+module "Port " + n      "" or "PRT" + nn
//   SIM     "SIM"                    empty          "SIM" + c + m + s   "SIM " + s       its module key
//
// (after a load, GroupNo of modules and SIMs is two blanks and an "ERR" Kind reads as "GSM").
//
// The groups file is a plain sequence of 37-byte records, no header, one per list item in list
// order. Each field is left-aligned, padded with blanks and one byte per character (ISO 8859-1; a
// character with no byte there is stored as "?"):
//
//   bytes 0-3 Kind, 4-5 GroupNo, 6-13 Key, 14-28 Caption, 29-36 Parent
//
// Everything here runs on the user-interface thread.
#pragma once

#include "model/cmdlist.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

namespace halvane {

// The working list (edited, drawn) and the committed list (written to the gateway's ports).
extern CmdList GroupList;
extern CmdList SavedGroupList;

// ---- The groups file record -------------------------------------------------------------------

inline constexpr int kGroupRecordSize = 37;
inline constexpr int kGroupKindWidth = 4;
inline constexpr int kGroupNoWidth = 2;
inline constexpr int kGroupKeyWidth = 8;
inline constexpr int kGroupCaptionWidth = 15; // also the longest caption the editor accepts
inline constexpr int kGroupParentWidth = 8;
// GetChildKeys always returns this many texts.
inline constexpr int kChildKeySlots = 201;

// The 37 bytes of one list item as the file stores it: Kind, GroupNo, Key and Parent trimmed of
// blanks on both sides, Caption as it is; every field cut to its width and padded with blanks.
QByteArray encodeGroupRecord(const CmdQueueItem &item);
// One list item from a 37-byte record: GroupNo as read (blanks kept), Key and Kind trimmed on both
// sides ("ERR" read as "GSM"), Caption and Parent trimmed on the right. A shorter record reads as
// if padded with blanks.
CmdQueueItem decodeGroupRecord(QByteArrayView record);

// The whole file for a list (Count records).
QByteArray encodeGroupsFile(const CmdList &list);

// ---- The file ---------------------------------------------------------------------------------

// Why LoadGroupsFile read nothing, or read less than the whole file.
enum class GroupsLoadError {
    None,        // the file was read
    Missing,     // no file of that name
    NotWhole,    // not a whole number of records (or more than a list holds): damaged or foreign
    Unreadable,  // it exists but cannot be read
    DamagedTail, // the per-gateway file: its whole records were read, the bytes after them were not
};

// The full name of the per-gateway groups file: the home folder followed by GroupsFileName. Empty
// when that name cannot be placed below the home folder.
QString groupsFilePath();

// Writes GroupList to path (an empty path stands for the per-gateway file and is replaced by its
// full name). The file is replaced only once the new one is completely written; then GroupList is
// committed to SavedGroupList and the result is true. When the file cannot be written the operator
// is told so, the old file and both lists stay as they were, and the result is false.
// A per-gateway file that is not a whole number of records is first copied aside as
// "<name>.bad-YYYYMMDD-HHMMSS" (then "-2", "-3", ...); when that copy cannot be made nothing is
// written and the save fails as above.
bool SaveGroupsFile(QString &path);

// Fills GroupList from the file at path (empty: the per-gateway file, path gets its full name); with
// commit also SavedGroupList. False when nothing was read: the file is missing, is not a whole
// number of records, or cannot be read (why says which); both lists then stay as they were. An
// empty file is read as an empty list. One leading UTF-8 byte-order mark is skipped, not counted as
// part of a record.
// The per-gateway file (empty path) whose end is damaged - a last record cut short - is read up to
// its last whole record (why: DamagedTail; with no whole record, NotWhole and nothing is read),
// and the operator is told once per file, after the current event, that its tail was damaged and
// that it is kept aside when the groups are next saved. A file named by the caller (an import)
// that is not a whole number of records is refused as NotWhole.
bool LoadGroupsFile(QString &path, bool commit, GroupsLoadError *why = nullptr);

// ---- Operations on the lists ------------------------------------------------------------------

// GroupList becomes a copy of SavedGroupList, or the other way round.
void commitGroupList();
void revertGroupList();

// A tree node was just re-parented: the first GroupList item with that key gets the node's new
// parent key and the node's text. No item with that key: nothing changes.
void MoveGroupItem(const QString &key, const QString &parentKey, const QString &text);

// Stores a new caption for the first GroupList item with that key. An empty text, one longer than
// the caption field (15 characters), or one holding a character the file cannot hold (it keeps one
// byte a character, text::beyondLatin1) is refused: false and nothing changes. True also when no
// item has that key.
bool RenameGroupItem(const QString &key, const QString &text);

// A key containing "MOD": the first item with that key leaves its group (Parent emptied). Any other
// key: the first item with that key is removed and every remaining item whose Parent is that key
// or the group's folder ("PRT" + the key's 4th and 5th characters) goes back to the top level. A key
// no item holds changes nothing.
void DeleteGroupItem(const QString &key);

// The keys of the SavedGroupList items whose Parent equals parentKey, in list order, followed by
// empty texts: always 201 texts (keys beyond the 201st are not returned).
QStringList GetChildKeys(const QString &parentKey);

// ---- Group numbers and keys -------------------------------------------------------------------

// The lowest group number 1 to 32 that no item of list holds as its GroupNo (taken by numeric
// value, so blanks hold none); 0 when all 32 are taken.
int nextFreeGroupNumber(const CmdList &list);

// "PRT" + the 4th and 5th characters of a group key: the key of the group's member folder
// ("GRP05" and "PRT05" both give "PRT05").
QString groupFolderKey(const QString &groupKey);
// Blanks (spaces) removed from the right end only (other white space stays).
QString rightBlankTrimmed(const QString &text);

} // namespace halvane
