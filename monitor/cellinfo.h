// The cell-information panel of the monitor (picBStat): the serving cell of one GSM port and up to
// six neighbours, six radio fields each, read with "R_CLM" then "R_CLN", each followed by a wait on
// the monitor's bar (mode 0, then mode 1). The operator locks the module to a neighbour's BCCH or
// sets it back to automatic selection.
//
// Cell 6 is the serving cell; cells 0 to 5 the neighbours (0 above, then clockwise). Fields, in
// reply order: MCC, LAC, CI, BSIC, BCCH, RX (the RX level shown in dB).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <array>

namespace halvane {

class ConsoleCore;

class CellInfoPanel : public QObject {
    Q_OBJECT
public:
    static constexpr int kCells = 7;
    static constexpr int kFields = 6;
    static constexpr int kServing = 6;
    enum Field { MCC = 0, LAC, CI, BSIC, BCCH, RX };

    explicit CellInfoPanel(ConsoleCore &core, QObject *parent = nullptr);

    // The field names, in order (arrCellFields) and the captions the panel shows for them.
    static QString fieldName(int field);
    static QString fieldCaption(int field);

    // Back to the state at the window's load: cells empty, read flags cleared, panel closed.
    void reset();

    // Opening for port n (after the port menu's link check): cells emptied, "R_CLM" sent, the
    // panel and the bar shown, the first wait started.
    void open(int port);
    // showCells: one "CLM" or "CLN" record. A key that is not two digits throws.
    void showCells(const QStringList &arrData, const QString &sKey);
    // The ends of the two waits (progressTimeEnd with code 0 or 1).
    void waitEnded(int code);
    // A neighbour selector clicked: "C_CLM" key "," BCCH, then the panel closes.
    void selectNeighbour(int j);
    // "Auto": "C_CLM" key ",0", then the panel closes.
    void cmdAutoCell_Click();
    // "X": the panel and the bar hidden.
    void close();
    // The panel hidden, the bar left to the run that holds it (the status refresh).
    void hidePanel();

    bool isOpen() const { return open_; }
    // The port key of the port shown (the panel's tag).
    QString portKey() const { return tag_; }
    QString value(int cell, int field) const { return values_[std::size_t(cell)][std::size_t(field)]; }
    bool selectorVisible(int j) const { return selectors_[std::size_t(j)]; }
    bool servingRead(int port) const { return servingRead_[std::size_t(port)]; }
    bool listRead(int port) const { return listRead_[std::size_t(port)]; }

signals:
    // The panel was opened or closed, or its cells changed.
    void changed();
    // The panel was opened (for a port): the window centres it and brings it to the front.
    void opened();

private:
    void setValue(int cell, int field, const QString &value);
    void refreshSelectors();
    int tagPort() const;

    ConsoleCore &core_;
    bool open_ = false;
    QString tag_;
    std::array<std::array<QString, kFields>, kCells> values_{};
    std::array<bool, 6> selectors_{};
    std::array<bool, 33> servingRead_{};
    std::array<bool, 33> listRead_{};
};

} // namespace halvane
