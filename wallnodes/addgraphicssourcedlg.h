#pragma once

#include <memory>
#include <string>

#include <QDialog>
#include <QString>

#include "db/datassvsourcedevinfo.h"
#include "wallnodes/splicingsourcecontroller.h"

class WallDialogOpeners;

namespace Ui {
class AddGraphicsSourceDlg;
}

// The graphics-card splicing sources: a table of them, a new one made from a
// name and a number of rows and columns, the ticked ones removed, and the
// binding dialog opened for the topmost ticked one, where encoders are placed
// in its cells. Opened by the source page, which lists its sources again when
// `sourceAdded` is set after the dialog closed.
class AddGraphicsSourceDlg : public QDialog
{
    Q_OBJECT
public:
    // The source id of a table row, in its check item.
    static constexpr int kIdRole = Qt::UserRole;

    explicit AddGraphicsSourceDlg(QWidget *parent = nullptr);
    ~AddGraphicsSourceDlg() override;

    // Who opens the binding dialog; tests record instead.
    void setDialogOpeners(std::unique_ptr<WallDialogOpeners> openers);

    void initTable();
    void addSourceRow(const DataSSV_Source_DevInfo &record);
    static void buildSourceRecord(DataSSV_Source_DevInfo *out, int devId, const QString &name);
    SplicingSourceController &sourceController() { return m_sources; }
    // Empty when no address of the splicing range is free.
    std::string nextMulticastIp();

    // Set once a source was added or removed: the source list changed.
    bool sourceAdded = false;

public slots:
    void onAddSource();
    void onEditSource();
    void onRemove();
    void onTableWidgetHeadClicked(int index);
    // Cuts the sending line edit's text to 24 characters; nothing in this
    // dialog is connected to it.
    void checkInputText(QString text);

private:
    void showNotice(const QString &text);

    Ui::AddGraphicsSourceDlg *ui;
    SplicingSourceController m_sources;
    std::unique_ptr<WallDialogOpeners> m_openers;
};
