/*
 * Fills the scene dialog with two scenes and checks that the call button emits signalCallScene
 * with the id of the scene in the current row, and emits nothing without a current row or with an
 * id cell that is no number.
 */
#include <QSignalSpy>
#include <QtTest>

#include <QPushButton>
#include <QTableWidget>

#include "app/utf8text.h"
#include "scenes/callscenedlg.h"

class TstCallSceneDlg : public QObject
{
    Q_OBJECT
private slots:
    void callsTheSceneOfTheCurrentRow();
};

void TstCallSceneDlg::callsTheSceneOfTheCurrentRow()
{
    CallSceneDlg dlg;
    // The ids 4 and 12 differ from the rows 0 and 1, so the 12 expected below proves that the id
    // is sent and not the row.
    QVector<SQLiteDB::SceneInfo> scenes(2);
    scenes[0] = SQLiteDB::SceneInfo{};
    scenes[0].id = 4;
    copyUtf8Field(scenes[0].name, QStringLiteral("早上"));
    scenes[1] = SQLiteDB::SceneInfo{};
    scenes[1].id = 12;
    dlg.setScenes(scenes);
    auto *table = dlg.findChild<QTableWidget *>(QStringLiteral("tableWidget"));
    auto *call = dlg.findChild<QPushButton *>(QStringLiteral("callSceneBtn"));
    QVERIFY(table && call);
    QCOMPARE(table->item(0, 1)->text(), QStringLiteral("早上"));
    // The spy counts over the whole test: a count that stays at 1 means nothing more was emitted.
    QSignalSpy called(&dlg, &CallSceneDlg::signalCallScene);
    // No current row: nothing to call.
    table->setCurrentCell(-1, -1);
    call->click();
    QCOMPARE(called.count(), 0);
    table->setCurrentCell(1, 1);
    call->click();
    QCOMPARE(called.count(), 1);
    QCOMPARE(called.at(0).at(0).toInt(), 12);
    // A double click only names the scene in the log.
    dlg.onDoubleClicked(table->item(0, 0));
    dlg.onDoubleClicked(nullptr);
    QCOMPARE(called.count(), 1);
    // Column 0 holds no number: nothing is called.
    table->item(1, 0)->setText(QStringLiteral("x"));
    call->click();
    QCOMPARE(called.count(), 1);
}

QTEST_MAIN(TstCallSceneDlg)
#include "tst_callscenedlg.moc"
