#pragma once

#include <QDialog>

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
    // A size x size wheel centred on area, spinning, modal for the whole
    // application but shown without an event loop of its own: the caller
    // goes on and calls finish() when the wait is over.
    void showOver(QWidget *area, int size);
    void finish();

    QPushButton *cancelButton() const { return m_cancelBtn; }
    QLabel *textLabel() const { return m_label; }
    QProgressIndicator *indicator() const { return m_indicator; }

signals:
    void signalOnCancel();

public slots:
    void slotOnCancelClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Under the wheel, at least 100 x 30 and as wide as its text needs
    // (up to the dialog's width), so a long message is not cut.
    void placeLabel();

    QPushButton *m_cancelBtn = nullptr;
    QLabel *m_label = nullptr;
    QProgressIndicator *m_indicator = nullptr;
};
