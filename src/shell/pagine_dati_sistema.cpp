#include "shell/pagine_dati_sistema.h"

namespace shell {

namespace {

using enum TipoVoceDatSys;

constexpr VoceDatSys casella(int pagina, std::u16string_view nome, std::u16string_view testo,
                             int tag, int opzioni = 0)
{
    return {pagina, Casella, nome, testo, tag, 0, 0, {}, opzioni};
}

constexpr VoceDatSys numero(int pagina, std::u16string_view nome, std::u16string_view testo,
                            int tag, int minimo, int massimo, int opzioni = 0)
{
    return {pagina, Numero, nome, testo, tag, minimo, massimo, {}, opzioni};
}

constexpr VoceDatSys testo(int pagina, std::u16string_view nome, std::u16string_view testo, int tag,
                           int opzioni = 0)
{
    return {pagina, Testo, nome, testo, tag, 0, 0, {}, opzioni};
}

constexpr VoceDatSys gruppo(int pagina, std::u16string_view nome, std::u16string_view titolo,
                            int tag, std::u16string_view voci, int opzioni = 0, int colonne = 1)
{
    return {pagina, Gruppo, nome, titolo, tag, 0, 0, voci, opzioni, colonne};
}

constexpr VoceDatSys colore(int pagina, std::u16string_view nome, std::u16string_view testo,
                            int tag, int opzioni = 0)
{
    return {pagina, Colore, nome, testo, tag, 0, 0, {}, opzioni};
}

constexpr VoceDatSys riquadro(int pagina, std::u16string_view nome, std::u16string_view titolo,
                              int opzioni = 0)
{
    return {pagina, Riquadro, nome, titolo, 0, 0, 0, {}, opzioni};
}

constexpr VoceDatSys fine(int pagina)
{
    return {pagina, FineRiquadro, {}, {}};
}

constexpr VoceDatSys speciale(int pagina, std::u16string_view nome)
{
    return {pagina, Speciale, nome, {}};
}

// clang-format off
constexpr VoceDatSys kVoci[] = {
    gruppo(30, u"RadioGroupSeparatore", u"Separatore delle migliaia", 3001, u"punto|spazio|niente"),
    casella(30, u"CheckBoxTronca", u"Troncare la parte non visualizzata dei decimali", 3002, Modificabile),
    casella(30, u"CheckBoxRiportaArrot", u"Riportare eventuale arrotondamento di un centesimo nell'imposta", 3003, Modificabile),

    speciale(31, u"Arrotondamenti"),

    testo(40, u"EditNomePostazione", u"Nome", 4001, NonIndicizzata),
    numero(40, u"SpinEditPostazione", u"Codice identificativo utente", 4002, 1, 1),
    speciale(40, u"Postazione"),

    speciale(41, u"Cartelle"),

    {50, Nota, {}, u"Salvataggio (backup)", 0, 0, 0, {}, SoloIndice},
    casella(50, u"CheckBoxSalvataggio", u"Effettuare il salvataggio dei dati", 5001, Aggiorna),
    riquadro(50, u"GroupBoxSalvare", u" Salvare "),
    casella(50, u"CheckBoxSalvaAvvio", u"All'avvio del programma", 5002),
    casella(50, u"CheckBoxSalvaUscita", u"All'uscita del programma", 5003),
    casella(50, u"CheckBoxSalvaGiorno", u"Ogni giorno", 5004, Aggiorna),
    numero(50, u"SpinEditOra", u"alle: ore", 5005, 0, 23, Accanto | NonIndicizzata),
    numero(50, u"SpinEditMinuti", u"minuti", 5005, 0, 59, Accanto | NonIndicizzata),
    fine(50),
    casella(50, u"CheckBoxSoloModificati", u"Ottimizzare il salvataggio salvando solo i dati modificati", 5006),
    casella(50, u"CheckBoxConfermaSalvataggio", u"Chiedere conferma prima di effettuare il salvataggio", 5007),
    gruppo(50, u"RadioGroupFileAccessori", u" Salvare i file accessori ", 5008, u"Si|No|solo sulla Cartella1", 0, 3),

    speciale(51, u"CartelleSalvataggio"),

    riquadro(60, u"GroupBoxDatiUtente", u" Dati Utente "),
    testo(60, u"EditRiga1", u"Riga 1°", 6001, NonIndicizzata),
    testo(60, u"EditRiga2", u"Riga 2°", 6001, NonIndicizzata),
    testo(60, u"EditRiga3", u"Riga 3°", 6001, NonIndicizzata),
    testo(60, u"EditRiga4", u"Riga 4°", 6001, NonIndicizzata),
    testo(60, u"EditRiga5", u"Riga 5°", 6001, NonIndicizzata),
    testo(60, u"EditRiga6", u"Riga 6°", 6001, NonIndicizzata),
    testo(60, u"EditRiga7", u"Riga 7°", 6001, NonIndicizzata),
    testo(60, u"EditRiga8", u"Riga 8°", 6001, NonIndicizzata),
    fine(60),
    riquadro(60, u"GroupBoxPersonalizza", u" Dati per personalizzare ... "),
    testo(60, u"EditFirma1", u"Firma 1", 6002),
    testo(60, u"EditFirma2", u"Firma 2", 6002, NonIndicizzata),
    testo(60, u"EditFirma3", u"Firma 3", 6002, NonIndicizzata),
    fine(60),

    speciale(70, u"NumeroPrimaNota"),
    gruppo(70, u"RadioGroupCodiciMov", u" Gestire i Codici Movimenti ... ", 7002, u"in forma Tabellare|ad Albero|in entrambi i modi", Modificabile),
    casella(70, u"CheckBoxVisProgressivo", u"Visualizzare il progressivo a fine registrazione", 7003, Modificabile),
    riquadro(70, u"GroupBoxTastiRapidi", u"Scritta sui \"Tasti Rapidi\""),
    testo(70, u"EditContoRapido1", {}, 7004),
    testo(70, u"EditContoRapido2", {}, 7004, Accanto),
    casella(70, u"CheckBoxApriScheda", u"Aprire anche la scheda", 7005),
    fine(70),

    gruppo(80, u"RadioGroupConvDescrizioni", u" Convertire le descrizioni di alcune registrazioni ", 8001, u"convertire tutti i caratteri in maiuscolo|nessuna conversione|convertire solo il primo carattere in maiuscolo"),
    gruppo(80, u"RadioGroupDopoPdf", u"Dopo la creazione dei Pdf ...", 8002, u"chiedi se visualizzarli|visualizzali direttamente|avvisa solo che è stato creato|non fare niente"),

    casella(90, u"CheckBoxStampaData", u"Stampare la data odiena nelle stampe", 9001),
    casella(90, u"CheckBoxComandiRiservati", u"Attiva tutti i comandi riservati del programma", 9002, Aggiorna),
    testo(90, u"EditPrefissoPdf", u"Prefisso PDF / Export", 9003),
    testo(90, u"EditFattoreScalaPdf", u"Fattore di scala per i PDF", 9004, Riservata),
    casella(90, u"CheckBoxConversione", u"Vis. comandi di conversione monetarea", 9005, Riservata),
    casella(90, u"CheckBoxPdfSenzaSpazi", u"Nome file PDF senza spazi", 9006),
    casella(90, u"CheckBoxAnnoDueCifre", u"Anno a due cifre (Es. 04/10/08)", 9007),
    casella(90, u"CheckBoxSelCartellePrec", u"Utilizza seleziona cartelle precedente", 9008),

    casella(92, u"CheckBoxConfermaChiusura", u"Chiedere conferma quando si chiude la finestra principale del programma", 9201),
    casella(92, u"CheckBoxTouchScreen", u"Programma visualizzato su monitor touch-screen", 9202, Modificabile),
    casella(92, u"CheckBoxColoriFinestre", u"Personalizza il colore delle Finestre", 9203, Aggiorna | Modificabile),
    colore(92, u"PanelColoreChiaro", u"chiaro", 9203, Accanto | NonIndicizzata),
    colore(92, u"PanelColoreScuro", u"scuro", 9203, Accanto | NonIndicizzata),
    casella(92, u"CheckBoxScalaFinestre", u"Modifica la dimensione delle finestre", 9204, Aggiorna | Modificabile),
    speciale(92, u"Finestre"),
    numero(92, u"SpinEditCarattereTabelle", u"Aumentare il carattere nelle tabelle di punti", 9206, 0, 10),
    numero(92, u"SpinEditAltezzaRighe", u"Altezza righe tabelle (15-30)", 9207, 0, 50),
    numero(92, u"SpinEditMargineSx", u"Margini testo nelle celle:", 9208, 0, 20),
    numero(92, u"SpinEditMargineDx", u"dx", 9208, 0, 20, Accanto | NonIndicizzata),
    colore(92, u"PanelColoreClienti", u"Colore tabelle", 9209),
    colore(92, u"PanelColoreFornitori", {}, 9209, Accanto),
    colore(92, u"PanelColoreIntestTabelle", {}, 9209, Accanto),
    speciale(92, u"ColoriDefault"),
    numero(92, u"SpinEditCarattereStampa", u"Dimensioni carattere di stampa", 9210, 5, 20),
    casella(92, u"CheckBoxEvidenziaRiga", u"Evidenziare la riga attiva nelle tabelle", 9211),
    casella(92, u"CheckBoxIntestNeretto", u"Prima riga e colonna delle tabelle in Neretto", 9212),
};
// clang-format on

}  // namespace

std::span<const VoceDatSys> VociDatSys()
{
    return kVoci;
}

}  // namespace shell
