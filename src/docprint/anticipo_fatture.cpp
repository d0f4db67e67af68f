/*
 * Produces the 24 grid rows of an invoice's instalments, either parsed from the header's due-date
 * text or computed through docstore's payment-term schedule, and writes the valid rows into a
 * due-date register. RateDaDocumento and CalcolaRate only fill RataAnticipo rows. RiportaRate
 * reads those rows back, checks every date and amount before writing any entry, and reports in
 * EsitoRiporto how far it got.
 */
#include "docprint/anticipo_fatture.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "docstore/codici_scadenze.h"
#include "docstore/scadenzari.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace docprint {

std::vector<RataAnticipo> RateDaDocumento(const QString& sScadDoc)
{
    std::vector<RataAnticipo> r(RigheRateAnticipo);
    const QStringList campi = sScadDoc.split(u'|');
    bool ok = false;
    // Fields are counted from 0: the count comes first, then instalment i takes its date from
    // field 1+2i and its amount from field 2+2i. A non-numeric or non-positive count leaves every
    // row blank, and a missing field reads as empty.
    const int n = campi.value(0).trimmed().toInt(&ok);
    if (!ok || n <= 0)
        return r;
    for (int i = 0; i < n && i < RigheRateAnticipo; ++i) {
        r[std::size_t(i)].data = campi.value(1 + 2 * i).trimmed();
        r[std::size_t(i)].importo = campi.value(2 + 2 * i).trimmed();
    }
    return r;
}

std::vector<RataAnticipo> CalcolaRate(int giorno, int mese, int anno, double totale, int codice)
{
    std::vector<RataAnticipo> r(RigheRateAnticipo);
    const docstore::Scadenze s =
        docstore::CalcolaScadenze(giorno, mese, anno, false, totale, codice);
    const int tipo = base::impostazioni().TipoArrImporti;
    const double rata = base::TestoInNumero(s.importoRata, tipo);
    QString date = s.date.trimmed();
    for (int i = 0; i < RigheRateAnticipo; ++i) {
        // s.date holds the dates separated by blanks, and each pass peels off the first one, so
        // the rows past the last date get an empty date and no amount.
        const qsizetype blank = date.indexOf(u' ');
        const QString data = (blank < 0 ? date : date.left(blank)).trimmed();
        date = blank < 0 ? QString() : date.mid(blank + 1).trimmed();
        RataAnticipo& riga = r[std::size_t(i)];
        riga.data = data;
        if (data.isEmpty())
            continue;
        // The last instalment absorbs the rounding of the others.
        const double importo = i + 1 < s.n ? rata : totale - (s.n - 1) * rata;
        riga.importo = base::FormattaNumero(tipo, false, importo);
    }
    return r;
}

EsitoRiporto RiportaRate(const std::vector<RataAnticipo>& rate,
                         const docstore::Rec_TestFatt2v& testata, const QString& nomeCliente,
                         const QString& numeroDoc, int registro)
{
    EsitoRiporto e;
    const double segno = testata.NotaCreditoOk ? -1 : 1;
    const std::int32_t chiavePagamento =
        testata.TrasfIncass ? base::ChiaveDataOZero(testata.IncG, testata.IncM, testata.IncA) : 0;
    struct Valida {
        int g, m, a;
        const RataAnticipo* riga;
    };
    std::vector<Valida> valide;
    for (const RataAnticipo& r : rate) {
        int g = 0, m = 0, a = 0;
        // A date is kept only if it parses and, once its year is widened to four digits, forms a
        // real calendar day; k below counts only the kept rows.
        if (r.data.trimmed().isEmpty() || !base::leggiDataCella(r.data, g, m, a))
            continue;
        a = base::AnnoQuattroCifre(a);
        if (!QDate(a, m, g).isValid())
            continue;
        valide.push_back({g, m, a, &r});
    }
    // Every amount is read before the first entry is written, so a bad one copies nothing.
    std::vector<double> importi;
    const int tipo = base::impostazioni().TipoArrScadenze;
    for (const Valida& v : valide) {
        double x = 0;
        const QString t = v.riga->importo.trimmed();
        // An empty amount is written as 0. Amounts here are read with the due-date picture, not
        // the amounts picture that CalcolaRate uses.
        if (!t.isEmpty() && !base::TestoInNumeroOk(t, x, tipo)) {
            e.importoErrato = t;
            return e;
        }
        importi.push_back(x);
    }
    const int k = int(valide.size());
    for (int i = 0; i < k; ++i) {
        const Valida& v = valide[std::size_t(i)];
        // Each entry carries the total k and its 1-based position. A refusal stops the loop, but
        // the entries already written stay, and aggiunte counts them.
        if (!docstore::AggiungiScadenza(
                nomeCliente, numeroDoc, QString(), chiavePagamento, k, i + 1, registro,
                docstore::FlagPagatoDaTesto(v.riga->pagato), false, v.g, v.m, v.a, testata.DGG,
                testata.DMM, testata.DAA, segno * importi[std::size_t(i)], QString())) {
            e.fallito = true;
            return e;
        }
        ++e.aggiunte;
    }
    return e;
}

}  // namespace docprint
