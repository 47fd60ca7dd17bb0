#pragma once

#include <QByteArray>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "db/ircodeinfo.h"
#include "peripherals/irlibrarycontroller.h"

class IrFormDlg;
class QBoxLayout;
class QProgressIndicator;
class QPushButton;
class QTableWidget;
class QTableWidgetItem;

// What the two infrared library dialogs share: the code library ("dp_ir") on
// the left, the targets it goes to on the right (each row ticked or not),
// and the actions on them: codes are added, edited, deleted and learned; the
// ticked codes go to the ticked targets ("应用"), one is fired ("测试") or the
// targets' numbers are cleared ("清空"). A dialog hands its widgets over with
// setUpForm and says where its targets differ.
class IrLibraryDlg : public QDialog
{
    Q_OBJECT
public:
    ~IrLibraryDlg() override;

    // The records of the ticked code rows and the addresses of the ticked
    // target rows, top to bottom.
    QList<IrCodeInfo> checkedCodes() const;
    QStringList checkedIps() const;

    IrLibraryController *controller() const { return m_controller; }
    // Turns while an apply is sending; the buttons are disabled meanwhile.
    QProgressIndicator *busyIndicator() const { return m_busy; }

public slots:
    void onAdd();
    void onEdit();
    void onDelete();
    void onApply();
    void onLearn();
    void onTest();
    void onClear();
    void onTableWidgetHeadClicked(int index);
    void onTableWidgetHeadClicked2(int index);
    void onItemEntered(QTableWidgetItem *item);
    // The targets' answers are not read.
    void onReturnData(const QString &ip, const QByteArray &ba);

protected:
    struct Form
    {
        QTableWidget *codes = nullptr;
        QTableWidget *targets = nullptr;
        QPushButton *add = nullptr;
        QPushButton *edit = nullptr;
        QPushButton *remove = nullptr;
        QPushButton *apply = nullptr;
        QPushButton *learn = nullptr;
        QPushButton *test = nullptr;
        QPushButton *clear = nullptr;
        // The row of the apply button, where the busy indicator goes.
        QBoxLayout *applyRow = nullptr;
    };

    IrLibraryDlg(IrLibraryController::Target target, int learnPort, QWidget *parent);

    // The parts of a designer form that names them as these dialogs' forms do.
    template <typename UiForm>
    static Form formOf(UiForm *ui)
    {
        Form f;
        f.codes = ui->tableWidget;
        f.targets = ui->tableWidget_2;
        f.add = ui->addButton;
        f.edit = ui->editButton;
        f.remove = ui->deleteButton;
        f.apply = ui->pushButton;
        f.learn = ui->pushButton_3;
        f.test = ui->pushButton_4;
        f.clear = ui->pushButton_2;
        f.applyRow = ui->deviceButtons;
        return f;
    }

    // Sets up both tables, connects the buttons and loads the library.
    void setUpForm(const Form &form);
    // Rebuilds the target table: one row per address, ticked or not.
    void setTargets(const QStringList &ips, bool ticked);

    // Where the targets differ.
    virtual std::unique_ptr<IrFormDlg> makeCodeForm() = 0;
    // Stores an edited code; `edited` comes from the form and leaves as the
    // row is to show it. The store's result.
    virtual int storeEdit(const IrCodeInfo &shown, IrCodeInfo *edited) = 0;
    // Fires one code on the ticked targets.
    virtual void testCode(const IrCodeInfo &code, const QStringList &ips) = 0;
    // What the operator is told when an apply has finished.
    virtual QString applyResultText(int sentPackets, int failedPackets, int codesWithoutBytes) const = 0;
    // Whether a learned key code may be stored as it is; false tells why.
    virtual bool takesLearnedCode(const QString &keyCode);

    // A notice titled "提示".
    void tell(const QString &text);

private:
    void addIrRow(const IrCodeInfo &info);
    void updateIrRow(int row, const IrCodeInfo &info);
    void insertIrRow(int row, const IrCodeInfo &info);
    IrCodeInfo rowCode(int row) const;
    // Row indexes of the ticked rows, top to bottom.
    QList<int> checkedRows(const QTableWidget *table) const;
    void tickAll(QTableWidget *table, bool *flag);
    void setBusy(bool busy);
    void slotApplyFinished(int sentPackets, int failedPackets, int codesWithoutBytes);

    IrLibraryController *m_controller;
    int m_learnPort;
    Form m_form;
    QProgressIndicator *m_busy = nullptr;
    bool m_codesTicked = false;
    bool m_targetsTicked = false;
};
