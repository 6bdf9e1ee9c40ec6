#include "monitor/readbatch.h"

#include "link/cmdqueue.h"
#include "link/coolprogressbar.h"

#include <QPointer>

#include <algorithm>

namespace halvane {

namespace {

// The batch that took the queue last and has not released it. A batch that goes lets it go.
QPointer<ReadBatch> &currentHolder()
{
    static QPointer<ReadBatch> holder;
    return holder;
}

int nextSerial()
{
    static int serial = 0;
    return ++serial;
}

} // namespace

ReadBatch::ReadBatch(QObject *parent) : QObject(parent) {}

ReadBatch::~ReadBatch()
{
    release();
}

ReadBatch *ReadBatch::holder()
{
    return currentHolder().data();
}

void ReadBatch::take(const QVector<Item> &items)
{
    // The batch in the queue ends first, so whatever it paused is resumed before this batch
    // pauses anything (and its bar no longer steps a queue that is not its own).
    if (ReadBatch *other = currentHolder().data(); other && other != this && other->active())
        emit other->superseded();
    release();

    ReadCmds.clear();
    ReadCmds.Index = 0;
    ReadCmds.Expect.clear();
    const QString token = QStringLiteral("read batch %1").arg(nextSerial());
    for (const Item &i : items)
        ReadCmds.append(i.key, i.caption).Spare = token;
    ReadCmds.Tag = token;
    token_ = token;
    count_ = items.size();
    currentHolder() = this;
}

bool ReadBatch::holds() const
{
    if (token_.isEmpty() || ReadCmds.Tag != token_ || ReadCmds.Count != count_ || ReadCmds.Items.size() < count_)
        return false;
    for (qsizetype i = 0; i < count_; ++i) {
        if (ReadCmds.Items.at(i).Spare != token_)
            return false;
    }
    return true;
}

void ReadBatch::release()
{
    if (!token_.isEmpty() && ReadCmds.Tag == token_)
        ReadCmds.Tag.clear();
    token_.clear();
    count_ = 0;
    if (currentHolder() == this)
        currentHolder() = nullptr;
}

bool ReadBatch::nextItem()
{
    CmdList &q = ReadCmds;
    if (q.Index >= q.last())
        return false;
    ReadOK = kFalse;
    ++q.Index;
    q.current().Tries = 1;
    return true;
}

void ReadBatch::retryItem(CoolProgressBar &bar)
{
    bar.g_PROG_PERCENT = std::int16_t(std::max(0, int(bar.g_PROG_PERCENT) - int(bar.writeStop)));
    bar.SetProgress(bar.g_PROG_PERCENT);
    ++ReadCmds.current().Tries;
    ReadOK = kFalse;
}

} // namespace halvane
