/*
 * Builds a job holding copies of a document's contents, backdrop and file path, and optionally the
 * renderer's highlight and current box. Each render call then fills a fresh document and renderer
 * on the calling thread, so drawing reads only the job's copies.
 */
#include "core/render/LayerJob.h"

#include "core/render/LayerRenderer.h"

LayerJob LayerJob::from(const VolvelleDocument &document)
{
    LayerJob job;
    job.contents = document.contents();
    job.backimage = document.backimage();
    job.theFile = document.theFile();
    return job;
}

// Starts from the document-only job and adds the renderer's highlight and the current box.
LayerJob LayerJob::from(const VolvelleDocument &document, const LayerRenderer &renderer, int curbox)
{
    LayerJob job = from(document);
    job.highlight = renderer.highlight();
    job.curbox = curbox;
    return job;
}

void LayerJob::copyInto(VolvelleDocument &copy) const
{
    copy.replaceContents(contents, backimage);
    copy.setTheFile(theFile);
}

namespace {

// A private document and renderer, made on the thread that renders.
template <typename Render>
QImage renderCopy(const LayerJob &job, const std::atomic_bool *cancel, Render render)
{
    VolvelleDocument copy;
    job.copyInto(copy);
    LayerRenderer renderer(copy, job.highlight);
    renderer.setCancelFlag(cancel);
    // The renderer and the document copy both end with this call, so nothing cached in them
    // outlives one drawing.
    return render(renderer);
}

} // namespace

QImage LayerJob::renderFront(int size, const std::atomic_bool *cancel, Face face) const
{
    return renderCopy(*this, cancel,
                      [&](LayerRenderer &renderer) { return renderer.CreateFrontPage(size, false, curbox, face); });
}

QImage LayerJob::renderText(int size, float textScale, const std::atomic_bool *cancel, Face face) const
{
    return renderCopy(*this, cancel, [&](LayerRenderer &renderer) {
        return renderer.CreateTextPage(size, textScale, curbox, face);
    });
}

QImage LayerJob::renderDisc(Disc disc, int size, float textScale, const std::atomic_bool *cancel) const
{
    // Covers are drawn without row copies; every other disc is drawn as text on the disc's face.
    if (IsCover(disc))
        return renderFront(size, cancel, FaceOf(disc));
    return renderText(size, textScale, cancel, FaceOf(disc));
}
