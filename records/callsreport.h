// The calls report of page 3 without its widgets: the calls list (a table model over the
// gateway's database) with its filters and sorting, the total, the exports, Clear, the download's
// Start and Stop, and the settings row of the automatic download and export. The page
// (mainwindow/ui/pages_calls.h) shows what this holds and forwards the operator's actions.
//
//     CallsReport report(core, records);
//     report.fieldListClick("Port");       // the value list gets the ports stored
//     report.valueListClick("Port", "7");  // the list shows port 7 only; total() its number
#pragma once

#include "controls/listsorter.h"
#include "records/callstablemodel.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace halvane {

class CallRecords;
class ConsoleCore;

class CallsReport : public QObject {
    Q_OBJECT
public:
    // The settings row of the page.
    struct SettingsRow {
        QString downLimit;   // txtCDRDownLimit: minutes between automatic downloads
        QString recordLimit; // txtCDRRecordLimit: records per automatic export
        QString path;        // txtCDRPath: the export folder
        int format = 0;      // optCDRFormat: 0 "Access" (a database copy), 1 "CSV", 2 "XML"
        bool header = false; // chkCDRIncludeHeader
        bool operator==(const SettingsRow &) const = default;
    };

    CallsReport(ConsoleCore &core, CallRecords &records, QObject *parent = nullptr);

    CallsTableModel &model() { return model_; }
    ListSorter &sorter() { return sorter_; }
    CallRecords &records() { return records_; }
    ConsoleCore &core() { return core_; }

    // lblCDRTotal.
    QString total() const { return total_; }
    // The entries of the value list txtBundleLoading(4).
    QStringList values() const { return values_; }

    // The entries of the field list txtBundleLoading(3), "ALL" first.
    static QStringList fieldChoices();
    // GetCDRField: the column name of a field choice (exact text), or "Exit".
    static QString GetCDRField(const QString &caption);
    // The column of a field choice, or -1.
    static int fieldColumn(const QString &caption);

    // --- list procedures -------------------------------------------------------------------------
    // Every call of the database; the count as text, "" on failure (the list stays as it was).
    QString BuildCDRList();
    // The calls whose column (a field choice) equals value; the count, or "" when the choice
    // names no column (nothing changes) or on failure.
    QString BuildCDRListGroup(const QString &caption, const QString &value);
    // The value list: one blank entry, then the column's distinct values. False (nothing
    // changes) when the choice names no column or the database fails.
    bool GetCDRGROUP(const QString &caption);

    // --- the filter lists ------------------------------------------------------------------------
    // An entry chosen in the field list: "ALL" lists every call, another the column's values.
    void fieldListClick(const QString &text);
    // Typing in the field list: the values of the column once the text is a field choice.
    void fieldListChange(const QString &text);
    // A value chosen: the calls with that value in the chosen column.
    void valueListClick(const QString &field, const QString &value);
    // Typing a value: the same, while the gateway serial is known.
    void valueListChange(const QString &field, const QString &value);

    // --- the page's buttons ------------------------------------------------------------------------
    // cmdCDRExport: 1 "CSV", 2 "Access", 3 "XML", 4 "Refresh", 5 "Clear", 6 "Start", 7 "Stop"
    // (8 "Save Setting" is saveSettings, which needs the row).
    void cmdCDRExport_Click(int index);
    // A click on a column header (1-based): sorted by that column, or the other way round.
    void lsvCallReport_ColumnClick(int column);
    // "Save Setting": checks the row (the path, the minutes, the records), corrects the row in
    // place, stores it in Setting.xml and the program-wide copies and schedules the download.
    void saveSettings(SettingsRow &row);
    // The folder picker: the chosen folder, or nullopt (Cancel).
    std::optional<QString> selectPath(const QString &current);
    // The settings row as the program-wide copies hold it (start-up).
    static SettingsRow currentSettings();

    // --- from outside ------------------------------------------------------------------------------
    // The toolbar's "call" key: the list is filled once per connection, when the serial is known.
    void loadCallsReport();
    // The serial arrived while the page is shown: the list is filled again.
    void refreshCallsReport();

    // The print-out's lines: per row its text, four blanks, then columns 2 to 7 each followed by
    // six blanks.
    QStringList printLines() const;

signals:
    void totalChanged(const QString &text);
    void valuesChanged(const QStringList &values);
    // The export folder changed outside the settings row (the automatic export fell back).
    void pathChanged(const QString &path);

private:
    void setTotal(const QString &text);
    void exportList(int index);

    ConsoleCore &core_;
    CallRecords &records_;
    CallsTableModel model_;
    ListSorter sorter_;
    QString total_;
    QStringList values_;
};

} // namespace halvane
