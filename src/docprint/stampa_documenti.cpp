#include "docprint/stampa_documenti.h"

#include "archive/archivio.h"
#include "archive/elementi.h"
#include "archive/motore_record.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/conto.h"
#include "cashbook/conto_attivo.h"
#include "cashbook/registrazioni.h"
#include "cashbook/saldi.h"
#include "docprint/giornale_contabilizzazione.h"
#include "docprint/parametri_documento.h"
#include "docstore/archivio_doc.h"
#include "docstore/campi_doc.h"
#include "docstore/estratti_conto.h"
#include "docstore/legame_prima_nota.h"
#include "docstore/listini_personali.h"
#include "docstore/modifica_record.h"
#include "docstore/movimenti_magazzino.h"
#include "docstore/scadenzari.h"
#include "docstore/scarico_magazzino.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/append_watch.h"
#include "platform/cp1252.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "shell/accessi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <map>
#include <optional>
#include <vector>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

constexpr int ModuloPrimaNota = 13;

/// What a posting keeps of a file it rewrites: its bytes. Files it appends to are not kept:
/// its appends go to the journal, and undoing takes out those bytes alone.
docstore::RipristinoFile istantanea(const QString& percorso)
{
    docstore::RipristinoFile r;
    r.percorso = platform::findExistingPath(percorso);
    if (!QFileInfo::exists(r.percorso))
        return r;
    r.dimensione = docstore::DimensioneFile(r.percorso);
    if (r.dimensione > 0)
        r.vecchi.push_back({0, docstore::LeggiBytesFile(r.percorso, 0, r.dimensione)});
    return r;
}

/// How an appended file is known again, whatever path and case reached it.
QString chiaveFile(const QString& percorso)
{
    return QDir::cleanPath(QFileInfo(platform::findExistingPath(percorso)).absoluteFilePath())
        .toLower();
}

/// Puts the files of one step back as they were before the document's posting.
bool annullaPasso(const std::vector<docstore::RipristinoFile>& file, const QString& marca)
{
    if (file.empty())
        return true;
    const QString temp = marca + u".passo"_s;
    if (!platform::writeWholeFile(temp, docstore::ScriviMarcaRipristino(file)).ok)
        return false;
    return docstore::RipristinaDaMarca(temp).ok;
}

/// The posting accounts of a run, read from the account list once.
class ContiRun {
public:
    const cashbook::Conto& conto(const QString& numero)
    {
        auto it = m_conti.find(numero);
        if (it == m_conti.end()) {
            const int n = base::TestoInIntero(numero);
            cashbook::Conto c;
            if (n > 0)
                c = cashbook::contoDaCodice(cashbook::CodiceContoN(n),
                                            cashbook::DescrizioneContoN(n));
            it = m_conti.emplace(numero, c).first;
        }
        return it->second;
    }
    QString testo(const QString& numero) { return numero + u"  "_s + conto(numero).descrizione; }

private:
    std::map<QString, cashbook::Conto> m_conti;
};

/// The month files the cash-book rows of the document append to, and the totals to rebuild
/// once rows are taken out of them.
QStringList fileCassa(const AggiornamentiDoc& agg, int mese, int anno, ContiRun& conti,
                      std::vector<VoceGiornale>& saldi)
{
    QStringList out;
    QStringList visti;
    for (const RigaRegistrazionePN& r : agg.righePN) {
        if (!r.attiva)
            continue;
        const cashbook::Conto& c = conti.conto(r.conto);
        if (!c.valido() || visti.contains(c.numero))
            continue;
        visti << c.numero;
        out << cashbook::percorsoMese({c, mese, anno});
        if (!c.schedaUnica)
            saldi.push_back({VoceGiornale::Tipo::Saldi, c.numero, -1, {}, {}, false, anno});
    }
    return out;
}

bool rimuovi(const QString& file)
{
    if (QFile::exists(file) && !QFile::remove(file))
        return false;
    platform::syncFolderOf(file);
    return true;
}

/// Sets the posting bits a commit mark names in the header on file.
platform::Result segnaTestata(const docstore::ArchivioDoc& a, const ConfermaContabilizzazione& c)
{
    const docstore::ImpostazioniArchivio imp = docstore::impostazioniArchivio();
    docstore::LetturaDocumento l = docstore::LeggiDocumento(a, c.posizione, imp);
    if (l.bloccato)
        return platform::Result::failure(u"Archivio occupato"_s, docstore::FileBloccoArchivio(a));
    docstore::Rec_TestFatt2v& t = l.doc.testata.REC;
    const std::uint8_t bit = std::uint8_t(t.ScaricatoMag | c.bit);
    if (bit != t.ScaricatoMag || (c.registrazione && t.sRegPnotaDoc2 != c.testoPN)) {
        t.ScaricatoMag = bit;
        if (c.registrazione)
            t.sRegPnotaDoc2 = c.testoPN;
        const docstore::EsitoSalvataggio e =
            docstore::SalvaDocumento(a, c.posizione, l.doc.testata, l.doc.key, l.doc.righe,
                                     docstore::ParteDoc::Testata, false, imp);
        if (!e.esito.ok)
            return e.esito;
    }
    return platform::Result::success();
}

/// Removes the journal, the undo mark and the commit mark, in that order: a journal left
/// without the commit mark would be undone.
platform::Result rimuoviMarche(const docstore::ArchivioDoc& a)
{
    for (const QString& f : {GiornaleContabilizzazione(a), MarcaAnnullaContabilizzazione(a),
                             MarcaConfermaContabilizzazione(a)})
        if (!rimuovi(f))
            return platform::Result::failure(u"Impossibile eliminare il file"_s, f);
    return platform::Result::success();
}

/// Applies a commit mark to the headers on file and removes the marks.
platform::Result completaCommit(const docstore::ArchivioDoc& a,
                                const std::vector<ConfermaContabilizzazione>& conferme)
{
    {
        // The headers' writes go to disk together, before the marks go.
        platform::SyncBatch batch;
        for (const ConfermaContabilizzazione& c : conferme)
            if (platform::Result r = segnaTestata(a, c); !r.ok)
                return r;
        if (platform::Result r = batch.flush(); !r.ok)
            return r;
    }
    return rimuoviMarche(a);
}

/// The store's due-date step: the instalments of the current invoice into register 1.
bool scadenzeDocumento(int segno)
{
    const docstore::StatoDocumenti& s = docstore::stato();
    const docstore::Rec_TestFatt2v& t = s.Testata.REC;
    const base::Impostazioni& imp = base::impostazioni();
    const int pagato = t.TrasfIncass ? base::ChiaveDataOZero(t.IncG, t.IncM, t.IncA) : 0;
    QString indirizzo;
    QString nota;
    if (imp.OpzioneSys105) {
        indirizzo =
            u" - "_s + t.DestFattInd + u" - "_s + t.Cap + u' ' + t.DestFattCit + u' ' + t.Prov;
        if (!t.PartitaIva.isEmpty())
            nota += u"P.IVA "_s + t.PartitaIva;
        if (!t.CodiceFisc.isEmpty())
            nota += u" C.F. "_s + t.CodiceFisc;
    } else if (imp.OpzioneSys146 >= 1 && imp.OpzioneSys146 <= 33) {
        nota = t.RISPOSTE3[std::size_t(imp.OpzioneSys146 - 1)];
    }
    return docstore::AggiungiScadenzeDocumento(
        t.sScadDoc, docstore::NomeClienteDoc(t),
        docstore::TestoNumDoc(t, docstore::SerieDoc(s.TipoDocCorrente), false), pagato, 1,
        t.TrasfIncass, true, t.DGG, t.DMM, t.DAA, segno, nota, indirizzo,
        docstore::documentoCorrentePN().RifDocPrimaNota(false));
}

/// The store's statement step: the document as a movement of its customer's account
/// statement.
bool estrattoDocumento(int segno)
{
    const docstore::StatoDocumenti& s = docstore::stato();
    const docstore::Rec_TestFatt2v& t = s.Testata.REC;
    archive::RecArchivio* arc = archive::statoArchivi().ArchClienti.get();
    archive::ELEM* e = arc ? archive::CercaElementoCodice(arc->PE, t.NOMECLIFATT) : nullptr;
    if (!e)
        return false;
    const QString descrizione = !t.NomeDoc.trimmed().isEmpty() ? u"Ns "_s + t.NomeDoc
                                : t.NotaCreditoOk              ? u"Ns Nota di Credito"_s
                                                               : u"Ns Fattura"_s;
    const double resto = t.TrasfIncass ? t.TOT_FATTURA - t.ImpIncasso : 0;
    return docstore::AggiornaEstrattoConto(
               *arc, e, docstore::SalvaContestoDoc(), t.DGG, t.DMM, t.DAA, t.DAA, descrizione,
               docstore::TestoNumFattura(t, s.ParametriDoc.NumerazioneAlfaOk),
               segno * t.TOT_FATTURA, segno * resto, t.NumDoc,
               docstore::SerieDoc(s.TipoDocCorrente), 1)
        .ok;
}

/// The store's stock step: the rows of the current document unload the articles archive.
/// Beside the other steps the run's journal keeps its writes.
bool magazzinoDocumento(bool soloMagazzino)
{
    docstore::StatoDocumenti& s = docstore::stato();
    const docstore::Rec_TestFatt2v& t = s.Testata.REC;
    archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    if (!arc)
        return false;
    const ParametriDocumento& p = parametriCorrenti();
    const int tipo = s.TipoDocCorrente;
    docstore::ContestoScarico c;
    c.nome = docstore::NomeClienteDoc(t);
    c.numero = docstore::TestoNumDoc(t, docstore::SerieDoc(tipo), false);
    c.giorno = t.DGG;
    c.mese = t.DMM;
    c.anno = t.DAA;
    c.codCli1 = t.CodCli1;
    c.codCli2 = t.CodCli2;
    c.codCli3 = t.CodCli3;
    c.citta = t.DestFattCit;
    c.prov = t.Prov;
    c.cap = docstore::ChiaveCapCliente(t, docstore::DocVendita(tipo));
    c.zona = t.Zona;
    c.nuovoCliente = t.NuovoCli;
    c.notaCredito = t.NotaCreditoOk;
    c.aggiornaGiacenza = tipo == 1
                             ? (p.numero[224] == 0 || t.TipoDocForn2 == 3 || t.TipoDocForn2 == 11)
                             : p.numero[222] != 0;
    docstore::ArticoliMag articoli;
    articoli.arc = arc;
    articoli.giornaleDelChiamante = !soloMagazzino;
    return docstore::ScaricaMagazzinoDoc(s.Righe, c, TipoContabileDoc(tipo), articoli);
}

/// The articles archive, whose records the stock step rewrites in place: the journal keeps
/// each record's old and new bytes.
QString fileArticoli()
{
    const archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get();
    return arc ? archive::PercorsoArchivio(arc->NOME_ARCH7) : QString();
}

QString fileScadenze()
{
    docstore::StatoScadenze& st = docstore::statoScadenze();
    const QString prima = st.CodiceScadenzarioAttivo;
    const QString file = docstore::ImpostaScadenzario(1);
    st.CodiceScadenzarioAttivo = prima;
    return file;
}

}  // namespace

bool FiltroPeriodoAttivo(const FiltriDocumenti& f)
{
    return (f.periodo > 0 && f.periodoVisibile) || (f.soloNumeri && !base::StringaVuota(f.lista));
}

bool IntervalloDocumenti(const FiltriDocumenti& f, int& primo, int& ultimo)
{
    if (FiltroPeriodoAttivo(f)) {
        if (f.soloNumeri) {
            primo = f.ultimoEsistente;
            ultimo = 1;
            const QStringList parti = f.lista.split(u' ', Qt::SkipEmptyParts);
            for (const QString& p : parti) {
                const int n = base::TestoInIntero(p);
                if (n > 0 && n < primo)
                    primo = n;
                if (n > ultimo)
                    ultimo = n;
            }
        } else {
            primo = 1;
            ultimo = f.ultimoEsistente;
        }
    } else if (f.unSoloDocumento) {
        primo = ultimo = f.numero;
    } else {
        primo = f.da;
        ultimo = f.a;
    }
    // Positions past the archive's last key are empty: a range typed up to 99999999 is not
    // walked one position at a time.
    if (!f.unSoloDocumento && f.ultimaPosizione >= 0)
        ultimo = std::min(ultimo, f.ultimaPosizione);
    return ultimo < primo;
}

bool NumeroInLista(const FiltriDocumenti& f, int n)
{
    if (!f.soloNumeri)
        return true;
    return (u' ' + f.lista + u' ').contains(u' ' + QString::number(n) + u' ');
}

bool DocumentoNelPeriodo(const FiltriDocumenti& f, const docstore::Rec_TestFatt2v& t)
{
    if (!FiltroPeriodoAttivo(f) || !f.periodoVisibile || f.periodo == 17 || f.periodo == 0)
        return true;
    const int p = f.periodo;
    if (p >= 1 && p <= 12)
        return t.DMM == p;
    if (p >= 13 && p <= 16) {
        const int primo = (p - 13) * 3 + 1;
        return t.DMM >= primo && t.DMM <= primo + 2;
    }
    if (p >= 18 && p <= 22) {
        const QDate d = f.dataLavoro.addDays(p - 20);
        return t.DGG == d.day() && t.DMM == d.month() && t.DAA == d.year();
    }
    return true;
}

int TipoContabileDoc(int tipo)
{
    return tipo == 1 ? 4 : tipo == 2 ? 3 : -1;
}

int SegnoDoc(const docstore::Rec_TestFatt2v& t)
{
    return t.NotaCreditoOk ? -1 : 1;
}

ImportiPN ImportiPrimaNota(const docstore::Rec_TestFatt2v& t)
{
    const int segno = SegnoDoc(t);
    ImportiPN i;
    i.imposta = segno * t.TOT_IMPOSTA;
    i.totale = segno * (t.TOT_FATTURA + t.TotaleRitAcc);
    i.imponibile = t.SplitPaymentOk ? i.totale : i.totale - i.imposta;
    return i;
}

QByteArray ScriviConfermaContabilizzazione(const ConfermaContabilizzazione& c)
{
    return platform::encodeCp1252(
        QString::number(c.posizione) + u"\r\n"_s + QString::number(c.bit) + u"\r\n"_s +
        (c.registrazione ? u"1"_s : u"0"_s) + u"\r\n"_s + c.testoPN + u"\r\n"_s);
}

QByteArray ScriviConfermeContabilizzazione(const std::vector<ConfermaContabilizzazione>& c)
{
    QByteArray out;
    for (const ConfermaContabilizzazione& v : c)
        out += ScriviConfermaContabilizzazione(v);
    return out;
}

std::optional<std::vector<ConfermaContabilizzazione>> LeggiConfermeContabilizzazione(
    QByteArrayView b)
{
    std::vector<ConfermaContabilizzazione> out;
    qsizetype da = 0;
    while (da < b.size()) {
        // Each mark is four lines; the reader of one judges it whole.
        qsizetype fine = da;
        for (int riga = 0; riga < 4; ++riga) {
            const qsizetype a = b.indexOf('\n', fine);
            if (a < 0)
                return std::nullopt;
            fine = a + 1;
        }
        const std::optional<ConfermaContabilizzazione> c =
            LeggiConfermaContabilizzazione(b.sliced(da, fine - da));
        if (!c)
            return std::nullopt;
        out.push_back(*c);
        da = fine;
    }
    if (out.empty())
        return std::nullopt;
    return out;
}

std::optional<ConfermaContabilizzazione> LeggiConfermaContabilizzazione(QByteArrayView b)
{
    QStringList righe = platform::decodeCp1252(b).split(u'\n');
    for (QString& r : righe)
        if (r.endsWith(u'\r'))
            r.chop(1);
    // Four lines and the empty rest after the last line end, nothing else.
    if (righe.size() != 5 || !righe[4].isEmpty())
        return std::nullopt;
    ConfermaContabilizzazione c;
    bool ok1 = false;
    bool ok2 = false;
    c.posizione = righe[0].toInt(&ok1);
    c.bit = righe[1].toInt(&ok2);
    if (!ok1 || !ok2 || c.posizione <= 0 || c.bit < 0 || c.bit > 15 ||
        (righe[2] != u"0"_s && righe[2] != u"1"_s))
        return std::nullopt;
    c.registrazione = righe[2] == u"1"_s;
    c.testoPN = righe[3];
    return c;
}

QString MarcaAnnullaContabilizzazione(const docstore::ArchivioDoc& a)
{
    return docstore::NomeFileArchivioDoc(a, u"KEY"_s, false) + u".pnu"_s;
}

QString MarcaConfermaContabilizzazione(const docstore::ArchivioDoc& a)
{
    return docstore::NomeFileArchivioDoc(a, u"KEY"_s, false) + u".pnc"_s;
}

QString GiornaleContabilizzazione(const docstore::ArchivioDoc& a)
{
    return docstore::NomeFileArchivioDoc(a, u"KEY"_s, false) + u".pna"_s;
}

QString BloccoContabilizzazione(const docstore::ArchivioDoc& a)
{
    return docstore::NomeFileArchivioDoc(a, u"KEY"_s, false) + u".pnl"_s;
}

platform::Result RecuperaContabilizzazione(const docstore::ArchivioDoc& a)
{
    const QString conferma = MarcaConfermaContabilizzazione(a);
    if (QFile::exists(conferma)) {
        QFile f(conferma);
        if (!f.open(QIODevice::ReadOnly))
            return platform::Result::failure(f.errorString(), conferma);
        const std::optional<std::vector<ConfermaContabilizzazione>> c =
            LeggiConfermeContabilizzazione(f.readAll());
        f.close();
        // The commit mark goes out whole through the writer: one that does not read was
        // never written, and the undo mark beside it still holds.
        if (c)
            return completaCommit(a, *c);
        if (!rimuovi(conferma))
            return platform::Result::failure(u"Impossibile eliminare il file"_s, conferma);
    }
    if (platform::Result r = AnnullaGiornale(GiornaleContabilizzazione(a)); !r.ok)
        return r;
    return docstore::RipristinaDaMarca(MarcaAnnullaContabilizzazione(a));
}

std::optional<docstore::ArchivioDoc> ArchivioDaFileKey(const QString& cartella, const QString& nome)
{
    // "<type>_<year's last two digits><series letter><archive>.KEY"
    static const QRegularExpression forma(u"^([A-Z]+)_(\\d\\d)([A-L])(\\d{1,6})\\.KEY$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(nome);
    if (!m.hasMatch())
        return std::nullopt;
    for (int tipo = 1; tipo <= 7; ++tipo) {
        if (docstore::SiglaTipoDoc(tipo).compare(m.captured(1), Qt::CaseInsensitive) != 0)
            continue;
        docstore::ArchivioDoc a;
        a.tipo = tipo;
        a.anno = 2000 + m.captured(2).toInt();
        a.serie = m.captured(3).toUpper().front().unicode() - u'A';
        a.archivio = m.captured(4).toInt();
        a.cartella = cartella;
        return a;
    }
    return std::nullopt;
}

int SaldaContabilizzazioniInterrotte(const QString& cartella)
{
    int saldate = 0;
    QStringList visti;
    const QStringList marche = QDir(cartella).entryList(
        {u"*.KEY.pnu"_s, u"*.KEY.pnc"_s, u"*.KEY.pna"_s}, QDir::Files, QDir::Name);
    for (const QString& marca : marche) {
        const QString key = marca.chopped(4);
        if (visti.contains(key, Qt::CaseInsensitive))
            continue;
        visti << key;
        const std::optional<docstore::ArchivioDoc> a = ArchivioDaFileKey(cartella, key);
        if (!a)
            continue;
        // A run that still holds the lock is alive: its marks are its own.
        platform::FileLock blocco(BloccoContabilizzazione(*a));
        if (blocco.tryLock(0) != platform::FileLock::Outcome::Taken)
            continue;
        if (platform::Result r = RecuperaContabilizzazione(*a); !r.ok) {
            base::MostraErrore(u"Nel ripristino della contabilizzazione interrotta: "_s +
                               r.message + u" ("_s + r.location + u')');
            continue;
        }
        ++saldate;
    }
    return saldate;
}

void SegnalaErroreAggiornamento(const QString& cosa, bool riuscito)
{
    if (riuscito)
        return;
    const docstore::StatoDocumenti& s = docstore::stato();
    const int serie = docstore::SerieDoc(s.TipoDocCorrente);
    base::MostraErrore(
        u"§§§ Nell'aggiornamento "_s + cosa + u" [ ND="_s +
        base::FormattaNumero(0, false, s.LetNumDoc) + docstore::SuffissoSerieDoc(serie) + u'/' +
        QString::number(s.AnnoDocCorrente) + u" - "_s + docstore::NomeClienteDoc(s.Testata.REC) +
        u"] Esegui successivamente l'aggiornamento"_s);
    docstore::LogDoc(u"§§§ Errore nell'aggiornamento "_s + cosa);
}

bool ApriDocumentoStampa(int n, bool aggiornaListino)
{
    docstore::StatoDocumenti& s = docstore::stato();
    s.LetNumDoc = n;
    if (!docstore::LeggiDocumento())
        return false;
    if (s.RecKey.Stato != u'N' || s.RecKey.RecTestata == docstore::NessunRecord)
        return false;
    docstore::Rec_TestFatt2v& t = s.Testata.REC;
    const int tipo = s.TipoDocCorrente;
    archive::StatoArchivi& archivi = archive::statoArchivi();
    archive::RecArchivio* arc =
        docstore::DocAcquisto(tipo) ? archivi.ArchFornitori.get() : archivi.ArchClienti.get();
    // Looked up quietly first: a range over an archive that is missing or empty would
    // otherwise show its error once for every document.
    archive::ELEM* cliente =
        docstore::AnagraficaDoc(tipo, t.NOMECLIFATT)
            ? docstore::PosizionaAnagraficaDoc(arc, t.NOMECLIFATT, false, tipo, t, s.RecKey)
            : nullptr;
    const ParametriDocumento& p = parametriCorrenti();
    if (aggiornaListino && cliente && docstore::DocVendita(tipo) && p.numero[157] != 0 &&
        p.doc.TipoListinoPersonale > 0 && !t.NotaCreditoOk) {
        const platform::Result r = docstore::AggiornaListinoPersonale(
            arc->NUMARCH, t.NOMECLIFATT, p.doc.TipoListinoPersonale,
            docstore::RigheDocPerListino(s.Righe), t.DGG, t.DMM, t.DAA);
        SegnalaErroreAggiornamento(u"del Listino Personale"_s, r.ok);
    }
    return true;
}

namespace {

/// Takes the archive's posting lock, asking while another run holds it; false, shown, when
/// the user gave up or the lock file cannot be made.
bool prendiBloccoContabilizzazione(platform::FileLock& blocco)
{
    for (;;) {
        // A document's posting takes a few seconds at most: waited for before asking.
        const platform::FileLock::Outcome e =
            blocco.tryLock(qMax(docstore::impostazioniArchivio().attesaBloccoMs, 10000));
        if (e == platform::FileLock::Outcome::Taken)
            return true;
        if (e == platform::FileLock::Outcome::Failed) {
            base::MostraErrore(u"Nella contabilizzazione del documento: "_s + blocco.errorString() +
                               u" ("_s + blocco.path() + u')');
            return false;
        }
        if (!base::Domanda(u"Archivio occupato, riprovare"_s))
            return false;
    }
}

/// The range loop, printing when stampa; the wait window is the caller's.
EsitoStampaDocumenti documentiIntervallo(const OpzioniLavoroStampa& o, bool stampa)
{
    EsitoStampaDocumenti esito;
    docstore::StatoDocumenti& s = docstore::stato();

    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(o.filtri, primo, ultimo))
        return esito;

    AggiornamentiDoc agg = o.agg;
    bool aggiorna = o.aggiorna;
    const int tipo = s.TipoDocCorrente;
    const int tipoContabile = TipoContabileDoc(tipo);
    ContiRun conti;
    // A user who may only read the documents, or not this account, posts nothing.
    if (aggiorna && !o.copiaAggiuntiva &&
        !shell::AccessoModulo(shell::ModuloAccessoDocumento(tipo), true, true)) {
        aggiorna = false;
        esito.aggiornamentiNegati = true;
    }
    if (aggiorna && agg.primaNota && tipoContabile == 4 && !o.soloMagazzino) {
        for (const RigaRegistrazionePN& r : agg.righePN) {
            if (!r.attiva || base::StringaVuota(r.conto))
                continue;
            if (!shell::AccessoContoPnota(ModuloPrimaNota, true, true,
                                          cashbook::dirittoConto(conti.conto(r.conto).numero))) {
                aggiorna = false;
                esito.aggiornamentiNegati = true;
                break;
            }
        }
    }
    const docstore::ArchivioDoc archivio = docstore::ArchivioCorrente();
    if (aggiorna && !o.soloMagazzino) {
        // Another run's marks are its own while it lives: settled only under its lock.
        platform::FileLock blocco(BloccoContabilizzazione(archivio));
        if (!prendiBloccoContabilizzazione(blocco))
            return esito;
        if (platform::Result r = RecuperaContabilizzazione(archivio); !r.ok) {
            base::MostraErrore(u"Nel ripristino della contabilizzazione interrotta: "_s +
                               r.message + u" ("_s + r.location + u')');
            return esito;
        }
    }
    const int primoProgressivo = base::statoRoutineVarie().NumProgrPN;

    // An extra copy opens documents the first pass opened: their price lists took them then.
    const std::function<bool(int)> apri = o.passi.apri ? o.passi.apri : [&o](int n) {
        return ApriDocumentoStampa(n, !o.copiaAggiuntiva);
    };
    const auto accesso =
        o.passi.accesso ? o.passi.accesso : [] { return shell::AccessoDocumento(); };
    const auto conferma = o.passi.conferma ? o.passi.conferma : base::Domanda;
    const auto scadenze = o.passi.scadenze ? o.passi.scadenze : scadenzeDocumento;
    const auto magazzino = o.passi.magazzino ? o.passi.magazzino : magazzinoDocumento;
    const auto estratto = o.passi.estratto ? o.passi.estratto : estrattoDocumento;
    const QString marca = MarcaAnnullaContabilizzazione(archivio);
    const QString marcaConferma = MarcaConfermaContabilizzazione(archivio);
    const QString giornale = GiornaleContabilizzazione(archivio);

    // Documents are posted in groups, each under one lock, one undo mark and one journal,
    // made durable by one flush and committed by one mark. Every write of a group is in the
    // journal (or, for a file it rewrites, in the undo mark) before it is made, so a process
    // killed anywhere leaves in the page cache what undoes it; the headers take their bits
    // only after the commit mark, so no header claims a posting the settling undid.
    struct Gruppo {
        std::optional<platform::FileLock> blocco;
        std::optional<platform::SyncBatch> batch;
        std::optional<platform::AppendWatch> osserva;
        /// The cash-book totals, rebuilt once for the group.
        std::optional<cashbook::SaldiDifferiti> saldi;
        /// Each rewritten file as it was before the group first touched it.
        std::vector<docstore::RipristinoFile> marcati;
        QSet<QString> chiaviMarcate;
        bool marcaScritta = false;
        /// Files only appended to, files of numbered stock movements, files of records
        /// rewritten in place.
        QSet<QString> accodati;
        QSet<QString> movimenti;
        QSet<QString> record;
        /// chiaveFile of the paths met so far.
        QHash<QString, QString> chiavi;
        std::size_t voci = 0;
        std::vector<ConfermaContabilizzazione> conferme;
        QElapsedTimer tempo;
    };
    std::optional<Gruppo> gruppo;
    const auto chiave = [&](const QString& percorso) {
        auto it = gruppo->chiavi.constFind(percorso);
        if (it == gruppo->chiavi.constEnd())
            it = gruppo->chiavi.insert(percorso, chiaveFile(percorso));
        return *it;
    };
    const auto voceGiornale = [&](VoceGiornale v) {
        platform::Result r = AccodaVoceGiornale(giornale, v);
        gruppo->voci += r.ok ? 1 : 0;
        return r;
    };
    const auto apriGruppo = [&]() {
        gruppo.emplace();
        gruppo->blocco.emplace(BloccoContabilizzazione(archivio));
        if (!prendiBloccoContabilizzazione(*gruppo->blocco)) {
            gruppo.reset();
            return false;
        }
        if (platform::Result r = RecuperaContabilizzazione(archivio); !r.ok) {
            base::MostraErrore(u"Nel ripristino della contabilizzazione interrotta: "_s +
                               r.message + u" ("_s + r.location + u')');
            gruppo.reset();
            return false;
        }
        gruppo->tempo.start();
        if (o.soloMagazzino)
            return true;
        // The steps' syncs wait for the group's flush.
        gruppo->batch.emplace();
        gruppo->saldi.emplace();
        gruppo->osserva.emplace(
            [&](const QString& percorso, QByteArrayView byte) {
                const QString k = chiave(percorso);
                const bool numerati = gruppo->movimenti.contains(k);
                if (!numerati && !gruppo->accodati.contains(k))
                    return platform::Result::success();
                VoceGiornale v;
                if (numerati)
                    v.tipo = VoceGiornale::Tipo::Movimenti;
                v.percorso = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
                v.prima = QFileInfo::exists(percorso) ? docstore::DimensioneFile(percorso) : -1;
                v.byte = byte.toByteArray();
                return voceGiornale(std::move(v));
            },
            [&](const QString& percorso, qint64 offset, QByteArrayView byte) {
                if (!gruppo->record.contains(chiave(percorso)))
                    return platform::Result::success();
                VoceGiornale v;
                v.tipo = VoceGiornale::Tipo::Record;
                v.percorso = QDir::cleanPath(QFileInfo(percorso).absoluteFilePath());
                v.prima = offset;
                v.byte = byte.toByteArray();
                v.vecchio = docstore::LeggiBytesFile(percorso, offset, byte.size());
                return voceGiornale(std::move(v));
            });
        return true;
    };
    // Undoes the whole group: nothing of it is known to be on disk.
    const auto annullaGruppo = [&](const platform::Result& r) {
        gruppo->osserva.reset();
        (void)AnnullaGiornale(giornale);
        (void)docstore::RipristinaDaMarca(marca);
        base::MostraErrore(u"Nella contabilizzazione del documento: "_s + r.message + u" ("_s +
                           r.location + u')');
        esito.conErrori += int(gruppo->conferme.size());
    };
    const auto chiudiGruppo = [&]() {
        if (!gruppo)
            return;
        gruppo->osserva.reset();
        // A totals file not rebuilt keeps its mark: the next read rebuilds it.
        gruppo->saldi.reset();
        if (gruppo->batch) {
            const platform::Result r = gruppo->batch->flush();
            gruppo->batch.reset();
            if (!r.ok) {
                annullaGruppo(r);
                gruppo.reset();
                return;
            }
        }
        if (!gruppo->conferme.empty()) {
            // The commit point: from here on the group is completed, never undone.
            if (platform::Result r = platform::writeWholeFile(
                    marcaConferma, ScriviConfermeContabilizzazione(gruppo->conferme));
                !r.ok) {
                annullaGruppo(r);
                gruppo.reset();
                return;
            }
            // Left for the next run when it fails: the commit mark completes it.
            (void)completaCommit(archivio, gruppo->conferme);
            esito.contabilizzati += int(gruppo->conferme.size());
            // The current document in memory carries the bits its header on file took.
            docstore::Rec_TestFatt2v& t = s.Testata.REC;
            for (const ConfermaContabilizzazione& c : gruppo->conferme) {
                if (c.posizione != s.LetNumDoc)
                    continue;
                t.ScaricatoMag = std::uint8_t(t.ScaricatoMag | c.bit);
                if (c.registrazione)
                    t.sRegPnotaDoc2 = c.testoPN;
            }
        } else if (gruppo->marcaScritta || gruppo->voci > 0) {
            // Nothing posted: whatever a failed step left was undone already.
            (void)AnnullaGiornale(giornale);
            (void)rimuovi(marca);
        }
        gruppo.reset();
    };
    // A group ends after this many documents or this long, so another run waits little.
    constexpr std::size_t DocumentiPerGruppo = 100;
    constexpr qint64 DurataGruppoMs = 2000;

    const QString verbo = VerboAttesaStampa(o.nonStampare);
    const int passo = PassoAttesaStampa(primo, ultimo);
    for (int n = primo; n <= ultimo; ++n) {
        if (!o.filtri.unSoloDocumento && o.attesa.aggiorna && n % passo == 0)
            o.attesa.aggiorna(TestoAttesaDocumento(verbo, n), n - primo + 1, ultimo - primo + 1);
        if (!NumeroInLista(o.filtri, n))
            continue;
        // Held from the "already posted" check to the last header save of the group: two
        // runs over one range post each document once, and whole.
        if (aggiorna && !gruppo && !apriGruppo()) {
            ++esito.conErrori;
            break;
        }
        if (!apri(n))
            continue;
        docstore::Rec_TestFatt2v& t = s.Testata.REC;
        if (!DocumentoNelPeriodo(o.filtri, t) || !accesso() || t.NOMECLIFATT <= 0)
            continue;

        const bool voluti =
            aggiorna &&
            ((tipoContabile >= 0 && (agg.magazzino || o.soloMagazzino)) ||
             (tipoContabile == 4 && (agg.estratto || agg.scadenzario || agg.primaNota)));
        bool procedi = voluti;
        // Asked once per document: with the stock box and any step done, as ever, and before
        // any other step the header marks as done is posted a second time.
        const auto giaFatto = [&](bool voluto, int bit) {
            return voluto && base::BitAttivo(t.ScaricatoMag, bit);
        };
        if (voluti && !o.soloMagazzino && !agg.senzaConferma &&
            ((agg.magazzino && t.ScaricatoMag != 0) ||
             giaFatto(tipoContabile == 4 && agg.estratto, 2) ||
             giaFatto(tipoContabile == 4 && agg.primaNota, 3) ||
             giaFatto(tipoContabile == 4 && agg.scadenzario, 4)))
            procedi = conferma(u"Documento: \""_s + docstore::NomeClienteDoc(t) +
                               u"\" già contabilizzato. Confermi nuova contabilizzazione"_s);

        if (procedi) {
            const int segno = SegnoDoc(t);
            const bool vuoleMag = tipoContabile >= 0 && (agg.magazzino || o.soloMagazzino);
            const bool vuoleEco = tipoContabile == 4 && agg.estratto && !o.soloMagazzino;
            const bool vuoleSca = tipoContabile == 4 && agg.scadenzario && !o.soloMagazzino;
            const bool vuolePn = tipoContabile == 4 && agg.primaNota && !o.soloMagazzino;
            int gc = 0;
            int mc = 0;
            int ac = 0;
            docstore::DataCompetenzaDoc(t, gc, mc, ac);

            // The files each step rewrites, as they are before this document's steps.
            std::vector<docstore::RipristinoFile> fileMag;
            std::vector<docstore::RipristinoFile> fileEco;
            std::vector<docstore::RipristinoFile> fileSca;
            std::vector<VoceGiornale> saldiPn;
            const bool marcato = !o.soloMagazzino;
            if (marcato) {
                if (o.passi.fileToccati || o.passi.fileAccodati) {
                    AggiornamentiDoc solo;
                    for (int k = 0; k < 3; ++k) {
                        solo = {};
                        solo.magazzino = k == 0 && vuoleMag;
                        solo.estratto = k == 1 && vuoleEco;
                        solo.scadenzario = k == 2 && vuoleSca;
                        if (!solo.magazzino && !solo.estratto && !solo.scadenzario)
                            continue;
                        auto& dove = k == 0 ? fileMag : k == 1 ? fileEco : fileSca;
                        if (o.passi.fileToccati)
                            for (const QString& f : o.passi.fileToccati(solo))
                                dove.push_back(istantanea(f));
                        if (o.passi.fileAccodati)
                            for (const QString& f : o.passi.fileAccodati(solo))
                                gruppo->accodati.insert(chiave(f));
                    }
                }
                if (vuoleMag && !o.passi.magazzino) {
                    // The articles are rewritten record by record, the movements only
                    // appended: both go to the journal, and the step writes no mark of its
                    // own.
                    if (const QString f = fileArticoli(); !f.isEmpty())
                        gruppo->record.insert(chiave(f));
                    for (const bool quantita : {true, false})
                        gruppo->movimenti.insert(chiave(docstore::NomeFileMovMag(t.DAA, quantita)));
                }
                if (vuoleSca && !o.passi.scadenze)
                    gruppo->accodati.insert(chiave(fileScadenze()));
                if (vuolePn)
                    for (const QString& f : fileCassa(agg, mc, ac, conti, saldiPn))
                        gruppo->accodati.insert(chiave(f));
                // The group's undo mark keeps each file as the group found it, and goes to
                // disk before the first change to a file it names.
                const std::size_t giaMarcati = gruppo->marcati.size();
                for (const auto* v : {&fileMag, &fileEco, &fileSca})
                    for (const docstore::RipristinoFile& f : *v)
                        if (!gruppo->chiaviMarcate.contains(chiaveFile(f.percorso))) {
                            gruppo->chiaviMarcate.insert(chiaveFile(f.percorso));
                            gruppo->marcati.push_back(f);
                        }
                if (!gruppo->marcaScritta || gruppo->marcati.size() > giaMarcati) {
                    platform::Result r = platform::writeWholeFile(
                        marca, docstore::ScriviMarcaRipristino(gruppo->marcati));
                    if (r.ok && platform::syncBatchActive() &&
                        !(platform::syncNow(marca) &&
                          platform::syncNow(QFileInfo(marca).absolutePath())))
                        r = platform::Result::failure(u"Impossibile rendere durevole il file"_s,
                                                      marca);
                    if (!r.ok) {
                        for (std::size_t k = gruppo->marcati.size(); k > giaMarcati; --k) {
                            gruppo->chiaviMarcate.remove(
                                chiaveFile(gruppo->marcati.back().percorso));
                            gruppo->marcati.pop_back();
                        }
                        base::MostraErrore(u"Nella contabilizzazione del documento: "_s +
                                           r.message + u" ("_s + r.location + u')');
                        ++esito.conErrori;
                        continue;
                    }
                    gruppo->marcaScritta = true;
                }
            }
            // Undoes one failed step: its rewritten files and its journalled changes.
            const auto annullaStep = [&](const std::vector<docstore::RipristinoFile>& file,
                                         std::size_t daVoce) {
                if (!marcato)
                    return;
                // The undo's own writes are no change of the run's.
                const platform::AppendWatch nascosto{platform::AppendWatch::Observer{}};
                annullaPasso(file, marca);
                if (gruppo->voci > daVoce && AnnullaGiornale(giornale, daVoce).ok)
                    gruppo->voci = daVoce;
            };
            const auto voci = [&]() { return gruppo ? gruppo->voci : std::size_t(0); };

            bool okMag = false;
            bool okEco = false;
            bool okSca = false;
            bool okPn = false;
            bool errori = false;
            if (vuoleMag) {
                const std::size_t inizio = voci();
                docstore::AvvisoScaricoDifferita(tipo, t);
                okMag = magazzino(o.soloMagazzino);
                if (!okMag)
                    annullaStep(fileMag, inizio);
                SegnalaErroreAggiornamento(u"del Magazzino"_s, okMag);
                errori = errori || !okMag;
            }
            if (vuoleEco) {
                const std::size_t inizio = voci();
                // The statement's chains are rewritten whole by every writer, so the journal
                // keeps the movement the step adds, and undoing takes it out of its
                // customer's chain wherever it then lies.
                struct VediMovimenti {
                    decltype(docstore::ServiziEstratti::MovimentoAggiunto) prima =
                        docstore::serviziEstratti().MovimentoAggiunto;
                    ~VediMovimenti() { docstore::serviziEstratti().MovimentoAggiunto = prima; }
                } vediMovimenti;
                if (marcato)
                    docstore::serviziEstratti().MovimentoAggiunto =
                        [&](const archive::RecArchivio& arc, std::int32_t codice,
                            const QByteArray& movimento) {
                            VoceGiornale v;
                            v.tipo = VoceGiornale::Tipo::Estratto;
                            v.percorso = QDir::cleanPath(
                                QFileInfo(docstore::NomeFileEstrattoConto(arc.NUMARCH, u"ARC"_s))
                                    .absoluteFilePath());
                            v.tipoArchivio = int(arc.TipoArc7);
                            v.numeroArchivio = arc.NUMARCH;
                            v.codice = codice;
                            v.byte = movimento;
                            return voceGiornale(std::move(v));
                        };
                okEco = estratto(segno);
                if (!okEco)
                    annullaStep(fileEco, inizio);
                SegnalaErroreAggiornamento(u"dell'Estratto Conto"_s, okEco);
                errori = errori || !okEco;
            }
            if (vuoleSca) {
                const std::size_t inizio = voci();
                okSca = scadenze(segno);
                if (!okSca)
                    annullaStep(fileSca, inizio);
                SegnalaErroreAggiornamento(u"delle Scadenze"_s, okSca);
                errori = errori || !okSca;
            }
            if (vuolePn) {
                const std::size_t inizio = voci();
                // The totals are rebuilt whenever the rows are taken out again.
                bool saldiNelGiornale = true;
                for (const VoceGiornale& v : saldiPn)
                    saldiNelGiornale = saldiNelGiornale && (!marcato || voceGiornale(v).ok);
                // Each document is judged by its own accounts, not by the run's list.
                const QString primaFalliti = cashbook::statoRegistrazioni().ElencoContiFalliti;
                cashbook::statoRegistrazioni().ElencoContiFalliti.clear();
                const ImportiPN imp = ImportiPrimaNota(t);
                const QString rif = docstore::RifDocBreve(
                    t.NomeDoc, t.ALFN_FATT2,
                    docstore::NomeClienteDoc(t) + docstore::TestoPivaCf(t, false),
                    docstore::SerieDoc(tipo));
                const QString suffisso = t.SplitPaymentOk ? u" [Split Payment]"_s : QString();
                const base::Impostazioni& is = base::impostazioni();
                const auto registra = [&](const RigaRegistrazionePN& r, double importo,
                                          const QString& nota, bool perRighe) {
                    QString suff;
                    (void)cashbook::RegistraMovimento(gc, mc, ac, base::TestoInIntero(r.conto),
                                                      r.codice, nota, conti.testo(r.conto), importo,
                                                      false, false, true, false, perRighe, 1, suff);
                };
                const auto& [rImp, rIva, rTot] = agg.righePN;
                if (!saldiNelGiornale)
                    cashbook::statoRegistrazioni().ElencoContiFalliti = u" "_s + rImp.conto;
                else if (rImp.attiva)
                    registra(rImp, imp.imponibile, rif + u"(Imp)"_s + suffisso, true);
                if (saldiNelGiornale && rIva.attiva && !(is.IvaCassaOk && t.TpIvaPerCassa != 0)) {
                    registra(rIva, imp.imposta, rif + u"***IVA***"_s + suffisso, false);
                    if (t.SplitPaymentOk)
                        registra(rIva, -imp.imposta, u"Split Payment -> "_s + rif + u"***IVA***"_s,
                                 false);
                }
                if (saldiNelGiornale && rTot.attiva)
                    registra(rTot, imp.totale, rif + u"(Tot)"_s + suffisso, false);
                const QString falliti = cashbook::statoRegistrazioni().ElencoContiFalliti;
                okPn = falliti.isEmpty();
                if (!okPn)
                    annullaStep({}, inizio);
                SegnalaErroreAggiornamento(u"della Prima Nota [conti:"_s + falliti + u']', okPn);
                cashbook::statoRegistrazioni().ElencoContiFalliti = primaFalliti + falliti;
                errori = errori || !okPn;
            }
            if (errori)
                ++esito.conErrori;

            if (o.soloMagazzino) {
                ++esito.contabilizzati;
            } else {
                const int vecchi = t.ScaricatoMag;
                const int bit = base::ValoreBitCumulato(agg.magazzino && okMag, vecchi, 1) +
                                base::ValoreBitCumulato(agg.estratto && okEco, vecchi, 2) +
                                base::ValoreBitCumulato(agg.primaNota && okPn, vecchi, 3) +
                                base::ValoreBitCumulato(agg.scadenzario && okSca, vecchi, 4);
                gruppo->conferme.push_back(
                    {n, bit, agg.primaNota, TestoRegistrazioniPN(agg.righePN)});
                // The pause lets other stations in: the group ends with the document.
                if (!o.filtri.unSoloDocumento && o.pausaSecondi > 0) {
                    chiudiGruppo();
                    base::AttendiSecondi(o.pausaSecondi);
                }
            }
            docstore::LogDoc(o.soloMagazzino ? u"Scarico da st solo il Magazzino"_s
                                             : u"Scarico da st"_s);
        }

        if (stampa) {
            const QString modulo = o.moduloAutomatico
                                       ? NomeModuloDocumento(o.scelta, t, 0, false, true)
                                       : o.moduloFile;
            // The printed mark only for a document that did print.
            if (o.passi.stampa(modulo)) {
                ++esito.stampati;
                if (!o.copiaAggiuntiva && docstore::SegnaStampato(t, tipo, 1) && !o.soloMagazzino)
                    (void)docstore::SalvaTestataDoc();
            }
        }
        if (gruppo && (gruppo->conferme.size() >= DocumentiPerGruppo ||
                       gruppo->tempo.elapsed() >= DurataGruppoMs))
            chiudiGruppo();
    }
    chiudiGruppo();
    (void)base::MessaggioRegistrazioniPN(primoProgressivo);
    return esito;
}

}  // namespace

EsitoStampaDocumenti StampaAggiornaDocumenti(const OpzioniLavoroStampa& o)
{
    cashbook::statoRegistrazioni().ElencoContiFalliti.clear();
    bool stampa = !o.nonStampare && o.passi.stampa != nullptr;
    if (stampa && !o.copiaAggiuntiva && o.scegliStampante && !o.scegliStampante()) {
        const bool caselle =
            o.agg.magazzino || o.agg.estratto || o.agg.scadenzario || o.agg.primaNota;
        if (!caselle || !o.aggiorna || !base::Domanda(u"Confermi solo aggiornamento"_s)) {
            EsitoStampaDocumenti annullata;
            annullata.annullata = true;
            return annullata;
        }
        stampa = false;
    }
    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(o.filtri, primo, ultimo))
        return {};
    if (o.attesa.apri)
        o.attesa.apri(TestoAttesaStampa(VerboAttesaStampa(o.nonStampare), o.filtri.unSoloDocumento,
                                        primo, ultimo),
                      !o.filtri.unSoloDocumento);
    EsitoStampaDocumenti esito;
    try {
        esito = documentiIntervallo(o, stampa);
    } catch (...) {
        if (o.attesa.chiudi)
            o.attesa.chiudi();
        throw;
    }
    if (o.attesa.chiudi)
        o.attesa.chiudi();
    return esito;
}

}  // namespace docprint
