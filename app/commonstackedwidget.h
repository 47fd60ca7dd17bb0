#pragma once

#include <QStackedWidget>
#include <QString>

// A page stack with a background colour that forwards searches to its current
// page (a MyBaseWidget).
class CommonStackedWidget : public QStackedWidget
{
    Q_OBJECT
public:
    explicit CommonStackedWidget(QWidget *parent = nullptr);
    ~CommonStackedWidget() override;

    void setBgColor(const QString &color) { m_bgColor = color; }
    QString bgColor() const { return m_bgColor; }

public slots:
    void onSearch(const QString &text);
    void onChnageIndex(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_bgColor;
};
