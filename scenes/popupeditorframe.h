#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>
#include <QVector>

class QLineEdit;
class QTableWidgetItem;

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

    // What the number and name of a new record (plan or scene) give.
    enum NumberCheck { NumberAndNameFree = 0, NumberTaken = 1, NameTaken = 2, NumberEmpty = 3, NameEmpty = 4 };
    // The records in list order: the first whose number or name is the new
    // one decides.
    template <typename Record>
    static int checkNumberAndName(const QString &numberText, const QString &name, const QVector<Record> &records)
    {
        const int number = numberText.toInt();
        if (number < 0 || name.isEmpty() || numberText.isEmpty())
            return numberText.isEmpty() ? NumberEmpty : name.isEmpty() ? NameEmpty : NumberAndNameFree;
        const QByteArray nameUtf8 = nameBytes(name);
        for (const Record &record : records) {
            if (record.id == number)
                return NumberTaken;
            if (QByteArray(record.name) == nameUtf8)
                return NameTaken;
        }
        return NumberAndNameFree;
    }

    // An information box titled "提示"; it opens after the handler returns.
    static void showTip(const QString &text);

    struct RenameTexts
    {
        QString empty;
        QString repeated;
        QString tooLong; // the question whether to cut the name
    };
    // Checks the name typed into a name cell: not empty, not another row's,
    // at most kNameBytes (cut only when the operator agrees). Returns the
    // name to store, or a null text when nothing is to be stored; the cell
    // then holds `stored` again. The table's signals are blocked while the
    // cell is written.
    static QString acceptRename(QTableWidgetItem *item, const QString &stored, const RenameTexts &texts);

    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_panel = nullptr;
};
