/*
 * Restores the shipped default data over the working data folder and lets the operator choose the
 * language. A restore runs from slotInitDefaultDataConfig() through copyDirectoryFiles(), which
 * holds the database file lock around the swap and has usableDataTree() judge the copy, to
 * storeLanguage(), which writes the language into the database now in place. The exit signal comes
 * last, after the result was shown; a refused or failed restore returns without it, so the page
 * stays open for another try.
 */
#include "client/initdatawidget.h"

#include <QComboBox>
#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QPushButton>

#include "app/dbconnection.h"
#include "app/dbpaths.h"
#include "app/globaldata.h"
#include "app/notifier.h"
#include "db/uidata.h"
#include "client/defaultdatarestore.h"
#include "db/databaseinstaller.h"
#include "sync/uploaddlg.h"

#include "ui_initdatawidget.h"

InitDataWidget::InitDataWidget(const QString &sourceRoot, const QString &targetRoot, QWidget *parent)
    : QWidget(parent), ui(new Ui::InitDataWidget), m_sourceRoot(sourceRoot), m_targetRoot(targetRoot)
{
    ui->setupUi(this);
    const int language = UIData::getInstance()->m_languageIndex;
    // An index outside the box's entries falls back to entry 2: with three entries, a stored 3 or
    // -1 selects 2, while 0 to 2 are taken as they are.
    ui->langCombo->setCurrentIndex(language >= 0 && language < ui->langCombo->count() ? language : 2);
    // Connected after the index was set, so that the first selection does not run
    // onLanguageChanged().
    connect(ui->langCombo, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &InitDataWidget::onLanguageChanged);
    connect(ui->initBtn, &QPushButton::clicked, this, &InitDataWidget::onInitData);
    connect(ui->serverBtn, &QPushButton::clicked, this, &InitDataWidget::onOpenServer);
    connect(ui->exitBtn, &QPushButton::clicked, this, &InitDataWidget::exit);
}

InitDataWidget::~InitDataWidget()
{
    delete ui;
}

QComboBox *InitDataWidget::languageBox() const
{
    return ui->langCombo;
}

bool InitDataWidget::copyDirectoryFiles(const QString &fromDir, const QString &toDir, bool coverFileIfExist)
{
    Q_UNUSED(coverFileIfExist)
    // The database files go with the folder: no access runs meanwhile, and
    // every thread opens the restored file on its next one.
    if (!lockMainDbFile())
        return false;
    // The check runs on the finished copy before the swap, so a copy it refuses comes back as
    // false with the old tree still in place.
    const bool replaced =
        DefaultDataRestore::replaceTree(fromDir, toDir, DefaultDataRestore::FileCopier(), &usableDataTree);
    // Reached after success and failure alike: a lock kept here would go on blocking database
    // access.
    unlockMainDbFile();
    return replaced;
}

bool InitDataWidget::usableDataTree(const QString &dataDir)
{
    // A tree without a database that opens and holds the program's tables
    // would let nobody log in; the old data is worth more than that.
    QString error;
    if (!DatabaseInstaller::check(dataDir + QStringLiteral("/database/Trivane.db"), &error)) {
        qWarning() << "restore: the default database is not usable:" << error;
        return false;
    }
    // The log database is only looked for, not opened; the main one above has to pass a real
    // check.
    if (!QFileInfo(dataDir + QStringLiteral("/database/Trivane_Log.db")).isFile()) {
        qWarning() << "restore: the default data holds no log database";
        return false;
    }
    return true;
}

void InitDataWidget::onInitData()
{
    slotInitDefaultDataConfig();
}

void InitDataWidget::info(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

void InitDataWidget::storeLanguage()
{
    // The database paths were taken while the old tree (or none) was there.
    resetDbPaths();
    // Both sides are canonical, so a link or a relative path to the working folder still counts as
    // the working folder.
    const bool workingFolder = QFileInfo(m_targetRoot).canonicalFilePath() == QDir::current().canonicalPath();
    initDbPaths(workingFolder ? QStringLiteral(".") : m_targetRoot);
    UIData::getInstance()->saveLanguage();
    // Another target was needed for the one save above; the paths go back to their defaults
    // afterwards.
    if (!workingFolder) {
        resetDbPaths();
        initDbPaths();
    }
}

void InitDataWidget::slotInitDefaultDataConfig()
{
    const QString source = DefaultDataRestore::dataFolder(m_sourceRoot);
    const QString target = DefaultDataRestore::dataFolder(m_targetRoot);
    qDebug() << "slotInitDefaultDataConfig()";
    qDebug() << "LoginDlg::slotInitDefaultDataConfig(): " << source << QDir::homePath() << m_targetRoot;
    if (!QFileInfo(source).isDir()) {
        info(tr("默认配置不存在"));
        return;
    }
    // Without a data folder there is nothing to lose, so the restore runs without the question
    // asked further down.
    if (!QFileInfo::exists(target)) {
        if (!copyDirectoryFiles(source, target, true)) {
            info(tr("初始化默认配置失败!"));
            return;
        }
        storeLanguage();
        info(tr("初始化默认配置成功!"));
        emit exit();
        return;
    }
    if (GlobalData::getInstance()->showMessageBox(tr("提示"), tr("文件已经存在，是否删除原来文件，继续恢复默认文件?"),
                                                  Notifier::Yes | Notifier::No, Notifier::No) != Notifier::Yes)
        return;
    if (!copyDirectoryFiles(source, target, true)) {
        info(tr("初始化默认配置失败!"));
        return;
    }
    storeLanguage();
    info(tr("初始化成功!"));
    emit exit();
}

void InitDataWidget::onOpenServer()
{
    UploadDlg *dialog = new UploadDlg(nullptr);
    dialog->exec();
    delete dialog;
}

void InitDataWidget::onLanguageChanged(int index)
{
    Q_UNUSED(index)
    UIData::getInstance()->setLanguage(ui->langCombo->currentIndex());
    ui->retranslateUi(this);
}

void InitDataWidget::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::LanguageChange) {
        const int index = ui->langCombo->currentIndex();
        // The index is put back with signals blocked, so that retranslating cannot start
        // onLanguageChanged() and with it another language change.
        const QSignalBlocker block(ui->langCombo);
        ui->retranslateUi(this);
        ui->langCombo->setCurrentIndex(index);
    }
    QWidget::changeEvent(event);
}
