#pragma once
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QMenu;
class QObject;
class QTableWidget;
class QWidget;

// The form's hint-line handler: called with the control under the mouse.
using THintHandler = std::function<void(QObject *Sender)>;

struct TLanDocument;

// Controls of a kind that the core of the language component does not know
// (charts). The program supplies them in UXMLLanChart.cpp; a library that
// compiles the core alone supplies its own XMLLanChartControls() answering
// nullptr and goes without.
struct TXMLLanControlKind
{
    bool (*Is)(const QWidget *control);
    // item(suffix, found): the form item of the control's name + suffix.
    void (*ApplyTexts)(QWidget *control,
                       const std::function<QString(const char *suffix, bool &found)> &item);
    void (*ApplyFont)(QWidget *control, const QString &face);
};
const TXMLLanControlKind *XMLLanChartControls();

// The language texts of one language file.
//
// The file: an XML document whose element holds three sections in this
// order: forms (attributes FontName and CharSet; one element per form with
// items ItemName/value, and "Component<n>" groups with ParaId/ItemName/value),
// messages (one element per key, its child nodes the lines, "@@@" a line
// break) and catalogue texts (one element per table, children named field +
// key). Names compare exactly.
//
// A file that is missing or not well-formed leaves the object without texts:
// IsLoaded() is false and LoadError() says why. A missing message key gives
// the key itself. Every missing file, key, table or group is reported once
// (Problems() and the Qt warning channel); nothing here throws.
//
// Qt controls stand for the form's controls as follows: label QLabel (also
// a panel that shows a caption), panel a plain QFrame, push/bitmap button
// QPushButton, check box QCheckBox, radio button QRadioButton, speed button
// QToolButton (TSpeedButtonEx), group box QGroupBox, combo box QComboBox,
// string and spreadsheet grid QTableWidget (grid row r, column c is
// item(r, c); row 0 is the fixed row), data grid another QTableView (column
// titles are the model's horizontal header), memo QPlainTextEdit, rich edit
// QTextEdit, tab sheet a page of a QTabWidget, chart QChartView, frame a
// widget with the property "IsFrame".
class TXMLLan
{
public:
    explicit TXMLLan(const QString &FileName);
    ~TXMLLan();
    TXMLLan(const TXMLLan &) = delete;
    TXMLLan &operator=(const TXMLLan &) = delete;

    int Edition = 0;
    QString LanguageName;

    void SetLanguageFile(const QString &FileName);
    QString FileName() const { return m_fileName; }
    bool IsLoaded() const;
    QString LoadError() const { return m_loadError; }
    // Missing files, keys, tables and groups met so far, one line each.
    QStringList Problems() const { return m_problems; }

    // The language's font face and Windows character set (1 when the file
    // names none).
    QString FontName() const;
    int CharSet() const;

    int FindSectionNode(const QString &Name, int Section) const;
    int FindFormItem(int FormIndex, const QString &ItemName) const;
    QString GetFormText(const QString &FormName, const QString &ItemName) const;
    QString GetMessageText(const QString &Key) const;
    QString GetCatalogText(const QString &Table, const QString &Key, const QString &Field) const;
    bool GetCatalogList(const QString &Table, const QString &Key, QStringList &List,
                        const QString &Field) const;
    bool FillGridTexts(const QString &FormName, const QString &Key, QTableWidget *Grid,
                       const QString &Prefix) const;
    static QString TagGroupName(int Tag);   // empty for a Tag that has no group
    int FindTaggedItem(int GroupIndex, const QString &ItemName, const QString &TagText) const;
    QString GetTaggedText(int Tag, const QString &ItemName) const;
    QString GetCaptionText(const QString &Table, const QString &Key, int Tag,
                           const QString &Field) const;

    void ApplyFormTexts(QWidget *Form, QMenu *HelpMenu, const THintHandler &HintHandler);
    void ApplyTaggedTexts(QWidget *Form, QMenu *HelpMenu, const THintHandler &HintHandler);
    void PrepareComponent(QWidget *Component, QWidget *Form, QMenu *HelpMenu,
                          const THintHandler &HintHandler);

    // Help is offered unless a one-language edition runs in another language.
    bool HelpAvailable() const;

    // Makes this object the program's source of message texts (MessageText)
    // and message-box button captions (MSGYES;MSGNO;MSGOK;MSGCANCEL); the
    // hook is cleared again when the object goes.
    void InstallMessageTexts();
    QString MsgButtonCaptions() const;

private:
    void load();
    void report(const QString &problem) const;
    QString formElementName(const QWidget *form) const;
    QString formItem(int formIndex, const QString &key, bool &found) const;
    // Items the form's element holds: no list it names can be longer.
    int formItemCount(int formIndex) const;
    void applyFace(QWidget *w) const;
    void applyFormComponent(QWidget *c, int formIndex, const THintHandler &hint);
    void applyTaggedComponent(QWidget *c, int tag, const QString &formName);
    void fillLines(QWidget *memo, int elementIndex, const QString &name);

    QString m_fileName;
    QString m_loadError;
    std::unique_ptr<TLanDocument> m_doc;
    mutable QStringList m_problems;
    mutable QSet<QString> m_reported;
};
