#pragma once

// What the layout editor shows of a layout and takes back from it: the ten grids (nine item
// tables and the drawings) as rows of texts, the extents of the drawn schema, the item under
// a point of the preview, the twin PDF layout's path, and the two files the editor writes
// ("Key_PdP.tab", "ComboBox1_Aus.txt").

#include "docprint/contesto_valori.h"
#include "docprint/layout.h"
#include "docprint/tag_ch.h"
#include "platform/result.h"

#include <QString>
#include <QStringList>

#include <array>
#include <span>

namespace docprint {

struct StatoStampaLayout;

/// The extents of what is drawn, in mm.
struct EstensioniSchema {
    double minX = 0;
    double maxX = 0;
    double minY = 0;
    double maxY = 0;
};
/// The editor's unit state: what the entry routine and the window share, and the two
/// auxiliary lists the layout list writes after the editor closed.
struct StatoEditorLayout {
    int tipoModifica = 0;  ///< 0 a document layout; 1 and 2 other kinds
    QString fileLayout;
    QString fileLayoutPdf;
    QString estensione;
    QString fileParametri;  ///< the document type's print settings
    bool vendita = true;    ///< counterpart: customers, else suppliers
    int tipoGriglia = 0;
    int rigaGriglia = 0;
    int colonnaGriglia = 0;
    EstensioniSchema estensioni;
    bool salvato = false;
    /// Confirmed with the command that goes on with the PDF twin.
    bool apriGemello = false;
    /// Frames every text and prints the additional data's names: the editor shows it and
    /// the printing dialog takes it back.
    bool VisualizzaDimensioneDati = false;
    /// The tags offered for prefixes and suffixes, and their captions.
    QStringList primoAusiliario;
    QStringList secondoAusiliario;
};
StatoEditorLayout& statoEditorLayout();

/// The grids by kind: 1 Testata, 2 Dati Aggiuntivi, 3 Dettaglio, 4 Totali, 5 Clienti or
/// Fornitori, 6 Costanti, 7 Schema (the drawings), 8 Nomi, 9 Articoli, 10 Elettronico.
inline constexpr int NumGriglieEditor = 10;
inline constexpr int GrigliaSchema = 7;
inline constexpr int ColonneGrigliaVoci = 26;
inline constexpr int ColonneGrigliaDisegni = 10;

/// The tab caption of a grid kind; kind 5 by the counterpart archive.
[[nodiscard]] QString PaginaGriglia(int tipo, bool vendita);
/// Rows of a grid kind, the title row included (the drawings: one per drawing).
[[nodiscard]] int RigheGriglia(int tipo);
/// The item table a grid kind shows; empty for the drawings and outside 1..10.
[[nodiscard]] std::span<RecParDoc2> TabellaGriglia(LayoutPdp& layout, int tipo);
[[nodiscard]] std::span<const RecParDoc2> TabellaGriglia(const LayoutPdp& layout, int tipo);
/// The editable text of an item row (kinds 6 and 8), else nullptr.
[[nodiscard]] QString* TestoRigaGriglia(LayoutPdp& layout, int tipo, int riga);

/// Column titles of a grid kind: 26 for the item grids ("Y1"/"Y2" or "S1"/"S2"), 10 for the
/// drawings.
[[nodiscard]] QStringList RigaTitoliGriglia(int tipo);

/// Cell column (2..25) of an item.
[[nodiscard]] QString CellaVoce(const RecParDoc2& voce, int colonna);
/// The item read back from a row's cells (index = column; 0 and 1 are not read). A number
/// that does not read sets datiErrati and reads as 0.
void VoceDaRiga(RecParDoc2& voce, std::span<const QString, ColonneGrigliaVoci> celle,
                bool& datiErrati);
/// Cell column (0..9) of drawing row riga (1-based).
[[nodiscard]] QString CellaDisegno(const LayoutPdp& layout, int riga, int colonna);
/// Drawing row riga read back from its cells.
void DisegnoDaRiga(LayoutPdp& layout, int riga,
                   std::span<const QString, ColonneGrigliaDisegni> celle, bool& datiErrati);
/// Column 0 of a row: its number, "*" + the number for constants above 210.
[[nodiscard]] QString NumeroRigaGriglia(int tipo, int riga);

/// The default name of additional datum n; empty where there is none.
[[nodiscard]] QString NomeDatoAggDefault(int n);
/// The row label of additional datum n: n + " - " + its default name.
[[nodiscard]] QString EtichettaDatoAgg(int n);

[[nodiscard]] EstensioniSchema CalcolaEstensioni(const LayoutPdp& layout);
/// The three labels of page "Dimensioni": horizontal, vertical extents and where "Segue"
/// prints.
[[nodiscard]] std::array<QString, 3> TestiEstensioni(const LayoutPdp& layout,
                                                     const EstensioniSchema& e);

/// The point (mm) lies in one of the item's boxes; edges count as inside.
[[nodiscard]] bool VoceNelPunto(const RecParDoc2& voce, double x, double y);
/// The first item or drawing under the point: grids in the order Testata, Dati Aggiuntivi,
/// Dettaglio, Totali, Clienti, Costanti, Nomi, Articoli, Elettronico, Schema; kind 0 when
/// none or when x or y is 0.
struct VoceTrovata {
    int tipo = 0;
    int riga = 0;
};
[[nodiscard]] VoceTrovata TrovaVoceNelPunto(const LayoutPdp& layout, double x, double y);

/// The layout file being edited and its PDF twin (the file itself when the name ends in
/// "_PDF", in any case).
struct PercorsiEditor {
    QString layout;
    QString gemelloPdf;
};
[[nodiscard]] PercorsiEditor PercorsiLayoutEditor(const QString& cartella, const QString& nome,
                                                  const QString& estensione);

/// "Key_PdP.tab": "[CHn]" and the n-th key of the containers' tags, pairs until the keys end.
[[nodiscard]] QStringList RigheTabellaKey(const TagPersonalizzati& tag);
platform::Result ScriviTabellaKey(const QString& percorso, const TagPersonalizzati& tag);
/// "ComboBox1_Aus.txt": item i of the first list + "  -  " + item i of the second.
[[nodiscard]] QStringList RigheComboAusiliario(const QStringList& primo,
                                               const QStringList& secondo);
platform::Result SalvaComboAusiliario(const QString& percorso, const QStringList& primo,
                                      const QStringList& secondo);

/// The auxiliary lists: the header data's tags ("[TS1]" ...) and their captions.
void RiempiListeAusiliarie(const ContestoValori& c, StatoEditorLayout& s);

/// Height and width of one copy on the sheet for the renderer.
[[nodiscard]] int AltezzaPaginaStampa(const LayoutPdp& layout, const StatoStampaLayout& s);
[[nodiscard]] int LarghezzaPaginaStampa(const LayoutPdp& layout, const StatoStampaLayout& s);

/// The clipboard commands' captions and hints by the "Taglia" box.
struct TestiAppunti {
    QString copia;
    QString suggerimentoCopia;
    QString aggiungi;
    QString suggerimentoAggiungi;
};
[[nodiscard]] TestiAppunti TestiComandiAppunti(bool taglia);
/// The hint of picture source 0..3; elementoArchivio names the counterpart's records, and
/// without photos source 3 has no hint.
[[nodiscard]] QString SuggerimentoFonteImmagine(int fonte, const QString& elementoArchivio,
                                                bool conFoto);

}  // namespace docprint
