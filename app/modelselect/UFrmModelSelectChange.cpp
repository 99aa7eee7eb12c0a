// The result page's ways on: other silencers and flow-control devices with a
// new calculation, the hand-over to the shock-absorber screen inside the
// wizard, and the turn to the characteristic calculation.
#include "UFrmModelSelect.h"
#include "UFrmCalState.h"

#include "UCalcQuery.h"
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UCircuitRules.h"
#include "UClientDataSet.h"
#include "UCommonFunUnit.h"
#include "UComponentUnit.h"
#include "UFittingSelect.h"
#include "UFrmMainShell.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UModelSelectDump.h"
#include "UNumberText.h"
#include "UOtherModel_Ver2.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "FileEncrypt.h"
#include "UServiceFailure.h"

#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QLabel>
#include <QTimer>
#include <QLineEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>
#include <cstring>
#include <memory>

namespace {

// One catalogue row by id into a dataset of its own; false when it cannot
// be read or does not exist.
bool ReadRow(const char *table, int id, TClientDataSet &row)
{
    // The table name goes into the text, since SQL takes no parameter for an identifier, while the
    // id is bound as one. A missing GolbalCtrl or a query that does not open gives false and
    // leaves the caller's row as it was.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("select * from %1 where ID = ?").arg(QLatin1String(table)),
                                              {id}))
        return false;
    row.SetData(GolbalCtrl->QueryDataSet->Data());
    row.First();
    // A query for an unknown id opens well and returns nothing, so success is judged by the row
    // itself. Callers may read fields only after true.
    return !row.IsEmpty();
}

double Number(const TClientDataSet &row, const QString &column)
{
    return row.FieldByName(column).AsFloat();
}

// Values of catalogue rows go into the text as escaped literals.
QString Literal(const QString &value)
{
    // The dialog slots carry their query as one finished string with no parameter list beside it,
    // so each value has to stand in the text already quoted.
    return BindSqlParams(SqlParam(value)).Literal();
}

} // namespace

// ---------------------------------------------------------------------------
// The base queries of the speed controllers and the quick-exhaust valve
// ---------------------------------------------------------------------------

void TModelSelectEngine::BuildModelChangeQueries()
{
    // A disabled speed box counts as position 0, and a negative position is raised to 0 as well,
    // so the filters below get no negative number.
    const int left = isOn(cboSpeedLeft) ? std::max(0, SpeedPosition(false)) : 0;
    const int right = isOn(cboSpeedRight) ? std::max(0, SpeedPosition(true)) : 0;
    // The three texts start empty, and a part whose name is missing in the record leaves its text
    // empty. FillModelChangeSlots takes an empty text as a part without a list, so a text from an
    // earlier circuit must not survive here.
    SpconLBaseSql.clear();
    SpconRBaseSql.clear();
    DriveBaseSql.clear();
    const TWizRec &w = MyWizRec;
    QString rightFilter, leftFilter;
    // The right side comes before the left in this call, for the positions as well as for the two
    // filters it fills.
    SpeedControllerFilters(Circuit, right, left, w.PUSH_PULL != 0, rightFilter, leftFilter);
    auto base = [&](const QString &filter) {
        // Rows of the circuit's own code and of 'S05' both qualify. The brackets around the "or"
        // are needed because "and" binds more strongly in SQL; without them the side's filter
        // would apply to the 'S05' rows alone.
        return BindSqlParams(QStringLiteral("select * from M_Specon where (Id_Circuit=") +
                             SqlParam(Circuit.SpeedConCode) + QStringLiteral(" or Id_CIRCUIT='S05') and ") + filter)
            .Literal();
    };
    if (!w.LOD_SPDCONT_L.Get().isEmpty())
        SpconLBaseSql = base(leftFilter);
    if (!w.LOD_SPDCONT_R.Get().isEmpty())
        SpconRBaseSql = base(rightFilter);
    // The quick-exhaust codes work in pairs: K02 or K03 in the record opens both of these, and any
    // other code opens K04 and K05. With K03, for example, the rows of K02 are offered too.
    if (!w.LOD_QUICK.Get().isEmpty()) {
        const QString k = w.QUICK_CTG.Get();
        DriveBaseSql = QStringLiteral("select * from M_Specon where ") +
                       (k == QLatin1String("K02") || k == QLatin1String("K03")
                            ? QStringLiteral("(ID_CIRCUIT = 'K02' OR ID_CIRCUIT = 'K03')")
                            : QStringLiteral("(ID_CIRCUIT = 'K04' OR ID_CIRCUIT = 'K05')"));
    }
}

// ---------------------------------------------------------------------------
// Model changing
// ---------------------------------------------------------------------------

void TModelSelectEngine::FillModelChangeSlots(TFrmOtherModel_Ver2 &dialog, std::array<int, 3> &parts) const
{
    // Each slot gets the present id and name of a part plus the query for its alternatives, and
    // parts tells ApplyModelChange which part the slot stands for. The speed and quick-exhaust
    // slots build on the texts of BuildModelChangeQueries, so that method must have run for the
    // present circuit.
    const TWizRec &w = MyWizRec;
    // The simple screen offers the rows of every market region.
    const QString region = SimpleScreen ? QString() : QStringLiteral(" and ") + GetRegionField() + QStringLiteral(" = 1");
    // -1 marks a slot without a part. It stays there when a name, an area column or a catalogue
    // row is missing, and ApplyModelChange then passes over the slot.
    parts.fill(-1);
    for (TModelSlot &s : dialog.Slots)
        s = TModelSlot{};
    TClientDataSet row;
    // A part whose calculated row cannot be read offers no list.
    if (!w.LOD_SILENCER.Get().isEmpty() && ReadRow("M_SIL", w.CaclSelectSilenserID, row)) {
        // The slot shows the silencer chosen now, but the lower bound of the area comes from the
        // calculated one. Repeated changes therefore do not narrow the list: with a calculated
        // area of 10 and a later pick of 25, the next list still starts at 10.
        dialog.Slots[0] = {w.SelectSilenserID, w.LOD_SILENCER.Get(),
                           QStringLiteral("select ID,M_Name,TYPE_DIAMETER from M_SIL where TYPE_DIAMETER=") +
                               Literal(row.FieldByName(QStringLiteral("TYPE_DIAMETER")).AsString()) +
                               QStringLiteral(" and Diameter=") + SqlNumber(Number(row, QStringLiteral("DIAMETER"))) +
                               QStringLiteral(" and Area>=") + SqlNumber(Number(row, QStringLiteral("AREA"))) +
                               region + QStringLiteral(" order by Area")};
        parts[0] = pmSilencer;
    }
    const bool push = w.PUSH_PULL != 0;
    // The column that holds the effective area depends on the circuit codes and the direction of
    // motion. An empty name means that no column fits, and then neither speed controller gets a
    // list.
    const QString a = SpeedControllerAreaField(w.CYLINDER_CTG.Get(), w.QUICK_CTG.Get(), w.SPDCONT_CTG.Get(), push);
    const bool hasLeft = !w.LOD_SPDCONT_L.Get().isEmpty();
    const bool hasRight = !w.LOD_SPDCONT_R.Get().isEmpty();
    auto speedSlot = [&](int slot, bool left) {
        // The bound comes from the calculated controller of this side, as with the silencer. The
        // early return leaves both the slot and its part number untouched, so a half-filled slot
        // cannot appear.
        const QString baseSql = left ? SpconLBaseSql : SpconRBaseSql;
        if (a.isEmpty() || baseSql.isEmpty() ||
            !ReadRow("M_SPECON", left ? w.CaclSelectSPD_LID : w.CaclSelectSPD_RID, row))
            return;
        // The condition on ATTACH_RESTVALVE is dropped from the base query, so the choice is no
        // longer limited by it; the other conditions of the side stay.
        const QString b = RemoveSqlCondition(baseSql, QStringLiteral("ATTACH_RESTVALVE"));
        const double area = Number(row, a);
        const int position = left ? w.SPLOC_L : w.SPLOC_R;
        QString sql;
        // At position 1 the area alone bounds the list. At the other positions the alternative
        // must also have the same outlet type and outlet diameter as the calculated controller,
        // and the region condition applies. Both lists start with the smallest sufficient area.
        if (position == 1)
            sql = b + QStringLiteral(" and ") + a + QStringLiteral(">=") + SqlNumber(area) + QStringLiteral(" order by ") + a;
        else
            sql = b + QStringLiteral(" and TYPE_DIAMETER_OUT=") +
                  Literal(row.FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString()) +
                  QStringLiteral(" and DIAMETER_OUT=") + SqlNumber(Number(row, QStringLiteral("DIAMETER_OUT"))) +
                  QStringLiteral(" and ") + a + QStringLiteral(">=") + SqlNumber(area) + region +
                  QStringLiteral(" order by ") + a;
        dialog.Slots[size_t(slot)] = {left ? w.SelectSPD_LID : w.SelectSPD_RID,
                                      left ? w.LOD_SPDCONT_L.Get() : w.LOD_SPDCONT_R.Get(), sql};
        parts[size_t(slot)] = left ? pmSpeedConL : pmSpeedConR;
    };
    if (hasLeft)
        speedSlot(1, true);
    // A right controller without a left one moves up to slot 1; with both, it takes slot 2. The
    // slot number therefore does not tell the side, only the entry in parts does. What counts is
    // the left name in the record, not whether the left slot could be filled.
    if (hasRight)
        speedSlot(hasLeft ? 2 : 1, false);
    // The quick-exhaust valve uses slot 2 and an area column of its own. Its lower bound is read
    // from the valve selected now, unlike the silencer and the speed controllers, which are
    // measured against their calculated rows.
    const QString q = QuickExhaustAreaField(w.CYLINDER_CTG.Get(), w.QUICK_CTG.Get(), w.SPDCONT_CTG.Get(), push);
    if (!w.LOD_QUICK.Get().isEmpty() && !q.isEmpty() && !DriveBaseSql.isEmpty() &&
        ReadRow("M_SPECON", w.SelectQuickID, row)) {
        dialog.Slots[2] = {w.SelectQuickID, w.LOD_QUICK.Get(),
                           RemoveSqlCondition(DriveBaseSql, QStringLiteral("ATTACH_RESTVALVE")) +
                               QStringLiteral(" and TYPE_DIAMETER_OUT=") +
                               Literal(row.FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString()) +
                               QStringLiteral(" and DIAMETER_OUT=") +
                               SqlNumber(Number(row, QStringLiteral("DIAMETER_OUT"))) + QStringLiteral(" and ") + q +
                               QStringLiteral(">=") + SqlNumber(Number(row, q)) + region +
                               QStringLiteral(" order by ") + q};
        parts[2] = pmQuick;
    }
}

// Writes the id and name of each used slot into the wizard record and returns true when at least
// one id differs from the one before. The record is altered at once, so a caller that may have to
// go back must copy it beforehand. Confirming the dialog with the same models returns false and
// saves a calculation.
bool TModelSelectEngine::ApplyModelChange(const std::array<TModelSlot, 3> &chosen, const std::array<int, 3> &parts)
{
    TWizRec &w = MyWizRec;
    bool changed = false;
    for (size_t i = 0; i < 3; ++i) {
        const TModelSlot &s = chosen[i];
        switch (parts[i]) {
        case pmSilencer:
            // The comparison has to come before the assignment, and "changed ||" keeps a
            // difference found in an earlier slot.
            changed = changed || w.SelectSilenserID != s.ID;
            w.SelectSilenserID = s.ID;
            w.LOD_SILENCER.Set(s.Name);
            break;
        case pmSpeedConL:
            changed = changed || w.SelectSPD_LID != s.ID;
            w.SelectSPD_LID = s.ID;
            w.LOD_SPDCONT_L.Set(s.Name);
            break;
        case pmSpeedConR:
            changed = changed || w.SelectSPD_RID != s.ID;
            w.SelectSPD_RID = s.ID;
            w.LOD_SPDCONT_R.Set(s.Name);
            break;
        case pmQuick:
            changed = changed || w.SelectQuickID != s.ID;
            w.SelectQuickID = s.ID;
            w.LOD_QUICK.Set(s.Name);
            break;
        default:
            break;
        }
    }
    return changed;
}

// Runs the final calculation for the models already written into the record. Any code other than 0
// puts back the record, the result, the parameter set and both streams, so the page can go on
// showing the former case. The argument must be the record as it was before ApplyModelChange.
bool TModelSelectEngine::RecalculateChangedModels(const TWizRec &before)
{
    // What the page showed, to come back to when the new models do not
    // calculate.
    const TCylinderCalcResult resultBefore = CalcResult;
    const QStringList dumpBefore = CaseDump;
    // The bytes are kept, not the stream pointers, because the run may write new data into the
    // streams. A stream that does not exist yet gives an empty array.
    const QByteArray trendBefore = TrendStream ? TrendStream->data() : QByteArray();
    const QByteArray summaryBefore = SummaryStream ? SummaryStream->data() : QByteArray();
    const int r = RunFinalCalculation(true);
    // The trend file is removed before the code is looked at, so it goes after a failed run as
    // well as after a good one.
    if (GolbalCtrl)
        DeleteFileIfExists(GolbalCtrl->TrendFilePath(MyWizRec.WriteFileName.Get()));
    if (r != 0) {
        // Message 1 (the cylinder cannot start) is a failure like the others.
        if (r != 99) {
            // Codes 91 to 95 lead to the library's messages 1 to 5, so 93 shows number 3. Code 99
            // is passed over without a message, and the rest share the general failure message.
            if (r > 90 && r <= 95)
                ShowMessageKey(LibraryMessageKey(r - 90), mtWarning);
            else
                ShowRunFailure();
        }
        MyWizRec = before;
        CalcResult = resultBefore;
        CaseDump = dumpBefore;
        for (auto [stream, bytes] : {std::pair{TrendStream.get(), trendBefore}, std::pair{SummaryStream.get(), summaryBefore}})
            if (stream) {
                // Replacing the bytes does not move the read position, which may stand anywhere
                // after the failed run. The next reader needs it back at the start.
                stream->buffer() = bytes;
                stream->seek(0);
            }
        return false;
    }
    TWizRec &w = MyWizRec;
    // The fittings belong to the former models. They are cleared before the new selection, so that
    // an entry which SelectFittings does not fill cannot keep a fitting for a model that is gone.
    for (auto *t : {&w.JOINTL_SPECON, &w.JOINTR_SPECON, &w.JOINTL_QUICK, &w.JOINTR_QUICK, &w.JOINTL_SPECONID,
                    &w.JOINTR_SPECONID, &w.JOINTL_QUICKID, &w.JOINTR_QUICKID})
        t->Clear();
    SelectFittings(w);
    return true;
}

// Offers the alternatives and calculates again only when the dialog is confirmed and a model
// really differs. ApplyModelChange stands behind the "&&", so a cancelled dialog leaves the record
// alone.
void TModelSelectEngine::sbSilSelectClick()
{
    auto dialog = std::make_unique<TFrmOtherModel_Ver2>(Host);
    std::array<int, 3> parts{};
    FillModelChangeSlots(*dialog, parts);
    const TWizRec before = MyWizRec;
    if (dialog->Execute() && ApplyModelChange(dialog->Slots, parts)) {
        const TRunGuard guard(Host);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The page is disabled during the run, so no click can alter the record or start a second
        // calculation while this one uses it.
        setEnabled(false);
        RecalculateChangedModels(before);
        // The return value is not needed: after a failure the former record and results are back,
        // and the page is drawn from whichever set is valid.
        ShowResultPage(true);
        setEnabled(true);
        QApplication::restoreOverrideCursor();
    }
    // The dialog has Host as its Qt parent but is owned by the pointer here. Deleting it first
    // takes it off the parent's list, and it is gone before the page is refreshed.
    dialog.reset();
    nbMainSecondTopPageChanged();
}

// ---------------------------------------------------------------------------
// The shock-absorber screen inside the wizard
// ---------------------------------------------------------------------------

void TModelSelectEngine::EmbedShockScreen()
{
    // A screen that exists is kept with its contents, so the geometry and the new meaning of
    // Cancel are set up once for each screen.
    if (FrmShockSelect)
        return;
    // Both flags are set before the screen is constructed, so its constructor already finds the
    // embedded state.
    if (GolbalCtrl) {
        GolbalCtrl->ShockStandalone = false;
        GolbalCtrl->EmbeddedScreen = true;
    }
    auto *shock = new TFrmShockSelect(PanShockABS);
    shock->setGeometry(PanShockABS->rect());
    // Its Cancel becomes the way back with the chosen absorber.
    QObject::disconnect(shock->sbAbsCancel, &TSkinButton::clicked, shock, nullptr);
    // Host is the context of the connection, so Qt drops it when Host is destroyed and the
    // captured pointer is not called afterwards.
    QObject::connect(shock->sbAbsCancel, &TSkinButton::clicked, Host, [this] { CloseEmbeddedShock(); });
    shock->show();
}

// Collects the case for the absorber screen and hands it over if the screen exists. sbToShockClick
// therefore calls EmbedShockScreen first; the other way round, the conditions would be gathered
// without reaching a screen.
void TModelSelectEngine::FillShockConditions()
{
    const TWizRec &w = MyWizRec;
    ShockCondition = TShockConditionRec{};
    ShockCondition.CYLINDER_CTG = w.CYLINDER_CTG.Get();
    ShockCondition.PUSH_PULL = w.PUSH_PULL != 0;
    ShockCondition.SelectCylinderID = w.SelectCylinderID;
    ShockCondition.LOD_CYLINDER = w.LOD_CYLINDER.Get();
    ShockCondition.WEIGHT = w.WEIGHT;
    ShockCondition.PRESSUE = w.PRESSUE;
    ShockCondition.STROKE = w.STROKE;
    ShockCondition.ANGLE = w.ANGLE;
    // The impact speed is the one value taken from the result page instead of the record.
    // ClearResults sets that number to 0, so a calculated result has to be on show for a useful
    // speed.
    ShockCondition.ImpactSpeed = sbVelocityRes->CurNum;
    ShockCondition.CFT_STA = w.CFT_STA;
    ShockCondition.TEMPERRURE = w.TEMPERRURE;
    ShockCondition.POWER = w.POWER;
    ShockCondition.USE = w.USE;
    if (FrmShockSelect)
        FrmShockSelect->ReceiveShockConditions(ShockCondition);
}

// Prepares the absorber screen in a fixed order: create it, pass the conditions, set the cycle,
// and only then let it enter its selection. The page turns last, and only if there is something to
// choose from.
void TModelSelectEngine::sbToShockClick()
{
    const TRunGuard guard(Host);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setEnabled(false);
    auto progress = [this](int v) {
        pbToShock->setValue(v);
        pbToShock->show();
    };
    try {
        progress(10);
        EmbedShockScreen();
        progress(30);
        FillShockConditions();
        progress(40);
        if (TFrmShockSelect *shock = FrmShockSelect) {
            // The simple screen leaves the shock screen's own cycle.
            if (!SimpleScreen) {
                // The number behind the unit button and the text in the box are set together;
                // setting one alone would let the screen show a cycle other than the one it holds.
                shock->OperateCycle.Unit->CurNum = 10;
                SetControlText(shock->OperateCycle.Combo, QStringLiteral("10"));
            }
            shock->EnterShockFromHost();
            // An empty first cell means that no absorber was found, and the user then stays on the
            // result page.
            const QTableWidgetItem *first = shock->sgAbsResult->item(0, 0);
            if (first && !first->text().isEmpty())
                nbMain->setCurrentIndex(1);
        }
    } catch (...) {
        // An exception ends here, so the lines below run on both ways and the page does not stay
        // disabled under a wait cursor.
        ShowRunFailure();
    }
    pbToShock->hide();
    setEnabled(true);
    QApplication::restoreOverrideCursor();
}

// Takes the chosen absorber back into the record and the result page, then returns to the wizard's
// own page. It is called by the Cancel button of the embedded screen.
void TModelSelectEngine::CloseEmbeddedShock()
{
    TFrmShockSelect *shock = FrmShockSelect;
    if (!shock)
        return;
    // Qt reports -1 when no row is current, and the first row is taken then. In an empty table
    // even that row has no item, which leaves the model empty.
    const int row = shock->sgAbsResult->currentRow();
    const QTableWidgetItem *item = shock->sgAbsResult->item(std::max(0, row), 0);
    const QString model = item ? item->text() : QString();
    TWizRec &w = MyWizRec;
    if (!model.isEmpty()) {
        // The quantity is typed as text and may be a real number; it is rounded to a whole count,
        // so "2.0" becomes 2.
        double quantity = 0;
        TryStrToFloatTyped(shock->Quantity.Combo->currentText(), quantity);
        w.SHOCKABS_NUM = std::int32_t(std::lround(quantity));
        ediABSNum->setText(QString::number(w.SHOCKABS_NUM));
    }
    ediShockRes->setText(model);
    w.LOD_SHOCKABS.Set(model);
    if (!model.isEmpty()) {
        int id = 0;
        // ResultIds runs parallel to the rows of the table, so the id must be fetched with the
        // same corrected row as the name.
        TryStrToInt(shock->ResultIds.value(std::max(0, row)), id);
        w.SelectShockAbs = id;
    }
    if (TFrmMainShell *s = shell()) {
        const bool charac = IsCharacteristicMode();
        s->labMainSubTitle->setText(s->labMainTitle->text() + QLatin1Char('-') +
                                    (charac ? s->Label1 : s->Label2)->text() + QLatin1Char('-') +
                                    (charac ? s->skbCharaCal : s->skbModel)->Caption());
    }
    if (!IsCharacteristicMode())
        HighlightFlowStep(6);
    // The button gets the caption of the wizard's own cancel button and its picture again, ready
    // for the next visit.
    shock->sbAbsCancel->SetCaption(sbPipCancel->Caption());
    shock->sbAbsCancel->SetHavePicture(true);
    // The screen is only hidden, not destroyed, so its timer would go on firing behind the wizard
    // if it were not stopped.
    shock->Timer->stop();
    nbMain->setCurrentIndex(0);
    nbMainSecondTopPageChanged();
}

// ---------------------------------------------------------------------------
// To the characteristic calculation
// ---------------------------------------------------------------------------

void TModelSelectEngine::sbToChrstClick()
{
    // Only the answer No keeps the selection; any other return goes on.
    if (ShowMessageKey(QStringLiteral("MSG0059"), mtInformation, mbYesNo) == mrNo)
        return;
    SwitchToCharacteristicMode();
}

// Turns the finished selection into the inputs of a characteristic calculation, with the record
// itself kept. The widgets hidden and shown here are the ones ReadCase switches for mode 1, so a
// widget added to one list belongs in the other too.
void TModelSelectEngine::SwitchToCharacteristicMode()
{
    const TWizRec &w = MyWizRec;
    CylinderSeriesCode = w.SelectCylSeries.Get();
    ediManifold->setText(w.LOD_MANIHOLD.Get());
    CylinderModelTemplate = w.OLD_LOD_CYLINDER.Get();
    // The model inputs of the circuit, as a characteristic case has them.
    const CircuitRules::TCircuitInputs in =
        CircuitRules::InputsForCircuit(Circuit.CylinderCode, Circuit.SpeedConCode, Circuit.QuickCode);
    // A valve with a silencer area of its own needs no separate silencer, and the silencer input
    // is then switched off. Without GolbalCtrl this cannot be asked, and the input stays on.
    const bool ownSilencer = !GolbalCtrl || GolbalCtrl->GetValveSilencerArea(w.SelectValveID) == 0;
    // The boxes are switched before they are filled, because ShowCaseModels skips a disabled box.
    // In the other order, the models of boxes still disabled would be missing.
    for (auto [e, b, on] : {std::tuple{ediCylinder, sbCylinder, true}, std::tuple{ediSolenoid, sbSolenoid, true},
                            std::tuple{ediSilencer, sbSilencer, ownSilencer},
                            std::tuple{ediPipingR, sbPipingR, in.PipingRight},
                            std::tuple{ediPipingL, sbPipingL, in.PipingLeft}, std::tuple{ediQuick, sbQuick, in.Quick},
                            std::tuple{ediSpeedConR, sbSpeedConR, in.SpeedConRight},
                            std::tuple{ediSpeedConL, sbSpeedConL, in.SpeedConLeft}}) {
        setEnabledInput(e, on, !on);
        b->setEnabled(on);
    }
    if (isOn(ediCylinder)) {
        // The template marks the place of the stroke with "[]", and the stroke of the record goes
        // in there, for example "100" for a stroke of 100. The id is kept as the tag of the box.
        ediCylinder->setText(FillModelTemplate(CylinderModelTemplate, QStringLiteral("[]"), FloatToStr(w.STROKE)));
        SetTag(ediCylinder, w.SelectCylinderID);
    }
    ShowCaseModels(CylinderCaseOfWizRec(w));
    // 1 is the characteristic mode, the number OpenCharacteristicFile also uses. It is set before
    // the page is shown and its controls are arranged.
    ScreenMode = 1;
    showTopPage(pgConditions);
    panStorkeInput->hide();
    panCharInput->show();
    panJoinType->hide();
    cboApp1->hide();
    // The circuit is read again before CopyCircuitToConditionsPage, so the conditions page gets
    // the circuit now selected.
    ReadCircuitStructure(Circuit);
    ArrangeModeControls();
    CopyCircuitToConditionsPage();
    sbConSelectNext->hide();
    sbCalConNext->show();
    for (QWidget *x : {static_cast<QWidget *>(labTitleStrokeTime), static_cast<QWidget *>(cboStrokeTime),
                       static_cast<QWidget *>(sbStrokeTime), static_cast<QWidget *>(nbMainSecondBottom)})
        x->hide();
    if (GolbalCtrl && !GolbalCtrl->UnitFreedom)
        bindUnits();
    sbToChrst->hide();
    if (TFrmMainShell *s = shell())
        s->labMainSubTitle->setText(s->labMainTitle->text() + QLatin1Char('-') + s->Label1->text() +
                                    QLatin1Char('-') + s->skbCharaCal->Caption());
}
