#pragma once
// Records and small routines that every screen shares: circuit codes,
// catalogue queries, language-specific column names, calculation results,
// the selection context, SQL repairs, model-number templates, number texts,
// the program's message box and the busy cursor.
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>


// ---------------------------------------------------------------- records

// Text lines of files and reports.
using TStringArray = QStringList;

// The four component codes of one circuit.
struct TCircuitStructure
{
    QString CylinderCode;  // "C01".."C07", "C001".."C003"
    QString ValveCode;     // "V01".."V24"
    QString QuickCode;     // "K01".."K05"
    QString SpeedConCode;  // "S01".."S04" (S01: none)
};

// A catalogue query being built: one WHERE condition per entry of
// Conditions, joined with " AND " when the text is built.
struct TQryOutRec
{
    QString SelectText;    // up to and including the FROM table
    QStringList Conditions;
    QString OrderText;
};

// The language-specific column names of the catalogue: prefix + language.
struct TMutiLanFieldName
{
    QString Name1Field;
    QString Name2Field;
    QString Name3Field;
    QString CollisionNameField;
    QString MomentTitleField;
    QString MomentMemoField;
    QString TitleNameField;
    QString CommentField;
    QString StrPopDataField;
    QString CategoryNameField;
    QString SeriesNameField;
    QString UserNoteField;
};

// One entry of the circuit-code table. `Loaded` tells that the slot was
// filled; the screens reuse the same flag as `Used` to filter their grids.
struct TCirCyl
{
    QString CodeNumber;  // at most 255 characters
    union {
        bool Loaded = false;
        bool Used;
    };
    QString Name1;
    QString Name2;
    QString Name3;
};
using TCirSpeedConMode = TCirCyl;
using TCirQuickExh = TCirCyl;

struct TCirValve
{
    QString CodeNumber;
    union {
        bool Loaded = false;
        bool Used;
    };
    QString Name1;
    QString Name2;
};
using TCirReducedPressure = TCirValve;

// The circuit-code table, filled from the table CircMast in code order.
struct TCircuitPara
{
    std::array<TCirCyl, 11> Cylinders;                  // first 11 "C" codes
    std::array<TCirSpeedConMode, 8> SpeedControllers;   // first 8 "S" codes
    std::array<TCirQuickExh, 5> QuickExhausts;          // first 5 "K" codes
    std::array<TCirReducedPressure, 4> Regulators;      // first 4 "R" codes
    // Row r holds V(5r+1), V(5r+2), V(5r+3), V(21+r), V(5r+4), V(5r+5).
    std::array<std::array<TCirValve, 6>, 4> Valves;

    // The slot of valve number nn (1 to 24); false for any other number.
    static bool ValveSlot(int number, int &row, int &column);

    // Empties every entry.
    void Clear();
    // Puts one code into its slot (codes are passed in code order): the next
    // free entry of its kind, or for "Vnn" the slot of nn. False when the
    // code has no slot (unknown letter, kind full, valve number outside 1 to
    // 24 or not a number); the table is then unchanged. Valves and
    // regulators take no third name.
    bool AddCode(const QString &code, const QString &name1, const QString &name2,
                 const QString &name3 = QString());
};

// Calculation values and chosen models, saved and restored around
// simulation-driven sizing.
struct TCalcResultRec
{
    enum ValueIndex {
        RequiredBore, CylinderPortArea, ValveArea, PathArea, RequiredValveArea,
        RequiredControlArea, TubeBoreClass1, TubeBoreClass2, ControlAreaL, ControlAreaR,
        QuickExhaustArea, TubeArea,
    };
    std::array<double, 12> Values{};
    std::int32_t SelectValveID = 0;
    QString LOD_VALVE;
    QString LOD_MANIHOLD;
    QString LOD_SILENCER;
    std::int32_t SelectSilenserID = 0;
    std::int32_t SelectTubeID = 0;
    QString LOD_TUBE;
    std::int32_t SelectSPD_RID = 0;
    std::int32_t SelectSPD_LID = 0;
    QString LOD_SPDCONT_L;
    QString LOD_SPDCONT_R;
    std::int32_t SelectQuickID = 0;
    QString LOD_QUICK;
    QString SelectTubeDoutT;
    double SelectTubeDout = 0;
};

// One editable row of the characteristic editor.
struct TValueReadOnly
{
    QString Value;
    int ReadOnly = 0;  // 1: shown grey and not editable
};

// ------------------------------------------------------ selection context
// One copy for the whole program; each screen copies the controller's
// settings into the first four when it is set up.

extern int CurAreaProduct;             // 0 Asia, 1 Europe, 2 South America, 3 North America
extern QString CurAreaConnectionType;
extern QString CurLanguage;
extern QString CurDefaultLanguage;
extern QString CylinderModelTemplate;  // OLD_LOD_CYLINDER of the chosen cylinder
extern QString CylinderMountingText;   // REPLACE_SHIJT, put into the template
extern QString CylinderSeriesText;     // SelectCylSeries
extern QString SpconLBaseSql;
extern QString SpconRBaseSql;
extern QString DriveBaseSql;
extern QString SpeedControllerLSql;
extern QString SpeedControllerRSql;
extern QString QuickExhaustSql;
// The kind of work of the screen in use: 0 selection, 1 characteristic
// calculation, 2 shock absorber. The main window sets it before it makes a
// screen; the hosts of the shock absorber screen set 0.
extern std::uint8_t OperateMode;
// The program's operating mode as the design files name it.
enum TOperateType { otSelect, otCharac, otShock };
extern TOperateType OperateType;
// True after a screen's set-up, false while a design file is being opened.
extern bool FocusAllowed;
// Other names the screens use for the same variables.
extern QString &CurConnectionType;
extern QString &BracketCode;
extern std::uint8_t &ScreenMode;   // OperateMode, as the wizard names it
extern QString &CylinderSeriesCode;

// --------------------------------------------------------------- routines

// The catalogue's region column of CurAreaProduct ("ASIA", "EUROPE",
// "SOUTHAMERICA", "NORTHAMERICA"); any other region leaves field unchanged
// (the returning form answers an empty text).
void GetRegionField(QString &field);
QString GetRegionField();

// On which sides a speed controller is chosen: 0 none, 1 the L side,
// 2 the R side, 3 both.
int GetSpeedControlSides(const QString &cylinder, const QString &quick, const QString &speedCon);

// The text before the first "-"; the whole text when it holds none.
QString TextBeforeDash(const QString &text);

// The SQL text without the WHERE condition that starts at field (upper case),
// the whole text upper-cased; unchanged when there is no WHERE or no such
// condition.
QString RemoveSqlCondition(const QString &sql, const QString &field);

// Fills "[SHIJI]" with the mounting designation (before its "-", "TT" as "T",
// with "[]" appended) and "[STROKE]" with the stroke rounded to an integer
// (halves to even). A stroke text "[]" goes in unchanged, as does a text
// that is not a number.
QString FillModelTemplate(const QString &modelTemplate, const QString &mounting, const QString &stroke);
void FillModelTemplate(const QString &modelTemplate, const QString &mounting, const QString &stroke,
                       QString &result);

// The text upper-cased; with a decimal separator other than "." every comma
// between two digits becomes ".".
QString FixSqlDecimals(const QString &text);
// The part before WHERE upper-cased; from WHERE on every comma between two
// digits becomes "." (the rest keeps its letter case).
QString FixWhereDecimals(const QString &sql);
// Repairs a dataset's SQL or command text in place (FixWhereDecimals).
void FixDataSetDecimals(QString &commandText);

// The condition on TYPE_CONTROL for the circuit's speed-controller code and
// mode 0, 1 or 2.
QString TypeControlFilter(const TCircuitStructure &circuit, int mode);
// The right and left speed-controller fragments ("<type> and <position>")
// for the sides that carry a speed controller; empty for the others. The
// push flag is not used. A mode outside 0 to 2 gives the fragment that every
// mode allows.
void SpeedControllerFilters(const TCircuitStructure &circuit, int rightMode, int leftMode, bool push,
                            QString &rightFilter, QString &leftFilter);

// Mode 1: the part before the first separator (whole text when none);
// mode 2: the part after it (empty when none); other modes: empty.
QString SplitAtSeparator(const QString &text, int mode, const QString &separator);

// Writes every element as one line (CR LF after each), whole or not at all;
// false when the file cannot be written (an old file then stays).
bool SaveStringArray(const QString &fileName, const TStringArray &lines);

// The n-th field (from 1) of the trimmed text followed by one separator;
// empty for n below 1 or when there are fewer fields.
QString ListField(const QString &text, const QString &separator, int n);

// Message box kinds, buttons and results.
enum TMsgDlgType { mtWarning, mtError, mtInformation, mtConfirmation, mtCustom };
enum TMsgDlgBtn {
    mbYes, mbNo, mbOK, mbCancel, mbAbort, mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll, mbHelp,
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgButton(TMsgDlgBtn b) { return 1u << b; }
constexpr TMsgDlgButtons mbOKOnly = MsgButton(mbOK);
constexpr TMsgDlgButtons mbYesNo = MsgButton(mbYes) | MsgButton(mbNo);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgButton(mbCancel);
constexpr TMsgDlgButtons mbOKCancel = MsgButton(mbOK) | MsgButton(mbCancel);
enum TModalResult {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5,
    mrYes = 6, mrNo = 7, mrAll = 8, mrNoToAll = 9, mrYesToAll = 10, mrHelp = 11,
};

// The program's message box: a modal dialog of the kind with the buttons;
// when buttonCaptions is not empty the Yes, No, OK and Cancel buttons take
// its fields 1 to 4 (separator ";"; an empty field keeps the standard
// caption). Answers the modal result.
int LocalizedMessageDlg(const QString &msg, const QString &caption, TMsgDlgType type,
                        TMsgDlgButtons buttons, const QString &buttonCaptions);
// Headless runs: every message box goes to the hook instead (empty hook:
// dialogs are shown again).
using TMessageDlgHook = std::function<int(const QString &msg, const QString &caption, TMsgDlgType type,
                                          TMsgDlgButtons buttons)>;
void SetMessageDlgHook(TMessageDlgHook hook);

// True: the wait cursor; false: the normal arrow.
void SetBusyCursor(bool on);

// What needs widgets (the box, the cursor, the input guard of a wait) is
// plugged in by the widget library when it is linked; without it a box
// answers mrCancel, the cursor stays and a wait guards nothing.
struct TWidgetUi
{
    int (*MessageDlg)(const QString &msg, const QString &caption, TMsgDlgType type,
                      TMsgDlgButtons buttons, const QString &buttonCaptions) = nullptr;
    void (*BusyCursor)(bool on) = nullptr;
    std::shared_ptr<void> (*InputGuard)() = nullptr;
};
void SetWidgetUi(const TWidgetUi &ui);
// The input guard for a wait in an event loop, held until the answer goes.
std::shared_ptr<void> BeginInputGuard();

// The Windows language identifier of a language name; 0 for any other name.
int LanguageToLcid(const QString &language);

// The value with at most n decimals ("0.#..." mask, rounded first to n + 1
// decimals); when that reads back as 0, the "0.00E+" form. n = 0 or a value
// of 0: the general form.
QString FormatFloatOrExp(int n, double value);
// The same with "-" in place of the "0.00E+" form.
QString FormatFloatOrDash(int n, double value);
