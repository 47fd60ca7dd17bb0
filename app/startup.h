#pragma once

#include <functional>

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>

class QApplication;
class QWidget;

// The start-up and shutdown both programs share, step by step; each program
// adds its own services through StartupHooks and shows its own first window.
// The steps are separate functions so that tests can run them.

struct ScreenWidth
{
    QString name;
    int availableWidth = 0;
};

// What a program adds to the shared start-up, each at its point in it.
// Empty hooks are skipped.
struct StartupHooks
{
    // Before the QApplication: the types its queued signals carry.
    std::function<void()> registerMetaTypes;
    // Before anything reads the files a half-done project package replaces.
    std::function<void()> recoverFiles;
    // Once the settings files are read: its servers and worker threads.
    std::function<void()> startServices;
    // Once the database path and the style sheet are set: the stored settings.
    std::function<void()> loadSettings;
    // Once the database, the settings and the fonts are in place.
    std::function<void()> startTimedWork;
    // Before the shared services stop: its worker threads end.
    std::function<void()> stopServices;
};

// The types of the base library that cross threads.
void registerMetaTypes();
void logLibraryVersions();

// "config.ini": the four defaults, written only when the file is missing.
void writeConfigDefaultsIfMissing(const QString &configPath);
// "/setting/openwall" as the open-wall flag (1 only for exactly 1).
int openWallFromConfig(const QString &configPath);
// "/setting/ipc_num" as the camera count (0 or missing gives 50).
int ipcNumFromConfig(const QString &configPath);
// First line of "version.txt", empty when the file cannot be opened.
QString readSoftwareVersion(const QString &versionPath);
// Application name and existing version from the assets "conf.ini" when it
// exists; otherwise appObjectName and an empty version.
void readAppIdentity(const QString &confPath, const QString &appObjectName, QString *appName,
                     QString *existVersion);

// "A=1;B=1.5": 1.5 for screens whose available width is 1921 or more.
QByteArray screenScaleFactorsText(const QList<ScreenWidth> &screens);
void setScreenScaleFactors();

// Start-up up to the first window: the settings files and the log, the log
// forwarding, the screen, the style sheet, the database path and the fonts,
// with the program's hooks at their points (the external control and source
// API servers, the stored settings, the timed-reboot checker). stopServices
// ends the worker threads again before the application object goes.
void startServices(QApplication &app, const StartupHooks &hooks);
void stopServices(const StartupHooks &hooks);

// Test hooks, read from the environment (never the command line):
// TRIVANE_TEST_REPORT_SHOWN reports the window's first paint on standard
// output; TRIVANE_TEST_QUIT_AFTER_MS (with TRIVANE_TEST_EXIT_CODE) quits the
// event loop after that delay, logging first the captions on screen.
void armShownReport(QWidget *window);
void armTestQuitHook();
void logShownCaptions();

// A whole program: the start-up, then `run` (which shows the first window and
// runs the event loop, giving its code), then the shutdown; the code.
int runApplication(int argc, char **argv, const StartupHooks &hooks, const std::function<int()> &run);
