/*
 * Turns a numeric payment-term code into instalment due dates and amounts, and fills a document's
 * instalment grid from them. CalcolaScadenze splits the code into digit groups, moves each
 * instalment forward through SpostaMezziMesi, sets the day rule, adds the extra days, then moves
 * the date out of any excluded period through CorreggiMesiEsclusi. The rules come from the
 * settings through regoleScadenze unless the caller passes its own. CalcolaRateGriglia takes the
 * blank-separated date text one field at a time into the grid rows, and SerializzaRate flattens
 * the rows that have a date.
 */
#include "docstore/codici_scadenze.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"

#include <QDate>

#include <algorithm>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

/// The date as a QDate; a day past its month's end is taken as that end.
QDate comeData(int giorno, int mese, int anno)
{
    // A month or year out of range gives a null QDate; addDays on it stays null, so daData leaves
    // the caller's fields as they were.
    if (mese < 1 || mese > 12 || anno < 1 || anno > 9999)
        return {};
    // The day is clamped, e.g. 31 in April becomes 30 and 0 becomes 1.
    const int g = std::clamp(giorno, 1, base::GiorniMese(mese, anno));
    return QDate(anno, mese, g);
}

void daData(const QDate& d, int& giorno, int& mese, int& anno)
{
    if (!d.isValid())
        return;
    giorno = d.day();
    mese = d.month();
    anno = d.year();
}

void aggiungiGiorni(int& giorno, int& mese, int& anno, int n)
{
    // E.g. 25/1/2024 plus 10 days gives 4/2/2024, with month and year carried by QDate.
    daData(comeData(giorno, mese, anno).addDays(n), giorno, mese, anno);
}

}  // namespace

RegoleScadenze regoleScadenze()
{
    const base::Impostazioni& i = base::impostazioni();
    RegoleScadenze r;
    r.ScadenzeGiorniFissi = i.ScadenzeQuindicinaliOk;
    r.DicembreEscluso = i.SpostaScadDicembreOk;
    r.GiornoDaDicembre = i.GiornoScadDicembre;
    r.GiornoGennaio = i.GiornoScadGennaio;
    r.AgostoEscluso = i.SpostaScadAgostoOk;
    r.GiornoDaAgosto = i.GiornoScadAgostoDa;
    r.GiornoAAgosto = i.GiornoScadAgostoA;
    r.GiornoSpostaAgosto = i.GiornoScadAgostoNuovo;
    r.AgostoInSettembre = i.ScadAgostoInSettembre;
    r.TipoArrImporti = i.TipoArrImporti;
    return r;
}

bool CodiceScadenzeValido(int codice)
{
    // The widening before llabs keeps the magnitude of the most negative int from overflowing.
    const long long a = std::llabs(static_cast<long long>(codice));
    if (a > MassimoCodiceScadenze)
        return false;
    // Only the last three digits are checked: 0..299 (instalments with day rule 0..2) or exactly
    // 400; e.g. 1399 and 300 are rejected.
    const long long h = a % 1000;
    return h <= 299 || h == 400;
}

void SpostaMezziMesi(int& giorno, int& mese, int& anno, int h, const RegoleScadenze& r)
{
    if (h <= 0)
        return;
    // With fixed days each half-month is 15 days, so h = 4 adds 60 days.
    if (r.ScadenzeGiorniFissi) {
        aggiungiGiorni(giorno, mese, anno, 15 * h);
        return;
    }
    // Otherwise h/2 whole months and an odd half adds 15 days: 20/11/2024 with h = 3 gives month
    // 12, then day 35 overflows December's 31, giving 4/1/2025.
    const int mesi = mese - 1 + h / 2;
    anno += mesi / 12;
    mese = mesi % 12 + 1;
    if (h % 2 != 0) {
        giorno += 15;
        const int lunghezza = base::GiorniMese(mese, anno);
        if (giorno > lunghezza) {
            giorno -= lunghezza;
            if (++mese > 12) {
                mese = 1;
                ++anno;
            }
        }
    }
    // A day the target month lacks is clamped, e.g. 31/1 plus two half-months gives the last day
    // of February.
    giorno = std::min(giorno, base::GiorniMese(mese, anno));
}

void CorreggiMesiEsclusi(int& giorno, int& mese, int& anno, const RegoleScadenze& r)
{
    // December from GiornoDaDicembre on moves to GiornoGennaio of the next year; the return keeps
    // the August rule from applying too.
    if (r.DicembreEscluso && mese == 12 && giorno >= r.GiornoDaDicembre) {
        giorno = r.GiornoGennaio;
        mese = 1;
        ++anno;
        return;
    }
    // The August window is inclusive at both ends; the new day is GiornoSpostaAgosto in September,
    // or in August itself when AgostoInSettembre is 0.
    if (r.AgostoEscluso && mese == 8 && giorno >= r.GiornoDaAgosto && giorno <= r.GiornoAAgosto) {
        giorno = r.GiornoSpostaAgosto;
        mese = r.AgostoInSettembre != 0 ? 9 : 8;
    }
}

Scadenze CalcolaScadenze(int giorno, int mese, int anno, bool mostraUltima, double totale,
                         int codice, const RegoleScadenze& r)
{
    Scadenze s;
    // Code 400 and invalid codes return an empty result with n 0.
    if (codice == CodiceSenzaDate || !CodiceScadenzeValido(codice))
        return s;
    // E.g. 1021203 gives g 10, t 2, k 1 and h 203, then d 2 and h 3.
    const int a = std::abs(codice);
    const int g = a / 100000;
    const int t = a / 10000 % 10;
    const int k = a / 1000 % 10;
    int h = a % 1000;
    int d = 0;
    if (h >= 200) {
        d = 2;
        h %= 200;
    } else if (h >= 100) {
        d = 1;
        h -= 100;
    }
    const int n0 = h;
    // n0 0 means one instalment at the start date, with no interval steps.
    s.n = n0 == 0 ? 1 : n0;

    QString ultimo;
    // A zero total leaves both amount texts empty; the last amount is the total minus n-1
    // instalments, so it takes up any remainder.
    if (totale != 0) {
        double rata = totale / s.n;
        s.importoRata = base::ArrotondaEFormatta(rata, r.TipoArrImporti, false);
        s.ImportoRataScad = rata;
        ultimo = s.n < 2 ? s.importoRata
                         : base::FormattaNumero(r.TipoArrImporti, false, totale - (s.n - 1) * rata);
    }
    // The last amount is shown only when its text differs from the instalment text and is not
    // blank.
    mostraUltima = mostraUltima && ultimo != s.importoRata && !ultimo.trimmed().isEmpty();

    QString testo;
    for (int i = 1; i <= s.n; ++i) {
        int gg = giorno;
        int mm = mese;
        int aa = anno;
        // Instalment i moves t + i intervals of k + 2 half-months, one fewer for a negative code;
        // with 1021203 from 10/1/2024, i = 1 moves 9 half-months to 25/5, day rule 2 gives 15/5,
        // plus 10 days gives 25/5/2024.
        int passi = n0 == 0 ? 0 : t + i;
        if (codice < 0)
            --passi;
        if (passi > 0)
            SpostaMezziMesi(gg, mm, aa, passi * (k + 2), r);
        // The day rule runs after the move, so it overrides the moved day.
        if (d == 1)
            gg = base::GiorniMese(mm, aa);
        else if (d == 2)
            gg = 15;
        // Under end-of-month the extra days are added once; otherwise they are multiplied by the
        // instalment number.
        if (g > 0)
            aggiungiGiorni(gg, mm, aa, d == 1 ? g : g * i);
        CorreggiMesiEsclusi(gg, mm, aa, r);
        // The bracketed last amount goes before the last date.
        if (i == s.n && mostraUltima)
            testo += u" ("_s + ultimo + u')';
        testo += u' ' + base::DataInTesto(gg, mm, base::AnnoQuattroCifre(aa));
    }
    // trimmed removes the blank added before the first date.
    s.date = testo.trimmed();
    return s;
}

Scadenze CalcolaScadenze(int giorno, int mese, int anno, bool mostraUltima, double totale,
                         int codice)
{
    // The settings are read again on every call.
    return CalcolaScadenze(giorno, mese, anno, mostraUltima, totale, codice, regoleScadenze());
}

QString TestoScadenzeCodice(int giorno, int mese, int anno, double totale, int massimo, int codice,
                            const RegoleScadenze& r)
{
    if (!CodiceScadenzeValido(codice))
        return {};
    const Scadenze s = CalcolaScadenze(giorno, mese, anno, true, totale, codice, r);
    QString testo =
        totale != 0 ? base::NomeValutaEuro() + u' ' + s.importoRata + u" - "_s + s.date : s.date;
    // E.g. massimo 20 keeps 16 characters and adds " ...", 20 in all; a limit of 4 or less never
    // cuts.
    if (massimo > 4 && testo.size() > massimo)
        testo = testo.left(massimo - 4) + u" ..."_s;
    return testo;
}

QString TestoScadenzeCodice(int giorno, int mese, int anno, double totale, int massimo, int codice)
{
    return TestoScadenzeCodice(giorno, mese, anno, totale, massimo, codice, regoleScadenze());
}

int CodiceDaScelte(const SceltaCodiceScadenze& s)
{
    // Without a due date the code is 300.
    if (!s.conScadenza)
        return CodiceNessunaScadenza;
    // E.g. 3 instalments, rule 2, interval 1, 2 skipped, 10 days gives 1021203.
    const int codice = s.rate + 100 * s.regolaGiorno + 1000 * s.intervallo + 10000 * s.rateSaltate +
                       100000 * s.giorniAggiunti;
    return s.anticipate ? -codice : codice;
}

void AggiornaTotaleRate(GrigliaRate& g, double totale)
{
    const double vecchio = g.TotaleRate;
    g.TotaleRate = totale;
    // Only a change that ValoreNullo does not treat as zero recomputes; a manual grid is left
    // alone, since forza is false.
    if (!base::ValoreNullo(totale - vecchio))
        (void)CalcolaRateGriglia(g, false, false);
}

bool CalcolaRateGriglia(GrigliaRate& g, bool scriviDate, bool forza)
{
    // A grid under manual control is not touched unless forced.
    if (!forza && g.manuale)
        return false;
    const int codice = base::TestoInIntero(g.codice);
    // Code 400 leaves the rows untouched; any other invalid code gives no dates, so every row
    // below is cleared.
    if (codice == CodiceSenzaDate)
        return false;
    int modo = g.modoAccontoVisibile ? g.modoAcconto : 0;
    const double acconto = g.AccontoRate;
    // With an advance the instalments share the total less the advance.
    const double base_ = modo > 0 ? g.TotaleRate - acconto : g.TotaleRate;
    const RegoleScadenze r = regoleScadenze();
    // mostraUltima is false, so the date text holds only dates and splits cleanly on blanks.
    const Scadenze s = CalcolaScadenze(g.giorno, g.mese, g.anno, false, base_, codice, r);
    const int tipo = base::impostazioni().TipoArrImporti;
    // Reading the formatted amount back gives the rounded instalment the rows use.
    double rata = base::TestoInNumero(s.importoRata, tipo);
    const int n = s.n;
    // With one instalment mode 2 acts as mode 1; otherwise the sum is spread over n-1 rows, e.g. n
    // 3 and 100 give 150.
    if (modo == 2 && n <= 1)
        modo = 1;
    else if (modo == 2)
        rata = base::ArrotondaTipo(tipo, true, rata * n / (n - 1));

    // The grid only grows; rows past n run out of dates and are cleared.
    if (int(g.righe.size()) < n)
        g.righe.resize(std::size_t(n));
    QString date = s.date;
    for (std::size_t i = 0; i < g.righe.size(); ++i) {
        std::vector<QString>& riga = g.righe[i];
        riga.resize(4);
        const int rr = int(i) + 1;
        riga[0] = QString::number(rr);
        // Takes the next blank-separated field of the date text for this row.
        const QString data = base::EstraiCampo(date, u" "_s).trimmed();
        if (data.isEmpty()) {
            riga[1].clear();
            riga[2].clear();
            riga[3].clear();
            continue;
        }
        if (scriviDate)
            riga[2] = data;
        // The weekday comes from the cell, so without scriviDate it follows the date already
        // there.
        riga[1] = base::NomeGiornoBreveTesto(riga[2]);
        double importo = rata;
        // The last row absorbs rounding: 100 over 3 with no advance gives 33.33, 33.33 and 33.34.
        if (modo == 1 && rr == 1)
            importo = rata + acconto;
        else if (modo == 2 && rr == 1)
            importo = acconto;
        else if (rr < n)
            importo = rata;
        else if (modo == 1)
            importo = g.TotaleRate - (rr - 1) * rata - acconto;
        else if (modo == 2)
            importo = g.TotaleRate - (rr - 2) * rata - acconto;
        else
            importo = g.TotaleRate - (rr - 1) * rata;
        riga[3] = base::FormattaNumero(tipo, false, importo);
    }
    return true;
}

QString SerializzaRate(const GrigliaRate& g)
{
    int conta = 0;
    QString corpo;
    for (const std::vector<QString>& riga : g.righe) {
        // Rows without a date are skipped and not counted.
        if (riga.size() < 3 || riga[2].trimmed().isEmpty())
            continue;
        ++conta;
        for (std::size_t c = 2; c < riga.size(); ++c)
            corpo += base::CampoBarra(riga[c]);
    }
    if (conta == 0)
        return {};
    // The count comes first, then date and amount of each counted row.
    return base::CampoBarra(QString::number(conta)) + corpo;
}

}  // namespace docstore
