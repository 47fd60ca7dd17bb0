/*
 * Shows the stored picture of the current wall or output and lets the operator replace or clear
 * it. wallChanged points the controller at the new target; onChoose and onClear go through the
 * controller, then redraw the preview from what is stored and emit a signal. A failure shows a
 * message instead and emits nothing.
 */
#include "overlays/wallbackgrounddlg.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/globaldata.h"
#include "app/notifier.h"
#include "overlays/backgroundpicturefile.h"

namespace {
const QSize kPreviewSize(320, 180);
}

WallBackgroundDlg::WallBackgroundDlg(QWidget *parent)
    : WallOverlayDlg(QStringLiteral("WallBackgroundDlg"), tr("底图设置"), parent), m_store(QString()),
      m_preview(new QLabel(this)), m_status(new QLabel(this)), m_choose(new QPushButton(tr("选择图片"), this)),
      m_clear(new QPushButton(tr("清除底图"), this))
{
    m_preview->setObjectName(QStringLiteral("previewLabel"));
    m_preview->setFixedSize(kPreviewSize);
    m_preview->setAlignment(Qt::AlignCenter);
    m_preview->setFrameShape(QFrame::StyledPanel);
    m_preview->setWordWrap(true);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    auto *hint = new QLabel(tr("底图保存在本机，“一键配置”时发送到节点。"), this);
    hint->setObjectName(QStringLiteral("hintLabel"));
    hint->setWordWrap(true);
    body()->addWidget(m_preview, 0, Qt::AlignHCenter);
    body()->addWidget(m_status);
    body()->addWidget(hint);
    m_choose->setObjectName(QStringLiteral("chooseBtn"));
    m_clear->setObjectName(QStringLiteral("clearBtn"));
    addButton(m_choose);
    addButton(m_clear);
    connect(m_choose, &QPushButton::clicked, this, &WallBackgroundDlg::onChoose);
    connect(m_clear, &QPushButton::clicked, this, &WallBackgroundDlg::onClear);
    setMinimumWidth(420);
    // The controller has no target yet, so this shows the "not set" text and disables the clear
    // button until setData is called.
    showStored();
}

WallBackgroundDlg::~WallBackgroundDlg() = default;

void WallBackgroundDlg::wallChanged()
{
    // The data folder is fixed when a controller is constructed, so a new one replaces the old. It
    // starts without a target, hence setTarget must follow.
    m_store = WallBackgroundController(GlobalData::getInstance()->m_userDataDir);
    m_store.setTarget(wallType(), wallId(), ip());
    m_status->clear();
    showStored();
}

void WallBackgroundDlg::showStored()
{
    const QString name = m_store.storedName();
    // Depends on the name in the row, not on the file: a picture that is missing or unreadable can
    // still be cleared.
    m_clear->setEnabled(!name.isEmpty());
    // Drops the previous picture first, so that no path below leaves another wall's picture
    // showing.
    m_preview->setPixmap(QPixmap());
    if (name.isEmpty()) {
        m_preview->setText(tr("未设置底图"));
        return;
    }
    QImage picture;
    const QString path = m_store.storedPath();
    if (path.isEmpty() || BackgroundPictureFile::read(path, &picture) != BackgroundPictureFile::Read::Ok) {
        m_preview->setText(tr("图片无法打开: %1").arg(name));
        return;
    }
    // The frame is drawn inside the fixed 320 x 180 label, so the picture gets at most 316 x 176.
    // A square 1000 x 1000 picture becomes 176 x 176. Smaller pictures are scaled up.
    m_preview->setPixmap(
        QPixmap::fromImage(picture.scaled(kPreviewSize - QSize(4, 4), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void WallBackgroundDlg::tell(const QString &text)
{
    GlobalData::getInstance()->showInformation(tr("提示"), text, Notifier::Ok);
}

QString WallBackgroundDlg::readProblem(BackgroundPictureFile::Read read, const QString &file, const QSize &size)
{
    const QString name = QFileInfo(file).fileName();
    // Only this case uses the size. The shift by 20 turns bytes into whole MiB: 268435456 would
    // read as 256.
    if (read == BackgroundPictureFile::Read::TooLarge)
        return tr("图片过大: %1 (%2 x %3)。每边最多 %4 像素，解码后最多 %5 MiB。")
            .arg(name)
            .arg(size.width())
            .arg(size.height())
            .arg(BackgroundPictureFile::kMaxSide)
            .arg(BackgroundPictureFile::kMaxDecodedBytes >> 20);
    return tr("图片无法打开: %1").arg(name);
}

QString WallBackgroundDlg::problem(WallBackgroundController::Result result, const QString &file,
                                   const QSize &size) const
{
    // Every result is listed without a default, so a compiler can warn when a new one is added.
    // Done gives an empty text.
    switch (result) {
    case WallBackgroundController::Result::Done: break;
    case WallBackgroundController::Result::NoTarget:
        return m_store.isMatrix() ? tr("矩阵输出不存在") : tr("屏组不存在");
    case WallBackgroundController::Result::NotAPicture:
        return readProblem(BackgroundPictureFile::Read::NotAPicture, file, size);
    case WallBackgroundController::Result::TooLarge:
        return readProblem(BackgroundPictureFile::Read::TooLarge, file, size);
    case WallBackgroundController::Result::NotWritten:
        return tr("图片无法保存到: %1").arg(QDir::toNativeSeparators(m_store.folder()));
    case WallBackgroundController::Result::Refused: return tr("底图无法写入数据库");
    }
    return QString();
}

void WallBackgroundDlg::onChoose()
{
    const QString file = GlobalData::getInstance()->notifier()->getOpenFileName(
        this, tr("选择图片"), QString(), tr("图片 (*.png *.jpg *.jpeg *.bmp)"));
    // A cancelled file dialog gives an empty name; the stored picture and the status text stay as
    // they are.
    if (file.isEmpty())
        return;
    m_status->clear();
    QString name;
    QSize size;
    const WallBackgroundController::Result result = m_store.store(file, &name, &size);
    if (result != WallBackgroundController::Result::Done) {
        tell(problem(result, file, size));
        return;
    }
    showStored();
    m_status->setText(tr("底图已保存"));
    // The name goes out twice because both picture columns hold the same one. It is emitted last,
    // when row and file are already in place for a receiver that reads them.
    emit signalSetBackground(wallType(), wallId(), ip(), name, name);
}

void WallBackgroundDlg::onClear()
{
    m_status->clear();
    const WallBackgroundController::Result result = m_store.clear();
    // Has its own text, since the one in problem() speaks of writing the picture, not of clearing
    // it.
    if (result == WallBackgroundController::Result::Refused) {
        tell(tr("底图无法从数据库清除"));
        return;
    }
    // clear() returns Done, Refused or NoTarget, so only NoTarget gets here, and its text needs
    // neither file nor size.
    if (result != WallBackgroundController::Result::Done) {
        tell(problem(result, QString(), QSize()));
        return;
    }
    showStored();
    m_status->setText(tr("底图已清除"));
    emit signalClearBackground(wallType(), wallId(), ip());
}
