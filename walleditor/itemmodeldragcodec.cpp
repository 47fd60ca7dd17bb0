/*
 * Walks a bounded cursor through drag data and builds the records, all or nothing. decode checks
 * the total size, then asks Reader for one record after another until the cursor meets the end; a
 * record reads its header and then one variant per role, which branches on the type number. The
 * reads share the position and the first error, and a false return passes straight up to decode.
 * Values that are only walked over must still move the cursor by their exact length, because the
 * next role or record begins right behind them.
 */
#include "walleditor/itemmodeldragcodec.h"

#include <cstring>

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QSizeF>
#include <QStringList>

namespace {

// Type numbers of Qt 5's variant stream (QMetaType::Type).
enum StreamType : quint32 {
    kInvalid = 0,
    kBool = 1,
    kInt = 2,
    kUInt = 3,
    kLongLong = 4,
    kULongLong = 5,
    kDouble = 6,
    kChar16 = 7,
    kString = 10,
    kStringList = 11,
    kByteArray = 12,
    kRect = 19,
    kRectF = 20,
    kSize = 21,
    kSizeF = 22,
    kPoint = 25,
    kPointF = 26,
    kLong = 32,
    kShort = 33,
    kChar = 34,
    kULong = 35,
    kUShort = 36,
    kUChar = 37,
    kFloat = 38,
    kSChar = 40,
    kFont = 64,
    kPixmap = 65,
    kBrush = 66,
    kColor = 67,
    kIcon = 69,
    kImage = 70,
    kUser = 1024,
};

// The one value type of the program's own that its item drags carry: a
// source tree's record (a length-prefixed byte array after the type's name).
const QByteArray kSourceRecordType = QByteArrayLiteral("SourceInfoUserData");

// Stands in place of a length for a null text or byte array. It is tested before the limits, which
// it would fail as a number.
constexpr quint32 kNullText = 0xFFFFFFFFu;
// A role and a variant's type and null flag: the least an entry takes.
constexpr int kMinEntryBytes = 4 + 4 + 1;
constexpr int kRecordHeaderBytes = 4 + 4 + 4;
// A type byte and five 16-bit components.
constexpr int kColorBytes = 1 + 5 * 2;
// The nine doubles of a 3 x 3 matrix.
constexpr int kTransformBytes = 9 * 8;
// A null picture, a null file name, a size, mode and state.
constexpr int kMinIconEntryBytes = 4 + 4 + 8 + 4 + 4;
// These are Qt::BrushStyle numbers: a texture, and the range of the three gradients.
constexpr int kTexturePattern = 24;
constexpr int kFirstGradient = 15;
constexpr int kLastGradient = 17;
const char kPngSignature[] = "\x89PNG\r\n\x1a\n";
constexpr int kPngSignatureBytes = 8;

// A cursor over the data; every read checks what is left first. Numbers are
// big-endian, as QDataStream writes them.
class Reader
{
public:
    // Keeps a pointer into data and no copy, so the array must outlive the reader and stay
    // unchanged.
    Reader(const QByteArray &data) : m_data(reinterpret_cast<const uchar *>(data.constData())), m_size(data.size())
    {
    }

    int left() const { return m_size - m_pos; }
    bool atEnd() const { return m_pos == m_size; }
    const QString &error() const { return m_error; }

    // Only the first reason is kept, with the position it was met at; for a text that is too long,
    // that is the byte after its length. The result is false so that a read can refuse and report
    // in one statement.
    bool fail(const QString &why)
    {
        if (m_error.isEmpty())
            m_error = QStringLiteral("%1 at byte %2").arg(why).arg(m_pos);
        return false;
    }

    // n is compared as 64 bits before the cast, so this step cannot carry m_pos past m_size.
    bool skip(qint64 n)
    {
        if (n < 0 || n > left())
            return fail(QStringLiteral("truncated"));
        m_pos += int(n);
        return true;
    }

    bool u8(quint8 *v)
    {
        if (left() < 1)
            return fail(QStringLiteral("truncated"));
        *v = m_data[m_pos++];
        return true;
    }

    bool u16(quint16 *v)
    {
        if (left() < 2)
            return fail(QStringLiteral("truncated"));
        *v = quint16(m_data[m_pos] << 8 | m_data[m_pos + 1]);
        m_pos += 2;
        return true;
    }

    bool u32(quint32 *v)
    {
        if (left() < 4)
            return fail(QStringLiteral("truncated"));
        *v = quint32(m_data[m_pos]) << 24 | quint32(m_data[m_pos + 1]) << 16 | quint32(m_data[m_pos + 2]) << 8
             | quint32(m_data[m_pos + 3]);
        m_pos += 4;
        return true;
    }

    bool i32(qint32 *v)
    {
        quint32 u = 0;
        if (!u32(&u))
            return false;
        *v = qint32(u);
        return true;
    }

    bool u64(quint64 *v)
    {
        quint32 hi = 0;
        quint32 lo = 0;
        // The high half comes first in the data.
        if (!u32(&hi) || !u32(&lo))
            return false;
        *v = quint64(hi) << 32 | lo;
        return true;
    }

    bool f64(double *v)
    {
        quint64 bits = 0;
        if (!u64(&bits))
            return false;
        // Copies the bits and does not convert the number: 0x3FF0000000000000 becomes 1.0.
        std::memcpy(v, &bits, sizeof bits);
        return true;
    }

    // A count whose items take at least minItemBytes each: a count the data
    // cannot hold is refused before anything is reserved for it.
    bool count(quint32 *n, int minItemBytes)
    {
        if (!u32(n))
            return false;
        // The product is taken in 64 bits so that a huge count cannot wrap to a small one. With 9
        // bytes per item, a count of 20 needs 180 bytes left.
        if (qint64(*n) * minItemBytes > left())
            return fail(QStringLiteral("count %1 larger than the data").arg(*n));
        return true;
    }

    bool string(QString *out)
    {
        quint32 bytes = 0;
        if (!u32(&bytes))
            return false;
        if (bytes == kNullText) {
            *out = QString();
            return true;
        }
        // Texts are UTF-16, so a length of 6 means three units and an odd one cannot be right.
        if (bytes % 2 != 0)
            return fail(QStringLiteral("odd text length"));
        if (bytes > quint32(left()))
            return fail(QStringLiteral("text longer than the data"));
        const int units = int(bytes / 2);
        QString text(units, Qt::Uninitialized);
        QChar *to = text.data();
        // The high byte of a unit comes first: 0x04 0x10 gives 0x0410.
        for (int i = 0; i < units; ++i)
            to[i] = QChar(ushort(m_data[m_pos + 2 * i] << 8 | m_data[m_pos + 2 * i + 1]));
        m_pos += int(bytes);
        *out = text;
        return true;
    }

    bool byteArray(QByteArray *out)
    {
        quint32 bytes = 0;
        if (!u32(&bytes))
            return false;
        if (bytes == kNullText) {
            *out = QByteArray();
            return true;
        }
        if (bytes > quint32(left()))
            return fail(QStringLiteral("bytes longer than the data"));
        *out = QByteArray(reinterpret_cast<const char *>(m_data + m_pos), int(bytes));
        m_pos += int(bytes);
        return true;
    }

    bool stringList(QStringList *out)
    {
        quint32 n = 0;
        // Even a null text takes the 4 bytes of its length.
        if (!count(&n, 4))
            return false;
        QStringList list;
        for (quint32 i = 0; i < n; ++i) {
            QString s;
            if (!string(&s))
                return false;
            list.append(s);
        }
        *out = list;
        return true;
    }

    // A picture: a null marker, or a PNG file walked chunk by chunk to its end.
    bool image()
    {
        qint32 marker = 0;
        if (!i32(&marker))
            return false;
        // Zero marks a null picture, with nothing after it.
        if (marker == 0)
            return true;
        if (left() < kPngSignatureBytes || std::memcmp(m_data + m_pos, kPngSignature, kPngSignatureBytes) != 0)
            return fail(QStringLiteral("picture that is no PNG"));
        m_pos += kPngSignatureBytes;
        for (;;) {
            quint32 length = 0;
            if (!u32(&length))
                return false;
            // Behind the length come the chunk's type (4 bytes), its data and a checksum (4
            // bytes), hence the 8.
            if (length > 0x7FFFFFFFu || left() < 4 || qint64(length) + 8 > left())
                return fail(QStringLiteral("truncated picture"));
            // The type is compared before the cursor moves off it. Each turn takes at least 12
            // bytes, so the loop ends at IEND or when the data runs out.
            const bool end = std::memcmp(m_data + m_pos, "IEND", 4) == 0;
            m_pos += 4 + int(length) + 4;
            if (end)
                return true;
        }
    }

    bool color() { return skip(kColorBytes); }

    bool font()
    {
        QString family;
        QString style;
        QStringList families;
        // The 31 skipped bytes are the fixed-size attributes between the two names and the family
        // list; the && chain keeps the reads in stream order.
        return string(&family) && string(&style) && skip(8 + 4 + 1 + 2 + 1 + 1 + 1 + 2 + 1 + 4 + 4 + 1 + 1)
               && stringList(&families);
    }

    bool brush()
    {
        quint8 style = 0;
        if (!u8(&style) || !color())
            return false;
        // Only a texture brush carries a picture between its colour and its transform.
        if (style == kTexturePattern) {
            if (!image())
                return false;
        } else if (style >= kFirstGradient && style <= kLastGradient) {
            // The layout of a gradient is not walked here, so the start of the transform behind it
            // could not be found.
            return fail(QStringLiteral("gradient brush"));
        }
        return skip(kTransformBytes);
    }

    bool icon()
    {
        QString key;
        if (!string(&key))
            return false;
        // An empty engine name is a null icon, which has no entries.
        if (key.isEmpty())
            return true;
        if (key != QLatin1String("QPixmapIconEngine"))
            return fail(QStringLiteral("icon of engine %1").arg(key.left(64)));
        qint32 entries = 0;
        if (!i32(&entries))
            return false;
        // The count is signed here, so a negative one is refused by its own test. Ten entries need
        // at least 240 bytes.
        if (entries < 0 || qint64(entries) * kMinIconEntryBytes > left())
            return fail(QStringLiteral("icon count %1 larger than the data").arg(entries));
        for (qint32 i = 0; i < entries; ++i) {
            QString fileName;
            if (!image() || !string(&fileName) || !skip(8 + 4 + 4))
                return false;
        }
        return true;
    }

    // A value of a type registered by a program: its name, then what the
    // type's stream operator wrote. Only the layout of the program's source
    // record is known; it is walked over (the drop takes the source by its id).
    bool userValue()
    {
        QByteArray name;
        if (!byteArray(&name))
            return false;
        // A name streamed as a C string counts its ending NUL in the length; left on, it would
        // make the comparison below fail.
        if (name.endsWith('\0'))
            name.chop(1);
        if (name != kSourceRecordType)
            return fail(QStringLiteral("value of the unknown type %1").arg(QString::fromLatin1(name.left(64))));
        QByteArray record;
        // The length in front is enough to step over the record; its bytes are dropped on return.
        return byteArray(&record);
    }

    bool variant(QVariant *out)
    {
        quint32 type = 0;
        quint8 isNull = 0;
        // The null flag is read only to move the cursor on: for the types below, the value follows
        // whether the flag is set or not.
        if (!u32(&type) || !u8(&isNull))
            return false;
        *out = QVariant();
        quint8 b = 0;
        quint16 s = 0;
        quint32 u = 0;
        quint64 q = 0;
        double d = 0;
        switch (type) {
        case kInvalid:
            return true;
        case kBool:
            // The comma expression assigns only after the read has succeeded and then yields true;
            // the cases below use the same form.
            return u8(&b) && (*out = bool(b), true);
        case kChar:
        case kSChar:
            // Going through qint8 keeps the sign: 0xFF becomes -1, not 255.
            return u8(&b) && (*out = int(qint8(b)), true);
        case kUChar:
            return u8(&b) && (*out = uint(b), true);
        case kShort:
            return u16(&s) && (*out = int(qint16(s)), true);
        case kUShort:
            return u16(&s) && (*out = uint(s), true);
        case kChar16:
            return u16(&s) && (*out = QChar(s), true);
        case kInt:
            return u32(&u) && (*out = qint32(u), true);
        case kUInt:
            return u32(&u) && (*out = u, true);
        // A long travels as 64 bits, whatever its size in the program that wrote it.
        case kLongLong:
        case kLong:
            return u64(&q) && (*out = qint64(q), true);
        case kULongLong:
        case kULong:
            return u64(&q) && (*out = q, true);
        // A float is streamed as a double, so both take 8 bytes.
        case kDouble:
        case kFloat:
            return f64(&d) && (*out = d, true);
        case kString: {
            QString text;
            return string(&text) && (*out = text, true);
        }
        case kStringList: {
            QStringList list;
            return stringList(&list) && (*out = list, true);
        }
        case kByteArray: {
            QByteArray bytes;
            return byteArray(&bytes) && (*out = bytes, true);
        }
        case kRect: {
            qint32 v[4];
            // A QRect is streamed as two corners, both inside it: 0, 0, 9, 9 is 10 x 10. A QRectF
            // below is position and size instead.
            if (!i32(&v[0]) || !i32(&v[1]) || !i32(&v[2]) || !i32(&v[3]))
                return false;
            *out = QRect(QPoint(v[0], v[1]), QPoint(v[2], v[3]));
            return true;
        }
        case kPoint:
        case kSize: {
            qint32 v[2];
            if (!i32(&v[0]) || !i32(&v[1]))
                return false;
            *out = type == kPoint ? QVariant(QPoint(v[0], v[1])) : QVariant(QSize(v[0], v[1]));
            return true;
        }
        case kRectF: {
            double v[4];
            if (!f64(&v[0]) || !f64(&v[1]) || !f64(&v[2]) || !f64(&v[3]))
                return false;
            *out = QRectF(v[0], v[1], v[2], v[3]);
            return true;
        }
        case kPointF:
        case kSizeF: {
            double v[2];
            if (!f64(&v[0]) || !f64(&v[1]))
                return false;
            *out = type == kPointF ? QVariant(QPointF(v[0], v[1])) : QVariant(QSizeF(v[0], v[1]));
            return true;
        }
        // From here on only the cursor moves; out keeps the invalid value set at the top.
        case kFont:
            return font();
        case kPixmap:
        case kImage:
            return image();
        case kBrush:
            return brush();
        case kColor:
            return color();
        case kIcon:
            return icon();
        case kUser:
            return userValue();
        default:
            // The stream gives no length for a value, so an unknown type cannot be skipped and
            // ends the reading.
            return fail(QStringLiteral("value of type %1").arg(type));
        }
    }

    bool record(ItemModelDragRecord *out)
    {
        qint32 row = 0;
        qint32 column = 0;
        quint32 entries = 0;
        if (left() < kRecordHeaderBytes)
            return fail(QStringLiteral("truncated record"));
        if (!i32(&row) || !i32(&column) || !count(&entries, kMinEntryBytes))
            return false;
        out->row = row;
        out->column = column;
        out->data.clear();
        for (quint32 i = 0; i < entries; ++i) {
            qint32 role = 0;
            QVariant value;
            // A failure here can leave out half filled; decode drops such a record.
            if (!i32(&role) || !variant(&value))
                return false;
            // A repeated role keeps the value read last, as Qt's own reader does.
            out->data.insert(role, value);
        }
        return true;
    }

private:
    const uchar *m_data;
    int m_size;
    int m_pos = 0;
    QString m_error;
};

} // namespace

bool ItemModelDragCodec::decode(const QByteArray &data, QVector<ItemModelDragRecord> *records, QString *error)
{
    // records must not be null, while error may be.
    records->clear();
    // The upper limit also keeps the reader's positions and lengths well within int.
    if (data.isEmpty() || data.size() > kMaxDataBytes) {
        if (error)
            *error = data.isEmpty() ? QStringLiteral("no data") : QStringLiteral("data too large");
        return false;
    }
    Reader reader(data);
    QVector<ItemModelDragRecord> read;
    // Each record takes at least the 12 bytes of its header, so the loop ends. A few stray bytes
    // behind the last record count as a broken one and refuse everything.
    while (!reader.atEnd()) {
        ItemModelDragRecord record;
        if (!reader.record(&record)) {
            if (error)
                *error = reader.error();
            return false;
        }
        read.append(record);
    }
    *records = read;
    return true;
}

QString ItemModelDragCodec::lastDisplayText(const QByteArray &data)
{
    QVector<ItemModelDragRecord> records;
    if (!decode(data, &records) || records.isEmpty())
        return QString();
    // Without a display role, value gives an invalid QVariant, whose text is empty. A number under
    // that role comes back as its digits.
    return records.last().data.value(Qt::DisplayRole).toString();
}
