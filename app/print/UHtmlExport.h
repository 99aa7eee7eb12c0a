#pragma once
// The HTML page of a report: UTF-8 with its charset declared, every text
// escaped, pictures named by their file name in the page's own folder. The
// page names exactly the pictures it carries, and the writer writes exactly
// those.
#include "UCommUnit.h"

#include <QImage>
#include <QString>
#include <vector>

class TReport;

struct THtmlPicture
{
    QString FileName;   // prefix and name, as the page spells it
    QImage Picture;
};

struct THtmlPage
{
    TStringArray Lines;
    std::vector<THtmlPicture> Pictures;
};

// The text with &, <, > and quotes escaped.
QString HtmlText(const QString &text);
// Table rows; every argument is plain text (escaped here, "&nbsp;" when
// empty). Variants as the pages use them: pair 1 to 5, quad 1 to 4.
QString HtmlPairRow(const QString &a, const QString &b, int variant);
QString HtmlQuadRow(const QString &a, const QString &b, const QString &c, const QString &d, int variant);
QString HtmlPartsRow(const QString &name, const QString &model, const QString &qty, const QString &fitting1,
                     const QString &qty1, const QString &fitting2, const QString &qty2);

// The page of a filled result report (TFrmPrintRes_Ver2) or shock absorber
// report (TFrmPrintAbs). The result page shows each speed controller's
// opening behind its distance and the second friction value with the first
// in brackets, and leaves those captions so in the report.
THtmlPage BuildHtmlPage(TReport &report, bool isShockReport, const QString &filePrefix);

// The page of the special-function circuits from the filled result report.
THtmlPage BuildInterStopHtmlPage(TReport &report, const QString &filePrefix);
// The page of a filled circuit report: 1 branch cylinder (TFrmPrintBranch),
// 2 manifold station (TFrmPrintManifold), 3 and 4 the all-result page
// (TFrmPrintCommon; two pictures for a manifold above ten stations).
THtmlPage BuildCircuitHtmlPage(TReport &report, int kind, const QString &filePrefix, int stationCount = 0);

// A sub-folder or page name the export accepts: not blank, without "/",
// "\" or "..".
bool IsPlainExportName(const QString &name);
// Writes the pictures and then the page (pageName + ".html") into the folder
// dir under parent, creating that folder (one level) when it is missing.
// Every file is written whole or not at all; nothing is written outside the
// folder: a target that is a link or not a plain file in the folder refuses
// the export before anything is written, and the files are put in place
// all or none. False with the reason when something could not be written.
bool WriteHtmlExport(const QString &parent, const QString &dir, const QString &pageName,
                     const THtmlPage &page, QString *error = nullptr);
