// The electronic-document viewer: entity-heavy invoices refused or opened, and large legal
// invoices (750,000 elements, a 50 MB attachment) opened within 2 s and 200 MB.
#include "base/presenter.h"
#include "mail/documento_elettronico.h"
#include "mail/indice_righe.h"
#include "mail/ui/form_vs_xml3.h"
#include "mail/ui/vista_sorgente_xml.h"
#include "main_offscreen.h"

#include <QApplication>
#include <QByteArray>
#include <QFile>
#include <QScrollBar>
#include <QString>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTreeWidget>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <sys/resource.h>

using namespace Qt::StringLiterals;

namespace {

/// An invoice of about `dimensione` bytes whose description is one internal entity of
/// `lunghezza` characters referenced over and over.
QByteArray fatturaConEntita(qsizetype dimensione, int lunghezza)
{
    QByteArray x = "<?xml version=\"1.0\"?><!DOCTYPE p:FatturaElettronica [<!ENTITY e \"" +
                   QByteArray(lunghezza, 'x') +
                   "\">]><p:FatturaElettronica versione=\"FPR12\" "
                   "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">"
                   "<FatturaElettronicaBody><DatiBeniServizi><DettaglioLinee><Descrizione>";
    const QByteArray fine =
        "</Descrizione></DettaglioLinee></DatiBeniServizi>"
        "<Allegati><NomeAttachment>a.pdf</NomeAttachment><Attachment>QQ==</Attachment>"
        "</Allegati></FatturaElettronicaBody></p:FatturaElettronica>";
    while (x.size() + fine.size() < dimensione)
        x += "&e;";
    return x + fine;
}

/// Whether the invoice's entities stand for more text than a document of its size may.
bool daRifiutare(const QByteArray& xml, int lunghezza)
{
    const qint64 espanso = xml.size() + qint64(xml.count("&e;")) * (lunghezza - 3);
    return espanso > mail::MassimoTestoEspanso(xml.size());
}

void riportaMemoria(benchmark::State& state)
{
    rusage uso{};
    ::getrusage(RUSAGE_SELF, &uso);
    state.counters["maxrss_MB"] = double(uso.ru_maxrss) / 1024.0;
}

// Args: size in KB, entity length. 1000-character entities are refused; 20-character ones
// open at 80 KB (about 0.5 MB of text) and are refused at 200 KB (past 1 MiB more than the
// file). The label says which.
void entityTree(benchmark::State& state)
{
    const QByteArray xml = fatturaConEntita(state.range(0) * 1024, int(state.range(1)));
    const bool rifiuto = daRifiutare(xml, int(state.range(1)));
    bool aperta = false;
    for (auto _ : state) {
        mail::NodoXml radice;
        aperta = mail::AlberoXml(xml, radice).ok;
        benchmark::DoNotOptimize(aperta);
    }
    if (aperta == rifiuto)
        state.SkipWithError(rifiuto ? "an invoice whose entities expand too far was opened"
                                    : "an invoice within the entity limit was refused");
    state.SetLabel(rifiuto ? "refused" : "opened");
    riportaMemoria(state);
}
BENCHMARK(entityTree)
    ->Args({80, 1000})
    ->Args({200, 1000})
    ->Args({80, 20})
    ->Args({200, 20})
    ->Unit(benchmark::kMillisecond);

void entityAttachments(benchmark::State& state)
{
    const QByteArray xml = fatturaConEntita(state.range(0) * 1024, int(state.range(1)));
    const bool rifiuto = daRifiutare(xml, int(state.range(1)));
    std::size_t allegati = 0;
    for (auto _ : state) {
        allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s).size();
        benchmark::DoNotOptimize(allegati);
    }
    // A refused invoice lists nothing; an opened one its one attachment.
    if (allegati != (rifiuto ? 0U : 1U))
        state.SkipWithError(rifiuto ? "an invoice whose entities expand too far was read"
                                    : "the attachment of an invoice within the limit was lost");
    state.SetLabel(rifiuto ? "refused" : "opened");
    riportaMemoria(state);
}
BENCHMARK(entityAttachments)->Args({200, 1000})->Args({200, 20})->Unit(benchmark::kMillisecond);

/// A legal invoice of about `elementi` elements (lines of seven) and, with allegatoMB, an
/// attachment of that many megabytes in Base64 lines of 76 characters.
QByteArray fatturaGrande(int elementi, int allegatoMB)
{
    QByteArray x =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<p:FatturaElettronica versione=\"FPR12\" "
        "xmlns:p=\"http://ivaservizi.agenziaentrate.gov.it/docs/xsd/fatture/v1.2\">\n"
        "<FatturaElettronicaHeader><DatiTrasmissione><IdTrasmittente><IdPaese>IT</IdPaese>"
        "<IdCodice>01234567890</IdCodice></IdTrasmittente><ProgressivoInvio>00001"
        "</ProgressivoInvio><FormatoTrasmissione>FPR12</FormatoTrasmissione>"
        "<CodiceDestinatario>ABC1234</CodiceDestinatario></DatiTrasmissione>"
        "</FatturaElettronicaHeader>\n<FatturaElettronicaBody><DatiGenerali>"
        "<DatiGeneraliDocumento><TipoDocumento>TD01</TipoDocumento><Divisa>EUR</Divisa>"
        "<Data>2024-03-14</Data><Numero>FT-77</Numero></DatiGeneraliDocumento></DatiGenerali>\n"
        "<DatiBeniServizi>\n";
    for (int i = 1; i * 7 <= elementi; ++i)
        x += "<DettaglioLinee><NumeroLinea>" + QByteArray::number(i) +
             "</NumeroLinea><Descrizione>Articolo " + QByteArray::number(i) +
             "</Descrizione><Quantita>1.00</Quantita><PrezzoUnitario>1.00</PrezzoUnitario>"
             "<PrezzoTotale>1.00</PrezzoTotale><AliquotaIVA>22.00</AliquotaIVA>"
             "</DettaglioLinee>\n";
    x += "<DatiRiepilogo><AliquotaIVA>22.00</AliquotaIVA><ImponibileImporto>1.00"
         "</ImponibileImporto><Imposta>0.22</Imposta></DatiRiepilogo></DatiBeniServizi>\n";
    if (allegatoMB > 0) {
        x += "<Allegati><NomeAttachment>grande.pdf</NomeAttachment><Attachment>\n";
        QByteArray blocco(57 * 1024, Qt::Uninitialized);
        for (qsizetype i = 0; i < blocco.size(); ++i)
            blocco[i] = char((i * 131) % 251);
        const QByteArray base64 = blocco.toBase64();
        QByteArray righe;
        for (qsizetype i = 0; i < base64.size(); i += 76)
            righe += base64.mid(i, 76) + '\n';
        for (qsizetype fatto = 0; fatto < qsizetype(allegatoMB) << 20; fatto += blocco.size())
            x += righe;
        x += "</Attachment></Allegati>\n";
    }
    return x + "</FatturaElettronicaBody></p:FatturaElettronica>\n";
}

/// Resets the peak of resident memory to what is resident now; returns that, in KB.
qint64 azzeraPicco()
{
    QFile azzera(QStringLiteral("/proc/self/clear_refs"));
    if (azzera.open(QIODevice::WriteOnly))
        (void)azzera.write("5");
    azzera.close();
    QFile stato(QStringLiteral("/proc/self/status"));
    qint64 rss = 0;
    if (stato.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmRSS:"))
                rss = riga.mid(6).trimmed().split(' ').value(0).toLongLong();
    return rss;
}

qint64 piccoKb()
{
    QFile stato(QStringLiteral("/proc/self/status"));
    if (stato.open(QIODevice::ReadOnly))
        for (const QByteArray& riga : stato.readAll().split('\n'))
            if (riga.startsWith("VmHWM:"))
                return riga.mid(6).trimmed().split(' ').value(0).toLongLong();
    return 0;
}

constexpr double massimoMB = 200;

/// The peak memory an iteration added, as a counter; past 200 MB the figure is an error.
void controllaPicco(benchmark::State& state, double piccoMB)
{
    state.counters["peak_MB"] = piccoMB;
    if (piccoMB > massimoMB)
        state.SkipWithError("opening the invoice took more than 200 MB");
}

// Args: elements, attachment size in MB. The tree and the attachment list as the viewer reads
// them when it opens the file.
void BM_AlberoFatturaGrande(benchmark::State& state)
{
    const QByteArray xml = fatturaGrande(int(state.range(0)), int(state.range(1)));
    double picco = 0;
    int nodi = 0;
    std::size_t allegati = 0;
    for (auto _ : state) {
        const qint64 prima = azzeraPicco();
        mail::AlberoXmlCompatto albero;
        if (!mail::AlberoXml(xml, albero).ok)
            nodi = -1;
        else
            nodi = albero.numeroNodi();
        allegati = mail::ElencaAllegati(xml, u"FatturaElettronica"_s).size();
        picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
    }
    if (nodi < state.range(0) || allegati != (state.range(1) > 0 ? 1U : 0U))
        state.SkipWithError("the invoice's tree or attachment list is incomplete");
    controllaPicco(state, picco);
}
BENCHMARK(BM_AlberoFatturaGrande)
    ->Args({750000, 0})
    ->Args({70, 50})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

/// Writes the invoice of BM_AlberoFatturaGrande's arguments into the folder.
QString scriviFatturaGrande(const QTemporaryDir& cartella, int elementi, int allegatoMB)
{
    const QString file = cartella.path() + u"/IT01234567890_00001.xml"_s;
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(fatturaGrande(elementi, allegatoMB)) < 0)
        return QString();
    return file;
}

QString foglioFattura(bool tabellare)
{
    return tabellare ? QStringLiteral(VVO_SOURCE_ROOT "/help/FoglioStileTabellare.xsl")
                     : QStringLiteral(VVO_SOURCE_ROOT "/help/fatturapa_v1.2.xsl");
}

// Args: elements, attachment size in MB, tabular sheet. The viewer window opened over the
// file as the user opens it: tree, style sheet, rendered document (the first piece of a
// large invoice's lines) and attachment list, shown and painted once.
void BM_FinestraFatturaGrande(benchmark::State& state)
{
    QTemporaryDir cartella;
    const QString file = scriviFatturaGrande(cartella, int(state.range(0)), int(state.range(1)));
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the invoice");
        return;
    }
    base::RecordingPresenter messaggi;
    const base::ScopedPresenter presenter(&messaggi);
    double picco = 0;
    int alberi = 0;
    QString pagina;
    for (auto _ : state) {
        const qint64 prima = azzeraPicco();
        {
            mail::ui::TFormVsXml3 finestra;
            finestra.caricaETrasforma(file, foglioFattura(state.range(2) != 0), QString(), false);
            finestra.show();
            QCoreApplication::processEvents();
            alberi = finestra.findChild<QTreeWidget*>(u"trvDOM"_s)->topLevelItemCount();
            pagina = finestra.findChild<QTextBrowser*>(u"brsOutput"_s)->toPlainText();
        }
        QCoreApplication::processEvents();
        picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
    }
    if (!messaggi.texts().isEmpty() || alberi != 1 || !pagina.contains(u"Articolo 1"_s)) {
        state.SkipWithError("the viewer did not open the invoice");
        return;
    }
    // The lines the first piece shows.
    state.SetLabel(QByteArray::number(pagina.count(u"Articolo "_s)).toStdString() + " righe");
    controllaPicco(state, picco);
}
BENCHMARK(BM_FinestraFatturaGrande)
    ->Args({750000, 0, 0})
    ->Args({750000, 0, 1})
    ->Args({70, 50, 0})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// Args: elements, tabular sheet. The next piece of a large invoice's lines, asked for from
// the link on its page.
void BM_PezzoSuccessivoFatturaGrande(benchmark::State& state)
{
    QTemporaryDir cartella;
    const QString file = scriviFatturaGrande(cartella, int(state.range(0)), 0);
    if (file.isEmpty()) {
        state.SkipWithError("cannot write the invoice");
        return;
    }
    base::RecordingPresenter messaggi;
    const base::ScopedPresenter presenter(&messaggi);
    mail::ui::TFormVsXml3 finestra;
    finestra.caricaETrasforma(file, foglioFattura(state.range(1) != 0), QString(), false);
    finestra.show();
    QCoreApplication::processEvents();
    auto* pagina = finestra.findChild<QTextBrowser*>(u"brsOutput"_s);
    double picco = 0;
    qint64 riga = 1;
    for (auto _ : state) {
        const QString prima = pagina->toPlainText();
        const qint64 righe = prima.count(u"Articolo "_s);
        riga += righe;
        const qint64 memoria = azzeraPicco();
        emit pagina->anchorClicked(QUrl(u"#righe-"_s + QString::number(riga)));
        QCoreApplication::processEvents();
        picco = qMax(picco, double(piccoKb() - memoria) / 1024.0);
        if (!pagina->toPlainText().contains(u"Articolo %1\n"_s.arg(riga))) {
            state.SkipWithError("the next piece was not shown");
            return;
        }
    }
    if (!messaggi.texts().isEmpty()) {
        state.SkipWithError("the viewer reported an error");
        return;
    }
    controllaPicco(state, picco);
}
BENCHMARK(BM_PezzoSuccessivoFatturaGrande)
    ->Args({750000, 0})
    ->Args({750000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->UseRealTime();

// The viewer window holding a large invoice, then its "XML sorgente" page shown as the user
// opens it and painted, first at the top and then at the last line and its right end: the
// cost of the page alone, past what the window already holds. Args: elements, attachment
// size in MB, 1 for the whole file on one line (as many programs write invoices).
void BM_SorgenteFatturaGrande(benchmark::State& state)
{
    QTemporaryDir cartella;
    const QString file = cartella.path() + u"/IT01234567890_00001.xml"_s;
    {
        QFile f(file);
        QByteArray xml = fatturaGrande(int(state.range(0)), int(state.range(1)));
        if (state.range(2) == 1)
            xml.replace('\n', ' ');
        if (!f.open(QIODevice::WriteOnly) || f.write(xml) < 0) {
            state.SkipWithError("cannot write the invoice");
            return;
        }
    }
    const QString foglio = QStringLiteral(VVO_SOURCE_ROOT "/help/fatturapa_v1.2.xsl");
    base::RecordingPresenter messaggi;
    const base::ScopedPresenter presenter(&messaggi);
    double picco = 0;
    qint64 righe = 0;
    int destra = 0;
    for (auto _ : state) {
        state.PauseTiming();
        {
            mail::ui::TFormVsXml3 finestra;
            finestra.caricaETrasforma(file, foglio, QString(), false);
            finestra.show();
            QCoreApplication::processEvents();
            auto* pagine = finestra.findChild<QTabWidget*>(u"pgcStylesheets"_s);
            auto* vista = finestra.findChild<mail::ui::VistaSorgenteXml*>(u"memXML"_s);
            const qint64 prima = azzeraPicco();
            state.ResumeTiming();
            pagine->setCurrentWidget(finestra.findChild<QWidget*>(u"tabXML"_s));
            QCoreApplication::processEvents();
            vista->viewport()->repaint();
            vista->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            vista->viewport()->repaint();
            vista->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMaximum);
            vista->viewport()->repaint();
            destra = vista->horizontalScrollBar()->value();
            righe = vista->ultimaRigaVisibile() + 1 == vista->righe() ? vista->righe() : -1;
            state.PauseTiming();
            picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
        }
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    if (!messaggi.texts().isEmpty() || righe < (state.range(2) == 1 ? 1 : 100000) ||
        (state.range(2) == 1 && destra < 1000000)) {
        state.SkipWithError("the source page did not show the whole invoice");
        return;
    }
    state.counters["righe"] = double(righe);
    state.counters["peak_MB"] = picco;
    if (picco > 50)
        state.SkipWithError("the source page took more than 50 MB");
}
BENCHMARK(BM_SorgenteFatturaGrande)
    ->Args({70, 50, 0})
    ->Args({70, 50, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

// The source page's line index over 64 MB at its worst: every byte a line end (LF, or CR LF
// pairs), and one line without any.
void BM_IndiceRighe(benchmark::State& state)
{
    const qsizetype dimensione = qsizetype(64) << 20;
    const QByteArray byte = state.range(0) == 0   ? QByteArray(dimensione, '\n')
                            : state.range(0) == 1 ? QByteArray("\r\n").repeated(dimensione / 2)
                                                  : QByteArray(dimensione, 'x');
    qint64 righe = 0;
    double picco = 0;
    for (auto _ : state) {
        const qint64 prima = azzeraPicco();
        mail::IndiceRighe indice;
        indice.costruisci(byte);
        righe = indice.righe;
        benchmark::DoNotOptimize(indice.inizio(righe - 1));
        picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
    }
    state.counters["righe"] = double(righe);
    state.counters["peak_MB"] = picco;
}
BENCHMARK(BM_IndiceRighe)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

/// The shipped ministerial style sheet.
QByteArray foglioMinisteriale()
{
    QFile f(QStringLiteral(VVO_SOURCE_ROOT "/help/fatturapa_v1.2.xsl"));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The shipped style sheet over 750,000 elements: the cost of the document page itself.
void BM_TrasformaFatturaGrande(benchmark::State& state)
{
    const QByteArray xml = fatturaGrande(int(state.range(0)), 0);
    const QByteArray xsl = foglioMinisteriale();
    bool ok = false;
    double picco = 0;
    for (auto _ : state) {
        const qint64 prima = azzeraPicco();
        QString html;
        ok = mail::TrasformaXml(xml, xsl, html).ok && !html.isEmpty();
        picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
    }
    if (!ok)
        state.SkipWithError("the style sheet did not render the invoice");
    state.counters["peak_MB"] = picco;
}
BENCHMARK(BM_TrasformaFatturaGrande)
    ->Arg(750000)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->UseRealTime();

// The first piece of the invoice as the viewer renders it: one streaming pass over the
// file that builds its first lines and the rest of the document, then the style sheet.
void BM_TrasformaPezzoFatturaGrande(benchmark::State& state)
{
    const QByteArray xml = fatturaGrande(int(state.range(0)), 0);
    const QByteArray xsl = foglioMinisteriale();
    bool ok = false;
    double picco = 0;
    for (auto _ : state) {
        const qint64 prima = azzeraPicco();
        QString html;
        mail::PezzoFattura pezzo;
        ok = mail::TrasformaXml(xml, xsl, html, pezzo).ok && html.contains(u"Articolo 1<"_s);
        picco = qMax(picco, double(piccoKb() - prima) / 1024.0);
    }
    if (!ok)
        state.SkipWithError("the style sheet did not render the invoice's first lines");
    controllaPicco(state, picco);
}
BENCHMARK(BM_TrasformaPezzoFatturaGrande)
    ->Arg(750000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

VVO_BENCHMARK_MAIN_OFFSCREEN()
