/*
 * Loads and saves the per-archive settings files: standard field names (".NCD"), shared options
 * (".DAT"), per-workstation options and search history ("_m.Dat"), per-workstation active fields
 * ("_c.Dat") and search-column widths ("LarCol"). Each format is a table of base::RigaParametri
 * rows bound to struct members, so one table drives both parsing (LeggiBytes) and writing
 * (BytesTabella). Loading always sets defaults first, then reads the file through
 * leggiFileArchivioSegnalato, which tells a missing file from an unreadable one. An unreadable
 * file sets a flag on the archive or the shared state, and the matching save then does nothing, so
 * defaults never overwrite data that could not be read. Every load and save is skipped after a
 * forced close, except the workstation-options save and the column-width calls.
 */
#include "archive/opzioni.h"

#include "archive/elementi.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <span>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// Number of open-and-read attempts leggiFileArchivio makes before giving up.
constexpr int kTentativi = 4;

// A standard field name at its field number; riempi writes nome at index numero of
// NomiCampiStandard.
struct NomeStandard {
    int numero;
    std::u16string_view nome;
};

// Numbers 73 to 78 are absent because ImpostaNomiCampiStandard fills them from the additional
// column captions; 85 to 93 are absent and stay empty.
constexpr NomeStandard kArticoli[] = {
    {1, u"Codice Articolo"},
    {2, u"Codice a Barre"},
    {3, u"Descrizione"},
    {4, u"Unità di Misura"},
    {5, u"IVA"},
    {6, u"Prezzo 1"},
    {7, u"Prezzo 2"},
    {8, u"Prezzo 3"},
    {9, u"Prezzo 4"},
    {10, u"Prezzo 5"},
    {11, u"Sconti sulle Vendite"},
    {12, u"Scorta Minima"},
    {13, u"Consegna Giorni"},
    {14, u"Cod. Art. Fornitore"},
    {15, u"Ricarico %"},
    {16, u"Cat. Merceologica"},
    {17, u"Categoria A"},
    {18, u"Categoria B"},
    {19, u"Cat. C o Magazzino"},
    {20, u"No Inventario"},
    {21, u"Quantità Iniziale"},
    {22, u"Quantità Attuale"},
    {23, u"Fornitori"},
    {24, u"Data Ultima Fornitura"},
    {25, u"Data Penultimo Costo"},
    {26, u"Data Terzultimo Costo"},
    {27, u"Quantità Ultima Fornitura"},
    {28, u"Costo Ultimo"},
    {29, u"Costo Penultimo"},
    {30, u"Costo Terzultimo"},
    {31, u"Costo Medio Storico"},
    {32, u"Carico Quantità"},
    {33, u"Carico Valore"},
    {34, u"Venduto Quantità"},
    {35, u"Venduto Valore"},
    {36, u"Prezzo Medio Vendita"},
    {37, u"Venduto medio giornaliero"},
    {38, u"Data Prima Vendita"},
    {39, u"Data Ultima Vendita"},
    {40, u"Quantità Inventario"},
    {41, u"Costo Medio Inventario"},
    {42, u"Pezzi x Confezione"},
    {43, u"Provvigione Agente %"},
    {44, u"Provvig. Sub-Agente %"},
    {45, u"Info"},
    {46, u"Ultimi Clienti"},
    {47, u"Quantità Impegnata"},
    {48, u"Peso Unitario"},
    {49, u"Quantità in Arrivo"},
    {50, u"Taglia/Misura"},
    {51, u"Colore"},
    {52, u"Costo Medio Attuale"},
    {53, u"Spese Varie / CONAI"},
    {54, u"Attivo S/N"},
    {55, u"Note ..."},
    {56, u"Scadenza"},
    {57, u"Colore sfondo"},
    {58, u"Gruppi per la ricerca"},
    {59, u"Articolo composto"},
    {60, u"Costo senza Sconto"},
    {61, u"Sconti sugli Acquisti"},
    {62, u"Quantità di default"},
    {63, u"Lotto di Produzione"},
    {64, u"Percorso cartella"},
    {65, u"Rotazione Quantità Mag."},
    {66, u"Giacenza media in gg"},
    {67, u"Rotazione Valore Mag."},
    {68, u"Quantità Disponibile"},
    {69, u"Fattore di Conversione"},
    {70, u"In promozione dal al"},
    {71, u"Ricerca Rapida"},
    {72, u"Tabella Prezzi x Quantità"},
    {79, u"Descrizione Breve"},
    {80, u"Prezzo Minimo"},
    {81, u"Sconto Max in %"},
    {82, u"Codice Confezione"},
    {83, u"Esportare su Ecommerce S/N"},
    {84, u"Costo Commerciale"},
    {94, u"ID Distinta Base"},
};

// Customers and suppliers share numbers 1 to 21.
constexpr NomeStandard kComuni[] = {
    {1, u"Ragione Sociale"},
    {2, u"Continuazione Rag. Soc."},
    {3, u"Indirizzo"},
    {4, u"Città"},
    {5, u"Provincia"},
    {6, u"CAP"},
    {7, u"Regione"},
    {8, u"CODICE"},
    {9, u"Partita IVA"},
    {10, u"Codice Fiscale"},
    {11, u"Fatturato Precedente"},
    {12, u"Fatturato Attuale"},
    {13, u"Incremento Fatturato"},
    {14, u"Saldo Attuale"},
    {15, u"Fatturato Complessivo"},
    {16, u"Data Ultima Fornitura"},
    {17, u"Importo Ultima Fornitura"},
    {18, u"Fido Concesso"},
    {19, u"Codice Scadenze"},
    {20, u"Sconto"},
    {21, u"Listino"},
};

// Customer-only names 22 to 76, laid over kComuni for any archive type that is neither articles
// nor suppliers.
constexpr NomeStandard kClienti[] = {
    {22, u"Categoria A"},
    {23, u"Categoria B"},
    {24, u"Categoria C"},
    {25, u"Dest.Merce -Nome"},
    {26, u"Dest.Merce -Indirizzo"},
    {27, u"Dest.Merce -Città"},
    {28, u"Attivo S/N"},
    {29, u"Note ..."},
    {30, u"Email"},
    {31, u"Scadenza"},
    {32, u"Colore sfondo"},
    {33, u"Banca d'Appoggio"},
    {34, u"Codice ABI"},
    {35, u"Codice CAB"},
    {36, u"Gruppi per la ricerca"},
    {37, u"Condizioni di Pagamento"},
    {38, u"Provvigione Agente %"},
    {39, u"Provvig. Sub-Agente %"},
    {40, u"Tipo Incasso"},
    {41, u"Fatturato Medio"},
    {42, u"Percorso cartella"},
    {43, u"Ritenuta d'Acconto"},
    {44, u"Contributo Cassa"},
    {45, u"Ricerca Rapida"},
    {46, u"IVA sui documenti"},
    {47, u"Esenzione CONAI in %"},
    {48, u"Emettere Fattura Elett. S/N"},
    {49, u"Persona Fisica (S/N)"},
    {50, u"Prefisso fiscale paese (IT)"},
    {51, u"Titolo Onorifico"},
    {52, u"Numero codice EORI"},
    {53, u"Codice Ufficio o SdI"},
    {54, u"Tipo trasferimento DdT"},
    {55, u"Split Payment (S/N)"},
    {56, u"Codice Punto Vendita $ Tipo"},
    {57, u"Privato o Ente (P/E)"},
    {58, u"PEC"},
    {59, u"Rag.Soc. x Esportazione Doc."},
    {60, u"Codice x Esportazione Doc."},
    {61, u"Esportare su Ecommerce S/N"},
    {62, u"Info x il documento"},
    {63, u"Fatturato Ultimo Anno"},
    {64, u"Stabile Organizzazione -Indirizzo"},
    {65, u"Rappresentante Fiscale -Paese"},
    {66, u"Pagamento FE"},
    {67, u"Libero"},
    {68, u"Libero"},
    {69, u"Libero"},
    {70, u"Libero"},
    {71, u"Libero"},
    {72, u"Libero"},
    {73, u"Libero"},
    {74, u"Libero"},
    {75, u"Libero"},
    {76, u"Punti Fedeltà"},
};

// Supplier-only names from 22, laid over kComuni when the archive's field type is suppliers.
constexpr NomeStandard kFornitori[] = {
    {22, u"Cod. Prima Nota"},
    {23, u"Attivo S/N"},
    {24, u"Note ..."},
    {25, u"Email"},
    {26, u"Scadenza"},
    {27, u"Colore sfondo"},
    {28, u"Gruppi per la ricerca"},
    {29, u"Condizioni di Pagamento"},
    {30, u"Tipo Pagamento"},
    {31, u"Fatturato Medio"},
    {32, u"Percorso cartella"},
    {33, u"Ritenuta d'Acconto"},
    {34, u"Contributo Cassa"},
    {35, u"Ricerca Rapida"},
    {36, u"IVA sui documenti"},
    {37, u"Prefisso Lotti"},
    {38, u"Categoria A"},
    {39, u"Categoria B"},
    {40, u"Categoria C"},
    {41, u"Persona Fisica (S/N)"},
    {42, u"Rag.Soc. Esportazione Doc."},
    {43, u"Codice x Esportazione Doc."},
    {44, u"Provvigione Agente %"},
    {45, u"Provvig. Sub-Agente %"},
    {46, u"Esportare su Ecommerce S/N"},
    {47, u"Info x il documento"},
    {48, u"Codice Ufficio o SdI"},
    {49, u"PEC"},
    {50, u"Prefisso fiscale paese (IT)"},
    {51, u"Prefisso Cod.Art. Fornitore"},
    {52, u"Fatturato Ultimo Anno"},
    {53, u"Libero"},
    {54, u"Libero"},
    {55, u"Libero"},
    {56, u"Fatturato Ultimo Anno"},
};

// Writes each entry at its own number and leaves every other index as it was, so lists can be
// layered: kComuni first, then the type's own list.
void riempi(NomiCampiStandard& nomi, std::span<const NomeStandard> elenco)
{
    for (const NomeStandard& n : elenco)
        nomi[std::size_t(n.numero)] = QString::fromUtf16(n.nome.data(), qsizetype(n.nome.size()));
}

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using D = REC_DATILOC;

// ".NCD": entries 1..180.
const base::RigaParametri kNomiCampi[] = {
    daElemento(riga(Testo, base::voci<NomiCampiStandard>(), 0, MaxNumeroCampo), 1),
};

// ".DAT"
const base::RigaParametri kCondivise[] = {
    riga(Bool, membro<&D::ControllarePivaOk>()),  // 1
    riga(Bool, membro<&D::ControllareCFisOk>()),
    riga(Bool, membro<&D::ContrDuplInserOk>()),
    riga(Bool, membro<&D::InserCodAutoOk>()),
    riga(Intero, membro<&D::NUMC_CODICE_AUT>()),  // 5
    riga(Intero, membro<&D::CAMPO_EL_CONTR1>()),
    riga(Intero, membro<&D::LUNG_CODICE_AUT>()),
    riga(Intero, membro<&D::TP_ORDINA_AUTO>()),
    riga(Bool, membro<&D::AggiornareCapOk>()),
    riga(Intero, membro<&D::N1CAMPO_ORDINA>()),  // 10
    riga(Intero, membro<&D::N2CAMPO_ORDINA>()),
    riga(Bool, membro<&D::ORDINA_CRESCENTE_OK>()),
    riga(Bool, membro<&D::ContrDuplFinalOk>()),
    riga(Intero, membro<&D::TpVisMessNote>()),
    riga(Bool, membro<&D::RicCodBarre_PesoOk>()),  // 15
    testo(membro<&D::NomeFArchivio7>()),
    riga(Bool, membro<&D::InsCodBarAutoOk>()),
    riga(Intero, membro<&D::NumCCodBarAuto>()),
    riga(RealeSemplice, membro<&D::UltimoCodBar>()),
    riga(Bool, membro<&D::GestScadenzaOk>()),  // 20
    riga(Intero, membro<&D::ggAvvisoScadenza>()),
    riga(Intero, membro<&D::NumCodFornit>()),
    riga(Intero, membro<&D::PasCodFornit>()),
    riga(Intero, membro<&D::NumDescrDoc>()),
    testo(membro<&D::NomeElementi2p>()),  // 25
    testo(membro<&D::NomiPagInsAnag>(), {}, 5),
    riga(Intero, membro<&D::NumMagazzini>()),  // 31
    riga(Bool, membro<&D::ContrDuplPivaCodFiscOkx>()),
    testo(membro<&D::NomeElemento1s>()),
    riga(Intero, membro<&D::NumEsenzConai>()),
    testo(membro<&D::ListaRicCodBarre_Peso>()),  // 35
};

// "_m.Dat": the archive's options and its row of remembered search values.
struct OpzioniStazione {
    // The archive's options; only the workstation members are bound by kStazione.
    REC_DATILOC d;
    std::array<QString, NumTestiStorico> storico;
};
using S = OpzioniStazione;

// Line 59: 1 for an articles-type archive, 2 for any other.
constexpr base::Valore tipoArticoli()
{
    base::Valore v;
    // Writes 1 when the options say articles-type, 2 otherwise.
    v.numeroDi = [](const void* o, int) {
        return base::oggetto<S>(o).d.TipoArchArticoliOk ? 1.0 : 2.0;
    };
    // Only the exact value 1 sets articles-type; 2, 0 or any other number clears it.
    v.impostaNumeroDi = [](void* o, int, double x) {
        base::oggetto<S>(o).d.TipoArchArticoliOk = x == 1;
    };
    return v;
}

// Row order is the file's line order; the trailing numbers mark line positions, and a row with a
// count takes that many lines.
const base::RigaParametri kStazione[] = {
    riga(Bool, membro<&S::d, &D::RicercaInversaOk>()),  // 1
    riga(Intero, membro<&S::d, &D::NumElemRicerca>()),
    testo(membro<&S::d, &D::NomeFEtichetteArc>()),
    riga(Bool, membro<&S::d, &D::GestFotoOk>()),
    riga(Bool, membro<&S::d, &D::VisFotoInsOk>()),  // 5
    riga(Bool, membro<&S::d, &D::VisFotoRicOk>()),
    riga(Bool, membro<&S::d, &D::GestColoreOk>()),
    riga(Bool, membro<&S::d, &D::VisColrRicOk>()),
    riga(Intero, membro<&S::d, &D::TpVisHelpIns>()),
    riga(Intero, membro<&S::d, &D::TpRicAttivo>()),     // 10
    testo(membro<&S::storico>(), {}, NumTestiStorico),  // 11-47
    riga(Bool, membro<&S::d, &D::VisCatgRicOk>()),
    riga(Bool, membro<&S::d, &D::VisCommTabAnaOk>()),
    riga(Bool, membro<&S::d, &D::GestNomiPagInsAnagOk>()),  // 50
    riga(Intero, membro<&S::d, &D::TpGestCartInCampo>()),
    daElemento(riga(Bool, membro<&S::d, &D::VisPagInsAnagOk>(), 0, 5), 1),  // 52-56
    riga(Bool, membro<&S::d, &D::VisPagInsAnagOk>()),
    testo(membro<&S::d, &D::StrRicercaRapida>()),
    riga(Intero, tipoArticoli()),
    riga(Bool, membro<&S::d, &D::RicSoloLettNumDefOk>()),  // 60
    riga(BoolNeg, membro<&S::d, &D::ParGestireRicercaRapidaOk>()),
    testo(membro<&S::d, &D::CampoAggiuntivoStEstC>()),
    riga(Bool, membro<&S::d, &D::StCampoAggEstContOk>()),
    riga(Intero, membro<&S::d, &D::TpAttivaCampi>()),
    riga(Bool, membro<&S::d, &D::ChiediTabRicRapidaOk>()),  // 65
    riga(Bool, membro<&S::d, &D::SegnErrIndEmailOk>()),
    riga(Bool, membro<&S::d, &D::VisArtcCompOk>()),
    testo(membro<&S::d, &D::NomeFEtichetteDoc>()),
    riga(Bool, membro<&S::d, &D::RicGruppiNeiDocOk>()),
};

// "_c.Dat": two lines for each field position 1..n.
struct CampiAttivi {
    // Number of field positions written, already clamped to 0..MaxCampiArchivio by the callers.
    int n = 0;
    // Points at the caller's field table; the group rows read and write through it.
    TINF_CAMPI* campi = nullptr;
};

// Two elements from index 0 of the active-field flag, one line each, for a single field.
const base::RigaParametri kCampoAttivo[] = {
    riga(Bool, membro<&INF_CAMPI::CampoAttivoOk_0Ana1Ric_Att>(), 0, 2),
};

// Repeats kCampoAttivo n times; the count comes from CampiAttivi::n.
const base::RigaParametri kCampiAttivi[] = {
    gruppo(
        kCampoAttivo, [](const void* o) { return base::oggetto<CampiAttivi>(o).n; },
        [](void* o, int i) -> void* {
            // Group item i is field position i + 1, because field positions start at 1: item 0 is
            // campi[1].
            return &(*base::oggetto<CampiAttivi>(o).campi)[std::size_t(i) + 1];
        }),
};

// "LarCol" + n + ".DAT"
struct LarghezzeColonne {
    // Widths written as digit rows, one line per column.
    std::array<std::int32_t, NumLarghezzeColonne> larghezze{};
    // Sum of the widths, written as one real value after the widths.
    double somma = 0;
};

// Widths first, then the sum; parseLarghezzeColonne reads the same order.
const base::RigaParametri kLarghezze[] = {
    riga(Cifre, membro<&LarghezzeColonne::larghezze>(), 0, NumLarghezzeColonne),
    riga(RealeSemplice, membro<&LarghezzeColonne::somma>()),
};

// True once startup state marks a forced close; loads and saves check it to stop touching files.
bool chiusuraForzata()
{
    return base::statoAvvio().ChiusuraForzataOk;
}

// Forwards a parse error flag and the file's path to base::SegnalaDatiErrati.
void segnalaSeErrato(bool errato, const QString& percorso)
{
    base::SegnalaDatiErrati(errato, percorso);
}

}  // namespace

// One process-wide state, created on first call.
StatoOpzioniArchivi& statoOpzioniArchivi()
{
    // Built before s, this holds a callback that assigns a default-constructed state back to s.
    static const platform::StateReset reset{[] { statoOpzioniArchivi() = {}; }};
    static StatoOpzioniArchivi s;
    return s;
}

// Formats

void parseNomiCampi(QByteArrayView bytes, NomiCampiStandard& nomi)
{
    // Lines past the end read as empty: a short file empties the numbers it lacks.
    (void)base::LeggiBytes(kNomiCampi, bytes, nomi);
}

// Writes entries 1 to MaxNumeroCampo through the same table parseNomiCampi reads.
QByteArray formatNomiCampi(const NomiCampiStandard& nomi)
{
    return base::BytesTabella(kNomiCampi, nomi);
}

// Returns the LeggiBytes error flag; the counts below go through LimitaIntero either way, so a
// damaged file still leaves them within their bounds.
bool parseOpzioniCondivise(QByteArrayView bytes, REC_DATILOC& d)
{
    const bool errore = base::LeggiBytes(kCondivise, bytes, d);
    // Supplier code count bounded to 1..100 and its step to 1..30; document descriptions,
    // warehouses and CONAI exemptions may be 0.
    d.NumCodFornit = base::LimitaIntero(d.NumCodFornit, 1, 100);
    d.PasCodFornit = base::LimitaIntero(d.PasCodFornit, 1, 30);
    d.NumDescrDoc = base::LimitaIntero(d.NumDescrDoc, 0, 100);
    d.NumMagazzini = base::LimitaIntero(d.NumMagazzini, 0, 100);
    d.NumEsenzConai = base::LimitaIntero(d.NumEsenzConai, 0, 15);
    return errore;
}

// Writes every kCondivise row, NomeFArchivio7 included, even though loading replaces it
// afterwards.
QByteArray formatOpzioniCondivise(const REC_DATILOC& d)
{
    return base::BytesTabella(kCondivise, d);
}

// The caller's d and storico seed the object the table reads into, then the results are moved
// back.
bool parseOpzioniStazione(QByteArrayView bytes, Tarchivio tipo, REC_DATILOC& d,
                          std::array<QString, NumTestiStorico>& storico)
{
    OpzioniStazione o{d, storico};
    const bool errore = base::LeggiBytes(kStazione, bytes, o);
    d = std::move(o.d);
    storico = std::move(o.storico);
    // A search count outside 3 to 99999999 becomes 100, e.g. 2 or a negative value read from the
    // file.
    if (d.NumElemRicerca < 3 || d.NumElemRicerca > 99999999)
        d.NumElemRicerca = 100;
    // Search kind 1 is turned into kind 2.
    if (d.TpRicAttivo == 1)
        d.TpRicAttivo = 2;
    d.TipoArchArticoliOk = d.TipoArchArticoliOk || tipo == AArticoli78;
    // The active digits-only search flag starts from the default just read.
    d.RicSoloLettNumAttOk = d.RicSoloLettNumDefOk;
    return errore;
}

// The temporary object copies d and storico into the table's layout.
QByteArray formatOpzioniStazione(const REC_DATILOC& d,
                                 const std::array<QString, NumTestiStorico>& storico)
{
    return base::BytesTabella(kStazione, OpzioniStazione{d, storico});
}

// The arity is clamped so a negative value reads no positions and a large one stops at
// MaxCampiArchivio.
bool parseCampiAttivi(QByteArrayView bytes, std::int32_t arita, TINF_CAMPI& campi)
{
    CampiAttivi c{qBound(0, int(arita), MaxCampiArchivio), &campi};
    return base::LeggiBytes(kCampiAttivi, bytes, c);
}

QByteArray formatCampiAttivi(std::int32_t arita, const TINF_CAMPI& campi)
{
    // CampiAttivi holds a non-const pointer; the const_cast lets the caller's const table fit it
    // for writing.
    const CampiAttivi c{qBound(0, int(arita), MaxCampiArchivio), const_cast<TINF_CAMPI*>(&campi)};
    return base::BytesTabella(kCampiAttivi, c);
}

bool parseLarghezzeColonne(QByteArrayView bytes,
                           std::array<std::int32_t, NumLarghezzeColonne>& larghezze, double& somma)
{
    // l starts zeroed rather than from the caller's values.
    LarghezzeColonne l;
    const bool errore = base::LeggiBytes(kLarghezze, bytes, l);
    larghezze = l.larghezze;
    // The sum is read back as an integer.
    somma = std::nearbyint(l.somma);
    return errore;
}

QByteArray formatLarghezzeColonne(const std::array<std::int32_t, NumLarghezzeColonne>& larghezze,
                                  double somma)
{
    return base::BytesTabella(kLarghezze, LarghezzeColonne{larghezze, somma});
}

// Paths and file access

QString PercorsoNomiCampi(const QString& nome)
{
    // Names file: archive name plus ".NCD" in the archives folder.
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".NCD"_s));
}

// Shared options: archive name plus ".DAT" in the archives folder, the same folder for every
// workstation.
QString PercorsoOpzioniCondivise(const QString& nome)
{
    return platform::findExistingPath(
        base::UnisciPercorso(base::cartelle().CartellaArchivi, nome + u".DAT"_s));
}

QString PercorsoOpzioniStazione(const QString& nome)
{
    // Workstation options: archive name plus "_m", built by NomeFileSysAzienda with extension
    // "Dat".
    return platform::findExistingPath(base::NomeFileSysAzienda(nome + u"_m"_s, u"Dat"_s));
}

QString PercorsoCampiAttivi(const QString& nome)
{
    // Active fields: archive name plus "_c", built the same way as the workstation options.
    return platform::findExistingPath(base::NomeFileSysAzienda(nome + u"_c"_s, u"Dat"_s));
}

QString PercorsoLarghezzeColonne(int n)
{
    // Column widths: "LarCol", the number as given by InteroInTestoOVuoto, then ".DAT", under
    // PercorsoSys.
    return platform::findExistingPath(
        base::PercorsoSys(u"LarCol"_s + base::InteroInTestoOVuoto(n) + u".DAT"_s));
}

// Returns true on the first attempt that opens and reads with no error; after kTentativi failures
// it returns false, and bytes may hold what the last attempt read.
bool leggiFileArchivio(const QString& percorso, const QString& tag, QByteArray& bytes)
{
    for (int i = 0; i < kTentativi; ++i) {
        QFile f(percorso);
        // A nonzero code is the open failure; zero means the file opened.
        const int codice = base::openWithIoCode(f, QIODevice::ReadOnly);
        if (codice == 0) {
            bytes = f.readAll();
            if (f.error() == QFileDevice::NoError)
                return true;
        }
        // Every attempt is checked, a missing file too: on a shared folder it may be there at
        // the next one.
        (void)base::ControllaIOLettura(tag, codice == 0 ? 31 : codice);
    }
    return false;
}

LetturaFileArchivio leggiFileArchivioSegnalato(const QString& percorso, const QString& tag,
                                               const QString& seguito, QByteArray& bytes)
{
    // Cleared first so an error path never hands back stale content.
    bytes.clear();
    // A file that reads but is empty is reported as missing, so callers keep their defaults.
    if (leggiFileArchivio(percorso, tag, bytes))
        return bytes.isEmpty() ? LetturaFileArchivio::Mancante : LetturaFileArchivio::Letto;
    // Drops any partial read left by the failed attempts.
    bytes.clear();
    // A folder in the file's place counts as a file that does not read.
    if (percorso.isEmpty() || !QFileInfo::exists(percorso))
        return LetturaFileArchivio::Mancante;
    // Only here is the user shown the error, with seguito saying which data will not be saved.
    base::ErroreTrPiuTr(u"Il file "_s, percorso, u" non è stato letto: "_s + seguito);
    return LetturaFileArchivio::Illeggibile;
}

// The user who changed the options is waiting: a save that failed is shown, not only
// logged, or the change would be gone at the next start without a word.
bool scriviFileArchivio(const QString& percorso, const QString& tag, const QByteArray& bytes)
{
    // The whole file is written in one call; only the Result tells success.
    const platform::Result r = platform::writeWholeFile(percorso, bytes);
    if (!r) {
        (void)base::ControllaIOScrittura(tag, 31);
        // After logging, the path is shown to the user.
        base::ErroreTrPiu(u"Nel salvataggio "_s, percorso);
    }
    return r.ok;
}

// Standard field names

void ImpostaNomiCampiStandard(RecArchivio& arc)
{
    // The names live in the archive itself; every index is emptied first so no name of a former
    // type stays.
    NomiCampiStandard& nomi = arc.NomeCampiDef3;
    nomi.fill(QString());
    // The list follows the field type from TipoCampiArchivio, not TipoArc7 directly.
    switch (TipoCampiArchivio(arc)) {
        case AArticoli78:
            riempi(nomi, kArticoli);
            // Fills numbers 73 to 78 from additional captions 1 to 6: caption 1 goes to 73; an
            // empty one gives "Colonna aggiuntiva dett. 1".
            for (int n = 1; n <= 6; ++n) {
                const QString didascalia =
                    base::TogliSpazi(statoOpzioniArchivi().NomiColonneAggiuntive[std::size_t(n)]);
                nomi[std::size_t(72 + n)] =
                    didascalia.isEmpty() ? u"Colonna aggiuntiva dett. "_s + QString::number(n)
                                         : didascalia;
            }
            break;
        // Suppliers take shared 1 to 21, then their own 22 onward.
        case AFornitori7:
            riempi(nomi, kComuni);
            riempi(nomi, kFornitori);
            break;
        // Customers and every other type take the customer list.
        default:
            riempi(nomi, kComuni);
            riempi(nomi, kClienti);
            break;
    }
}

void CaricaNomiCampiStandard(RecArchivio& arc)
{
    // Defaults first, so a missing, empty or unreadable file leaves the standard names.
    ImpostaNomiCampiStandard(arc);
    // Cleared before reading; only an unreadable file sets it again below.
    arc.nomiCampiIlleggibili = false;
    if (chiusuraForzata())
        return;
    QByteArray bytes;
    // An empty file (cut short) would empty every name and lose every field's number.
    const LetturaFileArchivio l = leggiFileArchivioSegnalato(
        PercorsoNomiCampi(arc.NOME_ARCH7), u"LoadNomeCampiDef->"_s + arc.NOME_ARCH7,
        u"i nomi dei campi non vengono salvati"_s, bytes);
    // While set, SalvaNomiCampiStandard writes nothing and RinominaCampoArchivio refuses renames
    // of standard names.
    arc.nomiCampiIlleggibili = l == LetturaFileArchivio::Illeggibile;
    if (l == LetturaFileArchivio::Letto)
        parseNomiCampi(bytes, arc.NomeCampiDef3);
    // Field numbers come from the names, so the map is rebuilt after any change to them.
    RicalcolaMappaCampi(arc);
}

void SalvaNomiCampiStandard(const RecArchivio& arc)
{
    // Skipped after a forced close or when the file could not be read, so defaults never overwrite
    // it.
    if (chiusuraForzata() || arc.nomiCampiIlleggibili)
        return;
    scriviFileArchivio(PercorsoNomiCampi(arc.NOME_ARCH7), u"SaveNomeCampiDef"_s,
                       formatNomiCampi(arc.NomeCampiDef3));
}

bool RinominaCampoArchivio(RecArchivio& arc, int pos, const QString& testo)
{
    // Positions start at 1; 0 or beyond MaxCampiArchivio is refused.
    if (pos < 1 || pos > MaxCampiArchivio)
        return false;
    INF_CAMPI& campo = arc.DatiCampi[std::size_t(pos)];
    const QString nuovo = base::TogliSpazi(testo);
    // An unchanged or blank name changes only this field; a blank name empties it and the names
    // file is not touched.
    if (nuovo == campo.NomeCampo || nuovo.isEmpty()) {
        campo.NomeCampo = nuovo;
        return true;
    }
    // Matched in capitals, as the field-number map matches them, so the field keeps its number.
    const QString cercato = base::Maiuscolo(campo.NomeCampo);
    // Searches the standard names for the field's current name; the first match is renamed.
    for (int n = 1; n <= MaxNumeroCampo; ++n) {
        if (base::Maiuscolo(arc.NomeCampiDef3[std::size_t(n)]) == cercato) {
            // The new name could not reach the names file: the field would lose its number.
            if (arc.nomiCampiIlleggibili)
                return false;
            // The field and its standard name change together so the map still gives the field its
            // number.
            campo.NomeCampo = nuovo;
            arc.NomeCampiDef3[std::size_t(n)] = nuovo;
            SalvaNomiCampiStandard(arc);
            RicalcolaMappaCampi(arc);
            return true;
        }
    }
    // A name that is not standard changes only the field; the return is then always true.
    campo.NomeCampo = nuovo;
    return true;
}

// An empty nome leaves risultato untouched; otherwise risultato ends as nome on an exact,
// case-sensitive match with a standard name, or empty.
void NomeCampoStandard(const RecArchivio& arc, const QString& nome, QString& risultato)
{
    if (nome.isEmpty())
        return;
    risultato.clear();
    for (int n = 1; n <= MaxNumeroCampo; ++n) {
        if (arc.NomeCampiDef3[std::size_t(n)] == nome) {
            risultato = nome;
            return;
        }
    }
}

QString NomeCampoArticoloNumerato(int n)
{
    // A temporary articles archive gives the article names without touching any open archive;
    // numbers 73 to 78 still follow the current additional captions.
    RecArchivio articoli;
    articoli.TipoArc7 = AArticoli78;
    ImpostaNomiCampiStandard(articoli);
    const QString nome =
        n >= 1 && n <= MaxNumeroCampo ? articoli.NomeCampiDef3[std::size_t(n)] : QString();
    // E.g. 3 gives "3 - Descrizione"; a number out of range, or one with no name such as 90, gives
    // only the number and " - ".
    return QString::number(n) + u" - "_s + nome;
}

void CaricaCampiAttiviStazione(const QString& nome, std::int32_t arita, TINF_CAMPI& campi)
{
    // Positions 1 to the clamped arity start from each field's default flag, whatever happens
    // next.
    const int n = qBound(0, int(arita), MaxCampiArchivio);
    for (int p = 1; p <= n; ++p) {
        INF_CAMPI& c = campi[std::size_t(p)];
        c.CampoAttivoOk_0Ana1Ric_Att = c.CampoAttivoOk_0Ana1Ric_Def;
    }
    // The workstation file is read only in multiuser use, with no forced close and with
    // workstation active fields turned on; otherwise the defaults stay.
    if (!base::impostazioni().MultiutenteOk || chiusuraForzata() ||
        !statoOpzioniArchivi().CampiAttiviStazioneOk)
        return;
    const QString percorso = PercorsoCampiAttivi(nome);
    QByteArray bytes;
    // A failed read is reported by leggiFileArchivio and leaves the defaults; a parse error is
    // reported with the path.
    if (leggiFileArchivio(percorso, u"LoadNomeCampiDef->"_s + nome, bytes))
        segnalaSeErrato(parseCampiAttivi(bytes, arita, campi), percorso);
}

platform::Result SalvaCampiAttiviStazione(const QString& nome, std::int32_t arita,
                                          const TINF_CAMPI& campi)
{
    // Returns the write result without showing it, unlike scriviFileArchivio.
    return platform::writeWholeFile(PercorsoCampiAttivi(nome), formatCampiAttivi(arita, campi));
}

// Options

namespace {

// Shared defaults depend on the articles flag already in d: articles get barcode insertion,
// non-articles get VAT, tax-code and postal-code checks.
void predefinitiCondivisi(REC_DATILOC& d)
{
    const bool a = d.TipoArchArticoliOk;
    d.ControllarePivaOk = !a;
    d.ControllareCFisOk = !a;
    d.ContrDuplPivaCodFiscOkx = !a;
    d.AggiornareCapOk = !a;
    d.InsCodBarAutoOk = a;
    d.ContrDuplInserOk = true;
    d.InserCodAutoOk = true;
    d.NUMC_CODICE_AUT = a ? 1 : 8;
    d.CAMPO_EL_CONTR1 = 1;
    d.LUNG_CODICE_AUT = 4;
    d.TP_ORDINA_AUTO = 0;
    d.N1CAMPO_ORDINA = a ? 3 : 1;
    d.N2CAMPO_ORDINA = a ? 3 : 1;
    d.ORDINA_CRESCENTE_OK = true;
    d.ContrDuplFinalOk = true;
    d.TpVisMessNote = 1;
    d.RicCodBarre_PesoOk = false;
    d.NomeFArchivio7.clear();
    d.NumCCodBarAuto = a ? 2 : 8;
    // Starting value for automatic barcodes.
    d.UltimoCodBar = 21000000;
    d.GestScadenzaOk = false;
    d.ggAvvisoScadenza = 7;
    d.NumCodFornit = 1;
    d.PasCodFornit = 1;
    d.NumDescrDoc = 1;
    d.NomeElementi2p.clear();
    d.NomiPagInsAnag.fill(QString());
    d.NumMagazzini = 0;
    d.NomeElemento1s.clear();
    d.NumEsenzConai = 0;
    d.ListaRicCodBarre_Peso.clear();
}

// The flag read into a is the one d held before this call; the last line sets it from tipo
// afterwards.
void predefinitiStazione(REC_DATILOC& d, std::array<QString, NumTestiStorico>& storico,
                         Tarchivio tipo)
{
    const bool a = d.TipoArchArticoliOk;
    d.RicercaInversaOk = false;
    d.NumElemRicerca = 3000;
    d.NomeFEtichetteArc.clear();
    d.GestFotoOk = a;
    d.VisFotoInsOk = a;
    d.VisFotoRicOk = a;
    d.GestColoreOk = true;
    d.VisColrRicOk = false;
    d.TpVisHelpIns = 1;
    d.TpRicAttivo = 2;
    storico.fill(QString());
    d.VisCatgRicOk = false;
    d.VisCommTabAnaOk = true;
    d.GestNomiPagInsAnagOk = true;
    d.TpGestCartInCampo = 0;
    // Element 0 off, elements 1 to 5 on.
    d.VisPagInsAnagOk = {false, true, true, true, true, true};
    d.StrRicercaRapida.clear();
    d.RicSoloLettNumDefOk = true;
    d.RicSoloLettNumAttOk = true;
    d.ParGestireRicercaRapidaOk = false;
    d.CampoAggiuntivoStEstC.clear();
    d.StCampoAggEstContOk = false;
    d.TpAttivaCampi = 0;
    d.ChiediTabRicRapidaOk = false;
    d.SegnErrIndEmailOk = false;
    d.VisArtcCompOk = false;
    d.NomeFEtichetteDoc.clear();
    d.RicGruppiNeiDocOk = false;
    d.TipoArchArticoliOk = tipo == AArticoli78;
}

// Picks one of four history rows by RigaTestiArchivio, clamped to 0..3, so archives mapping to the
// same row share their search history; the row is writable through a const archive.
std::array<QString, NumTestiStorico>& storicoDi(const RecArchivio& arc)
{
    return statoOpzioniArchivi()
        .StoricoValoriRicerca[std::size_t(qBound(0, RigaTestiArchivio(arc.TipoArc7), 3))];
}

}  // namespace

void CaricaOpzioniArchivio(RecArchivio& arc)
{
    REC_DATILOC& d = arc.DAT;
    std::array<QString, NumTestiStorico>& storico = storicoDi(arc);
    // The shared defaults run again after predefinitiStazione so they follow the articles flag it
    // sets from the archive type.
    predefinitiCondivisi(d);
    predefinitiStazione(d, storico, arc.TipoArc7);
    predefinitiCondivisi(d);

    // Both flags start clear; only an unreadable file sets one, blocking its save.
    arc.opzioniCondiviseIlleggibili = false;
    arc.opzioniStazioneIlleggibili = false;
    // A forced close skips the shared file but still derives the element names below.
    if (!chiusuraForzata()) {
        const QString percorso = PercorsoOpzioniCondivise(arc.NOME_ARCH7);
        QByteArray bytes;
        const LetturaFileArchivio l =
            leggiFileArchivioSegnalato(percorso, u"LoadDatiArchMulti"_s,
                                       u"le opzioni dell'archivio non vengono salvate"_s, bytes);
        arc.opzioniCondiviseIlleggibili = l == LetturaFileArchivio::Illeggibile;
        if (l == LetturaFileArchivio::Letto)
            segnalaSeErrato(parseOpzioniCondivise(bytes, d), percorso);
    }
    // The name read from the file is replaced by the archive's extended name.
    d.NomeFArchivio7 = NomeArchivioEsteso(&arc);
    // An empty plural element name falls back to the archive name; the singular then comes from
    // the plural, e.g. "Clienti" gives "Cliente", and any other plural is used as it is.
    if (base::TogliSpazi(d.NomeElementi2p).isEmpty())
        d.NomeElementi2p = d.NomeFArchivio7;
    if (base::TogliSpazi(d.NomeElemento1s).isEmpty()) {
        const QString plurale = base::Maiuscolo(base::TogliSpazi(d.NomeElementi2p));
        if (plurale == u"CLIENTI"_s)
            d.NomeElemento1s = u"Cliente"_s;
        else if (plurale == u"FORNITORI"_s)
            d.NomeElemento1s = u"Fornitore"_s;
        else if (plurale == u"ARTICOLI"_s)
            d.NomeElemento1s = u"Articolo"_s;
        else
            d.NomeElemento1s = d.NomeElementi2p;
    }

    // A forced close leaves the workstation options at their defaults.
    if (chiusuraForzata())
        return;
    const QString percorso = PercorsoOpzioniStazione(arc.NOME_ARCH7);
    QByteArray bytes;
    const LetturaFileArchivio l = leggiFileArchivioSegnalato(
        percorso, u"LoadDatiArchMono"_s,
        u"le opzioni della postazione per l'archivio non vengono salvate"_s, bytes);
    arc.opzioniStazioneIlleggibili = l == LetturaFileArchivio::Illeggibile;
    if (l == LetturaFileArchivio::Letto)
        segnalaSeErrato(parseOpzioniStazione(bytes, arc.TipoArc7, d, storico), percorso);
    // Document labels default to the archive's labels.
    if (base::TogliSpazi(d.NomeFEtichetteDoc).isEmpty())
        d.NomeFEtichetteDoc = d.NomeFEtichetteArc;
    // Quick search runs only when the archive has a quick-search field and the workstation option
    // allows it.
    d.GestRicercaRapidaOk = d.EsisteCampoRicercaRapidaOk && d.ParGestireRicercaRapidaOk;
}

// Returns false when skipped after a forced close or over an unreadable file, and otherwise the
// write result.
bool SalvaOpzioniCondivise(const RecArchivio& arc)
{
    if (chiusuraForzata() || arc.opzioniCondiviseIlleggibili)
        return false;
    return scriviFileArchivio(PercorsoOpzioniCondivise(arc.NOME_ARCH7), u"SaveDatiArchMulti"_s,
                              formatOpzioniCondivise(arc.DAT));
}

// Only an unreadable workstation file stops this save; a forced close does not.
void SalvaOpzioniStazione(const RecArchivio& arc)
{
    if (arc.opzioniStazioneIlleggibili)
        return;
    scriviFileArchivio(PercorsoOpzioniStazione(arc.NOME_ARCH7), u"SaveDatiArch"_s,
                       formatOpzioniStazione(arc.DAT, storicoDi(arc)));
}

// Column widths

bool CaricaLarghezzeColonne(int n)
{
    // Widths and sum are zeroed, so a missing or unreadable file leaves zeros.
    StatoOpzioniArchivi& s = statoOpzioniArchivi();
    s.LarghezzeColonneRicerca.fill(0);
    s.SommaLarghezzeColonne = 0;
    // -1 marks no unreadable widths file; an unreadable file records its number n.
    s.LarghezzeIlleggibili = -1;
    const QString percorso = PercorsoLarghezzeColonne(n);
    QByteArray bytes;
    const LetturaFileArchivio l = leggiFileArchivioSegnalato(
        percorso, u"LoadLarghColSG"_s, u"le larghezze delle colonne non vengono salvate"_s, bytes);
    if (l == LetturaFileArchivio::Illeggibile)
        s.LarghezzeIlleggibili = n;
    // True only when the file was read, parse errors included.
    if (l != LetturaFileArchivio::Letto)
        return false;
    segnalaSeErrato(
        parseLarghezzeColonne(bytes, s.LarghezzeColonneRicerca, s.SommaLarghezzeColonne), percorso);
    return true;
}

void SalvaLarghezzeColonne(int n)
{
    const StatoOpzioniArchivi& s = statoOpzioniArchivi();
    // Only the widths file that could not be read is protected; other numbers are still saved.
    if (s.LarghezzeIlleggibili == n)
        return;
    scriviFileArchivio(PercorsoLarghezzeColonne(n), u"SaveLarghColSG"_s,
                       formatLarghezzeColonne(s.LarghezzeColonneRicerca, s.SommaLarghezzeColonne));
}

// Lookup tables and additional columns

QString NomeTabellaCampo(Tarchivio tipo, const QString& nomeCampo, const QString& nomeTabella,
                         bool condivisaConClienti)
{
    // A table name already given wins over any derived one.
    if (!nomeTabella.isEmpty())
        return nomeTabella;
    QString prefisso;
    switch (tipo) {
        case AArticoli78:
            prefisso = u"A_"_s;
            break;
        case AClienti7:
            prefisso = u"C_"_s;
            break;
        case AFornitori7:
            prefisso = u"F_"_s;
            // With sharing on, these supplier fields use the customers' table: "Provincia" gives
            // "C_" and its identifier instead of "F_".
            if (condivisaConClienti) {
                static const QStringList condivisi{u"Provincia"_s,       u"Regione"_s,
                                                   u"Codice Scadenze"_s, u"Categoria A"_s,
                                                   u"Categoria B"_s,     u"Categoria C"_s};
                if (condivisi.contains(nomeCampo))
                    prefisso = u"C_"_s;
            }
            break;
        case APersonale78:
            prefisso = u"P_"_s;
            break;
        default:
            prefisso = u"X_"_s;
            break;
    }
    // The field name is turned into an identifier by TestoInIdentificatore and appended to the
    // prefix.
    return prefisso + base::TestoInIdentificatore(nomeCampo);
}

QString DescrColonnaAggiuntiva(const QString& prefisso, int n)
{
    // Captions are numbered from 1 to NumColonneAggiuntive; anything else gives an empty text.
    if (n < 1 || n > NumColonneAggiuntive)
        return {};
    const QString didascalia = statoOpzioniArchivi().NomiColonneAggiuntive[std::size_t(n)];
    // With no caption the prefix and number are used, e.g. prefix "Col" and 2 give "Col2"; caption
    // "Peso" gives "C2-Peso".
    if (didascalia.isEmpty())
        return prefisso + QString::number(n);
    return u"C"_s + QString::number(n) + u'-' + didascalia;
}

QString NomeColonnaAggiuntiva(int n)
{
    if (n < 1 || n > NumColonneAggiuntive)
        return {};
    const QString didascalia = statoOpzioniArchivi().NomiColonneAggiuntive[std::size_t(n)];
    // The caption is used untrimmed here, unlike in ImpostaNomiCampiStandard; an empty one gives
    // "C" and the number.
    return didascalia.isEmpty() ? u"C"_s + QString::number(n) : didascalia;
}

}  // namespace archive
