/*
 * Checks how PageKeyReader turns the JSON keys of a page element into typed values: numbers,
 * scaled geometry, picture paths, slider, grid and mark settings. Functions ending in _data fill a
 * table, and Qt Test runs the slot of the same name once per row. Each test builds its own reader
 * from a design size, a target size and a folder, or uses a default one, so nothing is shared and
 * the order of tests does not matter. The JSON is parsed from literals, and no page file is read.
 */
#include <QDir>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <QtTest>

#include "app/jsonhelpers.h"
#include "panel/page/pagekeyreader.h"

namespace {
// Text that does not parse yields an empty object, so a typing slip in a literal shows up as
// missing keys in the test, not as a parse error.
QJsonObject object(const char *json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}
} // namespace

class TstPageKeyReader : public QObject
{
    Q_OBJECT
private slots:
    void numbers_data();
    void numbers();
    void commonKeysScaleToTheTarget_data();
    void commonKeysScaleToTheTarget();
    void omittedCommonKeys();
    void picturesResolveBesideThePage_data();
    void picturesResolveBesideThePage();
    void sliderKeysScaleMarginsAndThumbs();
    void gridLayout_data();
    void gridLayout();
    void markList();
};

// The value column is what the output variable holds after the call. It separates two outcomes: a
// JSON number that cannot be used is still kJsonOk and stores 0, while a wrong type or a missing
// key returns its own code and leaves the variable alone.
void TstPageKeyReader::numbers_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("rc");
    QTest::addColumn<int>("value");
    QTest::newRow("whole") << QByteArray(R"({"v": 42})") << kJsonOk << 42;
    QTest::newRow("negative") << QByteArray(R"({"v": -5})") << kJsonOk << -5;
    // Reads 0, not 10: a fraction is neither truncated nor rounded.
    QTest::newRow("not whole") << QByteArray(R"({"v": 10.5})") << kJsonOk << 0;
    QTest::newRow("above int") << QByteArray(R"({"v": 3000000000})") << kJsonOk << 0;
    QTest::newRow("below int") << QByteArray(R"({"v": -3000000000})") << kJsonOk << 0;
    QTest::newRow("huge") << QByteArray(R"({"v": 1e300})") << kJsonOk << 0;
    // Digits inside a string are not converted, so this is a wrong type although the text looks
    // like a number.
    QTest::newRow("text") << QByteArray(R"({"v": "1920"})") << kJsonWrongType << 7;
    QTest::newRow("bool") << QByteArray(R"({"v": true})") << kJsonWrongType << 7;
    QTest::newRow("missing") << QByteArray(R"({"w": 1})") << kJsonKeyMissing << 7;
}

void TstPageKeyReader::numbers()
{
    QFETCH(QByteArray, json);
    QFETCH(int, rc);
    QFETCH(int, value);
    // A start value that is neither 0 nor a number from the JSON, so an untouched variable can be
    // told from one set to 0.
    int v = 7;
    QCOMPARE(PageKeyReader::readNumber(QJsonDocument::fromJson(json).object(), QStringLiteral("v"), &v), rc);
    QCOMPARE(v, value);
}

// Only heights differ between design and target, so y and h are multiplied by 1040 / 1080 and
// truncated while x and w stay. For example, 1079 * 1040 / 1080 is 1039.04 and gives 1039. With
// 16777216 the product is 17448304640, beyond 32 bits, and the division brings it back to
// 16155837; a height of 1 becomes 0.
void TstPageKeyReader::commonKeysScaleToTheTarget_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QRect>("scaled");
    // Design 1920 x 1080 on a target of 1920 x 1040.
    QTest::newRow("y 1079 lands at 1039, x and w stay")
        << QByteArray(R"({"x": 100, "y": 1079, "w": 333, "h": 1080})") << QRect(100, 1039, 333, 1040);
    QTest::newRow("x not whole reads 0") << QByteArray(R"({"x": 10.5, "y": 0, "w": 10, "h": 10})")
                                          << QRect(0, 0, 10, 9);
    // The largest coordinate taken, times the target, does not fit an int.
    QTest::newRow("largest coordinate does not wrap")
        << QByteArray(R"({"x": 16777216, "y": 16777216, "w": 1, "h": 1})") << QRect(16777216, 16155837, 1, 0);
    // One past the limit, in either direction, counts as unusable and reads 0. Each key is judged
    // by itself: y is still read, and 5 * 1040 / 1080 truncates to 4.
    QTest::newRow("beyond the largest coordinate reads 0")
        << QByteArray(R"({"x": 16777217, "y": 5, "w": -16777217, "h": 2147483647})") << QRect(0, 4, 0, 0);
    QTest::newRow("geometry given as texts reads 0") << QByteArray(R"({"x": "5", "y": "5", "w": "5", "h": "5"})")
                                                      << QRect(0, 0, 0, 0);
}

void TstPageKeyReader::commonKeysScaleToTheTarget()
{
    QFETCH(QByteArray, json);
    QFETCH(QRect, scaled);
    const PageKeyReader reader(1920, 1080, 1920, 1040, QStringLiteral("/tmp"));
    const CommonKeys keys = reader.readCommonKeys(QJsonDocument::fromJson(json).object());
    QCOMPARE(keys.rect(), scaled);
}

// Design and target are equal here, so scaling changes nothing and the values show what the reader
// fills in for keys that are absent. The text key is a number on purpose: it must give an empty
// string, not "5".
void TstPageKeyReader::omittedCommonKeys()
{
    PageKeyReader reader(1920, 1080, 1920, 1080, QStringLiteral("/tmp"));
    // Must come before readCommonKeys, which takes this size for an element that names no font
    // size.
    reader.setDefaultFontSize(15);
    const CommonKeys keys = reader.readCommonKeys(
        object(R"({"name": "n1", "text": 5, "pressText": "p", "normalBkColor": "#112233", "direction": 2})"));
    QCOMPARE(keys.name, QStringLiteral("n1"));
    QCOMPARE(keys.text, QString());
    QCOMPARE(keys.pressText, QStringLiteral("p"));
    QCOMPARE(keys.normalBkColor, QStringLiteral("#112233"));
    QCOMPARE(keys.rect(), QRect(0, 0, 0, 0));
    QCOMPARE(keys.fontSize, 15);
    QCOMPARE(keys.bold, 0);
    QCOMPARE(keys.direction, 2);
}

// Only the part after the last separator counts, with both slash and backslash as separators on
// every platform. An empty result means that no picture is named, as opposed to a path that points
// at the folder itself.
void TstPageKeyReader::picturesResolveBesideThePage_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("resolved");
    QTest::newRow("windows path") << "C:\\img\\bg.png" << "bg.png";
    QTest::newRow("relative path") << "./pics/bg.png" << "bg.png";
    QTest::newRow("bare name") << "bg.png" << "bg.png";
    QTest::newRow("mixed separators") << "a\\b/c\\bg.png" << "bg.png";
    QTest::newRow("parent") << ".." << "";
    QTest::newRow("parent after a folder") << "pics/.." << "";
    QTest::newRow("ends in a separator") << "pics/" << "";
    QTest::newRow("empty") << "" << "";
}

void TstPageKeyReader::picturesResolveBesideThePage()
{
    QFETCH(QString, given);
    QFETCH(QString, resolved);
    // No picture is written into this folder, so the expected paths also show that resolving a
    // name does not depend on the file being there.
    QTemporaryDir dir;
    const PageKeyReader reader(1920, 1080, 1920, 1080, dir.path());
    const QString expected = resolved.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + resolved;
    QCOMPARE(reader.resolveImagePath(given), expected);
    QJsonObject element;
    // The same text goes in under a common key and an item style key, so both readers must agree
    // with a direct call to resolveImagePath.
    element.insert(QStringLiteral("normal_image_path"), given);
    element.insert(QStringLiteral("item_press_image_path"), given);
    QCOMPARE(reader.readCommonKeys(element).normalImagePath, expected);
    StyleKeys style;
    reader.readItemStyle(element, &style);
    QCOMPARE(style.pressImagePath, expected);
}

void TstPageKeyReader::sliderKeysScaleMarginsAndThumbs()
{
    // Design 1920 x 1080 on a target of 960 x 540: every scaled value halves.
    const PageKeyReader reader(1920, 1080, 960, 540, QStringLiteral("/p"));
    SliderKeys s;
    reader.readSliderKeys(object(R"({"min": 5, "max": 50, "label_w": 40, "groove_margin_left": 10,
        "groove_margin_top": 8, "thumb_w": 30, "thumb_press_h": 44, "normal_thumb_pic": "x\\t.png"})"),
                          &s);
    QCOMPARE(s.min, 5);
    QCOMPARE(s.max, 50);
    QCOMPARE(s.step, 1);
    // Label sizes are not scaled: 40 stays 40 although the target is half the design, whereas
    // thumb_w 30 becomes 15 below.
    QCOMPARE(s.labelW, 40);
    QCOMPARE(s.labelH, 12);
    QCOMPARE(s.grooveMarginLeft, 5);
    QCOMPARE(s.grooveMarginTop, 4);
    // Not in the JSON, like the step, the label height and the thumb height: these expectations
    // fix the values that stand when a slider leaves such keys out.
    QCOMPARE(s.grooveMarginBottom, 1);
    QCOMPARE(s.thumbW, 15);
    QCOMPARE(s.thumbH, 10);
    QCOMPARE(s.thumbPressH, 22);
    // The JSON holds an escaped backslash, so the name read is x, a backslash, then t.png. With a
    // single backslash JSON would read a tab character instead.
    QCOMPARE(s.normalThumbPic, QStringLiteral("/p/t.png"));
    QCOMPARE(s.activeThumbPic, QString());
}

void TstPageKeyReader::gridLayout_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<int>("standard");
    QTest::addColumn<int>("row");
    QTest::addColumn<QVector<QRect>>("rects");
    // Without a usable grid_layout object the two numbers behave differently: standard is set to 1
    // over the 7 the test put there, while row keeps its 9.
    QTest::newRow("absent") << QByteArray(R"({"x": 1})") << 1 << 9 << QVector<QRect>();
    QTest::newRow("not an object") << QByteArray(R"({"grid_layout": [1]})") << 1 << 9 << QVector<QRect>();
    // The entry 3 is dropped because it is not an object. An object stays in the list even when
    // incomplete: its missing y and h read 0, and so does the negative width.
    QTest::newRow("rects, negatives and non-objects skipped")
        << QByteArray(R"({"grid_layout": {"standard": 0, "row": 2, "rect": [{"x": 5, "w": -1}, 3,
            {"x": 1, "y": 2, "w": 3, "h": 4}]}})")
        << 0 << 2 << QVector<QRect>{QRect(5, 0, 0, 0), QRect(1, 2, 3, 4)};
    // 2147483647 reads 0 while 16777216, the largest accepted value, is kept. The other keys of
    // the same rectangle are unaffected.
    QTest::newRow("values beyond the largest coordinate are not applied")
        << QByteArray(R"({"grid_layout": {"rect": [{"x": 2147483647, "y": 3, "w": 2147483647, "h": 16777216}]}})")
        << 1 << 9 << QVector<QRect>{QRect(0, 3, 0, 16777216)};
}

void TstPageKeyReader::gridLayout()
{
    QFETCH(QByteArray, json);
    QFETCH(int, standard);
    QFETCH(int, row);
    QFETCH(QVector<QRect>, rects);
    // Built without sizes or a folder; the rectangles are expected back exactly as the JSON gives
    // them.
    const PageKeyReader reader;
    GridLayoutKeys grid;
    grid.standard = 7;
    grid.row = 9;
    reader.readGridLayout(QJsonDocument::fromJson(json).object(), &grid);
    QCOMPARE(grid.standard, standard);
    QCOMPARE(grid.row, row);
    QCOMPARE(grid.rects, rects);
}

void TstPageKeyReader::markList()
{
    const QString longText = QString(63, QChar(0x4E2D)) + QStringLiteral("ab"); // 189 + 2 bytes of UTF-8
    QJsonObject element = object(R"({"mark_list": [{"font": 0, "x": -5, "y": 7, "w": 30, "h": 40,
        "fcolor": "#FF00112233", "bcolor": "#12"}, "skip", {"text": "t"}]})");
    // Qt's JSON classes are values, so the array and the object taken out here are copies. Each
    // has to be put back after the change, or the element would still hold the short text.
    QJsonArray list = element.value(QStringLiteral("mark_list")).toArray();
    QJsonObject withText = list.at(2).toObject();
    withText.insert(QStringLiteral("text"), longText);
    list[2] = withText;
    element.insert(QStringLiteral("mark_list"), list);

    QVector<MarkInfo> marks;
    PageKeyReader().readMarkList(element, &marks);
    QCOMPARE(marks.size(), 2);
    // A font of 0 written in the JSON becomes 12, yet the second mark, which has no font key, ends
    // with 0. The two cases must not be merged.
    QCOMPARE(marks.at(0).font, 12);
    QCOMPARE(marks.at(0).left, 0);
    QCOMPARE(marks.at(0).top, 7);
    QCOMPARE(marks.at(0).width, 30);
    QCOMPARE(marks.at(0).height, 40);
    // Colour texts are carried over as they are, even with ten digits or only two after the hash
    // sign.
    QCOMPARE(QByteArray(marks.at(0).fcolor), QByteArray("#FF00112233"));
    QCOMPARE(QByteArray(marks.at(0).bcolor), QByteArray("#12"));
    QCOMPARE(marks.at(1).font, 0);
    // 127 bytes at most, cut before a character rather than inside one.
    const QByteArray kept(marks.at(1).text);
    // Each of these characters takes 3 bytes: 42 of them make 126, and a 43rd would need 129.
    QCOMPARE(kept.size(), 126);
    QCOMPARE(QString::fromUtf8(kept), QString(42, QChar(0x4E2D)));
}

QTEST_GUILESS_MAIN(TstPageKeyReader)
#include "tst_pagekeyreader.moc"
