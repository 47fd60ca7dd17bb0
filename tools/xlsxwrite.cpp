// Writes .xlsx workbooks with libxlsxwriter: the camera list templates of the
// run folder, and (for the tests) any rows given as JSON. It links no ZIP
// reader, whose symbols would clash with the writer's own ZIP code.
//
//   trivane_xlsxwrite --template zh_cn|zh_tw <out.xlsx>
//   trivane_xlsxwrite [--inline] <out.xlsx> < rows.json
//     rows.json: [[cell, ...], ...], or {"rows": [[cell, ...], ...],
//     "cells": [[row, column, cell], ...]} for cells far from the others
//     (numbers from 0). A cell is a string, a number, null (no cell), or an
//     object: {"blank": true} a formatted cell without value (as a
//     spreadsheet leaves in a formatted table), {"number": n, "format":
//     code} a number shown in a number format, {"date": "yyyy-MM-dd",
//     "format": code} a date.
//     --inline writes strings into the cells instead of a shared table.

#include <cstdio>
#include <cstring>

#include <QByteArray>
#include <QDate>
#include <QHash>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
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

class Formats
{
public:
    explicit Formats(lxw_workbook *workbook) : m_workbook(workbook) {}
    lxw_format *numberFormat(const QString &code)
    {
        lxw_format *&f = m_byCode[code];
        if (!f) {
            f = workbook_add_format(m_workbook);
            format_set_num_format(f, code.toUtf8().constData());
        }
        return f;
    }
    lxw_format *blank()
    {
        if (!m_blank) {
            m_blank = workbook_add_format(m_workbook);
            format_set_bg_color(m_blank, 0xDDEBF7);
            format_set_border(m_blank, LXW_BORDER_THIN);
        }
        return m_blank;
    }

private:
    lxw_workbook *m_workbook;
    QHash<QString, lxw_format *> m_byCode;
    lxw_format *m_blank = nullptr;
};

bool writeCell(lxw_worksheet *sheet, Formats *formats, int r, int c, const QJsonValue &v)
{
    const lxw_row_t row = lxw_row_t(r);
    const lxw_col_t col = lxw_col_t(c);
    if (v.isString())
        return worksheet_write_string(sheet, row, col, v.toString().toUtf8().constData(), nullptr) == LXW_NO_ERROR;
    if (v.isDouble())
        return worksheet_write_number(sheet, row, col, v.toDouble(), nullptr) == LXW_NO_ERROR;
    if (!v.isObject())
        return true;
    const QJsonObject o = v.toObject();
    if (o.value(QLatin1String("blank")).toBool())
        return worksheet_write_blank(sheet, row, col, formats->blank()) == LXW_NO_ERROR;
    lxw_format *format = formats->numberFormat(o.value(QLatin1String("format")).toString());
    if (o.contains(QLatin1String("number")))
        return worksheet_write_number(sheet, row, col, o.value(QLatin1String("number")).toDouble(), format)
               == LXW_NO_ERROR;
    const QDate date = QDate::fromString(o.value(QLatin1String("date")).toString(), Qt::ISODate);
    if (!date.isValid())
        return false;
    lxw_datetime when = {date.year(), date.month(), date.day(), 0, 0, 0};
    return worksheet_write_datetime(sheet, row, col, &when, format) == LXW_NO_ERROR;
}

bool writeRows(const char *path, const QJsonArray &rows, bool inlineStrings, const QJsonArray &farCells = {})
{
    lxw_workbook_options options;
    std::memset(&options, 0, sizeof options);
    options.constant_memory = inlineStrings ? LXW_TRUE : LXW_FALSE;
    lxw_workbook *workbook = workbook_new_opt(path, &options);
    if (!workbook)
        return false;
    lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
    Formats formats(workbook);
    bool ok = sheet != nullptr;
    for (int r = 0; ok && r < rows.size(); ++r) {
        const QJsonArray row = rows.at(r).toArray();
        for (int c = 0; ok && c < row.size(); ++c)
            ok = writeCell(sheet, &formats, r, c, row.at(c));
        if (ok && r == 0 && rows.size() <= 2)
            worksheet_set_column(sheet, 0, lxw_col_t(std::max(0, int(row.size()) - 1)), 24, nullptr);
    }
    // In constant-memory mode rows go out in order: the far cells come last.
    for (int i = 0; ok && i < farCells.size(); ++i) {
        const QJsonArray cell = farCells.at(i).toArray();
        ok = writeCell(sheet, &formats, cell.at(0).toInt(), cell.at(1).toInt(), cell.at(2));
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
    if (error.error != QJsonParseError::NoError || (!doc.isArray() && !doc.isObject())) {
        std::fprintf(stderr, "rows.json: %s\n", qPrintable(error.errorString()));
        return 1;
    }
    if (doc.isObject())
        return writeRows(argv[argc - 1], doc.object().value(QLatin1String("rows")).toArray(), inlineStrings,
                         doc.object().value(QLatin1String("cells")).toArray())
                   ? 0
                   : 1;
    return writeRows(argv[argc - 1], doc.array(), inlineStrings) ? 0 : 1;
}
