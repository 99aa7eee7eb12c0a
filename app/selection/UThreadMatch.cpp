/*
 * Exchanges the sized flow-control devices in MyWizRec for catalogue rows whose connections fit
 * the tube, the cylinder port or the valve port. The area of the present choice is read first and
 * becomes the lower limit; the candidate list is then queried again and searched in passes, and
 * the first hit is stored. The passes on a list share its filter and cursor, and the cursor
 * carries the hit from FirstMatch to the store call. Query texts, tube diameter and present ids
 * must therefore be set before the matching starts.
 */
#include "UThreadMatch.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UConnectionReselect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"

#include <cmath>
#include <functional>
#include <initializer_list>

namespace {

// Sizes are floating-point column values, so equality allows any difference below 1e-9.
bool Same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

bool OneOf(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

QString Text(const TClientDataSet &ds, const char *column)
{
    return ds.FieldByName(QLatin1String(column)).AsString().trimmed();
}

double Number(const TClientDataSet &ds, const char *column)
{
    return ds.FieldByName(QLatin1String(column)).AsFloat();
}

// The list's rows from its query; false when the query cannot run.
bool Requery(TClientDataSet &list, const QString &sql)
{
    GolbalCtrl->OpenQueryInto(sql, &list);
    return list.Active();
}

// The query ordered by the port-side size instead (everything from the word
// ORDER on replaced).
QString ByPortSize(const QString &sql)
{
    // The cut is made at the first occurrence of these letters in either case, so no column or
    // condition ahead of the sort clause may contain them. A text without them just gets the new
    // clause appended.
    const qsizetype order = sql.indexOf(QLatin1String("ORDER"), 0, Qt::CaseInsensitive);
    return (order < 0 ? sql : sql.left(order)).trimmed() + QStringLiteral(" ORDER BY DIAMETER_OUT ASC");
}

// The filter is cleared as well as the list closed, so the next search on the same list does not
// start with a leftover filter.
void EndList(TClientDataSet &list)
{
    list.SetFiltered(false);
    list.SetFilter(QString());
    list.Close();
}

// The first row under the filter that has the area and meets the test;
// false (the cursor past the end) when none does.
bool FirstMatch(TClientDataSet &list, const QString &filter, const QString &areaColumn, double minArea,
                const std::function<bool()> &test)
{
    // On a hit the filter and the cursor stay as they are, because the callers store the list's
    // current row. Rows are tried in query order, and an area equal to minArea is enough.
    list.SetFilter(filter);
    list.SetFiltered(true);
    for (list.First(); !list.Eof(); list.Next())
        if (Number(list, areaColumn.toLatin1().constData()) >= minArea && test())
            return true;
    return false;
}

// The area column's value of the catalogue row; false when it cannot be read.
bool ReadArea(const QString &column, int id, double &area)
{
    // The result arrives in GolbalCtrl's shared QueryDataSet, so whatever a caller was still
    // reading there must be copied out first.
    if (!OpenQuerySql(TSqlText{QStringLiteral("SELECT ") + column + QStringLiteral(" FROM M_SPECON WHERE ID=")
                                   + QString::number(id),
                               {}}))
        return false;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (ds.Eof())
        return false;
    area = ds.FieldByName(column).AsFloat();
    return true;
}

// M is not in this set; the passes for M ports use their own filters and sizes.
bool ThreadedPortType(const QString &type)
{
    return OneOf(type, {"NPT", "NPTF", "G", "RC"});
}

// Reads MyWizRec on each call, so the codes follow the present selection. A name other than cyl or
// quick yields the speed controller code.
QString Codes(const char *which)
{
    if (QLatin1String(which) == QLatin1String("cyl"))
        return MyWizRec.CYLINDER_CTG.Get();
    if (QLatin1String(which) == QLatin1String("quick"))
        return MyWizRec.QUICK_CTG.Get();
    return MyWizRec.SPDCONT_CTG.Get();
}

} // namespace

// The arguments cannot be swapped: R into RC fits, while RC into R does not, and neither does RC
// into RC.
bool ThreadFits(const QString &maleType, const QString &portType)
{
    if (maleType == portType && OneOf(portType, {"M", "NPT", "NPTF", "G"}))
        return true;
    return portType == QLatin1String("RC") && maleType == QLatin1String("R");
}

// Id, name and area are all read before the first write, so a column that cannot be read leaves
// this side's selection whole.
void StoreSpeedController(const TClientDataSet &list, bool left)
{
    const int id = list.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString name = list.FieldByName(QStringLiteral("M_Name")).AsString();
    const double area = SpeedControllerAreaValue(Codes("cyl"), Codes("quick"), Codes("spd"), MyWizRec.PUSH_PULL,
                                                 list);
    if (left) {
        MyWizRec.SelectSPD_LID = id;
        MyWizRec.LOD_SPDCONT_L.Set(name);
        CalcResultRec.Values[TCalcResultRec::ControlAreaL] = area;
    } else {
        MyWizRec.SelectSPD_RID = id;
        MyWizRec.LOD_SPDCONT_R.Set(name);
        CalcResultRec.Values[TCalcResultRec::ControlAreaR] = area;
    }
}

void StoreQuickExhaust(const TClientDataSet &list)
{
    MyWizRec.SelectQuickID = list.FieldByName(QStringLiteral("ID")).AsInteger();
    MyWizRec.LOD_QUICK.Set(list.FieldByName(QStringLiteral("M_Name")).AsString());
    CalcResultRec.Values[TCalcResultRec::QuickExhaustArea] =
        QuickExhaustAreaValue(Codes("cyl"), Codes("quick"), Codes("spd"), MyWizRec.PUSH_PULL, list);
}

// The location picks what must fit: 1 goes by the tube and the cylinder's join style, 0 by the
// cylinder port, 2 by the valve port. Another value runs no pass and returns false with the
// selection unchanged.
bool MatchSpeedControllerThreads(TClientDataSet &list, const QString &listSql, const QString &valveType,
                                 const QString &portType, bool left, int location, double portSize,
                                 double valveSize)
{
    if (!GolbalCtrl)
        return false;
    const QString column =
        SpeedControllerAreaField(Codes("cyl"), Codes("quick"), Codes("spd"), MyWizRec.PUSH_PULL);
    if (column.isEmpty())
        return false;
    bool stored = false;
    try {
        double minArea = 0;
        // The present controller sets the lower limit, so an exchange cannot reduce the flow area.
        // An id without a catalogue row ends the match before the list is opened.
        if (!ReadArea(column, left ? MyWizRec.SelectSPD_LID : MyWizRec.SelectSPD_RID, minArea))
            return false;
        if (!Requery(list, listSql))
            return true;
        const double tube = MyWizRec.SelectTubeDout;
        // Once a row is stored the later passes do nothing, so the order of the calls below is the
        // order of preference.
        auto pass = [&](const QString &filter, const std::function<bool()> &test) {
            if (stored || !FirstMatch(list, filter, column, minArea, test))
                return;
            StoreSpeedController(list, left);
            stored = true;
        };
        auto out = [&] { return Text(list, "TYPE_DIAMETER_OUT"); };
        auto outSize = [&] { return Number(list, "DIAMETER_OUT"); };
        auto inSize = [&] { return Number(list, "DIAMETER_IN"); };

        if (location == 1) {
            const QString join = LastSelectItem.CylJoinStyle;
            // First choice is type F on both ends, with both sizes equal to the tube's outer
            // diameter.
            pass(QStringLiteral("POSITION_NUM=1 and TYPE_DIAMETER_OUT='F' and TYPE_DIAMETER_IN='F'"),
                 [&] { return Same(outSize(), tube) && Same(inSize(), tube); });
            // This test does not look at the row: with one of these join styles the first M row of
            // sufficient area is taken, whatever its size.
            pass(QStringLiteral("POSITION_NUM=3 and TYPE_DIAMETER_OUT='M'"),
                 [&] { return OneOf(join, {"NPT", "NPTF", "RC", "G", "M"}); });
            pass(QStringLiteral("POSITION_NUM=3"), [&] { return out() == join && ThreadedPortType(join); });
        } else if (location == 0 || location == 2) {
            // From here on type and size describe the port the controller sits on: the cylinder
            // port for 0, the valve port for 2.
            const QString type = location == 0 ? portType : valveType;
            const double size = location == 0 ? portSize : valveSize;
            const QString join = location == 0 ? LastSelectItem.CylJoinStyle : LastSelectItem.SolJoinStyle;
            // The passes on POSITION_NUM 2 loosen step by step. The first wants tube size, port
            // size and a fitting thread; the second accepts type U at the same sizes for an NPT,
            // NPTF, G or RC port; the third keeps port size and thread but ignores the tube.
            pass(QStringLiteral("POSITION_NUM=2 and TYPE_DIAMETER_IN='F'"), [&] {
                return Same(inSize(), tube) && Same(outSize(), size) && ThreadFits(out(), type);
            });
            pass(QStringLiteral("POSITION_NUM=2 and TYPE_DIAMETER_IN='F' and TYPE_DIAMETER_OUT='U'"), [&] {
                return Same(outSize(), size) && Same(inSize(), tube) && OneOf(type, {"NPTF", "NPT", "G", "RC"});
            });
            pass(QStringLiteral("POSITION_NUM=2"), [&] { return Same(outSize(), size) && ThreadFits(out(), type); });
            if (!stored && type != QLatin1String("M")) {
                // Female-threaded controllers, the smallest port size first.
                list.SetFilter(QStringLiteral("POSITION_NUM=3"));
                // The filter is tried on the rows already loaded, so the second query is made only
                // when it leaves something to sort.
                list.SetFiltered(true);
                if (!list.IsEmpty()) {
                    if (!Requery(list, ByPortSize(listSql))) {
                        EndList(list);
                        return true;
                    }
                    // Port-size order makes the first hit the smallest port that is large enough:
                    // for size 8 and rows of 6, 10 and 15 with the right thread and area it is 10.
                    // The 1e-9 lets an equal size through despite rounding.
                    pass(QStringLiteral("POSITION_NUM=3"), [&] {
                        return outSize() >= size - 1e-9 && out() == type && ThreadedPortType(type);
                    });
                }
            } else if (!stored) {
                // For an M port the size has to match at first. The two passes after it drop the
                // size and go by the join style, still in the order of listSql.
                pass(QStringLiteral("POSITION_NUM=3 and TYPE_DIAMETER_OUT='M'"), [&] { return Same(outSize(), size); });
                pass(QStringLiteral("POSITION_NUM=3 and TYPE_DIAMETER_OUT='M'"),
                     [&] { return OneOf(join, {"NPT", "G", "NPTF", "RC", "M"}); });
                pass(QStringLiteral("POSITION_NUM=3"), [&] { return out() == join && ThreadedPortType(join); });
            }
        }
    } catch (const std::exception &) {
        stored = false;
    }
    // A hit, a miss and an exception all come through here, so the list is left neither open nor
    // filtered.
    EndList(list);
    return stored;
}

bool MatchSpeedControllersToPorts(const QString &valveType, const QString &portType, double portSize,
                                  double valveSize)
{
    const int sides = GetSpeedControlSides(Codes("cyl"), Codes("quick"), Codes("spd"));
    if (sides == 0)
        return false;
    // A side count outside 1 to 3 or an absent GolbalCtrl ends here with true, although nothing
    // was exchanged.
    if (sides < 0 || sides > 3 || !GolbalCtrl)
        return true;
    bool result = false;
    for (const bool left : {true, false}) {
        // A count of 1 means left only, 2 right only and 3 both, left first. The result is
        // overwritten by each side that is matched, so with 3 the right side's result is the one
        // returned if both lists exist.
        if ((left && sides == 2) || (!left && sides == 1))
            continue;
        const int location = left ? MyWizRec.SPLOC_L : MyWizRec.SPLOC_R;
        TClientDataSet *list = left ? SpeedControllerLCandidates.get() : SpeedControllerRCandidates.get();
        if (!list)
            continue;
        result = MatchSpeedControllerThreads(*list, left ? SpeedControllerLSql : SpeedControllerRSql, valveType,
                                             portType, left, location, portSize, valveSize);

        // Read from MyWizRec only now, because the match may just have replaced the id. The port
        // check below also runs when no candidate was stored.
        const int id = left ? MyWizRec.SelectSPD_LID : MyWizRec.SelectSPD_RID;
        if (!OpenQuerySql(TSqlText{QStringLiteral("SELECT TYPE_DIAMETER_OUT, DIAMETER_OUT FROM M_SPECON WHERE ID=")
                                       + QString::number(id),
                                   {}}))
            continue;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        QString outType;
        double outSize = 0;
        try {
            ds.First();
            if (ds.Eof())
                continue;
            outType = Text(ds, "TYPE_DIAMETER_OUT");
            outSize = Number(ds, "DIAMETER_OUT");
        } catch (const std::exception &) {
            continue;
        }
        // At the cylinder port a different size only brings a message, since the cylinder itself
        // is not chosen again here.
        if (location == 0 && !Same(portSize, outSize)) {
            ShowMessageKey(QStringLiteral("MSG0052"));
        } else if (location == 2 && !Same(valveSize, outSize)) {
            // The valve again, by the controller's thread.
            TWizRec work = MyWizRec;
            double valveArea = 0;
            // The search works on a copy, so when it finds no valve MyWizRec keeps its present one
            // and only the message appears. On success the selection fields and the valve area are
            // taken over together, which keeps record and areas in step.
            if (FindValveByPortThread(outType, valveArea, work, outSize)) {
                CopySelectionFields(work, MyWizRec);
                CalcResultRec.Values[TCalcResultRec::ValveArea] = valveArea;
            } else {
                ShowMessageKey(QStringLiteral("MSG0053"));
            }
        }
    }
    return result;
}

// Tube connections are tried first and the cylinder port's thread after that. When no row passes,
// the valve chosen by area stays selected.
bool MatchQuickExhaustThreads(const QString &portType, double portSize)
{
    if (!GolbalCtrl || !QuickExhaustCandidates)
        return false;
    const QString column = QuickExhaustAreaField(Codes("cyl"), Codes("quick"), Codes("spd"), MyWizRec.PUSH_PULL);
    if (column.isEmpty())
        return false;
    // A C port is searched as F. That is not a threaded type, so such a port can be met by the
    // tube pass but not by the port-thread pass below.
    const QString type = portType == QLatin1String("C") ? QStringLiteral("F") : portType;
    TClientDataSet &list = *QuickExhaustCandidates;
    bool stored = false;
    bool larger = false;
    try {
        double minArea = 0;
        if (!ReadArea(column, MyWizRec.SelectQuickID, minArea))
            return false;
        if (!Requery(list, QuickExhaustSql))
            return true;
        const double tube = MyWizRec.SelectTubeDout;
        auto out = [&] { return Text(list, "TYPE_DIAMETER_OUT"); };
        auto outSize = [&] { return Number(list, "DIAMETER_OUT"); };
        auto store = [&] {
            StoreQuickExhaust(list);
            stored = true;
        };
        // A hit here ignores the cylinder port altogether, so no port-size message can follow.
        if (FirstMatch(list, QStringLiteral("TYPE_DIAMETER_OUT='F' and TYPE_DIAMETER_IN='F' and POSITION_NUM=1"),
                       column, minArea,
                       [&] { return Same(outSize(), tube) && Same(Number(list, "DIAMETER_IN"), tube); })) {
            store();
        } else {
            // A pass over the list in port-size order, when its filter leaves
            // rows; false when the re-query fails (nothing changes then).
            bool requeryFailed = false;
            auto sizedPass = [&](const QString &filter, const std::function<bool()> &test) {
                if (stored || requeryFailed)
                    return;
                // When the filter leaves no rows the pass ends without a query. After a re-query
                // FirstMatch sets the same filter again and starts from the first row.
                list.SetFilter(filter);
                list.SetFiltered(true);
                if (list.IsEmpty())
                    return;
                if (!Requery(list, ByPortSize(QuickExhaustSql))) {
                    requeryFailed = true;
                    return;
                }
                if (FirstMatch(list, filter, column, minArea, test))
                    store();
            };
            if (type != QLatin1String("M")) {
                sizedPass(QStringLiteral("POSITION_NUM=3"), [&] {
                    return outSize() >= portSize - 1e-9 && out() == type && ThreadedPortType(type);
                });
                // A larger port counts as stored but still needs the message: with port size 8 and
                // a chosen row of 10, MSG0054 appears and the method returns true.
                larger = stored && !Same(outSize(), portSize);
            } else {
                const QString join = LastSelectItem.CylJoinStyle;
                sizedPass(QStringLiteral("POSITION_NUM=3 and TYPE_DIAMETER_OUT='M'"),
                          [&] { return Same(outSize(), portSize); });
                sizedPass(QStringLiteral("POSITION_NUM=3 and TYPE_DIAMETER_OUT='M'"),
                          [&] { return OneOf(join, {"NPT", "NPTF", "G", "RC", "M"}); });
                sizedPass(QStringLiteral("POSITION_NUM=3"),
                          [&] { return out() == join && ThreadedPortType(join); });
            }
            // A re-query can fail only while nothing is stored, so true here stands for an
            // unchanged selection, as it does when the first query fails.
            if (requeryFailed) {
                EndList(list);
                return true;
            }
            if (!stored || larger)
                ShowMessageKey(QStringLiteral("MSG0054"));
        }
    } catch (const std::exception &) {
        stored = false;
    }
    EndList(list);
    return stored;
}
