#pragma once

// The catalogue cards: their texts, the layouts of a screen page and of a printed page, and
// the drawing of one card.

#include "archive/archivio.h"

#include <QPoint>
#include <QRect>
#include <QString>

#include <array>

class QImage;
class QPainter;

namespace archive::ui {

/// Most cards counted and clickable.
inline constexpr int MaxSchedeCatalogo = 1200;

/// The texts of one card.
struct TestiScheda {
    QString riga1;       ///< code line and price line
    QString riga2;       ///< description
    QString senzaFoto1;  ///< drawn in place of a missing photo
    QString senzaFoto2;
};

/// campi: C. articolo, C. a barre, Descrizione, Prezzo 1 .. Prezzo 5 (3 to 5 only for
/// article archives).
[[nodiscard]] TestiScheda TestiSchedaCatalogo(const RecArchivio& arc, const ELEM* e,
                                              const std::array<bool, 8>& campi);

/// Where the cards of a page go; x0, y0 the origin of card 1.
struct LayoutCatalogo {
    int x0 = 1;
    int y0 = 1;
    int colonne = 1;
    int larghezza = 0;  ///< card width
    int passoColonna = 0;
    int altezzaFoto = 0;
    int altezzaRiga = 0;  ///< one text line
    int righe = 0;        ///< rows of a page
    int passoRiga = 0;
    int larghezzaPagina = 0;  ///< the screen bitmap's width
    int altezzaPagina = 0;    ///< the screen bitmap's height

    [[nodiscard]] int schedePerPagina() const { return colonne * righe; }
    /// Top left of card k (from 1) of a page.
    [[nodiscard]] QPoint posizione(int k) const;
    /// The photo area of a card at (x, y): the part that can be clicked.
    [[nodiscard]] QRect casellaFoto(QPoint p) const;
};

/// Screen page: larghezzaClient the window's client width, altezzaW the height of "W" in
/// the view font. Columns below 1 count as 1; righeVista 0 or less: as many as needed.
[[nodiscard]] LayoutCatalogo ImpostaPaginaCatalogo(int larghezzaClient, int colonne, int righeVista,
                                                   int totale, int altezzaW);
/// Printed page of larghezza x altezza device units; columns and rows per page at least 1.
[[nodiscard]] LayoutCatalogo ImpostaStampaCatalogo(int larghezza, int altezza, int colonne,
                                                   int altezzaW);

/// The font size used: within 4 .. 30.
[[nodiscard]] int DimensioneCarattereCatalogo(int punti);

/// The rectangle a photo of dimensioni is stretched into in the card at p: kept in
/// proportion, enlarged or reduced to the photo area, centred; on screen 3 units shorter.
[[nodiscard]] QRect RettangoloFoto(const LayoutCatalogo& l, QPoint p, QSize dimensioni,
                                   bool schermo);

/// Writes the trimmed text centred in the box (left, top, right, bottom, all inclusive),
/// clipped to it; from punti the font shrinks a point at a time, down to 5, while the text
/// is wider than the box. The size used, 0 when the text is blank.
int TestoInCasella(QPainter& p, int sinistra, int alto, int destra, int basso, const QString& testo,
                   int punti);

/// Draws one card at p: frame, photo (or the two no-photo texts at punti + 6) and the two
/// text lines at punti. A null foto means no photo.
void DisegnaSchedaCatalogo(QPainter& p, const LayoutCatalogo& l, QPoint posizione,
                           const TestiScheda& testi, const QImage& foto, int punti, bool schermo);

}  // namespace archive::ui
