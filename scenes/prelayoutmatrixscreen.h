#pragma once

#include <QImage>
#include <QLine>
#include <QList>
#include <QMutex>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QTimer>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "matrix/matrixrubberband.h"
#include "matrix/matrixscreengeometry.h"
#include "matrix/matrixwindowitem.h"
#include "scenes/prelayoutmatrixrules.h"
#include "scenes/prelayoutmatrixstore.h"
#include "scenes/prelayoutwallwidget.h"

class QLabel;
class MatrixUnitWindow;

// One output of a matrix in the preset-layout editor: the output drawn over
// the whole widget with the windows of its preset layout. The operator opens
// windows by dropping a source, by drawing over a grid cell or from the
// page, replaces and closes them, moves them within the opening rules
// (PreLayoutMatrixRules) and sets the audio. Every change goes at once to
// the output's stored layout (PreLayoutMatrixStore); the live windows and
// audio state are never touched and nothing is sent to the output. The
// sources come from DevsMantain's list of the user's sources; windows open
// with the source last picked in a preset-layout source list (UIData).
// GUI thread only.
class PreLayoutMatrixScreen : public PreLayoutWallWidget
{
    Q_OBJECT
public:
    using WindowItem = MatrixWindowItem;

    // The smallest rectangle drawn that opens a window, in widget pixels.
    static constexpr int kMinBandSide = 32;
    static constexpr int kIconSide = 32;
    static constexpr int kIconOffset = 5;

    PreLayoutMatrixScreen(int wallId, const QString &ip, const QString &name, int audioMode,
                          QWidget *parent = nullptr);
    ~PreLayoutMatrixScreen() override;

    // --- set-up by the page ---
    void setTextColor(const QString &colour);
    void setProtocol(int protocol) { m_protocol = protocol; }
    void setOutputSize(int width, int height);
    // Rectangles in output pixels; nothing for a regular grid of 0 x 0.
    void setGrid(int standard, int mode, int rows, int cols, int refWidth, int refHeight,
                 const QVector<QRect> &rects);
    void setCurrent(bool on);
    void setOnline(int online);

    // --- windows ---
    // rect in output pixels; false when refused (the operator was told why).
    bool openWindow(SourceInfo source, const QRect &rect, const char *fillStream, int size);
    bool replaceWindowSource(SourceInfo source, MatrixUnitWindow *window);
    void cleanScreen();
    void clearAllWindows();
    void resetAudioState();
    void clearAudioState();
    void openFullWithCurrentSource();
    // A drag let go over the page at the global cursor position; rect is
    // the cell's geometry (not used).
    void dropSourceAt(QRect rect, char *fillStream, int size, QPoint globalPos);

    // --- what the page and tests read ---
    int matrixId() const { return m_matrixId; }
    QString outputName() const { return m_name; }
    int outputWidth() const { return m_geometry.outputWidth(); }
    int outputHeight() const { return m_geometry.outputHeight(); }
    const MatrixScreenGeometry &geometryMap() const { return m_geometry; }
    const QVector<QRect> &cells() const { return m_cells; }
    const QVector<QLine> &gridLines() const { return m_gridLines; }
    const QVector<WindowItem> &windows() const { return m_windows; }
    MatrixUnitWindow *window(int id) const;
    qint64 capacityUsed() const { return m_capacityUsed; }
    bool isCurrent() const { return m_current; }
    int online() const { return m_online; }
    int protocol() const { return m_protocol; }
    QString labelText() const;
    QString textColor() const { return m_textColor; }
    QLabel *rubberBand() const { return m_band.label(); }
    bool windowsLoaded() const { return m_windowsLoaded; }
    int gridStandard() const { return m_gridStandard; }
    int gridRefWidth() const { return m_gridRefWidth; }
    int gridRefHeight() const { return m_gridRefHeight; }

    // Read by the page.
    QString m_ip;
    SQLiteDB::AudioStateInfo m_audioState{};
    int m_audioMode = 0;

signals:
    // The cell was pressed or one of its windows selected.
    void signalClicked();
    void signalMatrixAudioChange();

public slots:
    void onTimeout();
    void onCloseOneWin();
    void onAudioBtnClicked(bool on);
    void onWinRectChange();
    void onWinDoubleClicked();
    void onSelectWindow();
    void onWinSwitchSrc(QString name);
    // type 0 audio off (value <= 0) or on, 1 volume, 2 mute.
    void onAudioChange(int type, int value);
    void onAudioModeChange(int mode);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void tell(const QString &text) const;
    void rebuildGridCells();
    void loadWindows();
    SourceInfo selectedSource() const;
    QVector<PreLayoutMatrixRules::Window> ruleWindows() const;
    MatrixUnitWindow *addStoredWindow(int id, const QRect &rect, int level, const SourceInfo &source,
                                      const char *fillStream, int size);
    void connectWindow(MatrixUnitWindow *window);
    void disconnectWindow(MatrixUnitWindow *window);
    int indexOf(const MatrixUnitWindow *window) const;
    MatrixUnitWindow *senderWindow() const;
    // Every window gone from the screen and from the stored layout.
    void removeAllWindows();
    void openOnCellAt(const QPoint &outputPoint, const SourceInfo &source, const char *fillStream, int size);
    void markAudioWindow();
    void placeWindows();

    int m_matrixId;
    QString m_name;
    int m_protocol = 0;
    bool m_current = false;
    int m_online = 0;
    int m_fontSize;
    QString m_textColor = QStringLiteral("#ffffff");
    int m_bold = 0;

    int m_gridStandard = 0;
    int m_gridMode = 1;
    int m_gridRows = 0;
    int m_gridCols = 0;
    int m_gridRefWidth = 1920;
    int m_gridRefHeight = 1080;
    QVector<QRect> m_gridRects;
    QVector<QRect> m_cells;
    QVector<QLine> m_gridLines;

    MatrixScreenGeometry m_geometry;
    PreLayoutMatrixStore m_store;
    QVector<WindowItem> m_windows;
    qint64 m_capacityUsed = 0;
    bool m_windowsLoaded = false;
    QMutex m_loadMutex;

    MatrixRubberBand m_band;
    QTimer m_timer;

    QImage m_background;
    QPixmap m_stateIcon;
};
