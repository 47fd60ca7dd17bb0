/*
 * Exercises the OnvifSoapCodec functions in both directions without a network: requests are built
 * and searched for exact fragments, and canned replies are parsed and compared with expected
 * values. The local envelope() wraps a body the way a camera would, while C::envelope() is the
 * codec's own wrapper for requests, and a few tests feed its output back to C::readReply(). Tests
 * with many cases are split in two: a _data slot fills a table, and the slot of the same base name
 * runs once per row. The read functions return a success flag and write through out-parameters,
 * with an error text for failures, so the tests often reuse one variable to see that stale values
 * are overwritten.
 */
#include <QtTest>

#include <QTextCodec>

#include "sources/onvifsoapcodec.h"

namespace C = OnvifSoapCodec;

namespace {
// Replies as cameras write them: other prefixes, SOAP 1.2, extra elements.
QByteArray envelope(const QByteArray &body)
{
    // The body is pasted in as it is, so callers pass finished markup with entities already
    // written, such as &amp;. Only the SOAP-ENV, tt, tds and trt prefixes are declared here. The
    // XML declaration is exactly 38 characters long, and the DTD row in refusedReplies_data() cuts
    // it off by that count, so a change to it must be made there too.
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\""
           " xmlns:tt=\"http://www.onvif.org/ver10/schema\" xmlns:tds=\"http://www.onvif.org/ver10/device/wsdl\""
           " xmlns:trt=\"http://www.onvif.org/ver10/media/wsdl\"><SOAP-ENV:Header/><SOAP-ENV:Body>"
           + body + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The two profiles differ on purpose. The first has a configuration token (VideoSourceToken) that
// is not its source token (VideoSource_1), and two Encoding elements, G711 for audio and H264 for
// video, that can only be told apart by their parent. The second has no audio or video source and
// a fractional frame rate. refusedReplies_data() also cuts this text in half, so it must stay
// valid as a whole for that row to test the cut alone.
const QByteArray kProfiles = envelope(
    "<trt:GetProfilesResponse>"
    "<trt:Profiles fixed=\"true\" token=\"Profile_1\"><tt:Name>mainStream</tt:Name>"
    "<tt:VideoSourceConfiguration token=\"VideoSourceToken\"><tt:SourceToken>VideoSource_1</tt:SourceToken>"
    "<tt:Bounds height=\"1440\" width=\"2560\" y=\"0\" x=\"0\"/></tt:VideoSourceConfiguration>"
    "<tt:AudioEncoderConfiguration token=\"AudioEncoderToken_1\"><tt:Encoding>G711</tt:Encoding>"
    "<tt:Bitrate>64</tt:Bitrate><tt:SampleRate>8</tt:SampleRate></tt:AudioEncoderConfiguration>"
    "<tt:VideoEncoderConfiguration token=\"VideoEncoderToken_1\"><tt:Encoding>H264</tt:Encoding>"
    "<tt:Resolution><tt:Width>2560</tt:Width><tt:Height>1440</tt:Height></tt:Resolution>"
    "<tt:RateControl><tt:FrameRateLimit>25</tt:FrameRateLimit><tt:BitrateLimit>4096</tt:BitrateLimit>"
    "</tt:RateControl></tt:VideoEncoderConfiguration>"
    "<tt:PTZConfiguration token=\"PTZToken\"><tt:Name>PTZ</tt:Name></tt:PTZConfiguration></trt:Profiles>"
    "<trt:Profiles fixed=\"true\" token=\"Profile_2\"><tt:VideoEncoderConfiguration token=\"e2\">"
    "<tt:Resolution><tt:Width>640</tt:Width><tt:Height>360</tt:Height></tt:Resolution>"
    "<tt:RateControl><tt:FrameRateLimit>12.5</tt:FrameRateLimit></tt:RateControl>"
    "</tt:VideoEncoderConfiguration></trt:Profiles></trt:GetProfilesResponse>");
} // namespace

// QtTest finds the tests through the private slots and runs them in the order declared here. A
// slot ending in _data is not a test itself: it is matched by name with the slot it feeds, so the
// two must be renamed together.
class TstOnvifSoapCodec : public QObject
{
    Q_OBJECT
private slots:
    void digestAndEnvelope();
    void profiles();
    void otherReplies();
    void declaredEncodingIsNotTrusted_data();
    void declaredEncodingIsNotTrusted();
    void refusedReplies_data();
    void refusedReplies();
    void requestBodiesEscapeTheirTexts();
    void imagingRanges_data();
    void imagingRanges();
    void refusedSenders_data();
    void refusedSenders();
};

void TstOnvifSoapCodec::digestAndEnvelope()
{
    // Bytes 0 to 15 make a fixed nonce, so the digest below is a constant. The same nonce, time
    // and password go into the credentials further down, which is why the same digest must turn up
    // in the finished message.
    QByteArray nonce;
    for (int i = 0; i < 16; ++i)
        nonce.append(char(i));
    // Worked out independently of this code.
    QCOMPARE(C::passwordDigest(nonce, QStringLiteral("2024-05-06T07:08:09Z"), QStringLiteral("p@ss:/w")),
             QByteArray("IeZfeFNz8U1sqWgCwbhFE7fXnL4="));
    // The trailing Z marks UTC, and the digest is calculated over this very text. A time formatted
    // in the local zone, or with milliseconds, would give another digest.
    QCOMPARE(C::createdText(QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)),
             QStringLiteral("2024-05-06T07:08:09Z"));

    C::Credentials credentials{QStringLiteral("ad<min"), QStringLiteral("p@ss:/w"), nonce,
                               QDateTime(QDate(2024, 5, 6), QTime(7, 8, 9), Qt::UTC)};
    const QByteArray message = C::envelope(C::getProfiles(), &credentials);
    // The password may only travel as a digest, never as plain text.
    QVERIFY(!message.contains("p@ss:/w"));
    QVERIFY(message.contains("IeZfeFNz8U1sqWgCwbhFE7fXnL4="));
    // Base64 of the nonce bytes 0 to 15. The receiver needs the nonce and the creation time in the
    // message to work out the digest again.
    QVERIFY(message.contains("AAECAwQFBgcICQoLDA0ODw=="));
    // The user name holds a less-than sign, which would break the document if it were written
    // unescaped.
    QVERIFY(message.contains("<wsse:Username>ad&lt;min</wsse:Username>"));
    QVERIFY(message.contains("#PasswordDigest"));
    QVERIFY(message.contains("<wsu:Created>2024-05-06T07:08:09Z</wsu:Created>"));
    // The envelope is a document the reader itself accepts.
    QString error;
    QVERIFY2(C::readReply(message, &error), qPrintable(error));

    // Null credentials mean a request with no security header at all, not one with empty fields.
    const QByteArray open = C::envelope(C::getSystemDateAndTime(), nullptr);
    QVERIFY(!open.contains("Security"));
    // The service namespace is chosen from the operation name alone: GetStreamUri belongs to the
    // media service and ContinuousMove to the PTZ service.
    QCOMPARE(C::action("GetStreamUri"), QByteArray("http://www.onvif.org/ver10/media/wsdl/GetStreamUri"));
    QCOMPARE(C::action("ContinuousMove"), QByteArray("http://www.onvif.org/ver20/ptz/wsdl/ContinuousMove"));
}

void TstOnvifSoapCodec::profiles()
{
    QList<C::Profile> profiles;
    QString error;
    QVERIFY2(C::readProfiles(kProfiles, &profiles, &error), qPrintable(error));
    // QCOMPARE leaves the function on a mismatch, so checking the size first keeps the indexing
    // below within the list.
    QCOMPARE(profiles.size(), 2);
    QCOMPARE(profiles[0].token, QStringLiteral("Profile_1"));
    // Comes from the text of SourceToken, not from the token attribute of the configuration around
    // it, which is VideoSourceToken.
    QCOMPARE(profiles[0].videoSourceToken, QStringLiteral("VideoSource_1"));
    QCOMPARE(profiles[0].width, 2560);
    QCOMPARE(profiles[0].height, 1440);
    QCOMPARE(profiles[0].fps, 25.0);
    // The audio part stands before the video part in the fixture, so a reader that kept the last
    // Encoding it met would report H264 here.
    QCOMPARE(profiles[0].audioEncoding, QStringLiteral("G711"));
    QCOMPARE(profiles[0].audioSampleRateKhz, 8);
    QCOMPARE(profiles[1].width, 640);
    // The rate limit is read as a floating-point number; an integer conversion would lose the half
    // frame or fail on 12.5.
    QCOMPARE(profiles[1].fps, 12.5);
    QVERIFY(profiles[1].audioEncoding.isEmpty());
    QCOMPARE(C::audioTypeOf(QStringLiteral("G711")), 0);
    QCOMPARE(C::audioTypeOf(QStringLiteral("AAC")), 13);
    QCOMPARE(C::audioTypeOf(QStringLiteral("G726")), 14);
}

void TstOnvifSoapCodec::otherReplies()
{
    QString error;
    QDateTime utc;
    QVERIFY(C::readSystemDateAndTime(
        envelope("<tds:GetSystemDateAndTimeResponse><tds:SystemDateAndTime><tt:DateTimeType>Manual</tt:DateTimeType>"
                 "<tt:UTCDateTime><tt:Time><tt:Hour>23</tt:Hour><tt:Minute>59</tt:Minute><tt:Second>58</tt:Second>"
                 "</tt:Time><tt:Date><tt:Year>2023</tt:Year><tt:Month>12</tt:Month><tt:Day>31</tt:Day></tt:Date>"
                 "</tt:UTCDateTime></tds:SystemDateAndTime></tds:GetSystemDateAndTimeResponse>"),
        &utc, &error));
    QCOMPARE(utc, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58), Qt::UTC));
    // A camera without a UTC clock still answers.
    QVERIFY(C::readSystemDateAndTime(envelope("<tds:GetSystemDateAndTimeResponse/>"), &utc, &error));
    // utc still held the 2023 date from the call before, so this also shows that the reader clears
    // its result when the reply has no time. The call succeeds all the same, and callers have to
    // test isValid().
    QVERIFY(!utc.isValid());

    C::Capabilities caps;
    QVERIFY(C::readCapabilities(
        envelope("<tds:GetCapabilitiesResponse><tds:Capabilities><tt:Analytics><tt:XAddr>http://a/x</tt:XAddr>"
                 "</tt:Analytics><tt:Media><tt:XAddr> http://10.0.0.5/onvif/Media </tt:XAddr>"
                 "<tt:StreamingCapabilities/></tt:Media><tt:PTZ><tt:XAddr>http://10.0.0.5/onvif/PTZ</tt:XAddr>"
                 "</tt:PTZ></tds:Capabilities></tds:GetCapabilitiesResponse>"),
        &caps, &error));
    QCOMPARE(caps.media, QStringLiteral("http://10.0.0.5/onvif/Media"));
    QCOMPARE(caps.ptz, QStringLiteral("http://10.0.0.5/onvif/PTZ"));
    // A service the camera does not list leaves its address empty and is not an error.
    QVERIFY(caps.imaging.isEmpty());

    QString uri;
    QVERIFY(C::readStreamUri(envelope("<trt:GetStreamUriResponse><trt:MediaUri><tt:Uri>rtsp://10.0.0.5:554/a?b=1&amp;c=2"
                                      "</tt:Uri></trt:MediaUri></trt:GetStreamUriResponse>"),
                             &uri, &error));
    // The entity in the reply is decoded, so the two query parameters are joined by a plain
    // ampersand.
    QCOMPARE(uri, QStringLiteral("rtsp://10.0.0.5:554/a?b=1&c=2"));

    double iris = 0;
    bool present = true;
    QString mode;
    // These elements have no prefix and so none of the ONVIF namespaces, yet they are accepted:
    // the reader goes by local names.
    QVERIFY(C::readIris(envelope("<GetImagingSettingsResponse><ImagingSettings><Exposure><Mode>AUTO</Mode>"
                                 "<Iris>-3.5</Iris></Exposure></ImagingSettings></GetImagingSettingsResponse>"),
                        &iris, &present, &mode, &error));
    QVERIFY(present);
    QCOMPARE(iris, -3.5);
    QCOMPARE(mode, QStringLiteral("AUTO"));
    // An answer without Exposure is still a success. present and mode were set by the previous
    // call and must be reset, or the caller would take an old iris value for a current one.
    QVERIFY(C::readIris(envelope("<GetImagingSettingsResponse><ImagingSettings/></GetImagingSettingsResponse>"), &iris,
                        &present, &mode, &error));
    QVERIFY(!present);
    QVERIFY(mode.isEmpty());
    // The mode goes back as reported, and no mode when none was.
    QVERIFY(C::setIris(QStringLiteral("v"), 2, QStringLiteral("AUTO"))
                .contains("<tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:Iris>2.000</tt:Iris></tt:Exposure>"));
    // An empty mode leaves the element out instead of sending an empty one.
    QVERIFY(!C::setIris(QStringLiteral("v"), 2, QString()).contains("Mode"));

    QList<C::Preset> presets;
    // The envelope does not declare tptz, so the response element does it here. Of the three
    // presets the last has no token and is dropped, since nothing could address it later; the
    // second has a token but no name and is kept with an empty name.
    QVERIFY(C::readPresets(envelope("<tptz:GetPresetsResponse xmlns:tptz=\"http://www.onvif.org/ver20/ptz/wsdl\">"
                                    "<tptz:Preset token=\"PTZPresetToken_1\"><tt:Name>3</tt:Name></tptz:Preset>"
                                    "<tptz:Preset token=\"2\"/><tptz:Preset><tt:Name>no token</tt:Name></tptz:Preset>"
                                    "</tptz:GetPresetsResponse>"),
                           &presets, &error));
    QCOMPARE(presets.size(), 2);
    QCOMPARE(presets.at(0).token, QStringLiteral("PTZPresetToken_1"));
    QCOMPARE(presets.at(0).name, QStringLiteral("3"));
    QCOMPARE(presets.at(1).token, QStringLiteral("2"));
    QVERIFY(presets.at(1).name.isEmpty());
    // An empty token means a new preset: the request ends right after the name. With a token the
    // same call carries PresetToken after PresetName, which addresses the existing preset.
    QVERIFY(C::setPreset(QStringLiteral("p"), QStringLiteral("3"), QString())
                .endsWith("<tptz:PresetName>3</tptz:PresetName></tptz:SetPreset>"));
    QVERIFY(C::setPreset(QStringLiteral("p"), QStringLiteral("3"), QStringLiteral("PTZPresetToken_1"))
                .contains("<tptz:PresetName>3</tptz:PresetName><tptz:PresetToken>PTZPresetToken_1</tptz:PresetToken>"));
}

void TstOnvifSoapCodec::declaredEncodingIsNotTrusted_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<QString>("uri");
    // The %1 is the only place marker, and arg() fills it with the path that makes each row's
    // address. The text has no XML declaration, so each row puts its own in front or does without.
    const QByteArray body = "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://www.w3.org/2003/05/soap-envelope\">"
                            "<SOAP-ENV:Body><GetStreamUriResponse><MediaUri><Uri>rtsp://10.0.0.5/%1</Uri>"
                            "</MediaUri></GetStreamUriResponse></SOAP-ENV:Body></SOAP-ENV:Envelope>";
    // Encodes the result as UTF-8 whatever the declaration says, which produces the mismatch these
    // rows are about.
    auto doc = [&body](const char *declaration, const QString &path) {
        return QByteArray(declaration) + QString::fromLatin1(body).arg(path).toUtf8();
    };
    QTest::newRow("utf-16 declared on 8-bit text")
        << doc("<?xml version=\"1.0\" encoding=\"utf-16\"?>", QStringLiteral("a")) << "rtsp://10.0.0.5/a";
    // The path is a character of several bytes, so this row also fails if the text is read as
    // Latin-1 after the wrong declaration has been dropped.
    QTest::newRow("UTF-16 declared with single quotes, UTF-8 text")
        << doc("<?xml version='1.0' encoding='UTF-16' standalone='yes'?>", QStringLiteral("门"))
        << QStringLiteral("rtsp://10.0.0.5/门");
    QTest::newRow("an encoding no codec knows")
        << doc("<?xml version=\"1.0\" encoding=\"x-camera-8bit\"?>", QStringLiteral("b")) << "rtsp://10.0.0.5/b";
    QTextCodec *gbk = QTextCodec::codecForName("GBK");
    // The opposite case: the declaration is right and has to be followed. The GBK bytes of the
    // path are not valid UTF-8, so a reader that always assumed UTF-8 would fail here.
    QTest::newRow("GBK declared and used")
        << QByteArray("<?xml version=\"1.0\" encoding=\"GBK\"?>")
               + gbk->fromUnicode(QString::fromLatin1(body).arg(QStringLiteral("南门")))
        << QStringLiteral("rtsp://10.0.0.5/南门");
    QTextCodec *utf16 = QTextCodec::codecForName("UTF-16LE");
    // The bytes ff fe are the little-endian byte order mark. They outweigh the declaration, which
    // claims utf-8 inside text that is plainly two bytes per character.
    QTest::newRow("real UTF-16 with its mark, declared utf-8")
        << QByteArray("\xff\xfe") + utf16->fromUnicode(QStringLiteral("<?xml version=\"1.0\" encoding=\"utf-8\"?>")
                                                       + QString::fromLatin1(body).arg(QStringLiteral("c")))
        << "rtsp://10.0.0.5/c";
    // There is no XML declaration in this row, so nothing but the bytes themselves can tell the
    // encoding.
    QTest::newRow("UTF-16 without a mark")
        << utf16->fromUnicode(QString::fromLatin1(body).arg(QStringLiteral("d"))) << "rtsp://10.0.0.5/d";
}

void TstOnvifSoapCodec::declaredEncodingIsNotTrusted()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, uri);
    QString got;
    QString error;
    QVERIFY2(C::readStreamUri(xml, &got, &error), qPrintable(error));
    QCOMPARE(got, uri);
}

void TstOnvifSoapCodec::refusedReplies_data()
{
    QTest::addColumn<QByteArray>("xml");
    // Holds the start of the error text that readProfiles() gives, not the whole of it, so the
    // parser's details may follow the reason.
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty") << QByteArray() << "malformed XML";
    QTest::newRow("not XML") << QByteArray("HTTP/1.1 200 OK") << "malformed XML";
    QTest::newRow("cut off") << kProfiles.left(kProfiles.size() / 2) << "malformed XML";
    // A login page can be well-formed XML, so the root element has to be checked as well as the
    // syntax.
    QTest::newRow("no envelope") << QByteArray("<html><body>login</body></html>") << "no SOAP envelope";
    QTest::newRow("envelope without body")
        << QByteArray("<e:Envelope xmlns:e=\"http://www.w3.org/2003/05/soap-envelope\"/>") << "no SOAP body";
    QTest::newRow("SOAP 1.2 fault")
        << envelope("<SOAP-ENV:Fault><SOAP-ENV:Code><SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>"
                    "<SOAP-ENV:Subcode><SOAP-ENV:Value>ter:NotAuthorized</SOAP-ENV:Value></SOAP-ENV:Subcode>"
                    "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">Sender not Authorized"
                    "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>")
        << "SOAP fault: Sender not Authorized";
    QTest::newRow("SOAP 1.1 fault") << envelope("<Fault><faultcode>Client</faultcode><faultstring>bad token"
                                                "</faultstring></Fault>")
                                    << "SOAP fault: bad token";
    // With no reason text the message falls back to a code, and the subcode wins over the outer
    // value: ter:ActionNotSupported says more than Receiver.
    QTest::newRow("fault with a code only")
        << envelope("<Fault><Code><Value>Receiver</Value><Subcode><Value>ter:ActionNotSupported</Value></Subcode>"
                    "</Code></Fault>")
        << "SOAP fault: ter:ActionNotSupported";
    // The row brings its own XML declaration and a DOCTYPE, so mid(38) removes the declaration
    // that envelope() writes; a second one in mid-document would be reported as malformed XML
    // instead. The nested entities would expand to 16 letters here, but the same pattern grows
    // without bound, so the DOCTYPE itself is refused before anything is expanded.
    QTest::newRow("DTD") << QByteArray("<?xml version=\"1.0\"?><!DOCTYPE e [<!ENTITY a \"aaaa\">"
                                       "<!ENTITY b \"&a;&a;&a;&a;\">]>")
                                + envelope("<trt:GetProfilesResponse>&b;</trt:GetProfilesResponse>").mid(38)
                         << "document type declarations are refused";
    QTest::newRow("undeclared entity") << envelope("<trt:GetProfilesResponse>&x;</trt:GetProfilesResponse>")
                                       << "malformed XML";
    QTest::newRow("other response") << envelope("<tds:GetCapabilitiesResponse/>") << "no GetProfilesResponse";
    QTest::newRow("no profile") << envelope("<trt:GetProfilesResponse/>") << "no profile";
    // Gives 61 open elements, which with Envelope, Body and the response make a depth of 64. None
    // of them is closed, so the depth limit must stop the reader before it reaches the mismatched
    // end tag, which would be reported as malformed XML.
    QByteArray deep = "<a>";
    for (int i = 0; i < 60; ++i)
        deep += "<a>";
    QTest::newRow("too deep") << envelope("<trt:GetProfilesResponse>" + deep + "</trt:GetProfilesResponse>")
                              << "document too deep";
    // Everything but the length of the name is valid, so the 5000 characters are the sole ground
    // for refusal.
    QTest::newRow("long text") << envelope("<trt:GetProfilesResponse><trt:Profiles token=\"t\"><tt:Name>"
                                           + QByteArray(5000, 'n') + "</tt:Name></trt:Profiles>"
                                           + "</trt:GetProfilesResponse>")
                               << "text too long";
}

void TstOnvifSoapCodec::refusedReplies()
{
    QFETCH(QByteArray, xml);
    QFETCH(QString, reason);
    QList<C::Profile> profiles;
    QString error;
    QVERIFY(!C::readProfiles(xml, &profiles, &error));
    // Only readProfiles() is held to the reason, because some reasons name its own response
    // element.
    QVERIFY2(error.startsWith(reason), qPrintable(error));
    C::Capabilities caps;
    QDateTime utc;
    QString uri;
    // Each row must be refused by the other readers too, for whatever reason. A new row therefore
    // must not hold an empty GetSystemDateAndTimeResponse, or an options reply without a range,
    // since their readers accept those as valid answers.
    QVERIFY(!C::readCapabilities(xml, &caps, &error));
    QVERIFY(!C::readSystemDateAndTime(xml, &utc, &error));
    QVERIFY(!C::readStreamUri(xml, &uri, &error));
    C::Range range;
    QVERIFY(!C::readIrisRange(xml, &range, &error));
    QVERIFY(!C::readFocusSpeedRange(xml, &range, &error));
}

void TstOnvifSoapCodec::requestBodiesEscapeTheirTexts()
{
    // Holds the characters that matter in attributes and in text: quote, angle brackets and
    // ampersand.
    const QString token = QStringLiteral("a\"b<c>&d");
    QString error;
    for (const QByteArray &body :
         {C::getStreamUri(token), C::continuousMove(token, 0.5, -0.5, 0, true, false), C::stop(token, true, false),
          C::gotoHomePosition(token, 1), C::setPreset(token, token, token), C::gotoPreset(token, token, 1), C::getPresets(token), C::imagingMoveFocus(token, -1),
          C::getImagingSettings(token), C::setIris(token, 2, token)}) {
        // Parsing the wrapped body catches what the search below cannot. Where a request carries
        // the token several times, one escaped copy satisfies contains(), but a single raw copy
        // makes the document malformed. It also shows that C::envelope() declares the prefixes the
        // bodies use.
        QVERIFY2(C::readReply(C::envelope(body, nullptr), &error), body.constData());
        QVERIFY(body.contains("a&quot;b&lt;c&gt;&amp;d"));
    }
    QVERIFY(C::continuousMove(QStringLiteral("t"), 0.5, -0.5, 0, true, false)
                .contains("<tt:PanTilt x=\"0.500\" y=\"-0.500\"/>"));
    // A movement that is switched off is left out of continuousMove(), whereas stop() writes both
    // elements and sets the unwanted one to false.
    QVERIFY(!C::continuousMove(QStringLiteral("t"), 0.5, -0.5, 0, true, false).contains("Zoom"));
    QVERIFY(C::stop(QStringLiteral("t"), false, true).contains("<tptz:PanTilt>false</tptz:PanTilt><tptz:Zoom>true"));
}

void TstOnvifSoapCodec::imagingRanges_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("present");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    // Builds an options reply around the given iris markup. MinIris, from -30 to 5, is always
    // present as a decoy that must not be mistaken for the range of Iris.
    auto options = [](const QByteArray &iris) {
        return envelope("<timg:GetOptionsResponse xmlns:timg=\"http://www.onvif.org/ver20/imaging/wsdl\">"
                        "<timg:ImagingOptions><tt:Exposure><tt:Mode>AUTO</tt:Mode><tt:Mode>MANUAL</tt:Mode>"
                        "<tt:MinIris><tt:Min>-30</tt:Min><tt:Max>5</tt:Max></tt:MinIris>"
                        + iris + "</tt:Exposure></timg:ImagingOptions></timg:GetOptionsResponse>");
    };
    QTest::newRow("iris range") << options("<tt:Iris><tt:Min>-22</tt:Min><tt:Max>0</tt:Max></tt:Iris>") << true
                                << -22.0 << 0.0;
    // The auto-exposure bounds are not the iris's own range.
    QTest::newRow("only the auto-exposure bounds") << options(QByteArray()) << false << 0.0 << 0.0;
    // A range counts only with both ends. The reply itself is still read successfully, with
    // present set to false, and the same goes for the faulty ranges that follow.
    QTest::newRow("no maximum") << options("<tt:Iris><tt:Min>-22</tt:Min></tt:Iris>") << false << 0.0 << 0.0;
    QTest::newRow("minimum above maximum") << options("<tt:Iris><tt:Min>1</tt:Min><tt:Max>0</tt:Max></tt:Iris>")
                                           << false << 0.0 << 0.0;
    // Number parsers commonly accept nan and inf, but such bounds would make clamping meaningless,
    // so they count as no range.
    QTest::newRow("not numbers") << options("<tt:Iris><tt:Min>nan</tt:Min><tt:Max>inf</tt:Max></tt:Iris>") << false
                                 << 0.0 << 0.0;
    // The absolute position range, 0 to 1, comes first and must be passed over: the speed range is
    // the one under Continuous, -1 to 1.
    QTest::newRow("focus speeds")
        << envelope("<GetMoveOptionsResponse><MoveOptions><Absolute><Position><Min>0</Min><Max>1</Max></Position>"
                    "</Absolute><Continuous><Speed><Min>-1</Min><Max>1</Max></Speed></Continuous></MoveOptions>"
                    "</GetMoveOptionsResponse>")
        << true << -1.0 << 1.0;
    QTest::newRow("no continuous focus move")
        << envelope("<GetMoveOptionsResponse><MoveOptions><Relative><Distance><Min>-1</Min><Max>1</Max></Distance>"
                    "</Relative></MoveOptions></GetMoveOptionsResponse>")
        << false << 0.0 << 0.0;
}

void TstOnvifSoapCodec::imagingRanges()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, present);
    QFETCH(double, min);
    QFETCH(double, max);
    C::Range range;
    QString error;
    // The rows have no column for the reader to use; the name of the response element decides it.
    const bool focus = xml.contains("GetMoveOptionsResponse");
    QVERIFY2(focus ? C::readFocusSpeedRange(xml, &range, &error) : C::readIrisRange(xml, &range, &error),
             qPrintable(error));
    QCOMPARE(range.present, present);
    // The zeros in the rows without a range are only fillers, so min and max are compared just
    // when a range is expected.
    if (present) {
        QCOMPARE(range.min, min);
        QCOMPARE(range.max, max);
        // Values outside are pulled to the nearest end: for -22 to 0, an input of 3 gives 0 and
        // -25 gives -22.
        QCOMPARE(range.clamp(max + 3), max);
        QCOMPARE(range.clamp(min - 3), min);
    }
}

void TstOnvifSoapCodec::refusedSenders_data()
{
    QTest::addColumn<QByteArray>("xml");
    QTest::addColumn<bool>("refused");
    // Takes the contents of Code as markup, so that a row can nest subcodes as deep as it needs,
    // and the reason as text.
    auto fault12 = [](const QByteArray &code, const QByteArray &reason) {
        return envelope("<SOAP-ENV:Fault><SOAP-ENV:Code>" + code
                        + "</SOAP-ENV:Code><SOAP-ENV:Reason><SOAP-ENV:Text xml:lang=\"en\">" + reason
                        + "</SOAP-ENV:Text></SOAP-ENV:Reason></SOAP-ENV:Fault>");
    };
    // The reason text does not mention authorization in the words of the code, so the subcode
    // alone has to settle it. The ter prefix needs no declaration because it occurs in text, not
    // in an element name.
    QTest::newRow("ter:NotAuthorized")
        << fault12("<SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>ter:NotAuthorized"
                   "</SOAP-ENV:Value></SOAP-ENV:Subcode>", "Authority failure")
        << true;
    // The telling value sits in the second subcode, below ter:Sender, so the search has to go
    // through the levels and not stop at the first.
    QTest::newRow("nested subcodes")
        << fault12("<SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>ter:Sender"
                   "</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>ter:NotAuthorized</SOAP-ENV:Value>"
                   "</SOAP-ENV:Subcode></SOAP-ENV:Subcode>", "x")
        << true;
    // Here the code says no more than Sender, so the reason text is what identifies the refusal.
    QTest::newRow("only the reason says so")
        << fault12("<SOAP-ENV:Value>SOAP-ENV:Sender</SOAP-ENV:Value>", "Sender not Authorized") << true;
    QTest::newRow("WS-Security, SOAP 1.1")
        << envelope("<Fault><faultcode>wsse:FailedAuthentication</faultcode><faultstring>x</faultstring></Fault>")
        << true;
    QTest::newRow("another fault")
        << fault12("<SOAP-ENV:Value>SOAP-ENV:Receiver</SOAP-ENV:Value><SOAP-ENV:Subcode><SOAP-ENV:Value>"
                   "ter:ActionNotSupported</SOAP-ENV:Value></SOAP-ENV:Subcode>", "Not supported")
        << false;
    QTest::newRow("no fault") << envelope("<tptz:StopResponse/>") << false;
    // The word Unauthorized in a web page is not enough: without a SOAP fault the answer is false.
    QTest::newRow("no XML") << QByteArray("<html>401 Unauthorized</html>") << false;
}

void TstOnvifSoapCodec::refusedSenders()
{
    QFETCH(QByteArray, xml);
    QFETCH(bool, refused);
    QCOMPARE(C::isNotAuthorizedFault(xml), refused);
}

// Runs the tests with a QCoreApplication, so no display is needed. The moc file included after it
// is required because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_GUILESS_MAIN(TstOnvifSoapCodec)
#include "tst_onvifsoapcodec.moc"
