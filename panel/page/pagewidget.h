#pragma once

#include <QJsonObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QVector>
#include <QWidget>

#include <functional>
#include <memory>

#include "app/reqmsg.h"
#include "db/sourceinfo.h"
#include "panel/page/elementcontroltable.h"
#include "panel/page/elementtype.h"
#include "panel/page/pagecreatortable.h"
#include "panel/page/pageelementinfo.h"
#include "panel/page/pagekeyreader.h"
#include "panel/page/pagestate.h"
#include "db/gridsettingdata.h"
#include "db/markinfo.h"

class KvmPreviewFrame;
class MyQButton;
class MyStatusButton;
class PageCameras;
class PageEditorFrames;
class PageElements;
class PageFeatureButtons;
class PageOutsideControl;
class PageSources;
class PageVideoFiles;
class PageWalls;
class PopPageFrames;
class PtzButton;
class MyWallStackedWidget;
class SourceCropFrame;
class NewPlanFrame;
class NewSceneFrame;
class NewWallOsdFrame;
class PopLayoutFrame;
class PopPageWidgetFrame;
class ScenePreviewFrame;
class WallLayoutFrame;
class WallTableLogoFrame;
class QTimer;
class SetWindowFrame;
class UDPClient;
class WinVideoWidget;

// One full-screen control-panel page: reads its page file once, builds one
// widget per element through the creator table, keeps the registry of what
// it built and is the hub between its elements and the walls and services.
// The design size comes from the page file, the target size from the screen
// area; every element is placed by scaling the one to the other.
// Each part of its work is a helper the page owns; the page keeps
// the slots its elements, peers and pop-up pages connect to and hands them
// on.
class PageWidget : public QWidget
{
    Q_OBJECT
public:
    PageWidget(int placeId, int isMainPage, const QString &pageFilePath, QWidget *parent = nullptr);
    ~PageWidget() override;

    // The creators every page uses; the element folders fill it.
    static PageCreatorTable &creators();
    // What slotExit calls; tests put a recorder in place of the
    // application's exit (null restores it).
    static void setExitFunction(std::function<void(int)> exit);

    int placeId() const { return m_placeId; }
    int isMainPage() const { return m_isMainPage; }
    QString pageFilePath() const { return m_pageFilePath; }
    QString pageFileName() const { return m_pageFileName; }
    QString pageDir() const { return m_pageDir; }
    QSize designSize() const { return QSize(m_pageWidth, m_pageHeight); }
    QSize targetSize() const { return QSize(m_screenWidth, m_screenHeight); }
    QString backgroundColor() const { return m_bkColor; }
    QString backgroundImagePath() const { return m_bkImagePath; }
    QPixmap backgroundPixmap() const { return m_bkPixmap; }
    int preLayoutMode() const { return m_preLayoutMode; }
    int currentWallId() const { return m_curWallId; }
    int currentWallType() const { return m_curWallType; }
    // The picture that follows a source dragged onto a wall (hidden).
    WinVideoWidget *dragWidget() const { return m_dragWidget; }
    // Paces the scene preview; not started until a scene list asks.
    QTimer *scenePreviewTimer() const { return m_scenePreviewTimer; }
    // The page's own datagram endpoint for requests whose answers it reads.
    UDPClient *udpClient() const { return m_udpClient; }

    // The element factory: the creator of the type's code, nothing for types
    // without one. "Matrix" reads its common keys and builds nothing.
    // A pop-up page has its own factory over a subset of the types.
    virtual void createElement(const QString &typeName, const QJsonObject &element);

    // Reads element keys against this page's design size, target size and
    // folder.
    const PageKeyReader &keyReader() const { return m_keyReader; }
    CommonKeys readCommonKeys(const QJsonObject &element) const;
    QString resolveImagePath(const QString &path) const { return m_keyReader.resolveImagePath(path); }

    // The common end of every creator: object name (the "name" key unless
    // the kind has a fixed one), geometry from the scaled common keys, and
    // the registry entry that remembers the design geometry.
    void placeElement(QWidget *widget, ElementType type, const CommonKeys &keys, const QString &ref = QString(),
                      const QString &fixedObjectName = QString());
    void registerElement(const PageElementInfo &info);
    // The style step of every button element: the background colours and
    // pictures, then the text, font and text colours of the common keys.
    static void applyButtonStyle(MyQButton *button, const CommonKeys &keys);
    // The style of a two-state button (audio, video file): both states'
    // backgrounds, the on caption in the normal text colour and the off
    // caption in the normal background colour, as page files expect; it
    // starts off.
    static void applyStatusButtonStyle(MyStatusButton *button, const CommonKeys &keys, const QString &offText);
    const QVector<PageElementInfo> &elementList() const;
    // The first registered widget of the type; null when there is none.
    QWidget *getWidgetByType(int type) const;

    // Places every element for a new target size, from its design geometry.
    void rescaleElements(int toW, int toH);

    // One datagram of compact JSON; nothing for an empty address, port 0 or
    // a port outside 1..65535.
    void sendJsonToNode(const QString &ip, int port, const QJsonObject &json);
    // One datagram of `length` bytes from a socket bound like every socket of
    // the program (multi-NIC mode); nothing for a negative length or an
    // invalid port. UDP: a lost datagram is not noticed.
    void sendDataToNode(const QString &ip, int port, const char *data, int length);
    // The keys pressed in order, then released in order, in one datagram to
    // an encoder's KVM port; names not in the key table are skipped. Nothing
    // for a source that is not an encoder or when no name is known.
    void sendKeyCombination(const SourceInfo &source, const QStringList &keyNames);

    // --- walls of the page ---
    // Fill the first wall element of the page with the walls, then the
    // matrices, of the page's place that the current user may use and that
    // the element's "classify_index" and "wall_ids" take; the first page
    // taken becomes the current wall. Run by the constructor.
    void loadWalls();
    void loadMatrices();
    QString currentNodeIp() const { return m_curNodeIp; }
    int currentNodeType() const { return m_curNodeType; }
    // The wall element that last reported the current node; null until one
    // did.
    MyWallStackedWidget *currentWallView() const;
    // The open window-setting frame, null when none is open.
    SetWindowFrame *setWindowFrame() const;
    // --- end of the walls of the page ---

    // --- sources of the page ---
    // Where slotOnSignalDragStart reads the cursor, in screen coordinates;
    // tests put their own (null restores QCursor::pos).
    void setCursorSource(std::function<QPoint()> source);
    // The open source preview and crop frame, null when none is open.
    KvmPreviewFrame *sourcePreviewFrame() const;
    SourceCropFrame *sourceCropFrame() const;
    // True between the first move of a drag from the preview list and its
    // release.
    bool isSourceDragging() const;
    // --- end of the sources of the page ---

    // --- scene, overlay and grid-layout pop-ups of the page ---
    // Each is null until first opened; the editors and the chooser are then
    // kept and shown again, the preview lives for one use.
    NewSceneFrame *newSceneFrame() const;
    NewPlanFrame *newPlanFrame() const;
    ScenePreviewFrame *scenePreviewFrame() const;
    NewWallOsdFrame *wallOsdFrame() const;
    WallLayoutFrame *wallLayoutFrame() const;
    WallTableLogoFrame *wallTableLogoFrame() const;
    PopLayoutFrame *popLayoutFrame() const;
    // Node types whose nodes carry subtitles, banners and background
    // pictures.
    static bool nodeTypeCarriesOverlays(int nodeType);
    // --- end of the scene, overlay and grid-layout pop-ups ---

    // --- navigation, audio and feature buttons ---
    // What a feature button of the type runs when the page itself has no
    // action for it: the element kinds that own an editor or a pop-up set
    // theirs (null removes it).
    using FeatureAction = std::function<void(PageWidget &page)>;
    static void setFeatureAction(int featureType, FeatureAction action);
    // --- end of navigation, audio and feature buttons ---

signals:
    void signalShowMainWindow();
    void signalSwitchPage(QString pagefile);
    void signalWallChange(int wallType, int wallID);
    void signalCleanScreen();
    void signalToTop(int);
    void signalCleanAllScreen();
    void signalOpenFullScreen();
    void signalHideAllScreen();
    void signalSetMatrixDiv(int row, int col);
    void signalSetMatrixNext(int);
    void signalSetWallGrid(GridSettingData, QVector<QRect> &, QVector<MarkInfo> &);
    void signalAudioModeChange(int);
    void signalGetAudioModeData(int);
    void signalFreeOpenModeChange(int);
    void signalGetFreeOpenModeData(int);
    void signalOpenOverlayModeChange(int);
    void signalGetOpenOverlayModeData(int);
    void signalOpenWindowKvmModeChange(int);
    void signalGetOpenWindowKvmModeData(int);
    void signalSourceModeChange(int, int);
    void signalGetSourceModeData(int);
    void signalAddWindow(int, int, int, int, int);
    void signalOpenAudio();
    void signalAudioChange(int, int);
    void signalGetAudioSwitchData(int);
    void signalGetAudioStatusData(int, QString);
    void signalGetAudioMuteData(int);
    void signalGetAudioVolumeData(int);
    void signalSetBackground(int wall_type, int wall_id, QString ip, QString, QString);
    void signalClearBackground(int wall_type, int wall_id, QString ip);
    void signalUpdateScene();
    void signalUpdatePlan();
    void signalCallPlan();
    void signalCallScene(int wall_type, int wall_id, int sceneID);
    void signalApplyScene(int wall_type, int wall_id, int sceneID);
    void signalSaveScene(int wall_type, int wall_id, int sceneID);
    void signalDeleteScene(int wall_type, int wall_id, int sceneID);
    void signalApplyPlan(int wall_type, int wall_id, int planID);
    void signalSignalDragEnd(QRect rect, char *buffer, int size);
    void signalStopPollScenes(int wall_type, int wall_id);
    void signalSourceSearch(QString);
    void signalSceneSearch(QString);
    void signalPageTurn(int);
    void signalGetVideoSwitchData(int);
    void signalGetVideoData(QString, int, int, int);
    void signalGetVideoStatus(int);
    void signalGetModeData(int);
    void signalCallPreLayout();
    void signalPreLayoutSelect(int);

public slots:
    void onAvailableGeometryChanged(const QRect &rect);

    // ---- Outside control of the page's elements ----------------------------
    // Every page receives every command and peer state; only the page whose
    // file name is addressed acts, and of elements named alike only the
    // first one reacts to a command (a peer's state reaches every match).
    // What a command does to a type comes from controls().
public:
    static ElementControlTable &controls();
public slots:
    void onThirdSetWidgetProcess(QJsonObject &obj);
    void onThirdChangeVideoProcess(QJsonObject &obj);
    void slotThirdIntDataChangeProcess(const QString &page, int groupId, const QString &element, int value);
    void slotThirdStringDataChangeProcess(const QString &page, int groupId, const QString &element,
                                          const QString &text);
    // ---- end of outside control ----------------------------------------------

    void slotGetPreLayoutData(int, int, int mode);
    void slotExit();
    void onOrientationChanged(int);

    // --- walls of the page ---
    void slotOnWallChange(int wallType, int wallID);
    void slotGetCurrentNode(QString ip, int type);
    void slotAudioData(int wallType, int wallId, int status, int mute, int volume, QString url);
    void slotAudioModeData(int wallType, int wallId, int mode);
    void slotFreeOpenModeData(int wallType, int wallId, int mode);
    void slotOpenOverlayModeData(int wallType, int wallId, int mode);
    void slotOpenWindowKvmModeData(int wallType, int wallId, int mode);
    void slotOnCleanButtonClick();
    void slotOnCleanAllButtonClick();
    void slotOnAllFullButtonClick();
    void slotOnToTopButtonClick();
    void slotOnToTop();
    void slotOnToBottom();
    void slotOnSetWindow();
    void slotOnSetWindowDlgClose();
    void slotOnAddWindow(int type, int left, int top, int width, int height);
    // --- end of the walls of the page ---

    // --- sources of the page ---
    void slotSourceModeSelect();
    void slotOnSignalDragStart(char *buffer, int size, QSize drageSize);
    void slotOnSignalDragEnd(char *buffer, int size);
    void slotOnShowSourcePreview(SourceInfo source);
    void slotOnSourcePreviewClose();
    void slotOnSourceRightMenu();
    void slotOnSourceCrop();
    void slotOnSourceCropDlgClose();
    // --- end of the sources of the page ---

    // --- scene, overlay and grid-layout pop-ups of the page ---
    void slotOnSceneSaveButtonClick();
    void slotOnPlanSaveButtonClick();
    void slotOnPlanStopButtonClick();
    void slotOnStopPollScenes(int wall_type, int wall_id);
    void slotOnShowScenePreview(int wall_id, int scene_id);
    void slotOnCallScene(int wall_type, int wall_id, int sceneId);
    void slotOnScenePreviewClose();
    void onShowScenePreviewTimeout();
    void slotOnApplyScene(int wall_type, int wall_id, int sceneId);
    void slotOnSaveScene(int wall_type, int wall_id, int sceneId);
    void slotOnDeleteScene(int wall_type, int wall_id, int sceneId);
    void slotOnUpdateScene();
    void slotOnNewSceneDlgClose();
    void slotOnApplyPlan(int wall_type, int wall_id, int planId);
    void slotOnUpdatePlan();
    void slotOnCallPlan(int);
    void slotOnNewPlanDlgClose();
    void slotSaveSceneProcess(QJsonObject &cmd, int wall_type, int wall_id, QString);
    void slotDeleteSceneProcess(QJsonObject &cmd, int wall_type, int wall_id, QString);
    void slotSyncSceneFinishProcess(QJsonObject &cmd, int wall_type, int wall_id, QString);
    void slotClearScenesProcess(QJsonObject &cmd, int wall_type, int wall_id, QString);

    void slotOnOSDButtonClick();
    void slotOnTableLogoButtonClick();
    void slotOnBackgroundImageButtonClick();
    void slotOnNewWallOsdDlgClose();
    void slotOnWallTableLogoDlgClose();
    void slotOnWallBackgroundDlgClose();

    void slotOnAllGridSettingButtonClick();
    void slotOnAllGridSettingDlgClose();
    void slotOnSetWallGrid(GridSettingData data, QVector<QRect> &rects, QVector<MarkInfo> &marks);
    // --- end of the scene, overlay and grid-layout pop-ups ---

    // --- navigation, audio and feature buttons ---
    void slotOnHomeButtonClick();
    void slotOnOpenUrlButtonClick();
    void slotOnOpenProcessButtonClick();
    void slotOnPageButtonClick();
    void slotOnAudioStatusChange(int status);
    void slotOnAudioSwitch(bool checked);
    void slotOnAudioMute(int status);
    void slotOnAudioVolumeChange(int volume, int);
    void slotAudioModeSelect();
    void slotAudioVideoModeClick();
    void slotVideoModeClick();
    void slotOnPreLayoutModeButtonClick();
    void slotOnCallPreLayoutButtonClick();
    void slotOnFeatureButtonClick();
    void slotFreeOpenModeClick();
    void slotAdsorbModeClick();
    void slotOpenOverlayModeClick();
    void slotOpenRelaceModeClick();
    // --- end of navigation, audio and feature buttons ---

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    // The helpers, made alike by both constructors.
    void createParts();
    void loadPage();
    // What a page whose file cannot be read shows instead of a blank screen:
    // the file named, and a home button back to the main window.
    void showUnreadablePage();
    void makeCurrentWall(int wallType, int wallId);

    int m_placeId = 0;
    int m_isMainPage = 0;
    QString m_pageFilePath;
    QString m_pageFileName;
    QString m_pageDir = QStringLiteral("./");
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    int m_pageWidth = 0;
    int m_pageHeight = 0;
    QString m_bkColor;
    QString m_bkImagePath;
    QPixmap m_bkPixmap;
    int m_curWallId = -1;
    int m_curWallType = -1;
    QString m_curNodeIp;
    int m_curNodeType = 0;
    QPointer<MyWallStackedWidget> m_curWallView;
    int m_preLayoutMode = 0;
    PageKeyReader m_keyReader;
    WinVideoWidget *m_dragWidget = nullptr;
    QTimer *m_scenePreviewTimer = nullptr;
    UDPClient *m_udpClient = nullptr;
    PageState m_state;
    std::unique_ptr<PageElements> m_elements;
    std::unique_ptr<PageOutsideControl> m_outsideControl;
    std::unique_ptr<PageWalls> m_walls;
    std::unique_ptr<PageSources> m_sources;
    std::unique_ptr<PageEditorFrames> m_editors;
    std::unique_ptr<PopPageFrames> m_popPages;
    std::unique_ptr<PageFeatureButtons> m_features;
    std::unique_ptr<PageCameras> m_cameras;
    std::unique_ptr<PageVideoFiles> m_videoFiles;

    // ---- Command and matrix elements (panel/elements/) ----
public:
    // The source shown in the selected window of the page's current wall:
    // false when the page has no current wall; a wall without a selected
    // window gives a zeroed source. Without a lookup the current wall view
    // answers; tests put a stand-in wall here.
    using CurrentSourceLookup = std::function<bool(SourceInfo *source)>;
    void setCurrentSourceLookup(CurrentSourceLookup lookup) { m_state.sourceLookup = std::move(lookup); }
    // What a relative command button addresses: the related computer of the
    // current source (its extension's rel_ip), else the source's own IP;
    // empty when there is no current wall, no selected window or neither.
    QString relativeTargetIp() const;

public slots:
    void slotCmdButtonSelect();
    void slotCmdPressButtonSelect();
    void slotCmdPressButtonPress();
    void slotCmdPressButtonRelease();
    void slotOnCmdStatusButtonChanged(bool on);
    void slotOnCmdProgressChange(int value, int change);
    void slotMatrixButtonClick();
    void slotOnMatricDivBtnClicked(int row, int col);
    void slotOnMatricPageBtnClicked(int next);

    // ---- end of command and matrix elements ----

    // --- video files on the selected window ---
public:
    // Turns the pages of what the source shows: a presentation through its
    // server, an encoder's computer with an arrow key. origin 1 words the
    // messages for a source picked from a list, 0 for a window.
    void filePageTurn(SourceInfo source, int direction, int origin);
    // next 1 turns the selected window's source forward, 0 back.
    void applyFeatureToCurrentSource(int next);

public slots:
    void slotOnFilePageTurnButtonClick();
    void slotOnVideoStatusChange(int status);
    void slotOnVideoProgressChange(int val, int);
    void slotOnVideoGetInfo();
    void onGetStreamInfo(QString url, int status, int total, int current);
    void onClearStreamInfo();
    void slotVideoStatusProcess(QJsonObject &obj);
    void onReturnData(QString ip, QByteArray ba);
    // --- end of video files ---

    // --- pop-up pages ---
public:
    // The frames the page's pop-up buttons opened, one per page file, in the
    // order of their first opening; kept (hidden when closed) for the page's
    // life.
    QVector<PopPageWidgetFrame *> popFrames() const;

public slots:
    // Hides the frame that asked, unless a pop-up is being opened or hidden.
    void slotOnPopPageWidgetFrameClose();

protected:
    // The base of a pop-up page: no page file, walls, services or outside
    // control; the pop-up page gives it its file and its display size.
    struct PopupBase
    {
    };
    PageWidget(PopupBase, QWidget *parent);

private:
    friend class PopPageWidget;
    bool m_isPopup = false;
    // --- end of pop-up pages ---
    // --- cameras, KVM and key combinations ---
public:
    // Where the page's PTZ requests go: the camera client, unless a test
    // put its recorder here (null restores the client).
    using PtzPoster = std::function<void(const ReqMsg &request)>;
    static void setPtzPoster(PtzPoster poster);

public slots:
    // Run for the PTZ button that sent them: the press sends the button's
    // action to the camera of the selected window (or of the clicked
    // source), the release sends its stop to the camera of that press.
    void onPtzButtonPress();
    void onPtzButtonRelease();
    // The page-sized KVM preview of the selected window's encoder, and of
    // the encoder last clicked in a source list; one at a time, every other
    // stream paused while it is open.
    void slotOnKvmButtonClick();
    void slotOnKvmButtonClick2();
    // The key combination of the sending button to the selected window's
    // encoder.
    void slotOnMouseKeyButtonClick();
    void slotOnWindowKvmModeButtonClick();
    void slotOnNoWindowKvmModeButtonClick();

private:
    // What the pop-up page steers its cameras with (see PageCameras).
    bool pressPtz(PtzButton *button, const SourceInfo &source, bool hasWall);
    static int releasePtz(PtzButton *button);
    // --- end of cameras, KVM and key combinations ---
};
