// Language files: the input is the readable XML; it is scrambled into a
// ".lng" file as delivered, rebuilt as the program does at start and read.
#include "FuzzSupport.h"
#include "FileEncrypt.h"
#include "UXMLLan.h"

#include <QStringList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes = fuzz::Bytes(data, size);
    EncryptBuffer(bytes);
    const QString lng = fuzz::WriteScratch(QStringLiteral("English.lng"), bytes);
    const QString xml = fuzz::Scratch() + QStringLiteral("English.xml");
    if (!DecryptFile(lng, xml))
        return 0;
    TXMLLan lan(xml);
    if (!lan.IsLoaded())
        return 0;
    lan.FontName();
    lan.CharSet();
    lan.GetFormText(QStringLiteral("FrmLanTest"), QStringLiteral("labTitle.Caption"));
    lan.GetFormText(QStringLiteral("FrmMainShell"), QStringLiteral("Caption"));
    lan.GetMessageText(QStringLiteral("MSG001"));
    lan.GetMessageText(QStringLiteral("ERRMSG003"));
    lan.GetCatalogText(QStringLiteral("M_CYLINDER"), QStringLiteral("1"), QStringLiteral("M_Name"));
    QStringList list;
    lan.GetCatalogList(QStringLiteral("M_CYLINDER"), QStringLiteral("1"), list, QStringLiteral("M_Name"));
    for (int tag = 0; tag < 8; ++tag)
        lan.GetTaggedText(tag, QStringLiteral("Caption"));
    lan.GetCaptionText(QStringLiteral("M_CYLINDER"), QStringLiteral("1"), 1, QStringLiteral("M_Name"));
    lan.MsgButtonCaptions();
    return 0;
}
