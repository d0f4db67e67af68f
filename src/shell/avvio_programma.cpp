/*
 * Holds the main window's run state and service hooks, builds its captions and status-bar texts,
 * derives the support and update addresses from the settings, and runs the update, remote-support,
 * log and folder commands. StatoProgramma and ServiziPrincipale are function-local statics, and
 * each registers a platform::StateReset that assigns it a default-constructed value. The wrappers
 * call a ServiziPrincipale hook only when it is set; an empty hook makes them return a fallback or
 * do nothing. The daily-backup checks compare a time of day with the hour and minute held in the
 * settings.
 */
#include "shell/avvio_programma.h"

#include "base/aggiornamento.h"
#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/date.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/multiutente.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "shell/accessi.h"
#include "shell/dati_sistema.h"

#include <QFileInfo>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

namespace {

// Addresses are the installation's settings: none is built in, so nothing ever reaches a
// stranger's site.
QString indirizzo(const QString& valore)
{
    return valore.trimmed();
}

QString conBarra(const QString& indirizzo)
{
    // An empty address stays empty rather than becoming "/", so callers can still test isEmpty on
    // the result.
    return indirizzo.isEmpty() || indirizzo.endsWith(u'/') ? indirizzo : indirizzo + u'/';
}

QTime inizioSalvataggioGiornaliero()
{
    const base::Impostazioni& imp = base::impostazioni();
    const QTime t(imp.OraSalvataggio, imp.MinutiSalvataggio, 0);
    // An out-of-range hour or minute in the settings makes an invalid QTime, so midnight is used
    // instead.
    return t.isValid() ? t : QTime(0, 0, 0);
}

}  // namespace

QString NomeProgramma()
{
    return base::NomeProgramma();
}

QString VersioneProgramma()
{
    return base::VersioneProgramma();
}

StatoProgramma& statoProgramma()
{
    // The first call registers a reset that assigns a default StatoProgramma, which brings every
    // field back to its initializer.
    static const platform::StateReset reset{[] { statoProgramma() = {}; }};
    static StatoProgramma s;
    return s;
}

QTime oraCorrente()
{
    const StatoProgramma& s = statoProgramma();
    return s.ora ? s.ora() : QTime::currentTime();
}

ServiziPrincipale& serviziPrincipale()
{
    // The reset empties every hook, so each subsystem must install its entries again after it
    // runs.
    static const platform::StateReset reset{[] { serviziPrincipale() = {}; }};
    static ServiziPrincipale s;
    return s;
}

QString IndirizzoSitoProduttore()
{
    return indirizzo(base::impostazioni().sitoAssistenza);
}

QString IndirizzoPaginaAggiornamenti()
{
    return indirizzo(base::impostazioni().indirizzoAggiornamenti);
}

QString IndirizzoVideoGuide()
{
    const QString sito = IndirizzoSitoProduttore();
    // Without a support site there is no tutorial address; a site with or without a trailing slash
    // gives the same address.
    return sito.isEmpty() ? QString() : conBarra(sito) + u"video.html"_s;
}

QString IndirizzoEmailAssistenza()
{
    return indirizzo(base::impostazioni().emailAssistenza);
}

QString IndirizzoServerAggiornamenti()
{
    return conBarra(IndirizzoPaginaAggiornamenti());
}

QString CartellaAttesaAggiornamento()
{
    // The folder comes from a preprocessor macro read as UTF-8, not from where the executable
    // runs.
    return QString::fromUtf8(VVO_CARTELLA_INSTALLAZIONE);
}

QString DataProgramma()
{
    return base::DataFileTesto(base::executableFile());
}

QString TitoloPrincipale()
{
    const base::Impostazioni& imp = base::impostazioni();
    QString t = NomeProgramma() + u' ' + VersioneProgramma() + u" - Varidiro Veziz Orur"_s;
    // The user part is added only in multi-user mode: the workstation number, '-', the number of
    // workstations, a space and the workstation name.
    if (imp.MultiutenteOk) {
        t += u" - Utente "_s + base::InteroInTestoOVuoto(imp.NumPostazione) + u'-' +
             base::InteroInTestoOVuoto(base::statoMultiutente().MaxUtenti) + u' ' +
             imp.NomePostazione;
    }
    return t;
}

QString DataProgrammaConSuffisso()
{
    QString t = DataProgramma();
    if (base::EsisteVersStore())
        t += u" App"_s;
    return t;
}

QString TestoVersioneBarraStato()
{
    const QString modo = base::impostazioni().MultiutenteOk
                             ? u"Multiutente "_s +
                                   base::InteroInTestoOVuoto(base::statoMultiutente().MaxUtenti) +
                                   u" utenti"_s
                             : u"Monoutente"_s;
    return u" Versione: "_s + modo + u" del "_s + DataProgrammaConSuffisso();
}

QString TestoOrigineBarraStato()
{
    return u" Origine: "_s + base::cartelle().CartellaProgramma;
}

QString TestoLavoroBarraStato()
{
    return u" Lavoro: "_s + base::cartelle().CartellaPrimaNota;
}

bool SalvataggioGiornalieroDaArmare(const QTime& ora)
{
    // Arming holds only up to and including the backup time: with a 12:30 setting, 12:30:00 arms
    // and 12:31 does not.
    return base::impostazioni().SalvaGiornoOk && ora <= inizioSalvataggioGiornaliero();
}

bool SalvataggioGiornalieroDovuto(const QTime& ora)
{
    // Both checks include the backup time itself, so at exactly that time the backup can be armed
    // and also be due; it also needs the armed flag.
    return base::impostazioni().SalvaGiornoOk && statoProgramma().SalvataggioGiornoArmatoOk &&
           ora >= inizioSalvataggioGiornaliero();
}

void MesiPrima(int n, int& mese, int& anno)
{
    // The year drops each time a step lands on month 12, so stepping back past January also steps
    // back one year.
    for (int i = 0; i < n; ++i) {
        mese = base::MesePrecedente(mese);
        if (mese == 12)
            --anno;
    }
}

TestiMesi CalcolaTestiMesi(int mese, int anno)
{
    TestiMesi t;
    // The button caption keeps at most the first 7 characters of the month name.
    const auto testi = [](int m, QString& voce, QString& suggerimento, QString& pulsante) {
        const QString nome = base::NomeMese(m);
        voce = u"P.N. di "_s + nome;
        suggerimento = u"Visualizza la scheda di Prima Nota del mese di "_s + nome;
        pulsante = nome.left(7);
    };
    testi(mese, t.meseAttuale, t.suggerimentoAttuale, t.pulsanteAttuale);
    // mese and anno are local copies, so each MesiPrima call moves them one month further back.
    MesiPrima(1, mese, anno);
    testi(mese, t.mesePrecedente, t.suggerimentoPrecedente, t.pulsantePrecedente);
    // mesiPrima[0] is two months before the given month and mesiPrima[11] thirteen months before,
    // each with its own year.
    for (QString& voce : t.mesiPrima) {
        MesiPrima(1, mese, anno);
        voce = base::NomeMese(mese) + u' ' + QString::number(anno);
    }
    return t;
}

QStringList VociSelettoreConti(const QStringList& descrizioni)
{
    QStringList voci;
    for (const QString& d : descrizioni) {
        if (!base::StringaVuota(d))
            voci.append(d);
    }
    // std::sort is not stable, so descriptions that differ only in case may come out in either
    // order.
    std::sort(voci.begin(), voci.end(), [](const QString& a, const QString& b) {
        return QString::compare(a, b, Qt::CaseInsensitive) < 0;
    });
    return voci;
}

QString NomeFileLogProgramma()
{
    constexpr int kLogCassa = 5;
    return base::PercorsoLogModulo(kLogCassa);
}

QString TitoloStorico(const QString& voce)
{
    QString senza = voce;
    // Every '&' is removed: "&Log" gives Storico "Log".
    senza.remove(u'&');
    return u"Storico \""_s + senza + u'"';
}

QString NomeFileAggiornamento()
{
    return u"aggiornamento_"_s + base::SoloCaratteriNome(NomeProgramma() + VersioneProgramma()) +
           base::SuffissoEseguibileAggiornamento();
}

QString IndirizzoAggiornamento()
{
    // With no update address the server part is empty, so this gives only the file name;
    // AggiornamentoOnline tests the address first.
    return IndirizzoServerAggiornamenti() + NomeFileAggiornamento();
}

QString ScegliFileStd(const QString& titolo, const QString& nome, const QString& cartella,
                      const QString& estensione, const QString& filtro, bool salva)
{
    const auto& f = serviziPrincipale().ScegliFileStd;
    // A missing chooser gives the same empty result as a cancelled one.
    return f ? f(titolo, nome, cartella, estensione, filtro, salva) : QString();
}

QString ScegliCartella(const QString& cartella, const QString& titolo)
{
    const auto& f = serviziDatiSistema().ScegliCartella;
    return f ? f(cartella, titolo) : cartella;
}

void apriIndirizzo(const QString& indirizzo)
{
    const ServiziPrincipale& s = serviziPrincipale();
    // Blank or whitespace-only addresses are ignored, but a non-blank one is passed on untrimmed.
    if (s.apriIndirizzo && !indirizzo.trimmed().isEmpty())
        s.apriIndirizzo(indirizzo);
}

void EsploraCartella(const QString& cartella)
{
    // Expanded before the blank test, then turned into a file address so the address hook opens it
    // as a local folder.
    const QString percorso = base::EspandiCartellaDati(cartella);
    if (base::TogliSpazi(percorso).isEmpty())
        return;
    apriIndirizzo(QUrl::fromLocalFile(percorso).toString());
}

void ApriVideoGuide()
{
    apriIndirizzo(IndirizzoVideoGuide());
}

void ApriLogProgramma(const QString& voce)
{
    const ServiziPrincipale& servizi = serviziPrincipale();
    // Without a viewer nothing happens, and the administrator is not asked.
    if (!servizi.VisualizzaLog)
        return;
    StatoProgramma& s = statoProgramma();
    // The gate is asked once per run: a pass sets the flag until the state is reset, and a failed
    // check leaves it clear so the next call asks again.
    if (!s.logProgrammaAmmessoOk) {
        if (!SoloAmministratore())
            return;
        s.logProgrammaAmmessoOk = true;
    }
    // The lines of this run wait in memory until written.
    base::ScriviLogModuliPendenti();
    servizi.VisualizzaLog(NomeFileLogProgramma(), TitoloStorico(voce));
}

bool AggiornamentoOnline()
{
    if (IndirizzoPaginaAggiornamenti().isEmpty()) {
        base::AvvisoTr(MotivoAggiornamentoNonDisponibile());
        return false;
    }
    // The store edition only opens the updates page and never closes the program.
    if (base::EsisteVersStore()) {
        apriIndirizzo(IndirizzoPaginaAggiornamenti());
        return false;
    }
    // A failed write of the last-use state is only reported; the update still goes ahead.
    if (!base::ScriviUltima())
        base::ErroreTr(u"Nel salvataggio dati"_s);
    const bool risposta =
        base::DomandaTr(u"Chiudo il programma per poter effettuare gli aggiornamenti"_s);
    const QString indirizzo = IndirizzoAggiornamento();
    // The updater receives the user's answer; whenever it reports failure the download address is
    // opened instead, whatever the answer was.
    if (!base::AggiornaProgramma(risposta, CartellaAttesaAggiornamento(), indirizzo,
                                 NomeFileAggiornamento()))
        apriIndirizzo(indirizzo);
    if (!risposta)
        return false;
    // Closing for the update turns the backups off for this exit and makes later questions answer
    // themselves.
    base::impostazioni().SalvataggioOk = false;
    base::statoMessaggi().RispostaAutomaticaOk = true;
    return true;
}

QString MotivoAggiornamentoNonDisponibile()
{
    return u"Nessun indirizzo per gli aggiornamenti: impostarlo in Utilità > Dati Sistema, "
           u"pagina Personalizza, \"Indirizzo degli aggiornamenti\""_s;
}

void ApriTeleassistenza()
{
    if (base::EsisteVersStore()) {
        if (IndirizzoSitoProduttore().isEmpty())
            base::AvvisoTr(MotivoTeleassistenzaNonDisponibile());
        else
            apriIndirizzo(IndirizzoSitoProduttore());
        return;
    }
    const QFileInfo programma(base::PercorsoTeleassistenza());
    // A local program that is executable runs with its own folder as the working folder, and its
    // result is ignored; any other file opens through the desktop as a file address.
    if (programma.isFile()) {
        if (programma.isExecutable())
            (void)base::EseguiProgramma(programma.filePath(), {}, programma.path());
        else
            apriIndirizzo(QUrl::fromLocalFile(programma.filePath()).toString());
        return;
    }
    const QString pagina = indirizzo(base::impostazioni().indirizzoTeleassistenza);
    // A download page only: the setting never starts a program or opens a local file.
    const QString schema = QUrl(pagina).scheme().toLower();
    if (schema != u"http"_s && schema != u"https"_s)
        base::AvvisoTr(MotivoTeleassistenzaNonDisponibile());
    else
        apriIndirizzo(pagina);
}

QString MotivoTeleassistenzaNonDisponibile()
{
    return u"Nessun programma di teleassistenza nella cartella "_s +
           platform::toInternalPath(QFileInfo(base::PercorsoTeleassistenza()).path()) +
           u" e nessuna pagina da cui scaricarlo: impostarla in Utilità > Dati Sistema, "
           u"pagina Personalizza, \"Pagina della teleassistenza\""_s;
}

QString FileAggiornamenti()
{
    const QString nome = u"brvAggior.rtf"_s;
    // The help folder is checked without regard to case; the program folder is the fallback
    // without a check, and findExistingPath resolves the final path.
    QString file = base::PercorsoHelpP(nome);
    if (!platform::existsNoCase(file))
        file = base::PercorsoProgramma(nome);
    return platform::findExistingPath(file);
}

}  // namespace shell
