#pragma once

#include <QFrame>
#include <QString>

class CellLabel;

namespace Ui {
class CellFrame;
}

// One cell of a binding grid: where it sits, how large its node is and which
// node (by IP) is bound to it, with a button to unbind that node. A node
// dragged from a device list onto a free cell binds it; a bound cell refuses
// further drops. The cell keeps the geometry its host gives it but never
// interprets it; what a binding or unbinding stores or sends is the host's.
class CellFrame : public QFrame
{
    Q_OBJECT
public:
    explicit CellFrame(QWidget *parent = nullptr);
    ~CellFrame() override;

    // Binds (non-empty ip) or frees (empty ip) the cell, also a bound one.
    void setNode(const QString &ip, const QString &name);
    QString getNodeIp() const;
    QString getNodeText() const;
    bool isBound() const { return !getNodeIp().isEmpty(); }

    void setPosText(const QString &text);
    void setSizeText(const QString &text);
    QString posText() const;
    QString sizeText() const;

    void setRowCol(int row, int col);
    int row() const { return m_row; }
    int col() const { return m_col; }

    // Without selection painting the state is kept but never shown.
    void setSelectEnabled(bool enabled) { m_selectEnabled = enabled; }
    bool isSelectEnabled() const { return m_selectEnabled; }
    // 0 plain, 1 in the row or column of the selected cell, 2 selected.
    void setSelectState(int state);
    int selectState() const { return m_selectState; }

    // The node's rectangle in wall pixels and its unit size, as the host
    // keeps them with its wall node.
    int nodeLeft = 0;
    int nodeTop = 0;
    int nodeWidth = 1920;
    int nodeHeight = 1080;
    int unitW = 0;
    int unitH = 0;

signals:
    void signalClicked(int row, int col);
    void signalUnbindClicked();

public slots:
    // A node dropped on one of the labels: taken only while the cell is free.
    void onSelectCell(QString ip, QString name);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<CellLabel *> labels() const;

    Ui::CellFrame *ui;
    int m_row = 0;
    int m_col = 0;
    bool m_selectEnabled = false;
    int m_selectState = 0;
};
