/*
 * Turns a document's returnable-containers text into a computed grid and then into the numbered
 * custom tags a print layout reads. RiempiGrigliaVuoti splits the text into rows;
 * CalcolaGrigliaVuoti fills each row's description, missing unit value and derived columns;
 * TotaliGrigliaVuoti sums the rows; BuildEmptiesTags chains all three and writes the totals, then
 * every cell, as tags. Values and names go into two "|" lists that grow in step. TagCHCorrenti
 * holds the one shared set, emptied through platform::StateReset.
 */
#include "docprint/tag_ch.h"

#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/servizi_documento.h"
#include "platform/state_reset.h"

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// ColRimanenze, ColConsegnati and ColResi must stay consecutive, because TotaliGrigliaVuoti
// reaches them as ColRimanenze + k.
enum Colonna {
    ColN,
    ColCodice,
    ColDescrizione,
    ColRimanenze,
    ColConsegnati,
    ColResi,
    ColFatturata,
    ColTotale,
    ColValore,
    ColImporto,
    ColValoreTotale,
};

// Every column gets this many row tags whether or not the rows exist, so 11 columns give 165 tags
// at fixed numbers.
constexpr int kRigheConTag = 15;

/// A cell read as a number; empty reads 0.
double numeroCella(const QString& cella, bool& errati)
{
    // A blank cell reads 0 without raising the error flag; otherwise the flag goes to
    // ConvertiNumero and the caller reports it.
    const QString t = base::TogliSpazi(cella);
    if (t.isEmpty())
        return 0;
    return base::ConvertiNumero(base::TogliSeparatoriMigliaia(t), errati);
}

// Row 0 of every grid.
RigaGrigliaVuoti titoli()
{
    return {u"N."_s,        u"Codice"_s,    u"Descrizione"_s, u"Rim.Iniz."_s,
            u"Consegn."_s,  u"Resi"_s,      u"Qtà Fatt."_s,   u"Totale"_s,
            u"Val.Unit."_s, u"Imp.Fatt."_s, u"Val.Totale"_s};
}

}  // namespace

TagPersonalizzati& TagCHCorrenti()
{
    // The reset lambda empties the shared tags when platform state is reset.
    static const platform::StateReset reset{[] { TagCHCorrenti() = {}; }};
    static TagPersonalizzati t;
    return t;
}

void AzzeraTagCH(TagPersonalizzati& t)
{
    t.ValoriTagCH.clear();
    t.NomiTagCH.clear();
}

void AggiungiTagCH(TagPersonalizzati& t, const QString& valore, const QString& nome)
{
    // Each call adds one value and one name, so value n always pairs with name n.
    t.ValoriTagCH += base::CampoBarra(valore);
    t.NomiTagCH += base::Maiuscolo(base::TogliSpazi(nome)) + u'|';
}

void AggiungiTagCHNumero(TagPersonalizzati& t, int tipoArr, const QString& nome, double numero)
{
    AggiungiTagCH(t, base::FormattaNumero(tipoArr, true, numero), nome);
}

QString TagCH(int n)
{
    return u"[CH"_s + QString::number(n) + u']';
}

QString ValoreTagCH(const TagPersonalizzati& t, int n)
{
    // Numbers below 1 give an empty value rather than reaching CampoBarraN.
    return n < 1 ? QString() : base::CampoBarraN(t.ValoriTagCH, n);
}

void RiempiGrigliaVuoti(const QString& testo, GrigliaVuoti& g, const ArrotondamentiVuoti& a,
                        const ServiziDocumento& s)
{
    // Any earlier rows are dropped; only the titles stay.
    g.righe.assign(1, titoli());
    bool datiErrati = false;
    QString resto = testo;
    // Each pass takes five fields (code, initial stock, delivered, returned, unit value), and the
    // loop stops once only blanks remain.
    while (!base::TogliSpazi(resto).isEmpty()) {
        RigaGrigliaVuoti r;
        r[ColCodice] = base::TogliSpazi(base::EstraiCampoBarra(resto));
        for (int col : {ColRimanenze, ColConsegnati, ColResi})
            r[std::size_t(col)] = base::FormattaNumero(
                a.quantita, true, numeroCella(base::EstraiCampoBarra(resto), datiErrati));
        r[ColValore] = base::FormattaNumero(a.prezzi, true,
                                            numeroCella(base::EstraiCampoBarra(resto), datiErrati));
        g.righe.push_back(std::move(r));
    }
    // Bad numbers are reported once, after every row is read.
    base::SegnalaDatiErrati(datiErrati, u"Vis_TabVuotiInDoc"_s);
    CalcolaGrigliaVuoti(g, a, s);
}

void CalcolaGrigliaVuoti(GrigliaVuoti& g, const ArrotondamentiVuoti& a, const ServiziDocumento& s)
{
    bool errati = false;
    // Index 0 is the titles, so data row i is numbered i.
    for (std::size_t i = 1; i < g.righe.size(); ++i) {
        RigaGrigliaVuoti& r = g.righe[i];
        r[ColN] = QString::number(i);
        const QString& codice = r[ColCodice];
        if (!codice.isEmpty()) {
            r[ColDescrizione] =
                s.DescrizioneBreveArticolo ? s.DescrizioneBreveArticolo(codice) : QString();
            // The article's field 6 is used only when the row has no unit value of its own.
            if (base::TogliSpazi(r[ColValore]).isEmpty() && s.CampoArticoloDaCodice)
                r[ColValore] = base::FormattaNumero(
                    a.prezzi, true, numeroCella(s.CampoArticoloDaCodice(codice, 6), errati));
        }
        // For example, initial 10, delivered 5, returned 2 and value 1.5 give invoiced 3, total
        // 13, invoiced amount 4.5 and total value 19.5, all from unrounded numbers.
        const double fatturata =
            numeroCella(r[ColConsegnati], errati) - numeroCella(r[ColResi], errati);
        const double totale = numeroCella(r[ColRimanenze], errati) + fatturata;
        const double valore = numeroCella(r[ColValore], errati);
        r[ColFatturata] = base::FormattaNumero(a.quantita, true, fatturata);
        r[ColTotale] = base::FormattaNumero(a.quantita, true, totale);
        r[ColImporto] = base::FormattaNumero(a.importiRiga, true, fatturata * valore);
        r[ColValoreTotale] = base::FormattaNumero(a.importiRiga, true, totale * valore);
    }
}

TotaliVuoti TotaliGrigliaVuoti(const GrigliaVuoti& g, bool& datiErrati)
{
    TotaliVuoti t;
    for (std::size_t i = 1; i < g.righe.size(); ++i) {
        const RigaGrigliaVuoti& r = g.righe[i];
        // Reads the formatted cells back, so each row's rounding is carried into the sums.
        const double valore = numeroCella(r[ColValore], datiErrati);
        for (int k = 0; k < 3; ++k) {
            // k = 0..2 walks columns 3, 4 and 5 and adds to the matching entry of quantita and
            // importi.
            const double q = numeroCella(r[std::size_t(ColRimanenze + k)], datiErrati);
            t.quantita[std::size_t(k)] += q;
            t.importi[std::size_t(k)] += q * valore;
        }
        t.fatturato += numeroCella(r[ColImporto], datiErrati);
    }
    return t;
}

void BuildEmptiesTags(TagPersonalizzati& t, const QString& testo, const ArrotondamentiVuoti& a,
                      const ServiziDocumento& s)
{
    // The tags are cleared first; an empty text leaves only the titles, so every total is zero and
    // every cell tag is blank.
    AzzeraTagCH(t);
    GrigliaVuoti g;
    g.righe.assign(1, titoli());
    if (!testo.isEmpty())
        RiempiGrigliaVuoti(testo, g, a, s);
    bool errati = false;
    const TotaliVuoti tot = TotaliGrigliaVuoti(g, errati);
    base::SegnalaDatiErrati(errati, u"Tabella Vuoti"_s);

    const auto& q = tot.quantita;
    const auto& v = tot.importi;
    AggiungiTagCHNumero(t, a.quantita, u"Quantità Totale Rimanenze Iniziali"_s, q[0]);
    AggiungiTagCHNumero(t, a.quantita, u"Quantità Totale Cauzione consegnate e fatturate"_s, q[1]);
    AggiungiTagCHNumero(t, a.quantita, u"Quantità Totale Resi fatturati"_s, q[2]);
    // With quantity sums 10, 5 and 2 this gives a balance of 3, and the next tag gives 13.
    AggiungiTagCHNumero(t, a.quantita, u"Quantità Totale Saldo = Cauzione-Resi"_s, q[1] - q[2]);
    AggiungiTagCHNumero(t, a.quantita, u"Quantità Totale Vuoti = Rimanenze+Consegnati-Resi"_s,
                        q[0] + q[1] - q[2]);
    AggiungiTagCHNumero(t, a.importiRiga, u"Importo delle Rimanenze Iniziali"_s, v[0]);
    AggiungiTagCHNumero(t, a.importiRiga, u"Importo delle Cauzioni consegnate e fatturate"_s, v[1]);
    AggiungiTagCHNumero(t, a.importiRiga, u"Importo dei Resi fatturati"_s, v[2]);
    AggiungiTagCHNumero(t, a.importiRiga, u"Importo Totale=(Cauzione-Resi)*Prezzo"_s,
                        tot.fatturato);
    AggiungiTagCHNumero(t, a.importiRiga,
                        u"Importo Totale Vuoti=(Rimanenze+Consegnati-Resi)*Prezzo"_s,
                        v[0] + v[1] - v[2]);
    // These two blank tags make twelve totals, so the cells begin at [CH13].
    AggiungiTagCH(t, QString(), u"-"_s);
    AggiungiTagCH(t, QString(), u"-"_s);

    struct ColonnaTag {
        Colonna colonna;
        const char16_t* nome;
    };
    // Tags follow this table's order, which puts Totale before Resi. The cell of row r at entry c
    // (0-based) is [CH 13 + 15c + r - 1]: row 1 of "N." is [CH13] and row 15 of the last entry is
    // [CH177].
    static constexpr ColonnaTag colonne[] = {
        {ColN, u"N."},
        {ColCodice, u"Codice"},
        {ColDescrizione, u"Descrizione"},
        {ColRimanenze, u"Rimanenze Iniziali"},
        {ColConsegnati, u"Consegnati"},
        {ColTotale, u"Totale"},
        {ColResi, u"Resi"},
        {ColFatturata, u"Quantità Fatturata"},
        {ColValore, u"Valore Unitario"},
        {ColImporto, u"Importo Fatturato"},
        {ColValoreTotale, u"Valore Totale Vuoti"},
    };
    for (const ColonnaTag& c : colonne) {
        for (int riga = 1; riga <= kRigheConTag; ++riga) {
            // Rows past the data give blank tags, so the numbering never shifts.
            const bool dentro = !testo.isEmpty() && std::size_t(riga) < g.righe.size();
            const QString cella =
                dentro ? g.righe[std::size_t(riga)][std::size_t(c.colonna)] : QString();
            AggiungiTagCH(t, cella,
                          u"Tv"_s + QString::number(riga) + u'-' + QString::fromUtf16(c.nome));
        }
    }
}

}  // namespace docprint
