/*
 * Drives the table report's output from the shared state returned by statoStampaGriglia().
 * EseguiStampaTabella checks that a column is ticked, copies the window's parameters, builds the
 * print grid, then picks preview, printer or PDF from s.richiesta; each path runs LayoutTabella
 * over a SuperficieStampa of the matching kind. CreaPdfTabella and InviaTabellaEmail first set
 * statoSceltaFile().FileCreato, then creaPdf resets the request, deletes any old file, runs the
 * print and requires the new file to exist. Each public entry runs its body inside
 * base::ui::entryPoint.
 */
#include "report/ui/stampa_tabella.h"

#include "base/avvio.h"
#include "base/cartelle.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/percorsi_condivisi.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "base/ui/cursore_attesa.h"
#include "base/ui/entry_point.h"
#include "platform/save_file.h"
#include "platform/state_reset.h"
#include "report/layout_stampa.h"
#include "report/scelta_file.h"
#include "report/stampa_griglia.h"
#include "report/ui/form_antp_st.h"
#include "report/ui/form_exp_tot.h"
#include "report/ui/superficie_stampa.h"
#include "shell/note.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

using namespace Qt::StringLiterals;

namespace report::ui {

namespace {

// A single check shared by e-mail and export, so both are gated by the same rule.
bool accessoEsportazione()
{
    return base::accessoConsentito(26, false, true);
}

void CreaBitmapAnteprima(int pagine, int larghezza, const GeometriaStampa& geo)
{
    // Height follows the page's aspect ratio: width 800 on a page with pw 210 and ph 297 gives
    // about 1131. A zero result, as with ph 0, falls back to a square page.
    int altezza = ArrotondaUnita(larghezza * double(geo.ph) / geo.pw);
    if (altezza == 0)
        altezza = larghezza;
    QImage& bitmap = BitmapAnteprima();
    // All pages are stacked vertically on one image with 2% extra in each direction: 3 pages of
    // 800×1131 make an image of about 816×3461.
    bitmap = QImage(ArrotondaUnita(larghezza * 1.02), ArrotondaUnita(altezza * 1.02 * pagine),
                    QImage::Format_RGB32);
    // A null image means Qt could not allocate it; throwing ErroreDispositivo lets anteprima show
    // an error instead of drawing into nothing.
    if (bitmap.isNull())
        throw ErroreDispositivo("anteprima troppo grande");
    // The same 96 dpi density as the page counter's canvas, so text measures the same in both
    // passes.
    bitmap.setDotsPerMeterX(PuntiPerMetroAnteprima);
    bitmap.setDotsPerMeterY(PuntiPerMetroAnteprima);
    bitmap.fill(Qt::white);
}

bool anteprima(StatoStampaGriglia& s, GrigliaStampa& g, PagineStampa& pagine)
{
    const int larghezza = LarghezzaAnteprima(s.finestra.zoomAnteprima);
    // First pass: the counting surface lays out the table only to learn how many pages it takes.
    // Its result is discarded, and pagine.pagina is left on the last page number, which becomes
    // the total.
    SuperficieStampa conta(larghezza);
    (void)LayoutTabella(s, g, conta, pagine).DisegnaTabella();
    pagine.totale = pagine.pagina;
    try {
        CreaBitmapAnteprima(pagine.totale, larghezza, GeometriaDa(s.impostazioni.valori));
    } catch (const ErroreDispositivo&) {
        base::ErroreTr(u"Durante la stampa"_s);
        return false;
    }
    // Second pass: page numbering restarts at 1 and the table is drawn onto the bitmap just
    // allocated; that pass's result is the preview's result.
    pagine.pagina = 1;
    SuperficieStampa bitmap(BitmapAnteprima(), larghezza);
    return LayoutTabella(s, g, bitmap, pagine).DisegnaTabella();
}

bool stampa(StatoStampaGriglia& s, GrigliaStampa& g, QPrinter* stampante)
{
    // A missing or invalid printer is reported with the same message as any other print failure.
    if (!stampante || !stampante->isValid()) {
        base::ErroreTr(u"Durante la stampa"_s);
        return false;
    }
    // A zero or negative copy count is forced to 1 in both the settings and the window values, so
    // the loop prints once and the dialog shows the corrected number.
    if (s.impostazioni.valori.copie <= 0) {
        s.impostazioni.valori.copie = 1;
        s.finestra.valori.copie = 1;
    }
    for (int copia = 0; copia < s.impostazioni.valori.copie; ++copia) {
        // Each copy is a job of its own and counts its pages from 1.
        PagineStampa pagine;
        // Each copy gets its own surface over the same printer; a failed copy stops the copies
        // still to come.
        SuperficieStampa d(*stampante, base::TitoloStampa(u"Tabellare"_s));
        if (!LayoutTabella(s, g, d, pagine).DisegnaTabella())
            return false;
    }
    return true;
}

double fattoreScalaPdf()
{
    double& fattore = base::impostazioni().FattoreScalaPdf;
    // A stored factor below 0.01, including zero and negatives, is replaced by 1.332, and that
    // value is written back into the settings.
    if (fattore < 0.01)
        fattore = 1.332;
    return fattore;
}

// The PDF is made in memory and written whole only after a drawing that did not fail.
bool pdf(StatoStampaGriglia& s, GrigliaStampa& g)
{
    // Cleared first, so the flag reflects only this run.
    s.pdfAnnullato = false;
    const QString file = statoSceltaFile().FileCreato;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        const double fattore = fattoreScalaPdf();
        // The resolution is 72 dpi times the factor, at least 1: a factor of 1.332 gives about 96.
        writer.setResolution(std::max(1, ArrotondaUnita(72 * fattore)));
        writer.setTitle(base::TitoloStampa(u"Tabellare"_s));
        // A4 with no margins; orientamento 1 means landscape, and any other value means portrait.
        writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4),
                                         s.impostazioni.valori.orientamento == 1
                                             ? QPageLayout::Landscape
                                             : QPageLayout::Portrait,
                                         QMarginsF()));
        PagineStampa pagine;
        SuperficieStampa d(writer, fattore);
        s.pdfAnnullato = !LayoutTabella(s, g, d, pagine).DisegnaTabella();
    }
    if (s.pdfAnnullato)
        return false;
    // The target file is written only here, so a cancelled or failed drawing leaves no partial
    // file on disk.
    const platform::Result esito = platform::writeWholeFile(file, buffer.data());
    if (!esito) {
        base::ErroreTrPiu(u"Impossibile scrivere il file "_s, file + u": "_s + esito.message);
        return false;
    }
    return true;
}

// An older file under the same name must never pass for the new one.
bool togliFileVecchio(const QString& file)
{
    // True when no file exists or the old one was removed; a file that cannot be removed stops the
    // run, so the old PDF cannot be reported as the new one.
    if (!QFile::exists(file) || QFile::remove(file))
        return true;
    base::ErroreTrPiu(u"Impossibile sovrascrivere il file "_s, file);
    return false;
}

// With no column of "Dati da stampare" ticked there is nothing to print: a blank page must not
// pass for the report, nor a file without it be said created.
bool colonneDaStampare(const StatoStampaGriglia& s)
{
    const QString& colonne = s.finestra.colonneStampate;
    // An empty selection string counts as printable; otherwise a single 'S' anywhere in it is
    // enough.
    if (colonne.isEmpty() || colonne.contains(u'S'))
        return true;
    base::ErroreTr(u"Nessuna colonna da stampare"_s);
    return false;
}

bool creaPdf()
{
    StatoStampaGriglia& s = statoStampaGriglia();
    // Resets the request to its default, so that with neither preview nor print requested the run
    // below writes the PDF.
    s.richiesta = {};
    const QString& file = statoSceltaFile().FileCreato;
    // Evaluated left to right, so nothing is printed if the old file stays. Success also requires
    // the file to exist afterwards, so a run that returns true without writing it still counts as
    // a failure.
    return togliFileVecchio(file) && EseguiStampaTabella(nullptr) && QFile::exists(file);
}

}  // namespace

bool EseguiStampaTabella(QPrinter* stampante)
{
    return base::ui::entryPoint(
        [&] {
            StatoStampaGriglia& s = statoStampaGriglia();
            if (!colonneDaStampare(s))
                return false;
            base::ui::CursoreAttesa attesa;
            // A parameter error is only reported; the run continues with whatever
            // ParametriDaFinestra left in the settings.
            if (!ParametriDaFinestra(s.finestra, s.impostazioni, s.chiamata))
                base::ErroreTr(u"interlinea errata"_s);
            GrigliaStampa griglia = PreparaGrigliaStampa(s);
            PagineStampa pagine;
            // Preview takes precedence over printing; with neither flag set, the PDF of FileCreato
            // is written.
            if (s.richiesta.anteprima)
                return anteprima(s, griglia, pagine);
            if (s.richiesta.stampa)
                return stampa(s, griglia, stampante);
            return pdf(s, griglia);
        },
        false);
}

void CreaPdfTabella()
{
    base::ui::entryPoint([] {
        StatoStampaGriglia& s = statoStampaGriglia();
        if (!colonneDaStampare(s))
            return;
        QString& file = statoSceltaFile().FileCreato;
        // Direct mode builds the name from nomePdf and the current time in the exchange folder
        // without asking. Otherwise the user is asked, starting from the window title when nomePdf
        // is blank.
        if (s.chiamata.pdfDiretto) {
            const QString nome = NomePdfDiretto(s.chiamata.nomePdf, base::statoMessaggi().now());
            file = base::UnisciPercorso(base::CartellaScambioEspansa(),
                                        base::CambiaEstensione(nome, u"pdf"_s));
        } else {
            file = ChiediNomePdf(base::StringaVuota(s.chiamata.nomePdf) ? s.finestra.titolo
                                                                        : s.chiamata.nomePdf);
        }
        // An empty name means the user cancelled or no name was produced.
        if (file.isEmpty())
            return;
        // Only a non-direct run that actually produced the file goes on to MostraFileCreato.
        if (creaPdf() && !s.chiamata.pdfDiretto)
            MostraFileCreato(QString());
    });
}

void InviaTabellaEmail(QWidget* /*padre*/)
{
    base::ui::entryPoint([] {
        if (!accessoEsportazione())
            return;
        StatoStampaGriglia& s = statoStampaGriglia();
        if (!colonneDaStampare(s))
            return;
        // The data file's name comes from the parameter file's base name, with the prefix EmailSt_
        // and the extension .dat.
        const QString fileDati = base::NomeFileSysUtente(
            u"EmailSt_"_s + base::NomeBaseFile(s.chiamata.fileParametri), u".dat"_s);
        s.finestra.titolo = base::TogliSpazi(s.finestra.titolo);
        // The trimmed title is reduced to name characters; a title with none becomes Default,
        // giving Default.pdf in the exchange folder. The name is also stored in nomePdf.
        QString nome = base::SoloCaratteriNome(s.finestra.titolo);
        if (nome.isEmpty())
            nome = u"Default"_s;
        s.chiamata.nomePdf = nome;
        statoSceltaFile().FileCreato = base::UnisciPercorso(base::CartellaScambioEspansa(),
                                                            base::CambiaEstensione(nome, u"pdf"_s));
        // A failed PDF stops here, so the e-mail dialog never opens without its attachment.
        if (!creaPdf())
            return;
        statoEmail().AllegatiEmail = statoSceltaFile().FileCreato;
        const auto& apri = serviziEmail().ApriPostaElettronica;
        // With no e-mail service installed, the PDF is left in the exchange folder and nothing
        // else happens.
        if (!apri)
            return;
        RichiestaEmail richiesta;
        richiesta.oggetto = s.finestra.titolo;
        richiesta.testo = shell::statoNote().IntestazioneStudio[0];
        richiesta.allegati = statoEmail().AllegatiEmail;
        richiesta.fileDati = fileDati;
        apri(richiesta);
    });
}

bool EmailDisponibile()
{
    return bool(serviziEmail().ApriPostaElettronica);
}

void EsportaTabella(QWidget* /*padre*/)
{
    base::ui::entryPoint([] {
        if (!accessoEsportazione())
            return;
        StatoStampaGriglia& s = statoStampaGriglia();
        // The ticked columns are copied into the call data before ColonneDaEsportare reads them on
        // the next lines.
        s.chiamata.colonne = s.finestra.colonneStampate;
        const GrigliaTesti& g = s.finestra.grigliaLavoro;
        EsportaGriglia(g, g.colCount(), s.chiamata.ultimaRiga + 1, 1,
                       base::TogliSpazi(s.finestra.titolo),
                       ColonneDaEsportare(s.finestra, s.chiamata.colonne), false);
    });
}

QImage& BitmapAnteprima()
{
    // The first call registers a reset action that empties the bitmap and frees the preview's
    // memory. The image object itself lives until the program ends.
    static const platform::StateReset reset{[] { BitmapAnteprima() = QImage(); }};
    static QImage bitmap;
    return bitmap;
}

void MostraAnteprimaImmagine(bool modificaVisibile, const QString& didascalia, double d1, double d2,
                             double d3, double d4, double d5)
{
    base::ui::entryPoint([&] { ApriAntpSt(modificaVisibile, didascalia, d1, d2, d3, d4, d5); });
}

void StampaBitmap(QPainter& painter, const QRect& rettangolo, const QImage& bitmap)
{
    // The printer gets a 24-bit copy, stretched into the rectangle with its colours.
    const QImage rgb = bitmap.convertToFormat(QImage::Format_RGB888);
    painter.drawImage(rettangolo, rgb);
}

}  // namespace report::ui
