#include "monitor/tonestream.h"

#include <algorithm>
#include <cstring>

namespace halvane {

namespace {

// While no tone waits, a reader gets silence in blocks of this many bytes (about 46 ms).
constexpr qint64 kSilenceBlock = 1024;

} // namespace

ToneStream::ToneStream(QObject *parent) : QIODevice(parent) {}

bool ToneStream::enqueue(const QByteArray &pcm)
{
    if (pcm.isEmpty())
        return true;
    if (queued_ + pcm.size() > kMaxQueuedBytes)
        return false;
    tones_.push_back(pcm);
    queued_ += pcm.size();
    emit readyRead();
    return true;
}

void ToneStream::clear()
{
    tones_.clear();
    head_ = 0;
    queued_ = 0;
}

qint64 ToneStream::bytesAvailable() const
{
    return std::max<qint64>(queued_, kSilenceBlock) + QIODevice::bytesAvailable();
}

qint64 ToneStream::readData(char *data, qint64 maxSize)
{
    // Whole samples only.
    const qint64 want = maxSize & ~qint64(1);
    qint64 done = 0;
    while (done < want && !tones_.empty()) {
        const QByteArray &tone = tones_.front();
        const qint64 take = std::min<qint64>(want - done, tone.size() - head_);
        std::memcpy(data + done, tone.constData() + head_, size_t(take));
        done += take;
        head_ += take;
        queued_ -= take;
        if (head_ == tone.size()) {
            tones_.pop_front();
            head_ = 0;
        }
    }
    // Silence after the last tone keeps the output running.
    if (done < want) {
        std::memset(data + done, 0, size_t(want - done));
        done = want;
    }
    return done;
}

qint64 ToneStream::writeData(const char *, qint64)
{
    return -1;
}

} // namespace halvane
