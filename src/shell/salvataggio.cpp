/*
 * Runs the periodic backup of the data folders into one of up to three backup folders.
 * parametriSalvataggio takes a snapshot of settings, folders and the working date.
 * EseguiSalvataggio works out which folders are due, and the private Esecuzione copies into each
 * one it reaches: first the archive folder, then prima nota, PDF, photos, invoice XML, DocPdf, HL
 * and system files, counting copies and failures in EsitoSalvataggio. A folder's date is renewed
 * only when none of its files failed, and SalvataggioPeriodico writes the three dates back into
 * the last-use settings. Progress goes through optional callbacks in messaggiSalvataggio.
 */
#include "shell/salvataggio.h"

#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "shell/archivio_documenti.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Owner read and write only, for backed-up files and the date marker.
constexpr auto kPrivata = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
// Folders also need owner execute, or they cannot be entered.
constexpr auto kCartellaPrivata = kPrivata | QFileDevice::ExeOwner;
// Names beyond this count show as "..." in the report.
constexpr int kMostraNomi = 10;  // failed files named in the report

QString tr(const QString& frase)
{
    return base::TraduciFrase(frase);
}

// Cleaning drops "." and ".." parts and doubled separators, so two spellings of one folder compare
// equal.
QString pulita(const QString& cartella)
{
    return QDir::cleanPath(platform::toInternalPath(cartella));
}

bool stessaCartella(const QString& a, const QString& b)
{
    return pulita(a) == pulita(b);
}

/// Creates the folder and any missing parent, each readable by the user only: backups hold
/// the users file and the mail settings.
bool creaCartellaPrivata(const QString& cartella)
{
    // An empty name is a failure, not a folder to create.
    if (base::StringaVuota(cartella))
        return false;
    const QString interna = pulita(cartella);
    if (QFileInfo(platform::findExistingPath(interna)).isDir())
        return true;
    QStringList mancanti;
    // Walks up to the first part that exists and collects the missing ones parent-first: for
    // /a/b/c with only /a existing, the list is /a/b, /a/b/c. The stop when the parent equals the
    // path ends the walk at the root.
    for (QString c = interna; !QFileInfo::exists(platform::findExistingPath(c));) {
        mancanti.prepend(c);
        const QString padre = QFileInfo(c).path();
        if (padre == c)
            break;
        c = padre;
    }
    for (const QString& c : std::as_const(mancanti)) {
        // A failed mkdir is accepted when the folder is there anyway.
        if (!QDir().mkdir(c, kCartellaPrivata) && !QFileInfo(c).isDir())
            return false;
    }
    return QFileInfo(platform::findExistingPath(interna)).isDir();
}

// Files only, hidden ones included, sorted by name; a missing or empty folder name gives an empty
// list.
QFileInfoList fileDi(const QString& cartella, const QStringList& maschere)
{
    if (base::StringaVuota(cartella))
        return {};
    const QDir d(platform::findExistingPath(pulita(cartella)));
    if (!d.exists())
        return {};
    // Name filters ignore case: data folders copied from Windows mix it.
    return d.entryInfoList(maschere, QDir::Files | QDir::Hidden, QDir::Name);
}

QString sottocartella(const QString& cartella, const QString& nome)
{
    return base::ConBarraFinale(pulita(cartella)) + nome;
}

// For the extensions Arc, Dat, Key, Rec and Tab, with case and spaces ignored, it gives a twin
// extension whose third letter is '-': "x.DAT" gives "Da-".
bool estensioneArchivio(const QString& nome, QString& gemella)
{
    const QString e = base::Maiuscolo(base::TogliSpazi(base::EstensioneFile(nome)));
    for (const QString& a : {u"Arc"_s, u"Dat"_s, u"Key"_s, u"Rec"_s, u"Tab"_s}) {
        if (e == a.toUpper()) {
            gemella = a;
            gemella[2] = u'-';
            return true;
        }
    }
    return false;
}

// One backup run: it reads the parameters and writes the result through references held for its
// whole life.
class Esecuzione {
public:
    Esecuzione(const ParametriSalvataggio& p, EsitoSalvataggio& esito) : m_p(p), m_esito(esito) {}

    /// Folder k (0..2) into b, with its confirmation, its copies and its date.
    void cartella(int k, const QString& b, int tipo);

    /// The run's go-on flag: cleared by a declined confirmation and by the first folder
    /// whose data copy worked, so one run backs up one folder.
    bool continua = true;

private:
    bool confermaSalvataggio(const QString& b);
    bool copiaDatiBackup(const QString& b, int tipo);
    bool copiaCartellaBackup(const QString& sorgente, const QString& b, int tipo,
                             const QString& prefisso);
    void copiaGruppo(const QFileInfoList& files, const QString& b, int tipo, bool gemella,
                     const QString& prefisso);
    void copiaFileBackup(const QString& b, const QFileInfo& file, int tipo, bool gemella);
    bool creaSottocartella(const QString& cartella);
    void scriviDataBackup(const QString& b);
    void copiaFotoBackup(const QString& b, int tipo);
    void copiaXmlFattureBackup(const QString& b, int tipo);
    void copiaDocPdfBackup(const QString& b, int tipo);
    void copiaHLBackup(const QString& b);
    void copiaFileSistemaBackup(const QString& b);
    bool copia(const QString& origine, const QString& destinazione);
    void fallito(const QString& percorso);
    void riportaFalliti(const QString& b, int dal);

    const ParametriSalvataggio& m_p;
    EsitoSalvataggio& m_esito;
    // Counts files across every group of the run, so progress shows every tenth file overall.
    int m_conta = 0;
};

void Esecuzione::cartella(int k, const QString& b, int tipo)
{
    continua = confermaSalvataggio(b);
    if (!continua)
        return;
    // Where this folder's failures start in nonCopiati, so the date test and the report look only
    // at them.
    const qsizetype primo = m_esito.nonCopiati.size();
    if (!copiaDatiBackup(b, tipo))
        return;
    // Only once the archive copy worked does the run stop trying further folders.
    continua = false;
    MessaggiSalvataggio& m = messaggiSalvataggio();
    if (m.ApriMessaggiMemo)
        m.ApriMessaggiMemo(tr(u"Salvataggio Periodico (copie di backup)"_s));
    // Prima nota is copied only when it is its own folder, and PDF only when it differs from both
    // the archives and prima nota.
    const bool primaNotaAParte = !stessaCartella(m_p.cartellaPrimaNota, m_p.cartellaArchivi);
    if (primaNotaAParte && !base::StringaVuota(m_p.cartellaPrimaNota))
        copiaCartellaBackup(m_p.cartellaPrimaNota, b, tipo, u"Copia di: "_s);
    if (!base::StringaVuota(m_p.cartellaPdf) &&
        !stessaCartella(m_p.cartellaPdf, m_p.cartellaArchivi) &&
        !stessaCartella(m_p.cartellaPdf, m_p.cartellaPrimaNota))
        copiaCartellaBackup(m_p.cartellaPdf, b, tipo, u"Copia di: "_s);
    copiaFotoBackup(b, tipo);
    copiaXmlFattureBackup(b, tipo);
    copiaDocPdfBackup(b, tipo);
    copiaHLBackup(b);
    copiaFileSistemaBackup(b);
    // Marked as saved even when some files failed; only the date depends on a clean copy.
    m_esito.salvata[std::size_t(k)] = true;
    // A folder keeps its old date until every file reached it, so it stays due.
    if (m_esito.nonCopiati.size() == primo)
        m_esito.UltimoSalvataggio[std::size_t(k)] =
            base::ChiaveData(m_p.GiornoLavoro, m_p.MeseLavoro, m_p.AnnoLavoro);
    else
        riportaFalliti(b, int(primo));
}

bool Esecuzione::confermaSalvataggio(const QString& b)
{
    // An empty target gives false, which clears continua and stops the run.
    if (base::StringaVuota(b))
        return false;
    if (!m_p.ConfermaSalvataggioOk)
        return true;
    return base::Domanda(
        tr(u"Confermi salvataggio periodico dei dati (backup - copia di sicurezza)"_s) + u'\n' +
        tr(u"su: "_s) + b);
}

// On failure it flags erroreCartella and shows an error, but leaves continua set, so the next due
// folder is still tried.
bool Esecuzione::copiaDatiBackup(const QString& b, int tipo)
{
    if (copiaCartellaBackup(m_p.cartellaArchivi, b, tipo, u"Copia di: "_s))
        return true;
    m_esito.erroreCartella = true;
    base::ErroreTrPiu(u"Non si riesce a salvare su: "_s, b);
    return false;
}

bool Esecuzione::copiaCartellaBackup(const QString& sorgente, const QString& b, int tipo,
                                     const QString& prefisso)
{
    // A folder without its full path would land below the folder the program was started in.
    if (QDir::isRelativePath(b) || !creaCartellaPrivata(b))
        return false;
    // The marker is written before any file is copied.
    scriviDataBackup(b);
    const QFileInfoList files = fileDi(sorgente, {u"*"_s});
    copiaGruppo(files, b, tipo, true, prefisso);
    // Success means only that the source had files; single copy failures are counted elsewhere,
    // and an empty archive folder counts as failure.
    return !files.isEmpty();
}

void Esecuzione::copiaGruppo(const QFileInfoList& files, const QString& b, int tipo, bool gemella,
                             const QString& prefisso)
{
    MessaggiSalvataggio& m = messaggiSalvataggio();
    for (const QFileInfo& f : files) {
        // Pre-increment, so the 10th, 20th and later files are shown.
        if (++m_conta % 10 == 0 && m.AggiungiMessaggioMemo)
            m.AggiungiMessaggioMemo(tr(prefisso) + f.fileName());
        copiaFileBackup(b, f, tipo, gemella);
    }
}

void Esecuzione::copiaFileBackup(const QString& b, const QFileInfo& file, int tipo, bool gemella)
{
    if (EstensioneEsclusaBackup(file.fileName(), AccessoriAmmessi(tipo, m_p.SalvaFileAccessori)))
        return;
    const QString destinazione = platform::findExistingPath(sottocartella(b, file.fileName()));
    // The backup copy keeps the source's modification time, so an unchanged file compares equal
    // and is skipped.
    if (m_p.SoloModificatiOk) {
        const QFileInfo copia(destinazione);
        if (copia.exists() && copia.lastModified() >= file.lastModified())
            return;
    }
    bool ok = copia(file.filePath(), destinazione);
    QString estensione;
    // The twin is copied only after the first copy worked, and the file counts once either way.
    if (ok && gemella && estensioneArchivio(file.fileName(), estensione))
        ok = copia(file.filePath(), base::CambiaEstensione(destinazione, estensione));
    if (ok)
        ++m_esito.copiati;
    else
        fallito(file.filePath());
}

bool Esecuzione::copia(const QString& origine, const QString& destinazione)
{
    const QString meta = platform::findExistingPath(destinazione);
    if (QFileInfo(origine).canonicalFilePath() == QFileInfo(meta).canonicalFilePath())
        return true;
    // The kept modification time is what the SoloModificatiOk test relies on.
    return platform::copyWholeFile(origine, meta,
                                   {.keepModificationTime = true, .privateNewFile = true})
        .ok;
}

void Esecuzione::fallito(const QString& percorso)
{
    // Each failure is counted and its path kept for the report.
    ++m_esito.falliti;
    m_esito.nonCopiati.append(percorso);
}

bool Esecuzione::creaSottocartella(const QString& cartella)
{
    if (creaCartellaPrivata(cartella))
        return true;
    // A folder that cannot be made is reported like a file that failed.
    fallito(cartella);
    return false;
}

void Esecuzione::scriviDataBackup(const QString& b)
{
    const QString file = platform::findExistingPath(sottocartella(b, u"0-Data.txt"_s));
    // Permissions are set only on a file this call created.
    const bool nuovo = !QFileInfo::exists(file);
    const QDateTime ora = QDateTime::currentDateTime();
    const QString riga = u" >>> Ultimo salvataggio >>> "_s + ora.toString(u"dd/MM/yyyy HH:mm:ss"_s);
    // A marker that cannot be written is no reason to stop the backup.
    if (platform::writeTextLines(file, {riga}).ok && nuovo)
        QFile::setPermissions(file, kPrivata);
}

void Esecuzione::copiaFotoBackup(const QString& b, int tipo)
{
    // Photos follow the same tipo and setting rule as accessory files.
    if (!AccessoriAmmessi(tipo, m_p.SalvaFotoArchivi))
        return;
    const QString dati = sottocartella(b, u"Dati"_s);
    if (!creaSottocartella(dati))
        return;
    for (int n = 0; n <= 9; ++n) {
        const QString nome = u"d"_s + QString::number(n);
        const QString destinazione = sottocartella(dati, nome);
        // A subfolder that cannot be made skips only that one of d0 to d9.
        if (!creaSottocartella(destinazione))
            continue;
        const QString origine = sottocartella(sottocartella(m_p.cartellaArchivi, u"Dati"_s), nome);
        // tipo 0 keeps accessory extensions out, and photos get no twin copy.
        copiaGruppo(fileDi(origine, {u"F*.jpg"_s}), destinazione, 0, false, u"Copia foto: "_s);
    }
}

void Esecuzione::copiaXmlFattureBackup(const QString& b, int tipo)
{
    const QString xml = sottocartella(b, u"Xml"_s);
    if (!creaSottocartella(xml))
        return;
    const QString prefisso = u"Copia FE: "_s;
    // Without a source folder, the XML folders are still created but stay empty.
    const bool conOrigine = !base::StringaVuota(m_p.cartellaXml);
    auto copiaDa = [&](const QString& nome) {
        const QString destinazione = nome.isEmpty() ? xml : sottocartella(xml, nome);
        if (!nome.isEmpty() && !creaSottocartella(destinazione))
            return;
        if (conOrigine) {
            const QString origine =
                nome.isEmpty() ? m_p.cartellaXml : sottocartella(m_p.cartellaXml, nome);
            copiaGruppo(fileDi(origine, {u"*"_s}), destinazione, tipo, true, prefisso);
        }
    };
    copiaDa(QString());
    // The current working year and the three before it: for 2020, Anno_2017 to Anno_2020.
    for (int anno = m_p.AnnoLavoro - 3; anno <= m_p.AnnoLavoro; ++anno)
        copiaDa(u"Anno_"_s + QString::number(anno));
    // The store's current type follows each historic archive copied, and stays at the last.
    const auto& impostaTipo = serviziDocumenti().ImpostaTipoDocCorrente;
    for (int t : TipiArchivioStorico(m_p.TipoArchivioStorico)) {
        if (impostaTipo)
            impostaTipo(t);
        copiaDa(NomeArchivioStorico(t, m_p.TipoArchivioStorico));
    }
}

void Esecuzione::copiaDocPdfBackup(const QString& b, int tipo)
{
    const QString doc = sottocartella(b, u"DocPdf"_s);
    // The DocPdf folder is made even when no PDF folder is set.
    if (!creaSottocartella(doc) || base::StringaVuota(m_p.cartellaPdf))
        return;
    copiaGruppo(fileDi(m_p.cartellaPdf, {u"*.pdf"_s}), doc, tipo, true, u"Copia PDF: "_s);
}

void Esecuzione::copiaHLBackup(const QString& b)
{
    const QString hl = sottocartella(b, u"HL"_s);
    if (!creaSottocartella(hl))
        return;
    // tipo 0 leaves accessory extensions out of the HL copy.
    copiaGruppo(fileDi(sottocartella(m_p.cartellaArchivi, u"HL"_s), {u"*.hlt"_s}), hl, 0, true,
                u"Copia HL: "_s);
}

void Esecuzione::copiaFileSistemaBackup(const QString& b)
{
    // A file missing from the system folder is skipped and not counted as a failure.
    if (base::StringaVuota(b))
        return;
    for (const QString& nome : {u"brvSys.dat"_s, u"BRVultima.dat"_s, u"CLIENTI_m.Dat"_s,
                                u"FORNITOR_m.Dat"_s, u"ARTICOLI_m.Dat"_s}) {
        const QString origine =
            platform::findExistingPath(sottocartella(m_p.CartellaDatiSys, nome));
        if (!QFileInfo(origine).isFile())
            continue;
        const QString destinazione = sottocartella(b, nome);
        QString estensione;
        bool ok = copia(origine, destinazione);
        if (ok && estensioneArchivio(nome, estensione))
            ok = copia(origine, base::CambiaEstensione(destinazione, estensione));
        if (ok)
            ++m_esito.copiati;
        else
            fallito(origine);
    }
}

void Esecuzione::riportaFalliti(const QString& b, int dal)
{
    // Only this folder's failures are reported, with at most kMostraNomi names.
    const QStringList falliti = m_esito.nonCopiati.mid(dal);
    QString testo = tr(u"Salvataggio incompleto su: "_s) + b + u'\n' + tr(u"File non copiati: "_s) +
                    QString::number(falliti.size());
    for (qsizetype i = 0; i < falliti.size() && i < kMostraNomi; ++i)
        testo += u'\n' + falliti[i];
    if (falliti.size() > kMostraNomi)
        testo += u"\n..."_s;
    base::MostraErrore(testo);
}

}  // namespace

MessaggiSalvataggio& messaggiSalvataggio()
{
    // Every callback may be empty, so each is tested before it is called.
    static const platform::StateReset reset{[] { messaggiSalvataggio() = {}; }};
    static MessaggiSalvataggio m;
    return m;
}

// A copy of the settings, folders and working date, so the run does not read global state while it
// copies.
ParametriSalvataggio parametriSalvataggio()
{
    const base::Impostazioni& imp = base::impostazioni();
    const base::Cartelle& c = base::cartelle();
    const base::Ultima& u = base::ultima();
    const base::StatoDate& d = base::statoDate();
    ParametriSalvataggio p;
    p.SalvataggioOk = imp.SalvataggioOk;
    p.ConfermaSalvataggioOk = imp.ConfermaSalvataggioOk;
    p.SoloModificatiOk = imp.SoloModificatiOk;
    p.SalvaCartellaOk = {imp.SalvaCartella1Ok, imp.SalvaCartella2Ok, imp.SalvaCartella3Ok};
    p.CartellaSalvataggio = {imp.CartellaSalvataggio1, imp.CartellaSalvataggio2,
                             imp.CartellaSalvataggio3};
    p.GiorniSalvataggio = {imp.GiorniSalvataggio1, imp.GiorniSalvataggio2, imp.GiorniSalvataggio3};
    p.UltimoSalvataggio = {u.UltimoSalvataggio1, u.UltimoSalvataggio2, u.UltimoSalvataggio3};
    p.Cartella3Mensile = imp.Cartella3Mensile;
    p.SalvaFileAccessori = imp.SalvaFileAccessori;
    p.SalvaFotoArchivi = imp.SalvaFotoArchivi;
    p.TipoArchivioStorico = imp.TipoArchivioStorico;
    p.CartellaDati = c.CartellaDati;
    p.CartellaDatiSys = c.CartellaDatiSys;
    p.cartellaArchivi = base::CartellaServerEspansa();
    p.cartellaPrimaNota = base::CartellaODati(c.CartellaPrimaNota);
    p.cartellaPdf = base::EspandiCartellaDati(c.CartellaPdfDocumenti);
    p.cartellaXml = base::EspandiCartellaDati(c.CartellaXmlFatture);
    p.GiornoLavoro = d.GiornoLavoro;
    p.MeseLavoro = d.MeseLavoro;
    p.AnnoLavoro = d.AnnoLavoro;
    return p;
}

std::array<QString, 3> CartelleSalvataggio(const ParametriSalvataggio& p)
{
    QString terza = p.CartellaSalvataggio[2];
    // With monthly mode 1, "/backup/" becomes "/backup-" followed by the working month's short
    // name.
    if (p.Cartella3Mensile == 1 && !base::StringaVuota(terza)) {
        if (platform::isPathSeparator(terza.back()))
            terza.chop(1);
        terza += u'-' + base::NomeMeseBreve(p.MeseLavoro);
    }
    return {base::EspandiPercorsoRelativo(p.CartellaSalvataggio[0]),
            base::EspandiPercorsoRelativo(p.CartellaSalvataggio[1]),
            base::EspandiPercorsoRelativo(terza)};
}

// tipo 0 or less never allows, and 1 always does. Otherwise a setting of 0 or less allows, and 2
// allows only tipo 3: tipo 2 with setting 2 gives false, and tipo 3 gives true.
bool AccessoriAmmessi(int tipo, int impostazione)
{
    if (tipo <= 0)
        return false;
    if (tipo == 1)
        return true;
    return impostazione <= 0 || (impostazione == 2 && tipo == 3);
}

bool EstensioneEsclusaBackup(const QString& nome, bool accessori)
{
    const QString e = base::Maiuscolo(base::TogliSpazi(base::EstensioneFile(nome)));
    // No extension, or one longer than three letters, is never backed up.
    if (e.size() < 2 || e.size() > 3)
        return true;
    for (const QString& mai : {u"EXE"_s, u"HLP"_s, u"RTF"_s, u"INF"_s, u"DB"_s, u"CAP"_s}) {
        if (e == mai)
            return true;
    }
    // SV, SK and SR count as accessory only when followed by a digit: "SV5" does, "SVX" does not.
    const bool accessorio =
        e == u"PDF"_s || e == u"PDP"_s || e == u"ETC"_s || e == u"TAD"_s || e == u"SAV"_s ||
        e == u"OLD"_s ||
        (e.size() == 3 &&
         (e.startsWith(u"SV"_s) || e.startsWith(u"SK"_s) || e.startsWith(u"SR"_s)) &&
         e[2] >= u'0' && e[2] <= u'9');
    return accessorio && !accessori;
}

QString NomeArchivioStorico(int tipoDocumento, int TipoArchivioStorico)
{
    // A name from the document service, when one is set, takes precedence over the fixed names
    // below.
    if (const auto& nome = serviziDocumenti().NomeArchivioStorico)
        return nome(tipoDocumento, TipoArchivioStorico);
    if (TipoArchivioStorico == 0 || tipoDocumento < 1 ||
        (tipoDocumento == 30 && TipoArchivioStorico != 1))
        return u"Archivio Storico"_s;
    // Types up to 4 and 30 are sales: tipo 30 with mode 1 gives "Archivio Storico Vendite".
    const bool vendita = tipoDocumento <= 4 || tipoDocumento == 30;
    if (TipoArchivioStorico == 1)
        return vendita ? u"Archivio Storico Vendite"_s : u"Archivio Storico Acquisti"_s;
    // The archive names of the document types while the store has none configured.
    static const std::array<QString, 7> nomi{
        u"Fatture Emesse"_s,      u"DdT di Vendita"_s,  u"Ordini Clienti"_s,  u"Preventivi"_s,
        u"Fatture di Acquisto"_s, u"DdT di Acquisto"_s, u"Ordini Fornitori"_s};
    if (tipoDocumento > 7)
        return u"Archivio Storico"_s;
    // tipo 2 in mode 2 gives "Archivio Storico DdT di Vendita".
    return u"Archivio Storico "_s + nomi[std::size_t(tipoDocumento - 1)];
}

std::vector<int> TipiArchivioStorico(int TipoArchivioStorico)
{
    if (TipoArchivioStorico == 0)
        return {1};
    if (TipoArchivioStorico == 1)
        return {1, 5};
    // The seven types in sales and purchase pairs; mode 1 needs only the first of each side.
    return {1, 5, 2, 6, 3, 7, 4};
}

EsitoSalvataggio EseguiSalvataggio(const ParametriSalvataggio& p, bool forzato)
{
    EsitoSalvataggio esito;
    // Starts from the old dates, so an early return leaves them all unchanged.
    esito.UltimoSalvataggio = p.UltimoSalvataggio;
    if (!p.SalvataggioOk)
        return esito;
    const QString blocco = platform::findExistingPath(base::ConBarraFinale(p.CartellaDati) +
                                                      u"NoSalvataggioPeriodico.txt"_s);
    // The block file stops only unforced runs.
    if (!forzato && !base::StringaVuota(p.CartellaDati) && QFileInfo::exists(blocco))
        return esito;

    const int oggi = base::ChiaveData(p.GiornoLavoro, p.MeseLavoro, p.AnnoLavoro);
    const std::array<QString, 3> f = CartelleSalvataggio(p);
    std::array<int, 3> dovuti{};
    for (std::size_t k = 0; k < 3; ++k) {
        // Due when the days past the interval reach 0: keys 10 apart with a 7-day interval give 3.
        // -10 marks a folder that is off or has no path.
        dovuti[k] = p.SalvaCartellaOk[k] && !base::StringaVuota(f[k])
                        ? oggi - p.UltimoSalvataggio[k] - p.GiorniSalvataggio[k]
                        : -10;
    }

    Esecuzione run(p, esito);
    // Order is third, second, first; tipo 2 for the first two and 3 for the first.
    if (run.continua && dovuti[2] >= 0)
        run.cartella(2, f[2], 2);
    if (run.continua && dovuti[1] >= 0)
        run.cartella(1, f[1], 2);
    // Folder one also runs on every unforced call when its interval is 0, even after another
    // folder was saved.
    if ((run.continua && dovuti[0] >= 0) ||
        (!forzato && p.SalvaCartellaOk[0] && p.GiorniSalvataggio[0] == 0))
        run.cartella(0, f[0], 3);

    if (messaggiSalvataggio().ChiudiMessaggiMemo)
        messaggiSalvataggio().ChiudiMessaggiMemo();
    return esito;
}

void SalvataggioPeriodico(bool forzato)
{
    const EsitoSalvataggio esito = EseguiSalvataggio(parametriSalvataggio(), forzato);
    base::Ultima& u = base::ultima();
    // Only the dates are written back; copy counts and failures go no further.
    u.UltimoSalvataggio1 = esito.UltimoSalvataggio[0];
    u.UltimoSalvataggio2 = esito.UltimoSalvataggio[1];
    u.UltimoSalvataggio3 = esito.UltimoSalvataggio[2];
}

}  // namespace shell
