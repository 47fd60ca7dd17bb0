#pragma once

#include <QLabel>
#include <QPixmap>
#include <QString>

class QTimer;

// A page element that shows the local date and time, "yyyy-MM-dd hh:mm:ss",
// over a background colour or picture. It looks at the clock four times a
// second and repaints only when the shown second changed, so a new second
// appears within a quarter of a second without the label repainting
// continuously.
class MyTimeLabel : public QLabel
{
    Q_OBJECT
public:
    static constexpr int kTickMs = 250;
    static QString format() { return QStringLiteral("yyyy-MM-dd hh:mm:ss"); }

    explicit MyTimeLabel(QWidget *parent = nullptr);
    ~MyTimeLabel() override;

    void setBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                    const QString &pressImagePath);
    // The text is not used: the label always shows the time.
    void setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                      const QString &pressColor);

    QString currentText() const { return m_currentText; }
    QString currentTextColor() const { return m_currentTextColor; }
    int fontSize() const { return m_fontSize; }
    // The font's pixel size as painted: the size times the screen scale.
    int paintedPixelSize() const;
    const QTimer *timer() const { return m_timer; }

public slots:
    void onTimerOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_normalBkColor;
    QString m_pressBkColor;
    QString m_normalImagePath;
    QString m_pressImagePath;
    QString m_normalTextColor;
    QString m_pressTextColor;
    QString m_currentTextColor = QStringLiteral("#000000");
    QString m_currentText;
    QString m_currentBkColor;
    QString m_currentImagePath;
    QPixmap m_picture;
    int m_fontSize = 12;
    int m_bold = 0;
    QTimer *m_timer = nullptr;
};
