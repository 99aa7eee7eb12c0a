/*
 * Builds one dialog that holds four explanation views and shows the one chosen by mode. The
 * constructor creates the controls of all the views once; Prepare then switches the panels and
 * fills them from the result screen, the language catalogue and the global values of the last
 * calculation. Prepare copies those values as texts, so it has to run again after a new
 * calculation or a change of row.
 */
#include "UFrmExplain.h"

#include "UFrmRotateSelect.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"
#include "UXMLLan.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The parent owns the label. Word wrap lets long translated texts run over several lines instead
// of widening the dialog.
QLabel *named(QWidget *parent, const QString &name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    l->setWordWrap(true);
    return l;
}

// Without a language object the list stays empty, which the callers join into an empty text.
QStringList catalogueNote(const QString &key)
{
    QStringList note;
    if (lan())
        lan()->GetCatalogList(QStringLiteral("SeriesMst"), key, note, QStringLiteral("UserNote"));
    return note;
}
} // namespace

TFrmExplain::TFrmExplain(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmExplain"));
    resize(620, 520);
    auto *layout = new QVBoxLayout(panClient);
    layout->setContentsMargins(12, 8, 12, 8);
    labSubTitle = named(panClient, QStringLiteral("labSubTitle"));
    labSubTitle1 = named(panClient, QStringLiteral("labSubTitle1"));
    labSubTitle2 = named(panClient, QStringLiteral("labSubTitle2"));
    labSubTitle3 = named(panClient, QStringLiteral("labSubTitle3"));
    for (QLabel *l : {labSubTitle, labSubTitle1, labSubTitle2, labSubTitle3}) {
        l->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;}"));
        layout->addWidget(l);
    }

    panSeriesPict = new QFrame(panClient);
    panSeriesPict->setObjectName(QStringLiteral("panSeriesPict"));
    auto *series = new QVBoxLayout(panSeriesPict);
    imaSeriesPict_CYL = named(panSeriesPict, QStringLiteral("imaSeriesPict_CYL"));
    imaSeriesPict_CYL->setAlignment(Qt::AlignCenter);
    imaSeriesPict_CYL->setMinimumHeight(220);
    memUserNote_CYL = new QPlainTextEdit(panSeriesPict);
    memUserNote_CYL->setObjectName(QStringLiteral("memUserNote_CYL"));
    memUserNote_CYL->setReadOnly(true);
    series->addWidget(imaSeriesPict_CYL);
    series->addWidget(memUserNote_CYL);
    layout->addWidget(panSeriesPict);

    panEV_CAL = new QFrame(panClient);
    panEV_CAL->setObjectName(QStringLiteral("panEV_CAL"));
    auto *values = new QGridLayout(panEV_CAL);
    // Index k ties a row's caption, value and unit together, while the object names count from 1:
    // row 0 holds labEV1, redEV1 and SpeedButtonEx1. Prepare fills the rows by the same index.
    for (int k = 0; k < 7; ++k) {
        evCaption[k] = named(panEV_CAL, QStringLiteral("labEV%1").arg(k + 1));
        redEV[k] = new QLineEdit(panEV_CAL);
        redEV[k]->setObjectName(QStringLiteral("redEV%1").arg(k + 1));
        redEV[k]->setReadOnly(true);
        redEV[k]->setAlignment(Qt::AlignRight);
        evUnit[k] = named(panEV_CAL, QStringLiteral("SpeedButtonEx%1").arg(k + 1));
        values->addWidget(evCaption[k], k, 0);
        values->addWidget(redEV[k], k, 1);
        values->addWidget(evUnit[k], k, 2);
    }
    values->setColumnStretch(0, 1);
    layout->addWidget(panEV_CAL);
    Memo1 = new QPlainTextEdit(panClient);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    mmo11 = new QPlainTextEdit(panClient);
    mmo11->setObjectName(QStringLiteral("mmo11"));
    for (QPlainTextEdit *m : {Memo1, mmo11}) {
        m->setReadOnly(true);
        layout->addWidget(m);
    }

    // The legend: what every mark and comment means.
    panLegend = new QFrame(panClient);
    panLegend->setObjectName(QStringLiteral("panLegend"));
    auto *legend = new QVBoxLayout(panLegend);
    legend->setSpacing(2);
    // These labels are not kept as members; Prepare reaches them as children of panLegend, so
    // another label placed in that panel would be treated as a legend line too.
    for (int k = 1; k <= 16; ++k)
        legend->addWidget(named(panLegend, QStringLiteral("lbl%1").arg(k)));
    legend->addStretch(1);
    layout->addWidget(panLegend, 1);
    // What no shown part takes stays below them, above the button.
    layout->addStretch(1);

    BitBtnOK = new QPushButton(panClient);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    layout->addWidget(BitBtnOK, 0, Qt::AlignRight);
    connect(BitBtnOK, &QPushButton::clicked, this, &QDialog::accept);
    // Comes last, when the controls exist and carry their object names.
    if (TXMLLan *l = lan())
        l->ApplyFormTexts(this, PopupMenu1, HintHandler());
}

void TFrmExplain::ShowExplainLegend(bool visible) { panLegend->setVisible(visible); }

// mode has to be 0 to 3, as it indexes the two arrays below directly.
void TFrmExplain::Prepare(int mode, const TFrmRotateSelect &s)
{
    // Ordered by mode, not by the labels' numbers: mode 0 takes LabExpHint4 and mode 3 takes
    // LabExpHint2. The same holds for the subtitles, where mode 0 shows labSubTitle1 and mode 1
    // labSubTitle.
    QLabel *hints[] = {s.LabExpHint4, s.LabExpHint1, s.LabExpHint3, s.LabExpHint2};
    // The tool tip is preferred, and the label's text stands in when it has none.
    BitBtnOK->setToolTip(hints[mode]->toolTip().isEmpty() ? hints[mode]->text() : hints[mode]->toolTip());
    QLabel *subtitles[] = {labSubTitle1, labSubTitle, labSubTitle2, labSubTitle3};
    for (QLabel *l : {labSubTitle, labSubTitle1, labSubTitle2, labSubTitle3})
        l->setVisible(l == subtitles[mode]);
    panSeriesPict->setVisible(mode == 1);
    panEV_CAL->setVisible(mode >= 2);
    Memo1->setVisible(mode == 2);
    mmo11->setVisible(mode == 3);
    ShowExplainLegend(mode == 0);
    // One note serves both value views, modes 2 and 3; the series view reads the note of its own
    // series instead.
    const QString note = catalogueNote(QStringLiteral("283")).join('\n');
    if (mode == 1) {
        // With no current row the table answers -1, and the first row is used. In an empty table
        // the cell is null and SeriesId becomes empty.
        const int row = std::max(0, s.sgCylSelect->currentRow());
        const QTableWidgetItem *i = s.sgCylSelect->item(row, 6);
        // The series id is not the visible text but data stored with the cell in column 6. The
        // screen that fills the table has to use the same column and role.
        SeriesId = i ? i->data(Qt::UserRole + 2).toString() : QString();
        // No separator is added, so ExeDir has to end with one. Series "12" gives
        // Img/Rotate/SeriesMst12.JPG below it.
        const QString file = (GolbalCtrl ? GolbalCtrl->ExeDir : QString()) + QStringLiteral("Img/Rotate/SeriesMst")
                             + SeriesId + QStringLiteral(".JPG");
        const QPixmap picture(file);
        if (!picture.isNull())
            imaSeriesPict_CYL->setPixmap(picture.scaled(560, 220, Qt::KeepAspectRatio, Qt::SmoothTransformation));
        memUserNote_CYL->setPlainText(catalogueNote(SeriesId).join('\n'));
    }
    if (mode >= 2) {
        const bool staticLoad = RotaryRecord.LoadType == 1;
        const double *v = mode == 2 ? RotaryCalcValues.Energy : RotaryCalcValues.RequiredTorque;
        // Maps the dialog's rows to the indexes of the result arrays: the general value first,
        // then 1 to 4, then KindStd and KindHydro. The captions of the seven rows must keep this
        // order.
        static const int order[] = {KindGeneral, 1, 2, 3, 4, KindStd, KindHydro};
        for (int k = 0; k < 7; ++k) {
            // The value is tested after rounding to five decimals, so what would read as zero
            // becomes a dash: 0.000004 turns into 0.00000 and shows "-", while 0.00002 stays. With
            // LoadType 1 the energies are dashes throughout, but the torques still show.
            QString t = FloatToStrF(v[order[k]], ffFixed, 8, 5);
            double back = 0;
            if ((mode == 2 && staticLoad) || !TryStrToFloat(t, back) || back == 0)
                t = QStringLiteral("-");
            redEV[k]->setText(t);
            evUnit[k]->setText(mode == 2 ? QStringLiteral("J") : QStringLiteral("N.m"));
        }
        (mode == 2 ? Memo1 : mmo11)->setPlainText(note);
    }
    // The legend shows the lines the language file has.
    for (QLabel *l : panLegend->findChildren<QLabel *>())
        l->setVisible(!l->text().isEmpty());
    // Repeats the choice made above with the note now known, so that an empty note leaves no blank
    // box.
    Memo1->setVisible(mode == 2 && !note.isEmpty());
    mmo11->setVisible(mode == 3 && !note.isEmpty());
}
