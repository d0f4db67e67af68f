/*
 * Describes the whole print-parameters dialog as one constexpr table of ControlloStampa entries
 * built by small helpers. Each entry gives a control's kind, the container it sits in, its cell in
 * that container's grid, its spans and its extras such as limits, choices, weights or hidden
 * state. ControlliStampaGriglia hands the table out unchanged. The functions after it compute what
 * the dialog's commands need apart from any widget: the heading with the firm's lines, the logo
 * chooser's folder, the totals' rounding rows, the working grid's fixed part, which font a command
 * edits and the export right.
 */
#include "report/pagine_stampa_griglia.h"

#include "base/avvio.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "report/stampa_griglia.h"
#include "shell/arrotondamento.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace report {

namespace {

using enum TipoControlloStampa;
using Pesi = std::array<std::uint8_t, 6>;

// Sets only the fields every kind shares. righe 1, minimo and massimo 0, no voci, colonneVoci 1,
// zero pesi, allungata -1 and shown stay as ControlloStampa defaults them, and the helpers below
// change them after this call. The views it stores point at string literals or the constants
// below, which last for the whole run.
constexpr ControlloStampa voce(TipoControlloStampa tipo, std::u16string_view in, int riga,
                               int colonna, std::u16string_view nome,
                               std::u16string_view testo = {}, int colonne = 1,
                               std::u16string_view suggerimento = {})
{
    ControlloStampa c;
    c.tipo = tipo;
    c.contenitore = in;
    c.riga = riga;
    c.colonna = colonna;
    c.nome = nome;
    c.testo = testo;
    c.colonne = colonne;
    c.suggerimento = suggerimento;
    return c;
}

// Captions get an empty nome and span one column; only their text and cell matter.
constexpr ControlloStampa etichetta(std::u16string_view in, int riga, int colonna,
                                    std::u16string_view testo)
{
    return voce(Etichetta, in, riga, colonna, {}, testo);
}

// A whole number takes whatever the parameter file holds: only the zoom is kept to its track.
constexpr ControlloStampa numero(std::u16string_view in, int riga, int colonna,
                                 std::u16string_view nome)
{
    // voce leaves minimo and massimo at 0, a 0..0 range, so both are widened at once below.
    ControlloStampa c = voce(Numero, in, riga, colonna, nome);
    c.minimo = std::numeric_limits<int>::min();
    c.massimo = std::numeric_limits<int>::max();
    return c;
}

/// A page (no in), frame or panel whose grid gives its columns the weights and row allungata
/// the height.
constexpr ControlloStampa contenitore(TipoControlloStampa tipo, std::u16string_view in, int riga,
                                      int colonna, std::u16string_view nome,
                                      std::u16string_view testo, int colonne, int righe,
                                      Pesi pesi = {}, int allungata = -1)
{
    // Only containers set righe, pesi and allungata. On the Parametri page, {0, 0, 1} puts all the
    // weight on column 2, where the Campi frame sits spanning 16 rows, and allungata 15 is the row
    // of the hidden button; -1 names no row.
    ControlloStampa c = voce(tipo, in, riga, colonna, nome, testo, colonne);
    c.righe = righe;
    c.pesi = pesi;
    c.allungata = allungata;
    return c;
}

// A radio group always starts in column 0, spans both columns of its grid and lays its voci out in
// 2 columns, so each group here holds its two choices in one row of two.
constexpr ControlloStampa gruppo(std::u16string_view in, int riga, std::u16string_view nome,
                                 std::u16string_view testo, std::u16string_view voci)
{
    ControlloStampa c = voce(Gruppo, in, riga, 0, nome, testo, 2);
    c.voci = voci;
    c.colonneVoci = 2;
    return c;
}

// Takes and returns a copy so it can wrap a voce call inside the constant table; only
// Button_ComeStampante uses it.
constexpr ControlloStampa nascosto(ControlloStampa c)
{
    c.nascosto = true;
    return c;
}

// Also replaces voci: the line-spacing Scelta passes 0, 0 as limits just to reach that argument,
// while the zoom slider gets -7..10 and keeps no voci.
constexpr ControlloStampa conLimiti(ControlloStampa c, int minimo, int massimo,
                                    std::u16string_view voci = {})
{
    c.minimo = minimo;
    c.massimo = massimo;
    c.voci = voci;
    return c;
}

// Short names of the six pages, used both as each Pagina's nome and as the contenitore of what it
// holds, so the two cannot drift apart.
constexpr std::u16string_view P = u"TabParametri";
constexpr std::u16string_view D = u"TabDati";
constexpr std::u16string_view I = u"TabIntestazione";
constexpr std::u16string_view N = u"TabNote";
constexpr std::u16string_view T = u"TabTotali";
constexpr std::u16string_view S = u"TabStili";
// Only these two inner containers get a constant; the others repeat their name as a literal at
// each use.
constexpr std::u16string_view Campi = u"GroupBox_Campi";
constexpr std::u16string_view Logo = u"Panel_Logo";

// clang-format off
constexpr ControlloStampa kControlli[] = {
    contenitore(Pagina, {}, 0, 0, P, u"Parametri", 1, 1, {0, 0, 1}, 15),
    etichetta(P, 0, 0, u"Margine Sx"),             numero(P, 0, 1, u"SpinEdit2"),
    etichetta(P, 1, 0, u"Margine Dx"),             numero(P, 1, 1, u"SpinEdit3"),
    etichetta(P, 2, 0, u"Margine Superiore"),      numero(P, 2, 1, u"SpinEdit4"),
    etichetta(P, 3, 0, u"Margine Inferiore"),      numero(P, 3, 1, u"SpinEdit5"),
    etichetta(P, 4, 0, u"N. copie"),               numero(P, 4, 1, u"SpinEdit1"),
    etichetta(P, 5, 0, u"Colore delle linee"),     voce(Colore, P, 5, 1, u"Panel6"),
    etichetta(P, 6, 0, u"Interlinea"),
    conLimiti(voce(Scelta, P, 6, 1, u"ComboBox2"), 0, 0, u"1,00|1,25|1,50|1,75|2,00"),
    etichetta(P, 7, 0, u"Spazio fra i blocchi"),   numero(P, 7, 1, u"SpinEdit6"),
    etichetta(P, 8, 0, u"Aumento/riduzione carattere di stampa"), numero(P, 8, 1, u"SpinEdit8"),
    gruppo(P, 9, u"RadioGroup3", u" Orientamento foglio Anteprima ", u"Verticale|Orizzontale"),
    etichetta(P, 10, 0, u"Ingrandimento anteprima"),
    conLimiti(voce(Cursore, P, 10, 1, u"TrackBar1"), -7, 10),
    voce(Casella, P, 11, 0, u"CheckBox_AntAuto", u"Anteprima automatica", 2),
    voce(Casella, P, 12, 0, u"CheckBox_MailAuto", u"Invio Email in modo automatico", 2),
    gruppo(P, 13, u"RadioGroup_TpSt", u"Prossima stampa", u"Testo -> Word|Tabellare"),
    voce(Pulsante, P, 14, 0, u"Button4_Def", u"Salva in Default"),
    voce(Pulsante, P, 14, 1, u"Button4_DelDef", u"Cancella Default"),
    nascosto(voce(Pulsante, P, 15, 0, u"Button_ComeStampante", u"Come Stampante")),
    contenitore(Riquadro, P, 0, 2, Campi, u"Dati da stampare", 1, 16, {1, 1}, 0),
    voce(Lista, Campi, 0, 0, u"CheckListBox1", {}, 2),
    voce(Etichetta, Campi, 2, 0, u"Label_Nsel"),
    voce(Casella, Campi, 2, 1, u"CheckBox_Campi", u"Salva"),

    contenitore(Pagina, {}, 0, 0, D, u" Dati ", 1, 1, {}, 0),
    voce(Tabella, D, 0, 0, u"StringGridVis", {}, 6),
    voce(Pulsante, D, 1, 0, u"Button_Ordina", u"Ordina"),
    voce(Pulsante, D, 1, 1, u"Button_CarTab", u"Carattere"),
    voce(Pulsante, D, 1, 2, u"Button_CancRiga", u"Cancella riga", 1, u"Cancella la riga attiva"),
    voce(Pulsante, D, 1, 3, u"Button_InsRiga", u"Inserisci riga", 1, u"Inserisce una nuova riga prima della riga attiva"),
    voce(Pulsante, D, 1, 4, u"Button_Tag", u"Tag", 1, u"Visualizza la tabella con i Tag per personalizzare la stampa del dato"),
    voce(Casella, D, 1, 5, u"CheckBox_Rinumera", u"Rinumera"),
    contenitore(Pannello, D, 2, 0, u"Panel_Taglia", {}, 2, 1),
    voce(Casella, u"Panel_Taglia", 0, 0, u"CheckBox_Tg", u"Taglia"),
    etichetta(u"Panel_Taglia", 0, 1, u"Max car. colonna"),
    numero(u"Panel_Taglia", 0, 2, u"SpinEdit_MaxCar"),
    voce(Casella, D, 2, 2, u"CheckBox7", u"Media colonne"),
    voce(Casella, D, 2, 3, u"CheckBox_tc", u"Tronca dati"),
    voce(Casella, D, 2, 4, u"CheckBox6", u"Stampa griglia"),
    voce(Casella, D, 3, 0, u"CheckBox_OrdCol", u"Mantieni l'ordine delle colonne", 2),
    voce(Casella, D, 3, 2, u"CheckBox_mnc", u"Modifica dati prima riga/colonna", 2),
    voce(Casella, D, 4, 0, u"CheckBox11", u"Spaziare le colonne come in tabella", 2),
    voce(Casella, D, 4, 2, u"CheckBox_Pag", u"Stampare in N. Pagina", 2),

    contenitore(Pagina, {}, 0, 0, I, u"Intestazione", 1, 1, {}, 2),
    contenitore(Pannello, I, 0, 0, u"Panel_Titolo", {}, 4, 1, {0, 1}),
    etichetta(u"Panel_Titolo", 0, 0, u"Titolo"),
    voce(Testo, u"Panel_Titolo", 0, 1, u"Edit1"),
    voce(Casella, u"Panel_Titolo", 0, 2, u"CheckBox10", u"Salva"),
    voce(Pulsante, u"Panel_Titolo", 0, 3, u"JvXPButton8", u"Default"),
    voce(Pulsante, u"Panel_Titolo", 0, 4, u"JvXPButton9", u"Titoli..."),
    contenitore(Riquadro, I, 1, 0, u"GroupBox_Logo", u"Immagine / Logo", 4, 1, {0, 1}),
    voce(Casella, u"GroupBox_Logo", 0, 0, u"CheckBoxIm2", u"Inserire"),
    contenitore(Pannello, u"GroupBox_Logo", 0, 1, Logo, {}, 1, 1),
    voce(Testo, Logo, 0, 0, u"EditIm2", {}, 4),
    voce(Pulsante, Logo, 0, 4, u"Button_Sfoglia", u"Sfoglia..."),
    voce(Pulsante, Logo, 0, 5, u"Button_LogoDef", u"Default"),
    etichetta(Logo, 1, 0, u"da X1"),
    voce(NumeroMm, Logo, 1, 1, u"Edit_X1"),
    etichetta(Logo, 1, 2, u"a X2 (=0 auto)"),
    voce(NumeroMm, Logo, 1, 3, u"Edit_X2"),
    voce(Casella, Logo, 1, 4, u"CheckBox_CtrX2", u"Centra"),
    etichetta(Logo, 2, 0, u"da Y1"),
    voce(NumeroMm, Logo, 2, 1, u"Edit_Y1"),
    etichetta(Logo, 2, 2, u"a Y2 (=0 auto)"),
    voce(NumeroMm, Logo, 2, 3, u"Edit_Y2"),
    voce(Casella, Logo, 2, 4, u"CheckBox_CtrY2", u"Centra"),
    contenitore(Pannello, I, 2, 0, u"Panel_TestiInt", {}, 4, 1, {2, 1}, 0),
    contenitore(Riquadro, u"Panel_TestiInt", 0, 0, u"GroupBox_Int", u" Intestazione ", 1, 1, {}, 0),
    voce(Memo, u"GroupBox_Int", 0, 0, u"MemoIniz1"),
    contenitore(Riquadro, u"Panel_TestiInt", 0, 1, u"GroupBox_DatiInt", u" Dati ", 1, 1, {}, 0),
    voce(Memo, u"GroupBox_DatiInt", 0, 0, u"MemoIniz2"),
    voce(Casella, I, 3, 0, u"CheckBox8", u"Salva Intestazione"),
    voce(Pulsante, I, 3, 1, u"Button_InsInt", u"Ins. Intestazione"),
    voce(Pulsante, I, 3, 2, u"Button_CancInt", u"Cancella Int."),
    voce(Pulsante, I, 3, 3, u"Button_CancDatiInt", u"Cancella Dati"),
    voce(Casella, I, 4, 0, u"CheckBox2", u"Stampare "),
    voce(Casella, I, 4, 1, u"CheckBox4", u"con bordo"),
    voce(Casella, I, 4, 2, u"CheckBox3", u"su ogni inizio pag."),
    voce(Pulsante, I, 4, 3, u"Button_CarInt", u"Carattere"),

    contenitore(Pagina, {}, 0, 0, N, u"Note finali", 1, 1, {}, 0),
    contenitore(Pannello, N, 0, 0, u"Panel_TestiNote", {}, 4, 1, {2, 1}, 0),
    voce(Memo, u"Panel_TestiNote", 0, 0, u"MemoFine1"),
    voce(Memo, u"Panel_TestiNote", 0, 1, u"MemoFine2"),
    // A grid of its own, its columns apart from the texts above.
    contenitore(Pannello, N, 1, 0, u"Panel_ComandiNote", {}, 4, 1),
    voce(Casella, u"Panel_ComandiNote", 0, 0, u"CheckBox9", u"Salva Note finali"),
    voce(Pulsante, u"Panel_ComandiNote", 0, 1, u"Button_CancNote", u"Cancella Note"),
    voce(Pulsante, u"Panel_ComandiNote", 0, 2, u"Button_CancDatiNote", u"Cancella Dati"),
    voce(Casella, u"Panel_ComandiNote", 1, 0, u"CheckBox1", u"Stampare"),
    voce(Casella, u"Panel_ComandiNote", 1, 1, u"CheckBox5", u"con bordo"),
    voce(Casella, u"Panel_ComandiNote", 1, 2, u"CheckBox_Elimina", u"Elimina °C"),
    voce(Pulsante, u"Panel_ComandiNote", 1, 3, u"Button_CarNote", u"Carattere"),

    contenitore(Pagina, {}, 0, 0, T, u"Totali", 1, 1, {1, 1}, 1),
    contenitore(Pannello, T, 0, 0, u"Panel_Totali", {}, 2, 1, {0, 1}),
    voce(Casella, u"Panel_Totali", 0, 0, u"CheckBox_StTot", u"Stampare i Totali "),
    voce(Testo, u"Panel_Totali", 0, 1, u"Edit_Tot"),
    etichetta(u"Panel_Totali", 0, 2, u"sulla colonna"),
    numero(u"Panel_Totali", 0, 3, u"SpinEdit_ColTot"),
    contenitore(Riquadro, T, 1, 0, u"GroupBox_ColTot", u"Colonne su cui calcolare i totali", 1, 1, {1, 1}, 0),
    voce(Lista, u"GroupBox_ColTot", 0, 0, u"CheckListBox_Tot", {}, 2),
    contenitore(Riquadro, T, 1, 1, u"GroupBox_ArrTot", u"Arrotondamento sui totali colonna", 1, 1, {}, 0),
    voce(Tabella, u"GroupBox_ArrTot", 0, 0, u"StringGrid_ArrTot"),

    contenitore(Pagina, {}, 0, 0, S, u"Stili", 1, 1, {1, 1, 1}, 0),
    contenitore(Riquadro, S, 0, 0, u"GroupBox_Grs", u"Grassetto", 1, 1, {1, 1}, 0),
    voce(Lista, u"GroupBox_Grs", 0, 0, u"CheckListBox_Grs", {}, 2),
    contenitore(Riquadro, S, 0, 1, u"GroupBox_Red", u"Colore Rosso", 1, 1, {1, 1}, 0),
    voce(Lista, u"GroupBox_Red", 0, 0, u"CheckListBox_Red", {}, 2),
    contenitore(Riquadro, S, 0, 2, u"GroupBox_Blu", u"Colore Blu", 1, 1, {1, 1}, 0),
    voce(Lista, u"GroupBox_Blu", 0, 0, u"CheckListBox_Blu", {}, 2),
};
// clang-format on

}  // namespace

// The span views the static table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const ControlloStampa> ControlliStampaGriglia()
{
    return kControlli;
}

QStringList IntestazioneConStudio(const QStringList& righe, const std::array<QString, 8>& studio)
{
    // A blank first firm line means nothing to insert. contains compares whole lines exactly, so
    // the lines go in once: with studio "A", blank, "B" and five blanks and righe {"X"}, the
    // result is {"A", "B", "X"}, and calling again with that result returns it unchanged.
    if (base::TogliSpazi(studio[0]).isEmpty() || righe.contains(studio[0]))
        return righe;
    QStringList nuove;
    // Blank firm lines are dropped, the others kept untrimmed and in order.
    for (const QString& r : studio) {
        if (!base::TogliSpazi(r).isEmpty())
            nuove.append(r);
    }
    return nuove + righe;
}

QString CartellaSceltaLogo(const QString& logo)
{
    // Only when CartellaDiFile gives no folder does the chooser start in the expanded server
    // folder.
    const QString cartella = base::CartellaDiFile(logo);
    return cartella.isEmpty() ? base::CartellaServerEspansa() : cartella;
}

std::vector<std::array<QString, 3>> RigheArrotondamentiTotali(const FinestraStampaGriglia& w)
{
    std::vector<std::array<QString, 3>> righe;
    // There is one row per entry in vociColonne. Codes past the end of arrotondamenti count as 0,
    // and extra codes are ignored.
    for (std::size_t r = 0; r < std::size_t(w.vociColonne.size()); ++r) {
        const int codice = r < w.arrotondamenti.size() ? w.arrotondamenti[r] : 0;
        QString descrizione;
        // A multiple of "Altro" (a negative code) shows no description, as 0 does.
        if (codice > 0)
            shell::DescrizioneArrotondamento(codice, descrizione);
        // For example, a column with code 0 gives {its name, "", "0"}, its description left empty.
        righe.push_back({w.vociColonne[qsizetype(r)], descrizione, QString::number(codice)});
    }
    return righe;
}

void ImpostaParteFissa(GrigliaTesti& g, bool modificaPrimaRigaColonna)
{
    // One flag sets both counts, so the fixed rows and column always change together.
    g.setFixedRows(modificaPrimaRigaColonna ? 1 : 2);
    g.setFixedCols(modificaPrimaRigaColonna ? 0 : 1);
}

CarattereStampa& CarattereDi(FinestraStampaGriglia& w, int quale)
{
    // Any quale other than 0 or 1, negatives included, returns the notes font, so a reference into
    // w always comes back.
    return quale == 0 ? w.carattereTabella : quale == 1 ? w.carattereIntestazione : w.carattereNote;
}

bool AccessoEsporta()
{
    // Nothing is cached here: each call asks base::accessoConsentito again.
    return base::accessoConsentito(26, false, true);
}

}  // namespace report
