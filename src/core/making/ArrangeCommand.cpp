#include "core/making/ArrangeCommand.h"

#include "core/document/VolvelleDocument.h"
#include "core/document/VolvelleFile.h"
#include "core/layout/WindowArranger.h"
#include "core/document/PageSetup.h"

#include <QFileInfo>
#include <QTextStream>

namespace {

constexpr int arranged = 0;
constexpr int doesNotFit = 1;
constexpr int unusable = 2;

const char usage[] = "usage: orbiscribe --arrange FILE.vol --output NEW.vol [--spoke one|spread] [--diameter LENGTH]";

struct ArrangeRequest
{
    QString file;
    QString output;
    QString spoke;
    QString diameter;
};

// The option's value, from "--name VALUE" or "--name=VALUE"; false when the
// argument is not that option or is given twice.
bool takeOption(const QStringList &arguments, int &i, const QString &name, QString &value, bool &bad)
{
    const QString &argument = arguments.at(i);
    QString found;
    if (argument == name) {
        if (i + 1 >= arguments.size()) {
            bad = true;
            return true;
        }
        found = arguments.at(++i);
    } else if (argument.startsWith(name + QLatin1Char('='))) {
        found = argument.mid(name.size() + 1);
    } else {
        return false;
    }
    if (!value.isNull())
        bad = true;
    value = found;
    return true;
}

bool parse(const QStringList &arguments, ArrangeRequest &request)
{
    bool bad = false;
    for (int i = 0; i < arguments.size() && !bad; ++i) {
        if (takeOption(arguments, i, QStringLiteral("--arrange"), request.file, bad)
            || takeOption(arguments, i, QStringLiteral("--output"), request.output, bad)
            || takeOption(arguments, i, QStringLiteral("--spoke"), request.spoke, bad)
            || takeOption(arguments, i, QStringLiteral("--diameter"), request.diameter, bad))
            continue;
        bad = true;
    }
    return !bad && !request.file.isEmpty() && !request.output.isEmpty();
}

} // namespace

int ArrangeVolvelle(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    ArrangeRequest request;
    if (!parse(arguments, request)) {
        err << usage << Qt::endl;
        return unusable;
    }
    SpokeLayout layout = SpokeLayout::OneSpoke;
    if (request.spoke == QLatin1String("spread")) {
        layout = SpokeLayout::Spread;
    } else if (!request.spoke.isNull() && request.spoke != QLatin1String("one")) {
        err << "--spoke must be one or spread, not \"" << request.spoke << "\"." << Qt::endl;
        return unusable;
    }
    // The same file under two names is a slip; the same name twice is meant.
    const QFileInfo input(request.file);
    const QFileInfo output(request.output);
    if (request.output != request.file && output.exists()
        && output.canonicalFilePath() == input.canonicalFilePath()) {
        err << "\"" << request.output << "\" is \"" << request.file
            << "\" under another name; give the same path twice to replace it." << Qt::endl;
        return unusable;
    }

    VolvelleDocument document;
    QString message;
    if (!VolvelleFile::openInto(document, request.file, &message)) {
        err << request.file << ": " << message << Qt::endl;
        return unusable;
    }
    MakingSettings settings = document.pageSetup().making();
    if (!request.diameter.isNull() && !ParseLength(request.diameter, settings.diameter)) {
        err << "The diameter \"" << request.diameter << "\" is not a length such as 180mm, 18cm or 7in." << Qt::endl;
        return unusable;
    }

    const WindowArrangement arrangement = ArrangeWindows(document, layout, settings);
    if (!arrangement.fits) {
        err << arrangement.explanation() << Qt::endl;
        return doesNotFit;
    }
    DocumentContents contents = document.contents();
    contents.boxes = arrangement.boxes;
    if (!request.diameter.isNull())
        contents.printerInfo = PageSetup(contents.printerInfo).withMaking(settings).text();
    const VolvelleFile::SaveResult saved = VolvelleFile::save(contents, request.output);
    if (saved.status != VolvelleFile::SaveStatus::Saved) {
        err << request.output << ": " << saved.message << Qt::endl;
        return unusable;
    }
    out << arrangement.explanation() << Qt::endl;
    return arranged;
}
