#include "analysis/configurazione_analisi.h"

#include "analysis/file_configurazione.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "platform/save_file.h"
#include "platform/text_file.h"
#include "report/anteprima.h"
#include "report/griglia.h"

#include <QFile>
#include <QStringList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

QString flag(bool b)
{
    return b ? u"1"_s : QString();
}

QString reale(double x)
{
    return base::FormattaSenzaMigliaia(x);
}

}  // namespace

QByteArray formatConfigurazioneAnalisi(const ConfigurazioneAnalisi& c)
{
    QString spunte;
    for (const QChar ch : c.spunte)
        spunte += base::BoolSN(base::SNBool(QString(ch)));
    QStringList r{flag(c.periodoAnnuale),
                  flag(c.posizioni[0]),
                  flag(c.dividi),
                  flag(c.crescente),
                  flag(c.ordinaSuccessive),
                  flag(c.sommaPrecedenti),
                  flag(c.diff),
                  flag(c.filtro),
                  flag(c.diversi),
                  flag(c.posizioni[1]),
                  flag(c.anno4Cifre),
                  flag(c.posizioni[2]),
                  flag(c.posizioni[3]),
                  flag(c.posizioni[4]),
                  flag(c.raggruppa),
                  flag(c.crea),
                  spunte,
                  reale(c.dal),
                  reale(c.al),
                  base::TestoPulito(c.codice),
                  base::TestoPulito(c.titolo),
                  base::TestoPulito(c.divisore),
                  flag(c.attivo),
                  flag(c.tutti),
                  flag(c.selezionati),
                  base::InteroOVuoto(c.utilizzo),
                  base::InteroOVuoto(c.raggruppamento),
                  base::InteroOVuoto(c.grafico),
                  base::InteroOVuoto(c.utilizzoGrafici),
                  base::InteroOVuoto(c.ordine),
                  reale(c.giornoDal),
                  reale(c.giornoAl),
                  reale(c.meseDal),
                  reale(c.meseAl),
                  reale(c.lunghezza),
                  reale(c.ultimiValori),
                  flag(c.media),
                  flag(c.togliVuote)};
    while (r.size() < RigheConfigurazioneAnalisi - 1)
        r << QString();
    r << u"ScNfilVx9Ukj"_s;
    return platform::joinCp1252Lines(r);
}

ConfigurazioneAnalisi parseConfigurazioneAnalisi(QByteArrayView bytes, bool& errore)
{
    const QStringList righe = platform::splitCp1252Lines(bytes);
    const auto riga = [&righe](int n) { return n <= righe.size() ? righe[n - 1] : QString(); };
    const auto si = [&](int n) { return riga(n) == u"1"_s; };
    const auto intero = [&](int n) { return base::TestoInInteroErr(riga(n), errore); };
    const auto numero = [&](int n) { return base::ConvertiNumero(riga(n), errore); };
    ConfigurazioneAnalisi c;
    c.periodoAnnuale = si(1);
    c.posizioni = {si(2), si(10), si(12), si(13), si(14)};
    c.dividi = si(3);
    c.crescente = si(4);
    c.ordinaSuccessive = si(5);
    c.sommaPrecedenti = si(6);
    c.diff = si(7);
    c.filtro = si(8);
    c.diversi = si(9);
    c.anno4Cifre = si(11);
    c.raggruppa = si(15);
    c.crea = si(16);
    c.spunte = riga(17);
    c.dal = numero(18);
    c.al = numero(19);
    c.codice = riga(20);
    c.titolo = riga(21);
    c.divisore = riga(22);
    c.attivo = si(23);
    c.tutti = si(24);
    c.selezionati = si(25);
    c.utilizzo = intero(26);
    c.raggruppamento = intero(27);
    c.grafico = intero(28);
    c.utilizzoGrafici = intero(29);
    c.ordine = intero(30);
    c.giornoDal = numero(31);
    c.giornoAl = numero(32);
    c.meseDal = numero(33);
    c.meseAl = numero(34);
    c.lunghezza = numero(35);
    c.ultimiValori = numero(36);
    c.media = si(37);
    c.togliVuote = si(38);
    return c;
}

namespace bvstatis {

void SalvaIn(const QString& file, const ConfigurazioneAnalisi& c)
{
    SalvaFileConfigurazione(file, formatConfigurazioneAnalisi(c));
}

bool CaricaDa(const QString& file, ConfigurazioneAnalisi& c)
{
    return CaricaFileConfigurazione(file, c, parseConfigurazioneAnalisi);
}

}  // namespace bvstatis

void OrdinaGrigliaAnalisi(report::Griglia& griglia, int n, int ordine, bool crescente)
{
    if (n < 1 || base::RinunciaOrdinamento(n))
        return;
    int colonna = 4;
    bool numerico = true;
    switch (ordine) {
        case OrdDescrizione:
            colonna = 0;
            numerico = false;
            break;
        case OrdValore:
            colonna = 1;
            break;
        case OrdPercentuale:
            colonna = 2;
            break;
        default:
            crescente = true;
            break;
    }
    int e = 1;
    do {
        int ultimo = n;
        for (int f = n; f >= e + 1; --f) {
            if (base::ConfrontaOrdine(numerico, crescente, griglia.cell(colonna, f),
                                      griglia.cell(colonna, f - 1))) {
                griglia.swapRows(f, f - 1);
                ultimo = f;
            }
        }
        e = ultimo;
    } while (e < n);
}

void EscludiRighe(report::Griglia& griglia, int n, const QString& soglia, bool percentuale,
                  bool max, const QString& didascalia)
{
    bool errore = false;
    const double x = base::TestoInNumeroErr(soglia, 17, errore);
    for (int r = 1; r <= n; ++r) {
        QString testo = griglia.cell(percentuale ? 2 : 1, r);
        if (percentuale)
            testo.remove(u'%');
        const double v = base::TestoInNumeroErr(testo, 17, errore);
        const bool sotto = v < x;
        griglia.setCell(3, r, sotto != max ? u"No"_s : u"Si"_s);
    }
    base::SegnalaDatiErrati(errore, didascalia);
}

TestiEsclusione AggiornaTestiEsclusione(bool percentuale, bool max, const QString& valori)
{
    const QString w = max ? u"maggiorinore"_s : u"minore"_s;
    const QString parte = percentuale ? u"% "_s + w : u'"' + valori + u"\" "_s + w;
    return {u" Escludere i risultati con "_s + parte + u" di ... "_s,
            u"Esclude i risultati con "_s + parte + u" di … anche nele successive analisi"_s,
            u"Esclude i risultati con "_s + parte + u" di … dall'analisi attuale"_s};
}

void StampaAnalisi(report::Griglia& griglia, const QString& titolo, QString& colonne)
{
    int totale = 0;
    for (int r = 1; r < griglia.rowCount() && totale == 0; ++r)
        if (griglia.cell(0, r) == u"-   Totale")
            totale = r;
    if (totale == 0)
        totale = std::max(1, griglia.rowCount() - 1);
    report::CopiaInGrigliaAnteprima(griglia);
    report::AnteprimaStampaGriglia(report::statoAnteprima().StringGrid_st, 15, 0, 4, 0, totale,
                                   totale - 1, {0}, {1, 2}, {3, 4}, false, colonne,
                                   base::PrefissoDataLavoro() + u"Analisi "_s + titolo, QString());
}

}  // namespace analysis
