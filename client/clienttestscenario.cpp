/*
 * Drives the client's own windows through a scripted session, posting clicks, key values and drops
 * as an operator would cause them, and reports each stage on stdout. The environment picks one of
 * two scripts, which the constructor turns into an ordered list of steps. A timer polls the
 * current step: its function returns true once its condition was met and its action was started,
 * and false to be called again on the next tick. Message boxes and questions are answered ahead of
 * the steps, since they can come up during any of them. A step that outlasts its time limit ends
 * the process with a failure code.
 */
#include "client/clienttestscenario.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QImage>
#include <QInputDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>

#include "app/draglistwidget.h"
#include "app/homebutton.h"
#include "app/mylistitemwidget.h"
#include "app/progressdialog.h"
#include "client/configdlg.h"
#include "client/initdatawidget.h"
#include "client/initdlg.h"
#include "client/logindlg.h"
#include "client/loginwidget.h"
#include "client/mainwindow.h"
#include "client/selectlangdlg.h"
#include "client/selectlangwidget.h"
#include "client/welcomedlg.h"
#include "matrix/outputwidget.h"
#include "scenes/newsceneframe.h"
#include "scenes/scenesavebutton.h"
#include "video/addrtspdlg.h"
#include "walleditor/screen.h"
#include "walleditor/unitwindow.h"
#include "wallnodes/bindnodedlg.h"
#include "wallnodes/cellframe.h"
#include "wallnodes/createscreendlg.h"
#include "wallnodes/virwall1.h"

namespace {

// Interval between two tries of a step: a limit of 20000 ms gives it roughly 200 tries.
constexpr int kTickMs = 100;

void say(const QString &line)
{
    std::fprintf(stdout, "test hook: %s\n", qUtf8Printable(line));
    // Flushed for each line because fail() leaves through _exit, which does not write out stdio
    // buffers.
    std::fflush(stdout);
}

QWidget *modal()
{
    return QApplication::activeModalWidget();
}

// The modal window if it is a visible T, otherwise null. A different dialog on top also gives
// null, so a step waiting for the dialog beneath keeps waiting until the upper one has closed.
template <class T> T *modalOf()
{
    auto *w = dynamic_cast<T *>(modal());
    return w && w->isVisible() ? w : nullptr;
}

// Looks at the windows themselves and not at their children. A window that exists but is hidden
// does not count, which lets steps use this to wait until it is shown.
template <class T> T *visibleTopLevel()
{
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *t = dynamic_cast<T *>(w); t && t->isVisible())
            return t;
    }
    return nullptr;
}

// The first visible widget of the type in any visible window.
template <class T> T *visibleWidget()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        if (auto *t = dynamic_cast<T *>(top))
            return t;
        for (QWidget *child : top->findChildren<QWidget *>()) {
            // dynamic_cast works on the C++ type alone, so T needs no Q_OBJECT macro of its own.
            // The child's visibility is tested separately, because a visible window can hold
            // hidden pages.
            if (auto *t = dynamic_cast<T *>(child); t && t->isVisible())
                return t;
        }
    }
    return nullptr;
}

// A press as the operator's: from the event loop, never from inside this
// hook (a press may open a modal dialog and run its loop).
void press(QAbstractButton *button)
{
    // A null button is silently passed over. Steps can therefore press the result of a lookup
    // directly; if nothing was found, the step waiting for the effect runs into its time limit.
    if (button)
        QMetaObject::invokeMethod(button, "click", Qt::QueuedConnection);
}

// Queues one mouse event at a position in the target's own coordinates. The event must be on the
// heap, since postEvent takes ownership of it. `button` is the one that changed and `held` are
// those down after the change.
void mouse(QWidget *target, QEvent::Type type, const QPoint &pos, Qt::MouseButton button, Qt::MouseButtons held)
{
    QCoreApplication::postEvent(target,
                                new QMouseEvent(type, pos, target->mapToGlobal(pos), button, held, Qt::NoModifier));
}

void clickAt(QWidget *target, const QPoint &pos)
{
    mouse(target, QEvent::MouseButtonPress, pos, Qt::LeftButton, Qt::LeftButton);
    // On a release the button is named as the cause but is no longer among the held ones, as Qt
    // reports real releases.
    mouse(target, QEvent::MouseButtonRelease, pos, Qt::LeftButton, Qt::NoButton);
}

void clickCell(QTableWidget *table, int row, int column)
{
    QTableWidgetItem *item = table->item(row, column);
    if (!item)
        return;
    // Scrolling comes first because visualItemRect gives the cell's place in the viewport at the
    // current scroll position. The click goes to the viewport, as that is the widget of an item
    // view that receives mouse events.
    table->scrollToItem(item);
    clickAt(table->viewport(), table->visualItemRect(item).center());
}

// What the window system does with a drag that ends over `target`: enter,
// move and drop there. Returns the action the target took.
Qt::DropAction deliverDrop(QWidget *target, const QPoint &pos, const QMimeData *data)
{
    // Both actions are offered, and each event proposes the move. The events are sent
    // synchronously, so they can live on the stack and their answers can be read straight after
    // each call.
    const Qt::DropActions actions = Qt::MoveAction | Qt::CopyAction;
    QDragEnterEvent enter(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    enter.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &enter);
    // A target that refuses the enter event gets neither move nor drop, just as in a real drag.
    if (!enter.isAccepted())
        return Qt::IgnoreAction;
    QDragMoveEvent move(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    move.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &move);
    QDropEvent drop(pos, actions, data, Qt::LeftButton, Qt::NoModifier);
    drop.setDropAction(Qt::MoveAction);
    QApplication::sendEvent(target, &drop);
    return drop.isAccepted() ? drop.dropAction() : Qt::IgnoreAction;
}

// The first visible widget of a class of the folders above the client (the
// hook sees them by class name only), in any visible window.
QWidget *visibleWidgetOf(const char *className)
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (!top->isVisible())
            continue;
        // Compares names through the meta-object, so a subclass of the named class matches as
        // well.
        if (top->inherits(className))
            return top;
        for (QWidget *child : top->findChildren<QWidget *>()) {
            if (child->inherits(className) && child->isVisible())
                return child;
        }
    }
    return nullptr;
}

// The source items of a source list: the items of its tree that can be
// dragged onto a wall (its groups cannot), in tree order.
QList<QTreeWidgetItem *> sourceItemsOf(QWidget *sources)
{
    // A missing source list or tree gives an empty list, so callers can test for "no sources yet"
    // without checking the widgets first.
    QList<QTreeWidgetItem *> items;
    auto *tree = sources ? sources->findChild<QTreeWidget *>(QStringLiteral("treeWidget")) : nullptr;
    if (!tree)
        return items;
    for (QTreeWidgetItemIterator it(tree, QTreeWidgetItemIterator::DragEnabled); *it; ++it)
        items.append(*it);
    return items;
}

// Finds a descendant by object name and type. A null parent gives null, which lets lookups be
// chained into press() without a check between them.
template <class T> T *child(QWidget *parent, const char *name)
{
    return parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
}

} // namespace

// Null for any value other than the two script names, so a normal start creates no scenario and no
// timer. The caller owns the returned object.
ClientTestScenario *ClientTestScenario::fromEnvironment()
{
    const QString kind = qEnvironmentVariable("TRIVANE_TEST_SCENARIO");
    if (kind != QLatin1String("first") && kind != QLatin1String("again"))
        return nullptr;
    return new ClientTestScenario(kind);
}

// Share of pixels, from 0 to 1, whose red, green and blue each lie within the tolerance of the
// colour. With tolerance 40 a channel value of 200 accepts 160 to 240, both ends included. One
// matching pixel in a 2x2 picture gives 0.25.
double ClientTestScenario::colourShare(const QImage &picture, const QColor &colour, int tolerance)
{
    // In this format a pixel is one 32-bit value, which is what allows a scan line to be read as
    // an array of QRgb below.
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    // A null or empty picture counts as showing nothing, which also keeps the division at the end
    // from dividing by zero.
    if (rgb.isNull() || rgb.width() * rgb.height() == 0)
        return 0.0;
    qint64 near = 0;
    for (int y = 0; y < rgb.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x) {
            if (std::abs(qRed(line[x]) - colour.red()) <= tolerance
                && std::abs(qGreen(line[x]) - colour.green()) <= tolerance
                && std::abs(qBlue(line[x]) - colour.blue()) <= tolerance)
                ++near;
        }
    }
    return double(near) / double(qint64(rgb.width()) * rgb.height());
}

ClientTestScenario::ClientTestScenario(const QString &kind)
{
    m_password = qEnvironmentVariable("TRIVANE_TEST_PASSWORD");
    m_localIp = qEnvironmentVariable("TRIVANE_TEST_LOCAL_IP");
    bool ok = false;
    const int nodes = qEnvironmentVariableIntValue("TRIVANE_TEST_NODES", &ok);
    // An unset, unreadable or non-positive number leaves the member's default in place.
    if (ok && nodes > 0)
        m_nodes = nodes;
    m_streamUrl = qEnvironmentVariable("TRIVANE_TEST_STREAM_URL");
    m_streamColour = QColor(qEnvironmentVariable("TRIVANE_TEST_STREAM_COLOUR"));
    m_pageFile = qEnvironmentVariable("TRIVANE_TEST_PAGE_FILE");
    m_shots = qEnvironmentVariable("TRIVANE_TEST_SHOTS");
    // fromEnvironment lets just two kinds through, so the else branch stands for "again". The
    // steps read the members when they run, not when they are added.
    if (kind == QLatin1String("first"))
        addFirstRunSteps();
    else
        addAgainSteps();
    say(QStringLiteral("scenario \"%1\", %2 steps").arg(kind).arg(m_steps.size()));
    connect(&m_timer, &QTimer::timeout, this, &ClientTestScenario::tick);
    m_timer.start(kTickMs);
    // The first step's time runs from here, before any event loop has started, so whatever the
    // program does until its first dialog counts against that step.
    m_stepStarted = QDateTime::currentMSecsSinceEpoch();
}

// Does not return. It prints what the current step last noted in m_state and the visible windows,
// so the log shows which dialog the script was stuck behind.
void ClientTestScenario::fail(const QString &why)
{
    say(QStringLiteral("FAILED: %1").arg(why));
    if (!m_state.isEmpty())
        say(QStringLiteral("  seen: %1").arg(m_state));
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Both values go into one arg() call, so a window title that itself contains "%1" or "%2"
        // is printed as it is and not filled in.
        if (w->isVisible())
            say(QStringLiteral("  shown: %1 \"%2\"").arg(QString::fromLatin1(w->metaObject()->className()),
                                                       w->windowTitle()));
    }
    // Ends at once: the windows and threads are in the middle of their work.
    ::_exit(kFailedExitCode);
}

// Returns true as long as a message box is the active modal window, even once it has been
// answered. The press is only queued, so the box can still be up on the next tick, and the steps
// have to wait until it is gone.
bool ClientTestScenario::answerMessageBox()
{
    auto *box = modalOf<QMessageBox>();
    if (!box)
        return false;
    // Marked on the box itself: the next box may live at the same address.
    if (box->property("testHookAnswered").toBool())
        return true;
    box->setProperty("testHookAnswered", true);
    say(QStringLiteral("message \"%1\"").arg(box->text()));
    // Yes is preferred, then OK, then whichever button comes first, so a yes-or-no question is
    // agreed to and the script can go on.
    QAbstractButton *answer = box->button(QMessageBox::Yes);
    if (!answer)
        answer = box->button(QMessageBox::Ok);
    if (!answer && !box->buttons().isEmpty())
        answer = box->buttons().first();
    press(answer);
    return true;
}

// A password question (the first administrator password is asked again):
// typed into its field as the operator would, then OK.
bool ClientTestScenario::answerPasswordQuestion()
{
    auto *dlg = modalOf<QInputDialog>();
    if (!dlg)
        return false;
    if (dlg->property("testHookAnswered").toBool())
        return true;
    // Marked before the queued answer is carried out, so a tick in between does not type or answer
    // a second time.
    dlg->setProperty("testHookAnswered", true);
    say(QStringLiteral("question \"%1\"").arg(dlg->labelText()));
    // The script knows an answer for masked input alone; a question for any other text is
    // cancelled. It is then reported as handled, and the current step goes on once the dialog has
    // closed.
    if (dlg->textEchoMode() != QLineEdit::Password) {
        QMetaObject::invokeMethod(dlg, "reject", Qt::QueuedConnection);
        return true;
    }
    if (auto *field = dlg->findChild<QLineEdit *>())
        field->setText(m_password);
    // Queued like a button press, so the dialog's own loop ends it after this tick has returned.
    QMetaObject::invokeMethod(dlg, "accept", Qt::QueuedConnection);
    return true;
}

// One poll. Dialogs needing an answer come first and use up the whole tick, so no step acts while
// one is open. The time they take still counts towards the step, because m_stepStarted is left
// alone.
void ClientTestScenario::tick()
{
    if (answerMessageBox() || answerPasswordQuestion())
        return;
    // Reached after the boxes were looked at, so a question already open on the first tick after
    // the last step is still answered. With none open, the polling ends.
    if (m_current >= m_steps.size()) {
        m_timer.stop();
        return;
    }
    Step &step = m_steps[m_current];
    if (step.run()) {
        // m_current counts from 0 and the printed number from 1, so the first step is reported as
        // step 1.
        say(QStringLiteral("step %1 \"%2\" done").arg(m_current + 1).arg(step.name));
        ++m_current;
        // Cleared so that a later failure does not print what an earlier step saw.
        m_state.clear();
        m_stepStarted = QDateTime::currentMSecsSinceEpoch();
        return;
    }
    // Tested only after a try that returned false, so a step that succeeds late but before this
    // check still passes.
    if (QDateTime::currentMSecsSinceEpoch() - m_stepStarted > step.timeoutMs)
        fail(QStringLiteral("step %1 \"%2\" did not come about in %3 ms")
                 .arg(m_current + 1)
                 .arg(step.name)
                 .arg(step.timeoutMs));
}

// Script for a working folder without a database: language, data, login, configuration, then the
// wall page. The order of the append calls is the order of execution, and each step expects the
// dialog that the one before it opened.
void ClientTestScenario::addFirstRunSteps()
{
    m_steps.append({QStringLiteral("English chosen"), 30000, [] {
                        auto *dlg = modalOf<SelectLangDlg>();
                        if (!dlg)
                            return false;
                        say(QStringLiteral("language dialog \"%1\"").arg(dlg->windowTitle()));
                        // The language is chosen by its position, so this index has to follow any
                        // reordering of the box. The press is queued and thus arrives with the
                        // selection already made.
                        dlg->page()->languageBox()->setCurrentIndex(2);
                        press(child<QPushButton>(dlg->page(), "nextBtn"));
                        return true;
                    }});
    // Done as soon as the button press is queued, not when the data is in place. The restore
    // itself runs during the next step, waiting for the welcome dialog, whose limit is 60000 ms.
    m_steps.append({QStringLiteral("default data restored"), 30000, [] {
                        auto *dlg = modalOf<InitDlg>();
                        if (!dlg)
                            return false;
                        say(QStringLiteral("first-run page \"%1\"").arg(dlg->windowTitle()));
                        press(child<QPushButton>(dlg->page(), "initBtn"));
                        return true;
                    }});
    // The login of the first run sets the password.
    addLoginSteps();
    // Another name for the same list, not a copy: these steps follow the login steps just added.
    QVector<Step> &config = m_steps;
    config.append({QStringLiteral("configuration dialog"), 20000, [] {
                       auto *window = visibleTopLevel<MainWindow>();
                       // The main window has to be visible with no modal dialog over it, so the
                       // press cannot go to a blocked window.
                       if (!window || modal())
                           return false;
                       press(child<QPushButton>(window, "configBtn"));
                       return true;
                   }});
    config.append({QStringLiteral("output search"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       say(QStringLiteral("configuration dialog \"%1\"").arg(dlg->windowTitle()));
                       // The page is brought to the front first, as an operator would have to do
                       // before reaching its button.
                       dlg->tabWidget()->setCurrentWidget(dlg->outputPage());
                       press(child<QPushButton>(dlg->outputPage(), "searchBtn"));
                       return true;
                   }});
    // Goes through three stages over several ticks: wait for enough rows, click the unticked ones,
    // then add them all. Each tick derives the stage afresh from the table.
    config.append({QStringLiteral("nodes found and ticked"), 30000, [this] {
                       // Set on the first try, so the wait before a repeated search is measured
                       // from the start of this step.
                       if (m_searched == 0)
                           m_searched = QDateTime::currentMSecsSinceEpoch();
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       OutputWidget *page = dlg->outputPage();
                       QTableWidget *table = page->searchTable();
                       // While the progress window is up the search is still running, and its row
                       // count is not yet judged.
                       if (page->progressDialog()->isVisible())
                           return false;
                       if (table->rowCount() < m_nodes) {
                           // A search that ended short of the nodes is made again, as an
                           // operator would.
                           const qint64 now = QDateTime::currentMSecsSinceEpoch();
                           // With 4 nodes wanted and 3 rows found, a new search starts once more
                           // than 3000 ms have passed since the last one, and the wait begins
                           // again. The step's own limit keeps running.
                           if (now - m_searched > 3000) {
                               m_searched = now;
                               say(QStringLiteral("search again: %1 nodes so far").arg(table->rowCount()));
                               press(child<QPushButton>(page, "searchBtn"));
                           }
                           return false;
                       }
                       int ticked = 0;
                       for (int row = 0; row < table->rowCount(); ++row) {
                           if (table->item(row, OutputWidget::SelectColumn)->checkState() == Qt::Checked)
                               ++ticked;
                           else
                               clickCell(table, row, OutputWidget::IpColumn);
                       }
                       if (ticked < table->rowCount())
                           return false;
                       say(QStringLiteral("search found %1 nodes").arg(table->rowCount()));
                       press(child<QPushButton>(page, "addBtn"));
                       return true;
                   }});
    config.append({QStringLiteral("nodes stored"), 20000, [this] {
                       auto *dlg = modalOf<ConfigDlg>();
                       // More rows than expected are accepted, since every row found was ticked,
                       // not just the expected number.
                       return dlg && dlg->outputPage()->storedTable()->rowCount() >= m_nodes;
                   }});
    config.append({QStringLiteral("stream dialog"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       dlg->tabWidget()->setCurrentWidget(dlg->cameraPage());
                       press(child<QPushButton>(dlg->cameraPage(), "addRtspButton"));
                       return true;
                   }});
    config.append({QStringLiteral("stream address typed"), 20000, [this] {
                       auto *dlg = modalOf<AddRtspDlg>();
                       if (!dlg)
                           return false;
                       // The step "source listed" looks for this exact name, so the two texts have
                       // to stay the same.
                       child<QLineEdit>(dlg, "nameEdit")->setText(QStringLiteral("E2E stream"));
                       child<QLineEdit>(dlg, "mainUrlEdit")->setText(m_streamUrl);
                       press(child<QPushButton>(dlg, "saveButton"));
                       return true;
                   }});
    config.append({QStringLiteral("stream added as a source"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       auto *table = child<QTableWidget>(dlg->cameraPage(), "tableWidget");
                       if (!table || table->rowCount() < 1)
                           return false;
                       // The first tick posts a click on the row and returns; a later one finds
                       // the row ticked and presses the button. The first row is used whatever its
                       // name is.
                       if (table->item(0, 0)->checkState() != Qt::Checked) {
                           clickCell(table, 0, 1);
                           return false;
                       }
                       press(child<QPushButton>(dlg->cameraPage(), "addButton"));
                       return true;
                   }});
    config.append({QStringLiteral("source listed"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       for (QTreeWidget *tree : dlg->cameraPage()->findChildren<QTreeWidget *>()) {
                           // The flag searches nested items too, and without a further match flag
                           // the text has to be equal. It is enough that one of the page's trees
                           // lists the source.
                           if (!tree->findItems(QStringLiteral("E2E stream"), Qt::MatchRecursive).isEmpty())
                               return true;
                       }
                       return false;
                   }});
    config.append({QStringLiteral("wall dialog"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       dlg->tabWidget()->setCurrentWidget(dlg->placePage());
                       press(child<QPushButton>(dlg->placePage(), "genWallBtn"));
                       return true;
                   }});
    config.append({QStringLiteral("2x2 wall added"), 20000, [] {
                       auto *dlg = modalOf<CreateScreenDlg>();
                       if (!dlg)
                           return false;
                       child<QLineEdit>(dlg, "nameLineEdit")->setText(QStringLiteral("E2E wall"));
                       // The binding step visits exactly two rows and two columns, so this size
                       // and its loops have to change together.
                       child<QSpinBox>(dlg, "rowSpin")->setValue(2);
                       child<QSpinBox>(dlg, "colSpin")->setValue(2);
                       press(child<QPushButton>(dlg, "m_addBtn"));
                       return true;
                   }});
    // Binds one cell for each completed drag until none is free. The cells are counted anew on
    // each tick, and m_bound holds the number of drags started so far.
    config.append({QStringLiteral("four nodes bound"), 20000, [this] {
                       auto *dlg = modalOf<BindNodeDlg>();
                       if (!dlg)
                           return false;
                       auto *list = child<DragListWidget>(dlg, "listWidget");
                       CellFrame *free = nullptr;
                       int bound = 0;
                       for (int row = 0; row < 2; ++row) {
                           for (int col = 0; col < 2; ++col) {
                               CellFrame *cell = dlg->wallFrame()->cellAt(row, col);
                               if (cell->isBound())
                                   ++bound;
                               else if (!free)
                                   free = cell;
                           }
                       }
                       // No free cell is left, so all four are bound. Closing is queued because
                       // this code is running from a timer inside the dialog's own loop.
                       if (!free) {
                           say(QStringLiteral("bound %1 cells").arg(bound));
                           QMetaObject::invokeMethod(dlg, "close", Qt::QueuedConnection);
                           return true;
                       }
                       // A new drag starts only when the previous one shows in the wall. After the
                       // second drag m_bound is 2: with one cell bound the step waits, with two it
                       // starts the third. A drop that is refused leaves the counts apart until
                       // the time limit.
                       if (bound != m_bound || !list || list->count() == 0)
                           return false; // the last drag is still being taken
                       ++m_bound;
                       QWidget *target = free->findChild<QWidget *>(QStringLiteral("label_2"));
                       // Set before the mouse events, which start the drag later. By then this
                       // function has returned, so the target is captured by value. The drop goes
                       // directly to the free cell's label, without the window system.
                       list->setDragRunner([target](QDrag *drag) {
                           return deliverDrop(target, QPoint(3, 3), drag->mimeData());
                       });
                       list->setCurrentRow(0);
                       const QPoint from = list->visualItemRect(list->item(0)).center();
                       // Just past the distance from which Qt treats a movement as a drag: with a
                       // distance of 10 the pointer moves 14 pixels.
                       const QPoint to = from + QPoint(QApplication::startDragDistance() + 4, 0);
                       mouse(list->viewport(), QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
                       // A move is caused by no button, so NoButton is the cause while the left
                       // one is held; an item view needs the held button to see a drag.
                       mouse(list->viewport(), QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
                       mouse(list->viewport(), QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
                       return false;
                   }});
    // Waits until the binding dialog has gone, because until then it is the active modal window
    // and this lookup gives null.
    config.append({QStringLiteral("wall dialog closed"), 20000, [] {
                       auto *dlg = modalOf<CreateScreenDlg>();
                       if (!dlg)
                           return false;
                       QMetaObject::invokeMethod(dlg, "close", Qt::QueuedConnection);
                       return true;
                   }});
    // Polls towards a goal and not a fixed sequence: each tick looks at the tree and does the next
    // thing needed. With no place it adds one, with an empty place it adds the wall, and once a
    // place has a child it is done.
    config.append({QStringLiteral("a place holds the wall"), 20000, [] {
                       auto *dlg = modalOf<ConfigDlg>();
                       if (!dlg)
                           return false;
                       auto *tree = child<QTreeWidget>(dlg->placePage(), "treeWidget");
                       QTreeWidgetItem *root = tree ? tree->topLevelItem(0) : nullptr;
                       if (!root)
                           return false;
                       for (int i = 0; i < root->childCount(); ++i) {
                           if (root->child(i)->childCount() > 0) {
                               say(QStringLiteral("place \"%1\" holds \"%2\"")
                                       .arg(root->child(i)->text(0), root->child(i)->child(0)->text(0)));
                               return true;
                           }
                       }
                       // No place holds it yet: a new place, the wall ticked and added.
                       if (root->childCount() == 0) {
                           press(child<QPushButton>(dlg->placePage(), "addPlaceBtn"));
                           return false;
                       }
                       // The place has to be the current item before the add button is pressed,
                       // since the button itself names no place.
                       tree->setCurrentItem(root->child(0));
                       auto *walls = child<QTableWidget>(dlg->placePage(), "tableWidget");
                       if (walls && walls->rowCount() > 0)
                           walls->item(0, 0)->setCheckState(Qt::Checked);
                       press(child<QPushButton>(dlg->placePage(), "addBtn"));
                       return false;
                   }});
    config.append({QStringLiteral("configuration dialog closed"), 20000, [this] {
                       auto *dlg = modalOf<ConfigDlg>();
                       // When a page file is named, the dialog stays open until that file exists,
                       // so another process can hold the script at this point. The step's 20000 ms
                       // still apply.
                       if (!dlg || (!m_pageFile.isEmpty() && !QFileInfo::exists(m_pageFile)))
                           return false;
                       press(child<QPushButton>(dlg, "exitBtn"));
                       return true;
                   }});
    // The first run opens the window, then saves and calls a scene.
    addPageSteps(QStringLiteral("first"), true);
}

// Script for a later start, when the database already exists: no first-run pages and no
// configuration. It drags no source either, so the window has to be on the wall by itself for the
// stream check to pass.
void ClientTestScenario::addAgainSteps()
{
    addLoginSteps();
    addPageSteps(QStringLiteral("again"), false);
}

void ClientTestScenario::addLoginSteps()
{
    m_steps.append({QStringLiteral("welcome dialog entered"), 60000, [] {
                        auto *dlg = modalOf<WelcomeDlg>();
                        // The busy window may not exist yet, hence the null check. While it is
                        // visible the dialog is not entered.
                        if (!dlg || (dlg->busyDialog() && dlg->busyDialog()->isVisible()))
                            return false;
                        say(QStringLiteral("welcome \"%1\"").arg(dlg->windowTitle()));
                        press(child<QPushButton>(dlg, "enterBtn"));
                        return true;
                    }});
    // Done once the form is submitted. A login that is refused therefore shows up as a timeout of
    // the next step, which waits for the main window.
    m_steps.append({QStringLiteral("logged in"), 30000, [this] {
                        auto *dlg = modalOf<LoginDlg>();
                        if (!dlg)
                            return false;
                        say(QStringLiteral("login \"%1\"").arg(dlg->windowTitle()));
                        LoginWidget *form = dlg->loginWidget();
                        QComboBox *addresses = form->localIpBox();
                        // The loop does not stop at a match, so if several entries contain the
                        // address the last one is chosen. With no match the box keeps its
                        // selection.
                        for (int i = 0; i < addresses->count(); ++i) {
                            if (addresses->itemText(i).contains(m_localIp))
                                addresses->setCurrentIndex(i);
                        }
                        form->userNameEdit()->setText(QStringLiteral("admin"));
                        form->passwordEdit()->setText(m_password);
                        press(form->submitButton());
                        return true;
                    }});
}

// Steps shared by both scripts, from the list of places to leaving the program. `shot` names the
// saved picture; `openWindow` adds the drag and the scene steps, which change what is stored.
void ClientTestScenario::addPageSteps(const QString &shot, bool openWindow)
{
    m_steps.append({QStringLiteral("place opened"), 20000, [] {
                        auto *window = visibleTopLevel<MainWindow>();
                        if (!window || modal())
                            return false;
                        auto *list = child<QListWidget>(window, "placeListWidget");
                        if (!list || list->count() == 0)
                            return false;
                        auto *tile = dynamic_cast<MyListItemWidget *>(list->itemWidget(list->item(0)));
                        if (!tile)
                            return false;
                        say(QStringLiteral("main window \"%1\", %2 places").arg(window->windowTitle()).arg(list->count()));
                        // The click goes to the tile and not to the list's viewport, because an
                        // item widget lies over the viewport and receives the mouse itself.
                        clickAt(tile, tile->rect().center());
                        return true;
                    }});
    m_steps.append({QStringLiteral("page with the wall and the sources"), 20000, [this] {
                        auto *wall = visibleWidget<Screen>();
                        QWidget *sources = visibleWidgetOf("SrcGroupListWidget");
                        // Pressed again on each tick until the source tree shows. If the button is
                        // not there yet, the cast gives null and the press does nothing.
                        if (wall && !sources) {
                            // The source tab opens on its previews: to the tree.
                            press(qobject_cast<QAbstractButton *>(visibleWidgetOf("PageTurnWidgetButton")));
                        }
                        // Kept for fail(), which would print for example "wall shown, source list
                        // missing with 0 sources".
                        m_state = QStringLiteral("wall %1, source list %2 with %3 sources")
                                      .arg(wall ? "shown" : "missing", sources ? "shown" : "missing")
                                      .arg(sourceItemsOf(sources).size());
                        return wall && sources && !sourceItemsOf(sources).isEmpty();
                    }});
    if (openWindow) {
        // Relies on the step before it, which ends only when the wall, the source list and at
        // least one source are there. A refused drop gives false and is tried again on the next
        // tick.
        m_steps.append({QStringLiteral("source dragged onto the wall"), 20000, [] {
                            auto *wall = visibleWidget<Screen>();
                            QWidget *sources = visibleWidgetOf("SrcGroupListWidget");
                            QTreeWidget *tree = sources->findChild<QTreeWidget *>(QStringLiteral("treeWidget"));
                            QTreeWidgetItem *item = sourceItemsOf(sources).first();
                            tree->setCurrentItem(item);
                            // The model hands over a new object that the caller has to delete. It
                            // outlives the drop because deliverDrop sends its events
                            // synchronously.
                            std::unique_ptr<QMimeData> data(tree->model()->mimeData({tree->currentIndex()}));
                            const Qt::DropAction action = deliverDrop(wall, wall->rect().center(), data.get());
                            say(QStringLiteral("dropped \"%1\": %2").arg(item->text(0)).arg(int(action)));
                            return action != Qt::IgnoreAction;
                        }});
    }
    m_steps.append({QStringLiteral("window shows the stream"), 30000, [this, shot] {
                        auto *wall = visibleWidget<Screen>();
                        if (!wall)
                            return false;
                        UnitWindow *window = nullptr;
                        // The loop runs to the end, so with several visible windows the last one
                        // in child order is examined.
                        for (UnitWindow *w : wall->findChildren<UnitWindow *>()) {
                            if (w->isVisible())
                                window = w;
                        }
                        if (!window)
                            return false;
                        const QImage picture = window->grab().toImage();
                        // Grabbing renders the widget itself, so another window lying over it does
                        // not affect the result. For 400x300 pixels, at least 36000 of the 120000
                        // have to be within 40 of the stream colour in each channel.
                        const double share = colourShare(picture, m_streamColour, 40);
                        if (share < 0.3)
                            return false;
                        say(QStringLiteral("window %1x%2 shows the stream colour over %3 %")
                                .arg(picture.width())
                                .arg(picture.height())
                                .arg(qRound(share * 100)));
                        // The name differs between the two scripts ("first.png" and "again.png"),
                        // so both pictures can lie in the same folder.
                        if (!m_shots.isEmpty())
                            picture.save(QDir(m_shots).filePath(shot + QStringLiteral(".png")));
                        return true;
                    }});
    if (openWindow) {
        m_steps.append({QStringLiteral("scene editor"), 20000, [] {
                            auto *button = visibleWidget<SceneSaveButton>();
                            if (!button)
                                return false;
                            press(button);
                            return true;
                        }});
        m_steps.append({QStringLiteral("scene saved"), 20000, [this] {
                            auto *frame = visibleWidget<NewSceneFrame>();
                            if (!frame)
                                return false;
                            auto *table = frame->findChild<QTableWidget *>(QStringLiteral("tableWidget"));
                            // A negative count means that saving has not been pressed yet. The
                            // rows are counted before the press: with 2 scenes listed the step is
                            // done when the table has 3. A missing table counts as 0.
                            if (m_scenesBefore < 0) {
                                m_scenesBefore = table ? table->rowCount() : 0;
                                press(child<QPushButton>(frame, "newSFrameSaveBtn"));
                                return false;
                            }
                            return table && table->rowCount() > m_scenesBefore;
                        }});
        // Ends with the press itself; what the call does to the wall is not examined here.
        m_steps.append({QStringLiteral("scene called"), 20000, [] {
                            auto *frame = visibleWidget<NewSceneFrame>();
                            if (!frame)
                                return false;
                            auto *call = frame->findChild<QPushButton *>(QStringLiteral("callButton"));
                            if (!call)
                                return false;
                            press(call);
                            return true;
                        }});
        // The goal is that the frame is gone, so not finding it counts as success. Otherwise the
        // close button is pressed and the next tick looks again.
        m_steps.append({QStringLiteral("scene editor closed"), 20000, [] {
                            auto *frame = visibleWidget<NewSceneFrame>();
                            if (!frame)
                                return true;
                            press(child<QAbstractButton>(frame, "newSFrameExBtn"));
                            return false;
                        }});
    }
    // Leads from the page back to the main window, which the last step waits for.
    m_steps.append({QStringLiteral("home"), 20000, [] {
                        auto *home = visibleWidget<HomeButton>();
                        if (!home)
                            return false;
                        press(home);
                        return true;
                    }});
    m_steps.append({QStringLiteral("program left"), 20000, [] {
                        auto *window = visibleTopLevel<MainWindow>();
                        // The main window has to be visible again with nothing modal over it
                        // before its exit button is pressed.
                        if (!window || modal())
                            return false;
                        say(QStringLiteral("leaving"));
                        press(child<QPushButton>(window, "exitBtn"));
                        return true;
                    }});
}
