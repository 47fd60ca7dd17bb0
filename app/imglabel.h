#pragma once

#include <QByteArray>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include "app/feedbackinfo.h"

// A control-panel label that shows only a background colour or a picture, with
// a normal and a selected variant; selected by page commands or feedback.
class ImgLabel : public QLabel
{
    Q_OBJECT
public:
    explicit ImgLabel(QWidget *parent = nullptr);
    ~ImgLabel() override;

    void setFeedbackInfo(const FeedbackInfo &info) { m_feedbackInfo = info; }
    const FeedbackInfo &feedbackInfo() const { return m_feedbackInfo; }

    void setBgStyle(const QString &normalBkColor, const QString &selectBkColor, const QString &normalImagePath,
                    const QString &selectImagePath);

    bool isSelected() const { return m_selected; }
    QString currentBkColor() const { return m_currentBkColor; }
    QString currentImagePath() const { return m_currentImagePath; }

public slots:
    void onSelect(bool bFlag);
    void onFeedBackByteArray(int feedback_uuid, int feedback_event_uuid, const QByteArray &ba);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    FeedbackInfo m_feedbackInfo;
    QString m_normalBkColor;
    QString m_selectBkColor;
    QString m_normalImagePath;
    QString m_selectImagePath;
    bool m_selected = false;
    QPixmap m_picture;
    QString m_currentBkColor;
    QString m_currentImagePath;
};
