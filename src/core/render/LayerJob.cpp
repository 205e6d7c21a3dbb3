#include "core/render/LayerJob.h"

#include "core/render/LayerRenderer.h"

LayerJob LayerJob::from(const VolvelleDocument &document, const LayerRenderer &renderer, int curbox)
{
    LayerJob job;
    job.contents = document.contents();
    job.backimage = document.backimage();
    job.theFile = document.theFile();
    job.highlight = renderer.highlight();
    job.curbox = curbox;
    return job;
}

namespace {

// A private document and renderer, made on the thread that renders.
template <typename Render>
QImage renderCopy(const LayerJob &job, const std::atomic_bool *cancel, Render render)
{
    VolvelleDocument copy;
    copy.replaceContents(job.contents, job.backimage);
    copy.setTheFile(job.theFile);
    LayerRenderer renderer(copy, job.highlight);
    renderer.setCancelFlag(cancel);
    return render(renderer);
}

} // namespace

QImage LayerJob::renderFront(int size, const std::atomic_bool *cancel) const
{
    return renderCopy(*this, cancel, [&](LayerRenderer &renderer) { return renderer.CreateFrontPage(size, false, curbox); });
}

QImage LayerJob::renderText(int size, float textScale, const std::atomic_bool *cancel) const
{
    return renderCopy(*this, cancel,
                      [&](LayerRenderer &renderer) { return renderer.CreateTextPage(size, textScale, curbox); });
}
