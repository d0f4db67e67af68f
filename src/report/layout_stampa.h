#pragma once

// The table print's layout: the totals row, the print grid, the column boundaries and the
// pages in millimetres, drawn through a device the windows provide (preview bitmap, page
// counter, printer, PDF).

#include "report/griglia.h"
#include "report/stampa_griglia.h"

#include <QDateTime>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <stdexcept>
#include <vector>

namespace report {

/// The print grid: one column per printed column, print row r holding working row r + 1
/// (row 0 the headings), each cell the column's style tags followed by the text.
struct GrigliaStampa {
    GrigliaTesti celle{0, 0, 1, 0};
    std::vector<int> larghezze;     // on-screen widths (pixels)
    std::vector<int> allineamenti;  // 0 left, 1 right, 2 centred
    CarattereStampa carattere;
    [[nodiscard]] int colonne() const { return celle.colCount(); }
};

/// The working-grid row of the totals row a run left under the last row, or -1: a sort or a
/// renumbering keeps it out of the data.
[[nodiscard]] int RigaTotaliLavoro(const FinestraStampaGriglia& finestra,
                                   const ChiamataStampaGriglia& chiamata);
/// Empties a totals row ("#" in column 0) left under the last row by the previous run.
void TogliRigaTotali(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata);
/// Adds the totals row when totals are printed and there are at least two rows.
void AggiungiRigaTotali(FinestraStampaGriglia& finestra, ChiamataStampaGriglia& chiamata);
/// The picture code of a column's total: the rounding grid's code; for 0 ("Nessuno") the
/// caller's code, else the decimals its cells show (CodiceTotaleDaCelle).
[[nodiscard]] int CodiceTotale(const FinestraStampaGriglia& finestra,
                               const ChiamataStampaGriglia& chiamata, int colonna, int rigaTotali);
/// The sum of a working-grid column from row 2 to the row above rigaTotali.
[[nodiscard]] double SommaColonna(const FinestraStampaGriglia& finestra, int colonna,
                                  int rigaTotali);
[[nodiscard]] QString TagStileColonna(const ImpostazioniStampaGriglia& impostazioni, int colonna);
/// The totals row, then the print grid of the printed columns with tags and alignments.
[[nodiscard]] GrigliaStampa PreparaGrigliaStampa(StatoStampaGriglia& stato);
[[nodiscard]] bool ColonnaNumericaStampa(const GrigliaStampa& griglia, int colonna);
/// "Max car. colonna", 75 when below 1.
[[nodiscard]] int MaxCarattereColonna(const FinestraStampaGriglia& finestra);
[[nodiscard]] QString TestoCellaStampa(const GrigliaStampa& griglia,
                                       const FinestraStampaGriglia& finestra, int colonna,
                                       int riga);
[[nodiscard]] QString TestoPagina(bool numeroPagina, int pagina, int totale);
/// The title of the title row: letter-spaced unless that makes it longer than 120.
[[nodiscard]] QString TitoloSpaziato(const QString& titolo);
/// The "S"/"N" string of the columns to export, by displayed position.
[[nodiscard]] QString ColonneDaEsportare(const FinestraStampaGriglia& finestra,
                                         const QString& colonneStampate);

/// The name of a direct PDF: the given one, or "Pdf-" with the date and time when blank.
[[nodiscard]] QString NomePdfDiretto(const QString& nome, const QDateTime& adesso);

/// The column boundaries x[0..n] in mm from the measured widths A and sums B (device
/// units, or per-mille widths when the on-screen spacing is used). unitaPerMm is sx.
[[nodiscard]] std::vector<double> ConfiniColonne(const std::vector<int>& a, std::vector<int> b,
                                                 const std::vector<bool>& numeriche, double w,
                                                 double unitaPerMm, int ultimaRiga,
                                                 bool mediaAttiva);

/// A cell text with its tags taken out and applied. Colours are 0x00BBGGRR, -1 unknown.
struct TestoConTag {
    QString testo;
    int stile = 0;
    int dimensione = 0;
    int colore = 0;
    QString nome;
};
[[nodiscard]] TestoConTag LeggiTagTesto(const QString& testo, int stile, int dimensione, int colore,
                                        const QString& nome);
/// The smallest size a text that does not fit is shrunk to.
[[nodiscard]] int DimensioneMinimaTesto(int dimensione);
/// Round-half-even to an integer.
[[nodiscard]] int ArrotondaUnita(double x);

/// Page size (whole mm), margins and printable width and height.
struct GeometriaStampa {
    int pw = 210;
    int ph = 297;
    int sinistro = 7;
    int destro = 7;
    int superiore = 7;
    int inferiore = 9;
    double W = 190;
    double H = 277;
};
[[nodiscard]] GeometriaStampa GeometriaDa(const ValoriStampaGriglia& valori);

/// Thrown by a device that cannot go on; the drawing pass turns it into "Durante la stampa".
class ErroreDispositivo : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// What the layout draws on, in device units. A failure throws ErroreDispositivo.
class DispositivoTabella {
public:
    enum class Tipo { Anteprima = 1, ContaPagine = 2, Stampante = 6, Pdf = 8 };
    virtual ~DispositivoTabella() = default;
    [[nodiscard]] virtual Tipo tipo() const = 0;
    /// devW × devH of a page of the given size in mm.
    virtual QSize dimensioni(int larghezzaMm, int altezzaMm) = 0;
    virtual void inizia() {}
    virtual void nuovaPagina() {}
    virtual void termina() {}
    virtual void annulla() {}
    /// A whole font; punti already holds the size change where it applies.
    virtual void carattere(const CarattereStampa& c, int punti) = 0;
    virtual void stile(int stile) = 0;
    virtual void dimensione(int punti) = 0;
    virtual void colore(quint32 colore) = 0;
    virtual void nome(const QString& nome) = 0;
    [[nodiscard]] virtual int larghezzaTesto(const QString& testo) = 0;
    [[nodiscard]] virtual int altezzaTesto(const QString& testo) = 0;
    /// Draws at (x, top) clipped to ritaglio (empty: no clipping).
    virtual void testo(int x, int top, const QRect& ritaglio, const QString& testo) = 0;
    virtual void colorePenna(quint32 colore) = 0;
    virtual void linea(QPoint da, QPoint a) = 0;
    virtual void rettangolo(int x1, int y1, int x2, int y2) = 0;
    /// Loads the picture and gives its size in pixels.
    virtual QSize caricaLogo(const QString& percorso) = 0;
    virtual void disegnaLogo(const QRect& rettangolo) = 0;
    virtual void liberaLogo() = 0;
};

/// Page numbers of a run: the passes keep them running.
struct PagineStampa {
    int pagina = 1;
    int totale = 1;
    int offset = 0;  // preview page offset (whole mm)
};

/// The device-side font state; -1 unknown.
struct StatoCarattereStampa {
    QString nome;
    int colore = 0;
    int stile = 0;
    int dimensione = 0;
    int coloreTesto = 0;
};

/// One drawing pass of the whole print on one device.
class LayoutTabella {
public:
    LayoutTabella(StatoStampaGriglia& stato, GrigliaStampa& griglia, DispositivoTabella& d,
                  PagineStampa& pagine);
    /// False after a failure: the device was told to abort and "Durante la stampa" shown.
    bool DisegnaTabella();

    // The drawing surface, in mm of the printable area.
    [[nodiscard]] int PosizioneX(double x) const;
    [[nodiscard]] int PosizioneY(double y) const;
    [[nodiscard]] double UnitaInMm(double unita) const;
    [[nodiscard]] double AltezzaTestoMm(const QString& testo);
    [[nodiscard]] int LarghezzaTesto(const QString& testo);
    void ImpostaPagina();
    void ImpostaScala();
    void ImpostaStileCarattere(int stile);
    void ImpostaDimensioneCarattere(int dimensione);
    void ImpostaColoreCarattere(int colore);
    void ImpostaNomeCarattere(const QString& nome);
    void ImpostaCarattereGriglia();
    void ImpostaColorePenna(int colore);
    void Linea(double x1, double y1, double x2, double y2);
    void Rettangolo(double x1, double y1, double x2, double y2);
    void RettangoloOmbra(double x1, double y1, double x2, double y2);
    void CorniceFoglio();
    void ScriviTestoCella(const QString& testo, int allineamento, const QString& nome, double x,
                          double y, double larghezza, int stile, int dimensione, int colore);
    void StampaLogo();

    [[nodiscard]] const std::vector<double>& confini() const { return m_x; }
    [[nodiscard]] double W() const { return m_geo.W; }
    [[nodiscard]] double H() const { return m_geo.H; }
    [[nodiscard]] QSize dispositivo() const { return {m_devW, m_devH}; }
    [[nodiscard]] const StatoCarattereStampa& statoCarattere() const { return m_car; }

    void CalcolaColonneStampa();
    /// The width (device units) that the heading of print column k takes as the block
    /// draws it; the device keeps the grid font.
    [[nodiscard]] int larghezzaIntestazione(int k);

private:
    void disegna();
    void daiCarattere(const CarattereStampa& c, bool variazione);
    void marcaCarattereIgnoto();
    [[nodiscard]] bool disegnaSu() const;
    [[nodiscard]] int variazione() const;
    bool AdattaBlocco(bool bordo, double h, double extra);
    void StampaBloccoRighe();
    void AvanzaRiga(double y);
    void StampaIntestazione();
    void StampaNoteFinali();
    void StampaPiede();
    /// Guards against a page too short for one row: a block that draws nothing on a page
    /// begun for it would begin pages without end.
    void controllaPaginaVuota();

    StatoStampaGriglia& m_stato;
    GrigliaStampa& m_griglia;
    DispositivoTabella& m_d;
    PagineStampa& m_pagine;
    const FinestraStampaGriglia& m_f;
    const ValoriStampaGriglia& m_v;

    GeometriaStampa m_geo;
    int m_devW = 0;
    int m_devH = 0;
    double m_sx = 0;
    double m_sy = 0;
    StatoCarattereStampa m_car;
    double m_y = 0;
    bool m_regolaIntestazioni = true;
    int m_maxcar = 75;
    std::vector<double> m_x;
    bool m_paginaAppenaIniziata = false;
    int m_puntiDispositivo = 0;  // the device font's points, without the size change

    // The current block.
    int m_primo = 0;
    int m_fine = 0;
    int m_ultimo = 0;
    double m_h = 0;
    double m_yFine = 0;
    bool m_oltre = false;
    double m_larghezzaTesto = 0;
};

/// What the table print hands to the e-mail dialog.
struct RichiestaEmail {
    QString a;
    QString cc;
    QString ccn;
    QString oggetto;
    QString testo;
    QString allegati;  // "|"-separated paths
    QString fileDati;  // where the dialog keeps what it saves for this report
    int account = 0;   // 0: ordinary e-mail
};

struct ServiziEmail {
    /// Opens the e-mail dialog; empty keeps the "Email" buttons disabled.
    /// Installed by the mail's windows.
    std::function<void(const RichiestaEmail&)> ApriPostaElettronica;
    /// Opens the e-mail dialog on a text as body (the text preview's "E-mail"); empty
    /// keeps that command disabled. Installed by the mail's windows.
    std::function<bool(const QString& a, const QString& testo)> InviaTestoEmail;
};
ServiziEmail& serviziEmail();

/// The attachments of the last e-mail hand-off ("|"-separated), shared by every print.
struct StatoEmail {
    QString AllegatiEmail;
};
StatoEmail& statoEmail();

}  // namespace report
