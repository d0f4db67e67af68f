/*
 * Builds Conto and MeseConto values, either from the active-account state or from an account-list
 * code line. It derives the month, totals and movement-code file paths from those values alone,
 * without reading the active state. Each value takes the cash-book folder current at the call, so
 * paths follow folder changes made before it.
 */
#include "cashbook/conto.h"

#include "base/cartelle.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "cashbook/conto_attivo.h"

using namespace Qt::StringLiterals;

namespace cashbook {

Conto contoAttivo()
{
    const StatoContoAttivo& s = statoContoAttivo();
    Conto c;
    c.numero = s.NumContoAttivo;
    c.descrizione = s.DesContoAttivo;
    // An unset kind reads as C, the same default TipoContoDaCodice gives.
    c.tipo = s.TipContoAttivo.isNull() ? QChar(u'C') : s.TipContoAttivo;
    c.schedaUnica = s.SchedaUnicaOk;
    c.cartella = base::cartelle().CartellaPrimaNota;
    return c;
}

MeseConto meseAttivo()
{
    const StatoContoAttivo& s = statoContoAttivo();
    return {contoAttivo(), s.MeseAttivo, s.AnnoAttivo};
}

Conto contoDaCodice(const QString& codice, const QString& descrizione)
{
    Conto c;
    const QString codiceCorto = codice.left(5);
    // A blank code gives an invalid Conto with an empty numero; contoDaDescrizione returns this
    // when no description matches.
    if (base::StringaVuota(codiceCorto))
        return c;
    c.numero = NumContoDaCodice(codiceCorto);
    c.descrizione = descrizione;
    c.tipo = TipoContoDaCodice(codiceCorto);
    c.schedaUnica = TipoSchedaUnica(QString(c.tipo));
    c.cartella = base::cartelle().CartellaPrimaNota;
    return c;
}

Conto contoDaDescrizione(const QString& descrizione)
{
    return contoDaCodice(CodiceContoDaDescrizione(descrizione), descrizione);
}

QString percorsoMese(const MeseConto& m)
{
    return monthFilePath(m.conto.cartella, m.conto.numero, m.conto.schedaUnica, m.mese, m.anno);
}

QString percorsoSaldi(const Conto& c, int anno)
{
    // Only the year's last two digits are used: a year ending in 07 gives "SLD000" + numero +
    // ".07".
    return base::UnisciPercorso(c.cartella,
                                u"SLD000"_s + c.numero + u'.' + base::DueCifre(anno % 100));
}

QString percorsoCodici(const Conto& c)
{
    QString nome;
    // The same choice NomeFileCodici makes, but taken from the value. Kinds other than B, N, P and
    // R use the cash codes file.
    switch (c.tipo.unicode()) {
        case u'B':
        case u'N':
            nome = u"CodBanca.cmv"_s;
            break;
        case u'P':
        case u'R':
            nome = u"Conto_"_s + c.numero + u".cmv"_s;
            break;
        default:
            nome = u"CodCassa.cmv"_s;
            break;
    }
    return base::UnisciPercorso(base::cartelle().CartellaContiPN, nome);
}

}  // namespace cashbook
