// The console's home folder, which holds its settings files and the one data folder "Data":
// $HALVANE_HOME when set, else ~/.local/share/halvane. Created when missing.
#pragma once

#include <QString>

#include <optional>

namespace halvane::home {

// The home folder's absolute path (no trailing slash), created when missing.
QString folder();

// The data folder "<home>/Data", created when missing.
QString dataFolder();

// Turns a path as the console names it below its home folder ("\data\groups.grp",
// "/Data/CDR.mdb", "CDR_NO_ESN.db", "Setting.xml") into an absolute path under the home folder.
// Backslashes are separators; a first folder named "data" in any letter case is the one "Data"
// folder. ".." segments are refused: the result is an empty text.
QString resolve(const QString &homeRelative);

// A folder the console cannot keep its files in, and why (the system's words: "Not a directory",
// "Permission denied", "Read-only file system", ...).
struct FolderProblem {
    QString folder;
    QString reason;
};

// Whether the home folder and its "Data" folder exist (they are created when missing) and take a
// new file. nullopt when both do; otherwise the first folder that fails. The check writes and
// removes one empty file, so it holds for every user (root writes into read-only folders too).
std::optional<FolderProblem> checkFolders();

// Overrides the home folder for this process (tests); an empty text returns to the default rule.
void setOverride(const QString &path);

} // namespace halvane::home
