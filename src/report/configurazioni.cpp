/*
 * Runs the named-configuration chooser and keeps its state. ScegliConfigurazioneFile stores the
 * kind, folder, prefix, linked extensions and allowed actions in the module state, shows the
 * window installed through finestraConfigurazioni, then reads back the outcome and name the window
 * left there. ElencoConfigurazioni, FileConfigurazione, CancellaConfigurazione and AggiornaComandi
 * read that same state, so they follow the folder, kind and prefix the chooser last set. A
 * successful choice puts the full path in the file-choice state's FileScelto. The arScNfil helpers
 * and the document defaults store and read one line of text in a file picked this way.
 */
#include "report/configurazioni.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/log_io.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "platform/text_file.h"
#include "report/scelta_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace report {

StatoConfigurazioni& statoConfigurazioni()
{
    // The reset registered on first use assigns a default-constructed state, so every field
    // returns to the value given in its declaration.
    static const platform::StateReset reset{[] { statoConfigurazioni() = {}; }};
    static StatoConfigurazioni s;
    return s;
}

std::function<void(const RichiestaConfigurazioni&)>& finestraConfigurazioni()
{
    // After a reset no window is installed, and the chooser then finds outcome 0 and returns
    // false.
    static const platform::StateReset reset{[] { finestraConfigurazioni() = nullptr; }};
    static std::function<void(const RichiestaConfigurazioni&)> f;
    return f;
}

QString NomeVisualizzato(const QString& nome, bool maiuscoleIniziali)
{
    if (nome.isEmpty())
        return {};
    const QString base = base::NomeBaseFile(nome);
    return maiuscoleIniziali ? base::MaiuscoleIniziali(base) : base;
}

QStringList ElencoConfigurazioni(const QString& cerca, bool maiuscoleIniziali)
{
    const StatoConfigurazioni& s = statoConfigurazioni();
    const QString testo = base::Maiuscolo(cerca);
    QStringList nomi;
    const QDir dir(platform::findExistingPath(s.CartellaConfigurazioni));
    // Hidden and system files are listed too; the loop then keeps only names matching the kind and
    // the prefix without case, and containing the search text once both sides are upper-cased.
    const QStringList files =
        dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::NoSort);
    for (const QString& f : files) {
        if (base::EstensioneFile(f).compare(s.TipoConfigurazione, Qt::CaseInsensitive) != 0)
            continue;
        if (!f.startsWith(s.PrefissoConfigurazioni, Qt::CaseInsensitive))
            continue;
        if (!testo.isEmpty() && !base::Maiuscolo(f).contains(testo))
            continue;
        nomi.append(NomeVisualizzato(f, maiuscoleIniziali));
    }
    // The stable sort leaves names that differ only in case in the order the folder listing gave
    // them.
    std::stable_sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomi;
}

QString FileConfigurazione(const QString& nome)
{
    const StatoConfigurazioni& s = statoConfigurazioni();
    return platform::findExistingPath(base::ConBarraFinale(s.CartellaConfigurazioni) + nome + u'.' +
                                      s.TipoConfigurazione);
}

void CancellaConfigurazione(const QString& nome)
{
    // A blank name would resolve to a file made only of the folder and the extension, so nothing
    // is deleted.
    if (base::StringaVuota(nome))
        return;
    const StatoConfigurazioni& s = statoConfigurazioni();
    const QString file = FileConfigurazione(nome);
    const QString cartella = base::ConBarraFinale(s.CartellaConfigurazioni);
    // The linked files take the base name of the resolved file, so they follow its spelling rather
    // than the listed name's case.
    const QString baseNome = base::NomeBaseFile(file);
    base::CancellaFile(file);
    // Empty entries and entries blank after trimming are skipped: "ini| |dat" deletes base.ini and
    // base.dat besides the configuration itself.
    const QStringList estensioni = s.EstensioniCollegate.split(u'|', Qt::SkipEmptyParts);
    for (const QString& e : estensioni) {
        const QString est = base::TogliSpazi(e);
        if (!est.isEmpty())
            base::CancellaFile(cartella + baseNome + u'.' + est);
    }
}

int CancellaConfigurazioniScelte(const QStringList& nomi, int indice, bool chiediConferma,
                                 bool cancellaPrecedenti)
{
    // An index outside the list deletes nothing and returns -1, the same as a refusal.
    if (indice < 0 || indice >= nomi.size())
        return -1;
    if (chiediConferma &&
        !base::DomandaTrPiu(u"Confermi cancellazione"_s, u" \""_s + nomi[indice] + u'"'))
        return -1;
    // The second question counts indice + 1 names: with indice 2 it asks about the first 3
    // elements and then deletes entries 2, 1 and 0, so the selection goes back to 0.
    if (cancellaPrecedenti) {
        if (!base::DomandaTrPiuTr(u"Confermi la cancellazione dei primi "_s,
                                  QString::number(indice + 1), u" elementi"_s))
            return -1;
        for (int i = indice; i >= 0; --i)
            CancellaConfigurazione(nomi[i]);
        return 0;
    }
    CancellaConfigurazione(nomi[indice]);
    // The index is kept, so once the list is refilled without the deleted name it points at the
    // entry that followed it.
    return indice;
}

ComandiConfigurazioni AggiornaComandi(const QString& nome, int selezionato,
                                      bool chiediConfermaSpuntato, bool cancellaPrecedentiSpuntato)
{
    const StatoConfigurazioni& s = statoConfigurazioni();
    ComandiConfigurazioni c;
    // In save mode confirming needs a typed name; in select mode it needs a selected entry.
    c.conferma = s.SalvataggioConfigurazioneOk ? base::StringaPiena(nome) : selezionato >= 0;
    c.cancella = s.CancellazioneConfigurazioneOk && selezionato >= 0;
    c.chiediConferma = c.cancella;
    // Deleting the preceding entries is offered only without per-deletion confirmation and for an
    // entry below the first, since index 0 has nothing before it.
    c.cancellaPrecedenti = c.cancella && !chiediConfermaSpuntato && selezionato > 0;
    c.suggerimentoCancella =
        c.cancellaPrecedenti && cancellaPrecedentiSpuntato
            ? u"Cancella la riga evidenziata e tutte le righe che la precedono nella lista"_s
            : u"Cancella la riga evidenziata"_s;
    return c;
}

int AltezzaConfigurazioni(int nomi, int altezzaVoce, int altezzaGruppoNome, int altezzaPannello,
                          int altezzaPrincipale, int altezzaSchermo)
{
    // For example, 10 names, item height 15, name group 40 and panel 50 give 12 × 16 + 40 + 50 +
    // 42 = 324.
    const int h = (nomi + 2) * (altezzaVoce + 1) + altezzaGruppoNome + altezzaPannello + 42;
    if (base::impostazioni().AperturaFinestre == 1 && altezzaPrincipale >= 480)
        return std::min(h, altezzaPrincipale - 6);
    // The screen limit is rounded to the nearest integer: a 768 screen gives 691.
    return std::min(h, int(std::nearbyint(altezzaSchermo * 0.9)));
}

bool ScegliConfigurazioneFile(const QString& titolo, const QString& pulsanteConferma,
                              const QString& nomeProposto, const QString& cartella,
                              const QString& tipo, const QString& filtro, const QString& prefisso,
                              const QString& estensioni, bool salva, bool pulsanteStandard,
                              bool cancella)
{
    StatoConfigurazioni& s = statoConfigurazioni();
    StatoSceltaFile& f = statoSceltaFile();
    // Everything the window and the listing functions read is set before the window is shown, and
    // FileScelto, the outcome and the name are cleared, so a cancelled or missing window leaves
    // nothing from an earlier call.
    s.CancellazioneConfigurazioneOk = cancella;
    s.SalvataggioConfigurazioneOk = salva;
    s.TipoConfigurazione = tipo;
    s.EstensioniCollegate = estensioni;
    f.FileScelto.clear();
    s.EsitoConfigurazioni = 0;
    s.nomeScelto.clear();
    // The last name is kept only when the same kind is asked again.
    if (tipo != s.UltimoTipoConfigurazione)
        s.UltimoNomeConfigurazione.clear();
    // A blank folder means the user data folder; the expanded folder gets a trailing separator so
    // names can be appended to it directly.
    const QString c = base::StringaVuota(cartella) ? base::CartellaDatiUtente() : cartella;
    s.CartellaConfigurazioni = base::ConBarraFinale(base::EspandiCartellaDati(c));
    s.PrefissoConfigurazioni = base::TogliSpazi(prefisso);

    // Without an installed window the outcome stays 0 and the chooser returns false.
    if (const auto& mostra = finestraConfigurazioni())
        mostra({titolo, pulsanteConferma, nomeProposto, pulsanteStandard});

    if (s.EsitoConfigurazioni == 1) {
        if (base::StringaVuota(s.nomeScelto))
            return false;
        const bool maiuscole = base::ultima().NomiInizialiMaiuscoleOk;
        QString nome;
        QString file;
        if (salva) {
            // The display form drops a typed folder and extension before the name is cleaned;
            // the question then names the file that will be replaced.
            nome = NomeVisualizzato(
                base::SoloCaratteriNome(NomeVisualizzato(s.nomeScelto, maiuscole)), maiuscole);
            if (base::StringaVuota(nome))
                return false;
            file = FileConfigurazione(nome);
            // Refusing the overwrite returns false before the last name and kind are updated.
            if (QFileInfo::exists(file) &&
                !base::DomandaTrPiu(u"Confermi riscrittura"_s, u'"' + nome + u'"'))
                return false;
        } else {
            // A listed name stands for an existing file, whatever characters it holds.
            nome = base::TogliSpazi(s.nomeScelto);
            file = FileConfigurazione(nome);
        }
        // Only a confirmed choice updates the last name and kind, which the next call of the same
        // kind keeps.
        s.UltimoNomeConfigurazione = nome;
        f.FileScelto = file;
        s.UltimoTipoConfigurazione = tipo;
        return true;
    }
    // Outcome 2 opens the standard file dialog only in select mode; without a dialog, or when it
    // returns empty, the result is false, and in save mode outcome 2 falls through to false.
    if (s.EsitoConfigurazioni == 2 && !salva) {
        const auto& dialogo = serviziFile().dialogoFile;
        const QString scelto = dialogo
                                   ? dialogo({titolo, nomeProposto, base::CartellaODati(cartella),
                                              FiltroOEstensione(filtro, tipo), false})
                                   : QString();
        f.FileScelto = scelto;
        return !scelto.isEmpty();
    }
    return false;
}

QString ScegliConfigurazione(const QString& titolo, const QString& nomeProposto,
                             const QString& cartella, const QString& tipo, const QString& filtro,
                             const QString& prefisso, const QString& estensioni, bool salva,
                             bool pulsanteStandard, bool cancella)
{
    // An empty confirm caption lets the window use its default.
    if (!ScegliConfigurazioneFile(titolo, QString(), nomeProposto, cartella, tipo, filtro, prefisso,
                                  estensioni, salva, pulsanteStandard, cancella))
        return {};
    return statoSceltaFile().FileScelto;
}

namespace arScNfil {

void SalvaIn(const QString& file, const QString& testo)
{
    if (base::StringaVuota(file))
        return;
    // The text cleaned by TestoPulito becomes the file's only line; a failed write is passed to
    // the write check with its own code, and that check's result is discarded.
    const platform::Result r =
        platform::writeTextLines(platform::toInternalPath(file), {base::TestoPulito(testo)});
    if (!r)
        (void)base::ControllaIOScrittura(u"SalvaIn"_s, 31);
}

QString CaricaDa(const QString& file)
{
    if (base::StringaVuota(file))
        return {};
    QFile f(platform::findExistingPath(platform::toInternalPath(file)));
    const int code = base::openWithIoCode(f, QIODevice::ReadOnly);
    // A file that cannot be opened gives an empty result after the read check has handled the
    // error code.
    if (!base::ControllaIOLettura(u"CaricaDa >>> "_s + file, code))
        return {};
    // The content is split into lines as CP1252 text; only the first line is returned, and an
    // empty file gives an empty string.
    const QStringList righe = platform::splitCp1252Lines(f.readAll());
    return righe.isEmpty() ? QString() : righe.first();
}

}  // namespace arScNfil

void SalvaDefaultDoc(const QString& testo)
{
    // Save mode with deletion allowed and no standard-dialog button; a cancelled choice gives an
    // empty path, which SalvaIn ignores.
    const QString file =
        ScegliConfigurazione(QString(), QString(), base::cartelle().CartellaPrimaNota, u"~28"_s,
                             QString(), QString(), QString(), true, false, true);
    arScNfil::SalvaIn(file, testo);
}

QString LeggiDefaultDoc()
{
    // Select mode with the same kind and folder; a cancelled choice gives an empty path, for which
    // CaricaDa returns an empty string.
    const QString file =
        ScegliConfigurazione(QString(), QString(), base::cartelle().CartellaPrimaNota, u"~28"_s,
                             QString(), QString(), QString(), false, false, true);
    return arScNfil::CaricaDa(file);
}

}  // namespace report
