#pragma once

#include <QDialog>
#include <QString>

class QLabel;

// What the overlay dialogs of a wall share (subtitles, banners, background
// pictures): the wall they are for, given by setData, and, in this build,
// the word that the setting cannot be edited here yet.
class WallOverlayDlg : public QDialog
{
    Q_OBJECT
public:
    ~WallOverlayDlg() override;

    // wallType 1 is a splicing wall; the node address may be empty.
    void setData(int wallType, int wallId, QString ip);
    int wallType() const { return m_wallType; }
    int wallId() const { return m_wallId; }
    QString ip() const { return m_ip; }

protected:
    WallOverlayDlg(const QString &objectName, const QString &title, QWidget *parent);

private:
    QLabel *m_wallLabel;
    int m_wallType = 0;
    int m_wallId = 0;
    QString m_ip;
};
