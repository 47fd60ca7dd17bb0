#pragma once

#include <QList>
#include <QLine>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QVector>

#include "db/audiostateinfo.h"
#include "db/sourceinfo.h"
#include "matrix/matrixwindowitem.h"

class MatrixScreenGeometry;
class MatrixUnitWindow;
class QMimeData;
class QObject;
class QPainter;
struct ItemModelDragRecord;

// What the canvases of one matrix output share, the live one of the matrix
// page and the one of the preset-layout editor: finding and placing their
// windows, the audio marks, the sources a drop or a click names, and the
// drawing of the title, the grid and the border. GUI thread only.
namespace MatrixCellCanvas {

// --- the windows, in stacking order ---
int indexOf(const QVector<MatrixWindowItem> &items, const MatrixUnitWindow *window);
MatrixUnitWindow *windowById(const QVector<MatrixWindowItem> &items, int id);
// The topmost window under a point of the canvas.
MatrixUnitWindow *windowUnder(const QVector<MatrixWindowItem> &items, const QPoint &point);
// The first window whose output rectangle holds an output point (strictly).
MatrixUnitWindow *windowAtOutput(const QVector<MatrixWindowItem> &items, const QPoint &outputPoint);
// The level of a window opened above all the others.
int nextLevel(const QVector<MatrixWindowItem> &items);
// Each window where the geometry puts its output rectangle.
void placeWindows(const QVector<MatrixWindowItem> &items, const MatrixScreenGeometry &geometry);

// --- a new window ---
// No preview while the operator turned the matrix previews off.
void applyPreviewSetting(MatrixUnitWindow *window);
// On the canvas at the output rectangle, on an output of the given size.
void placeNewWindow(MatrixUnitWindow *window, const MatrixScreenGeometry &geometry, const QRect &outputRect,
                    int outputWidth, int outputHeight);
// The picture a dragged source brought, shown until the stream plays.
void fillFirstPicture(MatrixUnitWindow *window, const char *data, int size);

// --- audio ---
// The audio mark on the window winId alone.
void markAudioWindow(const QVector<MatrixWindowItem> &items, int winId);
void unmarkAudioWindow(const QVector<MatrixWindowItem> &items, int winId);
// A window's audio button was turned on: every other one goes off.
void keepAudioButton(const QVector<MatrixWindowItem> &items, const QObject *pressed);
// The state plays the source's audio from the window winId (-1: none).
void takeAudioSource(SQLiteDB::AudioStateInfo *state, const SourceInfo &source, int winId);

// --- sources ---
QList<SourceInfo> userSources();
bool findUserSource(const QString &id, SourceInfo *out);
// The window shows the source in the stream the operator opens sources in.
bool showsSource(const MatrixUnitWindow *window, const SourceInfo &source);
// The last item of a source list dragged onto the canvas; false (with a
// warning in the log) for anything else.
bool droppedItem(const QMimeData *mime, ItemModelDragRecord *last);
// The source id a source list's item holds.
QString sourceIdOf(const ItemModelDragRecord &item);

// --- drawing ---
// "name-ip", the address alone without a name, nothing without an address.
QString outputTitle(const QString &name, const QString &ip);
// The picture of an output that answers, or not.
QString stateIconPath(bool online);
void paintTitle(QPainter &painter, const QRect &rect, const QString &title, const QString &colour, int pointSize,
                bool bold);
// Dashed lines between the cells and the border, green on the current output.
void paintGridAndBorder(QPainter &painter, const QVector<QLine> &gridLines, bool current, const QRect &border);

} // namespace MatrixCellCanvas
