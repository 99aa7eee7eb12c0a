#pragma once
// Where a picture drawn in code put its texts. A drawing notes each text
// with the room it was given and the width the whole text needs; the
// widget that shows the picture keeps the notes, so that whoever looks at
// the widget (the layout test) can tell a shortened or cut-off text.
#include <QImage>
#include <QList>
#include <QRect>
#include <QSizeF>
#include <QString>

class QFontMetrics;
class QLabel;
class QPainter;
class QPixmap;
class QWidget;

struct TPictureText
{
    QString Text;   // the whole text
    QRect Room;     // where it stands, in the picture's pixels
    int Needed = 0; // the width the whole text needs
};
using TPictureTexts = QList<TPictureText>;

// Draws text on one line in room with the painter's font, shortened with
// "..." when it is wider, and notes it in texts (when given).
void DrawPictureText(QPainter &p, const QRect &room, int flags, const QString &text, TPictureTexts *texts);
// Draws text from its baseline start and notes it.
void DrawPictureText(QPainter &p, QPoint baseline, const QString &text, TPictureTexts *texts);

// The notes travel with the image (its text keys) and with the widget that
// shows it.
void SetPictureTexts(QImage &img, const TPictureTexts &texts);
TPictureTexts PictureTextsOf(const QImage &img);
void SetPictureTexts(QWidget *picture, const TPictureTexts &texts);
TPictureTexts PictureTextsOf(const QWidget *picture);
// Shows the image on the label and keeps its notes there.
void ShowPicture(QLabel *label, const QImage &img);

// How far a picture drawn at drawn grows into room: across up to most
// times, down no more than across, never below its drawn size. A picture
// without room below still widens.
QSizeF GrowthInto(QSize drawn, QSize room, double most);
// The picture painted through that scale, its text notes scaled with it.
QImage ScaledPicture(const QImage &drawn, QSizeF scale);

// Shows the picture on the label as large as the label allows, its sides in
// their proportion, and again whenever the label changes size (a picture
// box that grows with the window). Never larger than twice the picture.
void ShowPictureFitted(QLabel *label, const QPixmap &picture);
// The picture a label shows at its own size: the one given to
// ShowPictureFitted, else the label's.
QPixmap OwnPictureOf(const QLabel *label);
