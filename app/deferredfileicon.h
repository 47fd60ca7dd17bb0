#pragma once

#include <QIcon>
#include <QIconEngine>
#include <QString>

// An icon read from its file only when something first asks for a picture or
// a size of it. A window icon set this way costs a window nothing until the
// platform shows it (an X server does as the window opens; the offscreen
// platform never does), instead of the file being read and decoded as the
// window is built.
class DeferredFileIcon : public QIconEngine
{
public:
    explicit DeferredFileIcon(const QString &fileName);

    // The icon of `fileName`, read when first used.
    static QIcon icon(const QString &fileName);

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override;
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override;
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) const override;
    QString key() const override;
    QIconEngine *clone() const override;
    void virtual_hook(int id, void *data) override;

    bool isLoaded() const { return m_loaded; }

private:
    const QIcon &loaded() const;

    QString m_fileName;
    mutable QIcon m_icon;
    mutable bool m_loaded = false;
};
