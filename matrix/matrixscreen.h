#pragma once

#include <QImage>
#include <QJsonObject>
#include <QLine>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/matrixoutputtable.h"
#include "db/sourceinfo.h"
#include "db/windowinfo.h"
#include "matrix/matrixrubberband.h"
#include "matrix/matrixscreengeometry.h"
#include "matrix/matrixwindowitem.h"
#include "walleditor/wallwidget.h"

class QLabel;
class MatrixUnitWindow;

// One output of a matrix on the matrix page: the screen its decoder drives,
// drawn over the whole widget, with the output's windows on it. It keeps the
// output's record, limits (window count and decoding budget by device
// model), windows and audio; the operator opens windows by drawing, dropping
// or from the page, switches their sources, closes them and sets the audio.
// Every change leaves as one JSON datagram to UDP 6004 of the output, is then
// mirrored to the peers, and is stored; the peers' commands for this output
// come back through the synchronisation manager and change only the view.
// Its windows read the output's KVM mode from its property
// UnitWindowBase::kKvmModeProperty. GUI thread only.
class MatrixScreen : public WallWidget
{
    Q_OBJECT
public:
    using WindowItem = MatrixWindowItem;

    static constexpr int kWallSourceType = 91;
    static constexpr int kPollingSourceType = 92;
    static constexpr int kMinWindowSide = 64;

    explicit MatrixScreen(QWidget *parent = nullptr);
    ~MatrixScreen() override;

    // --- set-up by the matrix page ---
    void setOutputInfo(SQLiteDB::MatrixOutputInfo info);
    void setTextColor(const QString &colour) { m_textColor = colour; }
    void setGrid(int standard, int mode, int rows, int cols, int width, int height, QVector<QRect> &cells);
    void activate(bool on);
    void setCurrent(bool on);
    void setOnline(int online);
    // Why no window opens on an output without a size.
    QString noSizeText() const;

    // --- windows ---
    // With every check (count, overlap, budget); writes the caller's stream
    // choice. False when refused.
    bool openWindow(SourceInfo &source, const QRect &outputRect, const char *fillData, int fillSize);
    // A stored window as it was: no checks, no row, no budget or audio.
    MatrixUnitWindow *restoreWindow(const QString &srcName, SQLiteDB::WindowInfo row, SourceInfo *source, bool send);
    // A stored window whose source is not in the source list: shown as such
    // (nothing sent, nothing previewed) so that the operator can close it.
    MatrixUnitWindow *restoreMissingSourceWindow(const SQLiteDB::WindowInfo &row);
    void clearWindows();
    void removeAllWindows();
    void closeAudio();
    void resetAudioState();
    void silenceAudio();
    void selectWindowById(int id);
    int newWindowId() const;
    bool findSource(const QString &id, SourceInfo *out) const;
    void storeWindowStreamType(int winId, int stream);
    bool releaseWindowCost(MatrixUnitWindow *window);

    // --- editing, restore ---
    void dropCurrentSource(QRect rect, char *fillStream, int size, QPoint globalPos);
    bool switchWindowSource(SourceInfo *source, MatrixUnitWindow *window);
    void openAll();
    void rebuildGrid();
    void relayoutWindows();
    void restoreWindows();
    void reloadWindows();
    void syncWindowsWithStore();
    void loadAudioState(bool resend);
    void resendAudioState();
    void reloadAudioMarks();
    void sendCheckWindows(QVector<SQLiteDB::WindowInfo> rows);

    // --- commands (each: the datagram, then the peers) ---
    void sendUdpJsonMessage(QJsonObject &command);
    void sendOpenWindow(int winId, const QRect &outputRect, SourceInfo source, int level);
    void sendCloseAudio(const QString &url, int winId);
    void sendAdjustAudio(int volume);
    void sendClearWindows();
    void sendOpenAudio(SQLiteDB::AudioStateInfo &state);
    void updateAudioMarks(SQLiteDB::AudioStateInfo *state, bool send);

    // --- what the page and tests read ---
    const MatrixScreenGeometry &geometryMap() const { return m_geometry; }
    const QVector<QRect> &cells() const { return m_cells; }
    const QVector<QLine> &gridLines() const { return m_gridLines; }
    const QVector<WindowItem> &windows() const { return m_winVector; }
    MatrixUnitWindow *window(int id) const;
    const SQLiteDB::AudioStateInfo &audioState() const { return m_audioState; }
    const SQLiteDB::MatrixOutputInfo &outputInfo() const { return m_outputInfo; }
    QString titleText() const;
    bool isCurrent() const { return m_current; }
    bool isRestored() const { return m_restored; }
    QLabel *rubberBand() const { return m_band.label(); }
    const QImage &background() const { return m_background; }

    int m_gridStep = MatrixScreenGeometry::kDefaultStep;
    int m_gridStandard = 0;
    int m_gridMode = 1;
    int m_gridRow = 0;
    int m_gridCol = 0;
    int m_gridWidth = 1920;
    int m_gridHeight = 1080;
    QVector<QRect> m_customCells;
    SQLiteDB::MatrixOutputInfo m_outputInfo{};
    int m_matrixId = -1;
    QString m_ip;
    QString m_name;
    int m_protocol = 0;
    int m_devModel = 0;
    int m_outWidth = 1920;
    int m_outHeight = 1080;
    int m_viewWidth = 0;
    int m_viewHeight = 0;
    int m_maxWindows;
    qint64 m_pixelBudget;
    bool m_budgetOn = true;
    qint64 m_budgetUsed = 0;
    int m_minWidth = kMinWindowSide;
    int m_minHeight = kMinWindowSide;
    int m_online = 0;
    int m_fontSize;
    QString m_textColor = QStringLiteral("#c4c4c4");
    int m_textBold = 0;

signals:
    void signalClicked();
    void signalMatrixAudioChange(int changed);
    void signalSelectWindow(int wall_id, int wall_type, int win_id, QString url);

public slots:
    void onAudioChange(int kind, int value);
    void onAudioModeChange(int mode);
    void onOpenWindowKvmModeChange(int mode);
    void onFreeOpenModeChange(int mode);
    void onOpenOverlayModeChange(int mode);
    void onOpenAudio();
    void onSetBackGround(QString picPath, QString clientPicPath);
    void onClearBackground();
    void onPollSource(const QString &sourceId, const QString &subSourceId);

    void onOpenWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onCloseWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onChangeWindowProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onClearWindowsProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onSwitchVideoProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onAdjustAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onOpenAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);
    void onCloseAudioProcess(QJsonObject &obj, int wall_type, int wall_id, const QString &ip);

private slots:
    void onWinRectChange();
    void onWinDoubleClicked();
    void onAudioBtnClicked(bool on);
    void onCloseOneWin();
    void onSelectWindow();
    void onWinSwitchSrc(QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    bool isForThisOutput(int wallType, int wallId, const QString &ip) const;
    bool findSourceByName(const QString &name, SourceInfo *out) const;
    // The sub sources of a polling source and what its window plays now.
    SourceInfo resolvePlay(const SourceInfo &source, QList<SourceInfo> *subSources) const;
    MatrixUnitWindow *createWindow(int id, const QString &srcName, const QRect &outputRect);
    void connectWindow(MatrixUnitWindow *window);
    void disconnectWindow(MatrixUnitWindow *window);
    void dropWindows(bool deleteRows);
    // Every stored window of the output opened again and told to it, then
    // the stored audio.
    void restoreStoredWindows();
    // The window's source changes (for a polling source it plays the sub
    // source shown now).
    void giveSource(MatrixUnitWindow *window, const SourceInfo &source);
    // The second window of an output moves the first to its sub stream.
    void moveToSubStream(MatrixUnitWindow *window);
    void takeAudioFrom(const SourceInfo &source, int winId);
    void clearAudioFields();
    // The stored audio state of the output, if there is one.
    void readStoredAudio();
    void mirror(QJsonObject &command);
    void recountBudget();
    void loadBackground();
    int indexOf(const MatrixUnitWindow *window) const;

    bool m_restored = false;
    MatrixRubberBand m_band;
    QVector<QRect> m_cells;
    QVector<QLine> m_gridLines;
    QMutex m_restoreMutex;
    bool m_current = false;
    SQLiteDB::AudioStateInfo m_audioState{};
    QVector<WindowItem> m_winVector;
    QImage m_background;
    QPixmap m_pcIcon;
    bool m_backgroundBusy = false;
    MatrixScreenGeometry m_geometry;
    QList<QMetaObject::Connection> m_connections;
};
