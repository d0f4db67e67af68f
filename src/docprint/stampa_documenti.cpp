#include "docprint/stampa_documenti.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "archive/elementi.h"
#include "archive/motore_record.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "cashbook/codici_movimento.h"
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
#include "platform/append_file.h"
#include "platform/cp1252.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"
#include "platform/write_plan.h"
#include "shell/accessi.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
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
        if (!c.schedaUnica) {
            VoceGiornale v;
            v.tipo = VoceGiornale::Tipo::Saldi;
            v.percorso = c.numero;
            v.anno = anno;
            saldi.push_back(std::move(v));
        }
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
        // The customer's bank, from the record the document names.
        const archive::RecArchivio* clienti = archive::statoArchivi().ArchClienti.get();
        const archive::ELEM* e =
            clienti ? archive::CercaElementoCodice(clienti->PE, t.NOMECLIFATT) : nullptr;
        const QString abi = e ? archive::TestoCampoNumElemTrim(clienti, e, 34) : QString();
        const QString cab = e ? archive::TestoCampoNumElemTrim(clienti, e, 35) : QString();
        if (!abi.isEmpty())
            nota += u" - ABI "_s + abi;
        if (!cab.isEmpty())
            nota += u" CAB "_s + cab;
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
/// The same as a call that can be made again once the current document is another: a
/// group's end makes it again when another station changed the statements since.
std::function<bool()> passoEstrattoDocumento(int segno)
{
    const docstore::StatoDocumenti& s = docstore::stato();
    const docstore::Rec_TestFatt2v t = s.Testata.REC;
    archive::RecArchivio* arc = archive::statoArchivi().ArchClienti.get();
    archive::ELEM* e = arc ? archive::CercaElementoCodice(arc->PE, t.NOMECLIFATT) : nullptr;
    if (!e)
        return [] { return false; };
    const QString descrizione = !t.NomeDoc.trimmed().isEmpty() ? u"Ns "_s + t.NomeDoc
                                : t.NotaCreditoOk              ? u"Ns Nota di Credito"_s
                                                               : u"Ns Fattura"_s;
    const double resto = t.TrasfIncass ? t.TOT_FATTURA - t.ImpIncasso : 0;
    const docstore::ContestoDocumento contesto = docstore::SalvaContestoDoc();
    const QString numero = docstore::TestoNumFattura(t, s.ParametriDoc.NumerazioneAlfaOk);
    const int serie = docstore::SerieDoc(s.TipoDocCorrente);
    return [=] {
        return docstore::AggiornaEstrattoConto(*arc, e, contesto, t.DGG, t.DMM, t.DAA, t.DAA,
                                               descrizione, numero, segno * t.TOT_FATTURA,
                                               segno * resto, t.NumDoc, serie, 1)
            .ok;
    };
}

bool estrattoDocumento(int segno)
{
    return passoEstrattoDocumento(segno)();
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
    // A deferred invoice gathers delivery notes whose posting already counted the sale and
    // wrote the warehouse movements.
    const bool differita = t.TipoDocForn2 == 10;
    c.statistiche = !differita;
    c.movimenti = tipo == 2 || !differita;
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

/// What a group's journal and locks know of a file its steps write.
struct FilePiano {
    enum class Genere { Accodato, Movimenti, Record, Estratto };
    Genere genere = Genere::Accodato;
    /// Record: the year whose stock slot its writers hold.
    int anno = 0;
    /// Estratto: the archive whose statements it holds.
    int tipoArchivio = 0;
    int numeroArchivio = 0;
};

/// The year of a stock movement file, from its name; 0 for any other file.
int annoFileMovimenti(const QString& percorso)
{
    static const QRegularExpression forma(u"^PnotaMag_(\\d\\d)\\.[qa]$"_s,
                                          QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = forma.match(QFileInfo(percorso).fileName());
    return m.hasMatch() ? 2000 + m.captured(1).toInt() : 0;
}

/// The locks a group's writes are made under, as their writers take them: the named lock of
/// each file of lines, then the slots of the stock years and of the statements, each kind
/// in one order, so two groups never wait for each other. Released at the end.
class BlocchiGruppo {
public:
    BlocchiGruppo() = default;
    BlocchiGruppo(const BlocchiGruppo&) = delete;
    BlocchiGruppo& operator=(const BlocchiGruppo&) = delete;
    ~BlocchiGruppo()
    {
        for (auto it = m_slot.rbegin(); it != m_slot.rend(); ++it)
            (void)base::LiberaSlotMultiUt(*it, true, false);
        for (auto it = m_nomi.rbegin(); it != m_nomi.rend(); ++it) {
            try {
                base::SbloccaArchivio(*it);
            } catch (const std::exception& e) {
                base::RegistraErrore(u"Sblocco archivio "_s + *it + u": "_s +
                                     QString::fromLocal8Bit(e.what()));
            }
        }
    }
    /// False when one was refused; the ones taken are released at the end all the same.
    bool prendi(QStringList nomi, std::vector<int> slot)
    {
        nomi.sort(Qt::CaseInsensitive);
        nomi.removeDuplicates();
        std::sort(slot.begin(), slot.end());
        slot.erase(std::unique(slot.begin(), slot.end()), slot.end());
        for (const QString& n : std::as_const(nomi)) {
            if (!base::AttendiBloccoArchivioTitolo(n, QFileInfo(n).fileName()))
                return false;
            m_nomi << n;
        }
        for (const int n : slot) {
            if (base::BloccaSlotMultiUt(n, false) != 0)
                return false;
            m_slot.push_back(n);
        }
        return true;
    }

private:
    QStringList m_nomi;
    std::vector<int> m_slot;
};

QByteArray bytesDalDisco(const QString& percorso, qint64 offset, qint64 n)
{
    QFile f(percorso);
    if (n <= 0 || !f.open(QIODevice::ReadOnly) || !f.seek(offset))
        return {};
    return f.read(n);
}

qint64 dimensioneSulDisco(const QString& percorso)
{
    const QFileInfo i(percorso);
    return i.exists() ? i.size() : -1;
}

/// While alive, each movement the statements' writers add is an entry of voci: undoing the
/// group takes it out of its element's chain wherever it then lies, as every writer rewrites
/// a chain whole.
class GiornaleEstratti {
public:
    explicit GiornaleEstratti(std::vector<VoceGiornale>& voci)
        : m_prima(docstore::serviziEstratti().MovimentoAggiunto)
    {
        docstore::serviziEstratti().MovimentoAggiunto = [&voci](const archive::RecArchivio& arc,
                                                                std::int32_t codice,
                                                                const QByteArray& movimento) {
            VoceGiornale v;
            v.tipo = VoceGiornale::Tipo::Estratto;
            v.percorso =
                QDir::cleanPath(QFileInfo(docstore::NomeFileEstrattoConto(arc.NUMARCH, u"ARC"_s))
                                    .absoluteFilePath());
            v.tipoArchivio = int(arc.TipoArc7);
            v.numeroArchivio = arc.NUMARCH;
            v.codice = codice;
            v.byte = movimento;
            voci.push_back(std::move(v));
            return platform::Result::success();
        };
    }
    ~GiornaleEstratti() { docstore::serviziEstratti().MovimentoAggiunto = m_prima; }
    GiornaleEstratti(const GiornaleEstratti&) = delete;
    GiornaleEstratti& operator=(const GiornaleEstratti&) = delete;

private:
    decltype(docstore::ServiziEstratti::MovimentoAggiunto) m_prima;
};

/// The files a group's plan writes, in the order it first wrote them.
struct FileGruppo {
    QStringList ordine;
    QHash<QString, const FilePiano*> generi;
};

platform::Result fileGruppo(const std::vector<platform::PlannedWrite>& scritture,
                            const std::function<const FilePiano*(const QString&)>& filePiano,
                            FileGruppo& out)
{
    out = {};
    for (const platform::PlannedWrite& w : scritture) {
        if (out.generi.contains(w.path))
            continue;
        const FilePiano* f = filePiano(w.path);
        if (!f)
            return platform::Result::failure(u"Scrittura non prevista"_s, w.path);
        out.generi.insert(w.path, f);
        out.ordine << w.path;
    }
    return platform::Result::success();
}

/// Takes the locks the writers of the group's files take.
bool prendiBlocchiGruppo(const FileGruppo& g, BlocchiGruppo& blocchi)
{
    using Genere = FilePiano::Genere;
    QStringList nomi;
    std::vector<int> slot;
    for (const QString& p : g.ordine) {
        const FilePiano& f = *g.generi.value(p);
        if (f.genere == Genere::Accodato)
            nomi << p;
        else if (f.genere == Genere::Movimenti)
            slot.push_back(docstore::SlotMovMag(annoFileMovimenti(p)));
        else if (f.genere == Genere::Record)
            slot.push_back(docstore::SlotMovMag(f.anno));
        else
            slot.push_back(docstore::SlotEstratti(f.tipoArchivio));
    }
    return blocchi.prendi(nomi, slot);
}

/// Whether the disk still holds what the plan read of the statements: nobody wrote them since.
bool estrattiIntatti(const std::vector<platform::WritePlan::DiskRead>& letture,
                     const std::function<const FilePiano*(const QString&)>& filePiano)
{
    for (const platform::WritePlan::DiskRead& l : letture) {
        const FilePiano* f = filePiano(l.path);
        if (!f || f->genere != FilePiano::Genere::Estratto)
            continue;
        if (l.size ? dimensioneSulDisco(l.path) != l.sizeSeen
                   : bytesDalDisco(l.path, l.offset, l.bytes.size()) != l.bytes)
            return false;
    }
    return true;
}

/// Makes a group's planned writes after the journal naming them is on disk, under the locks
/// their writers take (the caller's, kept until it has flushed) and with the statements as the
/// plan read them. The files are read again: each article record must still be the same
/// article's; the appends go where the files now end (stock movements numbered by that
/// place). The journal is written whole and synced first (giornaleScritto), then the writes,
/// whose syncs wait for the caller's batch.
platform::Result applicaGruppo(const std::vector<platform::PlannedWrite>& scritture,
                               const std::vector<platform::WritePlan::DiskRead>& letture,
                               const FileGruppo& g, std::vector<VoceGiornale> voci,
                               const QString& giornale, bool& giornaleScritto)
{
    using Genere = FilePiano::Genere;
    giornaleScritto = false;
    const QStringList& ordine = g.ordine;
    const QHash<QString, const FilePiano*>& generi = g.generi;

    // Registers created whole, empty, before anything names them: an empty register is no
    // change. What a power cut left of another user's append goes first.
    for (const platform::PlannedWrite& w : scritture)
        if (w.create && !QFileInfo::exists(w.path)) {
            const platform::SyncBatchPause subito;
            if (platform::Result r = platform::writeWholeFile(w.path, w.bytes); !r.ok)
                return r;
        }
    for (const QString& p : std::as_const(ordine))
        if (generi.value(p)->genere == Genere::Accodato ||
            generi.value(p)->genere == Genere::Movimenti)
            if (platform::Result r = platform::settleAppend(p + u".acc"_s); !r.ok)
                return r;

    struct Reale {
        QString percorso;
        bool accoda = false;
        std::vector<platform::FilePatch> patch;
        QByteArray byte;
    };
    std::vector<Reale> reali;
    std::vector<VoceGiornale> voci2;
    for (const QString& p : std::as_const(ordine)) {
        const FilePiano& f = *generi.value(p);
        std::vector<const platform::PlannedWrite*> sue;
        for (const platform::PlannedWrite& w : scritture)
            if (w.path == p && !w.create)
                sue.push_back(&w);
        const qint64 disco = dimensioneSulDisco(p);
        if (f.genere == Genere::Accodato) {
            qint64 fine = disco;
            QByteArray ultimo = disco > 0 ? bytesDalDisco(p, disco - 1, 1) : QByteArray();
            for (const platform::PlannedWrite* w : sue) {
                QByteArray b = w->bytes;
                // The line end the step put first, as the file now ends.
                if (b.startsWith("\r\n"))
                    b.remove(0, 2);
                else if (b.startsWith('\n'))
                    b.remove(0, 1);
                if (!ultimo.isEmpty() && ultimo != "\n")
                    b.prepend(ultimo == "\r" ? QByteArrayView("\n") : QByteArrayView("\r\n"));
                if (b.isEmpty())
                    continue;
                VoceGiornale v;
                v.percorso = p;
                v.prima = fine;
                v.byte = b;
                voci2.push_back(std::move(v));
                reali.push_back({p, true, {}, b});
                fine = qMax<qint64>(fine, 0) + b.size();
                ultimo = b.right(1);
            }
        } else if (f.genere == Genere::Movimenti) {
            const qint64 lung = docstore::LunghezzaRecMovMag;
            bool mancava = false;
            for (const platform::WritePlan::DiskRead& l : letture)
                mancava = mancava || (l.path == p && l.size && l.sizeSeen < 0);
            qint64 delta = 0;
            bool primo = true;
            for (const platform::PlannedWrite* w : sue) {
                QByteArray b = w->bytes;
                qint64 offset = w->offset;
                if (primo) {
                    primo = false;
                    // A file missing when planned and made since: its record 0 is there.
                    const bool fatto = mancava && disco > 0;
                    if (fatto)
                        b.remove(0, lung);
                    delta = qMax<qint64>(disco, 0) - (fatto ? lung : offset);
                    offset = qMax<qint64>(disco, 0);
                } else {
                    offset += delta;
                }
                if (b.isEmpty())
                    continue;
                if (offset % lung != 0)
                    return platform::Result::failure(u"Archivio movimenti danneggiato"_s, p);
                docstore::RinumeraMovMag(b, std::int32_t(offset / lung));
                VoceGiornale v;
                v.tipo = VoceGiornale::Tipo::Movimenti;
                v.percorso = p;
                v.prima = disco < 0 && offset == 0 ? -1 : offset;
                v.byte = b;
                voci2.push_back(std::move(v));
                reali.push_back({p, false, {{offset, b}}, {}});
            }
        } else if (f.genere == Genere::Record) {
            // One entry a record, with its bytes before the group and after it.
            std::map<qint64, QByteArray> finali;
            for (const platform::PlannedWrite* w : sue)
                finali[w->offset] = w->bytes;
            Reale r{p, false, {}, {}};
            for (const auto& [offset, b] : finali) {
                const QByteArray ora = bytesDalDisco(p, offset, b.size());
                // Another station moved the records since: write over none of them.
                if (ora.size() != b.size() || ora.left(5) != b.left(5))
                    return platform::Result::failure(
                        u"Record non corrispondente, archivio da ricaricare"_s, p);
                VoceGiornale v;
                v.tipo = VoceGiornale::Tipo::Record;
                v.percorso = p;
                v.prima = offset;
                v.vecchio = ora;
                v.byte = b;
                voci2.push_back(std::move(v));
                r.patch.push_back({offset, b});
            }
            reali.push_back(std::move(r));
        } else {
            // The statement's bytes as the group leaves them, beside those before it.
            std::vector<std::pair<qint64, qint64>> tratti;
            for (const platform::PlannedWrite* w : sue)
                tratti.emplace_back(w->offset, w->offset + w->bytes.size());
            std::sort(tratti.begin(), tratti.end());
            std::vector<std::pair<qint64, qint64>> uniti;
            for (const auto& t : tratti) {
                if (!uniti.empty() && t.first <= uniti.back().second)
                    uniti.back().second = qMax(uniti.back().second, t.second);
                else
                    uniti.push_back(t);
            }
            VoceGiornale v;
            v.tipo = VoceGiornale::Tipo::Pezzi;
            v.percorso = p;
            v.prima = disco;
            v.tipoArchivio = f.tipoArchivio;
            v.numeroArchivio = f.numeroArchivio;
            Reale r{p, false, {}, {}};
            for (const auto& [da, a] : uniti) {
                docstore::PezzoScritto pezzo;
                pezzo.offset = da;
                pezzo.vecchio = bytesDalDisco(p, da, qMin(a, qMax<qint64>(disco, 0)) - da);
                pezzo.nuovo = pezzo.vecchio;
                pezzo.nuovo.append(QByteArray(a - da - pezzo.nuovo.size(), '\0'));
                for (const platform::PlannedWrite* w : sue) {
                    const qint64 x = qMax(da, w->offset);
                    const qint64 y = qMin(a, w->offset + qint64(w->bytes.size()));
                    if (x < y)
                        std::copy_n(w->bytes.constData() + (x - w->offset), y - x,
                                    pezzo.nuovo.data() + (x - da));
                }
                r.patch.push_back({da, pezzo.nuovo});
                v.pezzi.push_back(std::move(pezzo));
            }
            voci2.push_back(std::move(v));
            reali.push_back(std::move(r));
        }
    }
    // The statement movements and the totals first: undone last, after the bytes.
    voci.insert(voci.end(), std::make_move_iterator(voci2.begin()),
                std::make_move_iterator(voci2.end()));
    if (platform::Result r = ScriviGiornale(giornale, voci); !r.ok)
        return r;
    giornaleScritto = true;
    for (const Reale& r : reali) {
        const platform::Result esito =
            r.accoda ? platform::appendBytes(r.percorso, r.byte, platform::AppendSync::Yes)
                     : platform::writePatches(r.percorso, r.patch);
        if (!esito.ok)
            return esito;
    }
    return platform::Result::success();
}

void MostraErroreAggiornamento(const QString& cosa, int posizione, int serie, int anno,
                               const QString& cliente)
{
    base::MostraErrore(u"§§§ Nell'aggiornamento "_s + cosa + u" [ ND="_s +
                       base::FormattaNumero(1, false, posizione) +
                       docstore::SuffissoSerieDoc(serie) + u'/' + QString::number(anno) + u" - "_s +
                       cliente + u"] Esegui successivamente l'aggiornamento"_s);
    docstore::LogDoc(u"§§§ Errore nell'aggiornamento "_s + cosa);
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
    // Documents are numbered from 1: a 0 typed names none (the reader would take document 1).
    primo = std::max(primo, 1);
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
    MostraErroreAggiornamento(cosa, s.LetNumDoc, docstore::SerieDoc(s.TipoDocCorrente),
                              s.AnnoDocCorrente, docstore::NomeClienteDoc(s.Testata.REC));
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
/// primoProgressivo takes the cash book's next registration number once the run may post.
EsitoStampaDocumenti documentiIntervallo(const OpzioniLavoroStampa& o, bool stampa,
                                         std::optional<int>& primoProgressivo)
{
    EsitoStampaDocumenti esito;
    docstore::StatoDocumenti& s = docstore::stato();

    int primo = 0;
    int ultimo = 0;
    if (IntervalloDocumenti(o.filtri, primo, ultimo))
        return esito;

    AggiornamentiDoc agg = o.agg;
    // A code left as typed ("+5") would reach the cash book without a matching code.
    for (RigaRegistrazionePN& r : agg.righePN)
        r.codice = cashbook::NormalizzaCodice(r.codice, true);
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
    primoProgressivo = base::statoRoutineVarie().NumProgrPN;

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
    // committed by one mark. The steps of a group write nothing to the files they append to or
    // patch: their writes are planned, and at the group's end the journal naming each of them
    // (and the undo mark, for a file a step rewrites whole) goes to disk first, synced, then
    // the writes, synced by one flush. So a process killed anywhere, or a power cut anywhere,
    // leaves on disk what undoes the group; the headers take their bits only after the commit
    // mark, so no header claims a posting the settling undid.
    struct Gruppo {
        std::optional<platform::FileLock> blocco;
        std::optional<platform::SyncBatch> batch;
        std::optional<platform::WritePlan> piano;
        /// The cash-book totals, rebuilt once for the group.
        std::optional<cashbook::SaldiDifferiti> saldi;
        /// Each rewritten file as it was before the group first touched it.
        std::vector<docstore::RipristinoFile> marcati;
        QSet<QString> chiaviMarcate;
        bool marcaScritta = false;
        /// What the plan knows of the files the steps append to or patch, by chiaveFile.
        QHash<QString, FilePiano> file;
        /// chiaveFile of the paths met so far.
        QHash<QString, QString> chiavi;
        /// The statement movements and the totals to rebuild, journalled with the writes.
        std::vector<VoceGiornale> voci;
        /// The statement steps, to make again when another station changed the statements.
        struct PassoEstratto {
            std::function<bool()> rifai;
            std::size_t conferma = 0;
            int vecchi = 0;
            QString cliente;
            int posizione = 0;
        };
        std::vector<PassoEstratto> estratti;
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
    const auto registra = [&](const QString& percorso, FilePiano f) {
        gruppo->file.insert(chiave(percorso), f);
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
        gruppo->piano.emplace(
            [&](const QString& percorso) { return gruppo->file.contains(chiave(percorso)); });
        return true;
    };
    // Undoes the whole group: nothing of it is known to be on disk.
    const auto annullaGruppo = [&](const platform::Result& r, bool giornaleScritto) {
        gruppo->piano.reset();
        if (giornaleScritto)
            (void)AnnullaGiornale(giornale);
        (void)docstore::RipristinaDaMarca(marca);
        // The articles in memory may hold stock the files no longer do.
        if (archive::RecArchivio* arc = archive::statoArchivi().ArchArticoli.get())
            arc->reloadNeeded = true;
        // A stock movement file that did not take its records is logged under its close's tag.
        if (const auto f = gruppo->file.constFind(chiave(r.location));
            f != gruppo->file.constEnd() && f->genere == FilePiano::Genere::Movimenti)
            (void)base::ControllaIOScrittura(u"ChiudiPnot"_s, 31);
        base::MostraErrore(u"Nella contabilizzazione del documento: "_s + r.message + u" ("_s +
                           r.location + u')');
        esito.conErrori += int(gruppo->conferme.size());
    };
    // The statement steps made again over the statements as they now are: their planned writes,
    // what they read and their entries replace the first ones. A step that fails now keeps
    // its document's statement bit clear.
    const auto rifaiEstratti = [&](std::vector<platform::PlannedWrite>& piano,
                                   std::vector<platform::WritePlan::DiskRead>& letto) {
        const auto estratto = [&](const QString& percorso) {
            const auto it = gruppo->file.constFind(chiave(percorso));
            return it != gruppo->file.constEnd() && it->genere == FilePiano::Genere::Estratto;
        };
        std::erase_if(piano, [&](const platform::PlannedWrite& w) { return estratto(w.path); });
        std::erase_if(letto,
                      [&](const platform::WritePlan::DiskRead& l) { return estratto(l.path); });
        std::erase_if(gruppo->voci,
                      [](const VoceGiornale& v) { return v.tipo == VoceGiornale::Tipo::Estratto; });
        platform::WritePlan rifatto(estratto);
        {
            const GiornaleEstratti giornaleEstratti(gruppo->voci);
            for (auto& p : gruppo->estratti) {
                if (!p.rifai || p.rifai())
                    continue;
                p.rifai = nullptr;
                ConfermaContabilizzazione& c = gruppo->conferme[p.conferma];
                c.bit = (c.bit & ~2) | (p.vecchi & 2);
                MostraErroreAggiornamento(u"dell'Estratto Conto"_s, p.posizione,
                                          docstore::SerieDoc(tipo), s.AnnoDocCorrente, p.cliente);
            }
        }
        piano.insert(piano.end(), rifatto.writes().begin(), rifatto.writes().end());
        const std::vector<platform::WritePlan::DiskRead> nuove = rifatto.diskReads();
        letto.insert(letto.end(), nuove.begin(), nuove.end());
    };
    const auto chiudiGruppo = [&]() {
        if (!gruppo)
            return;
        if (gruppo->piano) {
            const std::vector<platform::PlannedWrite> scritture = gruppo->piano->writes();
            const std::vector<platform::WritePlan::DiskRead> letture = gruppo->piano->diskReads();
            gruppo->piano.reset();
            if (gruppo->conferme.empty()) {
                // Nothing posted: the plan goes, and what a failed step rewrote was put back.
                gruppo->saldi.reset();
                gruppo->batch.reset();
                if (gruppo->marcaScritta)
                    (void)rimuovi(marca);
                gruppo.reset();
                return;
            }
            std::vector<platform::PlannedWrite> piano = scritture;
            std::vector<platform::WritePlan::DiskRead> letto = letture;
            const auto filePiano = [&](const QString& percorso) -> const FilePiano* {
                auto it = gruppo->file.constFind(chiave(percorso));
                return it == gruppo->file.constEnd() ? nullptr : &*it;
            };
            std::optional<BlocchiGruppo> blocchi;
            bool giornaleScritto = false;
            FileGruppo g;
            platform::Result r = platform::Result::success();
            // Another station may have changed the statements since the steps read them:
            // their steps are made again, then checked again under the locks.
            for (int tentativo = 0;; ++tentativo) {
                if (r = fileGruppo(piano, filePiano, g); !r.ok)
                    break;
                blocchi.emplace();
                if (!prendiBlocchiGruppo(g, *blocchi)) {
                    r = platform::Result::failure(u"Archivio occupato"_s);
                    break;
                }
                if (estrattiIntatti(letto, filePiano))
                    break;
                blocchi.reset();
                if (tentativo == 3) {
                    r = platform::Result::failure(
                        u"Estratti Conto modificati da un'altra postazione"_s);
                    break;
                }
                rifaiEstratti(piano, letto);
            }
            if (r.ok)
                r = applicaGruppo(piano, letto, g, gruppo->voci, giornale, giornaleScritto);
            // Each account's totals rebuilt once from its month files; a totals file not
            // rebuilt keeps its mark, and the next read rebuilds it.
            gruppo->saldi.reset();
            if (r.ok)
                r = gruppo->batch->flush();
            gruppo->batch.reset();
            blocchi.reset();
            if (!r.ok) {
                annullaGruppo(r, giornaleScritto);
                gruppo.reset();
                return;
            }
        }
        gruppo->saldi.reset();
        gruppo->batch.reset();
        if (!gruppo->conferme.empty()) {
            // The commit point: from here on the group is completed, never undone.
            if (platform::Result r = platform::writeWholeFile(
                    marcaConferma, ScriviConfermeContabilizzazione(gruppo->conferme));
                !r.ok) {
                annullaGruppo(r, QFile::exists(giornale));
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
        } else if (gruppo->marcaScritta) {
            (void)rimuovi(marca);
        }
        gruppo.reset();
    };
    // A group ends after this many documents or this long, so another run waits little.
    constexpr std::size_t DocumentiPerGruppo = 100;
    constexpr qint64 DurataGruppoMs = 2000;

    const QString verbo = VerboAttesaStampa(o.nonStampare);
    const int passo = PassoAttesaStampa(primo, ultimo);
    // The bar counts the documents a posting run posted, or a run that posts nothing printed;
    // a position skipped or refused does not move it.
    const auto avanzaAttesa = [&](int n) {
        if (!o.filtri.unSoloDocumento && o.attesa.aggiorna && n % passo == 0)
            o.attesa.aggiorna(TestoAttesaDocumento(verbo, n), n - primo + 1, ultimo - primo + 1);
    };
    for (int n = primo; n <= ultimo; ++n) {
        if (!NumeroInLista(o.filtri, n))
            continue;
        // Held from the "already posted" check to the last header save of the group: two
        // runs over one range post each document once, and whole.
        if (aggiorna && !gruppo && !apriGruppo()) {
            ++esito.conErrori;
            break;
        }
        // A price list the opening updates, as a header the printing saves, goes to disk
        // with its own marks, past the group's batch.
        bool aperto = false;
        {
            const platform::SyncBatchPause subito;
            aperto = apri(n);
        }
        if (!aperto)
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
                                registra(f, {});
                    }
                }
                if (vuoleMag && !o.passi.magazzino) {
                    // The articles are rewritten record by record, the movements only
                    // appended: both are planned and journalled, and the step writes no mark
                    // of its own.
                    if (const QString f = fileArticoli(); !f.isEmpty())
                        registra(f, {FilePiano::Genere::Record, t.DAA});
                    for (const bool quantita : {true, false})
                        registra(docstore::NomeFileMovMag(t.DAA, quantita),
                                 {FilePiano::Genere::Movimenti});
                }
                if (vuoleEco && !o.passi.estratto)
                    if (const archive::RecArchivio* c = archive::statoArchivi().ArchClienti.get())
                        for (const char* estensione : {"KEY", "ARC"})
                            registra(
                                docstore::NomeFileEstrattoConto(c->NUMARCH,
                                                                QString::fromLatin1(estensione)),
                                {FilePiano::Genere::Estratto, 0, int(c->TipoArc7), c->NUMARCH});
                if (vuoleSca && !o.passi.scadenze)
                    registra(fileScadenze(), {});
                if (vuolePn)
                    for (const QString& f : fileCassa(agg, mc, ac, conti, saldiPn))
                        registra(f, {});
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
                    // Whole and synced before its name, past the group's batch.
                    const platform::SyncBatchPause subito;
                    const platform::Result r = platform::writeWholeFile(
                        marca, docstore::ScriviMarcaRipristino(gruppo->marcati));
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
            // Where a step began in the group's plan and journal.
            struct Inizio {
                std::size_t scritture = 0;
                std::size_t voci = 0;
            };
            const auto voci = [&]() {
                return gruppo && gruppo->piano
                           ? Inizio{gruppo->piano->writes().size(), gruppo->voci.size()}
                           : Inizio{};
            };
            // Undoes one failed step: its rewritten files, its planned writes and entries.
            const auto annullaStep = [&](const std::vector<docstore::RipristinoFile>& file,
                                         Inizio da) {
                if (!marcato)
                    return;
                annullaPasso(file, marca);
                if (gruppo->piano)
                    gruppo->piano->rollback(da.scritture);
                gruppo->voci.resize(qMin(gruppo->voci.size(), da.voci));
            };

            bool okMag = false;
            bool okEco = false;
            bool okSca = false;
            bool okPn = false;
            bool errori = false;
            if (vuoleMag) {
                const Inizio inizio = voci();
                docstore::AvvisoScaricoDifferita(tipo, t);
                okMag = magazzino(o.soloMagazzino);
                if (!okMag)
                    annullaStep(fileMag, inizio);
                SegnalaErroreAggiornamento(u"del Magazzino"_s, okMag);
                errori = errori || !okMag;
            }
            if (vuoleEco) {
                const Inizio inizio = voci();
                // The movement the step adds is journalled: undoing takes it out of its
                // customer's chain wherever it then lies.
                std::optional<GiornaleEstratti> giornaleEstratti;
                if (marcato)
                    giornaleEstratti.emplace(gruppo->voci);
                if (marcato && !o.passi.estratto) {
                    const std::function<bool()> passo = passoEstrattoDocumento(segno);
                    okEco = passo();
                    if (okEco)
                        gruppo->estratti.push_back({passo, gruppo->conferme.size(), t.ScaricatoMag,
                                                    docstore::NomeClienteDoc(t), n});
                } else {
                    okEco = estratto(segno);
                }
                if (!okEco)
                    annullaStep(fileEco, inizio);
                SegnalaErroreAggiornamento(u"dell'Estratto Conto"_s, okEco);
                errori = errori || !okEco;
            }
            if (vuoleSca) {
                const Inizio inizio = voci();
                okSca = scadenze(segno);
                if (!okSca)
                    annullaStep(fileSca, inizio);
                SegnalaErroreAggiornamento(u"delle Scadenze"_s, okSca);
                errori = errori || !okSca;
            }
            // A ticked row without its account or code was let through "Conti Prima Nota non
            // definiti": nothing can be registered for it, so the document's cash book waits
            // for a later run, with no error of an account that could not be written.
            const bool righeIncomplete =
                vuolePn && std::any_of(agg.righePN.begin(), agg.righePN.end(),
                                       [](const RigaRegistrazionePN& r) {
                                           return r.attiva && (base::StringaVuota(r.conto) ||
                                                               base::StringaVuota(r.codice));
                                       });
            if (vuolePn && !righeIncomplete) {
                const Inizio inizio = voci();
                // The totals are rebuilt whenever the rows are taken out again.
                if (marcato)
                    gruppo->voci.insert(gruppo->voci.end(), saldiPn.begin(), saldiPn.end());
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
                if (rImp.attiva)
                    registra(rImp, imp.imponibile, rif + u"(Imp)"_s + suffisso, true);
                if (rIva.attiva && !(is.IvaCassaOk && t.TpIvaPerCassa != 0)) {
                    registra(rIva, imp.imposta, rif + u"***IVA***"_s + suffisso, false);
                    if (t.SplitPaymentOk)
                        registra(rIva, -imp.imposta, u"Split Payment -> "_s + rif + u"***IVA***"_s,
                                 false);
                }
                if (rTot.attiva)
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
                    {n, bit, agg.primaNota && !righeIncomplete, TestoRegistrazioniPN(agg.righePN)});
            }
            if (!o.filtri.unSoloDocumento) {
                avanzaAttesa(n);
                // The pause lets other stations in, stock-only runs too: the group ends with
                // the document.
                if (o.pausaSecondi > 0) {
                    chiudiGruppo();
                    base::AttendiTraTentativi(o.pausaSecondi);
                }
            }
            docstore::LogDoc(o.soloMagazzino ? u"Scarico da st solo il Magazzino"_s
                                             : u"Scarico da st"_s);
        }

        if (stampa) {
            if (!aggiorna)
                avanzaAttesa(n);
            const platform::SyncBatchPause subito;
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
    std::optional<int> primoProgressivo;
    try {
        esito = documentiIntervallo(o, stampa, primoProgressivo);
    } catch (...) {
        if (o.attesa.chiudi)
            o.attesa.chiudi();
        throw;
    }
    if (o.attesa.chiudi)
        o.attesa.chiudi();
    // The confirmation comes once the wait window is gone.
    if (primoProgressivo)
        (void)base::MessaggioRegistrazioniPN(*primoProgressivo);
    return esito;
}

}  // namespace docprint
