#pragma once

#include <QByteArray>
#include <QFrame>
#include <QString>
#include <QVector>

class QLineEdit;
class QTableWidgetItem;

// The base of the editors a control page opens over itself: a frameless,
// nearly invisible child frame the size of the page with the visible panel
// centred in it. A press beside the panel asks to close (signalExit), Return and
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
    // The number field takes 0 to 99.
    static constexpr int kMaxNumber = 99;
    // The name as stored; callers have refused longer names before.
    static QByteArray nameBytes(const QString &text);
    // The number the editor proposes: one above the highest taken while that
    // fits the field, else the lowest free one; -1 when every one is taken.
    template <typename Record> static int proposedNumber(const QVector<Record> &records)
    {
        int next = 0;
        for (const Record &record : records)
            next = qMax(next, record.id + 1);
        if (next <= kMaxNumber)
            return next;
        for (int n = 0; n <= kMaxNumber; ++n) {
            bool taken = false;
            for (const Record &record : records)
                taken = taken || record.id == n;
            if (!taken)
                return n;
        }
        return -1;
    }

signals:
    void signalExit();

protected:
    // The panel that is centred and outside of which a press closes.
    void setPanel(QWidget *panel);
    virtual void submit() = 0;

    // What the number and name of a new record (plan or scene) give.
    // (5 is the subclasses' own.)
    enum NumberCheck {
        NumberAndNameFree = 0,
        NumberTaken = 1,
        NameTaken = 2,
        NumberEmpty = 3,
        NameEmpty = 4,
        NameTooLong = 6,
        NumberOutOfRange = 7
    };
    // The records in list order: the first whose number or name is the new
    // one decides.
    template <typename Record>
    static int checkNumberAndName(const QString &numberText, const QString &name, const QVector<Record> &records)
    {
        bool isNumber = false;
        const int number = numberText.toInt(&isNumber);
        if (numberText.isEmpty())
            return NumberEmpty;
        if (name.isEmpty())
            return NameEmpty;
        if (!isNumber || number < 0 || number > kMaxNumber)
            return NumberOutOfRange;
        if (name.toUtf8().size() > kNameBytes)
            return NameTooLong;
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
        QString tooLong;
    };
    // Checks the name typed into a name cell: not empty, not another row's,
    // at most kNameBytes (a longer one is refused, never cut). Returns the
    // name to store, or a null text when nothing is to be stored; the cell
    // then holds `stored` again. The table's signals are blocked while the
    // cell is written.
    static QString acceptRename(QTableWidgetItem *item, const QString &stored, const RenameTexts &texts);

    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_panel = nullptr;
};
