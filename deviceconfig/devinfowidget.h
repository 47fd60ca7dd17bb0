#pragma once

#include <QString>
#include <QWidget>

class QTableWidget;
class QTableWidgetItem;

namespace Ui {
class DevInfoWidget;
}

// The parameter panel of the device configuration window: the clicked
// device as a two-column table of captions and values. This frame writes the
// basic rows and the information rows every device has; the parameter
// sections of each device kind and their queries follow the information rows
// (appendParameterSections, startQueries).
class DevInfoWidget : public QWidget
{
    Q_OBJECT
public:
    explicit DevInfoWidget(QWidget *parent = nullptr);
    ~DevInfoWidget() override;

    // The basic rows; nothing when ip is the device shown already.
    void showBaseInfo(const QString &ip, const QString &model, const QString &name, const QString &software,
                      const QString &extra, const QString &board);
    // The information rows and the sections after them; nothing when ip is
    // the device shown already.
    void showDevParams(const QString &ip, const QString &mask, const QString &gateway, const QString &mac,
                       int devType, int devModel, int online);
    // No device shown; the next device is built anew.
    void clearDevice();

    QString currentIp() const { return m_curIp; }
    int currentDevType() const { return m_devType; }
    int currentDevModel() const { return m_devModel; }
    QTableWidget *table() const;

    // Appends a row: the caption, and the value or (when empty) a bold
    // section header spanning both columns. Returns the row.
    int addTextRow(const QString &caption, const QString &value, bool editable = false);

public slots:
    void onCellChanged(int row, int col);
    void onDoubleClicked(QTableWidgetItem *item);

private:
    void clearTable();
    void connectCellChanged(bool on);
    // Section rows after the information rows, by device kind and model.
    void appendParameterSections();
    // The queries that fill the sections.
    void startQueries();

    static constexpr int kTextRowHeight = 20;
    static constexpr int kCaptionWidth = 150;

    Ui::DevInfoWidget *ui;
    QString m_curIp;
    int m_devType = 0;
    int m_devModel = 0;
    bool m_cellChangedConnected = false;
};
