/*
 * Reads a language file into a tree of nodes and puts its texts on the program's forms, messages
 * and catalogue lists. Loading indexes the three sections by element name and, for forms, by item
 * name and tag, so that lookups are hash searches returning positions, with -1 for a miss. Forms
 * are localised in one of two ways, by the object names of their controls or by numeric tags; both
 * then give the controls their font, hint handler and help menu. A failed load leaves no document,
 * and the lookups answer with defaults. Problems are collected and warned of once per load.
 */
#include "UXMLLan.h"
#include "UComponentUnit.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QCheckBox>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolButton>
#include <QXmlStreamReader>
#include <algorithm>
#include <vector>

// ---------------------------------------------------------------------------
// The parsed file: elements and their non-blank text nodes, in file order.
// ---------------------------------------------------------------------------

struct TLanNode
{
    QString name;                    // empty for a text node
    QString text;                    // a text node's text; an element's text content
    QXmlStreamAttributes attributes;
    std::vector<TLanNode> nodes;     // child nodes in order
    // For a text, an element, a text and an element this holds 1 and 3. The hashes below store
    // positions in this list, not in nodes, and element() makes the second step.
    std::vector<int> elements;       // positions of the element children in nodes
    QHash<QString, int> elementByName;   // first element child of a name
    QHash<QString, int> itemByName;      // first item of an ItemName (forms section)
    QHash<QString, int> itemByTag;       // first item of a ParaId and ItemName

    const TLanNode &element(int i) const { return nodes[size_t(elements[size_t(i)])]; }
    int elementCount() const { return int(elements.size()); }
    QString attribute(const QString &n) const { return attributes.value(n).toString(); }
    bool hasAttribute(const QString &n) const { return attributes.hasAttribute(n); }
};

struct TLanDocument
{
    TLanNode root;
    // Forms, messages and catalogue, taken by their order in the file and not by name. They point
    // into root's nodes, so that vector must not grow or be reassigned once they are set.
    const TLanNode *sections[3] = {nullptr, nullptr, nullptr};
};

namespace {

// Parsing recurses once per level, so this bounds the stack a file can use. The root has depth 0.
constexpr int MaxDepth = 64;

// The language object that answers MessageText(), if any.
const TXMLLan *g_messageTexts = nullptr;

QString tagKey(const QString &tagText, const QString &itemName)
{
    // The separator keeps pairs apart that would otherwise run together, such as tag 1 with name
    // "2x" and tag 12 with name "x".
    return tagText + QChar('\n') + itemName;
}

// Called with the reader on a start tag and returns with it on the matching end tag, so the caller
// can go on with the next sibling. False means the reader holds an error.
bool parseElement(QXmlStreamReader &r, TLanNode &node, int depth)
{
    if (depth > MaxDepth) {
        r.raiseError(QStringLiteral("elements nested too deeply"));
        return false;
    }
    node.name = r.name().toString();
    node.attributes = r.attributes();
    QString pending;
    bool havePending = false;
    // The reader may deliver one run of text in several pieces, so they are gathered until the
    // next tag and stored as a single node. Runs of blanks between elements are dropped here,
    // which keeps them from counting as lines or grid cells later.
    auto flush = [&] {
        if (havePending && !pending.trimmed().isEmpty()) {
            TLanNode t;
            t.text = pending.trimmed();
            node.nodes.push_back(std::move(t));
        }
        pending.clear();
        havePending = false;
    };
    while (!r.atEnd()) {
        const auto token = r.readNext();
        if (token == QXmlStreamReader::StartElement) {
            flush();
            TLanNode child;
            if (!parseElement(r, child, depth + 1))
                return false;
            // Taken before the push, so the present size is the position the child is about to
            // get.
            node.elements.push_back(int(node.nodes.size()));
            node.nodes.push_back(std::move(child));
        } else if (token == QXmlStreamReader::Characters) {
            pending += r.text();
            havePending = true;
        } else if (token == QXmlStreamReader::EndElement) {
            flush();
            break;
        }
    }
    // A file that breaks off inside an element ends the loop too; the reader's error tells that
    // apart from a proper end tag.
    if (r.hasError())
        return false;
    // The first of equal names wins.
    for (int i = node.elementCount() - 1; i >= 0; --i)
        node.elementByName.insert(node.element(i).name, i);
    // The children are complete by now, so their texts cover the deeper levels. The trimmed pieces
    // join without a space: "Flow " before a child holding "rate" gives "Flowrate".
    QString content;
    for (const TLanNode &n : node.nodes)
        content += n.text;
    node.text = content.trimmed();
    return true;
}

void indexItems(TLanNode &form)
{
    // Runs backwards because insert overwrites: the first of several equal items is stored last
    // and wins.
    for (int i = form.elementCount() - 1; i >= 0; --i) {
        const TLanNode &item = form.element(i);
        if (!item.hasAttribute(QStringLiteral("ItemName")))
            continue;
        const QString name = item.attribute(QStringLiteral("ItemName"));
        form.itemByName.insert(name, i);
        if (item.hasAttribute(QStringLiteral("ParaId")))
            form.itemByTag.insert(tagKey(item.attribute(QStringLiteral("ParaId")), name), i);
    }
}

// Hint handler and help menu of one control.
class TControlHook : public QObject
{
public:
    // The hook is a child of its control and goes with it. Scroll areas get their mouse events on
    // the viewport, and an editable combo box gets them on its line edit, so those inner widgets
    // are watched as well.
    explicit TControlHook(QWidget *target) : QObject(target), m_target(target)
    {
        setObjectName(QStringLiteral("crvControlHook"));
        watch(target);
        if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
            watch(area->viewport());
        if (auto *combo = qobject_cast<QComboBox *>(target); combo && combo->lineEdit())
            watch(combo->lineEdit());
    }

    static TControlHook *of(QWidget *w)
    {
        // Reusing the hook keeps a form that is localised again from piling up event filters. The
        // object name identifies it, as the class has no meta-object of its own.
        if (auto *h = w->findChild<TControlHook *>(QStringLiteral("crvControlHook"),
                                                  Qt::FindDirectChildrenOnly))
            return h;
        return new TControlHook(w);
    }

    void setHint(const THintHandler &handler)
    {
        m_hint = handler;
        // Without tracking, moves arrive only while a button is held down, and the hint would not
        // follow the mouse.
        if (handler)
            for (QWidget *w : m_watched)
                if (w)
                    w->setMouseTracking(true);
    }
    void setMenu(QMenu *menu) { m_menu = menu; }

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::Enter:
            // The handler is given the control itself, even when the event came from its viewport
            // or line edit.
            if (m_hint && m_target)
                m_hint(m_target);
            break;
        case QEvent::MouseMove:
            // A move that a control with its own hint passed on to its
            // parent is that control's.
            if (m_hint && m_target && !hookedChildAt(static_cast<QMouseEvent *>(e)))
                m_hint(m_target);
            break;
        case QEvent::ContextMenu:
            if (m_menu) {
                // Using the event up keeps the control's own context menu, such as the edit menu
                // of a text field, from opening as well.
                m_menu->popup(static_cast<QContextMenuEvent *>(e)->globalPos());
                return true;
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool hookedChildAt(const QMouseEvent *e) const
    {
        // Goes through global coordinates because the event may belong to the viewport, whose
        // origin can differ from the target's. childAt finds the innermost widget, and the loop
        // climbs from there to the target, looking for a hook that has a hint.
        QWidget *child = m_target->childAt(m_target->mapFromGlobal(e->globalPosition().toPoint()));
        for (; child && child != m_target; child = child->parentWidget()) {
            const auto *h = child->findChild<TControlHook *>(QStringLiteral("crvControlHook"),
                                                            Qt::FindDirectChildrenOnly);
            if (h && h->m_hint)
                return true;
        }
        return false;
    }

    void watch(QWidget *w)
    {
        if (!w)
            return;
        w->installEventFilter(this);
        m_watched.append(w);
    }

    // Guarded pointers, here and below, become null when a widget or the menu is deleted first.
    QPointer<QWidget> m_target;
    QList<QPointer<QWidget>> m_watched;
    THintHandler m_hint;
    QPointer<QMenu> m_menu;
};

bool isTabSheet(const QWidget *w)
{
    // QTabWidget keeps its pages in an inner QStackedWidget, so a page's grandparent is the tab
    // widget.
    const auto *stack = qobject_cast<const QStackedWidget *>(w->parentWidget());
    return stack && qobject_cast<const QTabWidget *>(stack->parentWidget());
}

// A panel: a plain frame or plain container widget of the form.
bool isPanel(const QWidget *w)
{
    // Compares the exact class: QLabel and others derive from QFrame, and a cast would take them
    // for panels. Names starting with "qt_" are Qt's own inner widgets, such as viewports.
    const QMetaObject *mo = w->metaObject();
    if (mo != &QFrame::staticMetaObject && mo != &QWidget::staticMetaObject)
        return false;
    return !isTabSheet(w) && !IsFrameWidget(w) && !w->objectName().startsWith(QLatin1String("qt_"));
}

bool isMemo(const QWidget *w)
{
    return qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w);
}

// These memos take their content line by line from numbered items, see fillLines.
bool isListedMemo(const QWidget *w)
{
    static const QStringList names = {"mem2Welcome", "mem5Install", "mem6Install",
                                      "mem7Ok", "mem7Cancel", "Mem1Url"};
    return isMemo(w) && names.contains(w->objectName());
}

bool isChart(const QWidget *w)
{
    // Null when the program has registered no chart support; then nothing counts as a chart, and
    // the later calls through this pointer sit behind isChart.
    const TXMLLanControlKind *charts = XMLLanChartControls();
    return charts && charts->Is(w);
}

// Controls that take the form's hint handler.
bool takesHintHandler(const QWidget *w)
{
    return qobject_cast<const QLabel *>(w) || qobject_cast<const TSkinButton *>(w) || isPanel(w) ||
           qobject_cast<const QAbstractButton *>(w) || qobject_cast<const QGroupBox *>(w) ||
           isTabSheet(w) || isChart(w) ||
           qobject_cast<const QTableWidget *>(w);
}

// Further controls that take the language's font face.
bool takesFont(const QWidget *w)
{
    return isMemo(w) || qobject_cast<const QStackedWidget *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QLineEdit *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractItemView *>(w);
}

QString tagText(int tag) { return QString::number(tag); }

} // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

TXMLLan::TXMLLan(const QString &FileName) : m_fileName(FileName)
{
    load();
}

TXMLLan::~TXMLLan()
{
    // The installed providers capture this object, so they must go before it does. If another
    // language object was installed since, its providers stay.
    if (g_messageTexts == this) {
        g_messageTexts = nullptr;
        SetMessageTextProvider(nullptr);
        SetMsgButtonCaptionsProvider(nullptr);
    }
}

void TXMLLan::InstallMessageTexts()
{
    // The object installed last answers, and it must outlive its role or be destroyed through the
    // destructor above, which withdraws the providers.
    g_messageTexts = this;
    SetMessageTextProvider([this](const QString &key) { return GetMessageText(key); });
    SetMsgButtonCaptionsProvider([this] { return MsgButtonCaptions(); });
}

QString TXMLLan::MsgButtonCaptions() const
{
    QStringList texts;
    // The order is fixed as Yes, No, OK and Cancel, parted by semicolons. A missing text puts its
    // key in the place, so the positions do not shift.
    for (const char *key : {"MSGYES", "MSGNO", "MSGOK", "MSGCANCEL"})
        texts << GetMessageText(QLatin1String(key));
    return texts.join(QChar(';'));
}

void TXMLLan::SetLanguageFile(const QString &FileName)
{
    // The same name does not read the file again, even if its content has changed.
    if (FileName == m_fileName)
        return;
    m_fileName = FileName;
    load();
}

bool TXMLLan::IsLoaded() const { return m_doc != nullptr; }

void TXMLLan::report(const QString &problem) const
{
    // Lookups for the same missing text can come many times; the set lets each problem through
    // once until load() empties it.
    if (m_reported.contains(problem))
        return;
    m_reported.insert(problem);
    m_problems.append(problem);
    qWarning("%s", qPrintable(problem));
}

void TXMLLan::load()
{
    // The old document goes first, so a failed load leaves none rather than texts of the previous
    // language.
    m_doc.reset();
    m_loadError.clear();
    m_problems.clear();
    m_reported.clear();

    QFile file(m_fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        m_loadError = QStringLiteral("Language file %1 cannot be opened: %2")
                          .arg(m_fileName, file.errorString());
        report(m_loadError);
        return;
    }
    auto doc = std::make_unique<TLanDocument>();
    QXmlStreamReader r(&file);
    bool haveRoot = false;
    while (!r.atEnd() && !r.hasError()) {
        if (r.readNext() == QXmlStreamReader::StartElement) {
            // parseElement consumes everything up to the root's end tag, so a start tag seen here
            // a second time is a second root.
            if (haveRoot) {
                r.raiseError(QStringLiteral("more than one document element"));
                break;
            }
            haveRoot = parseElement(r, doc->root, 0);
        }
    }
    if (!r.hasError() && !haveRoot)
        r.raiseError(QStringLiteral("no document element"));
    if (r.hasError()) {
        m_loadError = QStringLiteral("Language file %1 is damaged (line %2, column %3): %4")
                          .arg(m_fileName)
                          .arg(r.lineNumber())
                          .arg(r.columnNumber())
                          .arg(r.errorString());
        report(m_loadError);
        return;
    }
    TLanNode &root = doc->root;
    // A file with fewer sections leaves the rest null, which the lookups check; the texts that are
    // there still work.
    for (int s = 0; s < 3 && s < root.elementCount(); ++s)
        doc->sections[s] = &root.element(s);
    if (root.elementCount() < 3)
        report(QStringLiteral("Language file %1 has %2 of its 3 sections")
                   .arg(m_fileName)
                   .arg(root.elementCount()));
    if (root.elementCount() > 0) {
        // Goes through nodes directly because element() gives const access and the indexes are yet
        // to be filled. This adds to the hashes but moves no node, so the section pointers stay
        // good.
        TLanNode &forms = root.nodes[size_t(root.elements[0])];
        for (int i = 0; i < forms.elementCount(); ++i)
            indexItems(forms.nodes[size_t(forms.elements[size_t(i)])]);
    }
    // Handed over only when parsed and indexed. The document itself stays where it is on the heap,
    // so its inner pointers survive the move.
    m_doc = std::move(doc);
    if (m_doc->sections[0]) {
        bool ok = false;
        // Checked once here, so that CharSet() can fall back to 1 without a word.
        m_doc->sections[0]->attribute(QStringLiteral("CharSet")).toInt(&ok);
        if (!ok)
            report(QStringLiteral("Language file %1: the forms section has no numeric CharSet; 1 is taken")
                       .arg(m_fileName));
    }
}

QString TXMLLan::FontName() const
{
    if (!m_doc || !m_doc->sections[0])
        return QString();
    return m_doc->sections[0]->attribute(QStringLiteral("FontName"));
}

int TXMLLan::CharSet() const
{
    if (!m_doc || !m_doc->sections[0])
        return 1;
    bool ok = false;
    const int v = m_doc->sections[0]->attribute(QStringLiteral("CharSet")).toInt(&ok);
    return ok ? v : 1;
}

// ---------------------------------------------------------------------------
// Lookups
// ---------------------------------------------------------------------------

int TXMLLan::FindSectionNode(const QString &Name, int Section) const
{
    if (!m_doc || Section < 0 || Section > 2 || !m_doc->sections[Section])
        return -1;
    return m_doc->sections[Section]->elementByName.value(Name, -1);
}

int TXMLLan::FindFormItem(int FormIndex, const QString &ItemName) const
{
    // Takes the -1 of a failed FindSectionNode as it is, so callers can chain the two lookups
    // without a test between them.
    if (FormIndex < 0 || !m_doc || !m_doc->sections[0] ||
        FormIndex >= m_doc->sections[0]->elementCount())
        return -1;
    return m_doc->sections[0]->element(FormIndex).itemByName.value(ItemName, -1);
}

QString TXMLLan::formItem(int formIndex, const QString &key, bool &found) const
{
    const int i = FindFormItem(formIndex, key);
    // Tells a missing item from one whose value is empty: an empty value is applied to the
    // control, a missing one leaves it alone.
    found = i >= 0;
    if (!found)
        return QString();
    return m_doc->sections[0]->element(formIndex).element(i).attribute(QStringLiteral("value"));
}

int TXMLLan::formItemCount(int formIndex) const
{
    // Checks nothing itself; call it only after formItem has found an item of the same form, which
    // proves the index good.
    return m_doc->sections[0]->element(formIndex).elementCount();
}

QString TXMLLan::GetFormText(const QString &FormName, const QString &ItemName) const
{
    bool found = false;
    return formItem(FindSectionNode(FormName, 0), ItemName, found);
}

QString TXMLLan::GetMessageText(const QString &Key) const
{
    const int i = FindSectionNode(Key, 1);
    // A missing message comes back as its key, so the user still sees something that can be
    // traced.
    if (i < 0) {
        if (m_doc)
            report(QStringLiteral("Language file %1 has no message text %2").arg(m_fileName, Key));
        return Key;
    }
    const TLanNode &msg = m_doc->sections[1]->element(i);
    QStringList lines;
    // Each child node, text or element, is one piece. Pieces are joined by a carriage return,
    // while "@@@" inside a piece becomes a full line break: "A@@@B" and "C" give A, CR LF, B, CR,
    // C.
    for (const TLanNode &n : msg.nodes)
        lines.append(n.text);
    QString text = lines.join(QChar('\r'));
    text.replace(QLatin1String("@@@"), QLatin1String("\r\n"));
    return text;
}

QString TXMLLan::GetCatalogText(const QString &Table, const QString &Key, const QString &Field) const
{
    const int t = FindSectionNode(Table, 2);
    if (t < 0) {
        if (m_doc)
            report(QStringLiteral("Language file %1 has no catalogue table %2").arg(m_fileName, Table));
        return QString();
    }
    const TLanNode &table = m_doc->sections[2]->element(t);
    // Entries are named by field and key run together: Field "Name" with Key "12" looks for
    // "Name12". A missing entry gives an empty text without a report, unlike a missing table.
    const int c = table.elementByName.value(Field + Key, -1);
    return c < 0 ? QString() : table.element(c).text;
}

bool TXMLLan::GetCatalogList(const QString &Table, const QString &Key, QStringList &List,
                             const QString &Field) const
{
    const int t = FindSectionNode(Table, 2);
    if (t < 0) {
        if (m_doc)
            report(QStringLiteral("Language file %1 has no catalogue table %2").arg(m_fileName, Table));
        return false;
    }
    const TLanNode &table = m_doc->sections[2]->element(t);
    const int c = table.elementByName.value(Field + Key, -1);
    if (c < 0)
        return false;
    // Cleared only once the entry is found, so on false the caller's list is untouched. An entry
    // without content gives true and an empty list.
    List.clear();
    for (const TLanNode &n : table.element(c).nodes)
        List.append(n.text);
    return true;
}

bool TXMLLan::FillGridTexts(const QString &FormName, const QString &Key, QTableWidget *Grid,
                            const QString &Prefix) const
{
    const int f = FindSectionNode(FormName, 0);
    if (f < 0 || !Grid)
        return false;
    const TLanNode &form = m_doc->sections[0]->element(f);
    const int l = form.elementByName.value(Prefix + Key, -1);
    if (l < 0)
        return false;
    const TLanNode &list = form.element(l);
    for (int i = 0; i < int(list.nodes.size()); ++i) {
        // The nodes run in pairs over columns 0 and 1, and row 0 is left as it is. Node 5 lands in
        // column 1 of row 3.
        const int col = i % 2;
        const int row = i / 2 + 1;
        // Texts beyond the grid are skipped; the grid is not enlarged for them.
        if (row >= Grid->rowCount() || col >= Grid->columnCount())
            continue;
        QTableWidgetItem *item = Grid->item(row, col);
        if (!item) {
            item = new QTableWidgetItem;
            // The table owns the item from here on.
            Grid->setItem(row, col, item);
        }
        item->setText(list.nodes[size_t(i)].text);
    }
    return true;
}

QString TXMLLan::TagGroupName(int Tag)
{
    // Groups are mostly named by their upper bound or their hundred: tag 45 belongs to
    // Component60, 150 to Component150, 1234 to Component1200 and 10020 to Component1000. Tags in
    // the gaps, such as 5000, have no group and give an empty name.
    int group = -1;
    if (Tag <= 29)
        group = 30;
    else if (Tag <= 59)
        group = 60;
    else if (Tag <= 89)
        group = 90;
    else if (Tag <= 119)
        group = 120;
    else if (Tag <= 199)
        group = 150;
    else if (Tag <= 1499)
        group = Tag / 100 * 100;
    else if (Tag >= 10000 && Tag <= 10499)
        group = 1000;
    else if (Tag >= 11000 && Tag <= 11499)
        group = 1100;
    return group < 0 ? QString() : QStringLiteral("Component") + QString::number(group);
}

int TXMLLan::FindTaggedItem(int GroupIndex, const QString &ItemName, const QString &TagText) const
{
    if (GroupIndex < 0 || !m_doc || !m_doc->sections[0] ||
        GroupIndex >= m_doc->sections[0]->elementCount())
        return -1;
    return m_doc->sections[0]->element(GroupIndex).itemByTag.value(tagKey(TagText, ItemName), -1);
}

QString TXMLLan::GetTaggedText(int Tag, const QString &ItemName) const
{
    const QString group = TagGroupName(Tag);
    if (group.isEmpty())
        return QString();
    const int g = FindSectionNode(group, 0);
    // The ParaId in the file is compared as text, so "045" would not match tag 45.
    const int i = FindTaggedItem(g, ItemName, tagText(Tag));
    if (i < 0)
        return QString();
    return m_doc->sections[0]->element(g).element(i).attribute(QStringLiteral("value"));
}

QString TXMLLan::GetCaptionText(const QString &Table, const QString &Key, int Tag,
                                const QString &Field) const
{
    // Tags start at 1; anything lower means the text has no tag and is looked up in the catalogue
    // by table and key.
    if (Tag < 1)
        return GetCatalogText(Table, Key, Field);
    return GetTaggedText(Tag, QStringLiteral("Caption"));
}

bool TXMLLan::HelpAvailable() const
{
    static const char *const editions[] = {"English", "Japanese", "Chinese", "German",
                                           "Italian", "Korean", "French", "Portuguese",
                                           "Spanish", "Russia"};
    // Editions 3 to 12 are tied to one language each and have help only in that one: edition 6
    // needs "German". Other editions have it whatever the language.
    if (Edition >= 3 && Edition <= 12)
        return LanguageName == QLatin1String(editions[Edition - 3]);
    return true;
}

// ---------------------------------------------------------------------------
// Localising forms
// ---------------------------------------------------------------------------

QString TXMLLan::formElementName(const QWidget *form) const
{
    const QString name = FormName(form);
    // Two forms take their texts from an element with another name; the rest use their own.
    if (name == QLatin1String("FrmPrintSave_Ver2"))
        return QStringLiteral("FrmPrintSave");
    if (name == QLatin1String("FrmCommFittings"))
        return QStringLiteral("FrmCommFittings_Ver2");
    return name;
}

void TXMLLan::applyFace(QWidget *w) const
{
    const QString face = FontName();
    if (face.isEmpty() || !w)
        return;
    QFont f = w->font();
    // A face merely inherited from the parent does not count as set. It is then set on the widget
    // itself, so a later change of the parent's font cannot replace it. Size and weight stay as
    // they were.
    if (f.family() == face && w->testAttribute(Qt::WA_SetFont))
        return;
    f.setFamily(face);
    w->setFont(f);
}

void TXMLLan::fillLines(QWidget *memo, int elementIndex, const QString &name)
{
    bool found = false;
    const QString count = formItem(elementIndex, name + QLatin1String(".Lines.Count"), found);
    if (!found)
        return;
    QStringList lines;
    // The count comes from the file, so it is held to the number of items the form has; a count of
    // 100000 in a form of 40 items makes 40 turns. Numbers without an item are left out and the
    // lines close up.
    const int n = std::min(StrToIntDef(count, 0), formItemCount(elementIndex));
    for (int i = 0; i < n; ++i) {
        bool have = false;
        const QString line =
            formItem(elementIndex, name + QStringLiteral(".Lines.Strings[%1]").arg(i), have);
        if (have)
            lines.append(line);
    }
    SetControlText(memo, lines.join(QChar('\n')));
}

void TXMLLan::applyFormComponent(QWidget *c, int formIndex, const THintHandler &hint)
{
    const QString name = c->objectName();
    // Shared by the lambdas below: it holds the outcome of the latest item() call and must be read
    // before the next one.
    bool found = false;
    auto item = [&](const QString &key) { return formItem(formIndex, key, found); };
    auto caption = [&](QWidget *w, const QString &key) {
        const QString v = item(key + QLatin1String(".Caption"));
        if (found)
            SetControlText(w, v);
    };
    auto hintText = [&](QWidget *w, const QString &key) {
        const QString v = item(key + QLatin1String(".Hint"));
        if (found)
            SetControlHint(w, v);
    };

    if (IsFrameWidget(c)) {
        applyFace(c);
        for (QWidget *inner : FormComponents(c)) {
            if (qobject_cast<QLabel *>(inner) || isPanel(inner)) {
                // The parts of a frame are looked up under both names, as in
                // "frame.label.Caption", and get their hint handler here.
                TControlHook::of(inner)->setHint(hint);
                const QString key = name + QChar('.') + inner->objectName();
                caption(inner, key);
                hintText(inner, key);
            } else if (isMemo(inner)) {
                applyFace(inner);
            }
        }
    } else if (isTabSheet(c)) {
        const QString v = item(name + QLatin1String(".Caption"));
        if (found) {
            // isTabSheet has already established both parents, so the cast cannot fail.
            auto *tabs = qobject_cast<QTabWidget *>(c->parentWidget()->parentWidget());
            tabs->setTabText(tabs->indexOf(c), v);
        }
    } else if (auto *combo = qobject_cast<QComboBox *>(c)) {
        // An editable box would otherwise complete what the user types from its list.
        if (combo->lineEdit())
            combo->setCompleter(nullptr);
        applyFace(combo);
        hintText(combo, name);
        const QString count = item(name + QLatin1String(".Items.Count"));
        if (found) {
            // Clearing and refilling would tell the form that the choice had changed, though only
            // the wording does.
            const QSignalBlocker block(combo);
            const int old = combo->currentIndex();
            const QString text = combo->currentText();
            combo->clear();
            const int n = std::min(StrToIntDef(count, 0), formItemCount(formIndex));
            for (int i = 0; i < n; ++i) {
                // This overwrites found, which has done its work for the count. An item without a
                // text is skipped, so the ones after it move up.
                const QString v = item(name + QStringLiteral(".Items[%1]").arg(i));
                if (found)
                    combo->addItem(v);
            }
            // An editable box gets back what stood in it, even if no entry matches. Others keep
            // their position, as the wording may differ: old position 4 in a list that now has 3
            // entries becomes -1, no choice.
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(old < combo->count() ? old : -1);
        }
    } else if (qobject_cast<QLabel *>(c) || qobject_cast<TSkinButton *>(c) || isPanel(c) ||
               qobject_cast<QAbstractButton *>(c) || qobject_cast<QGroupBox *>(c)) {
        caption(c, name);
        hintText(c, name);
    } else if (auto *grid = qobject_cast<QTableWidget *>(c)) {
        applyFace(grid);
        for (int col = 0; col < grid->columnCount(); ++col)
            for (int row = 0; row < grid->rowCount(); ++row) {
                // The key names the column first and the row second, the reverse of item(row,
                // col).
                const QString v = item(name + QStringLiteral(".Cells[%1,%2]").arg(col).arg(row));
                if (!found)
                    continue;
                QTableWidgetItem *cell = grid->item(row, col);
                if (!cell) {
                    cell = new QTableWidgetItem;
                    grid->setItem(row, col, cell);
                }
                cell->setText(v);
            }
        hintText(grid, name);
    } else if (isListedMemo(c)) {
        fillLines(c, formIndex, name);
    } else if (auto *view = qobject_cast<QTableView *>(c)) {
        // QTableWidget is a QTableView too, but the branch further up has taken it, so what
        // arrives here are views on a model, and only their column headings are set.
        if (QAbstractItemModel *model = view->model())
            for (int col = 0; col < model->columnCount(); ++col) {
                const QString v =
                    item(name + QStringLiteral(".Columns.Items[%1].Title.Caption").arg(col));
                if (found)
                    model->setHeaderData(col, Qt::Horizontal, v);
            }
    } else if (isChart(c)) {
        // The chart support asks for the texts it wants by suffix, and this callback answers from
        // the form's items under the chart's name.
        XMLLanChartControls()->ApplyTexts(c, [&](const char *suffix, bool &have) {
            const QString v = item(name + QLatin1String(suffix));
            have = found;
            return v;
        });
    }
}

void TXMLLan::ApplyFormTexts(QWidget *Form, QMenu *HelpMenu, const THintHandler &HintHandler)
{
    if (!Form)
        return;
    const QString element = formElementName(Form);
    const int formIndex = FindSectionNode(element, 0);
    // Goes on without texts: the lookups then find nothing and the controls keep their wording,
    // but font, hints and help menu are still set.
    if (formIndex < 0 && m_doc)
        report(QStringLiteral("Language file %1 has no texts for the form %2").arg(m_fileName, element));
    applyFace(Form);
    for (QWidget *c : FormComponents(Form)) {
        applyFormComponent(c, formIndex, HintHandler);
        PrepareComponent(c, Form, HelpMenu, HintHandler);
    }
}

void TXMLLan::applyTaggedComponent(QWidget *c, int tag, const QString &formName)
{
    Q_UNUSED(formName);
    const QString group = TagGroupName(tag);
    const int g = FindSectionNode(group, 0);
    if (g < 0) {
        if (m_doc)
            report(QStringLiteral("Language file %1 has no group %2 (Tag %3 of %4)")
                       .arg(m_fileName, group)
                       .arg(tag)
                       .arg(c->objectName()));
        return;
    }
    const QString t = tagText(tag);
    auto value = [&](const char *itemName, bool &found) {
        // In this scheme the tag and the item name find the text; the control's object name plays
        // no part, except for the listed memos.
        const int i = FindTaggedItem(g, QLatin1String(itemName), t);
        found = i >= 0;
        return found ? m_doc->sections[0]->element(g).element(i).attribute(QStringLiteral("value"))
                     : QString();
    };
    // showHint: 0 leave as is, 1 show when the hint is not empty.
    auto captionAndHint = [&](int showHint) {
        bool found = false;
        const QString cap = value("Caption", found);
        if (found)
            SetControlText(c, cap);
        const QString hint = value("Hint", found);
        if (found) {
            SetControlHint(c, hint);
            if (showHint && !hint.isEmpty())
                SetControlShowHint(c, true);
        }
    };

    // The kinds are tested in order and the first match decides. Skin buttons, push buttons,
    // labels and panels take their texts whatever the tag, while the three button kinds below have
    // a lower limit.
    if (qobject_cast<QLabel *>(c) || qobject_cast<TSkinButton *>(c) || isPanel(c) ||
        qobject_cast<QPushButton *>(c)) {
        captionAndHint(1);
    } else if (qobject_cast<QCheckBox *>(c)) {
        // Low tags leave the control's own wording alone: up to 20 for check boxes and tool
        // buttons, up to 10 for radio buttons, with sbReverse at tag 7 as the one exception.
        if (tag > 20)
            captionAndHint(0);
    } else if (qobject_cast<QRadioButton *>(c)) {
        if (tag > 10)
            captionAndHint(1);
    } else if (qobject_cast<QToolButton *>(c)) {
        if (tag > 20 || (tag == 7 && c->objectName() == QLatin1String("sbReverse")))
            captionAndHint(1);
    } else if (qobject_cast<QGroupBox *>(c)) {
        // The hint text is stored, but showing it is not switched on.
        captionAndHint(0);
    } else if (isListedMemo(c)) {
        // Here the lines are looked up by object name within the tag's group.
        fillLines(c, g, c->objectName());
    } else if (isMemo(c)) {
        bool found = false;
        const QString text = value("Caption", found);
        if (found)
            SetControlText(c, text);
    }
}

void TXMLLan::ApplyTaggedTexts(QWidget *Form, QMenu *HelpMenu, const THintHandler &HintHandler)
{
    if (!Form)
        return;
    const QString formName = FormName(Form);
    const bool highTagsOnly = formName == QLatin1String("FrmShockSelect") ||
                              formName == QLatin1String("FrmAbsConInput_Ver2") ||
                              formName == QLatin1String("FrmMomentCal_Ver2");
    applyFace(Form);
    const QList<QWidget *> components = FormComponents(Form);
    for (QWidget *c : components) {
        if (auto *combo = qobject_cast<QComboBox *>(c); combo && combo->lineEdit())
            combo->setCompleter(nullptr);
        int tag = GetTag(c);
        // On these three forms a tag other than 208 and below 900 is treated as none: 150 becomes
        // 0, while 208 and 950 still find their texts.
        if (highTagsOnly && tag != 208 && tag < 900)
            tag = 0;
        if (tag > 0)
            applyTaggedComponent(c, tag, formName);
    }
    // Covers untagged components too, so they get font, hint handler and help menu although their
    // wording stays.
    for (QWidget *c : components)
        PrepareComponent(c, Form, HelpMenu, HintHandler);
}

void TXMLLan::PrepareComponent(QWidget *Component, QWidget *Form, QMenu *HelpMenu,
                               const THintHandler &HintHandler)
{
    Q_UNUSED(Form);
    if (!Component)
        return;
    const bool help = HelpAvailable();
    if (help && HelpMenu && !HelpMenu->actions().isEmpty()) {
        // The menu's first entry is named like the help button of the main window. This repeats
        // for each component of a form with the same result.
        const QString text = GetFormText(QStringLiteral("FrmMainShell"), QStringLiteral("sbkHelp.Caption"));
        if (!text.isEmpty())
            HelpMenu->actions().first()->setText(text);
    }
    const bool hintControl = takesHintHandler(Component);
    const bool fontControl = hintControl || takesFont(Component);
    // Passing an empty handler takes away the one set before.
    if (hintControl)
        TControlHook::of(Component)->setHint(HintHandler);
    if (fontControl) {
        applyFace(Component);
        // Charts get the face a second time through their own support, besides the widget's font.
        if (isChart(Component) && !FontName().isEmpty())
            XMLLanChartControls()->ApplyFont(Component, FontName());
    }
    // Input fields and lists get the help menu as well, though most of them take no hint handler.
    if (help && fontControl)
        TControlHook::of(Component)->setMenu(HelpMenu);
}
