#include "base/avvio.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/file_parametri.h"
#include "base/impostazioni.h"
#include "base/impostazioni_condivise.h"
#include "base/impostazioni_sistema.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace base {

namespace {

const QString kArchiviDefault = u".Archivi"_s;
constexpr int kTentativiTabellaSlot = 4;
constexpr int kModuloSbloccaArchivi = 22;

ServiziAvvio& servizi()
{
    return serviziAvvio();
}

bool postazionePrincipale()
{
    return impostazioni().PostazionePrincipaleOk;
}

// A folder text of the settings, resolved against CartellaDati and matched without case.
bool esisteCartella(const QString& cartella)
{
    if (TogliSpazi(cartella).isEmpty())
        return false;
    return QFileInfo(platform::findExistingPath(EspandiCartellaDati(cartella))).isDir();
}

// The existing spelling of base + nome when one exists in another case, with a final '/'.
QString sottocartella(const QString& base, const QString& nome)
{
    return ConBarraFinale(platform::findExistingPath(base + nome));
}

QString pulita(const QString& cartella)
{
    return platform::toInternalPath(TogliSpazi(cartella));
}

// A final separator on a folder that is set; an empty one stays empty.
QString conBarraSePiena(const QString& cartella)
{
    const QString p = pulita(cartella);
    return p.isEmpty() ? p : ConBarraFinale(p);
}

bool apriCartellaLavoro(const QString& cartella)
{
    return servizi().ApriCartellaLavoro ? servizi().ApriCartellaLavoro(cartella) : false;
}

QString etichettaPostazione()
{
    if (servizi().EtichettaPostazione)
        return servizi().EtichettaPostazione();
    const Impostazioni& imp = impostazioni();
    if (imp.MultiutenteOk && !imp.NomePostazione.isEmpty())
        return imp.NomePostazione;
    return u"P."_s + QString::number(imp.NumPostazione);
}

// The folders under the archive folder: the photo folders and the archived-files tree.
// An existing folder is left alone, without completing its sub-folders.
void creaCartelleArchivi()
{
    const QString archivi = cartelle().CartellaArchivi;
    const QString dati = UnisciPercorso(archivi, u"Dati"_s);
    if (!esisteCartella(dati) && CreaCartellaSeManca(dati)) {
        for (int d = 0; d <= 9; ++d)
            CreaCartellaSeManca(UnisciPercorso(archivi, u"Dati/d"_s + QString::number(d)));
    }
    const QString archiviati = UnisciPercorso(archivi, u"File_Archiviati"_s);
    if (!esisteCartella(archiviati) && CreaCartellaSeManca(archiviati)) {
        for (const QString& sotto : {u"Clienti"_s, u"Fornitori"_s, u"Articoli"_s})
            CreaCartellaSeManca(UnisciPercorso(archivi, u"File_Archiviati/"_s + sotto));
    }
}

void scriviDInstall()
{
    const QDate oggi = dataOrologio();
    const QString riga = u"T:"_s + DataInTesto(oggi.day(), oggi.month(), oggi.year());
    // The marker is a courtesy for the next run: a failure is not reported.
    static_cast<void>(platform::writeTextLines(PercorsoDInstall(), {riga}));
}

}  // namespace

StatoAvvio& statoAvvio()
{
    static const platform::StateReset reset{[] { statoAvvio() = {}; }};
    static StatoAvvio s;
    return s;
}

ServiziAvvio& serviziAvvio()
{
    static const platform::StateReset reset{[] { serviziAvvio() = {}; }};
    static ServiziAvvio s;
    return s;
}

bool accessoConsentito(int modulo, bool modifica, bool messaggio)
{
    const auto& accesso = serviziAvvio().AccessoModulo;
    return accesso && accesso(modulo, modifica, messaggio);
}

QString executableFile()
{
    const QString e = statoAvvio().executablePath;
    if (!e.isEmpty())
        return platform::toInternalPath(e);
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

void ImpostaCartelleProgramma()
{
    Cartelle& c = cartelle();
    c.CartellaProgramma = ConBarraFinale(QFileInfo(executableFile()).absolutePath());
    c.CartellaBase = platform::baseFolder(c.CartellaProgramma);
    c.CartellaAltri = sottocartella(c.CartellaBase, u"Altri"_s);
    c.CartellaDati = sottocartella(c.CartellaBase, u"Dati"_s);
    c.CartellaDatiSys = sottocartella(c.CartellaDati, u"Sys"_s);
    const auto isDir = [](const QString& p) { return QFileInfo(p).isDir(); };
    if (!isDir(c.CartellaDati) || !isDir(c.CartellaDatiSys) || !isDir(c.CartellaAltri)) {
        c.CartellaDati = c.CartellaBase;
        c.CartellaDatiSys = c.CartellaBase;
        c.CartellaAltri = c.CartellaBase;
    }
    c.CartellaTmp = sottocartella(c.CartellaAltri, u"Tmp"_s);
    c.CartellaServer = kArchiviDefault;
    ImpostaCartelleDaServer(c.CartellaServer);
}

void ImpostaCartelleDati(const QString& server, const QString& primaNota, const QString& docPdf,
                         const QString& scambio, const QString& xml)
{
    Cartelle& c = cartelle();
    c.CartellaServer = pulita(server);
    c.CartellaScadenze = c.CartellaServer;
    c.CartellaMagazzino = c.CartellaServer;
    c.CartellaArchivi = c.CartellaServer;
    c.CartellaParametri = c.CartellaServer;
    c.CartellaEstrattiConto = c.CartellaServer;
    c.CartellaPrimaNota = pulita(primaNota);
    c.CartellaContiPN = c.CartellaPrimaNota;
    c.CartellaPdfDocumenti = pulita(docPdf);
    c.CartellaScambio = pulita(scambio);
    c.CartellaXmlFatture = pulita(xml);
}

void ImpostaCartelleDaServer(const QString& server)
{
    const QString s = conBarraSePiena(server);
    ImpostaCartelleDati(s, s, s + u"DocPdf"_s, s + u"Pdf"_s, s + u"Xml"_s);
}

void ImpostaCartelleDaServerScambio(const QString& server, const QString& scambio)
{
    const QString s = conBarraSePiena(server);
    ImpostaCartelleDati(s, s, s + u"DocPdf"_s, scambio, s + u"Xml"_s);
}

void CambiaCartellaServer(const QString& server)
{
    // Sub-folders are joined with a separator: a folder typed without its final one
    // (".Archivi" from the default button) must not give ".ArchiviXml".
    const QString s = pulita(server);
    const auto sotto = [&s](const QString& nome) { return UnisciCartella(s, nome); };
    const Cartelle& c = cartelle();

    QString scambio;
    if (esisteCartella(c.CartellaScambio))
        scambio = c.CartellaScambio;
    else if (esisteCartella(c.CartellaDati + u"Scambio/"_s))
        scambio = c.CartellaDati + u"Scambio/"_s;
    else if (esisteCartella(sotto(u"Pdf"_s)))
        scambio = sotto(u"Pdf"_s);
    else
        scambio = s;

    const QString xml = PercorsoRelativo(esisteCartella(sotto(u"Xml"_s)) ? sotto(u"Xml"_s) : s);
    const QString docPdf =
        PercorsoRelativo(esisteCartella(sotto(u"DocPdf"_s)) ? sotto(u"DocPdf"_s) : s);
    ImpostaCartelleDati(s, s, docPdf, scambio, xml);
}

void ConfermaCartellaLavoro(const QString& cartella)
{
    CambiaCartellaServer(PercorsoRelativo(cartella));
    // The chosen folder's shared settings belong to every workstation working there: they
    // are taken, never replaced by this workstation's own. A folder without them gets them.
    const bool condivise = FileParametriPresente(PercorsoSysMul());
    if (condivise)
        LeggiSysMul();
    const bool locale = ScriviSysLocale();
    const bool mul = condivise || ScriviSysMul();
    if (!locale || !mul)
        ErroreTr(u"Nel salvataggio dati"_s);
}

bool DatiPrimaNotaMancanti()
{
    const Cartelle& c = cartelle();
    if (TogliSpazi(c.CartellaPrimaNota).isEmpty())
        return false;
    const QString conti = servizi().NomeFileConti
                              ? servizi().NomeFileConti()
                              : UnisciPercorso(c.CartellaContiPN, u"Conti.Dat"_s);
    return !platform::existsNoCase(conti) &&
           !platform::existsNoCase(UnisciPercorso(c.CartellaContiPN, u"CodCassa.cmv"_s)) &&
           !platform::existsNoCase(UnisciPercorso(c.CartellaContiPN, u"CodBanca.cmv"_s));
}

bool EsisteDInstall()
{
    StatoAvvio& s = statoAvvio();
    if (s.StatoDInstall != 0)
        return true;
    s.StatoDInstall = platform::existsNoCase(PercorsoDInstall()) ? 1 : 2;
    return s.StatoDInstall == 1;
}

bool createNewInstallationTree(const QString& cartellaBase)
{
    const QString base = ConBarraFinale(platform::toInternalPath(cartellaBase));
    for (const QString& nome : {u"Dati"_s, u"Altri"_s, u"Archivi"_s, u"brvSys.dat"_s}) {
        if (platform::existsNoCase(base + nome))
            return false;
    }
    QDir dir;
    return dir.mkpath(base + u"Dati/Sys"_s) && dir.mkpath(base + u"Altri/Tmp"_s);
}

QString startingDataFolder()
{
    const QString cartellaProgramma = QFileInfo(executableFile()).absolutePath();
    const QStringList candidati = {
        statoAvvio().startingData,
        qEnvironmentVariable("VVO_DATA"),
        cartellaProgramma + u"/data"_s,
        cartellaProgramma + u"/../share/primanota/data"_s,
    };
    for (const QString& c : candidati) {
        if (!c.isEmpty() && QFileInfo(c).isDir())
            return ConBarraFinale(QDir::cleanPath(platform::toInternalPath(c)));
    }
    return {};
}

namespace {

// The help texts and other files of Altri/; files already there are kept.
void copyMissingTree(const QString& origine, const QString& destinazione)
{
    if (!QFileInfo(origine).isDir() || destinazione.isEmpty())
        return;
    QDirIterator it(origine, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        const QString relativo = QDir(origine).relativeFilePath(file);
        const QString meta = ConBarraFinale(destinazione) + relativo;
        if (platform::existsNoCase(meta))
            continue;
        if (CreaCartellaSeManca(QFileInfo(meta).path()))
            CopiaFile(file, meta);
    }
}

}  // namespace

bool copyStartingData()
{
    const QString origine = startingDataFolder();
    const QString destinazione = EspandiCartellaDati(cartelle().CartellaContiPN);
    if (origine.isEmpty() || !CreaCartellaSeManca(destinazione) ||
        !CreaCartellaSeManca(EspandiCartellaDati(cartelle().CartellaParametri)))
        return !DatiPrimaNotaMancanti();
    const QStringList files = QDir(origine).entryList(QDir::Files, QDir::Name);
    for (const QString& nome : files) {
        // The document layouts go where the printing looks for them.
        const bool layout = nome.endsWith(u".pdp"_s, Qt::CaseInsensitive);
        const QString meta = UnisciPercorso(
            layout ? cartelle().CartellaParametri : cartelle().CartellaContiPN, nome);
        if (!platform::existsNoCase(meta))
            CopiaFile(origine + nome, meta);
    }
    copyMissingTree(origine + u"Altri/"_s, cartelle().CartellaAltri);
    // Letter models, so that a new installation's letters list shows what a model is.
    copyMissingTree(origine + u"Archivi/"_s, EspandiCartellaDati(cartelle().CartellaArchivi));
    // PDFs, mails and exports are written into the exchange folder; a first "PDF" must not
    // fail for want of it.
    CreaCartellaSeManca(CartellaScambioEspansa());
    return !DatiPrimaNotaMancanti();
}

void PreparaCartellaCondivisa()
{
    // A folder that is not there, or holds no cash book, is never made into one here: a
    // mistyped folder must not become a new installation. The next start asks for it.
    if (!impostazioni().MultiutenteOk || DatiPrimaNotaMancanti() ||
        !QFileInfo(EspandiCartellaDati(cartelle().CartellaServer)).isDir())
        return;
    // Without its slot table every lock and the exit would find "the network" missing.
    if (!QFileInfo::exists(PercorsoInfoMu())) {
        bool creata = false;
        for (int i = 0; i < kTentativiTabellaSlot && !creata; ++i)
            creata = CreaRecMultiUt(true);
    }
    if (!QFileInfo::exists(PercorsoInfoMuCf()))
        AzzeraBlocchiNominati();
}

namespace {

// "Multiutente.dat": how many workstations share the data; plain digits only, else one.
constexpr Valore utentiInstallati()
{
    Valore v;
    v.testoDi = [](const void* o, int) { return QString::number(oggetto<int>(o)); };
    v.impostaTestoDi = [](void* o, int, const QString& s) {
        bool ok = false;
        const int n = TogliSpazi(s).toInt(&ok);
        oggetto<int>(o) = ok ? qBound(1, n, 100) : 1;
    };
    return v;
}

const RigaParametri kMultiutente[] = {
    righe::riga(TipoRiga::Grezzo, utentiInstallati()),
};

}  // namespace

void readMultiUserInstallation()
{
    int utenti = 1;
    QStringList righe;
    if (platform::readTextLines(platform::findExistingPath(PercorsoSys(u"Multiutente.dat"_s)),
                                righe)) {
        LettoreParametri f(std::move(righe));
        LeggiRighe(f, kMultiutente, utenti);
    }
    statoMultiutente().MaxUtenti = utenti;
    impostazioni().MultiutenteOk = utenti > 1;
}

void InizializzaAvvio()
{
    StatoAvvio& s = statoAvvio();
    RilevaOrdineData();
    s.ChiusuraForzataOk = false;
    s.newInstallation =
        createNewInstallationTree(platform::baseFolder(QFileInfo(executableFile()).absolutePath()));
    ImpostaCartelleProgramma();
    // Diagnostic mode is switched on for an installation by a marker file in its Sys folder.
    statoLogIO().diagnosticMode =
        platform::existsNoCase(PercorsoSys(kMarcatoreDiagnostica.toString()));
    ImpostaDefaultSistema();
    ImpostaDefaultUltima();
    ImpostaDefaultMulti();
    readMultiUserInstallation();
    CreaCartellaSeManca(cartelle().CartellaTmp);
    LeggiLingua();
    CaricaDatiAvvio();
}

void CaricaDatiAvvio()
{
    StatoAvvio& s = statoAvvio();
    ServiziAvvio& h = servizi();
    if (s.ChiusuraForzataOk)
        return;

    LeggiUltima();
    LeggiSys();
    statoMultiutente().MaxTentativiRete = impostazioni().MultiutenteOk ? 5 : 3;

    // A new installation starts from the files that come with the program.
    if (s.newInstallation && DatiPrimaNotaMancanti())
        copyStartingData();

    if (DatiPrimaNotaMancanti()) {
        if (DomandaTrPiuTr(u"Percorso \""_s, cartelle().CartellaArchivi,
                           u"\" non trovato. Vuoi modificare il percorso"_s))
            apriCartellaLavoro(cartelle().CartellaServer);
        if (DatiPrimaNotaMancanti() && postazionePrincipale()) {
            // Only ".Archivi" as it stands skips the offer; ".Archivi/" gets it too.
            if (cartelle().CartellaArchivi != kArchiviDefault &&
                DomandaTrPiu(u"Percorso di Default "_s, u"\".Archivi\""_s)) {
                ImpostaCartelleDati(kArchiviDefault, kArchiviDefault, u".Archivi/DocPdf"_s,
                                    u".Archivi/Pdf"_s, u".Archivi/Xml"_s);
            } else {
                apriCartellaLavoro(cartelle().CartellaServer);
            }
        }
        s.ChiusuraForzataOk = DatiPrimaNotaMancanti();
        if (s.ChiusuraForzataOk)
            return;
    }

    LeggiMulti();
    if (h.LoadNumProgrPNota)
        h.LoadNumProgrPNota(true);

    if (impostazioni().MultiutenteOk && postazionePrincipale()) {
        bool creata = false;
        for (int i = 0; i < kTentativiTabellaSlot && !creata; ++i)
            creata = CreaRecMultiUt(true);
        if (!creata)
            s.ChiusuraForzataOk = true;
        AzzeraBlocchiNominati();
    }

    ImpostaDataLavoro();
    const StatoDate& d = statoDate();
    if (h.resetDocumentStore)
        h.resetDocumentStore(d.AnnoLavoro);
    if (h.setMailYear)
        h.setMailYear(d.AnnoLavoro);
    if (h.createArchiveDescriptors) {
        const QString personale = ultima().NomeArchivioPersonale;
        h.createArchiveDescriptors(TogliSpazi(personale).isEmpty() ? u"CONTATTI"_s : personale);
    }
    if (!s.ChiusuraForzataOk && h.CaricaCategorie)
        h.CaricaCategorie(true);
    if (h.resetCashBook)
        h.resetCashBook(d.MeseLavoro, d.AnnoLavoro);
    if (h.setDueDateRegister)
        h.setDueDateRegister(ultima().CodiceScadenzarioAvvio, ultima().DescrScadenzarioAvvio);
    if (s.ChiusuraForzataOk)
        return;

    if (h.settleInterruptedPostings)
        h.settleInterruptedPostings();
    const bool pulizia = !impostazioni().MultiutenteOk || PrimoAvvioGiornoOk();
    if (h.loadArchives)
        h.loadArchives(pulizia);
    if (pulizia && h.sortArchives)
        h.sortArchives();
    if (pulizia && h.loadStatementKeys)
        h.loadStatementKeys();
    if (h.checkFieldTables)
        h.checkFieldTables();
    creaCartelleArchivi();
}

void ChiusuraProgramma()
{
    // A stopped run leaves no trace: no log line, presence, marker or saved state.
    if (statoAvvio().ChiusuraForzataOk)
        return;
    ServiziAvvio& h = servizi();
    if (h.ScriviLogAccessi)
        h.ScriviLogAccessi(u"Fine:"_s, etichettaPostazione());
    LiberaPresenzaPostazione();
    if (statoAvvio().StatoDInstall == 2)
        scriviDInstall();
    // Nothing of the shut-down is reported: the window is already going.
    static_cast<void>(ScriviUltima());
    if (h.SaveNumProgrPNota)
        h.SaveNumProgrPNota(true);
    if (h.freeArchives)
        h.freeArchives();
    // The activity log keeps its lines in memory until a buffer fills: what the run did
    // must reach the file before the program ends.
    ScriviLogModuliPendenti();
    if (h.LiberaAttesa)
        h.LiberaAttesa();
    if (h.LiberaMessaggiMemo)
        h.LiberaMessaggiMemo();
}

void SbloccaArchivi()
{
    if (!accessoConsentito(kModuloSbloccaArchivi, true, true))
        return;
    if (!DomandaTr(u"Confermi sblocco archivi"_s))
        return;
    if (CreaRecMultiUt(false)) {
        AzzeraBlocchiNominati();
        MessaggioTr(u"Archivi multiutenza sbloccati"_s);
    } else {
        ErroreTr(u"Impossibile sbloccare gli archivi"_s);
        DomandaReteNonAttiva();
    }
}

}  // namespace base
