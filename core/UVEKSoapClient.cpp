/*
 * Carries out the operations of a SOAP web service over HTTP and turns the answers into integers,
 * Booleans, byte arrays or a data packet. Each operation passes its arguments and the answer parts
 * it requires to Call, which builds the envelope, finds the endpoint on first use, posts through
 * Fetch and splits the answer in ParseReply. Fetch waits in a nested event loop. The hook, the
 * cancel function and the cancel mark are shared by all clients of the process, and after a cancel
 * further requests fail until ClearVEKServiceCancel is called.
 */
#include "UVEKSoapClient.h"

#include "UCommUnit.h"
#include "UReplyLimit.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Envelope, Body and Fault are recognised only in this namespace, so a SOAP 1.2 envelope, which
// uses another one, is refused.
const QString kEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kWsdlSoapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");

// Called with true when a wait begins, and at its end with whether an outer wait is still running.
TVEKServiceWaitHook gWaitHook;
// Ends the wait in progress; empty when none runs.
std::function<void()> gCancelWait;
// The user cancelled a wait of the run in progress.
bool gRunCancelled = false;

// Every failure of a call is noted for the screen that reports it.
[[noreturn]] void Fail(QString text, TVEKFailure kind = TVEKFailure::Unreadable, const QString &detail = QString())
{
    // Messages end in a full stop and often quote a text that has one already: "timed out.."
    // becomes "timed out.".
    while (text.endsWith(QStringLiteral("..")))
        text.chop(1);
    const EVEKServiceError e(text.toStdString(), kind, detail);
    NoteVEKServiceFailure(e);
    throw e;
}

// The first character XML 1.0 cannot carry (controls other than tab and
// line breaks, U+FFFE, U+FFFF, a lone surrogate); -1 when none.
qsizetype FirstNonXmlChar(const QString &text, uint &code)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        code = c;
        // A proper pair is one character beyond U+FFFF and is stepped over whole, so a surrogate
        // that reaches the test below stands alone.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;
            continue;
        }
        // For "ab" followed by U+0001 the result is 2 and code is 1, which the message in
        // BuildEnvelope shows as U+0001.
        if ((c < 0x20 && c != 0x9 && c != 0xA && c != 0xD) || QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF)
            return i;
    }
    return -1;
}

QByteArray BuildEnvelope(const QString &op, const QList<TVEKSoapClient::TArg> &args)
{
    // Refused rather than dropped or sent malformed: the service would
    // otherwise act on other text than the caller's.
    for (const TVEKSoapClient::TArg &a : args) {
        uint code = 0;
        // Only strings need the check: numbers and base64 consist of plain ASCII characters. The
        // failure kind is None because nothing has been sent yet.
        if (a.Kind == TVEKSoapClient::TArg::String && FirstNonXmlChar(a.Text, code) >= 0)
            Fail(QStringLiteral("The web service call %1 cannot send %2: it holds the character U+%3, which XML "
                                "cannot carry.")
                     .arg(op, a.Name)
                     .arg(code, 4, 16, QLatin1Char('0')),
                 TVEKFailure::None);
    }
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvNs, QStringLiteral("SOAP-ENV"));
    // The type attributes below write "xsd:string" and the like as plain text, which the writer
    // does not connect with a namespace. The prefix must therefore be declared here under exactly
    // this name.
    w.writeNamespace(kXsdNs, QStringLiteral("xsd"));
    w.writeNamespace(kXsiNs, QStringLiteral("xsi"));
    w.writeNamespace(kEncNs, QStringLiteral("SOAP-ENC"));
    w.writeStartElement(kEnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvNs, QStringLiteral("Body"));
    w.writeAttribute(kEnvNs, QStringLiteral("encodingStyle"), kEncNs);
    // Body's start tag is still open at this point, so the declaration lands on Body and covers
    // the operation element inside it.
    w.writeNamespace(QString::fromLatin1(VEKServiceNamespace), QStringLiteral("NS1"));
    w.writeStartElement(QString::fromLatin1(VEKServiceNamespace), op);
    for (const TVEKSoapClient::TArg &a : args) {
        // Argument elements carry no namespace, as the rpc style has it; only the operation
        // element around them is qualified.
        w.writeStartElement(a.Name);
        switch (a.Kind) {
        case TVEKSoapClient::TArg::String:
            w.writeAttribute(kXsiNs, QStringLiteral("type"), QStringLiteral("xsd:string"));
            // The writer escapes markup, so "a < b" in a query travels as "a &lt; b" and arrives
            // unchanged.
            w.writeCharacters(a.Text);
            break;
        case TVEKSoapClient::TArg::Int:
            w.writeAttribute(kXsiNs, QStringLiteral("type"), QStringLiteral("xsd:int"));
            w.writeCharacters(QString::number(a.Number));
            break;
        case TVEKSoapClient::TArg::ByteArray:
            w.writeAttribute(kXsiNs, QStringLiteral("type"), QStringLiteral("xsd:base64Binary"));
            // The bytes 01 02 03 travel as "AQID".
            w.writeCharacters(QString::fromLatin1(a.Data.toBase64()));
            break;
        }
        w.writeEndElement();
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

// Reads to the first child element of the envelope's body.
bool ToBodyContent(QXmlStreamReader &r)
{
    // On success the reader stands on the start tag of the body's first child, and the callers go
    // on from there. An empty body gives false, just like a document that is no envelope.
    if (!r.readNextStartElement() || r.name() != QStringLiteral("Envelope") || r.namespaceUri() != kEnvNs)
        return false;
    while (r.readNextStartElement()) {
        if (r.name() == QStringLiteral("Body") && r.namespaceUri() == kEnvNs)
            return r.readNextStartElement();
        // Steps over a SOAP header, whose content could otherwise be mistaken for the body.
        r.skipCurrentElement();
    }
    return false;
}

// The fault text of a SOAP fault reply, empty when the reply is none.
QString FaultText(const QByteArray &body)
{
    // Parses the answer from its start with a reader of its own, so ParseReply can call it while
    // its own reader stands inside the document.
    QXmlStreamReader r(body);
    if (!ToBodyContent(r) || r.name() != QStringLiteral("Fault") || r.namespaceUri() != kEnvNs)
        return {};
    QString code;
    QString text;
    while (r.readNextStartElement()) {
        // Child elements are included so that a fault text with markup in it still gives its words
        // instead of a read error.
        if (r.name() == QStringLiteral("faultstring"))
            text = r.readElementText(QXmlStreamReader::IncludeChildElements);
        else if (r.name() == QStringLiteral("faultcode"))
            code = r.readElementText(QXmlStreamReader::IncludeChildElements);
        else
            r.skipCurrentElement();
    }
    text = text.trimmed();
    if (text.isEmpty())
        text = code.trimmed();
    // A fault without any text still needs one, since an empty result means to the callers that
    // the answer is no fault.
    return text.isEmpty() ? QStringLiteral("(no fault text)") : text;
}

int ToInt(const TVEKSoapClient::TReply &reply, const QString &op, const QString &name)
{
    bool ok = false;
    // A missing part reads as empty text and fails like any other non-number, and so does a value
    // beyond int such as 2147483648.
    const int v = reply.value(name).trimmed().toInt(&ok);
    if (!ok)
        Fail(QStringLiteral("The web service answered %1 with \"%2\" for %3, which is not an integer.")
                 .arg(op, reply.value(name).left(40), name));
    return v;
}

bool ToBool(const TVEKSoapClient::TReply &reply, const QString &op, const QString &name)
{
    const QString t = reply.value(name).trimmed();
    // These four spellings are the ones XML Schema allows for a Boolean; "True" is refused.
    if (t == QStringLiteral("true") || t == QStringLiteral("1"))
        return true;
    if (t == QStringLiteral("false") || t == QStringLiteral("0"))
        return false;
    Fail(QStringLiteral("The web service answered %1 with \"%2\" for %3, which is not a Boolean.")
             .arg(op, t.left(40), name));
}

QByteArray ToBytes(const TVEKSoapClient::TReply &reply, const QString &op, const QString &name)
{
    QByteArray text = reply.value(name).toLatin1();
    // Encoders may break base64 into lines, and the strict decoding below would refuse the line
    // breaks. Other foreign characters stay in and make it fail. Empty text gives an empty array.
    text.replace('\r', QByteArray()).replace('\n', QByteArray()).replace(' ', QByteArray()).replace('\t', QByteArray());
    const auto decoded = QByteArray::fromBase64Encoding(text, QByteArray::AbortOnBase64DecodingErrors);
    if (decoded.decodingStatus != QByteArray::Base64DecodingStatus::Ok)
        Fail(QStringLiteral("The web service answered %1 with a byte array %2 that is not base64.").arg(op, name));
    return decoded.decoded;
}

TVEKSoapClient::TArg Str(const QString &name, const QString &text)
{
    // Kind keeps its default, String.
    TVEKSoapClient::TArg a;
    a.Name = name;
    a.Text = text;
    return a;
}

TVEKSoapClient::TArg Int(const QString &name, int v)
{
    TVEKSoapClient::TArg a;
    a.Name = name;
    a.Kind = TVEKSoapClient::TArg::Int;
    a.Number = v;
    return a;
}

TVEKSoapClient::TArg Bytes(const QString &name, const QByteArray &b)
{
    TVEKSoapClient::TArg a;
    a.Name = name;
    a.Kind = TVEKSoapClient::TArg::ByteArray;
    a.Data = b;
    return a;
}

const QString kReturn = QStringLiteral("return");

}  // namespace

void SetVEKServiceWaitHook(TVEKServiceWaitHook hook) { gWaitHook = std::move(hook); }

void CancelVEKServiceWait()
{
    // Without a wait nothing is marked, so a late cancel cannot block the next run.
    if (!gCancelWait)
        return;
    // The mark makes the following requests of the same run fail before they are sent; ending the
    // current wait alone would let the run go on with its next call.
    gRunCancelled = true;
    gCancelWait();
}

void ClearVEKServiceCancel() { gRunCancelled = false; }

// True from just before the event loop of a wait starts until it has ended, nested waits included.
bool VEKServiceWaiting() { return static_cast<bool>(gCancelWait); }

// Neither the address nor the proxy is checked here; the first call reports a bad one through
// Fail.
TVEKSoapClient::TVEKSoapClient(const QString &wsdlUrl, const TVEKProxySettings &proxy)
    : wsdlUrl_(QUrl(wsdlUrl)), proxy_(proxy)
{
}

// Defined here because the header only declares QNetworkAccessManager, and deleting it through
// net_ needs the full type.
TVEKSoapClient::~TVEKSoapClient() = default;

// Posts soapBody to op, or reads the url with a GET when soapBody is null. Returns the body of a
// 200 answer; every other outcome throws, with the failure kind telling how far the request got.
QByteArray TVEKSoapClient::Fetch(const QUrl &url, const QByteArray *soapBody, const QString &op)
{
    if (!net_) {
        net_ = std::make_unique<QNetworkAccessManager>();
        QNetworkProxy p;
        if (!ProxyFromSettings(proxy_, p)) {
            // Without this the next call would find a manager, skip the proxy check and connect
            // without the proxy.
            net_.reset();
            Fail(QStringLiteral("The proxy port \"%1\" is not a port number.").arg(proxy_.ProxyPort),
                 TVEKFailure::Unreachable);
        }
        net_->setProxy(p);
    }

    const QString what = soapBody ? QStringLiteral("The web service call %1").arg(op)
                                  : QStringLiteral("Reading the web service description");
    if (gRunCancelled)
        Fail(QStringLiteral("%1 was not made: the run was cancelled.").arg(what), TVEKFailure::Cancelled);
    QNetworkRequest req(url);
    // A redirect comes back as its own 3xx status and is refused below, so the request is not
    // repeated at an address that the settings and the description do not name.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = nullptr;
    if (soapBody) {
        req.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("text/xml; charset=utf-8"));
        // The quotation marks belong to the header's value. The operation follows the namespace
        // after "#".
        req.setRawHeader("SOAPAction",
                         QStringLiteral("\"%1#%2\"").arg(QString::fromLatin1(VEKServiceNamespace), op).toUtf8());
        reply = net_->post(req, *soapBody);
    } else {
        reply = net_->get(req);
    }
    // Frees the reply on each throw below. It is declared before the loop, the timer and the limit
    // guard, so these, which refer to the reply, are gone before it.
    std::unique_ptr<QNetworkReply> owner(reply);

    const int timeoutMs = VEKServiceTimeoutMs();
    const qint64 maxBytes = VEKServiceMaxReplyBytes();
    bool timedOut = false;
    bool cancelled = false;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    // Measures the whole request and not the pause between bytes, so a slow but steady answer is
    // cut off too. The flag records the reason, since abort looks the same for every cause.
    QObject::connect(&timer, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        reply->abort();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Too long an answer is cut off before it fills the memory.
    TReplyLimit guard(reply, [maxBytes] { return maxBytes; });
    timer.start(timeoutMs);
    // A reply that is already finished will not emit finished again, and the loop would wait until
    // the timer fires.
    if (!reply->isFinished()) {
        // The input guard lets input reach only the progress window, whose
        // Cancel ends this wait.
        const std::shared_ptr<void> runGuard = BeginInputGuard();
        // Events handled during this wait may start another call, so waits can nest. The outer
        // cancel function is kept and put back afterwards; the one set here refers to local
        // variables and must not outlive this block.
        const std::function<void()> outerCancel = gCancelWait;
        gCancelWait = [&] {
            // An answer that is already complete is not marked as cancelled and is still used;
            // only the requests after it are refused.
            if (reply->isRunning()) {
                cancelled = true;
                reply->abort();
            }
        };
        if (gWaitHook)
            gWaitHook(true);
        // Without an input guard, clicks and keys are held back until the loop ends, so the user
        // cannot start anything in the middle of a call.
        loop.exec(runGuard ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
        gCancelWait = outerCancel;
        if (gWaitHook)
            gWaitHook(static_cast<bool>(outerCancel));
    }
    timer.stop();

    // Cancel, timeout and size limit all abort the reply, whose own error would not tell them
    // apart, so their marks are tested first.
    if (cancelled)
        Fail(QStringLiteral("%1 was cancelled.").arg(what), TVEKFailure::Cancelled);
    // 30000 ms reads as "30" and 1500 ms as "1.5".
    const QString seconds = QString::number(timeoutMs / 1000.0);
    if (timedOut)
        Fail(QStringLiteral("%1 got no answer within %2 s.").arg(what, seconds), TVEKFailure::Timeout, seconds);
    if (guard.TooLarge())
        Fail(QStringLiteral("%1 failed: the answer is longer than %2 bytes.").arg(what).arg(maxBytes));
    // Read before the error test because a SOAP fault comes as the body of a failed request.
    const QByteArray body = reply->readAll();
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Gives "HTTP 404 Not Found"; the trim removes the space left when the server sends no reason
    // phrase.
    const QString httpStatus =
        QStringLiteral("HTTP %1 %2")
            .arg(status)
            .arg(reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString().left(80))
            .trimmed();
    if (reply->error() != QNetworkReply::NoError) {
        // SOAP 1.1 sends its faults with status 500. A 500 without a fault in it, such as a web
        // server's error page, falls through to the plain status message.
        if (soapBody && status == 500) {
            const QString fault = FaultText(body);
            if (!fault.isEmpty())
                Fail(QStringLiteral("%1 failed: the service reported \"%2\".").arg(what, fault), TVEKFailure::Fault,
                     fault);
        }
        // Three cases by status: from 300 up the server refused the request; a lower one, such as
        // 200, means the answer broke off after its header; 0 means no HTTP answer came at all,
        // which counts as unreachable.
        if (status >= 300)
            Fail(QStringLiteral("%1 failed with HTTP status %2.").arg(what).arg(status), TVEKFailure::Fault,
                 httpStatus);
        if (status != 0)
            Fail(QStringLiteral("%1 failed: %2; the answer is incomplete.").arg(what, reply->errorString()));
        Fail(QStringLiteral("%1 failed: %2.").arg(what, reply->errorString()), TVEKFailure::Unreachable);
    }
    // Reached without a reply error, for example by a 302 that was not followed or by a 204.
    if (status != 200)
        Fail(QStringLiteral("%1 failed with HTTP status %2.").arg(what).arg(status), TVEKFailure::Fault, httpStatus);
    return body;
}

void TVEKSoapClient::ResolveEndpoint()
{
    // The description is read once for each client. After a failure endpoint_ is still empty, so
    // the next call tries again.
    if (endpoint_.isValid())
        return;
    // The network manager would open other schemes too, such as local files, so the scheme is
    // tested here and again for the address found below.
    if (!wsdlUrl_.isValid() || (wsdlUrl_.scheme() != QStringLiteral("http") && wsdlUrl_.scheme() != QStringLiteral("https")))
        Fail(QStringLiteral("The web service address \"%1\" is not an HTTP address.").arg(wsdlUrl_.toString()),
             TVEKFailure::Unreachable);
    const QByteArray wsdl = Fetch(wsdlUrl_, nullptr, QString());
    QXmlStreamReader r(wsdl);
    QString location;
    // The first SOAP address with a location wins and the rest of the document is not read. A
    // parse error also ends the loop, because atEnd is then true.
    while (!r.atEnd() && location.isEmpty()) {
        r.readNext();
        if (r.isStartElement() && r.name() == QStringLiteral("address") && r.namespaceUri() == kWsdlSoapNs)
            location = r.attributes().value(QStringLiteral("location")).toString().trimmed();
    }
    if (location.isEmpty()) {
        if (r.hasError())
            Fail(QStringLiteral("The web service description is not readable XML: %1.").arg(r.errorString()));
        Fail(QStringLiteral("The web service description names no SOAP address."));
    }
    // A relative location is completed from the description's own address: "/soap" becomes that
    // path on the same host. An absolute one is taken as it is.
    const QUrl url = wsdlUrl_.resolved(QUrl(location));
    if (!url.isValid() || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https")))
        Fail(QStringLiteral("The web service description names \"%1\", which is not an HTTP address.").arg(location));
    endpoint_ = url;
}

TVEKSoapClient::TReply TVEKSoapClient::Call(const QString &op, const QList<TArg> &args, const QStringList &outNames)
{
    // Comes first so that text XML cannot carry is refused before any request, even the one for
    // the description.
    const QByteArray request = BuildEnvelope(op, args);
    ResolveEndpoint();
    return ParseReply(op, Fetch(endpoint_, &request, op), outNames);
}

TVEKSoapClient::TReply TVEKSoapClient::ParseReply(const QString &op, const QByteArray &body,
                                                  const QStringList &outNames)
{
    QXmlStreamReader r(body);
    if (!ToBodyContent(r))
        Fail(QStringLiteral("The web service answered %1 with something that is not a SOAP envelope%2.")
                 .arg(op, r.hasError() ? QStringLiteral(" (%1)").arg(r.errorString()) : QString()));
    // Faults sent with status 500 have already been handled in Fetch; this one came with status
    // 200.
    if (r.name() == QStringLiteral("Fault") && r.namespaceUri() == kEnvNs)
        Fail(QStringLiteral("The web service call %1 failed: the service reported \"%2\".").arg(op, FaultText(body)),
             TVEKFailure::Fault, FaultText(body));
    // A call of GetRemoteFile must be answered by GetRemoteFileResponse. Only the local name is
    // compared, not the namespace.
    if (r.name() != op + QStringLiteral("Response"))
        Fail(QStringLiteral("The web service answered %1 with <%2>.").arg(op, r.name().toString()));

    TReply reply;
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        // Parts must be plain text: an element inside one sets the reader's error, which ends the
        // loop and is reported below.
        const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        if (r.hasError())
            break;
        // If a name occurs twice, the later text replaces the earlier.
        reply.insert(name, text);
    }
    // The rest of the document must be well-formed too: a cut reply is no reply.
    while (!r.hasError() && !r.atEnd())
        r.readNext();
    if (r.hasError())
        Fail(QStringLiteral("The web service answered %1 with malformed XML: %2.").arg(op, r.errorString()));
    // Only presence is required. An empty part passes here, and the conversion that follows
    // decides whether it will do.
    for (const QString &name : outNames)
        if (!reply.contains(name))
            Fail(QStringLiteral("The web service answered %1 without %2.").arg(op, name));
    return reply;
}

int TVEKSoapClient::GetRemoteFile(const QString &AFileName, int AStartPostion, int &AReadLength,
                                  QByteArray &ATByteDynArray)
{
    const QString op = QStringLiteral("GetRemoteFile");
    const TReply r = Call(op, {Str(QStringLiteral("AFileName"), AFileName), Int(QStringLiteral("AStartPostion"), AStartPostion)},
                          {kReturn, QStringLiteral("AReadLength"), QStringLiteral("ATByteDynArray")});
    const int total = ToInt(r, op, kReturn);
    const int length = ToInt(r, op, QStringLiteral("AReadLength"));
    QByteArray bytes = ToBytes(r, op, QStringLiteral("ATByteDynArray"));
    // AReadLength is the service's own number, separate from the size of the decoded array. Both
    // are assigned only after all three parts have been converted.
    AReadLength = length;
    ATByteDynArray = std::move(bytes);
    return total;
}

int TVEKSoapClient::GetDataSetBySql(const QString &Sql, TDataPacket &DataSet)
{
    const QString op = QStringLiteral("GetDataSetBySql");
    const TReply r = Call(op, {Str(QStringLiteral("Sql"), Sql)}, {kReturn, QStringLiteral("DataSet")});
    const int status = ToInt(r, op, kReturn);
    const QString packetText = r.value(QStringLiteral("DataSet"));
    TDataPacket packet;
    QString error;
    // Blank text is accepted as an empty packet; anything else must decode. The status does not
    // affect this, so DataSet is replaced whatever number the service returns.
    if (!packetText.trimmed().isEmpty() && !TDataPacket::Decode(packetText.toUtf8(), packet, &error))
        Fail(QStringLiteral("The web service answered %1 with a malformed data packet: %2.").arg(op, error));
    DataSet = std::move(packet);
    return status;
}

int TVEKSoapClient::Simulation_Sirq_New(const QByteArray &PubRecord, const QByteArray &ManifoldRecordArray,
                                        QByteArray &ResRecordArray, QByteArray &PubResRecord)
{
    const QString op = QStringLiteral("Simulation_Sirq_New");
    const TReply r = Call(op, {Bytes(QStringLiteral("PubRecord"), PubRecord),
                               Bytes(QStringLiteral("ManifoldRecordArray"), ManifoldRecordArray)},
                          {kReturn, QStringLiteral("ResRecordArray"), QStringLiteral("PubResRecord")});
    const int result = ToInt(r, op, kReturn);
    // Both arrays are decoded before either is assigned. If the second is not base64, the caller
    // keeps both old values rather than one new and one old.
    QByteArray res = ToBytes(r, op, QStringLiteral("ResRecordArray"));
    QByteArray pub = ToBytes(r, op, QStringLiteral("PubResRecord"));
    ResRecordArray = std::move(res);
    PubResRecord = std::move(pub);
    return result;
}

int TVEKSoapClient::Simulation_Sirq_New2(const QByteArray &PubRecord, const QByteArray &BranchCharaRecordByteArray,
                                         QByteArray &ResRecordArray, QByteArray &PubResRecord)
{
    const QString op = QStringLiteral("Simulation_Sirq_New2");
    // Element names are part of the protocol. This operation calls its second argument differently
    // from Simulation_Sirq_New, so the two cannot share one argument list.
    const TReply r = Call(op, {Bytes(QStringLiteral("PubRecord"), PubRecord),
                               Bytes(QStringLiteral("BranchCharaRecordByteArray"), BranchCharaRecordByteArray)},
                          {kReturn, QStringLiteral("ResRecordArray"), QStringLiteral("PubResRecord")});
    const int result = ToInt(r, op, kReturn);
    QByteArray res = ToBytes(r, op, QStringLiteral("ResRecordArray"));
    QByteArray pub = ToBytes(r, op, QStringLiteral("PubResRecord"));
    ResRecordArray = std::move(res);
    PubResRecord = std::move(pub);
    return result;
}

int TVEKSoapClient::Calc_ShockAbsorber(QByteArray &ShockAbsParmByteArray)
{
    const QString op = QStringLiteral("Calc_ShockAbsorber");
    const QString name = QStringLiteral("ShockAbsParmByteArray");
    // One name serves both ways: the array is sent under it and the answer's array is read back
    // from it.
    const TReply r = Call(op, {Bytes(name, ShockAbsParmByteArray)}, {kReturn, name});
    const int result = ToInt(r, op, kReturn);
    // Overwrites the caller's input only after the answer has been decoded; after a throw the
    // input is intact and can be sent again.
    ShockAbsParmByteArray = ToBytes(r, op, name);
    return result;
}

int TVEKSoapClient::Calc_ShockAbsorber2(QByteArray &ShockAbsParmByteArray)
{
    const QString op = QStringLiteral("Calc_ShockAbsorber2");
    const QString name = QStringLiteral("ShockAbsParmByteArray");
    const TReply r = Call(op, {Bytes(name, ShockAbsParmByteArray)}, {kReturn, name});
    const int result = ToInt(r, op, kReturn);
    // As in Calc_ShockAbsorber, the input is replaced last.
    ShockAbsParmByteArray = ToBytes(r, op, name);
    return result;
}

// Shared by the eight calculations below, which differ only in the operation name. That name goes
// into the request, the SOAPAction header and the expected response element.
int TVEKSoapClient::ExecCalc(const char *opName, const QByteArray &input, QByteArray &result)
{
    const QString op = QString::fromLatin1(opName);
    const QString out = QStringLiteral("ResultRecordByteArray");
    const TReply r = Call(op, {Bytes(QStringLiteral("InputRecByteArray"), input)}, {kReturn, out});
    const int code = ToInt(r, op, kReturn);
    result = ToBytes(r, op, out);
    return code;
}

// The literals are the names the service knows, so a misspelt one compiles and shows only as a
// failed call.
int TVEKSoapClient::ExecChrstCalc(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalc", in, out); }
int TVEKSoapClient::ExecChrstCalc1(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalc1", in, out); }
int TVEKSoapClient::ExecChrstCalc2(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalc2", in, out); }
int TVEKSoapClient::ExecChrstCalcSim2(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalcSim2", in, out); }
int TVEKSoapClient::ExecChrstCalcAddValve(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalcAddValve", in, out); }
int TVEKSoapClient::ExecChrstCalcFit(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalcFit", in, out); }
int TVEKSoapClient::ExecChrstCalcPip(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalcPip", in, out); }
int TVEKSoapClient::ExecChrstCalcMat(const QByteArray &in, QByteArray &out) { return ExecCalc("ExecChrstCalcMat", in, out); }

bool TVEKSoapClient::DeleteCaclFile(const QString &CaclFileName)
{
    const QString op = QStringLiteral("DeleteCaclFile");
    const TReply r = Call(op, {Str(QStringLiteral("CaclFileName"), CaclFileName)}, {kReturn});
    // False is the service's own answer; a call that failed throws instead.
    return ToBool(r, op, kReturn);
}

bool TVEKSoapClient::ComPressDataBase()
{
    const QString op = QStringLiteral("ComPressDataBase");
    // Without arguments the operation element is sent empty; the answer must still hold the return
    // part.
    const TReply r = Call(op, {}, {kReturn});
    return ToBool(r, op, kReturn);
}
