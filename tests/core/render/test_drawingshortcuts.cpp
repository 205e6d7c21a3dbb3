/*
 * Builds documents with many rows, renders their front and text layers through LayerRenderer, and
 * compares each page pixel by pixel with a page drawn here the slow way. The slow pages take their
 * boxes from the renderer's currentList after the renderer has drawn, so both sides work from the
 * same polylines, and firstDifference turns any mismatch into a message. Where Qt's threads or
 * copies less than a pixel apart rule out exact equality, the tests limit how many pixels may
 * differ and, for text, by how much.
 */
#include "core/document/VolvelleDocument.h"
#include "core/geometry/PolyLineList.h"
#include "core/geometry/TwoDConverter.h"
#include "core/render/CellPicture.h"
#include "core/render/LayerRenderer.h"
#include "support/BoxFixtures.h"

#include <QGuiApplication>
#include <QPainter>
#include <QSemaphore>
#include <QThreadPool>
#include <QtTest>
#include <algorithm>
#include <cmath>
#include <functional>

// The layers are drawn with shortcuts: pen and brush set once per colour run,
// row copies worked out when drawn instead of kept, copies that would land
// on the same pixels skipped, and the text layer's cells painted on one of
// Qt's pool threads. Each test
// here draws the same picture the plain way and wants every pixel the same.
// The rebuilt polylines themselves are held to the plain construction in
// tests/core/document.

namespace {

// Boxes of these tests write their cells at 9 points.
Box makeTextBox(float x, float y, float dx, float dy, float turn = 0.0f)
{
    // Everything except the 9-point text size comes from makeBox.
    Box box = makeBox(x, y, dx, dy, turn);
    box.boxtextsize = 9.0f;
    return box;
}

// A short calendar: small turned boxes, a text per cell, some cells empty.
void makeCalendar(VolvelleDocument &document, int rows)
{
    // Six boxes on a spiral: box i sits at angle i·60° and radius 0.25 + 0.11i, and is turned by
    // that same angle, so box 0 is at (0.25, 0) and box 5 at radius 0.8.
    DocumentContents contents;
    for (int i = 0; i < 6; ++i) {
        const double angle = i * M_PI / 3.0;
        const double radius = 0.25 + 0.11 * i;
        contents.headings.append(QString("C%1").arg(i));
        contents.boxes.push_back(makeTextBox(float(radius * std::cos(angle)), float(radius * std::sin(angle)), 0.2f,
                                         0.05f, float(angle)));
    }
    // Row j has text in columns 0, 1, 3 and 4, always leaves column 2 empty, and fills column 5
    // only when j is a multiple of 5; row 0 is Day 1, W0, empty, 0, 0:0, then the long text.
    for (int j = 0; j < rows; ++j)
        contents.rows.push_back(QStringList{QString("Day %1").arg(j + 1), QString("W%1").arg(j % 7), QString(),
                                            QString::number(j * 37), QString("%1:%2").arg(j % 12).arg(j % 60),
                                            j % 5 == 0 ? QString("Full moon over the hill") : QString()});
    document.replaceContents(contents, QImage());
}

// Overlapping upright boxes stepping up and right, as an import makes them,
// with a column of pictures that cannot be found and a zero-sized box.
void makeStaircase(VolvelleDocument &document, int rows)
{
    DocumentContents contents;
    // Box i is at (-0.8 + 0.1i, 0.1i) and measures 0.4 by 0.1.
    for (int i = 0; i < 8; ++i) {
        contents.headings.append(QString("C%1").arg(i));
        contents.boxes.push_back(makeTextBox(-0.8f + 0.1f * float(i), 0.1f * float(i), 0.4f, 0.1f));
    }
    // Column 2 shows pictures, yet its cells hold plain text that names no image file; box 5 is
    // replaced by one of zero size, and box 6 is turned by -2 radians.
    contents.boxes[2].boxpictureflag = true;
    contents.boxes[5] = makeTextBox(0.3f, -0.3f, 0.0f, 0.0f);
    contents.boxes[6].boxorientation = -2.0f;
    for (int j = 0; j < rows; ++j) {
        QStringList row;
        for (int i = 0; i < 8; ++i)
            row.append(QString("Item %1.%2 value %3").arg(j).arg(i).arg(j * 13 % 17));
        contents.rows.push_back(row);
    }
    document.replaceContents(contents, QImage());
}

void drawOval(QPainter &painter, int x, int y, int width, int height)
{
    painter.drawEllipse(QRect(x, y, width - 1, height - 1));
}

// Row j's copy of a box, made the plain way: the whole box copied and turned.
PolyLinePtr plainCopy(const PolyLine &box, int row, int rows)
{
    // Each row copy has no outline, is locked and is filled light grey, whatever the box's own
    // fill.
    PolyLinePtr copy = box.copy();
    copy->hasstroke = false;
    copy->locked = true;
    copy->fill = QColor(192, 192, 192);
    // The step is first rounded to float and only then multiplied by the row in double; with 365
    // rows, row 1 turns by about 0.01721 radians. The turn is about (0, 0), the centre of the
    // page.
    const auto step = static_cast<float>(6.283185307 / rows);
    copy->rotate(static_cast<float>(row * static_cast<double>(step)), 0.0f, 0.0f);
    return copy;
}

// The front layer drawn one polyline at a time through PolyLine::draw, each
// box followed by every one of its row copies when asked.
QImage plainFrontPage(const VolvelleDocument &document, const PolyLineList &list, int size, bool copies)
{
    // The page starts white; then comes the backdrop, if any, stretched over the whole page, then
    // the black rim and a 5-pixel dot at the centre, all before any polyline.
    QImage page(size, size, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    if (!document.backimage().isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRect(0, 0, size, size), document.backimage());
    }
    painter.setPen(Qt::black);
    drawOval(painter, 0, 0, size, size);
    drawOval(painter, size / 2 - 2, size / 2 - 2, 5, 5);
    TwoDConverter converter;
    converter.SetupUniformTransform(size, size);
    // Row 0 is the box itself, so copies start at row 1. Each box's copies are drawn right after
    // the box and before the next box, and this order decides which shapes cover which.
    for (int k = 0; k < list.nlines; ++k) {
        list.lines[size_t(k)]->draw(painter, converter);
        for (int j = 1; copies && j < document.rows(); ++j)
            plainCopy(*list.lines[size_t(k)], j, document.rows())->draw(painter, converter);
    }
    return page;
}

// The text layer drawn on this thread, cell after cell.
QImage plainTextPage(LayerRenderer &renderer, const VolvelleDocument &document, int size, float textScale)
{
    // Box positions are read from the list, so the renderer must have drawn a page first to fill
    // it.
    const PolyLineList &list = renderer.currentList();
    QImage page(size, size, QImage::Format_RGB32);
    page.fill(Qt::white);
    const int r = size / 2;
    QPainter painter(&page);
    painter.setPen(Qt::black);
    drawOval(painter, 0, 0, 2 * r, 2 * r);
    drawOval(painter, r - 2, r - 2, 5, 5);
    const int rows = document.rows();
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    const float step = static_cast<float>(2.0 * M_PI / rows);
    const float radius = float(r);
    for (int i = 0; i < document.columns(); ++i) {
        const Box &box = document.box(i);
        // Cell size in pixels is the box size times the radius, rounded down. For example, at size
        // 700 a 0.2 by 0.05 calendar box gives a 70 by 17 cell. A box under one pixel either way,
        // such as the staircase's zero-sized box, draws nothing.
        const float w = radius * box.boxdx;
        const float h = radius * box.boxdy;
        if (!(w >= 1.0f && h >= 1.0f))
            continue;
        // One cell picture serves each box: its font is set once, then it is refilled with each
        // row's text or picture.
        CellPicture cell{int(w), int(h)};
        if (!box.boxpictureflag)
            cell.setFont(CellFont(box.boxtextfont, box.boxtextsize, textScale));
        float a = 0.0f;
        // a grows by one step per row, giving the angle by which that row is turned.
        for (int j = 0; j < rows; ++j, a += step) {
            const PolyLine &boxLine = *list.lines[size_t(box.boxpolylinenumber)];
            const PolyLinePtr turned = j == 0 ? nullptr : plainCopy(boxLine, j, rows);
            const PolyLine &line = turned ? *turned : boxLine;
            // Points 0 and 2 are opposite corners, so their mean is the box centre; it is
            // converted to pixels with y counted up from the bottom.
            const float cx = (line.xpoints[0] + line.xpoints[2]) * 0.5f * radius + radius;
            const float cy = (line.ypoints[0] + line.ypoints[2]) * 0.5f * radius + radius;
            if (box.boxpictureflag)
                cell.showPicture(renderer.GetNamedPicture(document.cell(j, i)));
            else
                cell.showText(document.cell(j, i));
            // The centre is cut to whole pixels and y is flipped to the image's downward axis.
            // Because of that flip the turn is negated, and the cell is drawn centred on the
            // point.
            QTransform place = QTransform::fromTranslate(std::trunc(double(cx)), std::trunc(double(size) - double(cy)));
            place.rotateRadians(-double(a + box.boxorientation));
            painter.setTransform(place);
            painter.drawImage(QPoint(-int(w) / 2, -int(h) / 2), cell.image());
        }
    }
    return page;
}

// Where two pictures first differ, for the failure message.
QString firstDifference(const QImage &actual, const QImage &expected)
{
    // An empty string means the pictures are equal; otherwise the message gives the count of
    // differing pixels and the first one in row order, with colours as 8 hex digits.
    if (actual.size() != expected.size())
        return QString("size %1x%2, expected %3x%4")
            .arg(actual.width())
            .arg(actual.height())
            .arg(expected.width())
            .arg(expected.height());
    int count = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < actual.height(); ++y)
        for (int x = 0; x < actual.width(); ++x)
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                if (count++ == 0)
                    first = QPoint(x, y);
            }
    if (count == 0)
        return QString();
    return QString("%1 pixels differ, the first at (%2, %3): %4 where %5 was expected")
        .arg(count)
        .arg(first.x())
        .arg(first.y())
        .arg(actual.pixel(first), 8, 16)
        .arg(expected.pixel(first), 8, 16);
}

// What work returns, run on one of the global pool's threads.
QImage onPoolThread(const std::function<QImage()> &work)
{
    // The call waits on the semaphore until the work has run, so the locals the lambda refers to
    // outlive it.
    QImage result;
    QSemaphore done;
    QThreadPool::globalInstance()->start([&] {
        result = work();
        done.release();
    });
    done.acquire();
    return result;
}

// Builds a polyline from model points with the given fill and stroke flags and colours.
PolyLinePtr polyline(std::initializer_list<QPointF> points, bool hasfill, const QColor &fill, bool hasstroke,
                     const QColor &stroke)
{
    auto line = std::make_shared<PolyLine>();
    for (const QPointF &point : points)
        line->Append(float(point.x()), float(point.y()));
    line->hasfill = hasfill;
    line->fill = fill;
    line->hasstroke = hasstroke;
    line->stroke = stroke;
    return line;
}

} // namespace

// Each slot that has a _data twin runs once for every row its twin adds.
class TestDrawingShortcuts : public QObject
{
    Q_OBJECT

private slots:
    void frontLayerMatchesPolylineByPolyline_data();
    void frontLayerMatchesPolylineByPolyline();
    void copiesSkippedOnlyWhereNothingShows();
    void canvasRepaintsMatchAFreshDrawing();
    void listDrawingKeepsThePaintersPenAndBrush_data();
    void listDrawingKeepsThePaintersPenAndBrush();
    void textLayerMatchesCellByCell_data();
    void textLayerMatchesCellByCell();
};

void TestDrawingShortcuts::frontLayerMatchesPolylineByPolyline_data()
{
    // curbox is passed unchanged to CreateFrontPage as the selected box, and -1 means none. The
    // export row draws at 2048 pixels with no row copies, and 301 checks an odd page size.
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("copies");
    QTest::addColumn<int>("curbox");

    QTest::newRow("calendar canvas") << "calendar" << 516 << true << 0;
    QTest::newRow("calendar export") << "calendar" << 2048 << false << 3;
    QTest::newRow("staircase canvas") << "staircase" << 516 << true << 4;
    QTest::newRow("staircase odd size") << "staircase" << 301 << true << -1;
    QTest::newRow("staircase with backdrop") << "backdrop" << 400 << true << 1;
}

void TestDrawingShortcuts::frontLayerMatchesPolylineByPolyline()
{
    QFETCH(QString, document);
    QFETCH(int, size);
    QFETCH(bool, copies);
    QFETCH(int, curbox);
    VolvelleDocument doc;
    if (document == "calendar") {
        makeCalendar(doc, 365);
    } else {
        makeStaircase(doc, 100);
        if (document == "backdrop") {
            // A 64 by 48 gradient: red is x·4 (up to 252) and green is y·5 (up to 235), so every
            // channel stays within 0 to 255. Both pages stretch it to the square page.
            QImage backdrop(64, 48, QImage::Format_RGB32);
            for (int y = 0; y < 48; ++y)
                for (int x = 0; x < 64; ++x)
                    backdrop.setPixel(x, y, qRgb(x * 4, y * 5, 128));
            doc.setBackdrop(backdrop, QStringLiteral("/nowhere/backdrop.png"));
        }
    }
    LayerRenderer renderer(doc);
    renderer.setHighlight(QColor(200, 30, 40));

    // Twice, the second time over the first render's polylines.
    for (int pass = 0; pass < 2; ++pass) {
        // Each pass renders first and then draws the plain page from the list that render left.
        const QImage page = renderer.CreateFrontPage(size, copies, curbox);
        const QString different = firstDifference(page, plainFrontPage(doc, renderer.currentList(), size, copies));
        QVERIFY2(different.isEmpty(), qPrintable(QString("pass %1: %2").arg(pass).arg(different)));
    }
}

void TestDrawingShortcuts::copiesSkippedOnlyWhereNothingShows()
{
    // So many rows that neighbouring copies lie a fraction of a pixel apart.
    VolvelleDocument doc;
    // With 20000 rows the step is about 0.000314 radians, so at size 516 (radius 258) a point at
    // radius 0.8 moves about 0.065 pixels from one copy to the next.
    makeCalendar(doc, 20000);
    LayerRenderer renderer(doc);
    const int size = 516;
    const QImage page = renderer.CreateFrontPage(size, true, 2);
    const QImage plain = plainFrontPage(doc, renderer.currentList(), size, true);
    int differing = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
            differing += page.pixel(x, y) != plain.pixel(x, y);
    // A few pixels along the swept rings' edges at most.
    QVERIFY2(differing <= size * size / 1000, qPrintable(QString("%1 pixels differ").arg(differing)));
}

void TestDrawingShortcuts::canvasRepaintsMatchAFreshDrawing()
{
    // Selections, drags and other edits in turn, as the canvas repaints them:
    // whatever the renderer keeps from one repaint to the next, each picture
    // is the one drawn from nothing.
    VolvelleDocument doc;
    makeCalendar(doc, 365);
    LayerRenderer renderer(doc);
    const int size = 516;
    // Moves a box by an offset in model units through setBox, as a drag would.
    const auto drag = [&doc](int column, float dx, float dy) {
        Box box = doc.box(column);
        box.boxx += dx;
        box.boxy += dy;
        doc.setBox(column, box);
    };
    // Moves a box to the other face through setBox.
    const auto turnOver = [&doc](int column) {
        Box box = doc.box(column);
        box.face = OtherFace(box.face);
        doc.setBox(column, box);
    };
    // Each step changes the document where needed and returns the box to pass as selected, or -1
    // for none.
    const std::vector<std::pair<const char *, std::function<int()>>> steps{
        {"first paint", [] { return -1; }},
        {"select a middle box", [] { return 2; }},
        {"select another", [] { return 4; }},
        {"drag it", [&] { drag(4, 0.01f, -0.02f); return 4; }},
        {"drag it on", [&] { drag(4, 0.03f, 0.005f); return 4; }},
        {"drag it back over the others", [&] { drag(4, -0.3f, 0.1f); return 4; }},
        {"select the first", [] { return 0; }},
        {"drag the first", [&] { drag(0, 0.05f, 0.05f); return 0; }},
        {"drag the last", [&] { drag(5, -0.05f, 0.0f); return 5; }},
        {"drag the first again", [&] { drag(0, 0.01f, 0.0f); return 0; }},
        {"the selected box goes to the back", [&] { turnOver(0); return 0; }},
        {"another follows", [&] { turnOver(3); return -1; }},
        {"it comes back", [&] { turnOver(3); return -1; }},
        {"two come back", [&] { turnOver(0); turnOver(3); return 3; }},
        {"and go again", [&] { turnOver(0); turnOver(3); return 3; }},
        {"back to the front", [&] { turnOver(0); turnOver(3); return -1; }},
        {"a row more", [&] { doc.insertEmptyRow(0); return 0; }},
        {"select none", [] { return -1; }},
        {"same again", [] { return -1; }},
    };
    // All steps share one renderer, so whatever it kept from the previous step carries into the
    // next render.
    for (const auto &[what, step] : steps) {
        const int curbox = step();
        const QImage page = renderer.CreateFrontPage(size, true, curbox);
        const QString different = firstDifference(page, plainFrontPage(doc, renderer.currentList(), size, true));
        QVERIFY2(different.isEmpty(), qPrintable(QString("%1: %2").arg(what, different)));
    }
}

void TestDrawingShortcuts::listDrawingKeepsThePaintersPenAndBrush_data()
{
    QTest::addColumn<QPen>("pen");
    QTest::addColumn<QBrush>("brush");
    QTest::newRow("plain") << QPen(Qt::black) << QBrush();
    QTest::newRow("wide dashed pen, patterned brush")
        << QPen(QBrush(Qt::blue), 3.0, Qt::DashLine) << QBrush(Qt::green, Qt::Dense4Pattern);
    // With no pen the outlines are drawn solid, in the painter's width.
    QTest::newRow("no pen") << QPen(Qt::NoPen) << QBrush(Qt::yellow);
}

// Drawing the whole list in one call must give the same pixels as drawing its polylines one by
// one, and must leave the painter's pen and brush as they were.
void TestDrawingShortcuts::listDrawingKeepsThePaintersPenAndBrush()
{
    QFETCH(QPen, pen);
    QFETCH(QBrush, brush);
    PolyLineList list;
    const QColor grey(128, 128, 128);
    const QColor light(192, 192, 192);
    // The lines cover a filled and stroked box, two light fills in a row with no stroke, an open
    // stroke with no fill, a two-point line, a single point, a line with neither fill nor stroke,
    // and a last box with a new stroke colour.
    list.append(polyline({{-0.9, -0.9}, {0.2, -0.9}, {0.2, 0.1}, {-0.9, 0.1}, {-0.9, -0.9}}, true, grey, true,
                         Qt::black));
    list.append(polyline({{-0.5, -0.5}, {0.5, -0.4}, {0.4, 0.6}, {-0.5, -0.5}}, true, light, false, Qt::black));
    list.append(polyline({{-0.4, -0.6}, {0.6, -0.3}, {0.3, 0.7}, {-0.4, -0.6}}, true, light, false, Qt::black));
    list.append(polyline({{0.0, 0.0}, {0.8, 0.2}, {0.7, 0.9}}, false, light, true, Qt::red));
    list.append(polyline({{-0.8, 0.5}, {-0.2, 0.8}}, true, Qt::cyan, true, Qt::magenta));
    list.append(polyline({{0.5, -0.5}}, true, Qt::blue, true, Qt::blue));
    list.append(polyline({{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.5}, {0.1, 0.1}}, false, grey, false, Qt::black));
    list.append(polyline({{0.1, -0.8}, {0.9, -0.8}, {0.9, -0.2}, {0.1, -0.2}, {0.1, -0.8}}, true, grey, true,
                         Qt::darkGreen));

    TwoDConverter converter;
    converter.SetupUniformTransform(200, 200);
    QImage expected(200, 200, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QImage actual = expected.copy();

    QPainter plain(&expected);
    plain.setPen(pen);
    plain.setBrush(brush);
    for (int k = 0; k < list.nlines; ++k)
        list.lines[size_t(k)]->draw(plain, converter);
    plain.end();

    QPainter painter(&actual);
    painter.setPen(pen);
    painter.setBrush(brush);
    list.draw(painter, converter);
    QCOMPARE(painter.pen(), pen);
    QCOMPARE(painter.brush(), brush);
    painter.end();

    const QString different = firstDifference(actual, expected);
    QVERIFY2(different.isEmpty(), qPrintable(different));
}

void TestDrawingShortcuts::textLayerMatchesCellByCell_data()
{
    QTest::addColumn<QString>("document");
    QTest::addColumn<int>("size");
    QTest::addColumn<float>("scale");
    QTest::addColumn<bool>("fromPool");

    // The exported row draws 1024 pixels with text scaled by 1024/800 = 1.28.
    QTest::newRow("calendar") << "calendar" << 700 << 1.0f << false;
    QTest::newRow("calendar exported") << "calendar" << 1024 << 1024.0f / 800.0f << false;
    QTest::newRow("staircase") << "staircase" << 900 << 1.0f << false;
    // Asked from a pool thread, the page is painted right there.
    QTest::newRow("calendar from a pool thread") << "calendar" << 700 << 1.0f << true;
}

void TestDrawingShortcuts::textLayerMatchesCellByCell()
{
    QFETCH(QString, document);
    QFETCH(int, size);
    QFETCH(float, scale);
    QFETCH(bool, fromPool);
    VolvelleDocument doc;
    if (document == "calendar")
        makeCalendar(doc, 120);
    else
        makeStaircase(doc, 40);
    LayerRenderer renderer(doc);

    // The page under test is drawn on this thread or on a pool thread, as the row says; the
    // reference below is always drawn on a pool thread.
    const QImage page = fromPool ? onPoolThread([&] { return renderer.CreateTextPage(size, scale, -1); })
                                 : renderer.CreateTextPage(size, scale, -1);
    // Drawn on a pool thread, Qt draws each turned cell in one piece, as the renderer has it drawn.
    const QImage whole = onPoolThread([&] { return plainTextPage(renderer, doc, size, scale); });
    const QString different = firstDifference(page, whole);
    QVERIFY2(different.isEmpty(), qPrintable(different));

    // Drawn here, Qt splits each cell across its threads, and its pieces
    // can differ from the one-piece drawing by a few levels in a rare pixel.
    const QImage split = plainTextPage(renderer, doc, size, scale);
    // At most size·size/10000 pixels may differ (49 at size 700), each by no more than 16 levels
    // in any channel.
    int differing = 0;
    int worst = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const QRgb a = page.pixel(x, y);
            const QRgb b = split.pixel(x, y);
            if (a == b)
                continue;
            ++differing;
            worst = std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b))});
        }
    QVERIFY2(differing <= size * size / 10000 && worst <= 16,
             qPrintable(QString("%1 pixels differ from the split drawing, by up to %2").arg(differing).arg(worst)));
}

// QTEST_MAIN creates an application object for the GUI module, which painting text into images
// needs.
QTEST_MAIN(TestDrawingShortcuts)
#include "test_drawingshortcuts.moc"
