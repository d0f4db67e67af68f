/*
 * Writes and reads chart data files: a title line, then a label line and a value line for each
 * point. formatDatiGrafico turns the rows marked for the chart into that text, computing means,
 * running sums or moving averages by chart kind, and ScriviDatiGrafico saves it. parseDatiGrafico
 * reads one file as one series. parseDatiGraficoMulti fills a ring of GraficoMulti series, opening
 * the next slot for each file or after every n points. SalvaDatiGrafico and CaricaDatiGrafico copy
 * a data file to and from its ".das" copy.
 */
#include "analysis/dati_grafico.h"

#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/text_file.h"

#include <QFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

// The one colour every point of a single chart gets when colori is off.
constexpr quint32 rosso = 0x000000FF;

QString testoCalcolato(double x)
{
    return base::FormattaNumero(0, false, x);
}

QString etichettaScritta(const QString& etichetta)
{
    return etichetta.isEmpty() ? u"*"_s : etichetta;
}

QString testoValore(const RigaGrafico& r)
{
    return r.valore.trimmed().isEmpty() ? u"0"_s : r.valore;
}

}  // namespace

QString NomeTipoGrafico(int tipo)
{
    switch (tipo) {
        case 1:
            return u"Grafico a valori medi"_s;
        case 2:
            return u"Grafico cumulativo"_s;
        case 3:
            return u"Grafico + media"_s;
        case 4:
            return u"Grafico con media rel."_s;
        default:
            return QString();
    }
}

QString EtichettaGrafico(const QString& testo, bool corte, int lunghezza)
{
    // With corte the label keeps its first lunghezza characters, trimmed, and a negative length
    // gives an empty text; e.g. "Alimentari" with 4 gives "Alim". Any empty result becomes "*".
    const QString t = corte ? testo.left(std::max(lunghezza, 0)).trimmed() : testo;
    return t.isEmpty() ? u"*"_s : t;
}

double valoreGrafico(const QString& testo)
{
    double x = 0;
    // Text that is not a number reads 0, so a bad value line still gives a point.
    if (!base::TestoInNumeroOk(testo, x, 1))
        return 0;
    return x;
}

DatiGraficoScritti formatDatiGrafico(const QString& titolo, const std::vector<RigaGrafico>& righe,
                                     const ImpostazioniGrafico& imp, bool multi)
{
    const int tipo = static_cast<int>(imp.tipo);
    const int k = std::clamp(imp.k, 1, 100);
    DatiGraficoScritti out;
    QStringList lines;
    lines.append(titolo);

    // With multi, the mean kinds first write the charted rows' raw values as a block of their own,
    // counted in puntiPre, ahead of the computed block.
    if (multi && (imp.tipo == TipoGrafico::ValoriMedi || imp.tipo == TipoGrafico::Media)) {
        for (const RigaGrafico& r : righe) {
            if (!r.grafico)
                continue;
            lines.append(etichettaScritta(r.etichetta));
            lines.append(testoValore(r));
            ++out.puntiPre;
        }
    }

    int conteggio = 0;
    double somma = 0;
    for (const RigaGrafico& r : righe) {
        if (!r.grafico)
            continue;
        ++conteggio;
        double x = 0;
        if (base::TestoInNumeroOk(testoValore(r), x, 1))
            somma += x;
    }
    // The mean over every charted row: a value that is not a number adds nothing but still counts
    // in the divisor.
    const double mediaTotale = base::DividiReali(somma, conteggio);

    const bool diff = !multi && imp.diff;
    // Slots 1 to k hold sums for the moving average; k is clamped to 100, so 101 slots suffice and
    // slot 0 stays unused.
    std::array<double, 101> anello{};
    int j = 1;
    double s = 0;
    int c = 0;
    for (const RigaGrafico& r : righe) {
        if (!r.grafico)
            continue;
        lines.append(etichettaScritta(r.etichetta));
        if (tipo == 0) {
            lines.append(testoValore(r));
            ++out.punti;
            continue;
        }
        ++c;
        double v = 0;
        if (base::TestoInNumeroOk(testoValore(r), v, 1))
            s += v;
        else
            v = 0;
        // Each value goes into all k slots; below, slot j is read and emptied and j moves on, so
        // the slot read holds exactly the last k values, or all c of them while c < k. E.g. k = 3
        // and values 3, 6, 9, 12 give 3, 4.5, 6, 9.
        if (imp.tipo == TipoGrafico::Media)
            for (int i = 1; i <= k; ++i)
                anello[i] += v;
        double valore = 0;
        switch (imp.tipo) {
            case TipoGrafico::ValoriMedi:
                // A running mean of the rows so far; a value that is not a number counts in c as
                // 0.
                valore = diff ? v - s / c : s / c;
                break;
            case TipoGrafico::Cumulativo:
                valore = s;
                break;
            case TipoGrafico::ConMedia:
                valore = diff ? v - mediaTotale : v;
                break;
            case TipoGrafico::Media: {
                const int m = c < k ? c : k;
                valore = diff ? v - anello[j] / m : anello[j] / m;
                anello[j] = 0;
                j = j == k ? 1 : j + 1;
                break;
            }
            case TipoGrafico::Normale:
                break;
        }
        lines.append(testoCalcolato(valore));
        ++out.punti;
    }

    // The extra "Media" point is tested on imp.diff itself, so it is left out whenever differences
    // are asked for, with or without multi.
    if (imp.tipo == TipoGrafico::ConMedia && !imp.diff) {
        lines.append(u"Media"_s);
        lines.append(testoCalcolato(mediaTotale));
    }
    out.bytes = platform::joinCp1252Lines(lines);
    return out;
}

EsitoScritturaGrafico ScriviDatiGrafico(const QString& percorso, const QString& titolo,
                                        const std::vector<RigaGrafico>& righe,
                                        const ImpostazioniGrafico& imp, bool multi)
{
    const DatiGraficoScritti d = formatDatiGrafico(titolo, righe, imp, multi);
    EsitoScritturaGrafico e;
    e.puntiPre = d.puntiPre;
    // puntiPre is returned even when the write fails, and ok also needs at least one point.
    if (!platform::writeWholeFile(percorso, d.bytes))
        return e;
    e.scritto = true;
    e.ok = d.punti > 0;
    return e;
}

int NumeroPuntiSerie(TipoGrafico tipo, const QString& raggruppamento, int puntiPre)
{
    // The mean kinds have as many points as the raw block written before them; the others a fixed
    // count per grouping, and 0 for a grouping not listed.
    if (tipo == TipoGrafico::ValoriMedi || tipo == TipoGrafico::Media)
        return puntiPre;
    if (raggruppamento == u"Quindicina")
        return 24;
    if (raggruppamento == u"Mese")
        return 12;
    if (raggruppamento == u"Trimestre")
        return 4;
    if (raggruppamento == u"Semestre")
        return 2;
    if (raggruppamento == u"Giorno")
        return 372;
    return 0;
}

DatiGrafico parseDatiGrafico(QByteArrayView bytes, bool colori)
{
    const QStringList lines = platform::splitCp1252Lines(bytes);
    DatiGrafico d;
    if (!lines.isEmpty())
        d.titolo = lines.front();
    for (qsizetype i = 1; i < lines.size(); i += 2) {
        PuntoGrafico p;
        p.etichetta = lines[i];
        p.valore = valoreGrafico(i + 1 < lines.size() ? lines[i + 1] : QString());
        p.colore = colori ? base::ColoreSuccessivo() : rosso;
        if (p.valore < 0)
            d.serie.negativi = true;
        d.serie.punti.push_back(std::move(p));
    }
    return d;
}

std::optional<DatiGrafico> LeggiDatiGrafico(const QString& percorso, bool colori)
{
    QFile f(percorso);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return parseDatiGrafico(f.readAll(), colori);
}

void GraficoMulti::Azzera()
{
    for (SerieGrafico& s : serie)
        s = SerieGrafico{u"-"_s, {}, false};
    // indice −1 makes the next opening land on slot 0.
    indice = -1;
    aperte = 0;
}

namespace {

void apriSerieSuccessiva(GraficoMulti& g)
{
    // The slots form a ring: past the last one the oldest is reused, while aperte stops at
    // numeroSerie. The title stays until the caller sets it.
    g.indice = (g.indice + 1) % GraficoMulti::numeroSerie;
    g.aperte = qMin(g.aperte + 1, GraficoMulti::numeroSerie);
    SerieGrafico& s = g.serie[g.indice];
    s.punti.clear();
    s.negativi = false;
}

QString titoloDaEtichetta(const QString& etichetta, int lunghezza)
{
    const qsizetype punto = etichetta.indexOf(u'.');
    if (punto < 0)
        return etichetta;
    // A label without '.' is kept whole; otherwise the part after it is cut, e.g. "Gen.Spesa" with
    // 3 gives "Spe".
    return etichetta.mid(punto + 1).left(lunghezza);
}

}  // namespace

void parseDatiGraficoMulti(GraficoMulti& g, QByteArrayView bytes, bool primaApertura, int n)
{
    apriSerieSuccessiva(g);
    const QStringList lines = platform::splitCp1252Lines(bytes);
    const QString titolo = lines.isEmpty() ? QString() : lines.front();
    // The file's title names the whole chart only in slot 0 on the first opening; with n ≤ 0 it
    // also names this file's series.
    if (g.indice == 0 && primaApertura)
        g.titolo = titolo;
    if (n <= 0)
        g.serie[g.indice].titolo = titolo;
    int p = 0;
    for (qsizetype i = 1; i < lines.size(); i += 2) {
        const QString& etichetta = lines[i];
        const double valore = valoreGrafico(i + 1 < lines.size() ? lines[i + 1] : QString());
        ++p;
        QString nomePunto = etichetta;
        // With n > 0 a file holds several series of n points: past n points a new slot opens,
        // titled from the label's part after '.', and each point keeps the part before it. E.g. n
        // = 2 and labels "A.x", "B.x", "A.y" give A and B, then a series "y" with A and a padded
        // "*" of 0.
        if (n > 0) {
            if (p > n) {
                apriSerieSuccessiva(g);
                g.serie[g.indice].titolo = titoloDaEtichetta(etichetta, g.lunghezzaTitolo);
                p = 1;
            } else if (p == 1 && g.indice == 0) {
                g.serie[g.indice].titolo = titoloDaEtichetta(etichetta, g.lunghezzaTitolo);
            }
            const qsizetype punto = etichetta.indexOf(u'.');
            if (punto >= 0)
                nomePunto = etichetta.left(punto);
        }
        SerieGrafico& s = g.serie[g.indice];
        s.punti.push_back(PuntoGrafico{nomePunto, valore, g.colori[g.indice]});
        if (valore < 0)
            s.negativi = true;
    }
    if (n > 0) {
        SerieGrafico& s = g.serie[g.indice];
        while (static_cast<int>(s.punti.size()) < n)
            s.punti.push_back(PuntoGrafico{u"*"_s, 0, g.colori[g.indice]});
    }
}

bool LeggiDatiGraficoMulti(GraficoMulti& g, const QString& percorso, bool primaApertura, int n)
{
    QFile f(percorso);
    // A file that cannot be opened still uses up a slot, left empty, so later files land in the
    // slots they would have had.
    if (!f.open(QIODevice::ReadOnly)) {
        apriSerieSuccessiva(g);
        return false;
    }
    parseDatiGraficoMulti(g, f.readAll(), primaApertura, n);
    return true;
}

bool SalvaDatiGrafico(const QString& dati, const QString& nome)
{
    // The copy is nome with extension "das", the file CaricaDatiGrafico reads back.
    return base::CopiaFileTesto(dati, base::CambiaEstensione(nome, u"das"_s));
}

bool CaricaDatiGrafico(const QString& nome, const QString& dati)
{
    // Read first: a file that cannot be read, or holds no line, leaves the chart's data as
    // they are, and says so.
    const QString origine = platform::findExistingPath(base::CambiaEstensione(nome, u"das"_s));
    QStringList righe;
    if (!platform::readTextLines(origine, righe)) {
        base::ErroreTrPiu(u"Impossibile leggere il file "_s, origine);
        return false;
    }
    if (std::all_of(righe.cbegin(), righe.cend(),
                    [](const QString& r) { return r.trimmed().isEmpty(); })) {
        base::ErroreTrPiuTr(u"Il file "_s, origine, u" è vuoto"_s);
        return false;
    }
    // The write goes to the path found for dati, and a failure is shown naming dati as given.
    if (const platform::Result r =
            platform::writeTextLines(platform::findExistingPath(dati), righe);
        !r) {
        base::ErroreTrPiu(u"Nel salvataggio "_s, dati);
        return false;
    }
    return true;
}

}  // namespace analysis
