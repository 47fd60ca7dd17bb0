#pragma once

#include <functional>

#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/matrixoutputtable.h"
#include "db/matrixtable.h"
#include "net/devnetstate.h"
#include "scenes/prelayoutwallwidget.h"

class QGridLayout;
class PreLayoutMatrixScreen;

// The preset-layout editor of one matrix: rows x columns output cells
// (PreLayoutMatrixScreen) a page at a time, one per output of the matrix.
// It turns pages, changes and stores the division, sets and stores the
// current output's grid, fills or clears every output's stored layout,
// relays a finished drag to the cell under the cursor and reports the
// current cell's audio. It answers its own preset-layout signals (those of
// PreLayoutWallWidget) for its matrix; like its cells it changes only the
// preset layout in the database and sends nothing. GUI thread only.
class PreLayoutMatrix : public PreLayoutWallWidget
{
    Q_OBJECT
public:
    using CursorSource = std::function<QPoint()>;

    static constexpr int kMatrixWallType = 0;
    // Grid settings meant for splicing walls only.
    static constexpr int kSplicingOnlyGrid = 2;

    PreLayoutMatrix(const SQLiteDB::MatrixInfo &matrix, const QVector<SQLiteDB::MatrixOutputInfo> &outputs,
                    QWidget *parent = nullptr);
    ~PreLayoutMatrix() override;

    void setTextColor(const QString &colour) { m_textColor = colour; }
    // Tests replace the pointer position of relayed drags.
    void setCursorSource(CursorSource source) { m_cursorPos = std::move(source); }

    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallID; }
    const SQLiteDB::MatrixInfo &matrixInfo() const { return m_matrixInfo; }
    const QVector<SQLiteDB::MatrixOutputInfo> &outputs() const { return m_outputs; }
    const QVector<PreLayoutMatrixScreen *> &cells() const { return m_cells; }
    PreLayoutMatrixScreen *currentCell() const { return m_current; }
    int currentPage() const { return m_page; }
    const SQLiteDB::AudioStateInfo &audioState() const { return m_audioState; }
    int audioMode() const { return m_audioMode; }
    QGridLayout *gridLayout() const { return m_gridLayout; }

public slots:
    void onSetMatrixDiv(int wallType, int wallID, int row, int col);
    void onSetMatrixNext(int wallType, int wallID, int next);
    void onSetMatrixNodeDiv(int wallType, int wallID, GridSettingData gridSettingData, QVector<QRect> &vecRect);
    void onCleanScreen(QWidget *w);
    void onCleanAllScreen(QWidget *w);
    void onOpenllScreen(QWidget *w);
    void onDragSignalEnd(int wallType, int wallID, QRect rect, char *fillStream, int size);
    void onSetCurrenNode();
    void onWallAudioChange();
    void onPrevBtnClicked();
    void onNextBtnClicked();
    void onAudioChange(int wallType, int wallID, int type, int value);
    void onAudioModeChange(int wallType, int wallID, int mode);
    void onUpdateDevState(QVector<DevNetState> &states);

private:
    bool isMine(int wallType, int wallID) const { return wallType == m_wallType && wallID == m_wallID; }
    int rows() const;
    int cols() const;
    void removeCells();
    void buildPage();
    void buildCell(const SQLiteDB::MatrixOutputInfo &output, int row, int col);
    void emitAudioData();
    static QString ipOf(const SQLiteDB::MatrixOutputInfo &output);

    int m_wallType = kMatrixWallType;
    int m_wallID = -1;
    QGridLayout *m_gridLayout;
    QVector<SQLiteDB::MatrixOutputInfo> m_outputs;
    QVector<PreLayoutMatrixScreen *> m_cells;
    SQLiteDB::MatrixInfo m_matrixInfo{};
    SQLiteDB::AudioStateInfo m_audioState{};
    int m_audioMode = 0;
    PreLayoutMatrixScreen *m_current = nullptr;
    int m_page = 0;
    QString m_textColor = QStringLiteral("#ffffff");
    CursorSource m_cursorPos;
};
