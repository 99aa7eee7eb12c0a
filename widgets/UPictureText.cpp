/*
 * Draws one-line texts into pictures while recording each text, its room and the width it needs,
 * then keeps those records with the finished image and with the widget that shows it. They travel
 * as one encoded string, first under a text key of the image and then in a widget property of the
 * same name, and ShowPicture copies them across. Scaling a picture scales its records too.
 * Separately, a label can be given a pixmap that a child object keeps at its own size and fits
 * anew on each resize; that path carries no records.
 */
#include "UPictureText.h"

#include <QEvent>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QStringList>
#include <QTransform>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace {

const char *const kKey = "PictureTexts";

// One note a line: "x y w h needed<TAB>text"; texts drawn on one line
// hold no line breaks.
QString Encode(const TPictureTexts &texts)
{
    QStringList lines;
    for (const TPictureText &t : texts)
        lines << QStringLiteral("%1 %2 %3 %4 %5\t%6")
                     .arg(t.Room.x())
                     .arg(t.Room.y())
                     .arg(t.Room.width())
                     .arg(t.Room.height())
                     .arg(t.Needed)
                     .arg(QString(t.Text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    return lines.join(QLatin1Char('\n'));
}

TPictureTexts Decode(const QString &encoded)
{
    TPictureTexts texts;
    for (const QString &line : encoded.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // The first tab ends the numbers, so tabs inside the text itself survive. "10 20 80 16
        // 95", a tab and "Load" give a room of 80 x 16 at (10, 20) and a needed width of 95.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        const QStringList n = line.left(tab).split(QLatin1Char(' '));
        if (tab < 0 || n.size() != 5)
            continue;
        texts.append({line.mid(tab + 1), QRect(n[0].toInt(), n[1].toInt(), n[2].toInt(), n[3].toInt()), n[4].toInt()});
    }
    return texts;
}

} // namespace

void DrawPictureText(QPainter &p, const QRect &room, int flags, const QString &text, TPictureTexts *texts)
{
    // The note holds the unshortened text and its full width, so Needed above the room's width
    // tells that the drawn text was cut.
    const QFontMetrics fm(p.font());
    p.drawText(room, flags | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, room.width()));
    if (texts)
        texts->append({text, room, fm.horizontalAdvance(text)});
}

void DrawPictureText(QPainter &p, QPoint baseline, const QString &text, TPictureTexts *texts)
{
    const QFontMetrics fm(p.font());
    p.drawText(baseline, text);
    // The noted room is as wide as the text itself, so such a note never reads as shortened. With
    // the baseline at 50 and an ascent of 12 the room starts at 38.
    const int width = fm.horizontalAdvance(text);
    if (texts)
        texts->append({text, QRect(baseline.x(), baseline.y() - fm.ascent(), width, fm.height()), width});
}

void SetPictureTexts(QImage &img, const TPictureTexts &texts) { img.setText(QLatin1String(kKey), Encode(texts)); }

TPictureTexts PictureTextsOf(const QImage &img) { return Decode(img.text(QLatin1String(kKey))); }

void SetPictureTexts(QWidget *picture, const TPictureTexts &texts)
{
    // An invalid QVariant removes the property, so notes of an earlier picture do not linger.
    picture->setProperty(kKey, texts.isEmpty() ? QVariant() : QVariant(Encode(texts)));
}

TPictureTexts PictureTextsOf(const QWidget *picture) { return Decode(picture->property(kKey).toString()); }

void ShowPicture(QLabel *label, const QImage &img)
{
    label->setPixmap(QPixmap::fromImage(img));
    SetPictureTexts(label, PictureTextsOf(img));
}

QSizeF GrowthInto(QSize drawn, QSize room, double most)
{
    // An empty drawing would divide by zero below.
    if (drawn.isEmpty() || most <= 1.0)
        return {1.0, 1.0};
    const double across = std::clamp(double(room.width()) / drawn.width(), 1.0, most);
    // 200 x 100 drawn into 300 x 400 with most 2 gives across 1.5, and down is held from 4 to 1.5.
    // As across is at least 1, the clamp's bounds stay in order.
    const double down = std::clamp(double(room.height()) / drawn.height(), 1.0, across);
    return {across, down};
}

QImage ScaledPicture(const QImage &drawn, QSizeF scale)
{
    if (scale == QSizeF(1.0, 1.0) || drawn.isNull())
        return drawn;
    QImage shown(QSizeF(drawn.width() * scale.width(), drawn.height() * scale.height()).toSize(), drawn.format());
    shown.fill(Qt::white);
    {
        QPainter p(&shown);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.scale(scale.width(), scale.height());
        p.drawImage(0, 0, drawn);
    }
    TPictureTexts texts = PictureTextsOf(drawn);
    const QTransform t = QTransform::fromScale(scale.width(), scale.height());
    for (TPictureText &n : texts) {
        // Rounds outward: x 3 and width 5 at scale 1.5 span 4.5 to 12, which becomes 4 to 12.
        n.Room = t.mapRect(QRectF(n.Room)).toAlignedRect();
        n.Needed = int(std::lround(n.Needed * scale.width()));
    }
    SetPictureTexts(shown, texts);
    return shown;
}

namespace {

// Scales the label's own picture to its size on every resize.
class TFittedPicture : public QObject
{
public:
    TFittedPicture(QLabel *label) : QObject(label), m_label(label) { label->installEventFilter(this); }
    const QPixmap &Picture() const { return m_picture; }
    void Show(const QPixmap &picture)
    {
        m_picture = picture;
        fit();
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize)
            fit();
        return false;
    }

private:
    void fit()
    {
        if (m_picture.isNull()) {
            m_label->setPixmap(QPixmap());
            return;
        }
        // A 100 x 50 picture in a 500 x 80 label is bounded to 200 x 80 and then shown at 160 x
        // 80.
        const QSize room = m_label->contentsRect().size().boundedTo(m_picture.size() * 2);
        if (room.isEmpty())
            return;
        m_label->setPixmap(m_picture.scaled(room, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    QLabel *m_label;
    QPixmap m_picture;
};

TFittedPicture *FittedOf(const QLabel *label)
{
    // The class has no Q_OBJECT, so dynamic_cast has to tell it from the label's other children.
    for (QObject *o : label->children())
        if (auto *fitted = dynamic_cast<TFittedPicture *>(o))
            return fitted;
    return nullptr;
}

} // namespace

void ShowPictureFitted(QLabel *label, const QPixmap &picture)
{
    label->setScaledContents(false);
    TFittedPicture *fitted = FittedOf(label);
    if (!fitted)
        fitted = new TFittedPicture(label);
    fitted->Show(picture);
}

QPixmap OwnPictureOf(const QLabel *label)
{
    if (const TFittedPicture *fitted = FittedOf(label))
        return fitted->Picture();
    return label->pixmap();
}
