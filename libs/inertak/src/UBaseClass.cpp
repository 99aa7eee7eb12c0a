/*
 * Holds one language's texts and the unit settings of a data folder. The constructor reads both at
 * once, while the unit manager waits for ConnectUnits, which needs the TDM; until then the
 * settings and button captions are kept here and are then copied into it.
 */
#include "UBaseClass.h"

#include "UDM.h"
#include "UIniFile.h"
#include "UUnitManage.h"
#include "UXMLLan.h"

#include <QStringList>

TBaseClass::TBaseClass(const QString &folder, const QString &language) : Language(language)
{
    const TIniFile ini(folder + QStringLiteral("System.ini"), false);
    // Only the value 1 gives freedom; a missing key counts as 1.
    UnitFreedom = ini.ReadInteger(QStringLiteral("System"), QStringLiteral("UnitFreedom"), 1) == 1;
    DefaultSchemeID = ini.ReadInteger(QStringLiteral("System"), QStringLiteral("DefaultSchemeID"), 0);
    XMLLan = std::make_unique<TXMLLan>(folder + QStringLiteral("Language/") + language + QStringLiteral(".xml"));
    XMLLan->LanguageName = language;
    // The library's message look-ups (MessageText) answer from this file.
    XMLLan->InstallMessageTexts();
    LoadTexts();
}

TBaseClass::~TBaseClass() = default;

QString TBaseClass::DefaultLanguage(const QString &folder)
{
    const TIniFile ini(folder + QStringLiteral("System.ini"), false);
    const QString name = ini.ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), QString());
    return name.isEmpty() ? QStringLiteral("English") : name;
}

void TBaseClass::ConnectUnits(const TDM *dm)
{
    UnitManage = std::make_unique<TUnitManage>(dm, 1033);
    UnitManage->UnitFreedom = UnitFreedom;
    UnitManage->DefaultSchemeID = DefaultSchemeID;
    UnitManage->ButtonCaptions = ButtonCaptions;
}

// The captions are joined in the order of the keys, so a caption's place in the string tells which
// it is. The constructor calls this before a unit manager exists, hence the test.
void TBaseClass::LoadTexts()
{
    QStringList texts;
    for (const char *key : {"MSGYES", "MSGNO", "MSGOK", "MSGCANCEL", "MSGSAVE", "MSGNOSAVE"})
        texts << XMLLan->GetMessageText(QLatin1String(key));
    ButtonCaptions = texts.join(QChar(';'));
    if (UnitManage)
        UnitManage->ButtonCaptions = ButtonCaptions;
}
