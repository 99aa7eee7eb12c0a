/*
 * Checks two layers of the service access: the XML form of a data packet, encoded and decoded in
 * memory, and the SOAP client, driven against a test service. A client reads the service
 * description at its first call and then sends the operation; the answer comes back as a status
 * with out-parameters, or as an EVEKServiceError. The test service has switches for faults and
 * keeps a record of the calls that arrived. Timeout, reply limit, wait hook and message provider
 * are set through free functions and outlive a client, so the tests put them back.
 */
#include "TestSupport.h"
#include "TestVEKService.h"
#include "UDataPacket.h"
#include "UMessageText.h"
#include "UServiceFailure.h"
#include "UXMLLan.h"
#include "VEKWebService_qpwIntf.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// ------------------------------------------------------------ data packet

TEST(DataPacket, RoundTripKeepsTypesNullsBytesAndAwkwardText)
{
    TDataPacket p;
    p.Fields = {{"ID", 'I'}, {"Bore", 'F'}, {"Name", 'S'}, {"Pic", 'B'}, {"On", 'L'}};
    // 2^40 does not fit 32 bits, and 0.1 + 0.2 is 0.30000000000000004, which fewer than 17 digits
    // would not restore. The byte array needs its explicit length of 3, because its first byte is
    // a zero that would end a C string.
    p.Rows.append({qlonglong(1) << 40, 0.1 + 0.2, QString::fromUtf8("Ø 40 <&> \"x\""), QByteArray("\0\1\xff", 3), true});
    p.Rows.append({QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    // XML 1.0 cannot hold the characters 1 and 2, not even as character references, so the packet
    // needs an escape of its own for them to survive the round trip.
    p.Rows.append({-7, -1e-300, QString("tab\there\x01\x02"), QByteArray(), false});
    p.Rows.append({0, 0.0, QString(""), QByteArray(""), false});

    TDataPacket back;
    QString error;
    ASSERT_TRUE(TDataPacket::Decode(p.Encode(), back, &error)) << error.toStdString();
    ASSERT_EQ(back.Fields.size(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(back.Fields[i].Name, p.Fields[i].Name);
        EXPECT_EQ(back.Fields[i].Type, p.Fields[i].Type);
    }
    ASSERT_EQ(back.Rows.size(), 4);
    EXPECT_EQ(back.Rows[0][0].toLongLong(), qlonglong(1) << 40);
    EXPECT_EQ(back.Rows[0][1].toDouble(), 0.1 + 0.2);  // exact: 17 digits
    EXPECT_EQ(back.Rows[0][2].toString(), QString::fromUtf8("Ø 40 <&> \"x\""));
    EXPECT_EQ(back.Rows[0][3].toByteArray(), QByteArray("\0\1\xff", 3));
    EXPECT_TRUE(back.Rows[0][4].toBool());
    for (const QVariant &v : back.Rows[1])
        EXPECT_FALSE(v.isValid());
    EXPECT_EQ(back.Rows[2][1].toDouble(), -1e-300);
    EXPECT_EQ(back.Rows[2][2].toString(), QString("tab\there\x01\x02"));
    EXPECT_FALSE(back.Rows[2][4].toBool());
    // An empty text is a value, not a null.
    EXPECT_TRUE(back.Rows[3][2].isValid());
    EXPECT_EQ(back.Rows[3][2].toString(), QString(""));
}

TEST(DataPacket, EmptyPacketRoundTrips)
{
    TDataPacket back;
    ASSERT_TRUE(TDataPacket::Decode(TDataPacket().Encode(), back));
    EXPECT_TRUE(back.IsEmpty());
    EXPECT_TRUE(back.Rows.isEmpty());
}

TEST(DataPacket, MalformedInputIsRefusedAndLeavesThePacketEmpty)
{
    // The head declares one integer column and stops inside the open ROWS element. A case adds its
    // rows and the closing tags: 1.5 is no integer, and two values are one too many for the single
    // column.
    const char *head = "<DATAPACKET Version=\"1\"><FIELDS><FIELD Name=\"A\" Type=\"I\"/></FIELDS><ROWS>";
    const struct {
        const char *what;
        QByteArray xml;
    } cases[] = {
        {"not XML", "garbage"},
        {"cut short", QByteArray(head) + "<ROW><V>1</V></ROW>"},
        {"other root", "<PACKET/>"},
        {"bad integer", QByteArray(head) + "<ROW><V>1.5</V></ROW></ROWS></DATAPACKET>"},
        {"too many values", QByteArray(head) + "<ROW><V>1</V><V>2</V></ROW></ROWS></DATAPACKET>"},
        {"too few values", QByteArray(head) + "<ROW></ROW></ROWS></DATAPACKET>"},
        {"unknown type", "<DATAPACKET><FIELDS><FIELD Name=\"A\" Type=\"Q\"/></FIELDS><ROWS/></DATAPACKET>"},
        {"nameless column", "<DATAPACKET><FIELDS><FIELD Type=\"I\"/></FIELDS><ROWS/></DATAPACKET>"},
        {"no rows element", "<DATAPACKET><FIELDS/></DATAPACKET>"},
        {"bad base64", "<DATAPACKET><FIELDS><FIELD Name=\"B\" Type=\"B\"/></FIELDS><ROWS><ROW><V>*</V></ROW></ROWS></DATAPACKET>"},
        {"bad Boolean", "<DATAPACKET><FIELDS><FIELD Name=\"B\" Type=\"L\"/></FIELDS><ROWS><ROW><V>yes</V></ROW></ROWS></DATAPACKET>"},
        {"trailing element", QByteArray(head) + "</ROWS></DATAPACKET><X/>"},
    };
    for (const auto &c : cases) {
        TDataPacket out;
        // The old column shows that Decode empties the packet on failure; a packet that started
        // empty would pass even if left untouched.
        out.Fields = {{"old", 'S'}};
        QString error;
        EXPECT_FALSE(TDataPacket::Decode(c.xml, out, &error)) << c.what;
        EXPECT_TRUE(out.IsEmpty()) << c.what;
        EXPECT_TRUE(out.Rows.isEmpty()) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
    }
}

// ------------------------------------------------------------ SOAP client

struct TimeoutGuard
{
    // The timeout is one setting for the whole program. The destructor puts back the default,
    // which also undoes later changes within a test, such as the 60000 ms of the cancel test, even
    // when an assertion leaves it early.
    explicit TimeoutGuard(int ms) { SetVEKServiceTimeoutMs(ms); }
    ~TimeoutGuard() { SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs); }
};

class SoapClient : public ::testing::Test
{
protected:
    // The order of the members matters: the client takes its address from the service, so the
    // service is built first and destroyed last. gtest builds the fixture anew for each test, so
    // the counters start afresh.
    TTestVEKService service;
    TimeoutGuard timeout{1500};
    std::unique_ptr<IVEKWebService_qpw> client = CreateVEKSoapClient(service.WsdlUrl(), TVEKProxySettings());
};

TEST_F(SoapClient, CatalogueQueryComesBackAsTypedRows)
{
    TDataPacket p;
    ASSERT_EQ(client->GetDataSetBySql("SELECT ModelID, ModelName FROM ModelMaster WHERE ModelID = 1", p), 0);
    ASSERT_EQ(p.Fields.size(), 2);
    EXPECT_EQ(p.Fields[0].Name, QString("ModelID"));
    EXPECT_EQ(p.Fields[0].Type, 'I');
    EXPECT_EQ(p.Fields[1].Type, 'S');
    ASSERT_EQ(p.Rows.size(), 1);
    EXPECT_EQ(p.Rows[0][0].toInt(), 1);
    EXPECT_FALSE(p.Rows[0][1].toString().isEmpty());
    // The description is read once; the service saw the operation by name.
    EXPECT_EQ(client->GetDataSetBySql("SELECT ModelID FROM ModelMaster", p), 0);
    EXPECT_EQ(p.Rows.size(), 10);
    EXPECT_EQ(service.DescriptionReads, 1);
    ASSERT_EQ(service.Calls.size(), 2);
    EXPECT_EQ(service.Calls[0].Op, QString("GetDataSetBySql"));
}

TEST_F(SoapClient, NonZeroStatusIsHandedBack)
{
    // A status from the service is a result, not an exception: 3 comes back unchanged and the old
    // column is gone. A thrown failure, in contrast, leaves the packet as it was.
    service.QueryStatus = 3;
    TDataPacket p;
    p.Fields = {{"old", 'S'}};
    EXPECT_EQ(client->GetDataSetBySql("SELECT 1", p), 3);
    EXPECT_TRUE(p.IsEmpty());
}

TEST_F(SoapClient, OperationsCarryParametersInOrderAndBytesExactly)
{
    // Byte i is i * 7 modulo 256, so i = 37 gives 259 - 256 = 3. As 7 and 256 share no factor, 256
    // neighbouring bytes hold each value once, zero included, and no value goes untested.
    QByteArray input(2770, '\0');
    for (int i = 0; i < input.size(); ++i)
        input[i] = char(i * 7);
    QString seenOp;
    // The handler compares what arrived with the input and answers 0 if equal, 9 if not. The
    // status thus checks the bytes on the way there, and the 165 bytes sent back check the return.
    service.CalcHandler = [&](const QString &op, const QByteArray &in, QByteArray &out) {
        seenOp = op;
        out = in.left(165);
        return in == input ? 0 : 9;
    };
    QByteArray result;
    EXPECT_EQ(client->ExecChrstCalcFit(input, result), 0);
    EXPECT_EQ(seenOp, QString("ExecChrstCalcFit"));
    EXPECT_EQ(result, input.left(165));

    // Results cut from different parameters reveal a swap: res must be def, the end of the
    // records, and pubRes the whole first argument. The status 30 is given for the exact operation
    // name, otherwise 0.
    service.SirqHandler = [](const QString &op, const QByteArray &pub, const QByteArray &recs, QByteArray &res,
                             QByteArray &pubRes) {
        res = recs.right(3);
        pubRes = pub;
        return op == "Simulation_Sirq_New2" ? 30 : 0;
    };
    QByteArray res, pubRes;
    EXPECT_EQ(client->Simulation_Sirq_New2("\1pub", "\1abcdef", res, pubRes), 30);
    EXPECT_EQ(res, QByteArray("def"));
    EXPECT_EQ(pubRes, QByteArray("\1pub"));
    const auto &call = service.Calls.last();
    EXPECT_EQ(call.Bytes("BranchCharaRecordByteArray"), QByteArray("\1abcdef"));

    QByteArray shock("\1xyz");
    EXPECT_EQ(client->Calc_ShockAbsorber(shock), 0);
    EXPECT_EQ(shock, QByteArray("\1xyz"));
    EXPECT_TRUE(client->ComPressDataBase());
}

TEST_F(SoapClient, RemoteFileIsServedInBlocks)
{
    QTemporaryDir dir;
    service.FileFolder = dir.path();
    QFile f(dir.filePath("t.dat.dat"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(1500, 'x'));
    f.close();
    int length = -1;
    QByteArray bytes;
    // Reading starts at offset 1024, so 1500 - 1024 = 476 bytes remain. The return value is the
    // size of the whole file, and the bytes carry a leading 1 before the data, 477 in total.
    EXPECT_EQ(client->GetRemoteFile("t.dat.dat", 1024, length, bytes), 1500);
    EXPECT_EQ(length, 476);
    EXPECT_EQ(bytes, QByteArray(1, '\1') + QByteArray(476, 'x'));
    service.DropPart = "AReadLength";
    try {
        client->GetRemoteFile("t.dat.dat", 0, length, bytes);
        ADD_FAILURE() << "a missing out-parameter went unnoticed";
    } catch (const EVEKServiceError &e) {
        EXPECT_NE(std::string(e.what()).find("without AReadLength"), std::string::npos) << e.what();
    }
    service.DropPart.clear();
    // The name is given without the last extension: t.dat removes t.dat.dat. A second try finds
    // nothing and returns false instead of throwing.
    EXPECT_TRUE(client->DeleteCaclFile("t.dat"));
    EXPECT_FALSE(QFile::exists(f.fileName()));
    EXPECT_FALSE(client->DeleteCaclFile("t.dat"));
}

// Every failure is an EVEKServiceError whose text says what went wrong, of
// the kind the user is told, noted for the screen that reports it; each kind
// has a message of its own in every language.
TEST_F(SoapClient, FailuresThrowWithAClearText)
{
    // An empty detail means that it is not checked. For the slow case it starts with 0.3, the
    // timeout of 300 ms in seconds.
    const struct {
        TTestVEKService::TFault fault;
        const char *text;
        TVEKFailure kind;
        const char *detail;
    } cases[] = {
        {TTestVEKService::TFault::Down, "GetDataSetBySql failed: Connection refused", TVEKFailure::Unreachable, ""},
        {TTestVEKService::TFault::Slow, "no answer within", TVEKFailure::Timeout, "0.3"},
        {TTestVEKService::TFault::Malformed, "not a SOAP envelope", TVEKFailure::Unreadable, ""},
        {TTestVEKService::TFault::Short, "incomplete", TVEKFailure::Unreadable, ""},
        {TTestVEKService::TFault::SoapFault, "Access violation in the service", TVEKFailure::Fault,
         "Access violation in the service"},
        {TTestVEKService::TFault::HttpError, "HTTP status 503", TVEKFailure::Fault, "HTTP 503"},
    };
    // This first call reads the description, so the faults below meet the query itself.
    TDataPacket warm;
    ASSERT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);
    SetVEKServiceTimeoutMs(300);
    service.SlowDelayMs = 1500;
    for (const auto &c : cases) {
        service.SetFault(c.fault);
        // Without clearing, the kind noted in the round before could satisfy the check of
        // LastVEKServiceFailure.
        ClearVEKServiceFailure();
        TDataPacket p;
        p.Fields = {{"old", 'S'}};
        try {
            client->GetDataSetBySql("SELECT 1", p);
            ADD_FAILURE() << "no error for fault " << int(c.fault);
        } catch (const EVEKServiceError &e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
            EXPECT_EQ(e.Kind(), c.kind) << e.what();
            if (*c.detail)
                EXPECT_TRUE(e.Detail().startsWith(QLatin1String(c.detail))) << e.Detail().toStdString();
        }
        EXPECT_EQ(LastVEKServiceFailure().Kind, c.kind) << int(c.fault);
        EXPECT_EQ(p.Fields.size(), 1) << "the out-parameter stays untouched";
    }
    // Back to normal: the same client works again.
    service.SetFault(TTestVEKService::TFault::None);
    EXPECT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);

    // The order counts: texts[2] below is the text for Fault, which has to quote the detail.
    const TVEKFailure kinds[] = {TVEKFailure::Unreachable, TVEKFailure::Timeout, TVEKFailure::Fault,
                                 TVEKFailure::Unreadable, TVEKFailure::Cancelled};
    for (const QString &language : kLanguages) {
        TXMLLan lan(QString(CRV_SOURCE_DIR) + "/data/Language/" + language + ".xml");
        // The provider refers to lan, which dies at the end of the round. The next round installs
        // a new one before asking for texts, and the empty provider after the loop removes the
        // last.
        SetMessageTextProvider([&](const QString &key) { return lan.GetMessageText(key); });
        QStringList texts;
        for (const TVEKFailure kind : kinds)
            texts << ServiceFailureText({kind, QStringLiteral("Disk full on the server")});
        for (const QString &t : texts) {
            // A key the language file lacks comes back as the key itself, so a text starting with
            // SRVMSG means a missing translation.
            EXPECT_FALSE(t.isEmpty() || t.startsWith(QLatin1String("SRVMSG"))) << language.toStdString();
            EXPECT_EQ(texts.count(t), 1) << language.toStdString() << ": " << t.toStdString();
        }
        EXPECT_TRUE(texts[2].contains(QLatin1String("Disk full on the server"))) << texts[2].toStdString();
        EXPECT_TRUE(ServiceFailureText({}).isEmpty());
    }
    SetMessageTextProvider({});
}

// Cancel of the progress window ends a wait for a slow answer as a failure
// of its own kind; the waiting window is told when the wait begins and ends.
TEST_F(SoapClient, CancelEndsTheWaitForASlowAnswer)
{
    TDataPacket warm;
    ASSERT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);
    // The timeout of 60 s and the answer after 20 s both lie beyond the 15 s checked below, so an
    // earlier end comes from the cancel.
    SetVEKServiceTimeoutMs(60000);
    service.SlowDelayMs = 20000;
    service.SetFault(TTestVEKService::TFault::Slow);
    QList<bool> waits;
    // The cancel is sent 50 ms after the wait begins, by a timer on the thread of the waiting
    // call. The wait therefore has to keep processing Qt events, or the timer would not fire.
    SetVEKServiceWaitHook([&](bool waiting) {
        waits << waiting;
        if (waiting)
            QTimer::singleShot(50, [] { CancelVEKServiceWait(); });
    });
    QElapsedTimer clock;
    clock.start();
    try {
        client->GetDataSetBySql("SELECT 1", warm);
        ADD_FAILURE() << "the wait was not cancelled";
    } catch (const EVEKServiceError &e) {
        EXPECT_EQ(e.Kind(), TVEKFailure::Cancelled) << e.what();
    }
    SetVEKServiceWaitHook({});
    EXPECT_EQ(waits, QList<bool>({true, false}));
    EXPECT_FALSE(VEKServiceWaiting());
    EXPECT_LT(clock.elapsed(), 15000);  // long before the answer would have come
    CancelVEKServiceWait();             // without a wait: nothing
    service.SetFault(TTestVEKService::TFault::None);
    // The cancel sent without a wait must not be remembered, or it would end this call.
    EXPECT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);
}

// Answers longer than the limit end the call early with the service error,
// whether the length header says so or only the bytes do.
TEST_F(SoapClient, OversizedAnswersAreRefusedEarly)
{
    SetVEKServiceTimeoutMs(15000);  // slow sanitized builds on a loaded machine
    TDataPacket warm;
    ASSERT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);
    // 1 << 20 is 1048576, the number the error text quotes. No guard restores this limit, so it is
    // reset after the loop, where 0 selects the default.
    SetVEKServiceMaxReplyBytes(1 << 20);
    QElapsedTimer clock;
    clock.start();
    for (const auto fault : {TTestVEKService::TFault::Oversized, TTestVEKService::TFault::Endless}) {
        service.SetFault(fault);
        TDataPacket p;
        try {
            client->GetDataSetBySql("SELECT 1", p);
            ADD_FAILURE() << "no error for fault " << int(fault);
        } catch (const EVEKServiceError &e) {
            EXPECT_NE(std::string(e.what()).find("longer than 1048576 bytes"), std::string::npos) << e.what();
            EXPECT_EQ(e.Kind(), TVEKFailure::Unreadable);
        }
    }
    SetVEKServiceMaxReplyBytes(0);
    EXPECT_EQ(VEKServiceMaxReplyBytes(), kDefaultVEKServiceMaxReplyBytes);
    // Both answers together may reach 2 * 16 MiB = 33554432 bytes, which leaves room for data
    // under way when the client ends the call.
    EXPECT_LT(service.HostileBytesSent, 2 * (16 << 20));
    EXPECT_LT(clock.elapsed(), 60000);  // bounded, with room for a loaded machine
    service.SetFault(TTestVEKService::TFault::None);
    EXPECT_EQ(client->GetDataSetBySql("SELECT 1", warm), 0);
}

// Text XML cannot carry is refused before anything is sent, never dropped
// or sent as a malformed request.
TEST_F(SoapClient, TextThatXmlCannotCarryIsRefused)
{
    const QString cases[] = {
        QString("a\x01b"),
        QString("x") + QChar(0xD800) + "y",          // lone high surrogate
        QString("x") + QChar(0xDC00),                // lone low surrogate
        QString("x") + QChar(0xFFFE),
    };
    for (const QString &text : cases) {
        TDataPacket p;
        try {
            client->GetDataSetBySql("SELECT '" + text + "'", p);
            ADD_FAILURE() << "sent: " << text.toStdString();
        } catch (const EVEKServiceError &e) {
            EXPECT_NE(std::string(e.what()).find("XML cannot carry"), std::string::npos) << e.what();
        }
    }
    EXPECT_EQ(service.Calls.size(), 0);
    // Tabs, line breaks and characters beyond the basic plane travel as they are.
    const QString fine = QString("a\tb\nc") + QString::fromUtf8("\xF0\x9F\x98\x80");
    TDataPacket p;
    // The last character of the text is a surrogate pair in a QString, so the check has to accept
    // a matched pair and still refuse either half alone. The service answers with the literal as
    // one row.
    ASSERT_EQ(client->GetDataSetBySql("SELECT '" + fine + "' AS T", p), 0);
    ASSERT_EQ(p.Rows.size(), 1);
    EXPECT_EQ(p.Rows[0][0].toString(), fine);
}

TEST(SoapClientSetup, DescriptionProblemsAndBadProxyPortAreClearErrors)
{
    // Each case needs a client of its own: one that has read the description keeps it and would
    // not meet the next description fault.
    TimeoutGuard timeout(1500);
    TTestVEKService service;
    TDataPacket p;
    // The client is created in the argument, outside the try, so creation has to succeed even with
    // a bad address or port; the error is expected from the first operation.
    auto expectError = [&](IVEKWebService_qpw &c, const char *text) {
        try {
            c.GetDataSetBySql("SELECT 1", p);
            ADD_FAILURE() << "no error, expected: " << text;
        } catch (const EVEKServiceError &e) {
            EXPECT_NE(std::string(e.what()).find(text), std::string::npos) << e.what();
        }
    };
    service.DescriptionWithoutAddress = true;
    expectError(*CreateVEKSoapClient(service.WsdlUrl(), {}), "names no SOAP address");
    service.DescriptionWithoutAddress = false;
    service.SetFault(TTestVEKService::TFault::Malformed, true);
    expectError(*CreateVEKSoapClient(service.WsdlUrl(), {}), "not readable XML");
    service.SetFault(TTestVEKService::TFault::None);
    expectError(*CreateVEKSoapClient(service.Location() + "nothing/here", {}), "HTTP status 404");
    expectError(*CreateVEKSoapClient("ftp://127.0.0.1/x", {}), "not an HTTP address");
    TVEKProxySettings proxy;
    proxy.UseProxy = 1;
    proxy.ProxyAddress = "127.0.0.1";
    // Digits followed by a letter: the port must be refused, not read as 80.
    proxy.ProxyPort = "80a";
    expectError(*CreateVEKSoapClient(service.WsdlUrl(), proxy), "proxy port");
    EXPECT_EQ(service.Calls.size(), 0);
}

TEST(SoapClientSetup, ProxyIsUsedWhenSwitchedOn)
{
    TimeoutGuard timeout(1500);
    TTestVEKService service;
    TTestVEKService proxyHost;  // answers whatever it is sent: the request reaches it
    TVEKProxySettings proxy;
    proxy.UseProxy = 1;
    proxy.ProxyAddress = "127.0.0.1";
    proxy.ProxyPort = QString::number(proxyHost.Port());
    proxy.UserLogin = 1;
    proxy.UserName = "u";
    proxy.UserPassword = "p";
    auto client = CreateVEKSoapClient(service.WsdlUrl(), proxy);
    TDataPacket p;
    EXPECT_EQ(client->GetDataSetBySql("SELECT 1", p), 0);
    // The counters tell where the request went: to the proxy host, although the client was given
    // the address of the other service.
    EXPECT_EQ(proxyHost.DescriptionReads, 1);
    EXPECT_EQ(service.DescriptionReads, 0);
}

}  // namespace
