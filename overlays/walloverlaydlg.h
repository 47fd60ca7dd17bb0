#pragma once

#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

// What the overlay dialogs of a wall share (subtitles, banners, background
// pictures): the wall they are for, given by setData and named at the top,
// the dialog's own content below it, and a row of buttons ending in "关闭".
class WallOverlayDlg : public QDialog
{
    Q_OBJECT
public:
    ~WallOverlayDlg() override;

    // wallType 1 is a splicing wall, 0 a matrix; the node address may be empty.
    void setData(int wallType, int wallId, QString ip);
    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallId; }
    QString ip() const { return m_ip; }

protected:
    WallOverlayDlg(const QString &objectName, const QString &title, QWidget *parent);

    // Where a dialog puts its content.
    QVBoxLayout *body() const { return m_body; }
    // Adds a button to the row, before "关闭".
    void addButton(QPushButton *button);
    // The word that the setting cannot be edited in this build yet.
    void addUnavailableNote();
    // Called at the end of setData.
    virtual void wallChanged() {}

private:
    QLabel *m_wallLabel;
    QVBoxLayout *m_body;
    QHBoxLayout *m_buttons;
    int m_wallType = 0;
    int m_wallId = 0;
    QString m_ip;
};
