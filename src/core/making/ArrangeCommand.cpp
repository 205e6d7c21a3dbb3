/*
 * Runs the --arrange command from parsed arguments. It checks the arguments, opens the document,
 * and optionally replaces its making diameter. It then lays out every window with ArrangeWindows
 * and saves the document with its boxes replaced to the output path. Errors go to err, and the
 * arrangement's explanation goes to out on success.
 */
#include "core/making/ArrangeCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/layout/WindowArranger.h"
#include "core/document/PageSetup.h"
#include "core/making/BatchCommand.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QTextStream>

namespace {

const char usage[] = "usage: orbiscribe --arrange FILE.vol --output NEW.vol [--spoke one|spread] [--diameter LENGTH]";

struct ArrangeRequest
{
    QString file;
    QString output;
    QString spoke;
    QString diameter;
};

} // namespace

QList<QCommandLineOption> ArrangeOptions()
{
    return {
        QCommandLineOption(QStringLiteral("output"), QString(), QStringLiteral("NEW.vol")),
        QCommandLineOption(QStringLiteral("spoke"), QString(), QStringLiteral("one|spread")),
        QCommandLineOption(QStringLiteral("diameter"), QString(), QStringLiteral("LENGTH")),
    };
}

ExitStatus ArrangeVolvelle(const QCommandLineParser &arguments, QTextStream &out, QTextStream &err)
{
    // The input path is --arrange's own value; GivenValue leaves the other three null when absent,
    // so an absent option differs from an empty one.
    const ArrangeRequest request{arguments.value(QStringLiteral("arrange")), GivenValue(arguments, QStringLiteral("output")),
                                 GivenValue(arguments, QStringLiteral("spoke")),
                                 GivenValue(arguments, QStringLiteral("diameter"))};
    // Stray positional arguments are refused rather than ignored.
    if (request.file.isEmpty() || request.output.isEmpty() || !arguments.positionalArguments().isEmpty()) {
        err << usage << Qt::endl;
        return ExitStatus::UsageMistake;
    }
    // An absent --spoke means one; a given but empty value is not null and fails the check below.
    SpokeLayout layout = SpokeLayout::OneSpoke;
    if (request.spoke == QLatin1String("spread")) {
        layout = SpokeLayout::Spread;
    } else if (!request.spoke.isNull() && request.spoke != QLatin1String("one")) {
        err << "--spoke must be one or spread, not \"" << request.spoke << "\"." << Qt::endl;
        return ExitStatus::UsageMistake;
    }
    // The same file under two names is a slip; the same name twice is meant.
    const QFileInfo input(request.file);
    const QFileInfo output(request.output);
    // Only different spellings that resolve to one existing file are refused; canonicalFilePath is
    // empty for a missing file, hence the exists test.
    if (request.output != request.file && output.exists()
        && output.canonicalFilePath() == input.canonicalFilePath()) {
        err << "\"" << request.output << "\" is \"" << request.file
            << "\" under another name; give the same path twice to replace it." << Qt::endl;
        return ExitStatus::UsageMistake;
    }

    VolvelleDocument document;
    QString message;
    if (!VolvelleFile::openInto(document, request.file, &message)) {
        err << request.file << ": " << message << Qt::endl;
        return ExitStatus::UsageMistake;
    }
    // The document's own making settings apply unless --diameter gives a length, which replaces
    // the diameter for this arrangement.
    MakingSettings settings = document.pageSetup().making();
    if (!request.diameter.isNull() && !ParseLength(request.diameter, settings.diameter)) {
        err << "The diameter \"" << request.diameter << "\" is not a length such as 180mm, 18cm or 7in." << Qt::endl;
        return ExitStatus::UsageMistake;
    }

    const WindowArrangement arrangement = ArrangeWindows(document, layout, settings);
    // Nothing is written when the windows do not fit; the explanation says what would fit.
    if (!arrangement.fits) {
        err << arrangement.explanation() << Qt::endl;
        return ExitStatus::Problems;
    }
    // Only the boxes change, plus the stored making settings when a diameter was given, so the
    // written file records the diameter the boxes were laid out for.
    DocumentContents contents = document.contents();
    contents.boxes = arrangement.boxes;
    if (!request.diameter.isNull())
        contents.printerInfo = PageSetup(contents.printerInfo).withMaking(settings).text();
    const VolvelleFile::SaveResult saved = VolvelleFile::save(contents, request.output);
    if (saved.status != VolvelleFile::SaveStatus::Saved) {
        err << request.output << ": " << saved.message << Qt::endl;
        return ExitStatus::Problems;
    }
    // On success the explanation goes to out, not err.
    out << arrangement.explanation() << Qt::endl;
    return ExitStatus::Done;
}
