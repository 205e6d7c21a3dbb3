/*
 * Tests TwoDConverter, which maps model coordinates to pixels for output and pixels back to model
 * coordinates for input once SetupUniformTransform has sized it to a target. Scale is half the
 * shorter side, and the bases sit at half of each side, kept as floats. Output adds x * scale to
 * xbase and subtracts y * scale from ybase, so y points up, then truncates toward zero; input
 * inverts the mapping.
 */
#include "core/geometry/TwoDConverter.h"

#include <QtTest>
#include <cmath>

class TestTwoDConverter : public QObject
{
    Q_OBJECT

private slots:
    void setup_data();
    void setup();
    void forOutput_data();
    void forOutput();
    void fromInput();
    void roundTrip_data();
    void roundTrip();
    void zeroSizeTarget();
};

void TestTwoDConverter::setup_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("scale");
    QTest::addColumn<float>("xbase");
    QTest::addColumn<float>("ybase");
    QTest::newRow("square") << 526 << 526 << 263.0f << 263.0f << 263.0f;
    // 800 by 400: the 400 height gives scale 200, with bases at 400 and 200.
    QTest::newRow("wide") << 800 << 400 << 200.0f << 400.0f << 200.0f;
    QTest::newRow("tall") << 300 << 700 << 150.0f << 150.0f << 350.0f;
    // 525 by 301: the shorter side 301 halves to 150.5, and 525 halves to 262.5; neither is
    // rounded to a whole pixel.
    QTest::newRow("odd keeps half pixel") << 525 << 301 << 150.5f << 262.5f << 150.5f;
}

void TestTwoDConverter::setup()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TwoDConverter conv;
    conv.SetupUniformTransform(width, height);
    QFETCH(float, scale);
    QFETCH(float, xbase);
    QFETCH(float, ybase);
    QCOMPARE(conv.scale(), scale);
    QCOMPARE(conv.xbase(), xbase);
    QCOMPARE(conv.ybase(), ybase);
}

void TestTwoDConverter::forOutput_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");
    QTest::addColumn<int>("px");
    QTest::addColumn<int>("py");
    QTest::newRow("origin") << 526 << 526 << 0.0f << 0.0f << 263 << 263;
    // (1, 1) maps to 263 + 263 = 526 across and 263 - 263 = 0 down, one column past the last pixel
    // of a 526-wide target.
    QTest::newRow("top right") << 526 << 526 << 1.0f << 1.0f << 526 << 0;
    QTest::newRow("bottom left, wide") << 800 << 400 << -1.0f << -1.0f << 200 << 400;
    // 262.5 + 0.25 * 150.5 = 300.125: truncated, not rounded.
    QTest::newRow("truncates fraction") << 525 << 301 << 0.25f << 0.0f << 300 << 150;
    // 263 - 263.263: a small negative pixel truncates towards zero.
    QTest::newRow("truncates towards zero") << 526 << 526 << -1.001f << 1.001f << 0 << 0;
}

void TestTwoDConverter::forOutput()
{
    QFETCH(int, width);
    QFETCH(int, height);
    QFETCH(float, x);
    QFETCH(float, y);
    QFETCH(int, px);
    QFETCH(int, py);
    TwoDConverter conv;
    conv.SetupUniformTransform(width, height);
    int outX = -99;
    int outY = -99;
    conv.ConvertForOutput(x, y, outX, outY);
    QCOMPARE(outX, px);
    QCOMPARE(outY, py);
}

void TestTwoDConverter::fromInput()
{
    TwoDConverter conv;
    conv.SetupUniformTransform(526, 526);
    float x = -9.0f;
    float y = -9.0f;
    // Pixel row 0 is the top of the view, so it converts back to y = 1; column 263 is the centre,
    // x = 0.
    conv.ConvertFromInput(263, 0, x, y);
    QCOMPARE(x, 0.0f);
    QCOMPARE(y, 1.0f);
    conv.ConvertFromInput(0, 526, x, y);
    QCOMPARE(x, -1.0f);
    QCOMPARE(y, -1.0f);
}

void TestTwoDConverter::roundTrip_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("height");
    QTest::newRow("526x526") << 526 << 526;
    QTest::newRow("800x400") << 800 << 400;
    QTest::newRow("301x525") << 301 << 525;
}

void TestTwoDConverter::roundTrip()
{
    QFETCH(int, width);
    QFETCH(int, height);
    TwoDConverter conv;
    conv.SetupUniformTransform(width, height);
    // Truncation can lose up to one pixel, so the round trip may be off by at most 1 / scale model
    // units, plus float slack.
    const double pixel = 1.0 / conv.scale();
    for (float x = -1.0f; x <= 1.0f; x += 0.0625f) {
        for (float y = -1.0f; y <= 1.0f; y += 0.09375f) {
            int px = 0;
            int py = 0;
            conv.ConvertForOutput(x, y, px, py);
            float backX = 0.0f;
            float backY = 0.0f;
            conv.ConvertFromInput(px, py, backX, backY);
            QVERIFY2(std::fabs(backX - x) <= pixel + 1e-6, qPrintable(QString("x %1 -> %2").arg(x).arg(backX)));
            QVERIFY2(std::fabs(backY - y) <= pixel + 1e-6, qPrintable(QString("y %1 -> %2").arg(y).arg(backY)));
        }
    }
}

void TestTwoDConverter::zeroSizeTarget()
{
    TwoDConverter conv;
    // Width 0 gives scale 0 and xbase 0, so every model point maps to (0, 50). Inverting the zero
    // scale must leave x and y non-finite.
    conv.SetupUniformTransform(0, 100);
    QCOMPARE(conv.scale(), 0.0f);
    int px = -1;
    int py = -1;
    conv.ConvertForOutput(0.7f, -0.3f, px, py);
    QCOMPARE(px, 0);
    QCOMPARE(py, 50);
    float x = 0.0f;
    float y = 0.0f;
    conv.ConvertFromInput(10, 10, x, y);
    QVERIFY(!std::isfinite(x));
    QVERIFY(!std::isfinite(y));
}

QTEST_GUILESS_MAIN(TestTwoDConverter)
#include "test_twodconverter.moc"
