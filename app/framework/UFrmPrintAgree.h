#pragma once
// The report that prints the agreement picture: A4 portrait, the part above
// the cut row on the first page and, when the picture was cut, the rest on a
// second page.
#include <QImage>
#include <QString>
#include <QWidget>

class QPainter;
class QPrinter;

class TFrmPrintAgree : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmPrintAgree(QWidget *parent = nullptr);

    // The detail band's picture and the child band's (printed on a new page).
    QImage QRImage1;
    QImage QRImage2;
    bool ChildBandEnabled = false;
    // Font of the report, from the language section named by
    // [System] DefaultLanguage of "System.ini".
    QString ReportFontName;

    // Puts the picture onto the bands, cut at the row when it lies inside.
    void SetPicture(const QImage &picture, int cutRow);
    int PageCount() const { return ChildBandEnabled ? 2 : 1; }
    // Draws the report onto the printer, one band per page.
    void Print(QPrinter *printer) const;
    // The print preview, modal.
    void Preview();
};
