/*
 * Carries out what a page's buttons ask for: opening web addresses, starting programs, switching
 * pages or opening pop-up pages, changing audio, and running numbered features. The handlers that
 * take a sender cast it first and return if it is not the expected button class, so a wrong
 * connection has no effect. Most results leave as signals of the page or as calls to its slots.
 * Features that belong to other element kinds go through a process-wide table, filled by
 * setAction() and read by runFeature(). PageState's busy flag also guards the grid-chooser
 * feature.
 */
#include "panel/page/pagefeaturebuttons.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>
#include <QUrl>

#include "app/featurebutton.h"
#include "app/globaldata.h"
#include "app/myqbutton.h"
#include "app/notifier.h"
#include "panel/elements/commandapprovals.h"
#include "panel/elements/openprocessbutton.h"
#include "panel/elements/openurlbutton.h"
#include "panel/elements/pagebutton.h"
#include "panel/elements/panelbuttonrules.h"
#include "panel/elements/programlauncher.h"
#include "wallnodes/wallaudiomodebutton.h"
#include "panel/page/pagefilereader.h"
#include "panel/page/pagestate.h"
#include "panel/page/pagewalls.h"
#include "panel/page/pagewidget.h"
#include "panel/page/poppageframes.h"
#include "panel/page/poppagerules.h"

namespace {

// Built at first use, so setAction() may be called during static initialisation in another source
// file without finding an unbuilt table.
QHash<int, PageFeatureButtons::Action> &featureActions()
{
    static QHash<int, PageFeatureButtons::Action> actions;
    return actions;
}

bool hasCurrentWall(const PageWidget &page)
{
    return page.currentWallId() >= 0 && page.currentWallType() >= 0;
}

} // namespace

PageFeatureButtons::PageFeatureButtons(PageWidget &page, PageState &state, PageWalls &walls,
                                       PopPageFrames &popPages)
    : m_page(page), m_state(state), m_walls(walls), m_popPages(popPages)
{
}

// The table serves every page of the process: a second call for a code replaces the first action,
// and an empty action removes it. Only codes that runFeature() lets through to its lookup ever run
// a stored action.
void PageFeatureButtons::setAction(int featureType, Action action)
{
    if (action)
        featureActions().insert(featureType, std::move(action));
    else
        featureActions().remove(featureType);
}

// Works like a radio group: among the matching buttons, `selected` is switched on and the others
// off. Entries whose widget is gone or is not a MyQButton are skipped, and `member` is called only
// with a MyQButton.
void PageFeatureButtons::selectAmong(int type, QObject *selected, const std::function<bool(QWidget *)> &member)
{
    for (const PageElementInfo &entry : m_page.elementList()) {
        auto *button = qobject_cast<MyQButton *>(entry.widget);
        if (entry.type == type && button && member(button))
            button->onSelect(button == selected);
    }
}

void PageFeatureButtons::openUrls(QObject *sender)
{
    auto *button = qobject_cast<OpenUrlButton *>(sender);
    if (!button)
        return;
    // One press opens the whole list in order; a refused entry is logged and skipped without
    // ending the loop.
    for (const QString &address : qAsConst(button->m_urlList)) {
        if (!PanelButtonRules::isWebAddress(address)) {
            qWarning().noquote() << "PageWidget: not a web address, not opened:" << address;
            continue;
        }
        ProgramLauncher::instance()->openUrl(QUrl(address.trimmed(), QUrl::TolerantMode));
    }
}

void PageFeatureButtons::startPrograms(QObject *sender)
{
    auto *button = qobject_cast<OpenProcessButton *>(sender);
    if (!button)
        return;
    CommandApprovals approvals;
    for (const QString &command : qAsConst(button->m_processList)) {
        QString program;
        QStringList arguments;
        // A command that cannot be split is skipped before the operator is asked about it.
        if (!PanelButtonRules::splitCommand(command, &program, &arguments))
            continue;
        if (!approvals.isAllowed(command)) {
            // A page file alone must not start a program: the operator sees
            // the whole command and allows it once for this machine.
            Notifier *notifier = GlobalData::getInstance()->notifier();
            const QString question = PageWidget::tr("此页面要启动以下程序，是否允许？\n%1").arg(command);
            // No is the default button and also the answer when there is no notifier, so a command
            // without approval is not started. Declining skips this command only; the loop goes on
            // to the next.
            const int answer = notifier ? notifier->messageBox(PageWidget::tr("提示"), question,
                                                               Notifier::Yes | Notifier::No, Notifier::No)
                                        : int(Notifier::No);
            if (answer != Notifier::Yes)
                continue;
            approvals.allow(command);
        }
        ProgramLauncher::instance()->startDetached(program, arguments);
    }
}

void PageFeatureButtons::followPageLink(QObject *sender)
{
    auto *button = qobject_cast<PageButton *>(sender);
    if (!button)
        return;
    const QString pageFileName = m_page.pageFileName();
    // Function type 0 replaces the current page; any other value opens the target as a pop-up.
    if (button->funcType() == 0) {
        // A link to the page already shown does nothing. The second test keeps a page without a
        // file name from matching a link with an empty target.
        if (button->gotoPage() == pageFileName && !pageFileName.isEmpty())
            return;
        // The stack hides this page once it found the target.
        emit m_page.signalSwitchPage(button->gotoPage());
        return;
    }
    const QString folder = GlobalData::getInstance()->getProjectConfigPath();
    if (folder.isEmpty() || !QDir(folder).exists())
        return;
    // Page files come with projects from peers: a pop-up is a plain file
    // name inside the configuration folder.
    const QString path = PopPageRules::pageFilePath(QDir(folder).absolutePath(), button->gotoPage());
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    // Starting from 0 lets the check below refuse the pop-up when the reader stores no size.
    int w = 0;
    int h = 0;
    PageFileReader::readPageSize(path, &w, &h);
    if (w == 0 || h == 0)
        return;
    const QSize target = m_page.targetSize();
    m_popPages.open(path, PopPageRules::displaySize(w, h, target.width(), target.height()));
}

void PageFeatureButtons::changeAudioStatus(int status)
{
    qDebug().noquote() << "slotOnAudioStatusChange: " << status;
    // Any non-zero status is sent as 1: status 3 gives signalAudioChange(0, 1).
    emit m_page.signalAudioChange(0, status != 0 ? 1 : 0);
    if (m_page.currentWallView())
        m_walls.updateAudioLabels();
}

void PageFeatureButtons::selectAudioMode(QObject *sender)
{
    auto *button = qobject_cast<WallAudioModeButton *>(sender);
    if (!button)
        return;
    emit m_page.signalAudioModeChange(PanelButtonRules::audioMode(button->buttonMode));
    // Audio mode buttons form one group per page, so every one of them but the pressed button is
    // deselected.
    selectAmong(int(ElementType::AudioModeButton), button, [](QWidget *) { return true; });
}

void PageFeatureButtons::callPreLayout()
{
    if (!hasCurrentWall(m_page))
        return;
    // The wall views keep their preset layouts for the layout editor and
    // answer a call with nothing: the operator is told so rather than left
    // with a button that does nothing.
    emit m_page.signalCallPreLayout();
    const QString text = PageWidget::tr("此屏组不支持调用预布局");
    GlobalData::getInstance()->showInformation(PageWidget::tr("提示"), text, Notifier::Ok);
}

void PageFeatureButtons::featureClicked(QObject *sender)
{
    auto *button = qobject_cast<FeatureButton *>(sender);
    if (!button)
        return;
    const int group = button->groupId();
    // Group 0 or below means ungrouped, and the button runs its feature without touching any
    // selection. A press in group 2 selects that button and deselects the page's other feature
    // buttons of group 2.
    if (group > 0) {
        selectAmong(int(ElementType::FeatureButton), button,
                    [group](QWidget *w) { return static_cast<MyQButton *>(w)->groupId() == group; });
    }
    runFeature(button->m_featureType);
}

// Codes handled in the switch return there; the ones that break go on to the action table; any
// other code ends in the default without a log line. A new code backed by an action therefore
// needs a case here as well as a setAction() call.
void PageFeatureButtons::runFeature(int featureType)
{
    switch (featureType) {
    case 1: m_page.slotOnHomeButtonClick(); return;
    case 2: m_page.slotOnSetWindow(); return;
    case 3: emit m_page.signalToTop(1); return;
    case 4: emit m_page.signalToTop(0); return;
    case 7:
        if (hasCurrentWall(m_page))
            emit m_page.signalStopPollScenes(m_page.currentWallType(), m_page.currentWallId());
        return;
    case 11: emit m_page.signalCleanScreen(); return;
    case 12: emit m_page.signalCleanAllScreen(); return;
    case 13: m_page.slotOnAllFullButtonClick(); return;
    case 14:
        // The grid chooser is shared with the all-grid-setting button.
        if (!hasCurrentWall(m_page) || m_state.popupBusy)
            return;
        break;
    case 128: emit m_page.signalAudioModeChange(0); return;
    case 129: emit m_page.signalAudioModeChange(1); return;
    case 130: emit m_page.signalFreeOpenModeChange(1); return;
    case 131: emit m_page.signalFreeOpenModeChange(0); return;
    case 132: emit m_page.signalOpenOverlayModeChange(1); return;
    case 133: emit m_page.signalOpenOverlayModeChange(0); return;
    case 134: emit m_page.signalOpenWindowKvmModeChange(1); return;
    case 135: emit m_page.signalOpenWindowKvmModeChange(0); return;
    case 136: m_page.slotExit(); return;
    case 5: case 6: case 8: case 9: case 10: case 15: case 16: case 17: break;
    default: return;
    }
    // The editors, the KVM previews, the page turns and the grid chooser
    // belong to their own element kinds, which set the action.
    const Action action = featureActions().value(featureType);
    if (action)
        action(m_page);
    else
        qDebug().noquote() << "PageWidget: no action for feature" << featureType;
}
