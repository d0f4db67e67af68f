#pragma once

// Windows metafiles (WMF, also with the placeable header, and EMF) read into drawing steps,
// so that pictures kept so in older letter models can be drawn and kept as PNG.

#include <QByteArray>
#include <QByteArrayView>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <optional>
#include <vector>

namespace mail {

/// Colours are 0x00BBGGRR, as the metafile keeps them.
struct PennaMetafile {
    bool nulla = false;
    int stile = 0;         // 0 solid, 1 dash, 2 dot, 3 dash-dot, 4 dash-dot-dot
    double larghezza = 0;  // in the picture's units; 0 one pixel
    quint32 colore = 0;
};

struct PennelloMetafile {
    bool nullo = false;
    int tratteggio = -1;  // -1 solid, else the hatch 0-5
    quint32 colore = 0xFFFFFF;
};

struct CarattereMetafile {
    QString nome;
    double altezza = 0;  // in the picture's units; > 0 the cell height, < 0 the character height
    int peso = 400;
    bool corsivo = false;
    bool sottolineato = false;
    bool barrato = false;
    double inclinazione = 0;  // degrees, counter-clockwise
};

/// One figure of a path: its points, with the segments that are Bézier curves marked.
struct FiguraMetafile {
    std::vector<QPointF> punti;
    std::vector<bool> curva;  // curva[i]: points i, i+1, i+2 are the controls and end of a curve
    bool chiusa = false;
};

struct PassoMetafile {
    enum class Tipo { Percorso, Ellisse, RettangoloArrotondato, Testo, Immagine, Riempimento };
    Tipo tipo = Tipo::Percorso;
    std::vector<FiguraMetafile> figure;
    bool riempi = false;
    bool traccia = false;
    bool alterna = true;  // ALTERNATE fill, else WINDING
    PennaMetafile penna;
    PennelloMetafile pennello;
    QRectF rettangolo;  // ellipse, rounded rectangle, text box, picture target, filled area
    QPointF angoli;     // corner ellipse of a rounded rectangle
    // Text
    QPointF punto;
    QString testo;
    CarattereMetafile carattere;
    quint32 coloreTesto = 0;
    int allineamento = 0;  // TA_ flags
    bool sfondoOpaco = false;
    quint32 coloreSfondo = 0xFFFFFF;
    // Picture: the bytes of a BMP file, the part of it drawn (in its pixels, top down) and how
    // it mixes with what is under it (0 copy, 1 and, 2 or, 3 xor).
    QByteArray bmp;
    QRectF sorgente;
    int mescola = 0;
};

struct Metafile {
    bool emf = false;
    QRectF cornice;     // the picture's area in the units of its steps
    QSizeF millimetri;  // the picture's own size, when the file gives it
    std::vector<PassoMetafile> passi;
};

/// Reads a WMF (with or without the placeable header) or an EMF; nothing for anything else
/// or a metafile that draws nothing. Broken or cut records end the reading where they start.
std::optional<Metafile> LeggiMetafile(QByteArrayView dati);

/// A DIB (BITMAPINFO followed by its pixels) as the bytes of a BMP file; empty when its header
/// cannot be read.
QByteArray BmpDaDib(QByteArrayView info, QByteArrayView pixel);

}  // namespace mail
