/*
 * Checks what the grid controls of the wall editor send when they are used. A layout is put into a
 * button or typed into fields, the button is clicked or the slot called, and the emitted signal is
 * compared with the input. Signals whose lists arrive by reference are captured by record(), the
 * others by QSignalSpy. Several controls read their data from the button that was clicked, so
 * calling such a slot directly, with no sender, must send nothing. Menu audio and the visibility
 * of layout buttons per wall kind are covered as well.
 */
#include <QtTest>

#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include "app/utf8text.h"
#include "walleditor/allgridsettingframe.h"
#include "walleditor/btnmenuframe.h"
#include "walleditor/gridbuttonuserdata.h"
#include "walleditor/gridsettingbutton.h"
#include "walleditor/gridsettingframe.h"
#include "walleditor/gridtabwidget.h"
#include "wallnodes/audiobtn.h"

namespace {

// What one signalGridModeSetting carried (the lists copied at once, as
// receivers must).
struct Sent
{
    GridSettingData grid;
    QVector<QRect> rects;
    QVector<MarkInfo> marks;
};

// A template because the button and the frame each have their own signal of this name. The list
// belongs to the control and is deleted when the control is destroyed, so the returned pointer
// must not outlive it.
template <class T> QList<Sent> *record(T *control)
{
    auto *sent = new QList<Sent>;
    QObject::connect(control, &T::signalGridModeSetting, control,
                     [sent](GridSettingData g, QVector<QRect> &r, QVector<MarkInfo> &m) { *sent << Sent{g, r, m}; });
    QObject::connect(control, &QObject::destroyed, [sent] { delete sent; });
    return sent;
}

QLineEdit *edit(QWidget *w, const char *name)
{
    return w->findChild<QLineEdit *>(QLatin1String(name));
}

} // namespace

// A slot ending in _data supplies rows to the test of the same name, which runs once per row.
class TstGridSettingControls : public QObject
{
    Q_OBJECT
private slots:
    void buttonSendsItsLayout();
    void buttonFollowsTheWallKind_data();
    void buttonFollowsTheWallKind();
    void userGridFromTheFields_data();
    void userGridFromTheFields();
    void presetButtonsSendTheirLayout();
    void namedDivision_data();
    void namedDivision();
    void menuGridButtons();
    void menuAudio();
    void screenGridButtons();
};

void TstGridSettingControls::buttonSendsItsLayout()
{
    QWidget page;
    // Owned by the page, which deletes it at the end of the test.
    auto *button = new GridSettingButton(&page);
    QList<Sent> *sent = record(button);
    GridSettingData grid;
    grid.id = 3;
    grid.grid_row = 1;
    grid.grid_col = 2;
    copyUtf8Field(grid.name, QByteArray("halves"));
    MarkInfo mark;
    copyUtf8Field(mark.text, QByteArray("label"));
    // Layout and marks are set by separate calls, yet one click must send both in a single signal.
    button->setGridData(grid, {QRect(0, 0, 960, 1080), QRect(960, 0, 960, 1080)});
    button->setMarkList({mark});
    button->click();
    QCOMPARE(sent->size(), 1);
    QCOMPARE(sent->at(0).grid.id, 3);
    QCOMPARE(fieldText(sent->at(0).grid.name), QStringLiteral("halves"));
    QCOMPARE(sent->at(0).rects, (QVector<QRect>{{0, 0, 960, 1080}, {960, 0, 960, 1080}}));
    QCOMPARE(sent->at(0).marks.size(), 1);
    QCOMPARE(fieldText(sent->at(0).marks.at(0).text), QStringLiteral("label"));
}

void TstGridSettingControls::buttonFollowsTheWallKind_data()
{
    QTest::addColumn<int>("layoutWallType");
    QTest::addColumn<bool>("onSplicingWall");
    QTest::addColumn<bool>("onMatrix");
    QTest::newRow("any wall") << 0 << true << true;
    QTest::newRow("matrices only") << 1 << false << true;
    QTest::newRow("splicing walls only") << 2 << true << false;
}

// The two numberings differ: a layout's wall_type uses 0 for both kinds, 1 for matrices and 2 for
// splicing walls, while onWallChange() takes 1 for a splicing wall and 0 for a matrix.
void TstGridSettingControls::buttonFollowsTheWallKind()
{
    QFETCH(int, layoutWallType);
    QFETCH(bool, onSplicingWall);
    QFETCH(bool, onMatrix);
    QWidget page;
    auto *button = new GridSettingButton(&page);
    GridSettingData grid;
    grid.wall_type = layoutWallType;
    button->setGridData(grid, {});
    button->onWallChange(1, 7);
    // isHidden() reflects the button's own state. isVisible() would be false throughout, since the
    // page is never shown.
    QCOMPARE(!button->isHidden(), onSplicingWall);
    button->onWallChange(0, 7);
    QCOMPARE(!button->isHidden(), onMatrix);
    // Going back to a splicing wall, now with another second argument, must give the first result
    // again, so hiding is not final.
    button->onWallChange(1, 8);
    QCOMPARE(!button->isHidden(), onSplicingWall);
}

void TstGridSettingControls::userGridFromTheFields_data()
{
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<int>("gridRow");
    QTest::addColumn<int>("gridCol");
    QTest::newRow("3 x 4") << "3" << "4" << 3 << 4;
    // A field that is empty or no number becomes 0 and the grid is still sent, unlike in
    // GridSettingFrame below, which refuses it.
    QTest::newRow("empty rows") << "" << "4" << 0 << 4;
    QTest::newRow("not a number") << "x" << "2" << 0 << 2;
}

void TstGridSettingControls::userGridFromTheFields()
{
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(int, gridRow);
    QFETCH(int, gridCol);
    AllGridSettingFrame frame;
    QList<Sent> *sent = record(&frame);
    edit(&frame, "rowEdit")->setText(rows);
    edit(&frame, "colEdit")->setText(cols);
    frame.onSetUserGrid();
    QCOMPARE(sent->size(), 1);
    // A typed grid has no id or name and is marked standard. Its total stays 1920 × 1080 whatever
    // the counts; 3 x 4 does not enlarge it.
    const GridSettingData &g = sent->at(0).grid;
    QCOMPARE(g.id, 0);
    QCOMPARE(fieldText(g.name), QString());
    QCOMPARE(g.grid_standard, 1);
    QCOMPARE(g.grid_mode, 0);
    QCOMPARE(g.grid_row, gridRow);
    QCOMPARE(g.grid_col, gridCol);
    QCOMPARE(g.grid_tw, 1920);
    QCOMPARE(g.grid_th, 1080);
    QCOMPARE(g.wall_type, 0);
    QCOMPARE(g.sort, 0);
    // No cells are sent, so the receiver has just the counts and the total to work from.
    QVERIFY(sent->at(0).rects.isEmpty());
    QVERIFY(sent->at(0).marks.isEmpty());
}

void TstGridSettingControls::presetButtonsSendTheirLayout()
{
    AllGridSettingFrame frame;
    QList<Sent> *sent = record(&frame);
    QSignalSpy exit(&frame, &AllGridSettingFrame::signalExit);
    GridPresetUserData preset;
    preset.grid.id = 5;
    copyUtf8Field(preset.grid.name, QByteArray("left wide"));
    preset.rects = {QRect(0, 0, 1280, 1080), QRect(1280, 0, 640, 1080)};
    frame.setPresets({preset});
    QPushButton *presetButton = nullptr;
    // The frame makes the preset buttons itself in setPresets(), so the test finds its button by
    // the preset's name.
    for (QPushButton *b : frame.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("left wide"))
            presetButton = b;
    }
    QVERIFY(presetButton);
    presetButton->click();
    QCOMPARE(sent->size(), 1);
    QCOMPARE(sent->at(0).grid.id, 5);
    QCOMPARE(sent->at(0).rects, preset.rects);
    QVERIFY(sent->at(0).marks.isEmpty());
    // A sender without a preset is ignored.
    frame.onSubmitClicked();
    // Still 1: the direct call has added nothing.
    QCOMPARE(sent->size(), 1);
    frame.findChild<QPushButton *>(QStringLiteral("exitButton"))->click();
    QCOMPARE(exit.count(), 1);
}

void TstGridSettingControls::namedDivision_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("rows");
    QTest::addColumn<QString>("cols");
    QTest::addColumn<bool>("sent");
    QTest::newRow("complete") << "wide" << "2" << "3" << true;
    // From here on one field per row is unusable, so each refusal has a single cause.
    QTest::newRow("rows 0") << "wide" << "0" << "3" << false;
    QTest::newRow("columns not a number") << "wide" << "2" << "x" << false;
    QTest::newRow("no name") << "" << "2" << "3" << false;
    QTest::newRow("no rows") << "wide" << "" << "3" << false;
}

void TstGridSettingControls::namedDivision()
{
    QFETCH(QString, name);
    QFETCH(QString, rows);
    QFETCH(QString, cols);
    QFETCH(bool, sent);
    GridSettingFrame frame;
    // The index is not shown in a field; it comes back as the first argument of the signal.
    frame.setIndex(2);
    QSignalSpy spy(&frame, &GridSettingFrame::signalSetGrid);
    edit(&frame, "nameEdit")->setText(name);
    edit(&frame, "rowEdit")->setText(rows);
    edit(&frame, "colEdit")->setText(cols);
    frame.findChild<QPushButton *>(QStringLiteral("submitButton"))->click();
    QCOMPARE(spy.count(), sent ? 1 : 0);
    // Index 2, the name, then 2 rows and 3 columns. Fixed numbers suffice because only the
    // "complete" row gets here.
    if (sent)
        QCOMPARE(spy.at(0), (QVariantList{2, name, 2, 3}));
}

void TstGridSettingControls::menuGridButtons()
{
    BtnMenuFrame menu;
    QSignalSpy grid(&menu, &BtnMenuFrame::signalGridSetting);
    QSignalSpy wallGrid(&menu, &BtnMenuFrame::signalWallGridSet);
    menu.setGridButton(2, 2, 4, QStringLiteral("2x4"));
    // Button 2 sends the division just set, while button 0 still has its default of 1 x 1.
    menu.gridButton(2)->click();
    menu.gridButton(0)->click();
    QCOMPARE(grid.count(), 2);
    QCOMPARE(grid.at(0), (QVariantList{2, 2, 4, QStringLiteral("2x4")}));
    QCOMPARE(grid.at(1), (QVariantList{0, 1, 1, QStringLiteral("1x1")}));
    // A grid button without its division sends nothing.
    menu.gridButton(1)->setProperty(GridButtonUserData::kProperty, QVariant());
    menu.gridButton(1)->click();
    QCOMPARE(grid.count(), 2);
    // onGridWallSetting() reads the division of the button that sent the click, here button 3 with
    // its default 4 x 4, and passes on the two counts without index or name.
    connect(menu.gridButton(3), &QPushButton::clicked, &menu, &BtnMenuFrame::onGridWallSetting);
    menu.gridButton(3)->click();
    QCOMPARE(wallGrid.count(), 1);
    QCOMPARE(wallGrid.at(0), (QVariantList{4, 4}));

    // A signal despite its name, which is why a spy can watch it.
    QSignalSpy clear(&menu, &BtnMenuFrame::onClearWinsBtnClicked);
    menu.findChild<QPushButton *>(QStringLiteral("clearWinsButton"))->click();
    QCOMPARE(clear.count(), 1);
}

void TstGridSettingControls::menuAudio()
{
    BtnMenuFrame menu;
    QSignalSpy audio(&menu, &BtnMenuFrame::siganAudioSwitch);
    QSignalSpy adjust(&menu, &BtnMenuFrame::signalAudioAdjust);
    auto *slider = menu.findChild<QSlider *>(QStringLiteral("volumeSlider"));
    auto *audioButton = menu.findChild<AudioBtn *>();
    QVERIFY(slider && audioButton);

    // State coming from the wall updates button and slider without a signal; otherwise it would be
    // sent back as if the user had changed it.
    menu.onWallChangedSetAudio(true, 40);
    QVERIFY(menu.audioOn());
    QCOMPARE(audioButton->objectName(), QStringLiteral("AudioOn"));
    QCOMPARE(slider->value(), 40);
    QCOMPARE(audio.count(), 0);
    QCOMPARE(adjust.count(), 0);

    // setValue() stands for a user's move here: unlike the update above it does send the new
    // volume.
    slider->setValue(55);
    QCOMPARE(adjust.count(), 1);
    QCOMPARE(adjust.at(0), (QVariantList{55}));
    audioButton->click(); // turns it off
    QCOMPARE(audio.count(), 1);
    // The switch carries the new state and the slider's current value, 55, not the 40 set by the
    // wall.
    QCOMPARE(audio.at(0), (QVariantList{false, 55}));
    QCOMPARE(audioButton->objectName(), QStringLiteral("AudioOff"));
}

void TstGridSettingControls::screenGridButtons()
{
    GridTabWidget tab;
    QSignalSpy spy(&tab, &GridTabWidget::signalSetScreenGrid);
    // Button 1 gets 3 rows and 2 columns; button 3 keeps its default 4 x 4.
    tab.setScreenGridButton(1, 3, 2, QStringLiteral("3x2"));
    tab.screenGridButton(1)->click();
    tab.screenGridButton(3)->click();
    tab.onSetScreenGridBtnClicked(); // no sender
    // Two clicks, two signals; the call without a sender adds none.
    QCOMPARE(spy.count(), 2);
    QCOMPARE(spy.at(0), (QVariantList{3, 2}));
    QCOMPARE(spy.at(1), (QVariantList{4, 4}));
}

QTEST_MAIN(TstGridSettingControls)
#include "tst_gridsettingcontrols.moc"
