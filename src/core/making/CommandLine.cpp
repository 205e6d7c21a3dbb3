#include "core/making/CommandLine.h"

#include "core/document/VolvelleFile.h"
#include "core/files/FileStamp.h"
#include "core/files/SafeFiles.h"
#include "core/making/ArrangeCommand.h"
#include "core/making/CheckCommand.h"
#include "core/making/MadeWheel.h"
#include "core/document/PageSetup.h"
#include "core/making/PngEncoder.h"
#include "core/render/LayerRenderer.h"
#include "core/render/FitCheck.h"
#include "core/render/OutputRules.h"
#include "core/render/UnreadPictures.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTextStream>
#include <algorithm>
#include <cstdio>

namespace {


const QString kProgram = QStringLiteral("orbiscribe");

// Thrown by the parsers below and turned into one line on standard error.
struct CommandError
{
    QString message;
};

struct ExportRequest
{
    QString out;
    QString file;
    QString format;
    MadeLayer layer = MadeLayer::Front;
    int size = 0; // 0: the Export Volvelle default
    QString diameter;
    QString page;
    QString grip;
    QString cutLines;
    bool strict = false; // refuse when a cell does not fit
};

QString takeValue(const QStringList &arguments, qsizetype &i)
{
    if (i + 1 >= arguments.size())
        throw CommandError{arguments[i] + QStringLiteral(" needs a value")};
    return arguments[++i];
}

ExportRequest parseExport(const QStringList &arguments)
{
    ExportRequest request;
    bool haveOut = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QLatin1String("--export")) {
            request.out = takeValue(arguments, i);
            haveOut = true;
        } else if (a == QLatin1String("--layer")) {
            const QString layer = takeValue(arguments, i);
            if (layer == QLatin1String("front"))
                request.layer = MadeLayer::Front;
            else if (layer == QLatin1String("text"))
                request.layer = MadeLayer::Text;
            else if (layer == QLatin1String("sheet"))
                request.layer = MadeLayer::Sheet;
            else
                throw CommandError{QStringLiteral("--layer must be front, text or sheet, not \"%1\"").arg(layer)};
        } else if (a == QLatin1String("--size")) {
            const QString size = takeValue(arguments, i);
            bool ok = false;
            request.size = size.toInt(&ok);
            if (!ok || request.size < SmallestPng || request.size > LargestPng)
                throw CommandError{QStringLiteral("--size must be a whole number of pixels from %1 to %2, not \"%3\"")
                                       .arg(SmallestPng)
                                       .arg(LargestPng)
                                       .arg(size)};
        } else if (a == QLatin1String("--diameter")) {
            request.diameter = takeValue(arguments, i);
        } else if (a == QLatin1String("--page")) {
            request.page = takeValue(arguments, i);
        } else if (a == QLatin1String("--grip")) {
            request.grip = takeValue(arguments, i);
        } else if (a == QLatin1String("--cut-lines")) {
            request.cutLines = takeValue(arguments, i);
        } else if (a == QLatin1String("--strict")) {
            request.strict = true;
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            throw CommandError{QStringLiteral("unknown option %1 (see orbiscribe --help)").arg(a)};
        } else if (request.file.isEmpty()) {
            request.file = a;
        } else {
            throw CommandError{QStringLiteral("--export takes one document, but both \"%1\" and \"%2\" were given")
                                   .arg(request.file, a)};
        }
    }
    if (!haveOut || request.out.isEmpty())
        throw CommandError{QStringLiteral("--export needs the name of the file to write")};
    if (request.file.isEmpty())
        throw CommandError{QStringLiteral("--export needs a document to export (FILE.vol)")};
    request.format = QFileInfo(request.out).suffix().toLower();
    if (request.format == QLatin1String("jpeg"))
        request.format = QStringLiteral("jpg");
    static const QStringList formats = {QStringLiteral("svg"), QStringLiteral("pdf"), QStringLiteral("png"),
                                        QStringLiteral("jpg")};
    if (!formats.contains(request.format))
        throw CommandError{QStringLiteral("cannot tell the format of \"%1\": use .svg, .pdf, .png or .jpg").arg(request.out)};
    if (request.format == QLatin1String("jpg") && request.size > LargestImageSize)
        throw CommandError{QStringLiteral("a JPEG is at most %1 pixels; use .png for larger pictures").arg(LargestImageSize)};
    return request;
}

// The page named on the command line: a known name in any case, or
// WIDTHxHEIGHTmm.
void applyPage(const QString &name, MakingSettings &settings)
{
    for (const QString &known : MakingPageNames()) {
        if (IsKnownPageName(known) && known.compare(name, Qt::CaseInsensitive) == 0) {
            settings.pageName = known;
            return;
        }
    }
    static const QRegularExpression custom(QStringLiteral("^([0-9]*\\.?[0-9]+)x([0-9]*\\.?[0-9]+)mm$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = custom.match(name);
    const double w = match.captured(1).toDouble(), h = match.captured(2).toDouble();
    if (match.hasMatch() && (!IsValidPageSide(w) || !IsValidPageSide(h)))
        throw CommandError{QStringLiteral("--page WIDTHxHEIGHTmm takes sides from %1 to %2 mm, not \"%3\"")
                               .arg(SmallestPageSideMm)
                               .arg(LargestPageSideMm)
                               .arg(name)};
    if (!match.hasMatch()) {
        QStringList names = MakingPageNames();
        names.removeLast();
        throw CommandError{QStringLiteral("--page must be one of %1 or WIDTHxHEIGHTmm, not \"%2\"")
                               .arg(names.join(QStringLiteral(", ")), name)};
    }
    settings.pageName = QStringLiteral("Custom");
    settings.customPageMm = QSizeF(w, h);
}

MadeFormat madeFormatOf(const QString &format)
{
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
    const int size = request.size > 0 ? request.size
                     : png            ? DefaultPng
                                      : std::min(ParseImageSize(InitialImageSizeText(document.backimage())),
                                                 LargestImageSize);
    // A sheet's pictures are pages; a page as tall as a long custom page allows
    // would be gigabytes.
    const int largest = png ? LargestPng : LargestImageSize;
    if (png || request.layer == MadeLayer::Sheet) {
        const QSize pictureSize = wheel.pngSize(request.layer, std::max(size, SmallestPng));
        if (pictureSize.height() > largest)
            throw CommandError{QStringLiteral("the sheet would be a picture of %1 x %2 pixels; pictures are at most %3 "
                                              "pixels on a side (choose a smaller --size or a shorter page)")
                                   .arg(pictureSize.width())
                                   .arg(pictureSize.height())
                                   .arg(largest)};
    }
    if (png) {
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
    LayerRenderer renderer(document, Qt::black);
    const QImage picture = request.layer == MadeLayer::Front
                               ? renderer.CreateFrontPage(size, false, -1)
                               : renderer.CreateTextPage(size, ExportTextScale(size, document.backimage()), -1);
    return {EncodeJpeg(picture)};
}

QString helpText()
{
    QString text = QStringLiteral("Usage: %1 [FILE.vol ...]\n").arg(kProgram);
    for (const BatchCommand &command : CommandLine::commands())
        text += QStringLiteral("       %1 %2\n").arg(kProgram, command.synopsis);
    text += QStringLiteral("\nWith file names only, opens each document in a window.\n\n");
    for (const BatchCommand &command : CommandLine::commands())
        text += QStringLiteral("  %1  %2\n").arg(command.option, -10).arg(command.description);
    text += QStringLiteral(
        "\nExport options:\n"
        "  --layer front|text|sheet  the front disc (default), the text disc, or both on one sheet\n"
        "  --size PIXELS             picture size for .png (32 to 8192, 2048 unless given) and\n"
        "                            .jpg (32 to 2048)\n"
        "  --diameter LENGTH         disc diameter, such as 120mm, 12cm or 4.5in\n"
        "  --page NAME               A4, A3, A5, Letter, Legal, Tabloid, B5, B4 or WIDTHxHEIGHTmm\n"
        "  --grip ring|notches|none  how the wheel is turned: a ring of the text disc around the\n"
        "                            front disc (default), notches in the front disc's rim, or none\n"
        "  --cut-lines laser|scissors  a hairline for a cutter (SVG's default) or a line to cut\n"
        "                            along by hand (the default on paper: PDF, PNG)\n"
        "  --strict                  write nothing, status 1, when a cell does not fit its window\n"
        "The format follows OUT's extension: .svg, .pdf, .png or .jpg. A picture of a\n"
        "sheet of several pages is one file a page: OUT-1.png, OUT-2.png, ... Given\n"
        "options override the document's own making settings.\n\n"
        "  -h, --help     show this help and exit\n"
        "  --version      show the version and exit\n");
    return text;
}

} // namespace

QStringList PageFileNames(const QString &path, int pages)
{
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    const QString stem = suffix.isEmpty() ? path : path.left(path.size() - suffix.size() - 1);
    QStringList names;
    for (int page = 1; page <= pages; ++page)
        names << stem + QLatin1Char('-') + QString::number(page) + (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
    return names;
}

int RunExportCommand(const QStringList &arguments, QTextStream &, QTextStream &err)
{
    try {
        const ExportRequest request = parseExport(arguments);
        // By any name (a link, another spelling): writing it would replace the document.
        if (IsSameFile(request.out, request.file))
            throw CommandError{QStringLiteral("\"%1\" is the document itself; choose another output file")
                                   .arg(request.out)};
        VolvelleDocument document;
        QString message;
        if (!VolvelleFile::openInto(document, request.file, &message))
            throw CommandError{message};

        MakingSettings settings = MakingSettingsFromText(document.printerInfo());
        if (!request.diameter.isNull() && !ParseLength(request.diameter, settings.diameter))
            throw CommandError{QStringLiteral("--diameter needs a length such as 120mm, 12cm or 4.5in, not \"%1\"")
                                   .arg(request.diameter)};
        if (!request.page.isNull())
            applyPage(request.page, settings);

        if (!request.grip.isNull() && !ParseGrip(request.grip, settings.grip))
            throw CommandError{QStringLiteral("--grip must be ring, notches or none, not \"%1\"").arg(request.grip)};
        if (!request.cutLines.isNull() && !ParseCutLines(request.cutLines, settings.cutLines))
            throw CommandError{
                QStringLiteral("--cut-lines must be laser or scissors, not \"%1\"").arg(request.cutLines)};

        MadeWheel wheel(document, settings);
        if (!wheel.fits(request.layer, madeFormatOf(request.format)))
            throw CommandError{wheel.doesNotFitMessage(request.layer)};
        const int misfits = int(CheckFit(document, settings.diameter).size());
        const QString misfitNote = QStringLiteral("%1 at %2 (see orbiscribe --check %3)")
                                       .arg(misfits == 1 ? QStringLiteral("1 cell does not fit its window")
                                                         : QStringLiteral("%1 cells do not fit their windows").arg(misfits),
                                            settings.diameter.text(), request.file);
        if (misfits > 0 && request.strict)
            throw CommandError{misfitNote + QStringLiteral("; nothing written")};

        const std::vector<QByteArray> files = exportFiles(document, request, wheel);
        if (files.empty() || std::any_of(files.begin(), files.end(), [](const QByteArray &b) { return b.isEmpty(); }))
            throw CommandError{QStringLiteral("could not make the %1 output").arg(request.format)};
        const QStringList paths = files.size() == 1 ? QStringList{request.out} : PageFileNames(request.out, int(files.size()));
        for (qsizetype i = 0; i < paths.size(); ++i) {
            const QByteArray &bytes = files[size_t(i)];
            QString whyNot;
            const bool written = WriteFileChecked(paths[i], [&bytes](QIODevice &device) {
                return device.write(bytes) == bytes.size();
            }, &whyNot);
            if (!written) {
                // Whole or not at all: the pages already written go too.
                for (qsizetype j = 0; j < i; ++j)
                    QFile::remove(paths[j]);
                throw CommandError{QStringLiteral("could not write \"%1\": %2").arg(paths[i], whyNot)};
            }
        }
        if (request.layer != MadeLayer::Front) {
            for (const QString &line : DescribeUnreadPictures(FindUnreadPictures(document)))
                err << kProgram << ": picture drawn as \"?\": " << line << '\n';
            err.flush();
        }
        if (misfits > 0) {
            err << kProgram << ": " << misfitNote << '\n';
            err.flush();
        }
        return 0;
    } catch (const CommandError &error) {
        err << kProgram << ": " << error.message << '\n';
        err.flush();
        return 1;
    }
}

const std::vector<BatchCommand> &CommandLine::commands()
{
    static const std::vector<BatchCommand> table = {
        {QStringLiteral("--export"),
         QStringLiteral("--export OUT [--layer front|text|sheet] [--size PIXELS] [--diameter LENGTH] [--page NAME] "
                        "[--grip ring|notches|none] [--cut-lines laser|scissors] [--strict] FILE.vol"),
         QStringLiteral("write the wheel ready to make to OUT and exit"), RunExportCommand},
        {QStringLiteral("--check"), QStringLiteral("--check FILE.vol [--diameter LENGTH]"),
         QStringLiteral("list the cells whose text does not fit its window; status 1 when any"), CheckVolvelle},
        {QStringLiteral("--arrange"),
         QStringLiteral("--arrange FILE.vol --output NEW.vol [--spoke one|spread] [--diameter LENGTH]"),
         QStringLiteral("lay out every window of FILE.vol and write the result to NEW.vol"), ArrangeVolvelle},
    };
    return table;
}

bool CommandLine::isBatch(const QStringList &arguments)
{
    for (const QString &a : arguments) {
        if (a.startsWith(QLatin1String("--")) || a == QLatin1String("-h"))
            return true;
    }
    return false;
}

int CommandLine::run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.contains(QLatin1String("--help")) || arguments.contains(QLatin1String("-h"))) {
        out << helpText();
        out.flush();
        return 0;
    }
    if (arguments.contains(QLatin1String("--version"))) {
        out << kProgram << ' ' << ORBISCRIBE_VERSION << '\n';
        out.flush();
        return 0;
    }
    for (const QString &a : arguments) {
        for (const BatchCommand &command : commands()) {
            if (a == command.option)
                return command.run(arguments, out, err);
        }
    }
    const QString first = *std::find_if(arguments.begin(), arguments.end(), [](const QString &a) {
        return a.startsWith(QLatin1String("--"));
    });
    err << kProgram << ": unknown option " << first << " (see orbiscribe --help)\n";
    err.flush();
    return 2;
}

int CommandLine::main(int argc, char **argv)
{
    // No display is needed or used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries our one-line errors only, not Qt's notes about
    // the environment (such as a missing runtime folder).
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            fprintf(stderr, "%s\n", qPrintable(message));
    });
    QGuiApplication application(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Orbiscribe"));
    QStringList arguments = QGuiApplication::arguments();
    arguments.removeFirst();
    QTextStream out(stdout);
    QTextStream err(stderr);
    return run(arguments, out, err);
}
