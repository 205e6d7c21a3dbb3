/*
 * Checks how PageSetup reads, rewrites and combines its semicolon-separated key text, which holds
 * a page layout, the making settings and the windows' faces. Each check builds a setup from text
 * or from defaults, derives a new one with withPageLayout, withPageLayoutText, withMaking or
 * withFaces, and then compares the exact text or the values read back. The helpers below turn
 * faces into strings of 'f' and 'b' and back, and render a layout as text, so the expectations
 * stay short literals. The data-driven checks pair a _data slot that fills named rows with a slot
 * that fetches and checks each row.
 */
#include "core/document/PageSetup.h"

#include <QtTest>

namespace {

// Writes one letter per face, 'b' for Back and 'f' for anything else, so {Front, Back, Back}
// becomes "fbb".
QString letters(const std::vector<Face> &faces)
{
    QString text;
    for (const Face face : faces)
        text += face == Face::Back ? QLatin1Char('b') : QLatin1Char('f');
    return text;
}

// The inverse of letters, except that any letter other than 'b' becomes Front, so "fx" gives
// {Front, Front}.
std::vector<Face> facesOf(const QString &letters)
{
    std::vector<Face> faces;
    for (const QChar letter : letters)
        faces.push_back(letter == QLatin1Char('b') ? Face::Back : Face::Front);
    return faces;
}

// Gives a fixed phrase when the setup holds no layout, so two setups without a layout still
// compare equal.
QString layoutText(const PageSetup &setup)
{
    const std::optional<QPageLayout> layout = setup.pageLayout();
    return layout ? PageLayoutToText(*layout) : QStringLiteral("printer defaults");
}

// A complete page-layout text with no making keys; most of the face cases extend it.
const QString kLayout = QStringLiteral("orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36");

} // namespace

// The page-setup text is stored in every document: these pin its bytes, so a
// change to how it is read or written cannot alter what files hold.
class TestPageSetup : public QObject
{
    Q_OBJECT

private slots:
    // Sets every making field to a value that is not the default, so that grip and cuts are also
    // written, and the expected text pins the key order: layout first, then diameter, sheet,
    // outlines, grip, cuts.
    void writtenTextIsExactAndReadsBack()
    {
        MakingSettings settings;
        // The diameter keeps the unit it was given, and is written back as "diameter=4.5in".
        ParseLength(QStringLiteral("4.5in"), settings.diameter);
        settings.pageName = QStringLiteral("Custom");
        settings.customPageMm = QSizeF(300, 400);
        settings.textAsOutlines = true;
        settings.grip = Grip::Notches;
        settings.cutLines = CutLines::Laser;
        const QPageLayout letter(QPageSize(QPageSize::Letter), QPageLayout::Landscape, QMarginsF(10, 20, 30, 40));

        const PageSetup setup = PageSetup().withPageLayout(letter).withMaking(settings);
        QCOMPARE(setup.text(), QStringLiteral("orbiscribe-page;size=Letter;orientation=landscape;margins=10,20,30,40;"
                                              "diameter=4.5in;sheet=Custom:300x400;outlines=1;grip=notches;cuts=laser"));

        // Parsing the written text must give equal settings and the same Letter size, orientation
        // and margins in points.
        const PageSetup read(setup.text());
        QCOMPARE(read.making(), settings);
        const std::optional<QPageLayout> layout = read.pageLayout();
        QVERIFY(layout);
        QCOMPARE(layout->pageSize().id(), QPageSize::Letter);
        QCOMPARE(layout->orientation(), QPageLayout::Landscape);
        QCOMPARE(layout->margins(QPageLayout::Point), QMarginsF(10, 20, 30, 40));
    }

    void otherKeysAndOrderSurviveAsWritten()
    {
        const QString layout = QStringLiteral("orbiscribe-page;size=A4;orientation=portrait;margins=36,36,36,36");
        // The making keys here stand in the reverse order and follow an unknown key, to show how
        // each kind of key is moved or kept.
        const PageSetup setup(layout + QStringLiteral(";later=1;sheet=A5;diameter=4in"));

        // New making settings replace theirs at the end; a later version's key stays.
        QCOMPARE(setup.withMaking(setup.making()).text(),
                 layout + QStringLiteral(";later=1;diameter=4in;sheet=A5;outlines=0"));
        // A new page layout carries the making keys over exactly as they were.
        const QString a3 = QStringLiteral("orbiscribe-page;size=A3;orientation=landscape;margins=0,0,0,0");
        // Only the making keys survive a new layout, in their stored order; the unknown later=1 is
        // not in the result.
        QCOMPARE(setup.withPageLayoutText(a3).text(), a3 + QStringLiteral(";sheet=A5;diameter=4in"));
        // With no making keys, the result is the new layout text alone.
        QCOMPARE(PageSetup(layout).withPageLayoutText(a3).text(), a3);
        // Making keys alone are no page layout: the printer keeps its defaults.
        QVERIFY(!PageSetup(QStringLiteral("orbiscribe-page;diameter=4in")).pageLayout());

        // Text that is not ours holds nothing and is replaced when written.
        const PageSetup foreign(QStringLiteral("paper=A4"));
        // Text that does not open with the marker key gives no layout and default making settings.
        QVERIFY(!foreign.pageLayout());
        QCOMPARE(foreign.making(), MakingSettings());
        // The defaults write the marker, diameter=180mm, sheet=A4 and outlines=0; grip and cuts
        // are left out at their defaults.
        QCOMPARE(foreign.withMaking(MakingSettings()).text(),
                 QStringLiteral("orbiscribe-page;diameter=180mm;sheet=A4;outlines=0"));
        QCOMPARE(foreign.withPageLayoutText(a3).text(), a3);
    }

    // A disc unit works out to half the diameter: 10cm is 100 mm across, giving 100 / 2 = 50 mm.
    // Without a diameter key there is no scale, whatever other making keys are present.
    void aDiameterCountsOnlyWhenWritten()
    {
        QCOMPARE(PageSetup().millimetresPerDiscUnit(), std::nullopt);
        QCOMPARE(PageSetup(QStringLiteral("orbiscribe-page;sheet=A3")).millimetresPerDiscUnit(), std::nullopt);
        QCOMPARE(PageSetup(QStringLiteral("orbiscribe-page;diameter=10cm")).millimetresPerDiscUnit(),
                 std::optional<double>(50.0));
    }

    // The windows' faces ride in the text; anything that does not match the
    // columns exactly leaves every window on the front.
    void facesAreReadOnlyWhenTheyMatchTheColumns_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("faces");
        // Faces are read only from text that opens with the marker and holds a faces key of
        // exactly `columns` letters, each a lowercase f or b; every other case gives all front.
        QTest::newRow("no text") << QString() << 3 << "fff";
        QTest::newRow("no key") << kLayout + ";diameter=120mm" << 3 << "fff";
        QTest::newRow("matching key") << kLayout + ";diameter=120mm;faces=fbb" << 3 << "fbb";
        QTest::newRow("key alone") << "orbiscribe-page;faces=bf" << 2 << "bf";
        QTest::newRow("key before others") << "orbiscribe-page;faces=bf;diameter=9cm" << 2 << "bf";
        QTest::newRow("a column short") << kLayout + ";faces=fb" << 3 << "fff";
        QTest::newRow("a column over") << kLayout + ";faces=fbbf" << 3 << "fff";
        QTest::newRow("empty key") << kLayout + ";faces=" << 2 << "ff";
        QTest::newRow("capital letter") << kLayout + ";faces=fB" << 2 << "ff";
        QTest::newRow("other letter") << kLayout + ";faces=fx" << 2 << "ff";
        QTest::newRow("foreign text") << "paper=A4;faces=bb" << 2 << "ff";
        // "faces=" inside another key's value is part of that value, not a key of its own.
        QTest::newRow("key in a value") << kLayout + ";later=faces=bb" << 2 << "ff";
        // With zero columns, an empty key matches and gives no faces.
        QTest::newRow("no columns") << "orbiscribe-page;faces=" << 0 << "";
    }

    void facesAreReadOnlyWhenTheyMatchTheColumns()
    {
        QFETCH(QString, text);
        QFETCH(int, columns);
        QFETCH(QString, faces);
        QCOMPARE(letters(PageSetup(text).faces(columns)), faces);
    }

    void facesAreWrittenLastAndOnlyForABackWindow_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("faces");
        QTest::addColumn<QString>("written");
        const QString making = kLayout + ";diameter=120mm;sheet=A4;outlines=0";
        // Faces that are all front leave the text as it was, whether it is ours, empty or foreign.
        QTest::newRow("front only, ours") << making << "fff" << making;
        QTest::newRow("front only, none") << QString() << "ff" << QString();
        QTest::newRow("front only, foreign") << "paper=A4" << "ff" << "paper=A4";
        QTest::newRow("no columns") << making << "" << making;
        // A back window appends the faces key after every other key.
        QTest::newRow("back window") << making << "fbf" << making + ";faces=fbf";
        QTest::newRow("into no text") << QString() << "bf" << "orbiscribe-page;faces=bf";
        // A foreign text is replaced, as the page setup replaces it.
        QTest::newRow("into foreign text") << "paper=A4" << "bf" << "orbiscribe-page;faces=bf";
        // An existing faces key is removed from where it stood and written again at the end, after
        // later=1.
        QTest::newRow("replacing faces") << kLayout + ";faces=bb;later=1" << "fb" << kLayout + ";later=1;faces=fb";
        QTest::newRow("taken out") << making + ";faces=fb" << "ff" << making;
        // When taking the key out leaves only the marker, the text becomes empty again.
        QTest::newRow("taken out, nothing left") << "orbiscribe-page;faces=fb" << "ff" << QString();
    }

    void facesAreWrittenLastAndOnlyForABackWindow()
    {
        QFETCH(QString, text);
        QFETCH(QString, faces);
        QFETCH(QString, written);
        const PageSetup setup = PageSetup(text).withFaces(facesOf(faces));
        QCOMPARE(setup.text(), written);
        // What is written reads back, and the rest of the setup is untouched.
        QCOMPARE(letters(setup.faces(int(faces.size()))), faces);
        // Writing faces must not change the making settings or the page layout read from the same
        // text.
        QCOMPARE(setup.making(), PageSetup(text).making());
        QCOMPARE(layoutText(setup), layoutText(PageSetup(text)));
    }

    // A new page layout or new making settings keep the faces a text holds.
    void pageSetupChangesKeepTheFaces()
    {
        // Starts from faces bfb and derives three setups: larger making settings, a new layout,
        // and a cleared layout text.
        const PageSetup setup = PageSetup(kLayout + ";diameter=120mm").withFaces(facesOf("bfb"));
        MakingSettings larger = setup.making();
        larger.diameter.value = 240;
        const QString a3 = QStringLiteral("orbiscribe-page;size=A3;orientation=landscape;margins=0,0,0,0");
        // Every one of the three derived setups must still read the faces bfb.
        for (const PageSetup &changed : {setup.withMaking(larger), setup.withPageLayoutText(a3),
                                         setup.withPageLayoutText(QString())})
            QCOMPARE(letters(changed.faces(3)), QStringLiteral("bfb"));
        // The changes themselves still take effect alongside the kept faces.
        QCOMPARE(setup.withMaking(larger).making(), larger);
        QCOMPARE(setup.withPageLayoutText(a3).pageLayout()->pageSize().id(), QPageSize::A3);
    }
};

QTEST_GUILESS_MAIN(TestPageSetup)
#include "test_pagesetup.moc"
