#pragma once

#include <QDialog>
#include <QPointer>

class QLabel;
class QProgressIndicator;
class QPushButton;

// A small frameless, see-through dialog with a spinning wheel, an optional
// message and an optional cancel button, put over an area that waits.
class ProgressDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProgressDialog(QWidget *parent = nullptr);
    ~ProgressDialog() override;

    void startAnimation();
    void stopAnimation();
    void setText(const QString &text);
    void appendText(const QString &text);
    void setCancelBtnVisible(bool visible);
    void moveToCenter(QWidget *widget);
    // A size x size wheel centred on area, spinning, shown without an event
    // loop of its own: the caller goes on and calls finish() when the wait
    // is over. It is laid into `cover` (area's window when none is given) as
    // a see-through child that takes every press on it: drawn by the window
    // itself, so no compositor is needed for the see-through part (a window
    // of its own shows a black square without one), and what lies outside
    // `cover` (a dialog's "退出") still answers.
    void showOver(QWidget *area, int size, QWidget *cover = nullptr);
    void finish();
    // Where the wheel is centred while it covers a widget.
    QPoint wheelCentre() const;

    QPushButton *cancelButton() const { return m_cancelBtn; }
    QLabel *textLabel() const { return m_label; }
    QProgressIndicator *indicator() const { return m_indicator; }

signals:
    void signalOnCancel();

public slots:
    void slotOnCancelClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Under the wheel, at least 100 x 30 and as wide as its text needs
    // (up to the dialog's width), so a long message is not cut.
    void placeLabel();
    void placeChildren();
    void followCover();

    QPushButton *m_cancelBtn = nullptr;
    QLabel *m_label = nullptr;
    QProgressIndicator *m_indicator = nullptr;
    QPointer<QWidget> m_area;
    QPointer<QWidget> m_cover;
};
