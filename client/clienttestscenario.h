#pragma once

#include <functional>

#include <QColor>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVector>

class QWidget;

// Test hook: with TRIVANE_TEST_SCENARIO in the environment (never the
// command line), the program goes through a fixed sequence of what an
// operator does, by pressing the real buttons of its real windows, so that a
// test can run the whole program as it is installed:
//
// "first": an empty working folder: English in the language dialog, the
//   shipped data restored, the welcome dialog, the first administrator login
//   (which sets the password), the output page's search and the found
//   nodes added, a stream source added on the camera page, a 2x2 wall with
//   the four nodes bound to its cells, then the place's page: the source
//   dragged onto the wall, the window's pictures awaited, a scene saved and
//   called, and the program closed.
// "again": the welcome dialog, the login with that password, the place's
//   page, the stored window's pictures awaited, and the program closed.
//
// Parameters (environment): TRIVANE_TEST_PASSWORD, TRIVANE_TEST_LOCAL_IP (the
// address the login chooses), TRIVANE_TEST_NODES (how many nodes the search
// must find), TRIVANE_TEST_STREAM_URL, TRIVANE_TEST_STREAM_COLOUR (the colour
// the stream shows), TRIVANE_TEST_PAGE_FILE (a file the test writes into the
// working folder once the data is restored; the configuration dialog is
// closed only when it is there) and TRIVANE_TEST_SHOTS (a folder for the
// pictures of the wall).
//
// Every step, every message box (answered Yes, else OK) and the outcome go
// to standard output as lines beginning "test hook: ". A step that does not
// come about within its time ends the process with exit code 90.
class ClientTestScenario : public QObject
{
public:
    static constexpr int kFailedExitCode = 90;

    // Null unless the environment asks for a scenario.
    static ClientTestScenario *fromEnvironment();

    // The share of the pixels of `picture` within `tolerance` of `colour` on
    // every channel.
    static double colourShare(const QImage &picture, const QColor &colour, int tolerance);

private:
    struct Step
    {
        QString name;
        int timeoutMs;
        std::function<bool()> run; // true once done
    };

    ClientTestScenario(const QString &kind);
    void addFirstRunSteps();
    void addAgainSteps();
    void addLoginSteps();
    void addPageSteps(const QString &shot, bool openWindow);
    void tick();
    bool answerMessageBox();
    void fail(const QString &why);

    QTimer m_timer;
    QVector<Step> m_steps;
    int m_current = 0;
    qint64 m_stepStarted = 0;
    QString m_password;
    QString m_localIp;
    int m_nodes = 4;
    QString m_streamUrl;
    QColor m_streamColour;
    QString m_pageFile;
    QString m_shots;
    int m_bound = 0;
    qint64 m_searched = 0; // when the output search was last pressed
    QString m_state; // what the current step last saw, for a failure
    int m_scenesBefore = -1;
};
