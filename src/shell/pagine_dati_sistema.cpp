/*
 * Describes the pages of the system-data window as one constant table of items, kVoci, built at
 * compile time by small builder functions. The public functions read that table. VociIndiceDatSys
 * turns it into the search index, and StatiVociDatSys turns it into a list of per-control flag
 * entries computed from the ticked boxes. SceltaCartellaPulsante finds folder titles in it. The
 * other functions answer button presses, help hints, the page tree and its width with plain
 * computations and calls into base and platform. Callers pass control state in through callbacks
 * that look controls up by name, so the names in the table must match the window's controls.
 */
#include "shell/pagine_dati_sistema.h"

#include "base/date.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "platform/rtf.h"
#include "shell/arrotondamento.h"
#include "shell/dati_sistema.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

using enum TipoVoceDatSys;

// Base builder: the two zeros fill the range slots and {} the choice list, leaving every later
// field at its default.
constexpr VoceDatSys voce(int pagina, TipoVoceDatSys tipo, std::u16string_view nome,
                          std::u16string_view testo, int tag = 0, int opzioni = 0)
{
    return {pagina, tipo, nome, testo, tag, 0, 0, {}, opzioni};
}

constexpr VoceDatSys casella(int pagina, std::u16string_view nome, std::u16string_view testo,
                             int tag, int opzioni = 0)
{
    return voce(pagina, Casella, nome, testo, tag, opzioni);
}

// Only numbers carry a minimum and maximum; every other builder leaves both zero.
constexpr VoceDatSys numero(int pagina, std::u16string_view nome, std::u16string_view testo,
                            int tag, int minimo, int massimo, int opzioni = 0)
{
    return {pagina, Numero, nome, testo, tag, minimo, massimo, {}, opzioni};
}

constexpr VoceDatSys testo(int pagina, std::u16string_view nome, std::u16string_view testo, int tag,
                           int opzioni = 0)
{
    return voce(pagina, Testo, nome, testo, tag, opzioni);
}

// For Gruppo and Scelta items: voci is one "|"-separated string of choices, which VociIndiceDatSys
// splits for Gruppo items, and colonne defaults to 1.
constexpr VoceDatSys scelta(int pagina, TipoVoceDatSys tipo, std::u16string_view nome,
                            std::u16string_view titolo, int tag, std::u16string_view voci,
                            int opzioni = 0, int colonne = 1)
{
    return {pagina, tipo, nome, titolo, tag, 0, 0, voci, opzioni, colonne};
}

// Libera and NonIndicizzata are always added, so no button reaches the search index; passing 0
// drops only Accanto from the default.
constexpr VoceDatSys pulsante(int pagina, std::u16string_view nome, std::u16string_view testo,
                              int tag = 0, int opzioni = Accanto | NonIndicizzata)
{
    return voce(pagina, Pulsante, nome, testo, tag, opzioni | Libera | NonIndicizzata);
}

// Makes the item depend on a checkbox by name; StatiVociDatSys compares it with that box's tick,
// with Negata inverting the result and AttivaSe passed along as the entry's flag.
constexpr VoceDatSys se(VoceDatSys v, std::u16string_view casella, int opzioni = 0)
{
    v.se = casella;
    v.opzioni |= opzioni;
    return v;
}

constexpr VoceDatSys suggerito(VoceDatSys v, std::u16string_view suggerimento)
{
    v.suggerimento = suggerimento;
    return v;
}

// Placed after the items of each Riquadro in the table; VociIndiceDatSys skips it.
constexpr VoceDatSys fine(int pagina)
{
    return voce(pagina, FineRiquadro, {}, {});
}

// The same two flags as a button's default; the table gives them to spin boxes, colours and combos
// that follow a checkbox, which keeps them out of the search index.
constexpr int Nascosta = Accanto | NonIndicizzata;

bool conDidascalia(const VoceDatSys& v)
{
    // Only these types, and only when they have text, are indexed under a separate caption control
    // named by NomeDidascalia.
    return (v.tipo == Numero || v.tipo == Testo || v.tipo == Scelta || v.tipo == Colore ||
            v.tipo == Data) &&
           !v.testo.empty();
}

// clang-format off
constexpr VoceDatSys kVoci[] = {
    scelta(30, Gruppo, u"RadioGroupSeparatore", u"Separatore delle migliaia", 3001, u"punto|spazio|niente"),
    casella(30, u"CheckBoxTronca", u"Troncare la parte non visualizzata dei decimali", 3002, Modificabile),
    casella(30, u"CheckBoxRiportaArrot", u"Riportare eventuale arrotondamento di un centesimo nell'imposta", 3003, Modificabile),

    voce(31, Nota, {}, u"Arrotondamento, cifre decimali, precisione", 0, SoloIndice),
    voce(31, Codice, u"ImportiPN", u"Importi Prima Nota", 3100),
    voce(31, Codice, u"Moneta2", u"Importi in \"Moneta 2\"", 3101),
    voce(31, Codice, u"Quantita", u"Quantità ", 3102),
    voce(31, Codice, u"PercPiu", u"Percentuali +", 3103),
    voce(31, Codice, u"PercMeno", u"Percentuali -", 3104),

    testo(40, u"EditNomePostazione", u"Nome", 4001, NonIndicizzata),
    numero(40, u"SpinEditPostazione", u"Codice identificativo utente", 4002, 1, 1),
    voce(40, Nota, {}, u"Il codice identificativo utente deve essere univoco per ogni utente collegato al Server", 0, NonIndicizzata),
    voce(40, Nota, {}, u"Utilizzabili solo nella versione multiutente", 0, NonIndicizzata),
    voce(40, Nota, u"LabelUtentiCollegati", u"Codici Utenti collegati: ", 0, NonIndicizzata),
    casella(40, u"CheckBoxInteroPercorso", u"Riporta intero percorso", 4003, Libera),

    testo(41, u"EditCartellaServer", u"Cartella Server", 4101, Sopra),
    pulsante(41, u"Sfoglia_EditCartellaServer", u"..."),
    testo(41, u"EditCartellaPrimaNota", u"Cartella prima nota", 4102, Sopra),
    pulsante(41, u"Sfoglia_EditCartellaPrimaNota", u"..."),
    testo(41, u"EditCartellaScambio", u"Cartella di scambio", 4103, Sopra),
    pulsante(41, u"Sfoglia_EditCartellaScambio", u"..."),
    pulsante(41, u"ButtonServerDefault", u"Riporta il percorso di Default", 0, 0),
    pulsante(41, u"ButtonPrimaNotaServer", u"Riporta lo stesso percorso del Server per la Prima Nota", 0, 0),
    pulsante(41, u"ButtonScambioServer", u"Riporta lo stesso percorso del Server per la Cartella di scambio", 0, 0),
    se(pulsante(41, u"ButtonAltreCartelleDefault", u"Imposta di default le altre cartelle", 0, 0), u"CheckBoxCartelleDefault", Negata),
    casella(41, u"CheckBoxCartelleDefault", u"Imposta di default le altre cartelle", 4104, Aggiorna | NonIndicizzata),
    voce(41, Nota, u"LabelOrigine", u"Origine"),
    voce(41, Nota, u"LabelProgramma", u"Programma"),

    voce(50, Nota, {}, u"Salvataggio (backup)", 0, SoloIndice),
    casella(50, u"CheckBoxSalvataggio", u"Effettuare il salvataggio dei dati", 5001, Aggiorna),
    se(voce(50, Riquadro, u"GroupBoxSalvare", u" Salvare "), u"CheckBoxSalvataggio"),
    casella(50, u"CheckBoxSalvaAvvio", u"All'avvio del programma", 5002),
    casella(50, u"CheckBoxSalvaUscita", u"All'uscita del programma", 5003),
    casella(50, u"CheckBoxSalvaGiorno", u"Ogni giorno", 5004, Aggiorna),
    se(numero(50, u"SpinEditOra", u"alle: ore", 5005, 0, 23, Nascosta), u"CheckBoxSalvaGiorno"),
    se(numero(50, u"SpinEditMinuti", u"minuti", 5005, 0, 59, Nascosta), u"CheckBoxSalvaGiorno"),
    fine(50),
    se(casella(50, u"CheckBoxSoloModificati", u"Ottimizzare il salvataggio salvando solo i dati modificati", 5006), u"CheckBoxSalvataggio"),
    se(casella(50, u"CheckBoxConfermaSalvataggio", u"Chiedere conferma prima di effettuare il salvataggio", 5007), u"CheckBoxSalvataggio"),
    se(scelta(50, Gruppo, u"RadioGroupFileAccessori", u" Salvare i file accessori ", 5008, u"Si|No|solo sulla Cartella1", 0, 3), u"CheckBoxSalvataggio"),

    se(voce(51, Riquadro, u"GroupBoxCartelle", u" Cartelle di salvataggio "), u"CheckBoxSalvataggio", AttivaSe),
    voce(51, Nota, u"DateTimePicker1|DateTimePicker2|DateTimePicker3", u"Ultimo salvataggio su questa cartella effettuato il", 0, SoloIndice),
    voce(51, Nota, u"LabelGiorni", u"ogni quanti giorni salvare", 0, NonIndicizzata | Destra),
    casella(51, u"CheckBoxCartella1", u"Cartella 1", 5101, Aggiorna),
    se(testo(51, u"EditCartellaSalvataggio1", {}, 5102), u"CheckBoxCartella1"),
    se(pulsante(51, u"SfogliaSalvataggio1", u"..."), u"CheckBoxCartella1"),
    se(pulsante(51, u"DefaultSalvataggio1", u"Riporta il percorso di Default"), u"CheckBoxCartella1"),
    se(numero(51, u"SpinEditGiorni1", {}, 5103, 0, 999, Accanto), u"CheckBoxCartella1"),
    voce(51, Data, u"DateTimePicker1", u"Ultimo salvataggio su questa cartella effettuato il", 5104, Libera | NonIndicizzata),
    casella(51, u"CheckBoxCartella2", u"Cartella 2", 5111, Aggiorna | NonIndicizzata),
    se(testo(51, u"EditCartellaSalvataggio2", {}, 5112), u"CheckBoxCartella2"),
    se(pulsante(51, u"SfogliaSalvataggio2", u"..."), u"CheckBoxCartella2"),
    se(pulsante(51, u"DefaultSalvataggio2", u"Riporta il percorso di Default"), u"CheckBoxCartella2"),
    se(numero(51, u"SpinEditGiorni2", {}, 5113, 0, 999, Accanto), u"CheckBoxCartella2"),
    voce(51, Data, u"DateTimePicker2", u"Ultimo salvataggio su questa cartella effettuato il", 5114, Libera | NonIndicizzata),
    casella(51, u"CheckBoxCartella3", u"Cartella 3", 5121, Aggiorna | NonIndicizzata),
    se(testo(51, u"EditCartellaSalvataggio3", {}, 5122), u"CheckBoxCartella3"),
    se(pulsante(51, u"SfogliaSalvataggio3", u"..."), u"CheckBoxCartella3"),
    se(pulsante(51, u"DefaultSalvataggio3", u"Riporta il percorso di Default"), u"CheckBoxCartella3"),
    se(numero(51, u"SpinEditGiorni3", {}, 5123, 0, 999, Accanto), u"CheckBoxCartella3"),
    voce(51, Data, u"DateTimePicker3", u"Ultimo salvataggio su questa cartella effettuato il", 5124, Libera | NonIndicizzata),
    se(suggerito(casella(51, u"CheckBoxCartella3Mensile", u"Crea 12 differenti \"Cartella 3\" riferite ai 12 mesi dell'anno", 5131), u"Viene creata una cartella differente per ogni mese"), u"CheckBoxCartella3"),
    fine(51),
    se(voce(51, Nota, u"LabelSalvataggiBloccati", u"Attenzione! I salvataggi periodici sono stati bloccati. Per sbloccarli modificare il relativo parametro.", 0, NonIndicizzata), u"CheckBoxSalvataggio", Negata),

    voce(60, Riquadro, u"GroupBoxDatiUtente", u" Dati Utente "),
    testo(60, u"EditRiga1", u"Riga 1°", 6001, NonIndicizzata),
    testo(60, u"EditRiga2", u"Riga 2°", 6001, NonIndicizzata),
    testo(60, u"EditRiga3", u"Riga 3°", 6001, NonIndicizzata),
    testo(60, u"EditRiga4", u"Riga 4°", 6001, NonIndicizzata),
    testo(60, u"EditRiga5", u"Riga 5°", 6001, NonIndicizzata),
    testo(60, u"EditRiga6", u"Riga 6°", 6001, NonIndicizzata),
    testo(60, u"EditRiga7", u"Riga 7°", 6001, NonIndicizzata),
    testo(60, u"EditRiga8", u"Riga 8°", 6001, NonIndicizzata),
    fine(60),
    voce(60, Riquadro, u"GroupBoxPersonalizza", u" Dati per personalizzare ... "),
    testo(60, u"EditFirma1", u"Firma 1", 6002),
    testo(60, u"EditFirma2", u"Firma 2", 6002, NonIndicizzata),
    testo(60, u"EditFirma3", u"Firma 3", 6002, NonIndicizzata),
    fine(60),

    testo(70, u"EditNumProgrPN", u"N. progressivo prima nota contabile", 7001, Modificabile),
    pulsante(70, u"ButtonAggiornaNumProgr", u"Aggiorna il numero di prima nota", 7001, Accanto | Modificabile),
    scelta(70, Gruppo, u"RadioGroupCodiciMov", u" Gestire i Codici Movimenti ... ", 7002, u"in forma Tabellare|ad Albero|in entrambi i modi", Modificabile),
    casella(70, u"CheckBoxVisProgressivo", u"Visualizzare il progressivo a fine registrazione", 7003, Modificabile),
    voce(70, Riquadro, u"GroupBoxTastiRapidi", u"Scritta sui \"Tasti Rapidi\""),
    testo(70, u"EditContoRapido1", {}, 7004),
    testo(70, u"EditContoRapido2", {}, 7004, Accanto),
    casella(70, u"CheckBoxApriScheda", u"Aprire anche la scheda", 7005),
    fine(70),

    scelta(80, Gruppo, u"RadioGroupConvDescrizioni", u" Convertire le descrizioni di alcune registrazioni ", 8001, u"convertire tutti i caratteri in maiuscolo|nessuna conversione|convertire solo il primo carattere in maiuscolo"),
    scelta(80, Gruppo, u"RadioGroupDopoPdf", u"Dopo la creazione dei Pdf ...", 8002, u"chiedi se visualizzarli|visualizzali direttamente|avvisa solo che è stato creato|non fare niente"),

    casella(90, u"CheckBoxStampaData", u"Stampare la data odiena nelle stampe", 9001),
    casella(90, u"CheckBoxComandiRiservati", u"Attiva tutti i comandi riservati del programma", 9002, Aggiorna),
    testo(90, u"EditPrefissoPdf", u"Prefisso PDF / Export", 9003),
    testo(90, u"EditFattoreScalaPdf", u"Fattore di scala per i PDF", 9004, Riservata),
    casella(90, u"CheckBoxConversione", u"Vis. comandi di conversione monetarea", 9005, Riservata),
    casella(90, u"CheckBoxPdfSenzaSpazi", u"Nome file PDF senza spazi", 9006),
    casella(90, u"CheckBoxAnnoDueCifre", u"Anno a due cifre (Es. 04/10/08)", 9007),
    casella(90, u"CheckBoxSelCartellePrec", u"Utilizza seleziona cartelle precedente", 9008),
    voce(90, Riquadro, u"GroupBoxAssistenza", u" Assistenza e aggiornamenti "),
    testo(90, u"EditSitoAssistenza", u"Sito dell'assistenza", 9009),
    testo(90, u"EditEmailAssistenza", u"E-mail dell'assistenza", 9009),
    testo(90, u"EditIndirizzoAggiornamenti", u"Indirizzo degli aggiornamenti", 9009),
    testo(90, u"EditIndirizzoTeleassistenza", u"Pagina della teleassistenza", 9009),
    fine(90),

    casella(92, u"CheckBoxConfermaChiusura", u"Chiedere conferma quando si chiude la finestra principale del programma", 9201),
    casella(92, u"CheckBoxTouchScreen", u"Programma visualizzato su monitor touch-screen", 9202, Modificabile),
    casella(92, u"CheckBoxColoriFinestre", u"Personalizza il colore delle Finestre", 9203, Aggiorna | Modificabile),
    se(voce(92, Colore, u"PanelColoreChiaro", u"chiaro", 9203, Nascosta), u"CheckBoxColoriFinestre"),
    se(voce(92, Colore, u"PanelColoreScuro", u"scuro", 9203, Nascosta), u"CheckBoxColoriFinestre"),
    casella(92, u"CheckBoxScalaFinestre", u"Modifica la dimensione delle finestre", 9204, Aggiorna | Modificabile),
    se(scelta(92, Scelta, u"ComboBoxScala", {}, 9204, VociScala, Nascosta | Editabile | Modificabile), u"CheckBoxScalaFinestre"),
    scelta(92, Scelta, u"ComboBoxApertura", u"Apertura delle finestre", 9205, u" nello schermo principale | nella finestra principale| libera| nel 1° e/o 2° schermo| agganciate alla principale", Modificabile),
    numero(92, u"SpinEditCarattereTabelle", u"Aumentare il carattere nelle tabelle di punti", 9206, 0, 19),
    numero(92, u"SpinEditAltezzaRighe", u"Altezza righe tabelle (15-30)", 9207, 0, 50),
    voce(92, Didascalia, u"LabelMargini", u"Margini testo nelle celle:"),
    numero(92, u"SpinEditMargineSx", u"sx", 9208, 0, 20, Nascosta),
    numero(92, u"SpinEditMargineDx", u"dx", 9208, 0, 20, Nascosta),
    voce(92, Colore, u"PanelColoreClienti", u"Colore tabelle", 9209),
    voce(92, Colore, u"PanelColoreFornitori", {}, 9209, Accanto),
    voce(92, Colore, u"PanelColoreIntestTabelle", {}, 9209, Accanto),
    pulsante(92, u"ButtonColoriDefault", u"Ripristina il colore di Default"),
    numero(92, u"SpinEditCarattereStampa", u"Dimensioni carattere di stampa", 9210, 5, 20),
    casella(92, u"CheckBoxEvidenziaRiga", u"Evidenziare la riga attiva nelle tabelle", 9211),
    casella(92, u"CheckBoxIntestNeretto", u"Prima riga e colonna delle tabelle in Neretto", 9212),
};
// clang-format on

}  // namespace

QString TestoVoce(std::u16string_view testo)
{
    // The view carries its length and no terminator, so the size is passed explicitly; the result
    // is a new QString.
    return QString::fromUtf16(testo.data(), qsizetype(testo.size()));
}

std::span<const VoceDatSys> VociDatSys()
{
    // A view over the static table in table order, valid for the whole run.
    return kVoci;
}

bool VoceLarga(const VoceDatSys& v)
{
    return v.tipo == Testo || v.tipo == Codice || v.tipo == Gruppo || v.tipo == Nota;
}

QString NomeDidascalia(const VoceDatSys& v)
{
    // Example: "SpinEditOra" gives "LabelSpinEditOra".
    return u"Label"_s + TestoVoce(v.nome);
}

bool VoceIndiceVisibile(const VoceIndiceDatSys& voce,
                        const std::function<bool(const QString& controllo)>& visibile)
{
    // An empty controllo gives true before the callback is called; otherwise the first control is
    // tried, then altri in order, stopping at the first visible one.
    if (voce.controllo.isEmpty() || visibile(voce.controllo))
        return true;
    return std::any_of(voce.altri.cbegin(), voce.altri.cend(), visibile);
}

std::vector<VoceIndiceDatSys> VociIndiceDatSys()
{
    std::vector<VoceIndiceDatSys> voci;
    // One index entry per eligible item, in table order. SoloIndice and Riquadro items are taken
    // before the NonIndicizzata, empty-text, FineRiquadro and Codice items are dropped. Captioned
    // types are keyed by their Label control, Gruppo items get DidascaliaGruppo of title and
    // choices, and the rest are keyed by their own name. Example: numero(40, "SpinEditPostazione",
    // …) gives {"LabelSpinEditPostazione", "Codice identificativo utente", 40}, while the Nascosta
    // spin boxes are dropped.
    for (const VoceDatSys& v : kVoci) {
        const QString testo = TestoVoce(v.testo);
        if (v.opzioni & SoloIndice) {
            // Listed while one of the controls it names is visible; naming none, always.
            const QStringList controlli = TestoVoce(v.nome).split(u'|', Qt::SkipEmptyParts);
            // Example: "DateTimePicker1|DateTimePicker2|DateTimePicker3" gives controllo
            // DateTimePicker1 with the other two as altri; an empty name gives an empty controllo.
            voci.push_back({controlli.value(0), testo, v.pagina, controlli.mid(1)});
        } else if (v.tipo == Riquadro)
            voci.push_back({TestoVoce(v.nome), testo, v.pagina, {}});
        else if ((v.opzioni & NonIndicizzata) || testo.isEmpty() || v.tipo == FineRiquadro ||
                 v.tipo == Codice)
            continue;
        else if (conDidascalia(v))
            voci.push_back({NomeDidascalia(v), testo, v.pagina, {}});
        else if (v.tipo == Gruppo)
            voci.push_back({TestoVoce(v.nome),
                            DidascaliaGruppo(testo, TestoVoce(v.voci).split(u'|')),
                            v.pagina,
                            {}});
        else
            voci.push_back({TestoVoce(v.nome), testo, v.pagina, {}});
    }
    return voci;
}

std::vector<StatoVoceDatSys> StatiVociDatSys(
    const std::function<bool(const QString& casella)>& spuntata, const ValoriDatSys& valori,
    bool multiutente, bool dataGiornoPrima)
{
    // These two boxes are read once and drive every Modificabile and Riservata entry below.
    const bool modifica = spuntata(u"CheckBoxModifica"_s);
    const bool riservati = spuntata(u"CheckBoxComandiRiservati"_s);
    // The four fixed entries come first and depend on multiutente or riservati. Each table item
    // then adds one entry per rule it carries, so one control can appear several times;
    // ComboBoxScala, for example, gets both a Modificabile entry and a se entry.
    std::vector<StatoVoceDatSys> stati{{u"EditNomePostazione"_s, multiutente, true},
                                       {u"SpinEditPostazione"_s, multiutente, true},
                                       {u"LabelUtentiCollegati"_s, multiutente},
                                       {u"BitBtnRipristina"_s, riservati}};
    for (const VoceDatSys& v : kVoci) {
        const QString nome = TestoVoce(v.nome);
        if (v.opzioni & Modificabile)
            stati.push_back({nome, modifica, true});
        if (v.opzioni & Riservata)
            stati.push_back({nome, riservati});
        // The value is the box's tick XOR Negata: ButtonAltreCartelleDefault, negated on
        // CheckBoxCartelleDefault, gets false while that box is ticked and true otherwise.
        if (!v.se.empty())
            stati.push_back({nome, spuntata(TestoVoce(v.se)) != bool(v.opzioni & Negata),
                             bool(v.opzioni & AttivaSe)});
    }
    bool qualcuna = false;
    // One picker per element of UltimoSalvataggio, numbered from 1; a picker's value is true only
    // when its CheckBoxCartellaN is ticked and its stored value exceeds 100, and LabelGiorni
    // follows whether any of those boxes is ticked.
    for (std::size_t i = 0; i < valori.UltimoSalvataggio.size(); ++i) {
        const QString n = QString::number(i + 1);
        const bool cartella = spuntata(u"CheckBoxCartella"_s + n);
        qualcuna = qualcuna || cartella;
        stati.push_back({u"DateTimePicker"_s + n, cartella && valori.UltimoSalvataggio[i] > 100});
    }
    stati.push_back({u"LabelGiorni"_s, qualcuna});
    // The two-digit-year box follows dataGiornoPrima directly rather than any checkbox.
    stati.push_back({u"CheckBoxAnnoDueCifre"_s, dataGiornoPrima});
    return stati;
}

std::vector<std::pair<QString, QString>> TestiPulsanteDatSys(
    const QString& pulsante, const std::function<QString(const QString&)>& testo)
{
    // Maps a button to the (control, new text) pairs it writes; testo reads a control's current
    // text by name, so copies take what the fields hold at the moment of the press.
    const QString server = u"EditCartellaServer"_s;
    const QString primaNota = u"EditCartellaPrimaNota"_s;
    const QString scambio = u"EditCartellaScambio"_s;
    // The exchange folder is derived from the server text through CartellaPdf and CartellaOAltra
    // and made relative by PercorsoRelativo; two buttons share it.
    const auto scambioDaServer = [&] {
        const QString s = testo(server);
        return std::pair{scambio,
                         base::PercorsoRelativo(base::CartellaOAltra(base::CartellaPdf(s), s))};
    };
    // The trailing character picks the field: DefaultSalvataggio2 gives
    // {"EditCartellaSalvataggio2", ".Salva2"}.
    if (pulsante.startsWith(u"DefaultSalvataggio"))
        return {
            {u"EditCartellaSalvataggio"_s + pulsante.right(1), u".Salva"_s + pulsante.right(1)}};
    if (pulsante == u"ButtonServerDefault")
        return {{server, u".Archivi"_s}};
    if (pulsante == u"ButtonPrimaNotaServer")
        return {{primaNota, testo(server)}};
    if (pulsante == u"ButtonScambioServer")
        return {scambioDaServer()};
    // Fills the prima nota and exchange fields together, in that order.
    if (pulsante == u"ButtonAltreCartelleDefault")
        return {{primaNota, testo(server)}, scambioDaServer()};
    // Any other button changes nothing.
    return {};
}

SceltaCartellaDatSys SceltaCartellaPulsante(const QString& pulsante, bool multiutente)
{
    static const QString titoli[] = {u"Prima directory di salvataggio"_s,
                                     u"Seconda directory di salvataggio"_s,
                                     u"Terza directory di salvataggio"_s};
    if (pulsante.startsWith(u"SfogliaSalvataggio")) {
        // The trailing character is parsed and clamped, so a non-digit (toInt gives 0) picks
        // folder 1 and a 9 picks folder 3.
        const int n = std::clamp(pulsante.right(1).toInt(), 1, 3);
        return {u"EditCartellaSalvataggio"_s + QString::number(n), titoli[n - 1], false};
    }
    if (!pulsante.startsWith(u"Sfoglia_"))
        return {};
    // Strips the 8-character "Sfoglia_" prefix: "Sfoglia_EditCartellaScambio" gives
    // "EditCartellaScambio".
    const QString edit = pulsante.mid(8);
    // In single-user mode the server field gets its own title; otherwise the title is the field's
    // text in the table, e.g. "Cartella prima nota", and a name absent from the table gives an
    // empty choice.
    if (edit == u"EditCartellaServer" && !multiutente)
        return {edit, u"Cartella Dati"_s, true};
    for (const VoceDatSys& v : kVoci) {
        if (TestoVoce(v.nome) == edit)
            return {edit, TestoVoce(v.testo), true};
    }
    return {};
}

QString SuggerimentoHelpDatSys(int tag)
{
    QFile f(base::PercorsoRtfHelp(u"FormDatSys"_s, tag));
    platform::RtfDocument documento;
    // A missing, unopenable or unparsable help file gives no hint.
    if (!f.exists() || !f.open(QIODevice::ReadOnly) || !platform::readRtf(f.readAll(), documento))
        return {};
    // Lines as the help pane shows them: paragraphs, and line breaks inside them.
    QStringList righe;
    for (const platform::RtfParagraph& p : documento.paragraphs) {
        QString testo;
        for (const platform::RtfRun& r : p.runs)
            testo += r.text;
        // U+2028 is the Unicode line separator, so one paragraph can yield several lines.
        righe += testo.split(QChar(0x2028));
    }
    // Fewer than two lines give nothing; otherwise the first line and the tag, e.g. tag 5001 gives
    // "<first line> §5001".
    if (righe.size() < 2)
        return {};
    return righe.first() + u" §"_s + QString::number(tag);
}

void SalvaIndiceCercaDatSys(const QStringList& indice)
{
    const QString percorso = base::PercorsoMemoCerca(3);
    // The index is written only over an existing file; a missing one is not created.
    if (!QFile::exists(percorso))
        return;
    std::vector<VoceCerca> voci;
    // Each index line is split into its caption and code by DidascaliaRigaCerca and
    // CodiceRigaCerca.
    for (const QString& riga : indice)
        voci.push_back({DidascaliaRigaCerca(riga), CodiceRigaCerca(riga)});
    if (const platform::Result r = SalvaIndiceCerca(percorso, voci); !r)
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, percorso);
}

QDate DataDaChiave(int chiave)
{
    int g = 0;
    int m = 0;
    int a = 0;
    base::ChiaveInData(chiave, g, m, a);
    // ChiaveInData fills day, month and year from the key; when they form no real date the QDate
    // is invalid.
    return QDate(a, m, g);
}

QString TestoArrotondamento(int codice)
{
    QString descrizione;
    // Turns the out-parameter of DescrizioneArrotondamento into a return value.
    DescrizioneArrotondamento(codice, descrizione);
    return descrizione;
}

std::vector<NodoAlbero> NodiAlberoPagine(int modo, int& codiceSelezionato)
{
    std::vector<NodoAlbero> nodi;
    // A std::function captured by reference lets the lambda call itself. Nodes are added
    // depth-first, parent before children, each holding its parent's index (-1 for roots): A with
    // children B and C gives A(-1), B(0), C(0).
    const std::function<void(const NodoPagina&, int)> aggiungi = [&](const NodoPagina& n,
                                                                     int padre) {
        nodi.push_back({n.testo, n.codice, padre});
        const int qui = int(nodi.size()) - 1;
        for (const NodoPagina& figlio : n.figli)
            aggiungi(figlio, qui);
    };
    for (const NodoPagina& n : AlberoPagine(modo, codiceSelezionato))
        aggiungi(n, -1);
    return nodi;
}

int LarghezzaAlberoDatSys(int larghezzaFinestra, int salvata, int suggerita)
{
    // The floor keeps the tree at least 80 wide, and the ceiling is half the window but never
    // below the floor, so std::clamp always gets low ≤ high. Example: window 800 gives 189..400,
    // so a saved 0 with suggested 150 becomes 189; window 200 gives 80..100.
    const int minimo = std::max(larghezzaFinestra / 4 - 11, 80);
    const int massimo = std::max(larghezzaFinestra / 2, minimo);
    // A saved width of zero or less counts as none, and the suggested width is used instead.
    return std::clamp(salvata > 0 ? salvata : suggerita, minimo, massimo);
}

}  // namespace shell
