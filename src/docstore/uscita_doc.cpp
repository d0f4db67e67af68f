/*
 * Prepares the current document for output. It refuses the work while stato() reports wrong
 * totals, names attachments and PDFs from the header and settings, copies files into a history
 * folder, removes rows marked hidden, and formats a few header values. Functions whose names end
 * in Corrente read stato(), so they follow whichever document is loaded; NomeFilePdfDoc and the
 * other name helpers take everything as arguments. NomeFilePdfDocCorrente and ArchiviaDocInStorico
 * both pass UscitaDocConsentita first.
 */
#include "docstore/uscita_doc.h"

#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "docstore/campi_doc.h"
#include "docstore/stato_documenti.h"
#include "docstore/tipi_documento.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace docstore {

bool UscitaDocConsentita()
{
    // The message is shown to the user here; callers returning a Result repeat the same text as
    // their failure.
    if (!stato().TotaliErrati)
        return true;
    base::MostraErrore(QString::fromUtf16(MessaggioTotaliErrati));
    return false;
}

QString NomeFileAllegatoDoc(const QString& cartella, const ArchivioDoc& a, int pos,
                            const QString& estensione, int n)
{
    // TuttiGliAllegati gives a pattern matching every attachment of position pos. Otherwise n of 2
    // or more adds "_n" and smaller n adds nothing: pos 3, n 2, extension pdf ends in "-3_2.pdf",
    // and all ends in "-3*.*".
    const bool tutti = n == TuttiGliAllegati;
    const QString suffisso = tutti ? u"*"_s : n > 1 ? u'_' + QString::number(n) : QString();
    return base::UnisciPercorso(cartella, PrefissoTipoDoc(a.tipo) + base::DueCifreFinali(a.anno) +
                                              LetteraSerie(a.serie) + QString::number(a.archivio) +
                                              u'-' + QString::number(pos) + suffisso + u'.' +
                                              (tutti ? u"*"_s : estensione));
}

QString NomeFileAllegato(const ArchivioDoc& a, int pos, int n, const QString& estensione)
{
    const QString cartella = base::cartelle().CartellaPdfDocumenti;
    const QString nome =
        NomeFileAllegatoDoc(cartella, a, pos, estensione.isEmpty() ? u"pdf"_s : estensione, n);
    // With no extension asked, the pdf name is returned if that file exists, else the jpg name,
    // which itself is not checked; a pattern for all attachments is never checked.
    if (estensione.isEmpty() && n != TuttiGliAllegati &&
        !QFileInfo::exists(platform::findExistingPath(nome)))
        return NomeFileAllegatoDoc(cartella, a, pos, u"jpg"_s, n);
    return nome;
}

QString NomeFilePdfDoc(const Rec_TestFatt2v& t, const DatiNomePdf& d, int copia)
{
    const QString marcaCopia = copia > 0 ? u"-m"_s + QString::number(copia) : QString();
    const QString partSerie = d.NumerazioneAlfaOk ? QString() : u' ' + LetteraSerie(d.serie);
    // The extra field is taken from RISPOSTE3 only for indexes 0 to 32 and only when switched on;
    // otherwise it is empty.
    const QString partCampo =
        d.CampoAggNomePdfOk && d.CampoAggNomePdf >= 0 && d.CampoAggNomePdf <= 32
            ? t.RISPOSTE3[std::size_t(d.CampoAggNomePdf)]
            : QString();
    const QString numero = base::SpaziASinistra(TestoNumFattura(t, d.NumerazioneAlfaOk), 5);
    const QString data =
        base::DueCifre(t.DGG) + u' ' + base::DueCifre(t.DMM) + u' ' + QString::number(t.DAA);
    const QString cliente = NomeClienteDoc(t);
    QString nome;
    QString modello;
    // Control characters below 32 are dropped from the pattern before it is read.
    for (QChar c : d.ModelloNomePdf) {
        if (c.unicode() >= 32)
            modello += c;
    }
    if (d.ModelloNomePdfOk && !modello.isEmpty()) {
        // Each digit 1 to 9 picks one piece, in pattern order; other characters are ignored, and a
        // repeated digit repeats its piece. Pattern "962" gives date, number, document name,
        // separated by blanks; empty pieces add no blank.
        for (QChar c : modello) {
            QString pezzo;
            switch (c.unicode()) {
                case u'1':
                    pezzo = d.PrefissoPdf;
                    break;
                case u'2':
                    pezzo = t.NomeDoc;
                    break;
                case u'3':
                    pezzo = partCampo;
                    break;
                case u'4':
                    pezzo = base::InteroInCifreFisse(t.DAA, 4);
                    break;
                case u'5':
                    pezzo = partSerie;
                    break;
                case u'6':
                    pezzo = numero;
                    break;
                case u'7':
                    pezzo = marcaCopia;
                    break;
                case u'8':
                    pezzo = cliente;
                    break;
                case u'9':
                    pezzo = data;
                    break;
                default:
                    break;
            }
            if (!pezzo.isEmpty())
                nome += pezzo + u' ';
        }
        nome = base::SoloCaratteriNome(nome.trimmed());
    }
    // Reached also when the pattern's pieces were all empty. When the extra field is on, it goes
    // last after the date, or the document name does if the field is empty; when off, the document
    // name comes before the year.
    if (nome.isEmpty()) {
        const QString f = partCampo.isEmpty() ? t.NomeDoc : partCampo;
        const QString x = d.CampoAggNomePdfOk ? QString() : f + u' ';
        const QString y = d.CampoAggNomePdfOk ? u' ' + f : QString();
        nome = base::SoloCaratteriNome(d.PrefissoPdf + u' ' + x + QString::number(t.DAA) +
                                       partSerie + u' ' + numero + marcaCopia + u' ' + cliente +
                                       u" - "_s + data + y);
    }
    // Runs after the whole name is built, so the blanks separating pieces become underscores too.
    if (d.SpaziInTrattiniOk)
        nome.replace(u' ', u'_');
    return base::AccentiInApostrofi(nome);
}

DatiNomePdf datiNomePdfCorrenti()
{
    const StatoDocumenti& s = stato();
    const ImpostazioniDoc& i = s.impostazioni;
    DatiNomePdf d;
    d.PrefissoPdf = base::impostazioni().PrefissoPdf;
    d.ModelloNomePdfOk = i.ModelloNomePdfOk;
    d.ModelloNomePdf = i.ModelloNomePdf;
    d.CampoAggNomePdfOk = i.CampoAggNomePdfOk;
    d.CampoAggNomePdf = i.CampoAggNomePdf;
    // "Nome file PDF senza spazi" of the system settings.
    d.SpaziInTrattiniOk = base::ultima().PdfSenzaSpaziOk;
    d.NumerazioneAlfaOk = s.ParametriDoc.NumerazioneAlfaOk;
    d.serie = SerieDoc(s.TipoDocCorrente);
    return d;
}

platform::Result NomeFilePdfDocCorrente(int copia, QString& nome)
{
    nome.clear();
    if (!UscitaDocConsentita())
        return platform::Result::failure(QString::fromUtf16(MessaggioTotaliErrati));
    nome = NomeFilePdfDoc(stato().Testata.REC, datiNomePdfCorrenti(), copia);
    return platform::Result::success();
}

platform::Result ArchiviaInStorico(const QString& percorso, bool cancellaOriginale,
                                   const QString& titoloStorico, int DataNelNomeStorico,
                                   QString& copia)
{
    const QFileInfo origine(percorso);
    // The history folder sits beside the source file and is named by titoloStorico; mkpath also
    // succeeds when it already exists.
    const QString cartella =
        platform::findExistingPath(base::UnisciPercorso(origine.absolutePath(), titoloStorico));
    if (!QDir().mkpath(cartella))
        return platform::Result::failure(u"Cartella non creata"_s, cartella);
    QString nome = origine.fileName();
    // 1 puts the date and time before the name, and 2 puts them before the first dot:
    // "fatt.rev.pdf" becomes "fatt <stamp>.rev.pdf". Any other value keeps the name.
    if (DataNelNomeStorico == 1) {
        nome = base::DataOraPerFile(true) + u' ' + nome;
    } else if (DataNelNomeStorico == 2) {
        const qsizetype punto = nome.indexOf(u'.');
        nome = punto < 0 ? nome + u' ' + base::DataOraPerFile(false)
                         : nome.left(punto) + u' ' + base::DataOraPerFile(false) + nome.mid(punto);
    }
    copia = base::UnisciPercorso(cartella, nome);
    if (platform::Result r = platform::copyWholeFile(percorso, copia); !r)
        return r;
    // The original goes only after a successful copy, with both files present; a failed removal is
    // not reported.
    if (cancellaOriginale && QFileInfo::exists(percorso) && QFileInfo::exists(copia))
        QFile::remove(percorso);
    return platform::Result::success();
}

platform::Result ArchiviaDocInStorico(const QString& percorso, bool cancellaOriginale,
                                      int DataNelNomeStorico, QString& copia)
{
    copia.clear();
    if (!UscitaDocConsentita())
        return platform::Result::failure(QString::fromUtf16(MessaggioTotaliErrati), percorso);
    return ArchiviaInStorico(percorso, cancellaOriginale, NomeArchivioStoricoCorrente(),
                             DataNelNomeStorico, copia);
}

QString NomeArchivioStoricoCorrente()
{
    return NomeArchivioStorico(stato().TipoDocCorrente, base::impostazioni().TipoArchivioStorico);
}

QString NomeFileTabNote()
{
    return base::UnisciPercorso(base::cartelle().CartellaParametri, u"Tab_Note.tab"_s);
}

bool MarcaNascosta(const QString& testo, bool modo, QChar letteraTipo)
{
    const QString t = testo.trimmed();
    const QString inizio = t.left(2);
    // "/-" and "-/" mark a row in either mode, "--" only when modo, "//" only when not. Bare, the
    // mark hides the row for every type; followed by letters, only for a type whose letter is
    // among them, case ignored. For example "// fb" with modo false hides a row for type 'F'.
    const bool marca = inizio == u"/-"_s || inizio == u"-/"_s || (modo && inizio == u"--"_s) ||
                       (!modo && inizio == u"//"_s);
    if (!marca)
        return false;
    const QString resto = t.mid(2).trimmed().toUpper();
    return resto.isEmpty() || resto.contains(letteraTipo.toUpper());
}

bool TogliRigheNascoste(RigheDoc& righe, bool modo, bool conColli, const QString& filtro,
                        QChar letteraTipo, bool colliDaColonna)
{
    bool tolte = false;
    // EliminaArtc returns where to continue, so the iterator advances only when nothing was
    // removed.
    for (auto it = righe.begin(); it != righe.end();) {
        const Rec_DettFatt2v& r = it->REC;
        const QString col6 = r.ColAgg2[5];
        bool nascosta =
            MarcaNascosta(col6, modo, letteraTipo) || MarcaNascosta(r.UM3, modo, letteraTipo);
        // With a filter, a non-blank sixth extra column must hold one of the filter's characters
        // or the row goes; a blank column keeps the row.
        if (!nascosta && !filtro.isEmpty() && !col6.trimmed().isEmpty() &&
            !base::ContieneUnCarattere(col6, filtro))
            nascosta = true;
        // A row whose packages are nonzero and equal its quantity goes; packages come from the
        // seventh extra column or from Ncolli.
        if (!nascosta && modo && conColli) {
            const double colli = colliDaColonna ? base::TestoInNumero(r.ColAgg2[6], 17) : r.Ncolli;
            nascosta = colli != 0 && colli == r.QTA1;
        }
        if (!nascosta && !modo)
            nascosta = NotaInterna(r.CodArt);
        if (nascosta) {
            it = EliminaArtc(righe, it);
            tolte = true;
        } else {
            ++it;
        }
    }
    return tolte;
}

QString DataIso(int giorno, int mese, int anno)
{
    // The year is written as its number with no padding.
    return QString::number(anno) + u'-' + base::DueCifre(mese) + u'-' + base::DueCifre(giorno);
}

QString DataIsoDoc(const Rec_TestFatt2v& t)
{
    return DataIso(t.DGG, t.DMM, t.DAA);
}

QString NomeListino(const Rec_TestFatt2v& t)
{
    // Price lists 1 to 5 are named by number and 7 is the purchase list; 6 or any other value
    // gives an empty name.
    if (t.Listino >= 1 && t.Listino <= 5)
        return u"Listino "_s + QString::number(t.Listino);
    if (t.Listino == 7)
        return u"Listino Acquisto"_s;
    return {};
}

bool IncassoTrasferito(const Rec_TestFatt2v& t, int tipo)
{
    // Only types 1 and 5 can report a transferred collection.
    return (tipo == 1 || tipo == 5) && t.TrasfIncass;
}

QString NomeDittaEsportazione(const QString& riga1, const QString& riga2, bool nomeSuDueRighe)
{
    // The second line is used only when asked for and not blank.
    if (nomeSuDueRighe && !riga2.trimmed().isEmpty())
        return riga1.trimmed() + u' ' + riga2.trimmed();
    return riga1.trimmed();
}

}  // namespace docstore
