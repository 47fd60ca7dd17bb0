// Writes .xlsx workbooks with libxlsxwriter: the camera list templates of the
// run folder, and (for the tests) any rows given as JSON. It links no ZIP
// reader, whose symbols would clash with the writer's own ZIP code.
//
//   trivane_xlsxwrite --template zh_cn|zh_tw <out.xlsx>
//   trivane_xlsxwrite [--inline] <out.xlsx> < rows.json
//     rows.json: [[cell, ...], ...]; a cell is a string, a number or null.
//     --inline writes strings into the cells instead of a shared table.

#include <cstdio>
#include <cstring>

#include <QByteArray>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QString>
#include <QStringList>

#include <xlsxwriter.h>

namespace {

QJsonArray templateRows(const QString &language)
{
    const bool traditional = language == QLatin1String("zh_tw");
    const QStringList header = traditional
        ? QStringList{QStringLiteral("主碼流地址"), QStringLiteral("子碼流地址"), QStringLiteral("主碼流寬"),
                      QStringLiteral("主碼流高"), QStringLiteral("幀率"), QStringLiteral("子碼流寬"),
                      QStringLiteral("子碼流高"), QStringLiteral("編碼(0:H264 1:H265)"),
                      QStringLiteral("音頻(0:無 1:有)"), QStringLiteral("名稱")}
        : QStringList{QStringLiteral("主码流地址"), QStringLiteral("子码流地址"), QStringLiteral("主码流宽"),
                      QStringLiteral("主码流高"), QStringLiteral("帧率"), QStringLiteral("子码流宽"),
                      QStringLiteral("子码流高"), QStringLiteral("编码(0:H264 1:H265)"),
                      QStringLiteral("音频(0:无 1:有)"), QStringLiteral("名称")};
    QJsonArray head;
    for (const QString &h : header)
        head.append(h);
    const QJsonArray example{QStringLiteral("rtsp://admin:admin@192.168.1.64:554/Streaming/Channels/101"),
                             QStringLiteral("rtsp://admin:admin@192.168.1.64:554/Streaming/Channels/102"),
                             1920, 1080, 25, 640, 360, 0, 1,
                             traditional ? QStringLiteral("攝像機1") : QStringLiteral("摄像机1")};
    return QJsonArray{head, example};
}

bool writeRows(const char *path, const QJsonArray &rows, bool inlineStrings)
{
    lxw_workbook_options options;
    std::memset(&options, 0, sizeof options);
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *workbook = workbook_new_opt(path, &options);
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    bool ok = sheet != nullptr;
    for (int r = 0; ok && r < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        for (int c = 0; ok && c < row.size(); ++c) {
            const QJsonValue v = row.at(c);
            if (v.isString())
                ok = worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), v.toString().toUtf8().constData(),
                                            nullptr)
                     == LXW_NO_ERROR;
            else if (v.isDouble())
                ok = worksheet_write_number(sheet, lxw_row_t(r), lxw_col_t(c), v.toDouble(), nullptr) == LXW_NO_ERROR;
        }
        if (ok && r == 0 && rows.size() <= 2)
            worksheet_set_column(sheet, 0, lxw_col_t(std::max(0, int(row.size()) - 1)), 24, nullptr);
    }
    return workbook_close(workbook) == LXW_NO_ERROR && ok;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    if (args.size() == 3 && args.at(0) == QLatin1String("--template")) {
        if (args.at(1) != QLatin1String("zh_cn") && args.at(1) != QLatin1String("zh_tw"))
            return 2;
        return writeRows(argv[3], templateRows(args.at(1)), false) ? 0 : 1;
    }
    const bool inlineStrings = !args.isEmpty() && args.first() == QLatin1String("--inline");
    if (args.size() != (inlineStrings ? 2 : 1)) {
        std::fprintf(stderr, "usage: trivane_xlsxwrite [--inline] out.xlsx < rows.json\n");
        return 2;
    }
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return 1;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(in.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        std::fprintf(stderr, "rows.json: %s\n", qPrintable(error.errorString()));
        return 1;
    }
    return writeRows(argv[argc - 1], doc.array(), inlineStrings) ? 0 : 1;
}
