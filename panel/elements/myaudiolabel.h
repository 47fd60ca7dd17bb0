#pragma once

#include <QLabel>
#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QString>

// A page element that shows a caption and the audio state the page reports
// ("caption: state"), and asks for audio when a source is dropped on it.
class MyAudioLabel : public QLabel
{
    Q_OBJECT
public:
    explicit MyAudioLabel(QWidget *parent = nullptr);
    ~MyAudioLabel() override;

    // Only the normal colour and picture are kept.
    void setBgStyle(const QString &normalBkColor, const QString &pressBkColor, const QString &normalImagePath,
                    const QString &pressImagePath);
    void setTextStyle(const QString &text, int fontSize, int bold, const QString &normalColor,
                      const QString &pressColor);

    QString caption() const { return m_caption; }
    QString statusText() const { return m_statusText; }
    // The text as painted.
    QString shownText() const;
    int paintedPixelSize() const;
    // Whether a drop at the global point lands inside the label; its left
    // and top border pixels do not count.
    bool acceptsDropAt(const QPoint &globalPos) const;

signals:
    void signalOpenAudio();

public slots:
    void slotOnGetAudioStatusData(int flag, QString text);
    // The drag of a source ended, wherever: asks for audio when the cursor
    // is over the label.
    void slotOnDragSignalEnd(QRect rect, char *fillStream, int size);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_textColor = QStringLiteral("#000000");
    QString m_bkColor;
    QString m_imagePath;
    QPixmap m_picture;
    QString m_caption;
    QString m_statusText;
    int m_fontSize = 12;
    int m_bold = 0;
};
