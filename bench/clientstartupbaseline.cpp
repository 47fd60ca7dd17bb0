// The yardstick of the client's start-up in bench_startup: a bare Qt Widgets
// program whose one window shows the tile page the client's main window
// shows after its login: a list in icon mode with one tile per place, each a
// picture over its name. The caption, the window and tile sizes, the names
// and the pictures come from the command line; with --derive N it first
// derives one key with PBKDF2-HMAC-SHA256 of N rounds, as a login does:
//   bench_client_baseline [--derive N] CAPTION WIDTH HEIGHT TILE_W TILE_H SPACING LABEL_H NAME=PICTURE...
// It reports its first painted frame as the program's start-up hook does
// ("first window shown" on standard output) and then runs until it is ended.
#include <cstdio>

#include <openssl/evp.h>

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPixmap>
#include <QStringList>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include "firstpaintreporter.h"

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QStringList args = app.arguments();
    if (args.size() > 2 && args.at(1) == QLatin1String("--derive")) {
        const int rounds = args.at(2).toInt();
        const QByteArray password("Adm1n");
        const unsigned char salt[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
        unsigned char key[32];
        if (PKCS5_PBKDF2_HMAC(password.constData(), password.size(), salt, sizeof salt, rounds, EVP_sha256(),
                              sizeof key, key)
            != 1)
            return 3;
        args.removeAt(1);
        args.removeAt(1);
    }
    if (args.size() < 8) {
        std::fputs("usage: bench_client_baseline CAPTION WIDTH HEIGHT TILE_W TILE_H SPACING LABEL_H NAME=PICTURE...\n",
                   stderr);
        return 2;
    }
    const QSize tile(args.at(4).toInt(), args.at(5).toInt());
    const int spacing = args.at(6).toInt();
    const int labelHeight = args.at(7).toInt();

    QWidget window;
    window.setWindowTitle(args.at(1));
    window.resize(args.at(2).toInt(), args.at(3).toInt());
    auto *layout = new QVBoxLayout(&window);
    auto *list = new QListWidget(&window);
    list->setResizeMode(QListView::Adjust);
    list->setViewMode(QListView::IconMode);
    list->setFlow(QListView::LeftToRight);
    list->setSpacing(spacing);
    QFont labelFont = QApplication::font();
    labelFont.setPixelSize(20);
    for (int i = 8; i < args.size(); ++i) {
        const int eq = args.at(i).indexOf(QLatin1Char('='));
        auto *item = new QListWidgetItem;
        auto *tileWidget = new QWidget;
        auto *tileLayout = new QVBoxLayout(tileWidget);
        tileLayout->setContentsMargins(0, 0, 0, 0);
        tileLayout->setSpacing(0);
        auto *picture = new QLabel(tileWidget);
        picture->setFixedSize(tile.width(), tile.height() - labelHeight);
        picture->setScaledContents(true);
        picture->setPixmap(QPixmap(args.at(i).mid(eq + 1)));
        auto *label = new QLabel(args.at(i).left(eq), tileWidget);
        label->setFont(labelFont);
        label->setFixedHeight(labelHeight);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        tileLayout->addWidget(picture);
        tileLayout->addWidget(label);
        item->setSizeHint(tile);
        list->addItem(item);
        list->setItemWidget(item, tileWidget);
    }
    layout->addWidget(list);
    new FirstPaintReporter(&window);
    window.show();
    return app.exec();
}
