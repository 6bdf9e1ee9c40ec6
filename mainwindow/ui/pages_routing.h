// Page 7 (toolbar key "tsl"): the routing tables on five tabs ("Ports / Prefixes", "B-Ch Numbers",
// "Prefixes", "Access to GSM", "Access to E1"). The page shows a RoutingForm
// (mainwindow/routingform.h), which holds every value and runs every action; the widgets here
// only show it and hand the operator's edits, clicks and drops to it.
#pragma once

#include "mainwindow/routingform.h"
#include "mainwindow/ui/pages.h"

#include <QLabel>

#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace halvane {

class ConsoleCore;
class RozoRudeWidget;

// A B-channel label of a port row or of the stock column: a drag source and a drop target.
class TslChannelLabel : public QLabel {
    Q_OBJECT
public:
    static QString mimeType() { return QStringLiteral("application/x-halvane-tsl-label"); }

    TslChannelLabel(RoutingForm::LabelColumn column, int index, QWidget *parent = nullptr);
    RoutingForm::LabelColumn column() const { return column_; }
    int index() const { return index_; }

signals:
    // A label of column `from`, row `sourceIndex`, was dropped here.
    void dropped(RoutingForm::LabelColumn from, int sourceIndex);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void dragEnterEvent(QDragEnterEvent *e) override;
    void dropEvent(QDropEvent *e) override;

private:
    RoutingForm::LabelColumn column_;
    int index_;
    QPoint pressAt_;
    bool pressed_ = false;
};

class RoutingPage : public MainPageBase {
    Q_OBJECT
public:
    explicit RoutingPage(ConsoleCore &core, QWidget *parent = nullptr);
    ~RoutingPage() override;

    RoutingForm &form() { return *form_; }

    // Start-up: the routing grids shaped (InitTslGrids).
    void initGrids();
    // Start-up: the B-channel and port rows laid out (LayoutTslTab).
    void layoutRows();
    // The selected tab, counted from 1.
    int tabIndex() const;
    // The refresh of tab index + 1 (cmdTslGetData_Click).
    void getData(int index);
    // Fills the page from GatewayData.
    void ShowTslSettings();
    // The grids the page keeps of its own are emptied, as at a new connection, and the prefix
    // table and both access lists count as not read: each is read again when its tab is next
    // chosen (the port and B-channel tabs follow GatewayData).
    void forgetTables();
    void selectFirstEntries() override;

    // The parts, for tests.
    QTabWidget *tabs() const { return tabTSLPrtBch_; }
    QPushButton *button(const QString &objectName) const;
    RozoRudeWidget *gridWidget(RoutingView::Grid g) const;
    TslChannelLabel *channelLabel(int i) const { return lblTSLBch_.at(std::size_t(i)); }
    TslChannelLabel *stockLabel(int i) const { return lblTSLStock_.at(std::size_t(i)); }
    QLineEdit *prefixBox(int i) const { return txtTSLPRF_.at(std::size_t(i)); }
    QCheckBox *portBox(int i) const { return chkTSLPort_.at(std::size_t(i)); }
    QLineEdit *waitTimeBox() const { return txtWTP_; }
    QCheckBox *byPrefixBox() const { return chkTSLByPrefix_; }
    QRadioButton *modeOption(int i) const { return optTSLMode_.at(std::size_t(i)); }

private:
    QWidget *buildPortsTab();
    QWidget *buildChannelsTab();
    QWidget *buildPrefixesTab();
    QWidget *buildAccessToGsmTab();
    QWidget *buildAccessToE1Tab();
    QPushButton *addButton(QWidget *parent, const QString &caption, const char *name, std::function<void()> action);
    // A routing grid's view, kept in grids_ at slot.
    RozoRudeWidget *addGrid(RoutingView::Grid slot, RozoRude &grid, const char *name, const QString &gridName,
                            QWidget *parent);
    // A tab's closing row: its Refresh and write buttons at the right.
    QHBoxLayout *refreshWriteRow(QWidget *parent, const char *refreshName, std::function<void()> refresh,
                                 const QString &writeText, const char *writeName, std::function<void()> write);

    void showTab(int tab);
    void showPortRow(int i);
    void showChannelRow(int i);
    void showControls();

    std::unique_ptr<RoutingForm> form_;

    QTabWidget *tabTSLPrtBch_ = nullptr;
    std::array<QCheckBox *, kTslPorts> chkTSLPort_{};
    std::array<QLabel *, kTslPorts> lblTSLPort_{};
    std::array<TslChannelLabel *, kTslPorts> lblTSLBch_{};
    std::array<QLineEdit *, kTslPorts> txtTSLPRF_{};
    std::array<TslChannelLabel *, kTslPorts> lblTSLStock_{};
    QCheckBox *chkTSLAllPort_ = nullptr;
    QCheckBox *chkTSLByPrefix_ = nullptr;
    QCheckBox *chkTSLMNP_ = nullptr;
    std::array<QRadioButton *, 3> optTSLMode_{};
    QLineEdit *txtPRFDigits_ = nullptr;
    QLineEdit *txtWTP_ = nullptr;
    QComboBox *cmbEWS_ = nullptr;
    QComboBox *cmbTSLGRP_ = nullptr;
    QLineEdit *txtTSLGRPCol_ = nullptr;
    QComboBox *cmbTslNumMod_ = nullptr;

    std::array<QCheckBox *, kTslPorts> chkTSLChannel_{};
    std::array<QLabel *, kTslPorts> lblTSLBchNum_{};
    std::array<QLineEdit *, kTslPorts> txtTSLNumber_{};
    QCheckBox *chkTSLAllChannel_ = nullptr;
    std::array<QLineEdit *, 2> txtBCHOutNum_{};

    std::array<QComboBox *, 3> cmbTslAccessE1_{};
    QComboBox *cmbAccessMode_ = nullptr;
    std::array<QCheckBox *, 2> chkNumList_{};

    std::array<RozoRudeWidget *, 5> grids_{};
    QList<QPushButton *> buttons_;
    bool showing_ = false;
};

} // namespace halvane
