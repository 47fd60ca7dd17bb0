#pragma once

#include <QDialog>
#include <QString>

class QPushButton;
class QTableWidget;

// The background pictures of one matrix's outputs ("底图设置"): the outputs
// listed with their picture; a chosen picture is copied into the user data
// folder and becomes the background the matrix page shows for that output.
class MatrixBackgroundDlg : public QDialog
{
    Q_OBJECT
public:
    enum Column { IpColumn, NameColumn, PictureColumn };

    MatrixBackgroundDlg(int matrixId, QWidget *parent = nullptr);
    ~MatrixBackgroundDlg() override;

    QTableWidget *table() const { return m_table; }
    // The file a picture of that output is kept in, relative to the user
    // data folder.
    static QString pictureName(int matrixId, const QString &ip);

public slots:
    // Asks for a picture for the current output.
    void onChoose();
    void onClear();

private:
    void load();
    QString currentIp() const;

    int m_matrixId;
    QTableWidget *m_table;
    QPushButton *m_choose;
    QPushButton *m_clear;
};
