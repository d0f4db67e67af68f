/*
 * Runs the program's file and folder choices through callbacks kept in serviziFile(), and leaves a
 * chosen file in statoSceltaFile().FileScelto. Each chooser that fills FileScelto clears it first,
 * so a cancel never leaves an old name there. With a callback unset, a choice behaves as cancelled
 * and nothing opens. Quick repeated cancels of the standard dialog offer to switch mode, saved
 * through base::updateUltima. The same state remembers the last PDF folder and the file
 * MostraFileCreato reports; the rest turns destinations into URLs and builds the folders of
 * archived documents.
 */
#include "report/scelta_file.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/testo.h"
#include "base/traduzione.h"
#include "base/ultima.h"
#include "platform/paths.h"
#include "platform/state_reset.h"
#include "report/configurazioni.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace report {

StatoSceltaFile& statoSceltaFile()
{
    // Built on first use. The StateReset puts it back to a default-constructed value, and its
    // lambda reaches the same object through the accessor.
    static const platform::StateReset reset{[] { statoSceltaFile() = {}; }};
    static StatoSceltaFile s;
    return s;
}

ServiziFile& serviziFile()
{
    static const platform::StateReset reset{[] { serviziFile() = {}; }};
    static ServiziFile s;
    return s;
}

namespace {

QString chiediFile(const RichiestaFile& r)
{
    const auto& dialogo = serviziFile().dialogoFile;
    // An unset dialogoFile returns an empty name, which every caller reads as a cancel.
    return dialogo ? dialogo(r) : QString();
}

bool estensioneDaForzare(const QString& estensione)
{
    // A blank estensione, or one that trims to "*", leaves the chosen name as it is; "pdf", for
    // example, is forced onto it.
    return base::StringaPiena(estensione) && base::TogliSpazi(estensione) != u"*"_s;
}

}  // namespace

QString FiltroOEstensione(const QString& filtro, const QString& estensione)
{
    if (!filtro.isEmpty())
        return filtro;
    // An empty filtro becomes one entry for the extension: "rtf" gives "File  |*.rtf", whose
    // description FiltroDialogo trims.
    return u"File  |*."_s + estensione;
}

QString FiltroDialogo(const QString& filtro)
{
    const QStringList parti = filtro.split(u'|');
    QStringList voci;
    // The filter alternates description and patterns, and a last description without patterns is
    // dropped. For example, "Lettere (*.rtf)|*.rtf|Tutti|*.*" gives "Lettere (*.rtf);;Tutti (*)".
    for (qsizetype i = 0; i + 1 < parti.size(); i += 2) {
        QStringList modelli = parti[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString& m : modelli)
            m = base::TogliSpazi(m);
        // Taken before the *.* rewrite, so a description naming the patterns as written is still
        // recognised; *.* then becomes *, since *.* needs a dot in the name.
        const QString scritti = u'(' + modelli.join(u' ') + u')';
        for (QString& m : modelli) {
            if (m == u"*.*"_s)
                m = u"*"_s;
        }
        QString descrizione = base::TogliSpazi(parti[i]);
        const QString modelliTesto = u'(' + modelli.join(u' ') + u')';
        // A description that already names its patterns ("Lettere (*.rtf)") is shown once,
        // with the patterns as they match here.
        if (descrizione.endsWith(scritti))
            descrizione = descrizione.chopped(scritti.size()) + modelliTesto;
        voci.append(descrizione.endsWith(modelliTesto) ? descrizione
                                                       : descrizione + u' ' + modelliTesto);
    }
    return voci.join(u";;"_s);
}

bool FinestraFile(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                  const QString& cartella, const QString& estensione, const QString& filtro,
                  const QString& prefisso, const QString& estensioni, bool salva, bool cancella,
                  bool standard)
{
    StatoSceltaFile& s = statoSceltaFile();
    s.FileScelto.clear();
    // The other mode gets every argument, prefisso and estensioni included, which the standard
    // path does not use; this function counts no cancel on that path.
    if (!standard)
        return ScegliConfigurazioneFile(titolo, pulsante, nomeProposto, cartella, estensione,
                                        filtro, prefisso, estensioni, salva, true, cancella);

    const QString scelto = chiediFile({titolo, nomeProposto, base::CartellaODati(cartella),
                                       FiltroOEstensione(filtro, estensione), salva});
    if (scelto.isEmpty()) {
        ProponiAltraModalitaFile();
        return false;
    }
    s.FileScelto =
        estensioneDaForzare(estensione) ? base::CambiaEstensione(scelto, estensione) : scelto;
    // A refusal of the other mode lasts for the run: only a count in progress starts over.
    if (s.contatoreAnnulla > 0)
        s.contatoreAnnulla = 0;
    return true;
}

bool ScegliFile(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                const QString& cartella, const QString& estensione, const QString& filtro,
                const QString& prefisso, const QString& estensioni, bool salva, bool cancella)
{
    // The mode comes from the saved DialoghiFileStdOk, which ProponiAltraModalitaFile can switch
    // off; ScegliFileStd below always takes the standard path.
    return FinestraFile(titolo, pulsante, nomeProposto, cartella, estensione, filtro, prefisso,
                        estensioni, salva, cancella, base::ultima().DialoghiFileStdOk);
}

bool ScegliFileStd(const QString& titolo, const QString& pulsante, const QString& nomeProposto,
                   const QString& cartella, const QString& estensione, const QString& filtro,
                   const QString& prefisso, const QString& estensioni, bool salva, bool cancella)
{
    return FinestraFile(titolo, pulsante, nomeProposto, cartella, estensione, filtro, prefisso,
                        estensioni, salva, cancella, true);
}

bool ScegliFileApri(const QString& titolo, const QString& nomeProposto, const QString& cartella,
                    const QString& estensione, const QString& filtro)
{
    StatoSceltaFile& s = statoSceltaFile();
    s.FileScelto.clear();
    // Always an open dialog, and unlike FinestraFile a cancel here does not count toward offering
    // the other mode.
    const QString scelto = chiediFile({titolo, nomeProposto, base::CartellaODati(cartella),
                                       FiltroOEstensione(filtro, estensione), false});
    if (scelto.isEmpty())
        return false;
    s.FileScelto =
        estensioneDaForzare(estensione) ? base::CambiaEstensione(scelto, estensione) : scelto;
    return true;
}

bool ScegliFileApriExt(const QString& titolo, const QString& nomeProposto, const QString& cartella,
                       const QString& estensione)
{
    return ScegliFileApri(titolo, nomeProposto, cartella, estensione, QString());
}

QStringList ScegliFileApriPiu(const QString& titolo, const QString& cartella, const QString& filtro)
{
    StatoSceltaFile& s = statoSceltaFile();
    s.FileScelto.clear();
    QStringList scelti;
    // filtro goes to the dialog as given, with no fallback to an extension.
    RichiestaFile r{titolo, QString(), base::CartellaODati(cartella), filtro, false};
    r.scelti = &scelti;
    const QString primo = chiediFile(r);
    if (primo.isEmpty())
        return {};
    // The callback may return the first name without filling scelti; that name then makes a
    // one-item list, and FileScelto takes the first entry.
    if (scelti.isEmpty())
        scelti = {primo};
    s.FileScelto = scelti.first();
    return scelti;
}

void ProponiAltraModalitaFile()
{
    if (!base::ultima().DialoghiFileStdOk)
        return;
    StatoSceltaFile& s = statoSceltaFile();
    ++s.contatoreAnnulla;
    const QDateTime ora = s.now();
    // Asks when a second or later cancel comes within 3000 ms of the previous one. Cancels at 0 s
    // and 5 s ask nothing, but a third at 6 s asks, since a long gap does not reset the count. Yes
    // turns the standard mode off for later ScegliFile calls. No sets the count so low that it
    // cannot reach 2 again in the run, and FinestraFile resets only positive counts.
    if (s.contatoreAnnulla > 1 && s.ultimoAnnulla.isValid() &&
        s.ultimoAnnulla.msecsTo(ora) <= 3000) {
        if (base::DomandaTr(
                u"Vuoi utilizzare l’altra modalità di finestre di dialogo per i file"_s))
            (void)base::updateUltima([](base::Ultima& u) { u.DialoghiFileStdOk = false; });
        else
            s.contatoreAnnulla = -99999999;
    }
    s.ultimoAnnulla = ora;
}

QString ScegliCartella(const QString& cartella, const QString& titolo)
{
    const QString espansa = base::EspandiCartellaDati(cartella);
    QString scelta;
    // With SelCartellePrecOk, the file dialog serves as a folder picker: any name may be typed and
    // the folder of the returned name is taken. Otherwise dialogoCartella is asked, starting at
    // the expanded folder or the data folder.
    if (base::impostazioni().SelCartellePrecOk) {
        QString inizio = base::CartellaDiFile(espansa);
        if (base::StringaVuota(inizio))
            inizio = base::cartelle().CartellaDati;
        RichiestaFile r{titolo, u"Nome"_s, inizio, u"Tutti i file *.*|*.*|Solo le Cartelle |*."_s,
                        false};
        r.nomeLibero = true;
        const QString file = chiediFile(r);
        if (!file.isEmpty())
            scelta = base::ConBarraFinale(base::CartellaDiFile(file));
    } else {
        const auto& dialogo = serviziFile().dialogoCartella;
        const QString inizio =
            base::StringaVuota(espansa) ? base::cartelle().CartellaDati : espansa;
        const QString c = dialogo ? dialogo(titolo, inizio) : QString();
        if (!c.isEmpty())
            scelta = base::ConBarraFinale(c);
    }
    // A cancel, or an unset callback, returns cartella unchanged and unexpanded.
    return scelta.isEmpty() ? cartella : scelta;
}

QString ChiediNomePdf(const QString& nomeProposto)
{
    StatoSceltaFile& s = statoSceltaFile();
    // The PDF folder is remembered for the run: the first call starts in the exchange folder, and
    // later ones start where the last PDF was named.
    if (s.cartellaPdf.isEmpty())
        s.cartellaPdf = base::CartellaScambioEspansa();
    const QString scelto =
        chiediFile({u"Nome da dare al documento in Pdf"_s, base::SoloCaratteriNome(nomeProposto),
                    s.cartellaPdf, u"File pdf |*.pdf"_s, true});
    if (scelto.isEmpty())
        return {};
    s.cartellaPdf = base::ConBarraFinale(base::CartellaDiFile(scelto));
    return base::CambiaEstensione(scelto, u"pdf"_s);
}

void MostraFileCreato(const QString& messaggio)
{
    const QString file = statoSceltaFile().FileCreato;
    // Nothing is shown for an empty FileCreato or a file that no longer exists.
    if (base::StringaVuota(file) || !platform::existsNoCase(file))
        return;
    const QString testo = messaggio.isEmpty() ? base::TraduciFrase(u"File "_s) + file +
                                                    base::TraduciFrase(u" creato"_s)
                                              : messaggio;
    // 1 opens the file, 2 only tells, 3 does nothing, and any other value asks first and opens on
    // yes.
    switch (base::impostazioni().DopoCreazionePdf) {
        case 1:
            ApriFileShell(file);
            break;
        case 2:
            base::MostraMessaggio(testo);
            break;
        case 3:
            break;
        default:
            if (base::Domanda(testo + base::TraduciFrase(u". Lo visualizzo"_s)))
                ApriFileShell(file);
            break;
    }
}

QUrl UrlDaAprire(const QString& destinazione)
{
    const QString d = base::TogliSpazi(destinazione);
    if (d.isEmpty())
        return {};
    static const QRegularExpression indirizzo(u"^(https?|ftp|mailto|file):"_s,
                                              QRegularExpression::CaseInsensitiveOption);
    if (indirizzo.match(d).hasMatch())
        return QUrl(d, QUrl::StrictMode);
    if (d.startsWith(u"www."_s, Qt::CaseInsensitive))
        return QUrl(u"https://"_s + d, QUrl::StrictMode);
    QString percorso = platform::toInternalPath(d);
    if (QDir::isRelativePath(percorso))
        percorso = base::UnisciCartella(base::cartelle().CartellaDati, percorso);
    return QUrl::fromLocalFile(platform::findExistingPath(percorso));
}

void ApriFileShell(const QString& destinazione)
{
    const QUrl url = UrlDaAprire(destinazione);
    const auto& apri = serviziFile().apriUrl;
    // An invalid URL or an unset apriUrl opens nothing, and the callback's result is ignored.
    if (url.isValid() && apri)
        (void)apri(url);
}

void EsploraCartella(const QString& cartella)
{
    if (base::StringaVuota(cartella))
        return;
    // The folder goes through ApriFileShell like any path, so after expansion it opens as a local
    // file URL.
    ApriFileShell(base::EspandiCartellaDati(platform::toInternalPath(cartella)));
}

bool TeleassistenzaDisponibile()
{
    return bool(base::serviziAvvio().ApriTeleassistenza);
}

void ApriTeleassistenza()
{
    // One starter for every command: the shell's (store page, program in Altri/Help, download
    // page).
    if (const auto& avvia = base::serviziAvvio().ApriTeleassistenza)
        avvia();
}

QString CartellaArchiviati()
{
    return base::ConBarraFinale(base::EspandiCartellaDati(base::cartelle().CartellaArchivi)) +
           u"File_Archiviati/"_s;
}

QString CartellaArchiviatiNome(const DocumentoArchiviato& doc, bool crea)
{
    const QString tipo = CartellaArchiviati() + base::SoloCaratteriNome(doc.sigla) + u'/';
    if (crea)
        (void)base::CreaCartellaSeManca(tipo);
    // The year is reduced to two digits and kept in 0..99 for negatives too. For example, anno
    // 105, serie "A", an empty numeroArchivio and numero 12 give the folder 05A_12 under the sigla
    // folder.
    const QString nome = QString::number(((doc.anno % 100) + 100) % 100).rightJustified(2, u'0') +
                         base::SoloCaratteriNome(doc.serie) +
                         base::SoloCaratteriNome(doc.numeroArchivio) + u'_' +
                         QString::number(doc.numero);
    return tipo + nome + u'/';
}

bool CartellaArchiviatiDoc(const DocumentoArchiviato& doc, bool crea, QString& risultato)
{
    risultato = CartellaArchiviatiNome(doc, crea);
    // Returns false when not asked to create, with risultato still holding the path, or when
    // creation fails.
    if (!crea || !base::CreaCartellaSeManca(risultato))
        return false;
    risultato = platform::findExistingPath(risultato);
    // The last PDF is copied in once; an existing copy of the same name is kept, and a failed copy
    // is not reported.
    if (base::StringaPiena(doc.ultimoPdf) && platform::existsNoCase(doc.ultimoPdf)) {
        const QString copia = risultato + base::NomeFileDaPercorso(doc.ultimoPdf);
        if (!platform::existsNoCase(copia))
            (void)QFile::copy(platform::findExistingPath(doc.ultimoPdf), copia);
    }
    return true;
}

QString CartellaArchiviatiPnota(const QString& codice)
{
    const QString pulito = base::SoloCaratteriNome(base::TogliSpazi(codice));
    if (pulito.isEmpty())
        return {};
    // Codes are padded to six digits with zeros, so "42" gives 000042, while longer codes stay
    // whole; a code that cleans to empty gives no folder.
    return CartellaArchiviati() + u"Pnota/"_s + pulito.rightJustified(6, u'0') + u'/';
}

void ApriCartellaArchiviatiPnota(const QString& codice)
{
    const QString cartella = CartellaArchiviatiPnota(codice);
    if (cartella.isEmpty())
        return;
    if (base::CreaCartellaSeManca(cartella))
        EsploraCartella(platform::findExistingPath(cartella));
}

}  // namespace report
