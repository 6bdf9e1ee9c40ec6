// FirmwareForm: the "Firmware update" tab of the system page without its widgets. Load sends a
// firmware HEX file to the gateway ("C_FLM", then one "C_HFL" line per record, each answered "OK",
// 5000 ms per item); write has one controller boot-load it ("C_MSU" or "C_SLU" card MCU).
//
// The file is read once and checked record by record before anything is sent; a bad file is
// refused with a box naming its line, and nothing goes out. A good file, and the boot load, wait
// for the end of another transfer (a box says so): its queue would be replaced half-way.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace halvane {

class ConsoleCore;

class FirmwareForm : public QObject {
    Q_OBJECT
public:
    explicit FirmwareForm(ConsoleCore &core, QObject *parent = nullptr);

    // txtBTLPath.
    QString path() const { return path_; }
    void setPath(const QString &path);

    // cmbBTLMcu: "MASTER" and the 16 slave controllers (filled at start-up).
    QStringList mcuEntries() const { return mcuEntries_; }
    void setMcuEntries(const QStringList &entries);
    int mcuIndex() const { return mcuIndex_; }
    void setMcuIndex(int index);

    // lblUpdateStatus: what the gateway reports while it updates (plain text; never cleared here).
    QString updateStatus() const { return updateStatus_; }
    void setUpdateStatus(const QString &text);

    // "...": the open dialog for "HEX File (*.hex)"; Cancel leaves the path.
    void cmdBTLOpen_Click();
    // "Load": the file through the write queue in a "file" run.
    void cmdBTLLoad_Click();
    // "write": the boot load of the chosen controller, captioned "BootLoad: " and its entry.
    void cmdBTLWrite_Click();

signals:
    void changed();

private:
    ConsoleCore &core_;
    QString path_;
    QStringList mcuEntries_;
    int mcuIndex_ = -1;
    QString updateStatus_;
};

} // namespace halvane
