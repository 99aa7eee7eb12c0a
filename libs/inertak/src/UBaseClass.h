#pragma once
// What the moment editor reads from the program folder: the settings of
// "System.ini", the language file and the unit tables. One set per loaded
// library, kept by the library and shared by every editor it creates.
#include <QString>
#include <memory>

class TDM;
class TUnitManage;
class TXMLLan;

class TBaseClass
{
public:
    // Reads "System.ini" and the language file of the folder; the unit
    // tables come later (ConnectUnits), once the database is open.
    TBaseClass(const QString &folder, const QString &language);
    virtual ~TBaseClass();

    QString Language;
    bool UnitFreedom = true;
    int DefaultSchemeID = 0;
    std::unique_ptr<TXMLLan> XMLLan;
    std::unique_ptr<TUnitManage> UnitManage;
    // Yes;No;OK;Cancel;Save;Don't save in the language.
    QString ButtonCaptions;

    void ConnectUnits(const TDM *dm);
    void LoadTexts();
    // The folder's [System] DefaultLanguage ("English" when unset).
    static QString DefaultLanguage(const QString &folder);
};
