// ReadBatch: a window's hold on the shared read queue ReadCmds for one batch of reads. The monitor's
// statistics panel and the statistics window both run their batches through one, so one batch
// cleanly supersedes the other whichever window started it.
//
// The convention: a batch fills ReadCmds with its items and marks the queue's Tag and every item's
// Spare with a token of its own. It holds the queue while the Tag, the count and every item's mark
// are still its own; a read of the main window that rebuilds the queue drops the marks, so the
// batch sees at its next step that the queue is no longer its own and ends without stepping it.
// Taking the queue for a new batch ends the batch that holds it at once (superseded(), raised on
// the holder, whose handler ends its batch: its bar stops and the pauses it took are released),
// before the new batch pauses anything itself.
//
//     ReadBatch batch;
//     connect(&batch, &ReadBatch::superseded, this, [this] { endBatch(QString()); });
//     batch.take({{"R_STR11,1,", "Port 1"}, ...});     // ReadCmds refilled, Index 0
//     ...
//     if (!batch.holds()) endBatch(QString());          // each step
//     batch.release();                                  // every end
#pragma once

#include <QObject>
#include <QString>
#include <QVector>

namespace halvane {

class CoolProgressBar;

class ReadBatch : public QObject {
    Q_OBJECT
public:
    struct Item {
        QString key;
        QString caption;
    };

    explicit ReadBatch(QObject *parent = nullptr);
    // A batch that still holds the queue lets it go (the items stay; nothing steps them).
    ~ReadBatch() override;

    // Ends the batch that holds the queue, if any and not this one (superseded() on it), then
    // empties ReadCmds (Index 0, no awaited pattern) and fills it with the items, marked with a
    // new token of this batch. Throws std::length_error past the queue's 32767 items (nothing is
    // held then).
    void take(const QVector<Item> &items);
    // Whether ReadCmds still carries this batch: its Tag, its count and every item's mark.
    bool holds() const;
    // Whether this batch has taken the queue and not released it (it may have lost it since).
    bool active() const { return !token_.isEmpty(); }
    // This batch's token while it is active (a new one at each take; empty once released): a step
    // that waited on a box compares it to tell its own batch from one started meanwhile.
    const QString &token() const { return token_; }
    // The batch is over: the token forgotten, the Tag cleared when it is still this batch's.
    void release();

    // The batch that holds the queue now (null when none).
    static ReadBatch *holder();

    // The steps a batch takes on ReadCmds:
    // After an answer: false when the answered item was the last one (nothing changes then);
    // else ReadOK is cleared and the next item becomes current with its first attempt counted.
    static bool nextItem();
    // One more period for the unanswered current item: the bar steps back by one item's share,
    // the attempt is counted and ReadOK cleared.
    static void retryItem(CoolProgressBar &bar);

signals:
    // Another batch took the queue: the handler ends this batch at once, without a message.
    void superseded();

private:
    QString token_;
    qsizetype count_ = 0;
};

} // namespace halvane
