#pragma once

#include <QPoint>
#include <QWidget>

namespace Ui {
class KvmControlForm;
}
class QLabel;
class QToolButton;

// The bar that floats over a KVM picture: the source's name, the position
// mode switch (absolute or relative), the keyboard switch (hidden), the
// offset setting and the close button. The operator drags it with the left
// button.
class KvmControlForm : public QWidget
{
    Q_OBJECT
public:
    explicit KvmControlForm(QWidget *parent = nullptr);
    ~KvmControlForm() override;

    void setSourceName(const QString &name);
    QString sourceName() const;
    // Sets the mode as loaded for a source, without emitting anything.
    void setPositionMode(int mode);
    int positionMode() const { return m_position; }
    int keyboardState() const { return m_keyboard; }
    QToolButton *positionButton() const;
    QToolButton *keyboardButton() const;
    QToolButton *offsetButton() const;
    QToolButton *closeButton() const;

signals:
    void signalHide();
    void signalSetPos();
    void signalKeyboard(int state);
    void signalPosition(int mode);

public slots:
    void onKeyboard();
    void onPosition();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void updateIcons();

    Ui::KvmControlForm *ui;
    bool m_dragging = false;
    QPoint m_pressGlobal;
    QPoint m_pressTopLeft;
    int m_position = 0;
    int m_keyboard = 0;
};
