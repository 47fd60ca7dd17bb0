#pragma once

#include <QByteArray>
#include <QFrame>

class QLineEdit;

// The base of the editors a control page opens over itself: a frameless,
// nearly invisible frame the size of the page with the visible panel centred
// in it. A press beside the panel asks to close (signalExit), Return and
// Enter save, Escape is swallowed so that a stray key never closes the editor.
class PopupEditorFrame : public QFrame
{
    Q_OBJECT
public:
    explicit PopupEditorFrame(QWidget *parent = nullptr);
    ~PopupEditorFrame() override;

    // The panel width and height in a frame of width w and height h.
    static QRect panelGeometry(int w, int h);
    // Names as the scene and plan tables keep them: at most 63 bytes of UTF-8.
    static constexpr int kNameBytes = 63;
    // Cuts the edit's text to kNameBytes bytes of UTF-8 by dropping its last
    // characters, with the cursor at the end; true when it had to.
    static bool limitNameBytes(QLineEdit *edit);
    static QByteArray nameBytes(const QString &text);

signals:
    void signalExit();

protected:
    // The panel that is centred and outside of which a press closes.
    void setPanel(QWidget *panel);
    virtual void submit() = 0;

    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_panel = nullptr;
};
