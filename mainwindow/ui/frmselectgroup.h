// frmSelectGroup ("Select Group"): the small modal window in which the operator picks the group that
// the marked ports move to. It lists every group of GroupList by caption; "OK" (or a double click)
// answers "PRT" + the group's two digits, "Cancel" an empty text.
//
//     const QString folder = FrmSelectGroup::choose(parentWidget);   // "PRT05", or "" for none
#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTreeWidget;

namespace halvane {

class FrmSelectGroup : public QDialog {
    Q_OBJECT
public:
    explicit FrmSelectGroup(QWidget *parent = nullptr);

    // The answer: the chosen group's member-folder key, or empty.
    QString sGroupName() const { return sGroupName_; }

    QTreeWidget *tree() const { return tvGroups_; }
    QPushButton *okButton() const { return ok_; }
    QPushButton *cancelButton() const { return cancel_; }

    // Shows the window modally and returns its answer; the window is gone afterwards.
    static QString choose(QWidget *parent);

    // "OK": with groups listed and one selected, answers it and closes; with none selected the
    // window stays open; with no groups at all it closes with no answer.
    void cmdOK_Click();
    // "Cancel": no answer.
    void cmdCancel_Click();

private:
    QTreeWidget *tvGroups_ = nullptr;
    QPushButton *ok_ = nullptr;
    QPushButton *cancel_ = nullptr;
    QString sGroupName_;
};

} // namespace halvane
