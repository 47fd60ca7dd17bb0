#pragma once

#include <QLabel>

// One tab of a NewTab bar. Its look comes from the style sheet, by the object
// names "TabLabelSel" and "TabLabelUnSel".
class TabLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TabLabel(const QString &text, QWidget *parent = nullptr);
    ~TabLabel() override;

    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }

signals:
    void _clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_selected = false;
    bool m_pressed = false;
};
