#include "core/render/BandPainting.h"

#include <QSemaphore>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <atomic>

namespace {

// Pages are split into bands about this high; a cell's text is laid out
// again for each band it reaches, which costs little beside turning it.
constexpr int bandHeight = 512;
constexpr int mostBands = 16;

} // namespace

void PaintInBands(int bands, bool leaveOneThread, const std::function<void(int band)> &paintBand)
{
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int band = next++; band < bands; band = next++)
            paintBand(band);
    };
    QThreadPool *pool = QThreadPool::globalInstance();
    if (!pool || pool->contains(QThread::currentThread())) {
        work();
        return;
    }
    const int workers = std::clamp(QThread::idealThreadCount() - (leaveOneThread ? 1 : 0), 1, bands);
    QSemaphore done;
    int started = 0;
    for (int i = 0; i < workers; ++i) {
        if (pool->tryStart([&work, &done] {
                work();
                done.release();
            }))
            ++started;
    }
    if (started == 0)
        work();
    done.acquire(started);
}

int BandsFor(int size)
{
    return std::clamp(size / bandHeight, 1, mostBands);
}
