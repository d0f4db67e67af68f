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
#include <utility>

using namespace Qt::StringLiterals;

namespace analysis {

namespace {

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
    QStringList r{SpuntaConfigurazione(c.periodoAnnuale),
                  SpuntaConfigurazione(c.posizioni[0]),
                  SpuntaConfigurazione(c.dividi),
                  SpuntaConfigurazione(c.crescente),
                  SpuntaConfigurazione(c.ordinaSuccessive),
                  SpuntaConfigurazione(c.sommaPrecedenti),
                  SpuntaConfigurazione(c.diff),
                  SpuntaConfigurazione(c.filtro),
                  SpuntaConfigurazione(c.diversi),
                  SpuntaConfigurazione(c.posizioni[1]),
                  SpuntaConfigurazione(c.anno4Cifre),
                  SpuntaConfigurazione(c.posizioni[2]),
                  SpuntaConfigurazione(c.posizioni[3]),
                  SpuntaConfigurazione(c.posizioni[4]),
                  SpuntaConfigurazione(c.raggruppa),
                  SpuntaConfigurazione(c.crea),
                  spunte,
                  reale(c.dal),
                  reale(c.al),
                  base::TestoPulito(c.codice),
                  base::TestoPulito(c.titolo),
                  base::TestoPulito(c.divisore),
                  SpuntaConfigurazione(c.attivo),
                  SpuntaConfigurazione(c.tutti),
                  SpuntaConfigurazione(c.selezionati),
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
                  SpuntaConfigurazione(c.media),
                  SpuntaConfigurazione(c.togliVuote)};
    return BytesConfigurazione(std::move(r), RigheConfigurazioneAnalisi);
}

ConfigurazioneAnalisi parseConfigurazioneAnalisi(QByteArrayView bytes, bool& errore)
{
    const RigheConfigurazione l(bytes, errore);
    ConfigurazioneAnalisi c;
    c.periodoAnnuale = l.si(1);
    c.posizioni = {l.si(2), l.si(10), l.si(12), l.si(13), l.si(14)};
    c.dividi = l.si(3);
    c.crescente = l.si(4);
    c.ordinaSuccessive = l.si(5);
    c.sommaPrecedenti = l.si(6);
    c.diff = l.si(7);
    c.filtro = l.si(8);
    c.diversi = l.si(9);
    c.anno4Cifre = l.si(11);
    c.raggruppa = l.si(15);
    c.crea = l.si(16);
    c.spunte = l.riga(17);
    c.dal = l.numero(18);
    c.al = l.numero(19);
    c.codice = l.riga(20);
    c.titolo = l.riga(21);
    c.divisore = l.riga(22);
    c.attivo = l.si(23);
    c.tutti = l.si(24);
    c.selezionati = l.si(25);
    c.utilizzo = l.intero(26);
    c.raggruppamento = l.intero(27);
    c.grafico = l.intero(28);
    c.utilizzoGrafici = l.intero(29);
    c.ordine = l.intero(30);
    c.giornoDal = l.numero(31);
    c.giornoAl = l.numero(32);
    c.meseDal = l.numero(33);
    c.meseAl = l.numero(34);
    c.lunghezza = l.numero(35);
    c.ultimiValori = l.numero(36);
    c.media = l.si(37);
    c.togliVuote = l.si(38);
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
