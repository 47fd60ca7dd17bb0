#pragma once

#include <QVariantMap>

#include "app/arrangedwnd.h"

class QFrame;
class QLabel;
class QPushButton;

// One message window: icon, title, body (shortened to fit) and a close button.
// It fades out after its display time and then deletes itself.
class NotifyWnd : public ArrangedWnd
{
    Q_OBJECT
public:
    explicit NotifyWnd(NotifyManager *manager);

    void setData(const QVariantMap &data);
    QVariantMap data() const { return m_data; }

    QLabel *iconLabel() const { return m_iconLabel; }
    QLabel *titleLabel() const { return m_titleLabel; }
    QLabel *bodyLabel() const { return m_bodyLabel; }
    QPushButton *closeButton() const { return m_closeBtn; }

private:
    void slotVisibleChanged(bool visible);

    QVariantMap m_data;
    QFrame *m_background = nullptr;
    QLabel *m_iconLabel = nullptr;
    QLabel *m_titleLabel = nullptr;
    QLabel *m_bodyLabel = nullptr;
    QPushButton *m_closeBtn = nullptr;
};
