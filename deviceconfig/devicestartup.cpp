#include "deviceconfig/devicestartup.h"

#include <QApplication>
#include <QThread>
#include <QVector>

#include "app/afterfirstpaint.h"
#include "app/startup.h"
#include "db/markinfo.h"
#include "db/uidata.h"
#include "deviceconfig/deviceparamsettingwidget.h"
#include "deviceconfig/pollpowermanager.h"
#include "net/allvencattrnode.h"
#include "net/devsysinfo.h"
#include "net/searchnode.h"
#include "net/thirddatamanager.h"
#include "net/userdefinfo.h"
#include "net/viattrnode.h"
#include "sync/projectpackageinstaller.h"
#include "video/sourcemanager.h"

void registerDeviceMetaTypes()
{
    qRegisterMetaType<SearchNode>("SearchNode");
    qRegisterMetaType<UserDefInfo>("UserDefInfo");
    qRegisterMetaType<ViAttrNode>("ViAttrNode");
    // The same type under its second name (a typedef alias of one type id).
    qRegisterMetaType<VoAttrNode>("VoAttrNode");
    qRegisterMetaType<DEV_SysInfo>("DEV_SysInfo");
    qRegisterMetaType<AllVencAttrNode>("AllVencAttrNode");
    qRegisterMetaType<MarkInfo>("MarkInfo");
    qRegisterMetaType<QVector<MarkInfo>>("QVector<MarkInfo>");
}

namespace {
constexpr int kServicesLatestMs = 1000;

void startDeviceServices()
{
    ThirdDataManager::getInstance()->startUdpServer();
    SourceManager::getInstance()->start(QThread::InheritPriority);
}

void startDeviceTimedWork()
{
    PollPowerManager::getInstance()->startWork();
}
} // namespace

StartupHooks deviceStartupHooks()
{
    StartupHooks hooks;
    hooks.registerMetaTypes = &registerDeviceMetaTypes;
    // A project package a crash stopped half-way is completed or undone
    // before anything reads the files it replaces.
    hooks.recoverFiles = [] { ProjectPackageInstaller::recoverLocal(); };
    hooks.startServices = &startDeviceServices;
    hooks.loadSettings = [] { UIData::getInstance(); };
    hooks.startTimedWork = &startDeviceTimedWork;
    hooks.stopServices = [] {
        // Worker threads with event loops are ended before the application
        // object goes, so that none outlives the objects it uses.
        for (QThread *thread : {static_cast<QThread *>(SourceManager::getInstance()),
                                static_cast<QThread *>(PollPowerManager::getInstance())}) {
            thread->quit();
            thread->wait(3000);
        }
        ThirdDataManager::getInstance()->stopUdpServer();
    };
    return hooks;
}

int runDeviceApplication(int argc, char **argv)
{
    // The device window needs neither the servers nor the timed work to be
    // built and drawn: they start as soon as it is on screen (a second
    // after the start at the latest), and the threads they start do not
    // compete with it for the processor.
    StartupHooks hooks = deviceStartupHooks();
    hooks.startServices = nullptr;
    hooks.startTimedWork = nullptr;
    return runApplication(argc, argv, hooks, [] {
        UIData::getInstance()->m_extraControl = 1;
        DeviceParamSettingWidget window;
        // A window that is not painted at once (covered, on another
        // desktop) does not keep its servers from starting for long.
        new AfterFirstPaint(
            &window,
            [] {
                startDeviceServices();
                startDeviceTimedWork();
            },
            kServicesLatestMs);
        // The version line waits for the first paint: OpenSSL is looked up
        // by name only for it.
        new AfterFirstPaint(&window, logLibraryVersions);
        armShownReport(&window);
        window.showNormal();
        armTestQuitHook();
        return qApp->exec();
    });
}
