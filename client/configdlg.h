#pragma once

#include <functional>

#include <QDialog>
#include <QSize>
#include <QVector>

#include "client/configpagefactory.h"

class DataManager;
class DeviceParamSettingWidget;
class DevsStatusWidget;
class LogModuleWidget;
class NetWorkDevSelWidget;
class OutputWidget;
class QTabWidget;
class SystemSettingForm;
class UserManagerWidget;

namespace Ui {
class ConfigDlg;
}

// "系统配置": the installation's configuration pages in one tab widget. The
// administrator (user 0) gets all ten; everybody else the system settings
// and the data management pages. Of the device, input and output pages only
// the current one holds search threads. Closing warns about walls and
// matrices that belong to no place; the local-address corner's button asks
// for a service access code. The input, place and camera pages come from
// the ConfigPageFactory.
class ConfigDlg : public QDialog
{
    Q_OBJECT
public:
    // Runs the authorisation dialog (UserAuthDlg) over `parent`: true, with
    // the level it granted, when it was accepted.
    using AuthRunner = std::function<bool(QWidget *parent, int *level)>;

    explicit ConfigDlg(QWidget *parent = nullptr);
    ~ConfigDlg() override;

    // Replaces how the authorisation dialog runs (tests); an empty runner
    // restores the real dialog.
    static void setAuthRunner(AuthRunner runner);

    QTabWidget *tabWidget() const;
    NetWorkDevSelWidget *cornerWidget() const { return m_corner; }
    int fullScreenFlag() const { return m_fullScreen; }

    // Below this the tab captions and the buttons under the pages would be
    // cut.
    static constexpr QSize kMinimumSize{960, 560};
    // kMinimumSize, or less on a screen where 90 % of it is smaller.
    static QSize minimumSizeFor(const QSize &screen);

    DeviceParamSettingWidget *devicePage() const { return m_devicePage; }
    QWidget *inputPage() const { return m_inputPage.widget; }
    OutputWidget *outputPage() const { return m_outputPage; }
    QWidget *placePage() const { return m_placePage.widget; }
    QWidget *cameraPage() const { return m_cameraPage.widget; }
    UserManagerWidget *userPage() const { return m_userPage; }
    DataManager *dataPage() const { return m_dataPage; }
    DevsStatusWidget *statusPage() const { return m_statusPage; }
    SystemSettingForm *settingsPage() const { return m_settingsPage; }
    LogModuleWidget *logPage() const { return m_logPage; }

public slots:
    void onCurrentIndexChange(int index);
    void onSourceNodeChange();
    void onNodeChange();
    void onSourceChange() {}
    void onUserAuth();
    void onSetMax();
    void onClose();
    void onSaveConfig() {}
    void onSystemDataChange() {}
    void onRestoreData();
    void reject() override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void createAdministratorPages();
    void createUserPages();
    void addPage(QWidget *page, const char *caption);
    using MakePage = ConfigPageFactory::Page (ConfigPageFactory::*)(ConfigDlg *, QWidget *);
    // The factory's page, or an empty one while the program has no factory.
    ConfigPageFactory::Page factoryPage(MakePage make, const char *caption);
    void createSettingsPage();
    void releaseSearchThreads(bool device, bool input, bool output);
    void retranslate();

    Ui::ConfigDlg *ui;
    NetWorkDevSelWidget *m_corner = nullptr;
    DeviceParamSettingWidget *m_devicePage = nullptr;
    ConfigPageFactory::Page m_inputPage;
    OutputWidget *m_outputPage = nullptr;
    ConfigPageFactory::Page m_placePage;
    ConfigPageFactory::Page m_cameraPage;
    UserManagerWidget *m_userPage = nullptr;
    DataManager *m_dataPage = nullptr;
    DevsStatusWidget *m_statusPage = nullptr;
    SystemSettingForm *m_settingsPage = nullptr;
    LogModuleWidget *m_logPage = nullptr;
    int m_fullScreen = 0;
    // The caption of each tab, untranslated, in tab order.
    QVector<const char *> m_captions;
};
