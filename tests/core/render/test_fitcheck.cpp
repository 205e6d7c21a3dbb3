/*
 * Checks whether cell text fits its window at the made wheel size. Each data case builds a
 * one-column, one-row document and runs `CheckFit` over the whole document. It expects
 * `CheckCellFit` on cell (0, 0) to give the same reason, and the same box on the back face to give
 * the same results. Other cases cover picture cells, text sizes outside 1 to 1000 points, and the
 * line count from measuring a long text against one `QTextLayout` of it. They also cover the cell
 * notes that mark cells in the model without modifying the document, and lookup in a `FitReport`
 * by row and column.
 */
#include "core/document/VolvelleDocument.h"
#include "core/render/CellPicture.h"
#include "core/render/FitCheck.h"
#include "support/BoxFixtures.h"

#include <QGuiApplication>
#include <QSignalSpy>
#include <QTextLayout>
#include <QtTest>

// Registering `Box` with the meta-type system lets it be a `QTest` data column read back with
// `QFETCH`.
Q_DECLARE_METATYPE(Box)

namespace {

// One column (box `box`), one row per text.
void fill(VolvelleDocument &document, const Box &box, const QStringList &texts)
{
    // The whole contents are replaced: one heading and one box give one column, and row i holds
    // only `texts[i]`, so a single text always lands at row 0, column 0.
    DocumentContents contents;
    contents.headings = QStringList{QStringLiteral("Day")};
    contents.boxes = {box};
    for (const QString &text : texts)
        contents.rows.push_back(QStringList{text});
    document.replaceContents(contents, QImage());
}

// Only the value is set; every other field of `Length` keeps its default.
Length millimetres(double value)
{
    Length length;
    length.value = value;
    return length;
}

} // namespace

// Whether each cell's text fits its window at the made size, laid out as drawn.
class FitCheckTest : public QObject
{
    Q_OBJECT

private slots:
    void cellsAreJudgedAtTheMadeSize_data()
    {
        QTest::addColumn<Box>("box");
        QTest::addColumn<double>("diameterMm");
        QTest::addColumn<QString>("text");
        // An empty reason means no misfit is expected. Otherwise it is a substring the single
        // misfit's reason must contain, so wording that depends on the font is left unchecked.
        QTest::addColumn<QString>("reason"); // a part of it; empty when the cell fits

        // At 180 mm a box 0.4 x 0.1 of the radius is about 102 x 25 points: one 12-point line.
        const Box wide = makeBox(-0.8f, 0.0f, 0.4f, 0.1f);
        // By the scale given above (90 mm radius is about 255 points per unit), 0.6 of the radius
        // is about 153 points tall: room for several lines.
        const Box tall = makeBox(-0.8f, 0.0f, 0.4f, 0.6f);
        QTest::newRow("short text") << wide << 180.0 << "Monday" << "";
        QTest::newRow("empty cell") << wide << 180.0 << "" << "";
        // Four day names cannot share a 102-point line, so they need more lines than the one that
        // fits. Only the start of the reason is checked, because the total depends on the font.
        QTest::newRow("too many lines") << wide << 180.0 << "Monday Tuesday Wednesday Thursday" << "only 1 of its";
        // A typed line break forces a second line whatever the width, so here the full count of 2
        // is known.
        QTest::newRow("a typed line break") << wide << 180.0 << "Mon\nTue" << "only 1 of its 2 lines";
        // The tall box has room for lines, but a single word cannot be broken at a word boundary.
        // The reason quotes the word between curly quotation marks.
        QTest::newRow("a word wider than the window")
            << tall << 180.0 << "Supercalifragilisticexpialidocious" << "\u201CSupercalifragilisticexpialidocious\u201D";
        // No spaces here: the text fits only if it may wrap between any two characters.
        QTest::newRow("ideographs break between characters")
            << tall << 180.0 << QString::fromUtf8("\u6708\u66dc\u65e5\u706b\u66dc\u65e5\u6c34\u66dc\u65e5\u6728\u66dc\u65e5\u91d1\u66dc\u65e5") << "";
        // The hyphens are the only places the text can wrap at a word boundary, so fitting the
        // width depends on breaking at them.
        QTest::newRow("a hyphen is a place to break") << tall << 180.0 << "Wednesday-Thursday-Friday" << "";
        // At 600 mm the radius is about 850 points per unit, making the wide box about 340 x 85
        // points, enough for three day names.
        QTest::newRow("a larger wheel holds it") << wide << 600.0 << "Monday Tuesday Wednesday" << "";
        // 0.001 of the radius is about a quarter of a point wide, too narrow for even one
        // character.
        QTest::newRow("window too small for text") << makeBox(-0.8f, 0.0f, 0.001f, 0.1f) << 180.0 << "x"
                                                   << "too small";
    }

    void cellsAreJudgedAtTheMadeSize()
    {
        QFETCH(Box, box);
        QFETCH(double, diameterMm);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        VolvelleDocument document;
        fill(document, box, {text});
        // `CheckFit` judges every cell of the document; here there is only one, so it returns at
        // most one misfit.
        const std::vector<MisfitCell> misfits = CheckFit(document, millimetres(diameterMm));
        // The one-cell check, used after an edit, judges as the whole check does.
        QCOMPARE(CheckCellFit(document, millimetres(diameterMm), 0, 0),
                 misfits.empty() ? QString() : misfits.front().reason);
        // A window on the back face is judged alike.
        Box back = box;
        // Only the face differs from the front-face box; the position, size and text stay the
        // same.
        back.face = Face::Back;
        VolvelleDocument onBack;
        fill(onBack, back, {text});
        const std::vector<MisfitCell> backMisfits = CheckFit(onBack, millimetres(diameterMm));
        // The back-face result must match in count and, when there is a misfit, in its reason.
        QCOMPARE(backMisfits.size(), misfits.size());
        if (!misfits.empty())
            QCOMPARE(backMisfits.front().reason, misfits.front().reason);
        if (reason.isEmpty()) {
            // The ternary avoids reading `front()` of an empty vector; on failure the message
            // shows the unexpected reason.
            QVERIFY2(misfits.empty(), misfits.empty() ? "" : qPrintable(misfits.front().reason));
            return;
        }
        // Since `fill` makes exactly one cell, a failing case must report exactly one misfit at
        // row 0, column 0.
        QCOMPARE(int(misfits.size()), 1);
        QCOMPARE(misfits.front().row, 0);
        QCOMPARE(misfits.front().column, 0);
        QVERIFY2(misfits.front().reason.contains(reason), qPrintable(misfits.front().reason));
    }

    // Cells whose box is marked as a picture are never judged for text fit, even when the name is
    // far longer than the tiny window could hold.
    void pictureCellsAlwaysFit()
    {
        VolvelleDocument document;
        Box box = makeBox(-0.8f, 0.0f, 0.1f, 0.05f);
        box.boxpictureflag = true;
        fill(document, box, {QStringLiteral("a/rather/long/picture/name/that/would/never/fit.png")});
        QVERIFY(CheckFit(document, millimetres(180)).empty());
    }

    // The marks the table shows come from the document's notes, which are
    // view state: never saved and never an unsaved change.
    void notesMarkCellsWithoutChangingTheDocument()
    {
        VolvelleDocument document;
        fill(document, makeBox(-0.8f, 0.0f, 0.4f, 0.1f), {QStringLiteral("a"), QStringLiteral("b")});
        // Clearing the flag first makes the last check show that setting notes did not mark the
        // document as changed.
        document.setModified(false);
        // The spy counts `dataChanged` emissions and keeps their arguments, whose third argument
        // is the list of changed roles.
        QSignalSpy changed(&document, &QAbstractItemModel::dataChanged);
        // The point is (column, row), so this note belongs to row 1, column 0, the cell holding
        // "b".
        document.setCellNotes({{QPoint(0, 1), QStringLiteral("Does not fit: too long")}});
        QCOMPARE(changed.size(), 1);
        // The roles emitted must include `DecorationRole`, so a view repaints the marker.
        QVERIFY(changed.first().at(2).value<QList<int>>().contains(Qt::DecorationRole));
        QCOMPARE(document.data(document.index(1, 0), Qt::ToolTipRole).toString(),
                 QStringLiteral("Does not fit: too long"));
        // A noted cell shows a red decoration, and the note text is its tool tip. A cell without a
        // note has no decoration value at all.
        QCOMPARE(document.data(document.index(1, 0), Qt::DecorationRole).value<QColor>(), QColor(Qt::red));
        QVERIFY(!document.data(document.index(0, 0), Qt::DecorationRole).isValid());
        // The display text is untouched by the note.
        QCOMPARE(document.data(document.index(1, 0), Qt::DisplayRole).toString(), QStringLiteral("b"));
        QVERIFY(!document.modified());
        // The same notes again change nothing.
        document.setCellNotes({{QPoint(0, 1), QStringLiteral("Does not fit: too long")}});
        // Still one emission: setting notes equal to the current ones emits nothing.
        QCOMPARE(changed.size(), 1);
    }

    // Long texts are measured a few lines at a time; the lines must be those
    // of one layout of the whole text, as the drawing lays it out.
    void longTextsAreMeasuredAsOneLayoutWouldLayThemOut_data()
    {
        QTest::addColumn<QString>("text");
        // 32767 copies of one letter, a single word with no break opportunity.
        const QString word(32767, QLatin1Char('w'));
        QTest::newRow("the longest word a cell holds") << word;
        QTest::newRow("words around a long one")
            << QStringLiteral("Monday Tuesday ") + QString(3000, QLatin1Char('m')) + QStringLiteral(" Wednesday");
        QString sentences;
        for (int i = 0; i < 400; ++i)
            sentences += QStringLiteral("Week %1 starts on a Monday, \u00e9t\u00e9 \u65e5\u66dc\u65e5. ").arg(i);
        QTest::newRow("many short words") << sentences;
        QTest::newRow("line breaks and a break at the end")
            << QStringLiteral("one\n\ntwo ") + QString(500, QLatin1Char('x')) + QStringLiteral("\n");
        // Hebrew repeated 200 times checks that right-to-left text is counted line for line as one
        // layout counts it.
        QTest::newRow("right to left")
            << QString::fromUtf8("\u05e9\u05dc\u05d5\u05dd \u05e2\u05d5\u05dc\u05dd ").repeated(200);
    }

    void longTextsAreMeasuredAsOneLayoutWouldLayThemOut()
    {
        QFETCH(QString, text);
        // 102 x 25 points matches the wide box at 180 mm in the fit check cases.
        const int width = 102;
        const int height = 25;
        CellTextPainter cell(width, height);
        const QFont font = CellFont(QString(), 9.0f, 1.0f);
        cell.setFont(font);
        const CellTextPainter::TextFit fit = cell.measure(text);

        // The whole text in one layout, on a device of 72 per inch as the cell's.
        QImage device(1, 1, QImage::Format_RGB32);
        // 2835 dots per metre is 72 dots per inch (2835 x 0.0254 = 72.0), so a point equals a
        // device pixel, as in the cell.
        device.setDotsPerMeterX(2835);
        device.setDotsPerMeterY(2835);
        QString lines = text;
        // `QTextLayout` breaks lines only at `QChar::LineSeparator`, so typed newlines are swapped
        // for it to force the breaks the cell shows.
        lines.replace(QLatin1Char('\n'), QChar::LineSeparator);
        // Building the font against the device makes its metrics those of a 72-per-inch device,
        // not the screen.
        QTextLayout layout(lines, QFont(font, &device), &device);
        QTextOption option;
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        option.setAlignment(Qt::AlignLeft | Qt::AlignAbsolute);
        layout.setTextOption(option);
        layout.beginLayout();
        int count = 0;
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            // Each line gets the cell width less 6, the width the cell measure must also use for
            // its counts to agree.
            line.setLineWidth(width - 6);
            ++count;
        }
        layout.endLayout();
        // The cell's total line count must equal the single layout's count exactly.
        QCOMPARE(fit.lines, count);
        // Every case overflows the 25-point height, so at least one line lies inside and at least
        // one does not.
        QVERIFY(fit.linesInside >= 1 && fit.linesInside < fit.lines);
    }

    void textSizesOutsideTheirRangeDoNotFit()
    {
        // Too large, just above 1000, below 1 and negative sizes each give a misfit whose reason
        // names the 1 to 1000 point range.
        for (const float points : {1e10f, 1001.0f, 0.5f, -4.0f}) {
            VolvelleDocument document;
            Box box = makeBox(-0.8f, 0.0f, 0.4f, 0.1f);
            box.boxtextsize = points;
            fill(document, box, {QStringLiteral("a")});
            const std::vector<MisfitCell> misfits = CheckFit(document, millimetres(180));
            QCOMPARE(int(misfits.size()), 1);
            QVERIFY2(misfits.front().reason.contains(QStringLiteral("outside 1 to 1000 points")),
                     qPrintable(misfits.front().reason));
        }
        // 0 is accepted as well as both ends of the range, so the range check excludes 0 from
        // rejection.
        for (const float points : {0.0f, 1.0f, 1000.0f})
            QVERIFY(IsValidTextSize(points));
    }

    void theReportFindsEachCell()
    {
        // Each entry is {row, column, reason}: the first misfit is at row 2, column 1, and the
        // second is at row 0, column 3.
        const FitReport report({{2, 1, QStringLiteral("too long")}, {0, 3, QStringLiteral("too tall")}});
        QCOMPARE(report.count(), 2);
        QCOMPARE(report.reason(2, 1), QStringLiteral("too long"));
        // Swapped coordinates find nothing; an unknown cell gives an empty reason.
        QCOMPARE(report.reason(1, 2), QString());
        QVERIFY(report.columnHasMisfit(3));
        // Column 0 has no misfit: 0 appears only as a row number.
        QVERIFY(!report.columnHasMisfit(0));
    }
};

// `QTEST_MAIN` builds the application object before the tests run, which font and text-layout work
// needs.
QTEST_MAIN(FitCheckTest)
#include "test_fitcheck.moc"
