#pragma once

#include <QString>
#include <QWidget>

class QComboBox;

namespace Ui {
class InitDataWidget;
}

// The first-run page of the client: the language, the restore of the
// default data shipped with the program into the working data folder, and
// the receiving service for a project sent from another installation.
class InitDataWidget : public QWidget
{
    Q_OBJECT
public:
    // The default data is "<sourceRoot>/Resources/data", restored to
    // "<targetRoot>/Resources/data".
    explicit InitDataWidget(const QString &sourceRoot, const QString &targetRoot, QWidget *parent = nullptr);
    ~InitDataWidget() override;

    // fromDir's tree in place of toDir, swapped in only when complete; the
    // third argument is kept for callers that name it (a restored tree never
    // merges with the old one).
    static bool copyDirectoryFiles(const QString &fromDir, const QString &toDir, bool coverFileIfExist);
    // A data tree the program can work with: its main database opens and
    // holds the program's tables, and the log database is there.
    static bool usableDataTree(const QString &dataDir);

    QComboBox *languageBox() const;

signals:
    // "退出", or the data restored: either way the start goes on.
    void exit();

public slots:
    void onInitData();
    void slotInitDefaultDataConfig();
    void onOpenServer();
    void onLanguageChanged(int index);

protected:
    void changeEvent(QEvent *event) override;

private:
    void info(const QString &text);
    // The language index written into the database just put in place.
    void storeLanguage();

    Ui::InitDataWidget *ui;
    QString m_sourceRoot;
    QString m_targetRoot;
};
