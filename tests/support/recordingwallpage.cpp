/*
 * Turns the signals a wall page receives into lines of text, so that a test can compare the log
 * with what it expects. The constructor connects the page's own signals to lambdas, each of which
 * builds one line and passes it to record(). Numbers are written in signal order after a short
 * command name, in most cases the wall type and id first. In the other direction, reportAll()
 * emits the page's own reports, using the type and id given at construction. A callback set by the
 * test runs from the destructor.
 */
#include "tests/support/recordingwallpage.h"

namespace {

// Joins the name and the numbers with single spaces and leaves none at the end: "matrixdiv" with
// {1, 4, 2, 3} gives "matrixdiv 1 4 2 3". Tests compare this text, so a change of order or spacing
// here changes the lines they see.
QString line(const char *name, std::initializer_list<int> values)
{
    QString out = QString::fromLatin1(name);
    for (int v : values)
        out += QLatin1Char(' ') + QString::number(v);
    return out;
}

} // namespace

// The base class gets only the parent; type and id are then written to the inherited members that
// reportAll() reads.
RecordingWallPage::RecordingWallPage(int wallType, int wallId, QWidget *parent) : WallWidget(parent)
{
    m_wallType = wallType;
    m_wallID = wallId;
    connect(this, &WallWidget::signalSetMatrixDiv, this,
            [this](int t, int i, int r, int c) { record(line("matrixdiv", {t, i, r, c})); });
    connect(this, &WallWidget::signalSetMatrixNext, this,
            [this](int t, int i, int n) { record(line("matrixnext", {t, i, n})); });
    connect(this, &WallWidget::signalCleanScreen, this,
            [this](QWidget *w) { record(QStringLiteral("clean ") + who(w)); });
    connect(this, &WallWidget::signalCleanAllScreen, this,
            [this](QWidget *w) { record(QStringLiteral("cleanall ") + who(w)); });
    connect(this, &WallWidget::signalHideAllScreen, this,
            [this](QWidget *w) { record(QStringLiteral("hideall ") + who(w)); });
    connect(this, &WallWidget::signalOpenAllScreen, this,
            [this](QWidget *w) { record(QStringLiteral("openall ") + who(w)); });
    connect(this, &WallWidget::signalToTop, this,
            [this](QWidget *w, int raise) { record(QStringLiteral("totop %1 %2").arg(who(w)).arg(raise)); });
    // Only the sizes of the two lists are kept, not their contents: type 1, id 4, two rectangles
    // and no marks give "grid 1 4 2 0". The grid settings are left out.
    connect(this, &WallWidget::signalSetWallGrid, this,
            [this](int t, int i, GridSettingData, QVector<QRect> &rects, QVector<MarkInfo> &marks) {
                record(line("grid", {t, i, int(rects.size()), int(marks.size())}));
            });
    connect(this, &WallWidget::signalSetBackground, this,
            [this](int t, int i, QString ip, QString a, QString b) {
                // The three texts go in with one arg() call, so a "%2" inside the first is not
                // taken for a placeholder. An empty text leaves its separating space in the line.
                record(line("background", {t, i}) + QStringLiteral(" %1 %2 %3").arg(ip, a, b));
            });
    connect(this, &WallWidget::signalClearBackground, this,
            [this](int t, int i, QString ip) { record(line("clearbackground", {t, i}) + QLatin1Char(' ') + ip); });
    connect(this, &WallWidget::signalCallScene, this,
            [this](int t, int i, int s) { record(line("callscene", {t, i, s})); });
    connect(this, &WallWidget::signalApplyScene, this,
            [this](int t, int i, int s) { record(line("applyscene", {t, i, s})); });
    connect(this, &WallWidget::signalSaveScene, this,
            [this](int t, int i, int s) { record(line("savescene", {t, i, s})); });
    connect(this, &WallWidget::signalDeleteScene, this,
            [this](int t, int i, int s) { record(line("deletescene", {t, i, s})); });
    connect(this, &WallWidget::signalApplyPlan, this,
            [this](int t, int i, int p) { record(line("applyplan", {t, i, p})); });
    connect(this, &WallWidget::signalStopPollScenes, this,
            [this](int t, int i) { record(line("stoppoll", {t, i})); });
    // The data pointer is ignored and only its size logged, as the last number after the
    // rectangle's x, y, width and height.
    connect(this, &WallWidget::signalDragSignalEnd, this, [this](int t, int i, QRect r, char *, int size) {
        record(line("drop", {t, i, r.x(), r.y(), r.width(), r.height(), size}));
    });
    connect(this, &WallWidget::signalOpenAudio, this, [this](int t, int i) { record(line("openaudio", {t, i})); });
    connect(this, &WallWidget::signalAudioChange, this,
            [this](int t, int i, int e, int v) { record(line("audio", {t, i, e, v})); });
    connect(this, &WallWidget::signalAudioModeChange, this,
            [this](int t, int i, int m) { record(line("audiomode", {t, i, m})); });
    connect(this, &WallWidget::signalFreeOpenModeChange, this,
            [this](int t, int i, int m) { record(line("freeopen", {t, i, m})); });
    connect(this, &WallWidget::signalOpenOverlayModeChange, this,
            [this](int t, int i, int m) { record(line("overlay", {t, i, m})); });
    connect(this, &WallWidget::signalOpenWindowKvmModeChange, this,
            [this](int t, int i, int m) { record(line("kvm", {t, i, m})); });
    connect(this, &WallWidget::signalAddWindow, this, [this](int t, int i, int type, int l, int top, int w, int h) {
        record(line("addwindow", {t, i, type, l, top, w, h}));
    });
    connect(this, &WallWidget::signalCallPreLayout, this,
            [this](int t, int i) { record(line("calllayout", {t, i})); });
    connect(this, &WallWidget::signalPreLayoutSelect, this,
            [this](int t, int i, int v) { record(line("layoutselect", {t, i, v})); });
}

// The callback runs in the destructor's body, while the log and the base class still exist, so it
// can still emit signals through the page it is given.
RecordingWallPage::~RecordingWallPage()
{
    if (onDestroy)
        onDestroy(*this);
}

// The status goes out with the audio data only, while the one mode value is sent in the four mode
// reports, so a test can't give them different modes in one call.
void RecordingWallPage::reportAll(int status, int mode)
{
    emit signalGetAudioData(m_wallType, m_wallID, status, 0, 50, QStringLiteral("rtsp://127.0.0.40/a"));
    emit signalGetAudioModeData(m_wallType, m_wallID, mode);
    emit signalGetFreeOpenModeData(m_wallType, m_wallID, mode);
    emit signalGetOpenOverlayModeData(m_wallType, m_wallID, mode);
    emit signalGetOpenWindowKvmModeData(m_wallType, m_wallID, mode);
}
