/*
 * Helpers for the fields of a document and of the articles and address-book archives that rows and
 * headers point to. Archive searches walk an element list from PE through Psucc and stop on a null
 * link or when the next element is PE again, so a circular list is read once. The code reads and
 * writes shared state: statoArchivi() for the archives, stato() for the current document, and
 * report::cacheIva() for the last VAT lookup. The rest turns stored texts into what is shown or
 * logged: bar-separated lists of expenses and due dates, macros and extra fields, SdI data, print
 * flags and the kind of a row.
 */
#include "docstore/campi_doc.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/macro.h"
#include "archive/opzioni.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/lettere.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docstore/archivio_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/text_file.h"
#include "report/tabella.h"
#include "shell/accessi.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// May be null when no articles archive is loaded; callers check before using it.
const archive::RecArchivio* articoli()
{
    return archive::statoArchivi().ArchArticoli.get();
}

/// A field compared as the search does: upper case, trimmed, a number without its
/// leading zeros.
QString normale(const QString& s)
{
    QString t = s.trimmed().toUpper();
    // An empty text is not a number, so it stays empty, and cercaElem then finds nothing.
    bool numero = !t.isEmpty();
    for (QChar c : t)
        numero &= c.isDigit();
    // With all digits, "007" and "7" compare equal; the loop stops one short of the end, so "000"
    // becomes "0" rather than empty.
    if (numero) {
        qsizetype i = 0;
        while (i + 1 < t.size() && t[i] == u'0')
            ++i;
        t = t.mid(i);
    }
    return t;
}

// Field n of element e as raw bytes, decoded as CP1252.
QString campoElem(const archive::RecArchivio* arc, const archive::ELEM* e, int n)
{
    return platform::decodeCp1252(archive::TestoCampoNumElemGrezzo(arc, e, n));
}

// cerca must already be normalised: only the field side is normalised here.
bool uguale(const archive::RecArchivio* arc, const archive::ELEM* e, int n, const QString& cerca)
{
    return normale(campoElem(arc, e, n)) == cerca;
}

// The field is trimmed and upper-cased but keeps its leading zeros, so callers pass cerca trimmed
// and upper-cased, not normalised.
bool prefisso(const archive::RecArchivio* arc, const archive::ELEM* e, int n, const QString& cerca)
{
    return campoElem(arc, e, n).trimmed().toUpper().startsWith(cerca);
}

// Example: max 10 and a 12-character text give its first 6 characters plus " ...", 10 in all; a
// max below 4 still adds " ...", so the result is longer than max.
QString tagliaConPuntini(QString s, int max)
{
    if (s.size() > max)
        s = s.left(std::max(0, max - 4)) + u" ..."_s;
    return s;
}

}  // namespace

namespace {

/// CercaElemArticolo over the articles archive the store updates.
archive::ELEM* cercaElem(const QString& testo, int tipo)
{
    archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    const QString cerca = normale(testo);
    const QString cercaTesto = testo.trimmed().toUpper();
    // An empty search, after trimming, finds nothing rather than the first element with an empty
    // field.
    if (!arc || cerca.isEmpty())
        return nullptr;
    // The first match in list order wins, so duplicate codes always resolve to the earliest
    // element.
    for (archive::ELEM* e = arc->PE; e; e = e->Psucc) {
        bool trovato = false;
        switch (tipo) {
            case 1:
                trovato = uguale(arc, e, 1, cerca);
                break;
            case 2:
                trovato = uguale(arc, e, 2, cerca);
                break;
            // Field 2 is tried before field 1 in each element.
            case 3:
                trovato = uguale(arc, e, 2, cerca) || uguale(arc, e, 1, cerca);
                break;
            // Types 4 and 5 are prefix matches on fields 3 and 2, so "ABC" finds "ABCD".
            case 4:
                trovato = prefisso(arc, e, 3, cercaTesto);
                break;
            case 5:
                trovato = prefisso(arc, e, 2, cercaTesto);
                break;
            // Field 14 is read as a bar-separated list: with field 14 "A1|B2", the search "b2"
            // matches because "|A1|B2|" contains "|B2|". Entries are not trimmed, so "A1| B2" does
            // not match "B2". Any other type matches nothing.
            case 6:
                trovato = uguale(arc, e, 1, cerca) || uguale(arc, e, 2, cerca) ||
                          (u'|' + campoElem(arc, e, 14).toUpper() + u'|')
                              .contains(u'|' + cercaTesto + u'|');
                break;
            default:
                break;
        }
        if (trovato)
            return e;
        if (e->Psucc == arc->PE)
            break;
    }
    return nullptr;
}

}  // namespace

const archive::ELEM* CercaElemArticolo(const QString& testo, int tipo)
{
    return cercaElem(testo, tipo);
}

// Tries the row's stored element pointer, then the code against field 1, then, when
// CercaArticoloPerDescrOk is set, the description as a prefix of field 3. The element found is not
// stored back into PArtc3.
archive::ELEM* ArticoloDiRiga(const ARTC& nodo)
{
    if (nodo.PArtc3)
        return nodo.PArtc3;
    if (archive::ELEM* e = cercaElem(nodo.REC.CodArt, 1))
        return e;
    if (stato().impostazioni.CercaArticoloPerDescrOk)
        return cercaElem(nodo.REC.DSCR, 4);
    return nullptr;
}

// When no article is found, a row of nonzero value (quantity times price times discount factor)
// falls back to the ArticoloSenzaMagazzino article; a row of zero value gives null.
archive::ELEM* ArticoloDiRigaMag(ARTC& nodo)
{
    if (archive::ELEM* e = ArticoloDiRiga(nodo))
        return e;
    const Rec_DettFatt2v& r = nodo.REC;
    if (r.QTA1 * r.PRZ * FattoreSconti(r.SC_3, r.SC2, r.SC1) == 0)
        return nullptr;
    archive::ELEM* e = cercaElem(QString::fromUtf16(ArticoloSenzaMagazzino), 1);
    // The fallback code is written only into a row that has no code, so a row with an unknown code
    // keeps it.
    if (e && r.CodArt.trimmed().isEmpty())
        nodo.REC.CodArt = QString::fromUtf16(ArticoloSenzaMagazzino);
    return e;
}

// Matches on the record number, not the code; the first element with that number wins.
const archive::ELEM* CercaElemArticoloNum(int numero)
{
    const archive::RecArchivio* arc = articoli();
    for (const archive::ELEM* e = arc ? arc->PE : nullptr; e; e = e->Psucc) {
        if (e->NUM_REC == numero)
            return e;
        if (e->Psucc == arc->PE)
            break;
    }
    return nullptr;
}

// 0 when the element or archive is missing or the field cannot be read, so a failure cannot be
// told from a stored zero.
double CampoNumArticolo(const archive::ELEM* e, int n)
{
    double v = 0;
    if (!e || !articoli() || !archive::ValoreCampoNumElem(v, e, articoli(), n))
        return 0;
    return v;
}

// A field counts as assigned when its CorrCampiDef3 entry is positive; n is range-checked before
// the array is indexed.
bool CampoArticoloAssegnato(int n)
{
    const archive::RecArchivio* arc = articoli();
    return arc && n >= 1 && n <= archive::MaxNumeroCampo &&
           arc->DAT.CorrCampiDef3[std::size_t(n)] > 0;
}

// CONAI by weight needs article field 53 and GestioneConai mode 2; complete CONAI also needs field
// 47.
bool ConaiPerPesoOk(int GestioneConai)
{
    return CampoArticoloAssegnato(53) && GestioneConai == 2;
}

bool ConaiCompletoOk(int GestioneConai)
{
    return CampoArticoloAssegnato(47) && ConaiPerPesoOk(GestioneConai);
}

// Looks the code up exactly on field 1; empty when no article has it.
QString CampoArticoloDaCodice(const QString& codice, int n)
{
    const archive::ELEM* e = CercaElemArticolo(codice, 1);
    return e ? campoElem(articoli(), e, n).trimmed() : QString();
}

// Only the in-memory field description changes: field 22 becomes numeric, with TipoArrQuantita as
// its rounding. Nothing happens when the archive has no field 22.
void ImpostaDecimaliCampo22(int TipoArrQuantita)
{
    archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    const int pos = archive::PosizioneCampo(arc, 22);
    if (pos < 1)
        return;
    archive::INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    c.NUMOK = 1;
    c.ARRNM = TipoArrQuantita;
}

namespace {

QString virgolettato(int n)
{
    return u'"' + archive::NomeCampoArticoloNumerato(n) + u'"';
}

/// The warning about committed-stock fields left unassigned; empty when they are assigned.
QString testoCampiImpegnato()
{
    if (!CampoArticoloAssegnato(68))
        return u"Attenzione! Non è assegnato il campo "_s + virgolettato(68);
    if (!CampoArticoloAssegnato(47) && !CampoArticoloAssegnato(49))
        return u"Attenzione! Non sono assegnati correttamente i campi "_s + virgolettato(47) +
               u" e "_s + virgolettato(49);
    return {};
}

}  // namespace

// ImpegnatoOk is cleared only when there is a warning and the user answers no; an off flag is
// never turned on.
void ControllaCampiImpegnato(bool& ImpegnatoOk)
{
    if (!ImpegnatoOk)
        return;
    const QString testo = testoCampiImpegnato();
    if (!testo.isEmpty() && !base::Domanda(testo + u".  Vuoi continuare a gestire l’impegnato"_s))
        ImpegnatoOk = false;
}

// Shows the same warning as the committed-stock check and changes nothing.
void ControllaCampiConai(bool GestioneConaiOk)
{
    if (!GestioneConaiOk)
        return;
    if (const QString testo = testoCampiImpegnato(); !testo.isEmpty())
        base::MostraMessaggio(testo);
}

// Keeps ':' and '-' as they are; NomeClienteDoc turns both into spaces, so "ROSSI-BIANCHI" becomes
// "ROSSI BIANCHI".
QString NomeClienteDocGrezzo(const Rec_TestFatt2v& t)
{
    return (t.DestFattNom1 + u' ' + t.DestFattNom2).trimmed();
}

QString NomeClienteDoc(const Rec_TestFatt2v& t)
{
    QString s = t.DestFattNom1 + u' ' + t.DestFattNom2;
    s.replace(u':', u' ');
    s.replace(u'-', u' ');
    return s.trimmed();
}

// With both lines present, a leading "DI " is dropped from the second line, and that line is
// split. When the split leaves no rest, the first line becomes the name and the second the rest.
// With either line empty, only the first line is split.
void SeparaNomeCognome(QString riga1, QString riga2, QString& nome, QString& resto)
{
    nome.clear();
    resto.clear();
    if (!riga1.isEmpty() && !riga2.isEmpty()) {
        if (riga2.toUpper().startsWith(u"DI "_s))
            riga2 = riga2.mid(3);
        base::DividiCognomeNome(riga2, nome, resto);
        if (resto.isEmpty()) {
            nome = riga1;
            resto = riga2;
        }
        return;
    }
    base::DividiCognomeNome(riga1, nome, resto);
}

void NomeCognomeDestinatario(const Rec_TestFatt2v& t, QString& nome, QString& resto)
{
    SeparaNomeCognome(t.DestFattNom1, t.DestFattNom2, nome, resto);
}

// Searches by code first; then, when perNome is set, by the first name line compared trimmed and
// upper-case. The search question appears only when both fail, the code is not 9999993 and cerca
// is callable.
archive::ELEM* PosizionaAnagraficaDoc(archive::RecArchivio* arc, int codice, bool perNome, int tipo,
                                      Rec_TestFatt2v& t, RecKeyDoc& key,
                                      const CercaAnagrafica& cerca)
{
    if (!arc) {
        base::MostraErrore(u"Archivio inesistente"_s);
        return nullptr;
    }
    if (!arc->PE) {
        base::MostraErrore(u"Archivio vuoto"_s);
        return nullptr;
    }
    const auto primo = [arc](const auto& condizione) -> archive::ELEM* {
        for (archive::ELEM* e = arc->PE; e; e = e->Psucc) {
            if (condizione(e))
                return e;
            if (e->Psucc == arc->PE)
                break;
        }
        return nullptr;
    };
    archive::ELEM* trovato =
        primo([codice](const archive::ELEM* e) { return e->CodiceInt == codice; });
    if (!trovato && perNome) {
        const QString nome = t.DestFattNom1.trimmed().toUpper();
        trovato = primo([arc, &nome](const archive::ELEM* e) {
            return campoElem(arc, e, 1).trimmed().toUpper() == nome;
        });
        if (!trovato && codice != 9999993) {
            const QString chi = DocAcquisto(tipo) ? u"Mittente"_s : u"Destinatario"_s;
            // The question is asked even when cerca is empty; a yes then finds nothing.
            if (base::Domanda(chi + u" ("_s + NomeClienteDoc(t) + u") non trovato. Ricercare"_s) &&
                cerca)
                trovato = cerca(arc, chi + u" del documento"_s);
        }
    }
    if (!trovato)
        return nullptr;
    // Only on success: the element becomes the archive's current one, and its code goes into both
    // the header and the key. A failure leaves all three unchanged.
    arc->PElemtr = trovato;
    t.NOMECLIFATT = trovato->CodiceInt;
    key.NOMECLIFATT = trovato->CodiceInt;
    return trovato;
}

// The VAT number wins over the tax code; both appear only when the option is on and at least one
// of them is filled in.
QString TestoPivaCf(const Rec_TestFatt2v& t, bool opzione)
{
    if (!opzione || (t.PartitaIva + t.CodiceFisc).isEmpty())
        return {};
    if (!t.PartitaIva.isEmpty())
        return u" [PI="_s + t.PartitaIva + u']';
    return u" [CF="_s + t.CodiceFisc + u']';
}

// Example: "20100", a customer, code 12 give "20100|#C12#"; a supplier gives "F" instead of "C".
QString ComponiChiaveCap(const QString& testo, bool cliente, int codice)
{
    return testo + u"|#"_s + (cliente ? u'C' : u'F') + QString::number(codice) + u'#';
}

QString ChiaveCapCliente(const Rec_TestFatt2v& t, bool cliente)
{
    return ComponiChiaveCap(t.Cap, cliente, t.NOMECLIFATT);
}

// Purchase types search the suppliers archive, the others the customers archive; the first element
// with the code wins.
const archive::ELEM* AnagraficaDoc(int tipo, int codice)
{
    const archive::StatoArchivi& s = archive::statoArchivi();
    const archive::RecArchivio* arc =
        DocAcquisto(tipo) ? s.ArchFornitori.get() : s.ArchClienti.get();
    for (const archive::ELEM* e = arc ? arc->PE : nullptr; e; e = e->Psucc) {
        if (e->CodiceInt == codice)
            return e;
        if (e->Psucc == arc->PE)
            break;
    }
    return nullptr;
}

// Changes the current document: LetNumDoc is set even for pos below 1, which returns at once. Then
// the year and the series are set and the header is read.
QString EmailDestinatarioDoc(int pos, int anno, int serie)
{
    StatoDocumenti& s = stato();
    s.LetNumDoc = pos;
    if (pos < 1)
        return {};
    s.AnnoDocCorrente = anno;
    ImpostaSerieDoc(s.TipoDocCorrente, serie);
    if (!LeggiTestataDoc())
        return {};
    QString email;
    // The address-book email is read only when document access is allowed. When it is empty, a
    // goods-destination name containing '@' is used as the address.
    if (shell::AccessoDocumentoMsg(false)) {
        const archive::StatoArchivi& a = archive::statoArchivi();
        const archive::RecArchivio* arc =
            DocAcquisto(s.TipoDocCorrente) ? a.ArchFornitori.get() : a.ArchClienti.get();
        if (const archive::ELEM* e = AnagraficaDoc(s.TipoDocCorrente, s.RecKey.NOMECLIFATT);
            e && arc)
            email = archive::TestoCampoPosElemTrim(arc, e, arc->DAT.iNcEmail);
    }
    if (email.isEmpty() && s.Testata.REC.DestMercNom.contains(u'@'))
        email = s.Testata.REC.DestMercNom;
    return email;
}

// Example: "[N4] Esente art.10" gives natura "N4" and descrizione "Esente art.10". Brackets win
// over the option; a '[' with no later ']' counts as no brackets.
void SeparaNaturaIva(const QString& commento, bool opzioneNatura, QString& natura,
                     QString& descrizione)
{
    natura.clear();
    descrizione = commento.trimmed();
    const qsizetype a = commento.indexOf(u'[');
    const qsizetype c = a < 0 ? -1 : commento.indexOf(u']', a);
    if (a >= 0 && c > a) {
        natura = commento.mid(a + 1, c - a - 1).trimmed();
        descrizione = (commento.left(a) + commento.mid(c + 1)).trimmed();
        return;
    }
    if (!opzioneNatura)
        return;
    // Without brackets and with the option on, a first word of 2 to 4 characters that starts with
    // N or n followed by 1 to 7 is the natura. "N2.2 Non soggetto" gives "N2.2" and "Non
    // soggetto".
    const QString parola = descrizione.section(u' ', 0, 0);
    if (parola.size() >= 2 && parola.size() <= 4 && parola[0].toUpper() == u'N' &&
        parola[1] >= u'1' && parola[1] <= u'7') {
        natura = parola;
        descrizione = descrizione.mid(parola.size()).trimmed();
    }
}

void LeggiCodiceIva(double iva, bool opzioneNatura, QString& natura, QString& descrizione)
{
    natura.clear();
    descrizione.clear();
    // A null rate returns both empty without touching the cache.
    if (base::ValoreNullo(iva))
        return;
    report::CacheIva& cache = report::cacheIva();
    // Rates within 0.01 of the cached one reuse its result and skip the table file.
    if (base::NumeriVicini(iva, cache.aliquota, 0.01)) {
        natura = cache.codice;
        descrizione = cache.descrizione;
        return;
    }
    const archive::RecArchivio* arc = articoli();
    const int pos = archive::PosizioneCampo(arc, 5);
    if (pos < 1)
        return;
    // A bare name, so a table name from the archive file cannot leave the archives folder.
    const QString nome = base::SoloCaratteriNome(arc->DatiCampi[std::size_t(pos)].NFTAB.trimmed());
    if (nome.isEmpty())
        return;
    QStringList righe;
    if (platform::readTextLines(platform::findExistingPath(report::PercorsoTabella(nome, false)),
                                righe)) {
        // The rate is formatted as the table stores it, and the first row whose value matches,
        // trimmed and upper-cased, gives the comment.
        const QString valore = base::FormattaNumero(TipoArrPercIva, false, iva).trimmed();
        for (const report::RigaTabella& r : report::RigheDaTesto(righe)) {
            if (r.valore.trimmed().toUpper() == valore) {
                SeparaNaturaIva(r.commento, opzioneNatura, natura, descrizione);
                break;
            }
        }
    }
    // Stored even when no row matched or the table did not read, so a repeated rate returns empty
    // at once. The early returns above do not update the cache.
    cache = {iva, natura, descrizione};
}

QString DescrCodiceIva(double iva, bool opzioneNatura)
{
    QString natura, descrizione;
    LeggiCodiceIva(iva, opzioneNatura, natura, descrizione);
    return descrizione;
}

QString NaturaCodiceIva(double iva, bool opzioneNatura)
{
    QString natura, descrizione;
    LeggiCodiceIva(iva, opzioneNatura, natura, descrizione);
    return natura;
}

// The natura when there is one, otherwise the rate formatted as a percentage.
QString TestoIvaRiga(double iva, bool opzioneNatura)
{
    const QString natura = NaturaCodiceIva(iva, opzioneNatura);
    if (!natura.isEmpty())
        return natura;
    return base::FormattaNumero(TipoArrPercIva, false, base::AliquotaIva(iva));
}

// Example: the list "Porto||Bolli" gives "Porto", the default second name, "Bolli", then the
// defaults for withholding and contribution. Fields past the fifth are ignored.
std::array<QString, 5> NomiSpese(const QString& lista, bool conaiPerPeso, int TipoContributoDefault)
{
    QString contributo = u"Contributi"_s;
    if (TipoContributoDefault == 1)
        contributo = u"INPS"_s;
    else if (TipoContributoDefault == 2)
        contributo = u"Enasarco"_s;
    const std::array<QString, 5> predefiniti{u"Trasporto"_s,
                                             conaiPerPeso ? u"Contr. CONAI"_s : u"Spese Varie"_s,
                                             u"Spese bolli"_s, u"Ritenuta d'Acc."_s, contributo};
    const QStringList campi = lista.split(u'|');
    std::array<QString, 5> nomi;
    for (std::size_t k = 0; k < nomi.size(); ++k) {
        nomi[k] = campi.value(qsizetype(k)).trimmed();
        if (nomi[k].isEmpty())
            nomi[k] = predefiniti[k];
    }
    return nomi;
}

// Missing and zero-length files both give Mancante. LeggiMulti runs only after at least one byte
// has been read, so an empty file leaves the settings in memory as they are.
LetturaMulti RileggiMulti()
{
    const QString nome = base::PercorsoMulti();
    QFile f(platform::findExistingPath(nome));
    if (!f.exists())
        return LetturaMulti::Mancante;
    // A shared file that does not read would put every shared setting back to its default.
    if (!base::ControllaIOLettura(nome, base::openWithIoCode(f, QIODevice::ReadOnly)))
        return LetturaMulti::NonLeggibile;
    char primo = 0;
    const qint64 letti = f.read(&primo, 1);
    f.close();
    if (letti < 0)
        return LetturaMulti::NonLeggibile;
    if (letti == 0)
        return LetturaMulti::Mancante;
    base::LeggiMulti();
    return LetturaMulti::Letta;
}

// The reread's result is ignored, so the names come from whatever shared settings are in memory
// after it.
std::array<QString, 5> CaricaNomiSpese(int tipo, const DocTypeParams& p)
{
    (void)RileggiMulti();
    return NomiSpeseTipo(tipo, p);
}

std::array<QString, 5> NomiSpeseTipo(int tipo, const DocTypeParams& p)
{
    const base::Impostazioni& i = base::impostazioni();
    return NomiSpese(DocAcquisto(tipo) ? i.NomiSpeseAcquisti : i.NomiSpeseVendite,
                     ConaiPerPesoOk(p.GestioneConai), p.TipoContributoDefault);
}

// valore is 0 whenever the conversion fails, never a partly parsed number.
bool ValoreTesto(const QString& testo, double& valore, int picture)
{
    valore = 0;
    if (base::TestoInNumeroOk(testo, valore, picture))
        return true;
    valore = 0;
    return false;
}

// Each digit d becomes the letter at index d of the table; the comma stays, and dots and spaces
// go.
QString PrezzoInCodice(double importo, int TipoArrQuantita)
{
    static const char16_t lettere[] = u"ZAEGHMPSTK";
    QString s = base::FormattaNumero(TipoArrQuantita, false, importo).trimmed();
    // Whatever the thousands separator is set to, the code carries digits and the comma.
    s.remove(u'.');
    s.remove(u' ');
    for (QChar& c : s) {
        if (c >= u'0' && c <= u'9')
            c = QChar(lettere[c.unicode() - u'0']);
    }
    return s;
}

// Field 0 holds the count n, followed by n pairs of date and amount. "2|01/03|100|01/04|100" gives
// "01/03 - 100; 01/04 - 100; ". When that is over max, the dashes become single spaces, and the
// text is cut only after that.
QString TestoScadenze(const QString& testo, int max)
{
    const QStringList campi = testo.split(u'|');
    const int n = campi.value(0).trimmed().toInt();
    QString s;
    for (int i = 0; i < n; ++i)
        s += campi.value(1 + 2 * i).trimmed() + u" - "_s + campi.value(2 + 2 * i).trimmed() +
             u"; "_s;
    if (s.size() > max)
        s.replace(u" - "_s, u" "_s);
    return tagliaConPuntini(s, max);
}

// The same input gives "01/03|100|01/04|100": spaces are removed from the amounts and the final
// bar is dropped. A count of 0 or a missing count gives an empty text.
QString ListaScadenzeBarre(const QString& testo)
{
    const QStringList campi = testo.split(u'|');
    const int n = campi.value(0).trimmed().toInt();
    QString s;
    for (int i = 0; i < n; ++i) {
        QString importo = campi.value(2 + 2 * i);
        importo.remove(u' ');
        s += campi.value(1 + 2 * i).trimmed() + u'|' + importo + u'|';
    }
    if (s.endsWith(u'|'))
        s.chop(1);
    return s;
}

// Only the dates, joined by " - ", for example "01/03 - 01/04".
QString DateScadenzeDoc(const QString& testo, int max)
{
    const QStringList campi = testo.split(u'|');
    const int n = campi.value(0).trimmed().toInt();
    QString s;
    for (int i = 0; i < n; ++i)
        s += campi.value(1 + 2 * i).trimmed() + u" - "_s;
    if (s.endsWith(u" - "_s))
        s.chop(3);
    return tagliaConPuntini(s, max);
}

// titoli is indexed from 1; "-" stands for an index out of range or an empty title.
QString TitoloCampoAgg(const std::array<QString, 33>& titoli, int n)
{
    if (n < 1 || n > 33 || titoli[std::size_t(n - 1)].isEmpty())
        return u"-"_s;
    return titoli[std::size_t(n - 1)];
}

// 33 is returned for an index out of range.
int LunghezzaCampoAgg(const std::array<int, 33>& lunghezze, int n)
{
    return n < 1 || n > 33 ? 33 : lunghezze[std::size_t(n - 1)];
}

// An empty title always clears its value. With impostaDefault set, the first rule whose key occurs
// in the upper-case title wins, so "SUB-AGENTE" must come before "AGENTE". Returns true when any
// value changed.
bool DefaultCampiAggiuntivi(const std::array<QString, 33>& titoli, std::array<QString, 33>& valori,
                            bool impostaDefault)
{
    struct Regola {
        const char16_t* chiave;
        const char16_t* valore;
    };
    static const Regola regole[] = {
        {u"PAGAMENT", u"Condizioni di Pagamento"},
        {u"BANCA", u"Banca d'Appoggio"},
        {u"CODICE ABI", u"Codice ABI"},
        {u"CODICE CAB", u"Codice CAB"},
        {u"IBAN", u"Codice IBAN"},
        {u"SUB-AGENTE", u"Sub-Agente"},
        {u"AGENTE", u"Agente"},
        {u"PUNTO VENDITA", u"Codice Punto Vendita GDO"},
        {u"CODICE FORNITORE", u"Codice Fornitore GDO"},
        {u"TRACCIATO RECORD", u"Tracciato Record GDO"},
        {u"TIPO RECORD", u"Tracciato Record GDO"},
        {u"CAUSALE TRASPORTO", u"Vendita"},
        {u"TRASPORTO A MEZZO", u"Destinatario"},
        {u"INIZIO TRASPORTO", u"[Data Oggi] - [Ora Oggi]"},
        {u"DATA TRASPORTO", u"[Data Oggi]"},
        {u"ASPETTO DEI BENI", u" A vista"},
        {u"ASPETTO BENI", u" A vista"},
    };
    bool cambiato = false;
    for (std::size_t i = 0; i < 33; ++i) {
        const QString titolo = titoli[i].trimmed().toUpper();
        if (titolo.isEmpty()) {
            cambiato |= !valori[i].isEmpty();
            valori[i].clear();
            continue;
        }
        if (!impostaDefault)
            continue;
        for (std::size_t r = 0; r < std::size(regole); ++r) {
            if (!titolo.contains(QString::fromUtf16(regole[r].chiave)))
                continue;
            QString v = QString::fromUtf16(regole[r].valore);
            // The first eleven rules, through "TIPO RECORD", have ':' and '-' turned into spaces,
            // so "Sub-Agente" is stored as "Sub Agente"; the later ones keep theirs, as in "[Data
            // Oggi] - [Ora Oggi]".
            if (r < 11) {
                v.replace(u':', u' ');
                v.replace(u'-', u' ');
            }
            cambiato |= valori[i] != v;
            valori[i] = v;
            break;
        }
    }
    return cambiato;
}

QString SostituisciMacroDocumento(const QString& testo, const Rec_TestFatt2v& t,
                                  bool NumerazioneAlfaOk)
{
    // A date is formatted only when its day and month are positive; a zero number gives an empty
    // number text.
    const auto data = [](int g, int m, int a) {
        return g > 0 && m > 0 ? base::DataInTesto(g, m, a) : QString();
    };
    QString risultato;
    archive::SostituisciMacroDoc(testo, t.NumDoc > 0 ? QString::number(t.NumDoc) : QString(),
                                 data(t.DGG, t.DMM, t.DAA), risultato, data(t.RgG, t.RgM, t.RgA),
                                 TestoNumFattura(t, NumerazioneAlfaOk));
    return risultato;
}

QString EspandiCampiDoc(const QString& testo, const Rec_TestFatt2v& t, bool NumerazioneAlfaOk)
{
    // Text with no '[' or no ']' is returned untouched, without running the macros.
    if (!testo.contains(u'[') || !testo.contains(u']'))
        return testo;
    QString s = SostituisciMacroDocumento(testo, t, NumerazioneAlfaOk);
    // The text "DDAnn" or "RDAnn", with nn from 01 to 33, becomes question or answer nn; the
    // surrounding brackets stay in the text.
    for (int n = 1; n <= 33; ++n) {
        const QString dd = base::InteroInCifreFisse(n, 2);
        if (s.contains(u"[DDA"_s))
            s.replace(u"DDA"_s + dd, t.DOMANDE3[std::size_t(n - 1)]);
        if (s.contains(u"[RDA"_s))
            s.replace(u"RDA"_s + dd, t.RISPOSTE3[std::size_t(n - 1)]);
    }
    return s;
}

// Empty when all 11 values are empty and flag is off. Otherwise the text is "^1|", then each value
// with its bars turned into spaces and a bar after it, then "S|" or "|".
QString ComponiDatiSdI(const std::array<QString, 11>& valori, bool flag)
{
    bool vuoti = true;
    for (const QString& v : valori)
        vuoti &= v.isEmpty();
    if (vuoti && !flag)
        return {};
    QString s = u"^1|"_s;
    for (QString v : valori) {
        v.replace(u'|', u' ');
        s += v + u'|';
    }
    s += flag ? u"S|"_s : u"|"_s;
    return s;
}

// Only an empty text or exactly "^1" passes; anything else shows the error and returns false.
bool ControllaVersioneDatiSdI(const QString& testo)
{
    if (testo.isEmpty() || testo == u"^1"_s)
        return true;
    base::MostraErrore(u"Versione Dati SdI della Fattura Elettronica errata"_s);
    return false;
}

// 1 to 9 give their digit, 11 gives 'A' and 12 gives 'B'; 10 and any other number give '0'.
QChar SimboloColonnaAgg(int n)
{
    if (n >= 1 && n <= 9)
        return QChar(u'0' + n);
    if (n == 11)
        return u'A';
    if (n == 12)
        return u'B';
    return u'0';
}

// "$0" takes column 10, since SimboloColonnaAgg gives '0' for 10. The filled-in template is
// appended after the description.
QString TestoColonneCodificate(const Rec_DettFatt2v& r, const QString& impostazione)
{
    if (impostazione.isEmpty())
        return r.DSCR;
    QString s = impostazione;
    for (int n = 1; n <= 12; ++n) {
        const QString marca = u'$' + QString(SimboloColonnaAgg(n));
        if (s.contains(marca))
            s.replace(marca, r.ColAgg2[std::size_t(n - 1)].trimmed());
    }
    return r.DSCR + s;
}

// Copy n sets bit n-1, so n 3 sets the value 4. For type 1 and copy 3, the work type becomes 9
// when it was 0 and the phase becomes 1, and the result is always true.
bool SegnaStampato(Rec_TestFatt2v& t, int tipo, int n)
{
    if (n < 1 || n > 4)
        return false;
    const std::uint8_t prima = t.StampatoDoc3;
    t.StampatoDoc3 = std::uint8_t(t.StampatoDoc3 | (1u << (n - 1)));
    bool cambiato = t.StampatoDoc3 != prima;
    if (tipo == 1 && n == 3) {
        if (t.TipoLavDoc == 0)
            t.TipoLavDoc = 9;
        t.NumFaseDoc = 1;
        cambiato = true;
    }
    return cambiato;
}

QString EtichettaColli(bool ColliComeQta, const QString& etichetta, const QString& NomeCfgColli)
{
    return ColliComeQta ? etichetta : NomeColli(NomeCfgColli);
}

// Packages count as a quantity only for setting 1 and types 3 and 7; they then use rounding
// setting 21.
bool ColliComeQta(int impostazioneColli, int tipo)
{
    return impostazioneColli == 1 && (tipo == 3 || tipo == 7);
}

int DecimaliColli(bool ColliComeQta, int TipoArrQuantita)
{
    return ColliComeQta ? 21 : TipoArrQuantita;
}

// n 1 stands for 'A'. The answer is the letter's 1-based position in lista, or predefinito when
// the letter is absent or its position is past max. Example: lista "CAB" and n 1 give 2.
int IndiceLettera(int predefinito, int n, int max, const QString& lista)
{
    const qsizetype i = lista.indexOf(QChar(64 + n));
    if (i < 0 || i + 1 > max)
        return predefinito;
    return int(i) + 1;
}

// The archive name, the position with its series and year, the number and the client, then the
// current document's description, the last accounting-entry label and the log abbreviation.
QString DescrLogDoc(int tipo, int anno, int serie, int pos, const Rec_TestFatt2v& t,
                    bool NumerazioneAlfaOk)
{
    return u" ["_s + NomeArchivioTipoDocEst(tipo, t.TipoDocForn2) + u" ND="_s +
           base::InteroInTesto(pos) + SuffissoSerieDoc(serie) + u'/' + QString::number(anno) +
           u" NF="_s + TestoNumFattura(t, NumerazioneAlfaOk) + u" - "_s + NomeClienteDoc(t) + u']' +
           DescrDocCorrente(tipo, anno, pos, serie) + base::EtichettaUltimaRegPN() +
           SiglaDocLog(tipo, anno, pos, serie);
}

QString DescrLogDoc()
{
    const StatoDocumenti& s = stato();
    return DescrLogDoc(s.TipoDocCorrente, s.AnnoDocCorrente, SerieDoc(s.TipoDocCorrente),
                       s.LetNumDoc, s.Testata.REC, s.ParametriDoc.NumerazioneAlfaOk);
}

// Only for types 1 and 5 with a document of kind 2 or 10, while the warning is on. When the user
// picks not to repeat it, mostra comes back false and the switch is saved as off.
void AvvisoScaricoDifferita(int tipo, const Rec_TestFatt2v& t)
{
    if ((tipo != 1 && tipo != 5) || (t.TipoDocForn2 != 2 && t.TipoDocForn2 != 10) ||
        !base::impostazioni().AvvisoScaricoDifferitaOk)
        return;
    bool mostra = true;
    base::AvvisoNonRipetereTrPiu(u"Scarico la fattura differita"_s, u" N. "_s + t.ALFN_FATT2,
                                 mostra);
    if (mostra)
        return;
    // Only this switch changes: the rest of the file is taken as it is now.
    base::LeggiSys();
    base::impostazioni().AvvisoScaricoDifferitaOk = false;
    if (!base::ScriviSys())
        base::ErroreTrPiu(u"Nel salvataggio dati"_s, base::PercorsoFileSys());
}

void LogDoc(const QString& testo, int tipo, int anno, int serie, int pos, const Rec_TestFatt2v& t,
            bool NumerazioneAlfaOk)
{
    base::AccodaLogModulo(2, testo + DescrLogDoc(tipo, anno, serie, pos, t, NumerazioneAlfaOk), 0);
}

void LogDoc(const QString& testo)
{
    base::AccodaLogModulo(2, testo + DescrLogDoc(), 0);
}

// Needs subtotal rows on and a non-empty prefix. "QTA" is tested before "PRZ", so a code
// containing both gives 0; a code with neither gives 1.
bool RigaSpecialeCodice(const QString& codice, const TipiRiga& p, int& tipoSpeciale)
{
    if (!p.SubtotaliRigheOk || p.PrefissoRigaSpeciale.isEmpty() ||
        !codice.startsWith(p.PrefissoRigaSpeciale))
        return false;
    tipoSpeciale = codice.contains(u"QTA"_s) ? 0 : codice.contains(u"PRZ"_s) ? 2 : 1;
    return true;
}

bool NotaInterna(const QString& codice)
{
    return codice.startsWith(u"NOTE_INT"_s);
}

// Special rows and internal notes both count as non-article rows.
bool RigaNonArticolo(const QString& codice, const TipiRiga& p)
{
    int tipo = 0;
    return RigaSpecialeCodice(codice, p, tipo) || NotaInterna(codice);
}

// A row with neither code nor description counts as empty, even when it has a quantity or price.
bool RigaVuotaOSpeciale(const ARTC& nodo, const TipiRiga& p)
{
    return (nodo.REC.CodArt.isEmpty() && nodo.REC.DSCR.isEmpty()) ||
           RigaNonArticolo(nodo.REC.CodArt, p);
}

bool RigaMerce(const ARTC& nodo, const TipiRiga& p)
{
    return !RigaVuotaOSpeciale(nodo, p);
}

}  // namespace docstore
