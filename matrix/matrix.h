#pragma once

#include <functional>

#include <QJsonObject>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/matrixoutputtable.h"
#include "db/matrixtable.h"
#include "db/scenewindowinfo.h"
#include "db/sourceinfo.h"
#include "db/windowinfo.h"
#include "matrix/matrixoperationguard.h"
#include "net/devnetstate.h"
#include "walleditor/wallwidget.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class MatrixScreen;

// One matrix on a control-panel page: a page of rows x columns output cells
// (MatrixScreen), each an output of the matrix with its name below, turned
// page by page through the outputs. One cell is current: the page's
// per-output requests (audio, modes, background, split layout) go to it and
// its audio and identity are reported back. Whole-matrix requests act here:
// scenes (save, delete, call, synchronise), plans, clean, hide and show
// again, open the current source everywhere. Each command goes to the
// output first (UDP 6004) and is then mirrored to the peers; commands the
// peers performed only change the view. GUI thread only.
class Matrix : public WallWidget
{
    Q_OBJECT
public:
    using CursorSource = std::function<QPoint()>;

    struct SelectedWindowRect
    {
        int id = -1;
        int left = 0;
        int top = 0;
        int width = 0;
        int height = 0;
    };

    explicit Matrix(QWidget *parent = nullptr);
    ~Matrix() override;

    void setMatrixInfo(SQLiteDB::MatrixInfo &info);
    // Tests replace the clock of the guard and the pointer position of drops.
    void setClock(MatrixOperationGuard::Clock clock) { m_guard.setClock(std::move(clock)); }
    void setCursorSource(CursorSource source) { m_cursorPos = std::move(source); }

    void getAudioState(SQLiteDB::AudioStateInfo *state);
    QString getCurrentNodeIp() const;
    int getCurrentNodeType() const;
    int getCurrentKvmMode() const;
    int getSelectedWindowId() const;
    void getSelectedWindowRect(SelectedWindowRect *rect) const;
    void getSelectedSourceInfo(SourceInfo *info) const;

    // --- what the page and tests read ---
    const QVector<MatrixScreen *> &screens() const { return m_vecMatrixScreen; }
    const QVector<QLabel *> &nameLabels() const { return m_vecNameLabel; }
    MatrixScreen *currentScreen() const { return m_curMatrixScreen; }
    int currentPage() const { return m_curPage; }
    const SQLiteDB::MatrixInfo &matrixInfo() const { return m_matrixInfo; }
    const QVector<SQLiteDB::MatrixOutputInfo> &outputs() const { return m_vecOutputInfo; }
    bool windowsHidden() const { return m_windowsHidden; }
    QGridLayout *gridLayout() const { return m_gridLayout; }
    QPushButton *prevButton() const { return m_prevBtn; }
    QPushButton *nextButton() const { return m_nextBtn; }

    // The wall stack reads it directly.
    int m_audioMode = 0;
    QString m_textColor = QStringLiteral("#ffffff");

public slots:
    void onSetMatrixDiv(int wallType, int wallID, int _row, int _col);
    void onSetMatrixNext(int wallType, int wallID, int next);
    void onSetMatrixNodeDiv(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect,
                            QVector<MarkInfo> &marks);
    void onNextBtnClicked();
    void onPrevBtnClicked();
    void onSetCurrenNode();
    void onWallAudioChange(int changed);
    void onOpenAudio(int wallType, int wallID);
    void onAudioChange(int wallType, int wallID, int event, int value);
    void onAudioModeChange(int wallType, int wallID, int mode);
    void onFreeOpenModeChange(int wallType, int wallID, int val);
    void onOpenOverlayModeChange(int wallType, int wallID, int val);
    void onOpenWindowKvmModeChange(int wallType, int wallID, int val);
    void onSetBackground(int wallType, int wallID, QString ip, QString pic_path, QString clientPicPath);
    void onClearBackground(int wallType, int wallID, QString ip);
    void onDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void onUpdateDevState(const QVector<DevNetState> &states);

    void onSaveScene(int wallType, int wallID, int sceneID);
    void onDeleteScene(int wallType, int wallID, int sceneID);
    void onCallScene(int wallType, int wallID, int sceneID);
    void onApplyScene(int wallType, int wallID, int sceneID);
    void onApplyPlan(int wallType, int wallID, int planID);
    void onStopPollScene(int wallType, int wallID);
    void onCallSceneProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onThirdCallSceneProcess(QJsonObject &obj, int wall_type, int wall_id, QString text);
    void onCleanScreen(QWidget *wall);
    void onCleanAllScreen(QWidget *wall);
    void onHideAllScreen(QWidget *wall);
    void onOpenllScreen(QWidget *wall);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool isMine(int wallType, int wallID) const { return wallType == m_wallType && wallID == m_wallID; }
    void createMatrixScreens();
    void buildCell(const SQLiteDB::MatrixOutputInfo &o, int r, int c);
    void buildPage(int rows, int cols);
    void removeCells(int rows, int cols);
    void dropCurrent();
    void reportCurrent();
    void emitAudioData(bool requireWindow);
    bool isShownOnPage(const QString &ip) const;
    bool acceptOperation(int intervalMs);
    void cleanAllOutputs();
    static QString ipOf(const SQLiteDB::MatrixOutputInfo &o);

    // --- commands ---
    void sendUdpJsonMessage(QJsonObject &command, const QString &ip);
    void mirror(QJsonObject &command, const QString &ip);
    void checkWindowsCmd(const QString &ip, const QVector<SQLiteDB::WindowInfo> &windows);
    void closeAudioCmd(const QString &ip, const QString &url, int winId, int type);
    void clearWindowsCmd(const QString &ip);
    void openWindowCmd(int winId, const QRect &rect, SourceInfo source, int stream, int protocol, const QString &ip,
                       int winType);
    void openAudioCmd(SQLiteDB::AudioStateInfo &state);
    void syncSceneVideoCmd(const QString &ip, int protocol, const SQLiteDB::SceneWindowInfo &window);
    void syncSceneAudioCmd(const QString &ip, int protocol, const SQLiteDB::AudioStateInfo &state);
    void restoreOutputWindows(int matrixId, const QString &ip);

    QGridLayout *m_gridLayout;
    QHBoxLayout *m_btnLayout;
    QVBoxLayout *m_mainLayout;
    QPushButton *m_prevBtn;
    QPushButton *m_nextBtn;
    QVector<SQLiteDB::MatrixOutputInfo> m_vecOutputInfo;
    QVector<MatrixScreen *> m_vecMatrixScreen;
    QVector<QLabel *> m_vecNameLabel;
    SQLiteDB::MatrixInfo m_matrixInfo{};
    SQLiteDB::AudioStateInfo m_audioState{};
    MatrixScreen *m_curMatrixScreen = nullptr;
    int m_curPage = 0;
    MatrixOperationGuard m_guard;
    bool m_windowsHidden = false;
    CursorSource m_cursorPos;
    QList<QMetaObject::Connection> m_connections;
};
