#pragma once

#include "core/document/VolvelleDocument.h"
#include "ui/prompts/Prompts.h"

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QPair>
#include <QPrinter>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>
#include <functional>

class QPrinter;

// Answers the output commands' questions from a script and records what
// they asked, so the real dialogs can be driven without a person.
class ScriptedOutputPrompts : public Prompts
{
public:
    QStringList messages;

    QStringList saveAnswers; // taken one per save dialog; "" once they run out
    QList<QPair<QString, QString>> saveRequests; // type name, default name

    QStringList openAnswers;
    QList<QStringList> openRequests;

    // Stand-ins for the print and page setup dialogs: may change the printer
    // and return whether the person confirmed.
    std::function<bool(QPrinter &)> printDialog = [](QPrinter &) { return false; };
    std::function<bool(QPrinter &)> pageSetupDialog = [](QPrinter &) { return false; };
    int printDialogs = 0;
    int pageSetupDialogs = 0;

    void showMessage(QWidget *, const QString &text) override { messages << text; }
    QString askYesOrNo(QWidget *, const QString &) override { return QStringLiteral("Cancel"); }
    QString askFor(QWidget *, const QString &) override { return QString(); }

    QString chooseOpenFile(QWidget *, const QStringList &typeNames) override
    {
        openRequests << typeNames;
        return openAnswers.isEmpty() ? QString() : openAnswers.takeFirst();
    }
    QString chooseSaveFile(QWidget *, const QString &typeName, const QString &defaultName) override
    {
        saveRequests << qMakePair(typeName, defaultName);
        return saveAnswers.isEmpty() ? QString() : saveAnswers.takeFirst();
    }

    bool runPrintDialog(QWidget *, QPrinter &printer) override
    {
        ++printDialogs;
        return printDialog(printer);
    }
    bool runPageSetupDialog(QWidget *, QPrinter &printer) override
    {
        ++pageSetupDialogs;
        return pageSetupDialog(printer);
    }

    int execDialog(QDialog &) override { return QDialog::Rejected; }
};

// What a print dialog answers when the person prints to a PDF file.
inline void PrintToPdf(QPrinter &printer, const QString &path)
{
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
}

// Three rows of wide text in the first box, so that a wrong text scale or a
// wrong layer shows as whole letters in the wrong place.
inline void fillWithText(VolvelleDocument &document)
{
    Box box = Box::newBox();
    box.boxtextfont = QStringLiteral("DejaVu Sans");
    box.boxtextsize = 12;
    document.setBox(0, box);
    const QStringList texts = {QStringLiteral("WWWWMMMM"), QStringLiteral("MMMMWWWW"), QStringLiteral("HHHHHHHH")};
    for (int row = 0; row < texts.size(); ++row) {
        if (row >= document.rows())
            document.insertEmptyRow(document.rows());
        document.setCell(row, 0, texts[row]);
    }
}

// Pixels whose grey levels differ clearly; JPEG compression stays far below
// that, a letter drawn in another place or size does not. -1 for other sizes.
inline int clearlyDifferentPixels(const QImage &a, const QImage &b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int count = 0;
    for (int y = 0; y < ga.height(); ++y) {
        const uchar *la = ga.constScanLine(y);
        const uchar *lb = gb.constScanLine(y);
        for (int x = 0; x < ga.width(); ++x)
            count += qAbs(int(la[x]) - int(lb[x])) > 96;
    }
    return count;
}

// A double-sided wheel: fillWithText's window on the front and a second,
// wider window with other text on the back, so that each face's layers
// differ clearly from the other's.
inline void fillDoubleSided(VolvelleDocument &document)
{
    fillWithText(document);
    DocumentContents contents = document.contents();
    Box back = contents.boxes.front();
    back.boxx = -0.2f;
    back.boxy = 0.35f;
    back.boxdx = 0.6f;
    back.boxdy = 0.15f;
    back.face = Face::Back;
    contents.boxes.push_back(back);
    contents.headings.append(QStringLiteral("Back"));
    const QStringList texts = {QStringLiteral("####@@@@"), QStringLiteral("@@@@####"), QStringLiteral("%%%%%%%%")};
    for (int row = 0; row < int(contents.rows.size()); ++row) {
        while (contents.rows[size_t(row)].size() < 1)
            contents.rows[size_t(row)].append(QString());
        contents.rows[size_t(row)].append(texts.value(row));
    }
    document.replaceContents(contents, QImage());
}

// A wheel whose text takes long to draw: many rows of text in a large box.
inline void fillWithManyRows(VolvelleDocument &document)
{
    for (int r = 1; r < 20000; ++r)
        document.insertEmptyRow(r);
    for (int r = 0; r < document.rows(); ++r)
        document.setCell(r, 0, QStringLiteral("row %1").arg(r));
    Box wide = document.box(0);
    wide.boxdx = 0.5f;
    wide.boxdy = 0.3f;
    document.setBox(0, wide);
}

// Presses Cancel in the progress window as soon as it shows.
class CancelWhenProgressShows
{
public:
    CancelWhenProgressShows()
    {
        QObject::connect(&watch_, &QTimer::timeout, [this] {
            for (QWidget *w : QApplication::topLevelWidgets()) {
                auto *progress = qobject_cast<QProgressDialog *>(w);
                if (!progress || !progress->isVisible() || pressed)
                    continue;
                if (auto *cancel = progress->findChild<QPushButton *>();
                    cancel && cancel->text() == QStringLiteral("Cancel")) {
                    cancel->click();
                    pressed = true;
                }
            }
        });
        watch_.start(50);
    }

    bool pressed = false;

private:
    QTimer watch_;
};
