/*
 * Tests the text that stores making settings next to a printed page layout. The tests cover
 * reading lengths with units, writing settings into layout text and reading them back, keeping
 * defaults when keys are missing or bad, carrying settings over to a new layout, grip and cut-line
 * options, and the text scale on the made wheel. Each test builds text with MakingSettingsIntoText
 * or PageLayoutToText and reads it back with MakingSettingsFromText, PageLayoutFromText or
 * KeepMakingSettings, so these writers and readers must agree on one format.
 */
#include "core/document/PageSetup.h"
#include "core/render/OutputRules.h"

#include <QPageLayout>
#include <QtTest>

class TestMakingSettings : public QObject
{
    Q_OBJECT

private slots:
    void lengthsParse_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("mm");
        QTest::newRow("mm") << "120mm" << true << 120.0;
        QTest::newRow("cm") << "12cm" << true << 120.0;
        // 4.5 in × 25.4 mm per inch gives 114.3 mm.
        QTest::newRow("inches") << "4.5in" << true << 114.3;
        // Leading and trailing spaces and an upper-case unit must still parse.
        QTest::newRow("blank and case") << " 120 MM " << true << 120.0;
        QTest::newRow("no unit") << "120" << false << 0.0;
        QTest::newRow("zero") << "0mm" << false << 0.0;
        QTest::newRow("negative") << "-5mm" << false << 0.0;
        QTest::newRow("unknown unit") << "5ft" << false << 0.0;
        // The number and unit are well formed, yet a size this large must be rejected.
        QTest::newRow("absurd") << "99999999mm" << false << 0.0;
    }
    void lengthsParse()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(double, mm);
        Length length;
        QCOMPARE(ParseLength(text, length), ok);
        if (ok) {
            // Compared with a tolerance, because converting from centimetres or inches is
            // floating-point arithmetic.
            QVERIFY(qAbs(length.millimetres() - mm) < 1e-9);
            Length again;
            // The written form must parse again and write the same text, so saving twice never
            // drifts.
            QVERIFY(ParseLength(length.text(), again));
            QCOMPARE(again.text(), length.text());
        } else {
            // A failed parse must leave the target Length as it was, which for a fresh Length is
            // 180 mm.
            QCOMPARE(length.millimetres(), 180.0); // untouched default
        }
    }

    void settingsRoundTripBesideThePageLayout()
    {
        // Letter, landscape and uneven margins, so the layout read back can be told apart from a
        // default layout.
        QPageLayout layout(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40));
        const QString layoutText = PageLayoutToText(layout);
        MakingSettings settings;
        ParseLength(QStringLiteral("4.5in"), settings.diameter);
        settings.pageName = QStringLiteral("Custom");
        settings.customPageMm = QSizeF(300, 400);
        settings.textAsOutlines = true;

        const QString text = MakingSettingsIntoText(layoutText, settings);
        // The comparison relies on MakingSettings equality covering the diameter, sheet name,
        // custom size and outlines flag.
        QCOMPARE(MakingSettingsFromText(text), settings);
        QPageLayout back;
        QVERIFY(PageLayoutFromText(text, back));
        QCOMPARE(back.pageSize().id(), QPageSize::Letter);
        QCOMPARE(back.orientation(), QPageLayout::Landscape);

        // Written again, the keys are replaced, not repeated.
        settings.pageName = QStringLiteral("A3");
        const QString twice = MakingSettingsIntoText(text, settings);
        // A single "diameter=" shows that writing into text that already holds the keys replaces
        // them.
        QCOMPARE(twice.count(QStringLiteral("diameter=")), 1);
        // The page size follows pageName, so changing it to A3 alone must change the size read
        // back.
        QCOMPARE(MakingSettingsFromText(twice).pageSize().id(), QPageSize::A3);
    }

    void missingOrBadValuesKeepDefaults()
    {
        const MakingSettings defaults;
        QCOMPARE(MakingSettingsFromText(QString()), defaults);
        QCOMPARE(MakingSettingsFromText(QStringLiteral("garbage")), defaults);
        // Every value here is unreadable, and each one falls back to its default instead of
        // failing the whole text.
        QCOMPARE(MakingSettingsFromText(QStringLiteral("orbiscribe-page;diameter=huge;sheet=Nope;outlines=x")),
                 defaults);
        // A custom sheet with a zero side is refused, and the default sheet is kept.
        QCOMPARE(MakingSettingsFromText(QStringLiteral("orbiscribe-page;sheet=Custom:0x5")), defaults);
    }

    void aNewPageLayoutKeepsTheMakingSettings()
    {
        MakingSettings settings;
        settings.diameter.value = 95;
        const QString old = MakingSettingsIntoText(QString(), settings);
        const QString layoutText = PageLayoutToText(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Portrait, QMarginsF(1, 1, 1, 1)));
        // Takes the making keys from the old text and adds them to the new layout text, which
        // supplies the A5 page.
        const QString merged = KeepMakingSettings(old, layoutText);
        QCOMPARE(MakingSettingsFromText(merged), settings);
        QPageLayout back;
        QVERIFY(PageLayoutFromText(merged, back));
        QCOMPARE(back.pageSize().id(), QPageSize::A5);
        // Nothing to keep: the layout text is unchanged.
        QCOMPARE(KeepMakingSettings(PageLayoutToText(back), layoutText), layoutText);
    }

    void gripAndCutLinesRoundTripAndOlderTextsKeepTheDefaults()
    {
        // A text written before grips existed reads as a ring and automatic cut lines.
        const MakingSettings old = MakingSettingsFromText(QStringLiteral("orbiscribe-page;diameter=120mm;sheet=A4;outlines=0"));
        QCOMPARE(old.grip, Grip::Ring);
        QCOMPARE(old.cutLines, CutLines::Automatic);
        // The defaults add no key, so a document's text is what an older version wrote.
        QVERIFY(!MakingSettingsIntoText(QString(), old).contains(QStringLiteral("grip=")));

        MakingSettings settings;
        settings.grip = Grip::Notches;
        settings.cutLines = CutLines::Scissors;
        const QString layoutText = PageLayoutToText(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF()));
        const QString text = MakingSettingsIntoText(layoutText, settings);
        QVERIFY(text.contains(QStringLiteral("grip=notches")) && text.contains(QStringLiteral("cuts=scissors")));
        QCOMPARE(MakingSettingsFromText(text), settings);
        QCOMPARE(MakingSettingsFromText(KeepMakingSettings(text, layoutText)), settings);
        // An older reader of the page layout skips the new keys.
        QPageLayout back;
        QVERIFY(PageLayoutFromText(text, back));

        Grip grip = Grip::Ring;
        QVERIFY(!ParseGrip(QStringLiteral("handle"), grip));
        // Grip names are matched without regard to case.
        QVERIFY(ParseGrip(QStringLiteral("NONE"), grip));
        QCOMPARE(grip, Grip::None);
        // No ring, no larger text disc; with one, 8 mm all round.
        settings.grip = Grip::None;
        QCOMPARE(settings.textDiameterMm(), settings.frontDiameterMm());
        settings.grip = Grip::Ring;
        // A ring adds 8 mm on each side of the text disc, 16 mm in all: a 180 mm front gives a 196
        // mm text disc.
        QCOMPARE(settings.textDiameterMm(), settings.frontDiameterMm() + 16.0);
    }

    void textKeepsItsPointSizeOnTheMadeWheel()
    {
        Length diameter;
        ParseLength(QStringLiteral("127mm"), diameter); // 5 in = 360 pt
        // 127 mm is 5 in, or 360 pt, so 720 over 360 gives a scale of exactly 2.
        QCOMPARE(MakingTextScale(720, diameter), 2.0f);
    }
};

// Runs the tests without a GUI application, because none of them draws.
QTEST_GUILESS_MAIN(TestMakingSettings)
#include "test_makingsettings.moc"
