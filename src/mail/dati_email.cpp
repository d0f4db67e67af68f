/*
 * Writes and reads the saved-mail files as Windows-1252 lines: the seven header values go through
 * the shared row table kIntestazione, then sixty empty reserved lines, then the body between two
 * copies of the marker. ScriviDatiEmail and LeggiDatiEmailDa work on bytes. SalvaFileDatiEmail and
 * LeggiFileDatiEmail add the path lookup, the folder creation and the I/O error reporting of base.
 * The five rapid keys travel as one "|" field text in the header's seventh value, built by
 * TestoTastiRapidi and split by LeggiTestoTastiRapidi. MailDocumentoDefault builds the plain-text
 * default mail of a document type.
 */
#include "mail/dati_email.h"

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "base/tabella_parametri.h"
#include "base/testo.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace mail {

namespace {

using namespace base::righe;
using base::membro;
using enum base::TipoRiga;
using D = DatiEmail;

constexpr int righeRiservate = 60;
// Bounds the search for the marker after the header: when the marker is not among these lines, the
// body is read from the line after the last one examined, up to the end or a marker.
constexpr int righeMassimeIntestazione = 1001;

// Lines 1-7; the reserved lines, the marker and the body follow.
const base::RigaParametri kIntestazione[] = {
    testo(membro<&D::oggetto>()),     riga(Uno, membro<&D::ccOk>()), testo(membro<&D::cc>()),
    riga(Uno, membro<&D::ccnOk>()),   testo(membro<&D::ccn>()),      testo(membro<&D::a>()),
    testo(membro<&D::tastiRapidi>()),
};

QString marca()
{
    return QString::fromUtf16(MarcaDatiEmail);
}

}  // namespace

// Five keys always give ten fields, blank ones included, so each key keeps its position when read
// back.
QString TestoTastiRapidi(const TastiRapidi& tasti)
{
    QString testo;
    for (const TastoRapido& t : tasti)
        testo += base::CampoBarra(t.file) + base::CampoBarra(t.nome);
    return testo;
}

// Each of the five keys takes the next two fields off the front of resto, file first, in the order
// TestoTastiRapidi wrote them.
TastiRapidi LeggiTestoTastiRapidi(const QString& testo)
{
    TastiRapidi tasti;
    QString resto = testo;
    for (TastoRapido& t : tasti) {
        t.file = base::EstraiCampoBarra(resto);
        t.nome = base::EstraiCampoBarra(resto);
    }
    return tasti;
}

QByteArray ScriviDatiEmail(const DatiEmail& d)
{
    base::ScrittoreParametri f;
    base::ScriviRighe(f, kIntestazione, d);
    for (int i = 0; i < righeRiservate; ++i)
        f.scriviRiga(QString());
    f.scriviRiga(marca());
    // The body is closed by its own marker: every line, blank ones too, however many.
    for (const QString& r : d.corpo)
        f.ScriviTesto(r);
    f.scriviRiga(marca());
    return platform::joinCp1252Lines(f.righe());
}

DatiEmail LeggiDatiEmailDa(QByteArrayView bytes)
{
    DatiEmail d;
    base::LettoreParametri f(platform::splitCp1252Lines(bytes));
    base::LeggiRighe(f, kIntestazione, d);
    const QStringList& righe = f.righe();
    qsizetype i = f.posizione();
    // i advances past each line examined, so after a match it sits on the body's first line. In a
    // file written by ScriviDatiEmail the header ends at index 7 and the marker is found at index
    // 67 after 61 lines, so the body starts at 68.
    for (int letti = 0; i < righe.size() && letti < righeMassimeIntestazione; ++letti)
        if (righe[i++] == marca())
            break;
    // A missing closing marker leaves every remaining line in the body.
    for (; i < righe.size() && righe[i] != marca(); ++i)
        d.corpo += righe[i];
    return d;
}

platform::Result SalvaFileDatiEmail(const QString& file, const DatiEmail& d)
{
    // A blank name is a success that writes nothing.
    if (file.trimmed().isEmpty())
        return platform::Result::success();
    // The user's folder of saved mails may not exist yet on a new workstation; one that
    // exists in another case is used as it is.
    const QString percorso = platform::findExistingPath(file);
    QDir().mkpath(QFileInfo(percorso).absolutePath());
    // A failed write is reported through the base I/O check, and the failure is still returned to
    // the caller.
    const platform::Result r = platform::writeWholeFile(percorso, ScriviDatiEmail(d));
    if (!r)
        (void)base::ControllaIOScrittura(
            u"SalvaDatiEmail"_s, base::codiceIoDaErrno(platform::lastSaveError(), percorso));
    return r;
}

bool LeggiFileDatiEmail(const QString& file, DatiEmail& d)
{
    // Emptied first, so every false return leaves d empty.
    d = {};
    if (file.trimmed().isEmpty())
        return false;
    QFile f(platform::findExistingPath(file));
    if (!base::ControllaIOLettura(u"LeggiDatiEmail >>> "_s + file,
                                  base::openWithIoCode(f, QIODevice::ReadOnly)))
        return false;
    d = LeggiDatiEmailDa(f.readAll());
    return true;
}

bool CorpoRtf(const QStringList& corpo)
{
    // Only the first line is looked at, and an empty list counts as plain text.
    return !corpo.isEmpty() && corpo.first().startsWith(u"{\\rtf"_s);
}

MailDefault MailDocumentoDefault(int tipo, const QString& nomeTipo,
                                 const std::array<QString, 3>& firme,
                                 const std::array<QString, 8>& intestazione)
{
    const QString nome = nomeTipo.isEmpty() ? u"Fattura"_s : nomeTipo;
    const QString vendita =
        u"Con la presente Le invio in allegato il documento relativo al Suo ultimo acquisto."_s;
    const QString acquisto =
        u"Con la presente Le invio in allegato il riepilogo del documento "
        u"relativo al nostro ultimo acquisto."_s;
    QString frase;
    // Type 4 names the kind in its sentence, 5 and 6 share the purchase summary and 7 gets the
    // purchase order. Every other type, 1-3 included, gets the sales sentence.
    switch (tipo) {
        case 4:
            frase = u"Con la presente Le invio in allegato il "_s + nome + u" da Lei richiesto."_s;
            break;
        case 5:
        case 6:
            frase = acquisto;
            break;
        case 7:
            frase = u"Con la presente Le invio in allegato il nostro ordine di acquisto."_s;
            break;
        default:
            frase = vendita;
    }
    QStringList righe = {u"Gentile Cliente,"_s, frase, QString(), u"Cordiali saluti."_s};
    for (const QString& f : firme)
        righe += f;
    righe += QString();
    righe += u"__________________________"_s;
    // Every line ends in CR LF, the last fixed line too, and each of the eight heading lines,
    // blank ones included, adds one more line.
    QString testo = righe.join(u"\r\n"_s) + u"\r\n"_s;
    for (const QString& r : intestazione)
        testo += r + u"\r\n"_s;
    // With an empty nomeTipo the subject reads "Invio Fattura in Pdf".
    return {u"Invio "_s + nome + u" in Pdf"_s, testo};
}

}  // namespace mail
