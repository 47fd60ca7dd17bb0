#pragma once

// Finds captions cut by the size of their widget: labels, buttons, check
// boxes, group box titles, combo boxes and horizontal header sections whose
// text needs more width than the widget shows. Header-only: the tests that use
// it link the widgets they look at anyway.

#include <QAbstractButton>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QStringList>
#include <QStyle>
#include <QStyleOptionHeader>
#include <QTextDocument>
#include <QWidget>

namespace CaptionFit {
inline bool isPlainText(const QString &text)
{
    return !Qt::mightBeRichText(text);
}

// The width a widget has for its caption: its own when laid out and shown,
// else the fixed width its form gives it (a hidden button with a fixed size
// shows its caption in that size once shown); -1 when neither is known.
inline int availableWidth(const QWidget *w)
{
    if (w->isVisible())
        return w->width();
    if (w->maximumWidth() < QWIDGETSIZE_MAX)
        return w->maximumWidth();
    return -1;
}

// "<object> (<class>) \"<text>\" needs N, has M" for every caption that does
// not fit.
inline QStringList cutCaptions(QWidget *root)
{
    QStringList cut;
    QList<QWidget *> widgets = root->findChildren<QWidget *>();
    widgets.prepend(root);
    for (QWidget *w : widgets) {
        QString text;
        int needed = 0;
        int has = availableWidth(w);
        if (auto *label = qobject_cast<QLabel *>(w)) {
            if (label->wordWrap() || !isPlainText(label->text()) || label->text().isEmpty())
                continue;
            text = label->text();
            needed = label->sizeHint().width();
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            if (button->text().isEmpty())
                continue;
            text = button->text();
            needed = button->sizeHint().width();
        } else if (auto *box = qobject_cast<QGroupBox *>(w)) {
            if (box->title().isEmpty())
                continue;
            text = box->title();
            needed = box->fontMetrics().horizontalAdvance(box->title()) + box->fontMetrics().height();
        } else if (auto *combo = qobject_cast<QComboBox *>(w)) {
            if (combo->isEditable() || combo->count() == 0)
                continue;
            text = combo->currentText();
            needed = combo->sizeHint().width();
        } else if (auto *header = qobject_cast<QHeaderView *>(w)) {
            if (header->orientation() != Qt::Horizontal || !header->isVisible())
                continue;
            for (int i = 0; i < header->count(); ++i) {
                if (header->isSectionHidden(i))
                    continue;
                const QString section = header->model()->headerData(i, Qt::Horizontal).toString();
                QStyleOptionHeader option;
                option.initFrom(header);
                option.section = i;
                option.text = section;
                const QSize textSize(header->fontMetrics().horizontalAdvance(section), header->fontMetrics().height());
                const int need =
                    header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, textSize, header).width();
                if (!section.isEmpty() && need > header->sectionSize(i)) {
                    cut << QStringLiteral("%1 header \"%2\" needs %3, has %4")
                               .arg(header->parentWidget()->objectName(), section)
                               .arg(need)
                               .arg(header->sectionSize(i));
                }
            }
            continue;
        } else {
            continue;
        }
        if (has >= 0 && needed > has) {
            cut << QStringLiteral("%1 (%2) \"%3\" needs %4, has %5")
                       .arg(w->objectName(), QString::fromLatin1(w->metaObject()->className()), text)
                       .arg(needed)
                       .arg(has);
        }
    }
    return cut;
}

} // namespace CaptionFit
