#include "core/document/PageSetup.h"

#include <QtTest>

// The page-setup text is stored in every document: these pin its bytes, so a
// change to how it is read or written cannot alter what files hold.
class TestPageSetup : public QObject
{
    Q_OBJECT

private slots:
    void writtenTextIsExactAndReadsBack()
    {
        MakingSettings settings;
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
        const PageSetup setup(layout + QStringLiteral(";later=1;sheet=A5;diameter=4in"));

        // New making settings replace theirs at the end; a later version's key stays.
        QCOMPARE(setup.withMaking(setup.making()).text(),
                 layout + QStringLiteral(";later=1;diameter=4in;sheet=A5;outlines=0"));
        // A new page layout carries the making keys over exactly as they were.
        const QString a3 = QStringLiteral("orbiscribe-page;size=A3;orientation=landscape;margins=0,0,0,0");
        QCOMPARE(setup.withPageLayoutText(a3).text(), a3 + QStringLiteral(";sheet=A5;diameter=4in"));
        QCOMPARE(PageSetup(layout).withPageLayoutText(a3).text(), a3);
        // Making keys alone are no page layout: the printer keeps its defaults.
        QVERIFY(!PageSetup(QStringLiteral("orbiscribe-page;diameter=4in")).pageLayout());

        // Text that is not ours holds nothing and is replaced when written.
        const PageSetup foreign(QStringLiteral("paper=A4"));
        QVERIFY(!foreign.pageLayout());
        QCOMPARE(foreign.making(), MakingSettings());
        QCOMPARE(foreign.withMaking(MakingSettings()).text(),
                 QStringLiteral("orbiscribe-page;diameter=180mm;sheet=A4;outlines=0"));
        QCOMPARE(foreign.withPageLayoutText(a3).text(), a3);
    }

    void aDiameterCountsOnlyWhenWritten()
    {
        QCOMPARE(PageSetup().millimetresPerDiscUnit(), std::nullopt);
        QCOMPARE(PageSetup(QStringLiteral("orbiscribe-page;sheet=A3")).millimetresPerDiscUnit(), std::nullopt);
        QCOMPARE(PageSetup(QStringLiteral("orbiscribe-page;diameter=10cm")).millimetresPerDiscUnit(),
                 std::optional<double>(50.0));
    }
};

QTEST_GUILESS_MAIN(TestPageSetup)
#include "test_pagesetup.moc"
