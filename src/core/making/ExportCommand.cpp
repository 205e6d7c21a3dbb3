/*
 * Carries out --export. readRequest checks the options and the output name, and ExportVolvelle
 * opens the document and lays the given options over its making settings. It then builds a
 * MadeWheel and checks that it fits. exportFiles makes the bytes of one file, or one file per page
 * for a picture of a sheet, and writeFiles writes all of them or none. Every failure is thrown as
 * a CommandError and caught once, so each becomes one line on `err` with its status. Notes about
 * unread pictures and cells that do not fit come after a successful write and leave the status
 * Done.
 */
#include "core/making/ExportCommand.h"

#include "core/document/VolvelleFile.h"
#include "core/files/FileStamp.h"
#include "core/files/SafeFiles.h"
#include "core/making/BatchCommand.h"
#include "core/making/MadeWheel.h"
#include "core/document/PageSetup.h"
#include "core/making/PageFileNames.h"
#include "core/making/PngEncoder.h"
#include "core/render/FitCheck.h"
#include "core/render/LayerRenderer.h"
#include "core/render/OutputRules.h"
#include "core/render/UnreadPictures.h"

#include <QCommandLineParser>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>

namespace {

const QString kProgram = QStringLiteral("orbiscribe");

// Thrown below and turned into one line on standard error.
struct CommandError
{
    ExitStatus status;
    QString message;
};

CommandError usageMistake(const QString &message)
{
    return {ExitStatus::UsageMistake, message};
}

// For input that is valid but gives nothing to write: exit status 1, not 2.
CommandError nothingWritten(const QString &message)
{
    return {ExitStatus::Problems, message};
}

struct ExportRequest
{
    QString out;
    QString file;
    QString format;
    MadeLayer layer = MadeLayer::Front;
    // readRequest checks a given size, so any value other than 0 lies within the PNG limits.
    int size = 0; // 0: the Export Volvelle default
    // These four stay as text until the document is open, because settingsFor parses them over the
    // document's own settings; a null string means the option was absent.
    QString diameter;
    QString page;
    QString grip;
    QString cutLines;
    bool strict = false; // refuse when a cell does not fit
    bool oneSided = false; // a double-sided wheel's sheet with every piece on one side
};

ExportRequest readRequest(const QCommandLineParser &arguments)
{
    ExportRequest request;
    request.out = arguments.value(QStringLiteral("export"));
    // Without --layer the request keeps its Front default.
    if (arguments.isSet(QStringLiteral("layer"))) {
        const QString layer = arguments.value(QStringLiteral("layer"));
        if (layer == QLatin1String("front"))
            request.layer = MadeLayer::Front;
        else if (layer == QLatin1String("text"))
            request.layer = MadeLayer::Text;
        else if (layer == QLatin1String("sheet"))
            request.layer = MadeLayer::Sheet;
        else if (layer == QLatin1String("back"))
            request.layer = MadeLayer::Back;
        else if (layer == QLatin1String("text-back"))
            request.layer = MadeLayer::TextBack;
        else
            throw usageMistake(
                QStringLiteral("--layer must be front, text, sheet, back or text-back, not \"%1\"").arg(layer));
    }
    if (arguments.isSet(QStringLiteral("size"))) {
        const QString size = arguments.value(QStringLiteral("size"));
        bool ok = false;
        request.size = size.toInt(&ok);
        // The PNG limits apply whatever the format; a JPEG also gets its lower limit further down.
        // "12px", "2.5" and "" all fail toInt.
        if (!ok || request.size < SmallestPng || request.size > LargestPng)
            throw usageMistake(QStringLiteral("--size must be a whole number of pixels from %1 to %2, not \"%3\"")
                                   .arg(SmallestPng)
                                   .arg(LargestPng)
                                   .arg(size));
    }
    request.diameter = GivenValue(arguments, QStringLiteral("diameter"));
    request.page = GivenValue(arguments, QStringLiteral("page"));
    request.grip = GivenValue(arguments, QStringLiteral("grip"));
    request.cutLines = GivenValue(arguments, QStringLiteral("cut-lines"));
    request.strict = arguments.isSet(QStringLiteral("strict"));
    request.oneSided = arguments.isSet(QStringLiteral("one-sided"));

    const QStringList documents = arguments.positionalArguments();
    // Only the first two extra names appear in the message, however many were given.
    if (documents.size() > 1)
        throw usageMistake(QStringLiteral("--export takes one document, but both \"%1\" and \"%2\" were given")
                               .arg(documents[0], documents[1]));
    // With no positional argument, value(0) is an empty string, which the check just below
    // reports.
    request.file = documents.value(0);
    if (request.out.isEmpty())
        throw usageMistake(QStringLiteral("--export needs the name of the file to write"));
    if (request.file.isEmpty())
        throw usageMistake(QStringLiteral("--export needs a document to export (FILE.vol)"));
    // The suffix is lower-cased, so "OUT.PNG" is a png, and "jpeg" is folded into "jpg" before the
    // format check.
    request.format = QFileInfo(request.out).suffix().toLower();
    if (request.format == QLatin1String("jpeg"))
        request.format = QStringLiteral("jpg");
    static const QStringList formats = {QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("png"),
                                        QStringLiteral("jpg")};
    if (!formats.contains(request.format))
        throw usageMistake(
            QStringLiteral("cannot tell the format of \"%1\": use .svg, .pdf, .png or .jpg").arg(request.out));
    // This applies only to a given --size. A JPEG without one gets its size capped in exportFiles.
    if (request.format == QLatin1String("jpg") && request.size > LargestImageSize)
        throw usageMistake(
            QStringLiteral("a JPEG is at most %1 pixels; use .png for larger pictures").arg(LargestImageSize));
    return request;
}

// The page named on the command line: a known name in any case, or
// WIDTHxHEIGHTmm.
void applyPage(const QString &name, MakingSettings &settings)
{
    // The match ignores case, but the stored name keeps the list's own spelling, so "a4" is stored
    // as "A4".
    for (const QString &known : MakingPageNames()) {
        if (IsKnownPageName(known) && known.compare(name, Qt::CaseInsensitive) == 0) {
            settings.pageName = known;
            return;
        }
    }
    // Plain decimals only, with "x" and "mm" in any case: "210x297mm" and "8.5X11MM" match, but
    // "-5x10mm" and "1e2x3mm" do not.
    static const QRegularExpression custom(QStringLiteral("^([0-9]*\\.?[0-9]+)x([0-9]*\\.?[0-9]+)mm$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = custom.match(name);
    // Without a match both numbers read as 0, but they are used only once a match is confirmed
    // below.
    const double w = match.captured(1).toDouble(), h = match.captured(2).toDouble();
    if (match.hasMatch() && (!IsValidPageSide(w) || !IsValidPageSide(h)))
        throw usageMistake(QStringLiteral("--page WIDTHxHEIGHTmm takes sides from %1 to %2 mm, not \"%3\"")
                               .arg(SmallestPageSideMm)
                               .arg(LargestPageSideMm)
                               .arg(name));
    if (!match.hasMatch()) {
        QStringList names = MakingPageNames();
        names.removeLast();
        throw usageMistake(QStringLiteral("--page must be one of %1 or WIDTHxHEIGHTmm, not \"%2\"")
                               .arg(names.join(QStringLiteral(", ")), name));
    }
    // A custom size is stored under the page name "Custom", with its sides in millimetres.
    settings.pageName = QStringLiteral("Custom");
    settings.customPageMm = QSizeF(w, h);
}

// The document's making settings with the given options over them.
MakingSettings settingsFor(const VolvelleDocument &document, const ExportRequest &request)
{
    // The options are checked in this order (diameter, page, grip, cut-lines), and the first bad
    // one is the one reported.
    MakingSettings settings = MakingSettingsFromText(document.printerInfo());
    if (!request.diameter.isNull() && !ParseLength(request.diameter, settings.diameter))
        throw usageMistake(QStringLiteral("--diameter needs a length such as 120mm, 12cm or 4.5in, not \"%1\"")
                               .arg(request.diameter));
    if (!request.page.isNull())
        applyPage(request.page, settings);
    if (!request.grip.isNull() && !ParseGrip(request.grip, settings.grip))
        throw usageMistake(QStringLiteral("--grip must be ring, notches or none, not \"%1\"").arg(request.grip));
    if (!request.cutLines.isNull() && !ParseCutLines(request.cutLines, settings.cutLines))
        throw usageMistake(QStringLiteral("--cut-lines must be laser or scissors, not \"%1\"").arg(request.cutLines));
    return settings;
}

MadeFormat madeFormatOf(const QString &format)
{
    // "jpg" also maps to Png, so the fit check treats both picture formats alike.
    return format == QLatin1String("svg")   ? MadeFormat::Svg
           : format == QLatin1String("pdf") ? MadeFormat::Pdf
                                            : MadeFormat::Png;
}

// The bytes of each file to write: one, or one a page for a picture of a sheet.
std::vector<QByteArray> exportFiles(VolvelleDocument &document, const ExportRequest &request, MadeWheel &wheel)
{
    if (request.format == QLatin1String("svg"))
        return {wheel.svg(request.layer)};
    if (request.format == QLatin1String("pdf"))
        return {wheel.pdf(request.layer)};
    std::vector<QByteArray> files;
    const bool png = request.format == QLatin1String("png");
    // A given --size wins. Otherwise a PNG takes DefaultPng, and a JPEG takes the size set in the
    // document, capped at LargestImageSize.
    const int size = request.size > 0 ? request.size
                     : png            ? DefaultPng
                                      : std::min(ParseImageSize(InitialImageSizeText(document.backimage())),
                                                 LargestImageSize);
    // A sheet's pictures are pages; a page as tall as a long custom page allows
    // would be gigabytes.
    const int largest = png ? LargestPng : LargestImageSize;
    // The size is checked before pngPages renders anything, so a page too tall is refused before
    // its image is made.
    if (png || request.layer == MadeLayer::Sheet) {
        const QSize pictureSize = wheel.pngSize(request.layer, std::max(size, SmallestPng));
        if (pictureSize.height() > largest)
            throw nothingWritten(
                QStringLiteral("the sheet would be a picture of %1 x %2 pixels; pictures are at most %3 "
                               "pixels on a side (choose a smaller --size or a shorter page)")
                    .arg(pictureSize.width())
                    .arg(pictureSize.height())
                    .arg(largest));
    }
    if (png) {
        // Each page is rendered at the same raised size that the check above measured.
        for (const QImage &page : wheel.pngPages(request.layer, std::max(size, SmallestPng)))
            files.push_back(EncodePng(page));
        return files;
    }
    // A JPEG is the picture Export Volvelle writes.
    if (request.layer == MadeLayer::Sheet) {
        for (const QImage &page : wheel.pngPages(request.layer, size))
            files.push_back(EncodeJpeg(page));
        return files;
    }
    // A JPEG of one disc is drawn with LayerRenderer rather than MadeWheel. A layer without a disc
    // would fall back to the front disc, but the sheet has already returned above.
    LayerRenderer renderer(document, Qt::black);
    const Disc disc = MadeDisc(request.layer).value_or(Disc::Front);
    // Covers are drawn as front pages; text discs are drawn as text pages at the scale
    // ExportTextScale gives for this size.
    const QImage picture = IsCover(disc) ? renderer.CreateFrontPage(size, false, -1, FaceOf(disc))
                                         : renderer.CreateTextPage(size, ExportTextScale(size, document.backimage()),
                                                                   -1, FaceOf(disc));
    return {EncodeJpeg(picture)};
}

// Whole or not at all: when one page cannot be written, the pages already
// written go too.
void writeFiles(const QStringList &paths, const std::vector<QByteArray> &files)
{
    // The caller builds one path for each buffer, so files[i] always exists for paths[i].
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QByteArray &bytes = files[size_t(i)];
        QString whyNot;
        // A write counts only when every byte went out; a short write fails as well.
        const bool written = WriteFileChecked(paths[i], [&bytes](QIODevice &device) {
            return device.write(bytes) == bytes.size();
        }, &whyNot);
        if (!written) {
            // Only the earlier pages are removed here; what happens to the failed page is left to
            // WriteFileChecked.
            for (qsizetype j = 0; j < i; ++j)
                QFile::remove(paths[j]);
            throw nothingWritten(QStringLiteral("could not write \"%1\": %2").arg(paths[i], whyNot));
        }
    }
}

} // namespace

// --strict and --one-sided are flags that take no value; the other six take one.
QList<QCommandLineOption> ExportOptions()
{
    return {
        QCommandLineOption(QStringLiteral("layer"), QString(), QStringLiteral("front|text|sheet|back|text-back")),
        QCommandLineOption(QStringLiteral("size"), QString(), QStringLiteral("PIXELS")),
        QCommandLineOption(QStringLiteral("diameter"), QString(), QStringLiteral("LENGTH")),
        QCommandLineOption(QStringLiteral("page"), QString(), QStringLiteral("NAME")),
        QCommandLineOption(QStringLiteral("grip"), QString(), QStringLiteral("ring|notches|none")),
        QCommandLineOption(QStringLiteral("cut-lines"), QString(), QStringLiteral("laser|scissors")),
        QCommandLineOption(QStringLiteral("strict")),
        QCommandLineOption(QStringLiteral("one-sided")),
    };
}

ExitStatus ExportVolvelle(const QCommandLineParser &arguments, QTextStream &, QTextStream &err)
{
    try {
        const ExportRequest request = readRequest(arguments);
        // By any name (a link, another spelling): writing it would replace the document.
        if (IsSameFile(request.out, request.file))
            throw usageMistake(
                QStringLiteral("\"%1\" is the document itself; choose another output file").arg(request.out));
        VolvelleDocument document;
        QString message;
        if (!VolvelleFile::openInto(document, request.file, &message))
            throw usageMistake(message);
        const std::optional<Disc> disc = MadeDisc(request.layer);
        // The sheet has no single disc and skips this test. A back cover or a text disc's back
        // side needs a double-sided document.
        if (disc && FaceOf(*disc) == Face::Back && !document.isDoubleSided())
            throw usageMistake(QStringLiteral("--layer %1: \"%2\" has no windows on its back face")
                                   .arg(arguments.value(QStringLiteral("layer")), request.file));
        const MakingSettings settings = settingsFor(document, request);

        MadeWheel wheel(document, settings, request.oneSided);
        // The fit is tested for this layer and format before anything is rendered.
        if (!wheel.fits(request.layer, madeFormatOf(request.format)))
            throw nothingWritten(wheel.doesNotFitMessage(request.layer));
        // Misfits are counted at the final diameter, after --diameter has been applied.
        const int misfits = int(CheckFit(document, settings.diameter).size());
        const QString misfitNote = QStringLiteral("%1 at %2 (see orbiscribe --check %3)")
                                       .arg(misfits == 1 ? QStringLiteral("1 cell does not fit its window")
                                                         : QStringLiteral("%1 cells do not fit their windows").arg(misfits),
                                            settings.diameter.text(), request.file);
        // With --strict, any misfit stops the run before rendering, and the status is Problems.
        if (misfits > 0 && request.strict)
            throw nothingWritten(misfitNote + QStringLiteral("; nothing written"));

        const std::vector<QByteArray> files = exportFiles(document, request, wheel);
        // An empty list or any empty buffer means the output could not be made, and nothing is
        // written.
        if (files.empty() || std::any_of(files.begin(), files.end(), [](const QByteArray &b) { return b.isEmpty(); }))
            throw nothingWritten(QStringLiteral("could not make the %1 output").arg(request.format));
        // Several buffers are written to numbered names such as OUT-1.png and OUT-2.png; a single
        // buffer goes to OUT itself.
        writeFiles(files.size() == 1 ? QStringList{request.out} : PageFileNames(request.out, int(files.size())), files);
        // Notes about unread pictures are printed for the sheet and for text discs, but not for
        // covers alone.
        if (!disc || !IsCover(*disc)) {
            for (const QString &line : DescribeUnreadPictures(FindUnreadPictures(document)))
                err << kProgram << ": picture drawn as \"?\": " << line << '\n';
            err.flush();
        }
        // This note is only a warning: the files are written and the status stays Done.
        if (misfits > 0) {
            err << kProgram << ": " << misfitNote << '\n';
            err.flush();
        }
        return ExitStatus::Done;
    } catch (const CommandError &error) {
        err << kProgram << ": " << error.message << '\n';
        err.flush();
        return error.status;
    }
}
