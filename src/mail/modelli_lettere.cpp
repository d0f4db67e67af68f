/*
 * Serves the letters list: it keeps the chosen binder of letter models in a last-session line,
 * derives each binder's model extension and letter, lists and deletes the model files of a folder,
 * and fills the letter editor's key lists for a record. The binder index is clamped to
 * 0..NumeroRaccoglitori-1 both when it is read and when it is written, so a bad stored number
 * still gives a usable binder. PreparaChiaviElemento writes into the shared statoLettere() and
 * calls AggiornaNomiCampiRicerca only after every list is complete.
 */
#include "mail/modelli_lettere.h"

#include "archive/campi.h"
#include "archive/elementi.h"
#include "base/impostazioni.h"
#include "base/lettere.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "mail/chiavi_lettere.h"
#include "platform/state_reset.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

// The last-session line that keeps the binder.
constexpr std::size_t rigaRaccoglitore = 376;

}  // namespace

StatoModelliLettere& statoModelliLettere()
{
    // The reset lambda assigns a default-built state through this same function, so it reaches the
    // static s declared below.
    static const platform::StateReset reset{[] { statoModelliLettere() = {}; }};
    static StatoModelliLettere s;
    return s;
}

int RaccoglitoreLettere()
{
    // A non-finite stored number (NaN, infinity) gives binder 0; any finite one is clamped and
    // then truncated, e.g. 2.7 gives 2, 9 gives 3 and -1 gives 0.
    const double v = base::ultima().numeroRiga[rigaRaccoglitore];
    return std::isfinite(v) ? int(std::clamp(v, 0.0, double(NumeroRaccoglitori - 1))) : 0;
}

void ImpostaRaccoglitoreLettere(int raccoglitore)
{
    // Clamped as on reading, so 7 is stored as 3.
    base::ultima().numeroRiga[rigaRaccoglitore] =
        std::clamp(raccoglitore, 0, NumeroRaccoglitori - 1);
}

QString EstensioneRaccoglitore(int raccoglitore, bool articoli)
{
    QString e = articoli ? u"mla"_s : u"mlc"_s;
    // Binder 0 and out-of-range numbers keep the plain extension; for 1..3 the second character
    // becomes the digit, e.g. binder 2 with articoli gives "m2a" and binder 3 without gives "m3c".
    if (raccoglitore > 0 && raccoglitore < NumeroRaccoglitori)
        e[1] = QChar(u'0' + raccoglitore);
    return e;
}

QString LetteraRaccoglitore(int raccoglitore)
{
    // Clamped, so -1 gives "A" and 5 gives "D".
    return QString(QChar(u'A' + std::clamp(raccoglitore, 0, NumeroRaccoglitori - 1)));
}

std::vector<ModelloLettera> ElencoModelli(const QString& cartella, const QString& estensione,
                                          const QString& cerca)
{
    std::vector<ModelloLettera> modelli;
    // An empty folder name gives no models instead of letting QDir list the current directory.
    if (cartella.isEmpty())
        return modelli;
    // The key is put in capitals once and each title is put in capitals before contains(), so
    // matching ignores case.
    const QString chiave = cerca.trimmed().toUpper();
    const QFileInfoList files =
        QDir(cartella).entryInfoList(QDir::Files | QDir::Readable, QDir::Name);
    for (const QFileInfo& f : files) {
        // suffix() is the text after the last dot; "Lettera.MLC" matches "mlc".
        if (f.suffix().compare(estensione, Qt::CaseInsensitive) != 0)
            continue;
        const QString titolo = base::TitoloDaNomeFile(f.fileName());
        if (!chiave.isEmpty() && !titolo.toUpper().contains(chiave))
            continue;
        modelli.push_back({titolo, f.absoluteFilePath()});
    }
    // QDir already returns the files in name order; the stable sort by title keeps that order
    // among titles that compare equal.
    std::stable_sort(modelli.begin(), modelli.end(), [](const auto& a, const auto& b) {
        return a.titolo.compare(b.titolo, Qt::CaseInsensitive) < 0;
    });
    return modelli;
}

QString DomandaCancellaModello(const QString& titolo)
{
    return u"Confermi cancellazione del modello: "_s + titolo;
}

platform::Result CancellaModello(const QString& percorso)
{
    QFile f(percorso);
    if (!f.remove())
        return platform::Result::failure(f.errorString(), percorso);
    return platform::Result::success();
}

void PreparaChiaviElemento(const archive::RecArchivio* arc, const archive::ELEM* e,
                           const DatiRecordLettera& dati)
{
    StatoLettere& s = statoLettere();
    archive::REC_254 testo;
    // The element's text is read once and each field value below is cut from it by position.
    archive::TestoElemento(e, testo);
    // Each list starts with "|" and every entry is appended through CampoBarra, so names and
    // values line up position by position.
    s.NomiCampiLettera = u"|"_s;
    s.ValoriCampiLettera = u"|"_s;
    // With no archive there are no fields and the recipient is empty; otherwise at most
    // MaxCampiLettera (99) fields are taken.
    const int campi = arc ? std::min(arc->Arita, MaxCampiLettera) : 0;
    for (int pos = 1; pos <= campi; ++pos) {
        s.NomiCampiLettera += base::CampoBarra(archive::NomeCampoPos(arc, pos));
        s.ValoriCampiLettera += base::CampoBarra(archive::TestoCampoPosTrim(arc, testo.s, pos));
    }
    s.EmailDestinatario =
        arc ? archive::TestoCampoPosTrim(arc, testo.s, arc->DAT.iNcEmail) : QString();
    const base::Impostazioni& imp = base::impostazioni();
    s.NomiDatiVari = u"|"_s;
    // These four names pair, in order, with the four values of the next loop: the date from dati
    // and the three signatures from the settings.
    for (const QString& n : {u"Data"_s, u"Firma 1"_s, u"Firma 2"_s, u"Firma 3"_s})
        s.NomiDatiVari += base::CampoBarra(n);
    s.ValoriDatiVari = u"|"_s;
    for (const QString& v : {dati.data, imp.Firma1, imp.Firma2, imp.Firma3})
        s.ValoriDatiVari += base::CampoBarra(v);
    s.ProgressivoLettere = dati.progressivo;
    AggiornaNomiCampiRicerca();
}

std::vector<archive::ELEM*> ElementiDaScrivere(const archive::RecArchivio* arc, bool soloCorrente)
{
    std::vector<archive::ELEM*> elementi;
    if (!arc || !arc->PElemtr)
        return elementi;
    if (soloCorrente) {
        elementi.push_back(arc->PElemtr);
        return elementi;
    }
    // The walk stops after MaxPassiLista steps even if the successor chain never reaches null.
    std::int64_t passi = 0;
    for (archive::ELEM* e = arc->PElemtr; e && passi < archive::MaxPassiLista;
         e = e->Psucc, ++passi)
        if (e->ValidoSel)
            elementi.push_back(e);
    return elementi;
}

QString TestoAnteprimaDi(int n, const QString& plurale)
{
    // The locale is fixed to Italian, so 12345 reads "12.345" whatever the system locale is.
    QLocale it(QLocale::Italian, QLocale::Italy);
    return it.toString(n) + u' ' + plurale;
}

}  // namespace mail
