/*
 * Compares the sample project on disk, read back through the page classes, with the description
 * SamplePanel holds in memory. Each language is one data row: ordinary pages go through
 * ProjectUiConfig::load and PageWidget, pop-up pages through PopPageRules and PopPageWidget. Both
 * paths match elements by index, so order counts as well as content. The setup swaps the element
 * creators for one that makes plain labels, which leaves position, type, name and text to compare.
 */
#include <QLabel>
#include <QtTest>

#include "client/projectuiconfig.h"
#include "panel/page/pagescreen.h"
#include "panel/page/pagewidget.h"
#include "panel/page/poppagerules.h"
#include "panel/page/poppagewidget.h"
#include "panel/page/samplepanel.h"

namespace {

// Uses the page's own readCommonKeys and placeElement, so the geometry under test still comes from
// the page code. The label carries keys.text, which lets the test read the element's text back
// from the widget.
void createStandIn(PageWidget &page, const QJsonObject &element)
{
    const CommonKeys keys = page.readCommonKeys(element);
    auto *label = new QLabel(keys.text, &page);
    page.placeElement(label, ElementType(getElementType(element.value("type").toString())), keys);
}

// The macro has to expand to a string literal, because QStringLiteral joins it with the rest of
// the path at compile time.
QString folderOf(const QString &language)
{
    return QStringLiteral(TRIVANE_SHIPPED_DATA_DIR "/Project/config/") + language;
}

} // namespace

// The sample project the build writes: every element lands where the
// generator placed it, scaled to the screen, and the pictures drawn by the
// build load.
class TstSamplePanel : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test and cleanupTestCase once after the last, so the
    // tests share one creator table and one screen size.
    void initTestCase();
    void cleanupTestCase();
    void generatedPagesReadBack_data();
    void generatedPagesReadBack();
    void popupPagesOpenFromTheMainPage_data();
    void popupPagesOpenFromTheMainPage();
};

void TstSamplePanel::initTestCase()
{
    // The program's own table (before the stand-ins below replace it) builds
    // every kind of element the sample pages hold.
    for (const QString &language : SamplePanel::languages()) {
        // Pop-up pages are appended so that a type used only in a pop-up is checked too.
        for (const SamplePanel::Page &page : SamplePanel::pages(language) + SamplePanel::popupPages(language)) {
            for (const SamplePanel::Element &e : page.elements)
                QVERIFY2(PageWidget::creators().creator(getElementType(e.type)), qPrintable(e.type));
        }
    }
    // Codes start at 1 and the maximum is included; a code without a builder is skipped.
    for (int code = 1; code <= kElementTypeMaxCode; ++code) {
        if (elementTypeHasBuilder(code))
            QVERIFY(PageWidget::creators().setCreator(ElementType(code), createStandIn));
    }
    // The expected rectangles below repeat 1280 and 700, so these numbers must change together.
    PageScreen::instance()->setAvailableGeometry(QRect(0, 0, 1280, 700));
}

void TstSamplePanel::cleanupTestCase()
{
    PageWidget::creators().clear();
    PageScreen::instance()->setAvailableGeometry(QRect());
}

void TstSamplePanel::generatedPagesReadBack_data()
{
    QTest::addColumn<QString>("language");
    for (const QString &language : SamplePanel::languages())
        QTest::newRow(qPrintable(language)) << language;
}

void TstSamplePanel::generatedPagesReadBack()
{
    QFETCH(QString, language);
    const QString folder = folderOf(language);
    const QVector<PageInfo> entries = ProjectUiConfig::load(folder);
    const QVector<SamplePanel::Page> pages = SamplePanel::pages(language);
    // A failed QCOMPARE leaves the test, so the at(i) calls below cannot run past a shorter list.
    QCOMPARE(entries.size(), pages.size());
    for (int i = 0; i < pages.size(); ++i) {
        const SamplePanel::Page &expected = pages.at(i);
        QCOMPARE(QFileInfo(QString::fromUtf8(entries.at(i).pageFile)).fileName(), expected.fileName);
        QCOMPARE(entries.at(i).mainPage, expected.mainPage);
        PageWidget page(0, expected.mainPage, QString::fromUtf8(entries.at(i).pageFile));
        QCOMPARE(page.designSize(), expected.design);
        QCOMPARE(page.backgroundColor(), expected.bkColor);
        QCOMPARE(page.backgroundPixmap().isNull(), expected.bkPicture.isEmpty());
        QCOMPARE(page.elementList().size(), expected.elements.size());
        for (int e = 0; e < expected.elements.size(); ++e) {
            const SamplePanel::Element &want = expected.elements.at(e);
            const PageElementInfo &got = page.elementList().at(e);
            QCOMPARE(got.name, want.name);
            QCOMPARE(got.type, getElementType(want.type));
            // Each value is multiplied before the integer division, which drops the fraction: x =
            // 100 gives 128000 / 1920 = 66, and y = 100 gives 70000 / 1080 = 64. The comparison is
            // exact, so another rounding in the page code would fail here. The divisors are fixed,
            // where the pop-up test takes each page's own design size.
            const QRect scaled(want.rect.x() * 1280 / 1920, want.rect.y() * 700 / 1080, want.rect.width() * 1280 / 1920,
                               want.rect.height() * 700 / 1080);
            QCOMPARE(got.widget->geometry(), scaled);
            QCOMPARE(qobject_cast<QLabel *>(got.widget.data())->text(), want.text);
            if (!want.picture.isEmpty()) {
                // The picture name goes through the page's key reader, so the file loaded is the
                // one at the path a real element would get.
                const CommonKeys keys = page.readCommonKeys(QJsonObject{{"normal_image_path", want.picture}});
                QVERIFY2(!QPixmap(keys.normalImagePath).isNull(), qPrintable(keys.normalImagePath));
            }
        }
    }
}

void TstSamplePanel::popupPagesOpenFromTheMainPage_data()
{
    generatedPagesReadBack_data();
}

void TstSamplePanel::popupPagesOpenFromTheMainPage()
{
    QFETCH(QString, language);
    const QString folder = folderOf(language);
    const QVector<SamplePanel::Page> popups = SamplePanel::popupPages(language);
    QVERIFY(!popups.isEmpty());
    // The main page has a pop-up button for each of them.
    const SamplePanel::Page main = SamplePanel::pages(language).first();
    QCOMPARE(main.mainPage, 1);
    for (const SamplePanel::Page &expected : popups) {
        bool opened = false;
        for (const SamplePanel::Element &e : main.elements) {
            // A button counts only with a non-zero func_type and a link that names the page
            // without its extension: link "x" matches the file "x.json".
            opened = opened || (e.type == QLatin1String("PageButton") && e.extra.value("func_type").toInt() != 0 &&
                                e.link + QStringLiteral(".json") == expected.fileName);
        }
        QVERIFY2(opened, qPrintable(expected.fileName));
        const QString path = PopPageRules::pageFilePath(folder, expected.fileName);
        QVERIFY(QFileInfo(path).isFile());
        // The pop-up's size follows from its design size and the screen; the page and the expected
        // rectangles both use this one result.
        const QSize display = PopPageRules::displaySize(expected.design.width(), expected.design.height(), 1280, 700);
        PopPageWidget page;
        page.setPageFile(path, display.width(), display.height());
        QCOMPARE(page.designSize(), expected.design);
        QCOMPARE(page.backgroundColor(), expected.bkColor);
        QCOMPARE(page.elementList().size(), expected.elements.size());
        for (int e = 0; e < expected.elements.size(); ++e) {
            const SamplePanel::Element &want = expected.elements.at(e);
            const PageElementInfo &got = page.elementList().at(e);
            QCOMPARE(got.name, want.name);
            QCOMPARE(got.type, getElementType(want.type));
            QVERIFY(PopPageRules::builds(got.type));
            // The same truncating scale as for ordinary pages, but from design to display size:
            // with a design width of 800 and a display width of 400, x = 101 gives 50.
            const QRect scaled(want.rect.x() * display.width() / expected.design.width(),
                               want.rect.y() * display.height() / expected.design.height(),
                               want.rect.width() * display.width() / expected.design.width(),
                               want.rect.height() * display.height() / expected.design.height());
            QCOMPARE(got.widget->geometry(), scaled);
        }
    }
}

QTEST_MAIN(TstSamplePanel)
#include "tst_samplepanel.moc"
