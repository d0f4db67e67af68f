/*
 * Reads, writes and interprets the firm's electronic-invoice settings file, and turns layout codes
 * into printable values. LeggiDatiDittaFE splits the Windows-1252 bytes into lines, cleans each
 * one and normalises the index and flag lines; BytesDatiDittaFE writes them back with the same
 * rules and then appends the end line. CaricaDatiDittaFE and LeggiDittaPerFatturaFE handle the
 * file and turn read problems into a result or a message. ValoreDittaFE answers codes 1..47 from
 * the settings and ValoreDocumentoFE answers 51..92 from the unpacked document header.
 * DatoElettronico keeps both in the shared statoDatiFE and reloads them only when asked to, or on
 * its first call.
 */
#include "docprint/ditta_fe.h"

#include "base/log_io.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/codici_fe.h"
#include "docprint/riempi_fe.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// The marker written after the last value. Reading stops at the first cleaned line equal to it, so
// any values after it stay empty.
const QString fineDati = u"ScNfilVx9Ukj"_s;

// Index lines hold numbers. Reading flags and clears text that is not numeric, and writing
// rewrites the line through indice.
bool rigaIndice(int codice)
{
    return codice == codiceRegimeFiscaleFE || codice == codiceSocioUnicoFE;
}

// Flag lines keep only "1". Any other text, "0" included, becomes an empty line both on read and
// on write.
bool rigaFlag(int codice)
{
    return codice == codicePersonaFisicaFE || codice == codiceLiquidazioneFE;
}

// The cleaning applied to every line read or written: non-printable characters are removed first,
// then the text goes through TogliSpazi.
QString pulito(const QString& t)
{
    return base::TogliSpazi(base::SoloStampabili(t));
}

// Text that is blank or not numeric gives 0, so "x", "" and "0" all map to index 0.
int indice(const QString& t)
{
    bool ok = false;
    const int n = t.trimmed().toInt(&ok);
    return ok ? n : 0;
}

// A position outside the list, negative included, gives an empty string instead of failing. This
// covers combo indexes that were never set.
QString voce(const QStringList& lista, int posizione)
{
    return posizione >= 0 && posizione < lista.size() ? lista.at(posizione).trimmed() : QString();
}

// Starts at row 1, so row 0 is never joined. Blank cells are dropped, so cells "A", "", "B" give
// "A - B".
QString unisciColonna(const GrigliaFE& g, int colonna)
{
    QStringList parti;
    for (int r = 1; r < g.RowCount; ++r) {
        const QString t = base::TogliSpazi(g.cella(r, colonna));
        if (!t.isEmpty())
            parti.append(t);
    }
    return parti.join(u" - "_s);
}

// Rows 1..5 of the first reference list that has any.
QString rigaRiferimenti(const DatiCreazioneFE& d, int riga)
{
    // The lists are tried in this order, and nomi holds each list's prefix at the same position.
    static const GrigliaDatiFE liste[] = {GrigliaDatiFE::Ordini, GrigliaDatiFE::Contratti,
                                          GrigliaDatiFE::Convenzioni, GrigliaDatiFE::Ricezioni,
                                          GrigliaDatiFE::FattureCollegate};
    static const char16_t* const nomi[] = {u"Ordine", u"Contratto", u"Convenzione", u"Ricezione",
                                           u"Fatture Collegate"};
    // Labels of columns 0..6. Column 2 has none, so its value follows three spaces.
    static const char16_t* const etichette[] = {u"Lin.", u"N.",  u"",   u"Id",
                                                u"Cod.", u"CUP", u"CIG"};
    // A row counts as filled when any key column of the Ordini grid is non-blank. Those same
    // columns are checked for every list.
    auto principale = [](const GrigliaFE& g, int r) {
        for (int c : ColonneChiaveGriglia(GrigliaDatiFE::Ordini)) {
            if (!base::TogliSpazi(g.cella(r, c)).isEmpty())
                return true;
        }
        return false;
    };
    // Only the first list with any filled row is used. If the requested row of that list is empty
    // or past its end, the result is empty even when a later list has that row.
    for (std::size_t i = 0; i < std::size(liste); ++i) {
        const GrigliaFE& g = d.griglia(liste[i]);
        bool piena = false;
        for (int r = 1; r < g.RowCount && !piena; ++r)
            piena = principale(g, r);
        if (!piena)
            continue;
        if (riga >= g.RowCount || !principale(g, riga))
            return {};
        // Example: an Ordini row with "12" in column 1 and "X" in column 5 gives "Ordine:  N. 12
        // CUP X".
        QString t = QString::fromUtf16(nomi[i]) + u": "_s;
        for (int c = 0; c < 7; ++c) {
            const QString v = base::TogliSpazi(g.cella(riga, c));
            if (!v.isEmpty())
                t += u"  "_s + QString::fromUtf16(etichette[c]) + u' ' + v;
        }
        return t;
    }
    return {};
}

}  // namespace

// Codes are 1-based over the array. Any code outside 1..47 reads as an empty string.
QString DatiDittaFE::valore(int codice) const
{
    return codice >= 1 && codice <= valoriDittaFE ? valori[std::size_t(codice - 1)] : QString();
}

// A code outside 1..47 is ignored without notice.
void DatiDittaFE::imposta(int codice, const QString& testo)
{
    if (codice >= 1 && codice <= valoriDittaFE)
        valori[std::size_t(codice - 1)] = testo;
}

// d is cleared first, so lines missing at the end of the file, and those after the end line, stay
// empty.
LetturaDittaFE LeggiDatiDittaFE(QByteArrayView bytes, DatiDittaFE& d)
{
    LetturaDittaFE esito;
    const QStringList righe = platform::splitCp1252Lines(bytes);
    d = {};
    // Stops at 47 values or at the last line, whichever comes first; any extra lines are ignored.
    for (int codice = 1; codice <= valoriDittaFE && codice <= righe.size(); ++codice) {
        // The end line is known as it is written: a line that only cleans into it ends the
        // data too, or a save would write it back as the end of what it read.
        QString t = pulito(righe.at(codice - 1));
        if (t == fineDati)
            break;
        // A non-numeric index line is cleared, so it reads as 0, and datiErrati is set. rigaErrata
        // keeps only the first such line.
        if (rigaIndice(codice) && !t.isEmpty()) {
            bool ok = false;
            (void)t.toInt(&ok);
            if (!ok) {
                if (!esito.datiErrati)
                    esito.rigaErrata = codice;
                esito.datiErrati = true;
                t.clear();
            }
        } else if (rigaFlag(codice)) {
            t = t == u"1" ? u"1"_s : QString();
        }
        d.imposta(codice, t);
    }
    return esito;
}

// Always produces exactly 47 lines followed by the end line, whatever d holds.
QByteArray BytesDatiDittaFE(const DatiDittaFE& d)
{
    QStringList righe;
    for (int codice = 1; codice <= valoriDittaFE; ++codice) {
        QString t = pulito(d.valore(codice));
        // Index 0 is written as an empty line, so "0" and non-numeric text both vanish, and "07"
        // is written as "7".
        if (rigaIndice(codice))
            t = indice(t) == 0 ? QString() : QString::number(indice(t));
        else if (rigaFlag(codice))
            t = t == u"1" ? u"1"_s : QString();
        righe.append(t);
    }
    righe.append(fineDati);
    return platform::joinCp1252Lines(righe);
}

// The name is resolved through findExistingPath. A file that exists but will not open is logged
// through ControllaIOLettura, and the failure carries the error text and path. lettura is filled
// only when the bytes were read.
platform::Result CaricaDatiDittaFE(const QString& nome, DatiDittaFE& d, LetturaDittaFE* lettura)
{
    d = {};
    const QString percorso = platform::findExistingPath(nome);
    if (!QFileInfo::exists(percorso))
        return platform::Result::success();
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly)) {
        (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, 1);
        return platform::Result::failure(f.errorString(), percorso);
    }
    const LetturaDittaFE l = LeggiDatiDittaFE(f.readAll(), d);
    if (lettura)
        *lettura = l;
    return platform::Result::success();
}

// An open failure clears the data and explains why. A numeric error keeps the data read but sets
// errore with the first bad line, so a caller must check errore, not the data.
DittaLettaFE LeggiDittaPerFatturaFE(const QString& percorso)
{
    DittaLettaFE d;
    LetturaDittaFE lettura;
    const QString trovato = platform::findExistingPath(percorso);
    if (!CaricaDatiDittaFE(percorso, d.dati, &lettura)) {
        d.errore = u"Nella lettura del file "_s + trovato +
                   u": i dati della ditta non sono stati letti, il file Xml non è stato creato"_s;
        d.dati = {};
    } else if (lettura.datiErrati) {
        d.errore = u"Dati numerici errati -> "_s + trovato + u" riga "_s +
                   QString::number(lettura.rigaErrata) + u": il file Xml non è stato creato"_s;
    }
    return d;
}

// The path is resolved with findExistingPath before the whole file is written.
platform::Result SalvaDatiDittaFE(const QString& percorso, const DatiDittaFE& d)
{
    const platform::Result r =
        platform::writeWholeFile(platform::findExistingPath(percorso), BytesDatiDittaFE(d));
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 1);
    return r;
}

// Codes 1, 5 and 40 are country codes converted by CodiceNazione. The index lines go through their
// code tables, with 0 used when the text is not numeric.
QString ValoreDittaFE(const DatiDittaFE& d, int codice)
{
    if (codice < 1 || codice > valoriDittaFE)
        return {};
    const QString v = d.valore(codice);
    switch (codice) {
        case 1:
        case 5:
        case 40:
            return base::CodiceNazione(v);
        case codiceRegimeFiscaleFE:
            return CodiceRegimeFiscale(indice(v));
        case codicePersonaFisicaFE:
            return v == u"1" ? u"S"_s : u" "_s;
        case codiceSocioUnicoFE:
            return CodiceSocioUnico(indice(v));
        case codiceLiquidazioneFE:
            return CodiceStatoLiquidazione(v == u"1");
        default:
            return v;
    }
}

QString PaeseDitta(const DatiDittaFE& d)
{
    return ValoreDittaFE(d, 5);
}

// The VAT code is used when it is not blank; otherwise the tax code is used, both trimmed.
QString IdFiscaleDitta(const DatiDittaFE& d)
{
    const QString iva = d.valore(6).trimmed();
    return iva.isEmpty() ? d.valore(7).trimmed() : iva;
}

DittaFE DittaDaDatiFE(const DatiDittaFE& d)
{
    DittaFE ditta;
    SoggettoFE& s = ditta.soggetto;
    s.paese = PaeseDitta(d);
    s.partitaIva = d.valore(6);
    s.codiceFiscale = d.valore(7);
    s.regimeFiscale = ValoreDittaFE(d, codiceRegimeFiscaleFE);
    if (d.valore(codicePersonaFisicaFE) == u"1" && d.valore(12).trimmed().isEmpty()) {
        s.cognome = d.valore(10);
        s.nome = d.valore(11);
    } else {
        s.denominazione = d.valore(12);
    }
    s.indirizzo = d.valore(13);
    s.numeroCivico = d.valore(14);
    s.cap = d.valore(15);
    s.comune = d.valore(16);
    s.provincia = d.valore(17);
    s.nazione = ValoreDittaFE(d, 18).isEmpty() ? u"IT"_s : base::CodiceNazione(d.valore(18));
    s.titolo = d.valore(24).trimmed();
    s.eori = d.valore(25).trimmed();
    ditta.codiceTrasmittente = d.valore(2);
    ditta.contattiTrasmittente = {d.valore(3).trimmed(), QString(), d.valore(4).trimmed()};
    ditta.rea.ufficio = d.valore(19).trimmed();
    ditta.rea.numero = d.valore(20).trimmed();
    if (double capitale = 0; base::TestoInNumeroOk(base::TogliSpazi(d.valore(21)), capitale, 12))
        ditta.rea.capitaleSociale = capitale;
    ditta.rea.socioUnico = ValoreDittaFE(d, codiceSocioUnicoFE);
    // The flag itself: the layout's code of it reads LN for a firm in liquidation, the schema
    // LS.
    ditta.rea.liquidazione = d.valore(codiceLiquidazioneFE) == u"1";
    ditta.contatti = {d.valore(30).trimmed(), d.valore(31).trimmed(), d.valore(32).trimmed()};
    ditta.riferimentoAmministrazione = d.valore(33).trimmed();
    SoggettoFE& so = ditta.stabileOrganizzazione;
    so.indirizzo = d.valore(34).trimmed();
    so.numeroCivico = d.valore(35).trimmed();
    so.cap = d.valore(36).trimmed();
    so.comune = d.valore(37).trimmed();
    so.provincia = d.valore(38).trimmed();
    so.nazione = base::CodiceNazione(d.valore(39));
    SoggettoFE& r = ditta.rappresentante;
    r.paese = ValoreDittaFE(d, 40);
    r.partitaIva = d.valore(41).trimmed();
    r.codiceFiscale = d.valore(42).trimmed();
    r.titolo = d.valore(43).trimmed();
    r.eori = d.valore(44).trimmed();
    r.cognome = d.valore(45).trimmed();
    r.nome = d.valore(46).trimmed();
    r.denominazione = d.valore(47).trimmed();
    return ditta;
}

// The result of CaricaDatiFatturaElettronica is ignored, so d.dati keeps whatever that load left
// in it.
DocumentoDatiFE DocumentoDatiDaTestata(const docstore::Rec_TestFatt2v& t)
{
    DocumentoDatiFE d;
    (void)CaricaDatiFatturaElettronica(t.sFattutaPa, d.dati);
    d.sdi = DatiSdIDaTestata(t).valori;
    d.StatoFE = t.StatoFE;
    d.semplificata = t.FE_SemplificataOk;
    return d;
}

// Built once. doc.StatoFE indexes into it, and the items keep their trailing spaces for display.
const QStringList& StatiDocumentoFE()
{
    static const QStringList voci = {u"da verificare   "_s, u"Scartata    "_s,
                                     u"Mancata consegna   "_s, u"Consegnata  "_s,
                                     u"Decorrenza termini"_s};
    return voci;
}

QString ValoreDocumentoFE(const DocumentoDatiFE& doc, int codice)
{
    const DatiCreazioneFE& d = doc.dati;
    const GrigliaFE& pagamenti = d.griglia(GrigliaDatiFE::Pagamenti);
    const GrigliaFE& causali = d.griglia(GrigliaDatiFE::Causali);
    switch (codice) {
        // The simplified-kind flag chooses which list Cb_TipDoc4 indexes.
        case 51:
            return voce(doc.semplificata ? TipiDocumentoSemplificati() : TipiDocumentoOrdinari(),
                        d.Cb_TipDoc4);
        case 52:
            return d.CheckBox_BolVirt ? d.Ed_21162 : QString();
        case 53:
            return d.Cbt_Divisa4;
        case 54:
        case 55:
        // Codes 54..56 read causal rows 1..3 in column 0. Only 54 falls back to Ed_Causale when
        // its cell is empty.
        case 56: {
            const QString c = causali.cella(codice - 53, 0);
            return codice == 54 && c.isEmpty() ? d.Ed_Causale : c;
        }
        case 57:
            return d.Ed_Rif_126;
        case 58:
            return d.Ed_CodUf1;
        case 59:
        // Codes 59 and 61 both return the sending number.
        case 61:
            return d.Ed_NumInvio1;
        case 60:
            return d.Ed_ProgrFile1;
        case 62:
            return d.Ed_TitOnor6;
        case 63:
            return d.Ed_NumEori6;
        case 64:
            return d.CheckBox_Fis6 ? u"S"_s : u"N"_s;
        case 65:
            return base::CodiceNazione(d.Ed_IT6);
        case 66:
            // Codes 66 and 67 are complementary: exactly one of them is "S" and the other a blank.
            return d.RadioButton_Prv6 ? u" "_s : u"S"_s;
        case 67:
            return d.RadioButton_Prv6 ? u"S"_s : u" "_s;
        case 68:
            return d.Ed_PecCl1;
        case 71:
            return d.CheckBox_24 ? voce(CondizioniPagamento(), d.Cb_TipoPag6) : QString();
        case 72:
        case 73:
        case 74:
        case 75:
        // Codes 72..76 read payment rows 1..5. A row past the grid, or one whose mode cell is
        // blank, gives an empty string.
        case 76: {
            const int riga = codice - 71;
            if (riga >= pagamenti.RowCount ||
                base::TogliSpazi(pagamenti.cella(riga, colModalita)).isEmpty())
                return {};
            return TestoPagamentoFE(pagamenti, riga, u"SSSSS"_s);
        }
        // Codes 77..81 are reference rows 1..5 of the first reference list that has any.
        case 77:
        case 78:
        case 79:
        case 80:
        case 81:
            return rigaRiferimenti(d, codice - 76);
        case 82:
            return unisciColonna(d.griglia(GrigliaDatiFE::Sal), 0);
        case 83:
            return unisciColonna(d.griglia(GrigliaDatiFE::Allegati), 0);
        case 84:
            return voce(TipiRitenuta(), d.Cb_TipRit4);
        case 85:
            return voce(CausaliPagamentoRitenuta(), d.Cb_CasPag4);
        case 86:
            return voce(CassePrevidenza(), d.Cb_TpCas4);
        case 87:
            return voce(NatureEsenzione(), d.Cb_EsCas4);
        case 88:
            return d.Ed_RifAmm4;
        case 89:
        // Codes 89..91 are the first three exchange-system fields.
        case 90:
        case 91:
            return doc.sdi[std::size_t(codice - 89)];
        case 92:
            return voce(StatiDocumentoFE(), doc.StatoFE);
        default:
            return {};
    }
}

// Function-local static. The StateReset registered on first use restores the defaults when the
// platform resets its state.
StatoDatiFE& statoDatiFE()
{
    static const platform::StateReset reset{[] { statoDatiFE() = {}; }};
    static StatoDatiFE s;
    return s;
}

// After the first load, a call without ricarica ignores fileDitta and t and returns the cached
// values, even for a different header. Codes 48..50 fall through to ValoreDocumentoFE, which
// returns an empty string for them.
QString DatoElettronico(int codice, bool ricarica, const QString& fileDitta,
                        const docstore::Rec_TestFatt2v& t)
{
    StatoDatiFE& s = statoDatiFE();
    if (ricarica || !s.caricato) {
        (void)CaricaDatiDittaFE(fileDitta, s.ditta);
        s.documento = DocumentoDatiDaTestata(t);
        s.caricato = true;
    }
    return codice <= valoriDittaFE ? ValoreDittaFE(s.ditta, codice)
                                   : ValoreDocumentoFE(s.documento, codice);
}

}  // namespace docprint
