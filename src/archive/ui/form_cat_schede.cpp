/*
 * Turns archive elements into catalogue cards. TestiSchedaCatalogo picks a card's texts from the
 * element's fields, the two Imposta functions fill a LayoutCatalogo with the grid of a screen page
 * or of a printed page, and DisegnaSchedaCatalogo paints one card at the point
 * LayoutCatalogo::posizione gives. RettangoloFoto fits the photo into the photo area and
 * TestoInCasella centres and shrinks each text. Fractional sizes go through arrotonda.
 */
#include "archive/ui/form_cat_schede.h"

#include "archive/campi.h"
#include "archive/parametri_catalogo.h"
#include "platform/cp1252.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace archive::ui {

using namespace Qt::StringLiterals;

namespace {

// Rounds in the current floating-point rounding mode; in the default one halves go to the even
// neighbour, so 4.5 gives 4 and 5.5 gives 6.
int arrotonda(double v)
{
    return int(std::nearbyint(v));
}

}  // namespace

// campo gives a field's trimmed text, grezzo its raw bytes decoded from CP1252 with spaces kept.
// Article archives take prices from field 6 and, for campi[4] to campi[7], fields 7 to 10, and
// codes from fields 1 and 2; other archives use field 8, field 9 after "P.IVA", and fields 4 and
// 5.
TestiScheda TestiSchedaCatalogo(const RecArchivio& arc, const ELEM* e,
                                const std::array<bool, 8>& campi)
{
    const auto campo = [&](int n) { return TestoCampoNumElemTrim(&arc, e, n); };
    const auto grezzo = [&](int n) {
        return platform::decodeCp1252(TestoCampoNumElemGrezzo(&arc, e, n));
    };
    TestiScheda t;
    QString prezzi;
    QString codici;
    if (arc.DAT.TipoArchArticoliOk) {
        if (campi[3] && !campo(6).isEmpty())
            prezzi = u"E "_s + u' ' + campo(6);
        for (int i = 4; i < 8; ++i) {
            const QString valore = campo(i + 3);
            if (campi[std::size_t(i)] && !valore.isEmpty())
                prezzi += u" / "_s + u' ' + valore;
        }
        if (campi[0])
            codici = campo(1);
        if (campi[1])
            codici = (codici.isEmpty() ? QString() : codici + u' ' + u" - "_s) + campo(2);
        t.riga2 = campi[2] ? campo(3) : QString();
        t.senzaFoto1 = campo(1);
        t.senzaFoto2 = campo(3);
    } else {
        if (campi[3])
            prezzi = campo(8);
        // The test is on the trimmed raw text but the raw text is appended; the outer trim drops
        // the leading spaces when there is no price, so field 9 "123" alone gives "P.IVA  123".
        if (campi[4] && !grezzo(9).trimmed().isEmpty())
            prezzi = (prezzi + u"  P.IVA "_s + u' ' + grezzo(9)).trimmed();
        if (campi[0])
            codici = campo(4);
        if (campi[1])
            codici = (codici + u"  "_s + grezzo(5)).trimmed();
        t.riga2 = campi[2] ? campo(1) : QString();
        t.senzaFoto1 = campo(1);
        t.senzaFoto2 = campo(2);
    }
    t.riga1 = codici.isEmpty() ? prezzi : codici + u' ' + u" - "_s + prezzi;
    return t;
}

// Cards count from 1 along each row: with 3 columns, k = 5 gives column 1, row 1, so (x0 +
// passoColonna, y0 + passoRiga). colonne must not be zero.
QPoint LayoutCatalogo::posizione(int k) const
{
    const int c = (k - 1) % colonne;
    const int r = (k - 1) / colonne;
    return {x0 + c * passoColonna, y0 + r * passoRiga};
}

QRect LayoutCatalogo::casellaFoto(QPoint p) const
{
    return QRect(p, QPoint(p.x() + larghezza, p.y() + altezzaFoto));
}

LayoutCatalogo ImpostaPaginaCatalogo(int larghezzaClient, int colonne, int righeVista, int totale,
                                     int altezzaW)
{
    LayoutCatalogo l;
    l.colonne = ColonneCatalogo(colonne);
    const int usabile = larghezzaClient - 21;
    l.larghezza = usabile / l.colonne - 4;
    const int spazio =
        l.colonne > 1 ? int(std::trunc(double(usabile - l.larghezza * l.colonne) / (l.colonne - 1)))
                      : 0;
    l.passoColonna = spazio + l.larghezza - 1;
    l.altezzaFoto = arrotonda(l.larghezza * 0.75);
    l.altezzaRiga = arrotonda(altezzaW * 1.01);
    // The added 0.49 makes the rounding act almost as a ceiling: 10 cards in 4 columns give 2.99,
    // so 3 rows; 8 cards give 2.49, so 2.
    l.righe = arrotonda(double(totale) / l.colonne + 0.49);
    if (righeVista > 0 && righeVista < l.righe)
        l.righe = righeVista;
    // Many columns and few cards round to no row at all, which would leave a page that
    // never shows its cards.
    l.righe = std::max(l.righe, 1);
    l.passoRiga = arrotonda(l.altezzaRiga * 2.4 + l.altezzaFoto);
    l.larghezzaPagina = usabile + 3;
    l.altezzaPagina = l.righe * l.passoRiga;
    return l;
}

LayoutCatalogo ImpostaStampaCatalogo(int larghezza, int altezza, int colonne, int altezzaW)
{
    LayoutCatalogo l;
    l.y0 = arrotonda(altezza * 0.04);
    const int usabileAlta = altezza - 2 * l.y0;
    l.x0 = arrotonda(larghezza * 0.05);
    const int usabile = larghezza - 2 * l.x0;
    l.colonne = ColonneCatalogo(colonne);
    l.larghezza = usabile / l.colonne - 3;
    const int spazio =
        l.colonne > 1 ? arrotonda(double(usabile - l.larghezza * l.colonne) / (l.colonne - 1)) : 0;
    l.passoColonna = spazio + l.larghezza;
    l.altezzaFoto = arrotonda(l.larghezza * 0.75);
    l.altezzaRiga = arrotonda(altezzaW * 1.1);
    const double altezzaScheda = l.altezzaRiga * 2.4 + l.altezzaFoto;
    // A card taller than the page still gets a page of its own.
    l.righe = std::max(altezzaScheda > 0 ? int(std::trunc(usabileAlta / altezzaScheda)) : 1, 1);
    // The whole usable height is shared among the rows, spreading the spare space between them:
    // 6440 / 4 = 1610 in the example above.
    l.passoRiga = arrotonda(double(usabileAlta) / l.righe);
    l.larghezzaPagina = larghezza;
    l.altezzaPagina = altezza;
    return l;
}

int DimensioneCarattereCatalogo(int punti)
{
    return std::clamp(punti, 4, 30);
}

QRect RettangoloFoto(const LayoutCatalogo& l, QPoint p, QSize dimensioni, bool schermo)
{
    if (dimensioni.width() <= 0 || dimensioni.height() <= 0)
        return {};
    // One scale for both sides keeps the proportions. Example: area 196 x 147, photo 400 x 200:
    // scale 0.49, 196 x 98, placed 1 unit in from the left and 25 down; on screen 95 high.
    const double scala = std::min(double(l.larghezza) / dimensioni.width(),
                                  double(l.altezzaFoto) / dimensioni.height());
    const int larghezza = int(std::trunc(dimensioni.width() * scala));
    const int altezza = int(std::trunc(dimensioni.height() * scala));
    const int sinistra = p.x() + (l.larghezza - larghezza) / 2 + 1;
    const int alto = p.y() + (l.altezzaFoto - altezza) / 2 + 1;
    return QRect(sinistra, alto, larghezza, schermo ? altezza - 3 : altezza);
}

int TestoInCasella(QPainter& p, int sinistra, int alto, int destra, int basso, const QString& testo,
                   int punti)
{
    const QString t = testo.trimmed();
    if (t.isEmpty())
        return 0;
    const int larghezzaCasella = destra - sinistra + 1;
    QFont f = p.font();
    f.setPointSize(std::max(punti, 1));
    p.setFont(f);
    // The loop stops once size 5 is reached, so a long text can still be wider than the box and is
    // then clipped. The font stays set on the painter after the call.
    while (f.pointSize() >= 6 && larghezzaCasella < p.fontMetrics().horizontalAdvance(t)) {
        f.setPointSize(f.pointSize() - 1);
        p.setFont(f);
    }
    const QFontMetrics m = p.fontMetrics();
    const int larghezzaTesto = m.horizontalAdvance(t);
    const int dy = (basso - alto - m.height() + 1) / 2;
    const int dx = larghezzaTesto < larghezzaCasella ? (larghezzaCasella - larghezzaTesto) / 2 : 3;
    p.save();
    // The box's right and bottom edges lie outside it, as the frame's do.
    p.setClipRect(QRect(QPoint(sinistra, alto), QPoint(destra - 1, basso - 1)));
    p.drawText(QPoint(sinistra + dx, alto + dy + m.ascent()), t);
    p.restore();
    return f.pointSize();
}

void DisegnaSchedaCatalogo(QPainter& p, const LayoutCatalogo& l, QPoint posizione,
                           const TestiScheda& testi, const QImage& foto, int punti, bool schermo)
{
    const int x = posizione.x();
    const int y = posizione.y();
    const int cw = l.larghezza;
    const int ph = l.altezzaFoto;
    const int lh = l.altezzaRiga;
    p.save();
    p.setPen(QPen(Qt::black, 0));
    p.setBrush(Qt::white);
    // The frame's right and bottom edges lie one unit inside the corner given; a stroked QRect
    // covers one unit past its own right and bottom.
    p.drawRect(QRect(QPoint(x - 1, y - 1), QPoint(x + cw, y + ph + 2 * lh - 1)));
    p.restore();
    if (!foto.isNull()) {
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(RettangoloFoto(l, posizione, foto.size(), schermo), foto);
        p.restore();
    } else {
        // The no-photo texts take the second and third quarters of the photo area: with ph 147, q
        // = 36, so the boxes run from y + 36 to y + 72 and from y + 72 to y + 108.
        const int q = ph / 4;
        TestoInCasella(p, x, y + q, x + cw - 3, y + 2 * q, testi.senzaFoto1, punti + 6);
        TestoInCasella(p, x, y + 2 * q, x + cw - 3, y + 3 * q, testi.senzaFoto2, punti + 6);
    }
    TestoInCasella(p, x, y + ph, x + cw, y + ph + lh, testi.riga1, punti);
    TestoInCasella(p, x, y + ph + lh, x + cw, y + ph + 2 * lh, testi.riga2, punti);
}

}  // namespace archive::ui
