/*
 * Fills the data of the e-invoice creation window from a document. The payments grid comes from
 * the header's instalment list, with default bank data. The stamp-duty check and charge are
 * computed, and totals and instalments are redone. The DDT and order tables come from the rows and
 * from reference text, and the courtesy PDF is attached. The withholding and fund blocks are added
 * to an invoice built from the rows. Grids take 1-based rows; RowCount is kept at least one past
 * the rows filled. CalcolaBolloDocumentoFE works on copies and commits only when every step
 * succeeds.
 */
#include "docprint/riempi_fe.h"

#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docprint/codici_fe.h"
#include "docstore/codici_scadenze.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cmath>
#include <map>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

GrigliaFE& pagamenti(DatiCreazioneFE& d)
{
    return d.griglia(GrigliaDatiFE::Pagamenti);
}

// A row counts as without a bank only when both its bank name and its IBAN are blank after
// trimming spaces; ABI, CAB and BIC are not looked at.
bool bancaVuota(const GrigliaFE& g, int riga)
{
    return base::TogliSpazi(g.cella(riga, colBanca)).isEmpty() &&
           base::TogliSpazi(g.cella(riga, colIban)).isEmpty();
}

// Writes an empty text only into cells that hold something, so blank cells are not written at all.
void svuota(GrigliaFE& g, int riga, std::initializer_list<int> colonne)
{
    for (int c : colonne) {
        if (!g.cella(riga, c).isEmpty())
            g.impostaCella(riga, c, QString());
    }
}

}  // namespace

// A row with a bank name or an IBAN keeps all its bank cells; otherwise the default bank, ABI,
// CAB, BIC and payment code all go in together.
void RiportaBancaPredefinita(GrigliaFE& g, int riga, const BancaPredefinitaFE& b)
{
    if (!bancaVuota(g, riga))
        return;
    g.impostaCella(riga, colBanca, b.banca);
    g.impostaCella(riga, colIban, b.iban);
    g.impostaCella(riga, colAbi, b.abi);
    g.impostaCella(riga, colCab, b.cab);
    g.impostaCella(riga, colBic, b.bic);
    g.impostaCella(riga, colCodicePagamento, b.codicePagamento);
}

// Only MP05 keeps bank data on a row; case and surrounding spaces are ignored.
bool BancaConModalita(const QString& modo)
{
    return base::TogliSpazi(modo).toUpper() == u"MP05";
}

// A row with no mode of its own is judged by modoPredefinito: a blank mode with default MP01
// clears bank, IBAN, ABI, CAB and BIC, while the payment code cell stays.
void PulisciBancaSeNonBonifico(GrigliaFE& g, int riga, const QString& modoPredefinito)
{
    QString modo = g.cella(riga, colModalita);
    if (base::TogliSpazi(modo).isEmpty())
        modo = modoPredefinito;
    if (!BancaConModalita(modo))
        svuota(g, riga, {colBanca, colIban, colAbi, colCab, colBic});
}

void PulisciBancaPagamenti(DatiCreazioneFE& d)
{
    GrigliaFE& g = pagamenti(d);
    // The default mode is the first four characters of the chosen payment-mode entry; an index out
    // of range gives no mode, so rows without their own mode are cleared.
    const QString modo = d.Cb_CondPag6 >= 0 && d.Cb_CondPag6 < ModalitaPagamento().size()
                             ? ModalitaPagamento().at(d.Cb_CondPag6).left(4).trimmed()
                             : QString();
    // Rows are 1-based, so the loop runs up to and including the last stored row.
    for (int riga = 1; riga <= int(g.righe.size()); ++riga)
        PulisciBancaSeNonBonifico(g, riga, modo);
}

// sScadDoc is read as '|' fields: a count, then a date and an amount per instalment. With fresco
// the grid is emptied first and every imported row gets the default bank.
EsitoPagamentiFE ImportaPagamentiDoc(DatiCreazioneFE& d, const docstore::Rec_TestFatt2v& t,
                                     double totaleConIva, const BancaPredefinitaFE& banca,
                                     bool fresco)
{
    GrigliaFE& g = pagamenti(d);
    QString lista = t.sScadDoc;
    // The count is held between 0 and 998.
    int n = std::clamp(base::TestoInIntero(base::EstraiCampoBarra(lista)), 0, 998);
    std::vector<std::pair<QString, QString>> rate;
    for (int i = 0; i < n; ++i) {
        const QString data = base::TogliSpazi(base::EstraiCampoBarra(lista));
        const QString importo = base::TogliSpazi(base::EstraiCampoBarra(lista));
        rate.emplace_back(data, importo);
    }
    if (fresco)
        g.righe.clear();
    // RowCount stays one past the instalments and never below 3: 4 instalments give 5, none gives
    // 3.
    g.RowCount = std::max(n + 1, 3);
    EsitoPagamentiFE e;
    e.scadenze = n;
    for (int r = 1; r <= n; ++r) {
        g.impostaCella(r, colDataScad, rate[size_t(r - 1)].first);
        g.impostaCella(r, colImporto, rate[size_t(r - 1)].second);
        if (fresco)
            RiportaBancaPredefinita(g, r, banca);
    }
    int riempite = n;
    // With no instalments but a payment code from 301 to 322, one row carries the whole total with
    // VAT. The code gives both the list index and the mode: 305 gives index 4 and MP05.
    if (n == 0 && t.COPASC9 >= 301 && t.COPASC9 <= 322) {
        g.impostaCella(1, colImporto, base::FormattaNumero(12, false, totaleConIva));
        d.Cb_CondPag6 = t.COPASC9 - 301;
        g.impostaCella(1, colModalita,
                       u"MP"_s + QString::number(t.COPASC9 - 300).rightJustified(2, u'0'));
        // CheckBox_24 is what PagamentiInDatiAggiuntivi and CalcolaBolloDocumentoFE test before
        // using this grid.
        d.CheckBox_24 = true;
        e.soloTotale = true;
        riempite = 1;
    }
    // Rows past those filled lose date and amount up to the larger of RowCount and the stored
    // rows, so an earlier longer import leaves no old instalments. Bank and IBAN are cleared too
    // only on a fresh import.
    for (int r = riempite + 1; r < std::max<int>(g.RowCount, int(g.righe.size()) + 1); ++r) {
        svuota(g, r, {colDataScad, colImporto});
        if (fresco)
            svuota(g, r, {colBanca, colIban});
    }
    const QString codice = d.Cb_CondPag6 >= 0 && d.Cb_CondPag6 < ModalitaPagamento().size()
                               ? ModalitaPagamento().at(d.Cb_CondPag6).left(4).trimmed()
                               : QString();
    // Stops at the first row without an amount. Each filled row gets the default mode when it has
    // none and the default bank when it has none, then passes through PulisciBancaSeNonBonifico.
    for (int r = 1; r < g.RowCount && !base::TogliSpazi(g.cella(r, colImporto)).isEmpty(); ++r) {
        if (base::TogliSpazi(g.cella(r, colModalita)).isEmpty())
            g.impostaCella(r, colModalita, codice);
        RiportaBancaPredefinita(g, r, banca);
        PulisciBancaSeNonBonifico(g, r);
    }
    return e;
}

// A total-only import outranks the instalment count in the message.
QString MessaggioPagamentiFE(const EsitoPagamentiFE& e)
{
    if (e.soloTotale)
        return u"E' stato importato il solo importo"_s;
    if (e.scadenze == 0)
        return u"Non esistono scadenze nel documento attivo"_s;
    if (e.scadenze == 1)
        return u"E’ stata importata una sola scadenza"_s;
    return u"Sono state importare "_s + QString::number(e.scadenze) + u" scadenze"_s;
}

// schema is read by position, each 'S' or 's' including a part: 0 mode text, 1 due date, 2 amount,
// 3 bank, IBAN and BIC, 4 payment code. A shorter schema leaves the rest out, so 'SNS' gives mode
// and amount. Blank parts are dropped and the rest joined by two spaces.
QString TestoPagamentoFE(const GrigliaFE& g, int riga, const QString& schema)
{
    auto incluso = [&](int i) {
        return i < schema.size() && (schema.at(i) == u'S' || schema.at(i) == u's');
    };
    QStringList parti;
    const QString modo = base::TogliSpazi(g.cella(riga, colModalita));
    if (incluso(0)) {
        // The mode text is the first list entry containing the row's code, case ignored; a row
        // with no mode adds nothing.
        for (const QString& voce : ModalitaPagamento()) {
            if (!modo.isEmpty() && voce.contains(modo, Qt::CaseInsensitive)) {
                parti.append(voce);
                break;
            }
        }
    }
    if (incluso(1))
        parti.append(g.cella(riga, colDataScad));
    if (incluso(2))
        parti.append(g.cella(riga, colImporto));
    if (incluso(3)) {
        parti.append(g.cella(riga, colBanca));
        parti.append(g.cella(riga, colIban));
        parti.append(g.cella(riga, colBic));
    }
    if (incluso(4))
        parti.append(g.cella(riga, colCodicePagamento));
    QStringList piene;
    for (const QString& p : parti) {
        if (!base::TogliSpazi(p).isEmpty())
            piene.append(base::TogliSpazi(p));
    }
    return piene.join(u"  "_s);
}

// Answers 1 to 32 go into the first 32 slots; any other number changes nothing and gives false.
bool ImpostaRispostaAgg(std::array<QString, 33>& risposte, const QString& testo, int n)
{
    if (n < 1 || n > 32)
        return false;
    risposte[size_t(n - 1)] = testo;
    return true;
}

// A positive destinazione puts each of the first destinazione rows that has a mode into the answer
// of the same number. A negative one joins every such row, each followed by '; ', into answer
// -destinazione, so -5 fills answer 5. Zero or an unchecked CheckBox_24 does nothing.
void PagamentiInDatiAggiuntivi(const DatiCreazioneFE& d, int destinazione, const QString& schema,
                               std::array<QString, 33>& risposte)
{
    if (!d.CheckBox_24 || destinazione == 0)
        return;
    const GrigliaFE& g = d.griglia(GrigliaDatiFE::Pagamenti);
    auto conModo = [&](int r) { return !base::TogliSpazi(g.cella(r, colModalita)).isEmpty(); };
    if (destinazione > 0) {
        // Row r goes to answer r, so rows past 32 are refused by ImpostaRispostaAgg.
        for (int r = 1; r <= destinazione && r < g.RowCount; ++r) {
            if (conModo(r))
                (void)ImpostaRispostaAgg(risposte, TestoPagamentoFE(g, r, schema), r);
        }
        return;
    }
    if (destinazione < -33)
        return;
    QString testo;
    for (int r = 1; r < g.RowCount; ++r) {
        if (conModo(r))
            testo += TestoPagamentoFE(g, r, schema) + u"; "_s;
    }
    (void)ImpostaRispostaAgg(risposte, testo, -destinazione);
}

// Nothing is computed when the duty is off, the document cannot be changed or the threshold is
// zero. The check turns on only for an amount strictly above the threshold: with soloEsenti the
// taxable slots whose rate is not above 0, otherwise the document total.
EsitoBolloFE CalcolaBolloFE(DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t, bool modificabile,
                            const OpzioniBolloFE& o)
{
    EsitoBolloFE e;
    if (!o.bollo || !modificabile || o.soglia == 0)
        return e;
    e.calcolato = true;
    double importo = 0;
    if (o.soloEsenti) {
        for (size_t i = 0; i < t.TOTALI_IMP.size(); ++i) {
            if (!(t.ALQ_IVA[i] > 0))
                importo += t.TOTALI_IMP[i];
        }
    } else {
        importo = t.TOT_FATTURA;
    }
    const bool prima = d.CheckBox_BolVirt;
    d.CheckBox_BolVirt = importo > o.soglia;
    e.spuntaCambiata = prima != d.CheckBox_BolVirt;
    // The charge is the Ed_21162 amount while the check is on and 0 otherwise, rounded by
    // o.arrotondamento. It is reported as changed even when its value is the same, so the caller
    // always redoes the totals.
    if (o.addebito) {
        double spese = d.CheckBox_BolVirt ? base::TestoInNumero(d.Ed_21162, 0) : 0.0;
        spese = base::ArrotondaTipo(o.arrotondamento, true, spese);
        t.SPEBOLLI = spese;
        e.speseCambiate = true;
    }
    return e;
}

namespace {

// The header's instalments recomputed for a new total by their payment-term code; false when
// they stay as they were (no code that makes dates, or no instalment to carry).
bool ricalcolaRate(docstore::Rec_TestFatt2v& t, double vecchio)
{
    // The instalments are rebuilt, numbered from 1, with the payment code and document date.
    // AggiornaTotaleRate then moves them from the old total to the new one.
    docstore::GrigliaRate g;
    QString lista = t.sScadDoc;
    const int n = std::clamp(base::TestoInIntero(base::EstraiCampoBarra(lista)), 0, 998);
    for (int i = 0; i < n; ++i) {
        const QString data = base::TogliSpazi(base::EstraiCampoBarra(lista));
        const QString importo = base::TogliSpazi(base::EstraiCampoBarra(lista));
        g.righe.push_back({QString::number(i + 1), QString(), data, importo});
    }
    g.codice = QString::number(t.COPASC9);
    g.giorno = t.DGG;
    g.mese = t.DMM;
    g.anno = t.DAA;
    g.TotaleRate = vecchio;
    docstore::AggiornaTotaleRate(g, t.TOT_FATTURA);
    const QString rate = docstore::SerializzaRate(g);
    // An empty result, or one equal to the stored list, leaves sScadDoc as it was.
    if (rate.isEmpty() || rate == t.sScadDoc)
        return false;
    t.sScadDoc = rate;
    return true;
}

}  // namespace

// Works on copies of header and rows and keeps a copy of the window data. A failing totals
// computation therefore leaves all three as they were and returns only the error.
EsitoBolloDocumentoFE CalcolaBolloDocumentoFE(DatiCreazioneFE& d, docstore::Rec_TestFatt2v& t,
                                              docstore::RigheDoc& righe, bool modificabile,
                                              const OpzioniBolloFE& o,
                                              const docstore::ParametriTotali& p,
                                              const BancaPredefinitaFE& banca)
{
    EsitoBolloDocumentoFE e;
    docstore::Rec_TestFatt2v lavoro = t;
    docstore::RigheDoc righeLavoro = righe;
    const DatiCreazioneFE prima = d;
    e.bollo = CalcolaBolloFE(d, lavoro, modificabile, o);
    e.modificato = e.bollo.spuntaCambiata;
    if (e.bollo.speseCambiate) {
        const double vecchio = lavoro.TOT_FATTURA;
        const platform::Result r = docstore::CalcolaTotaliDoc(lavoro, righeLavoro, p);
        if (!r) {
            // The document cannot take the charge: nothing of it is kept.
            d = prima;
            e = {};
            e.errore = r.message;
            return e;
        }
        (void)ricalcolaRate(lavoro, vecchio);
        e.modificato = true;
        if (d.CheckBox_24 && modificabile && !lavoro.BloccaScadOk)
            (void)ImportaPagamentiDoc(d, lavoro, docstore::TotaleDocConIva(lavoro), banca, false);
    }
    // Header and rows are replaced only here, after every step has succeeded.
    t = std::move(lavoro);
    righe = std::move(righeLavoro);
    return e;
}

namespace {

// A description row is a goods row with VAT code 0 and either no quantity or no price.
bool rigaDescrizione(const docstore::ARTC& r, const docstore::TipiRiga& tipi)
{
    return docstore::RigaMerce(r, tipi) && r.REC.IVA3 == 0 && (r.REC.QTA1 == 0 || r.REC.PRZ == 0);
}

// Joins texts with single blanks, leaving out empty ones.
QString unisci(const QString& a, const QString& b)
{
    const QString x = base::TogliSpazi(a);
    const QString y = base::TogliSpazi(b);
    if (x.isEmpty())
        return y;
    if (y.isEmpty())
        return x;
    return x + u' ' + y;
}

// Removes description rows and folds their text into goods rows. In mode 0 one with a quantity
// goes into Note_FE as a '|' field. Without accoda, texts gather and prefix the next goods row:
// 'Lotto 5' then goods 'Vite' gives 'Lotto 5 Vite'. With accoda they join the previous goods row.
void unisciDescrizioni(docstore::RigheDoc& righe, const docstore::TipiRiga& tipi, int modo,
                       bool accoda, bool& cambiate)
{
    QString testi;
    QString campi;  // "|" fields of description rows with a quantity (mode 0)
    docstore::ARTC* precedente = nullptr;
    for (auto it = righe.begin(); it != righe.end();) {
        if (rigaDescrizione(*it, tipi)) {
            const bool inNote = modo == 0 && it->REC.QTA1 != 0;
            if (accoda && precedente) {
                if (inNote)
                    precedente->Note_FE += base::CampoBarra(it->REC.DSCR);
                else
                    precedente->REC.DSCR = unisci(precedente->REC.DSCR, it->REC.DSCR);
            } else if (inNote) {
                campi += base::CampoBarra(it->REC.DSCR);
            } else {
                testi = unisci(testi, it->REC.DSCR);
            }
            it = righe.erase(it);
            cambiate = true;
            continue;
        }
        if (docstore::RigaMerce(*it, tipi)) {
            if (!testi.isEmpty())
                it->REC.DSCR = unisci(testi, it->REC.DSCR);
            if (!campi.isEmpty())
                it->Note_FE = campi;
            testi.clear();
            campi.clear();
            precedente = &*it;
        }
        ++it;
    }
    // Text left after the last goods row joins that row. With no goods row it overwrites the last
    // remaining row, and an empty list gets one new row holding it.
    if (testi.isEmpty() && campi.isEmpty())
        return;
    if (precedente) {
        precedente->REC.DSCR = unisci(precedente->REC.DSCR, testi);
        if (!campi.isEmpty())
            precedente->Note_FE += u' ' + campi;
    } else if (!righe.empty()) {
        righe.back().REC.DSCR = testi;
        righe.back().Note_FE = campi;
    } else {
        docstore::ARTC r;
        r.REC.DSCR = testi;
        r.Note_FE = campi;
        righe.push_back(r);
    }
    cambiate = true;
}

}  // namespace

// A reference row is a goods row with no article code and no price whose description
// EstraiRiferimentoDdt reads as a DDT number and date. Each fills the next grid row with number,
// first 10 characters of the date and an empty lines cell. Unless references are removed, the
// goods rows after it are linked to it in legami, keyed by row address.
EsitoDdtFE TabellaDdtDaRighe(DatiCreazioneFE& d, docstore::RigheDoc& righe,
                             const docstore::TipiRiga& tipi, const OpzioniDdtFE& o)
{
    EsitoDdtFE e;
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Ddt);
    std::map<const docstore::ARTC*, int> legami;  // row -> table row
    int corrente = 0;
    for (auto it = righe.begin(); it != righe.end();) {
        QString numero;
        QString data;
        const bool riferimento =
            base::TogliSpazi(it->REC.CodArt).isEmpty() && it->REC.PRZ == 0 &&
            docstore::RigaMerce(*it, tipi) &&
            base::EstraiRiferimentoDdt(it->REC.DSCR, false, true, numero, data);
        if (riferimento) {
            corrente = ++e.riferimenti;
            // The 999th reference stops the scan: later rows are neither read nor linked.
            if (e.riferimenti > 998)
                break;
            g.impostaCella(corrente, 0, numero);
            g.impostaCella(corrente, 1, base::TogliSpazi(data.left(10)));
            g.impostaCella(corrente, 2, QString());
            if (o.rimuoviRiferimenti) {
                it = righe.erase(it);
                e.righeCambiate = true;
                continue;
            }
            legami[&*it] = corrente;
        } else if (corrente > 0 && !o.rimuoviRiferimenti && docstore::RigaMerce(*it, tipi)) {
            legami[&*it] = corrente;
        }
        ++it;
    }
    // Found references set CheckBox_218 and drop empty or special rows, together with their links.
    if (e.riferimenti > 0) {
        d.CheckBox_218 = true;
        // Rows past the references found are stale: a table typed by hand stays when none is.
        if (g.righe.size() > size_t(e.riferimenti))
            g.righe.resize(size_t(e.riferimenti));
        for (auto it = righe.begin(); it != righe.end();) {
            if (docstore::RigaVuotaOSpeciale(*it, tipi)) {
                legami.erase(&*it);
                it = righe.erase(it);
                e.righeCambiate = true;
            } else {
                ++it;
            }
        }
    }
    // Mode 2 keeps only goods rows with a quantity or a VAT code. Modes 0 and 1 fold description
    // rows through unisciDescrizioni. Other values leave the rows as they are.
    if (o.modoRighe == 2) {
        for (auto it = righe.begin(); it != righe.end();) {
            const bool tiene =
                docstore::RigaMerce(*it, tipi) && (it->REC.QTA1 != 0 || it->REC.IVA3 != 0);
            if (!tiene) {
                legami.erase(&*it);
                it = righe.erase(it);
                e.righeCambiate = true;
            } else {
                ++it;
            }
        }
    } else if (o.modoRighe == 0 || o.modoRighe == 1) {
        // Links are rebuilt by looking up each remaining row's address in the copy taken before
        // folding.
        std::map<const docstore::ARTC*, int> prima = legami;
        unisciDescrizioni(righe, tipi, o.modoRighe, o.accodaAllaPrecedente, e.righeCambiate);
        legami.clear();
        for (const docstore::ARTC& r : righe) {
            auto f = prima.find(&r);
            if (f != prima.end())
                legami[&r] = f->second;
        }
    }
    // With two or more references and LineeDdt, each reference's grid row gets the 1-based
    // positions of its linked rows: rows 2 and 3 under it give '2 3'.
    if (e.riferimenti > 1 && o.LineeDdt) {
        std::map<int, QStringList> linee;
        int numero = 0;
        for (const docstore::ARTC& r : righe) {
            ++numero;
            auto f = legami.find(&r);
            if (f != legami.end())
                linee[f->second].append(QString::number(numero));
        }
        for (const auto& [riga, numeri] : linee)
            g.impostaCella(riga, 2, numeri.join(u' '));
    }
    // The caption counts grid rows with a number or a date, for example 'Dati DdT (2 righe)'.
    int piene = 0;
    for (int r = 1; r <= int(g.righe.size()); ++r) {
        if (!base::TogliSpazi(g.cella(r, 0)).isEmpty() ||
            !base::TogliSpazi(g.cella(r, 1)).isEmpty())
            ++piene;
    }
    // RowCount never shrinks and stays at least one past the stored rows.
    g.RowCount = std::max(g.RowCount, int(g.righe.size()) + 1);
    if (piene == 0)
        e.didascalia = u"Dati DdT"_s;
    else
        e.didascalia =
            u"Dati DdT ("_s + QString::number(piene) + (piene == 1 ? u" riga)"_s : u" righe)"_s);
    return e;
}

// Each '|' entry containing 'ORDINE N.' (case ignored) becomes the next grid row. Up to ' DEL ' is
// the number (column 1), the rest the date (column 2). Without ' DEL ' the first space splits
// them; with no space all is the number. 'Ordine n. 12 del X; CIG Y' gives 12, X and Y in column
// 6.
bool TabellaOrdiniDaRiferimenti(DatiCreazioneFE& d, const QString& riferimenti)
{
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Ordini);
    int riga = 0;
    bool aggiunte = false;
    for (const QString& voce : riferimenti.split(u'|')) {
        const QString u = voce.toUpper();
        const qsizetype p = u.indexOf(u"ORDINE N."_s);
        if (p < 0)
            continue;
        // 'ORDINE N.' has 9 characters, so mid starts just past it.
        QStringList parti = base::TogliSpazi(voce.mid(p + 9)).split(u';');
        const QString testa = base::TogliSpazi(parti.takeFirst());
        qsizetype fine = testa.toUpper().indexOf(u" DEL "_s);
        qsizetype inizioData = fine + 5;
        if (fine < 0) {
            fine = testa.indexOf(u' ');
            inizioData = fine + 1;
        }
        ++riga;
        if (riga > 998)
            break;
        g.impostaCella(riga, 1, fine < 0 ? testa : testa.left(fine));
        g.impostaCella(riga, 2, fine < 0 ? QString() : base::TogliSpazi(testa.mid(inizioData)));
        static const std::vector<std::pair<QString, int>> chiavi = {{u"CUP "_s, 5},
                                                                    {u"CIG "_s, 6},
                                                                    {u"N. linea dett."_s, 0},
                                                                    {u"Id. voce doc."_s, 3},
                                                                    {u"Codice Comm."_s, 4}};
        // Each ';' part is matched by prefix, case ignored. The first key that fits writes the
        // rest to its column, and unknown parts are skipped.
        for (const QString& parte : parti) {
            const QString t = base::TogliSpazi(parte);
            for (const auto& [chiave, colonna] : chiavi) {
                if (t.startsWith(chiave, Qt::CaseInsensitive)) {
                    g.impostaCella(riga, colonna, base::TogliSpazi(t.mid(chiave.size())));
                    break;
                }
            }
        }
        aggiunte = true;
    }
    if (aggiunte)
        d.CheckBox_212 = true;
    return aggiunte;
}

// The XML name through NomeNudo, with a '.xml' ending of any case removed, then the courtesy
// suffix.
QString NomeCopiaCortesia(const QString& nomeXml)
{
    QString nome = NomeNudo(nomeXml);
    if (nome.endsWith(u".xml"_s, Qt::CaseInsensitive))
        nome.chop(4);
    return nome + u"_Copia_di_Cortesia.pdf"_s;
}

// No PDF is no error. The first attachments row is cleared before copying, so a failed copy leaves
// it empty and returns the error. On success it holds the source name cut to 59, its extension
// upper-cased up to 10 characters, a description and the copy's name, and CheckBox_25 is set.
platform::Result AllegaCopiaCortesia(DatiCreazioneFE& d, const QString& pdf,
                                     const QString& cartellaAnnoFE, const QString& nomeXml)
{
    if (pdf.isEmpty())
        return platform::Result::success();
    GrigliaFE& g = d.griglia(GrigliaDatiFE::Allegati);
    for (int c = 0; c < IntestazioniGriglia(GrigliaDatiFE::Allegati).size(); ++c)
        g.impostaCella(1, c, QString());
    const QString nome = NomeCopiaCortesia(nomeXml);
    const platform::Result r = platform::copyWholeFile(pdf, QDir(cartellaAnnoFE).filePath(nome));
    if (!r)
        return r;
    const QFileInfo sorgente(pdf);
    g.impostaCella(1, 0, base::AccorciaNomeFile(sorgente.fileName(), 59));
    g.impostaCella(1, 2, sorgente.suffix().toUpper().left(10));
    g.impostaCella(1, 3, u"Copia di cortesia in PDF"_s);
    g.impostaCella(1, 4, nome);
    d.CheckBox_25 = true;
    return platform::Result::success();
}

namespace {

// Sums of amounts are kept in cents, so that no binary fraction creeps into a total.
qint64 centesimi(double x)
{
    // nearbyint follows the current rounding mode, by default ties to even.
    return qint64(std::nearbyint(x * 100.0));
}

double euro(qint64 c)
{
    return double(c) / 100.0;
}

// Compares the absolute value, and the upper bound takes fractions below a+1: inFascia(-299.5,
// 200, 299) is true.
bool inFascia(double iva, int da, int a)
{
    const double v = std::fabs(iva);
    return v >= da && v < a + 1;
}

// Amounts with these VAT values are outside the taxable amounts the totals add up.
bool nonSoggetta(double iva)
{
    return iva == 0 || iva == 100;
}

// Exempt codes stay out of the withholding base, these out of the contribution base.
bool esenteRitenuta(double iva)
{
    return inFascia(iva, 200, 299) || inFascia(iva, 400, 499);
}

bool esenteContributo(double iva)
{
    return inFascia(iva, 300, 399) || inFascia(iva, 400, 499);
}

// A negative VAT code counts only with IvaNegativaOk.
bool inBaseRitenuta(double iva, bool IvaNegativaOk)
{
    return !nonSoggetta(iva) && !esenteRitenuta(iva) && (iva > 0 || IvaNegativaOk);
}

bool inBaseContributo(double iva)
{
    return !nonSoggetta(iva) && !esenteContributo(iva);
}

QString codice(const QStringList& voci, int posizione)
{
    return posizione >= 0 && posizione < voci.size() ? CodiceVoce(voci.at(posizione)) : QString();
}

// Falls back to the first entry's code when the position is out of range or its code is empty; the
// list must not be empty.
QString codiceOPrimo(const QStringList& voci, int posizione)
{
    const QString c = codice(voci, posizione);
    return c.isEmpty() ? CodiceVoce(voci.front()) : c;
}

// Rounds to two decimals: 20.004 gives 20.
double aliquotaDue(double x)
{
    return std::nearbyint(x * 100.0) / 100.0;
}

// Adds a zero-rate amount to the summary row of its nature, or opens one.
void riepilogoNatura(FatturaFE& f, const QString& natura, qint64 importo)
{
    // Only a zero-rate row of the same nature takes the amount; the sum is done in cents.
    for (RiepilogoFE& r : f.riepilogo) {
        if (r.aliquota == 0 && r.natura == natura) {
            r.imponibile = euro(centesimi(r.imponibile) + importo);
            return;
        }
    }
    RiepilogoFE r;
    r.natura = natura;
    r.imponibile = euro(importo);
    f.riepilogo.push_back(r);
}

}  // namespace

// Tries in order: the table callback's answer, trimmed and upper-cased; then the exemption chosen
// in the window. With naturaDedotta, N4 goes to codes 200–299 and 400–499 and N2.2 to the rest;
// without it the result is empty.
QString NaturaIvaFE(double iva, const DatiCreazioneFE& d, const OpzioniIvaFE& o)
{
    if (o.naturaTabella) {
        const QString n = o.naturaTabella(iva).trimmed().toUpper();
        if (!n.isEmpty())
            return n;
    }
    if (d.Cb_EsCas4 > 0) {
        const QString n = codice(NatureEsenzione(), d.Cb_EsCas4);
        if (!n.isEmpty())
            return n;
    }
    if (!o.naturaDedotta)
        return {};
    return esenteRitenuta(iva) ? u"N4"_s : u"N2.2"_s;
}

// Adds the withholding and fund blocks to an invoice already built from the document, marks the
// lines they apply to and raises the total by their amounts. Simplified invoices are skipped.
void RitenutaCassaDaDocumento(FatturaFE& f, const docstore::Rec_TestFatt2v& t,
                              const docstore::RigheDoc& righe, const docstore::TipiRiga& tipiRiga,
                              const DatiCreazioneFE& d, const OpzioniRitenutaFE& o,
                              const OpzioniIvaFE& opzioniIva)
{
    if (f.semplificata)
        return;
    // A block needs both its percentage and its amount to the cent nonzero.
    const bool ritenuta = t.PercRitAcc != 0 && centesimi(t.TotaleRitAcc) != 0;
    const bool contributo = t.PercContrb3 != 0 && centesimi(t.TotaleContrb) != 0;
    if (!ritenuta && !contributo)
        return;
    const QString causale = codiceOPrimo(CausaliPagamentoRitenuta(), d.Cb_CasPag4);
    qint64 totale = centesimi(f.importoTotale);

    // The goods rows, as the lines were made from them, for the bases of each line.
    std::vector<double> iva;
    // Line VAT codes come from the goods rows in order, then from the invoice's further lines.
    // With more goods rows than lines, no line is read or marked.
    for (const docstore::ARTC& r : righe) {
        if (docstore::RigaMerce(r, tipiRiga))
            iva.push_back(r.REC.IVA3);
    }
    const bool righeAllineate = iva.size() <= f.righe.size();
    for (size_t i = iva.size(); righeAllineate && i < f.righe.size(); ++i)
        iva.push_back(f.righe[i].codiceIva);  // the charge lines
    bool baseRitenuta = false;
    bool baseContributo = false;

    if (ritenuta) {
        RitenutaFE r;
        r.tipo = codiceOPrimo(TipiRitenuta(), d.Cb_TipRit4);
        r.importo = euro(centesimi(t.TotaleRitAcc));
        r.causale = causale;
        // A positive percentage is used as is. Otherwise the rate is derived: 20.00 over 100.00 of
        // lines in the base gives 20; no base gives 0. The result is clamped to 0..100.
        if (t.PercRitAcc > 0) {
            r.aliquota = aliquotaDue(t.PercRitAcc);
        } else {
            // A fixed amount: the rate it makes over the lines it applies to.
            qint64 somma = 0;
            for (size_t i = 0; righeAllineate && i < iva.size(); ++i) {
                if (inBaseRitenuta(iva[i], o.IvaNegativaOk))
                    somma += centesimi(f.righe[i].prezzoTotale);
            }
            r.aliquota =
                somma == 0
                    ? 0
                    : std::clamp(aliquotaDue(100.0 * double(centesimi(r.importo)) / double(somma)),
                                 0.0, 100.0);
        }
        f.ritenute.push_back(r);
        baseRitenuta = true;
        // The total grows by the withheld amount, in cents.
        totale += centesimi(r.importo);
    }

    if (contributo) {
        const bool trattenuto = t.PercContrb3 < 0;  // held back from the amounts, not charged
        const bool enasarco = t.TpContributi_123 == 3;
        const qint64 importo = centesimi(t.TotaleContrb);
        // A held-back Enasarco contribution with option 0 becomes an RT04 withholding at the
        // contribution's rate without sign.
        if (enasarco && trattenuto && o.RadioGroup_Enasarco == 0) {
            RitenutaFE r;
            r.tipo = u"RT04"_s;
            r.importo = euro(importo);
            r.aliquota = aliquotaDue(std::fabs(t.PercContrb3));
            r.causale = causale;
            f.ritenute.push_back(r);
            baseContributo = true;
            totale += importo;
        } else {
            // Otherwise a fund: TC07 for Enasarco, TC22 for type 2 with no fund chosen, else the
            // chosen fund or the list's first.
            CassaFE c;
            if (enasarco)
                c.tipo = u"TC07"_s;
            else if (t.TpContributi_123 == 2 && d.Cb_TpCas4 <= 0)
                c.tipo = u"TC22"_s;
            else
                c.tipo = codiceOPrimo(CassePrevidenza(), d.Cb_TpCas4);
            c.aliquotaCassa = aliquotaDue(std::fabs(t.PercContrb3));
            // A held-back amount is stored negative.
            c.importo = euro(trattenuto ? -importo : importo);
            // The base the contribution was computed on: the taxable slots it applies to,
            // less the contribution itself where it was booked into one.
            const bool inSlot = !trattenuto && inBaseContributo(t.IvaContrb3);
            qint64 somma = 0;
            // Slots of 1000.00 taxable and 200.00 at code 350 give 1000.00. A 40.00 contribution
            // booked into a taxable slot makes it 960.00.
            for (size_t i = 0; i < t.TOTALI_IMP.size(); ++i) {
                if (!esenteContributo(t.ALQ_IVA[i]))
                    somma += centesimi(t.TOTALI_IMP[i]);
            }
            if (inSlot)
                somma -= importo;
            c.imponibile = euro(somma);
            c.conImponibile = true;
            // The rate the totals charged on it, so that it joins the summary row of its slot.
            c.aliquotaIva = trattenuto ? 0 : aliquotaDue(base::AliquotaIva(t.IvaContrb3));
            // With no VAT on the contribution it needs a nature: held back, the chosen exemption
            // or N1; charged, NaturaIvaFE.
            if (c.aliquotaIva == 0) {
                if (trattenuto) {
                    c.natura = d.Cb_EsCas4 > 0 ? codice(NatureEsenzione(), d.Cb_EsCas4) : u"N1"_s;
                    // Held back, it is in no total: its nature's summary takes it.
                    riepilogoNatura(f, c.natura, centesimi(c.importo));
                } else {
                    c.natura = NaturaIvaFE(t.IvaContrb3, d, opzioniIva);
                }
            }
            // The fund is subject to withholding only for type 2 with a percentage withholding.
            c.ritenuta = ritenuta && t.TpContributi_123 == 2 && t.PercRitAcc > 0;
            c.riferimentoAmministrazione = base::TogliSpazi(d.Ed_RifAmm4);
            f.casse.push_back(c);
        }
    }

    // A line is marked when it falls in the base of the withholding or of an RT04 contribution.
    int segnate = 0;
    for (size_t i = 0; righeAllineate && i < iva.size(); ++i) {
        const bool si = (baseRitenuta && inBaseRitenuta(iva[i], o.IvaNegativaOk)) ||
                        (baseContributo && inBaseContributo(iva[i]));
        f.righe[i].ritenuta = si;
        segnate += si ? 1 : 0;
    }
    // A withholding over no line of its own (a fixed amount on exempt rows) still needs one.
    const bool cassaSoggetta = std::ranges::any_of(f.casse, &CassaFE::ritenuta);
    if (!f.ritenute.empty() && segnate == 0 && !cassaSoggetta) {
        for (RigaFE& r : f.righe)
            r.ritenuta = true;
    }
    // The total is written once, from cents, after every amount has been added.
    f.importoTotale = euro(totale);
}

}  // namespace docprint
