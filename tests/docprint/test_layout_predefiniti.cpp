// The default layouts a new installation starts from (data/*.Pdp): made here with the layout
// writer, so the files shipped are what this code builds. VVO_RIGENERA_LAYOUT=1 rewrites them.

#include "docprint/file_layout.h"
#include "docprint/layout.h"
#include "docprint/print_layout.h"
#include "support/file_bytes.h"
#include "support/test_env.h"

#include <QByteArray>
#include <QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using namespace docprint;

namespace {

constexpr qint32 kGrigio = 0x00E0E0E0;

RecParDoc2 voce(double x, double y, double lung, int dimensione = 9, int allineamento = 1,
                int stile = 0)
{
    RecParDoc2 v;
    v.Cart1 = u"Arial"_s;
    v.Size1 = dimensione;
    v.Alln1 = allineamento;
    v.Styl1t = stile;
    v.x1 = x;
    v.y1 = y;
    v.Lung1 = lung;
    return v;
}

RecDisegnoPdp riquadro(int tipo, double x1, double y1, double x2, double y2, qint32 sfondo = 0)
{
    return {tipo, 0, sfondo, 1, x1, x2, y1, y2};
}

/// An A4 page: the firm's heading, the document's name, number and date, the customer and
/// the destination, rows with code, description, quantity, price, discounts, VAT and amount,
/// the VAT summary, the totals, the due dates and the privacy note; an invoice adds the SEPA
/// transfer code beside its due dates.
std::unique_ptr<LayoutPdp> layoutPredefinito(const QString& titolo, bool sepa)
{
    auto l = std::make_unique<LayoutPdp>();
    ClearLayout(*l);
    LayoutPdp& p = *l;
    p.TitoloModulo = titolo;
    p.LarghezzaFoglio = 210;
    p.AltezzaFoglio = 297;
    p.YInizioDettaglio = 92;
    p.YFineDettaglio = 222;
    p.PassoRighe = 4.5;

    int c = 0;
    auto costante = [&](const QString& testo, RecParDoc2 v) {
        p.TestiCostanti[std::size_t(c)] = testo;
        p.ParCostanti[std::size_t(c++)] = v;
    };
    // The firm's heading lines.
    costante(u"[RigaInd1]"_s, voce(10, 12, 95, 12, 1, 1));
    for (int i = 2; i <= 5; ++i)
        costante(u"[RigaInd"_s + QString::number(i) + u']', voce(10, 13 + 4.5 * i, 95, 8));

    // The document: name, number and date with their captions.
    p.ParTestata[7] = voce(115, 14, 85, 14, 1, 1);
    p.ParTestata[8] = voce(115, 21, 40, 9, 101);
    p.ParTestata[9] = voce(158, 21, 42, 9, 101);

    // The customer, in a box, with VAT number and tax code.
    p.Disegni[0] = riquadro(3, 113, 30, 200, 60);
    for (int i = 0; i < 4; ++i)
        p.ParTestata[std::size_t(i)] = voce(116, 36 + 5.5 * i, 82, i == 0 ? 10 : 9, 1, i == 0);
    p.ParTestata[26] = voce(10, 66, 60, 8, 101);
    p.ParTestata[27] = voce(75, 66, 70, 8, 101);

    // The destination of the goods.
    costante(u"Destinazione merce"_s, voce(10, 42, 95, 7, 1, 2));
    for (int i = 4; i < 7; ++i)
        p.ParTestata[std::size_t(i)] = voce(10, 47 + 4.5 * (i - 4), 95, 8);

    // The rows: captions on a grey band, then one line per row.
    p.Disegni[1] = riquadro(5, 10, 80, 200, 87, kGrigio);
    p.Disegni[2] = riquadro(1, 10, 80, 200, 224);
    const struct {
        int codice;
        const char16_t* testo;
        double x;
        double lung;
        int allineamento;
    } colonne[] = {
        {1, u"Codice", 11, 24, 1},   {2, u"Descrizione", 36, 68, 1}, {3, u"Quantità", 105, 16, 3},
        {5, u"Prezzo", 122, 20, 3},  {19, u"Sconti", 143, 14, 2},    {6, u"IVA", 158, 10, 2},
        {9, u"Importo", 169, 30, 3},
    };
    for (const auto& k : colonne) {
        costante(QString::fromUtf16(k.testo), voce(k.x, 83.5, k.lung, 8, k.allineamento, 1));
        p.ParDettaglio[std::size_t(k.codice - 1)] = voce(k.x, 0, k.lung, 8, k.allineamento);
    }

    // "* * * SEGUE * * *" and the page number on every page.
    p.ParTestata[13] = voce(120, 229, 80, 9, 3, 1);
    p.ParTestata[12] = voce(160, 289, 40, 7, 103);

    // The VAT summary: rate, taxable amount and tax of the four slots.
    p.Disegni[3] = riquadro(1, 10, 227, 110, 256);
    costante(u"Aliquota"_s, voce(12, 231, 25, 7, 1, 1));
    costante(u"Imponibile"_s, voce(40, 231, 30, 7, 3, 1));
    costante(u"Imposta"_s, voce(75, 231, 30, 7, 3, 1));
    for (int slot = 0; slot < 4; ++slot) {
        const double y = 236 + 5 * slot;
        p.ParTotali[std::size_t(3 * slot)] = voce(12, y, 25, 8);
        p.ParTotali[std::size_t(3 * slot + 1)] = voce(40, y, 30, 8, 3);
        p.ParTotali[std::size_t(3 * slot + 2)] = voce(75, y, 30, 8, 3);
    }

    // The totals.
    p.Disegni[4] = riquadro(1, 115, 234, 200, 256);
    p.ParTotali[12] = voce(118, 239, 80, 9, 103);
    p.ParTotali[13] = voce(118, 245, 80, 9, 103);
    p.ParTotali[14] = voce(118, 252, 80, 11, 103, 1);

    // The due dates, then the privacy note at the foot of the page.
    p.ParTestata[14] = voce(10, 263, sepa ? 160 : 190, 8, 101);
    if (sepa) {
        // The firm's name, the account of the document's bank (additional datum 17, "Codice
        // IBAN"; the firm's own when empty), no BIC, the amount to pay and the document.
        CodicePdp& q = p.Codici[NumCodici - 1];
        q.Inserire = true;
        q.X = 176;
        q.Y = 258;
        q.L = 22;
        q.H = 22;
        q.TipoCodice = 0;
        q.Testo = u"[RigaInd1]<i>[TD17]<i><i>[TT37]<i>[TS8] [TS9] del [TS10]<i>"_s;
    }
    costante(
        u"Informativa privacy: i dati personali sono trattati secondo il Regolamento UE "
        u"2016/679 per la sola gestione del rapporto commerciale."_s,
        voce(10, 282, 190, 6, 1, 2));
    return l;
}

const QStringList kNomi = {u"Fattura"_s,  u"DdT"_s,        u"F-Proforma"_s, u"Ordine"_s,
                           u"O-Lavori"_s, u"Preventivo"_s, u"Fattura Acq"_s};
/// The layouts of invoices the firm is paid for.
const QStringList kNomiSepa = {u"Fattura"_s, u"F-Proforma"_s};

}  // namespace

TEST(LayoutPredefiniti, Issue67_TheShippedDefaultLayoutsAreTheOnesThisCodeWrites)
{
    const bool rigenera = qEnvironmentVariableIntValue("VVO_RIGENERA_LAYOUT") == 1;
    for (const QString& nome : kNomi) {
        SCOPED_TRACE(nome.toStdString());
        const QString file = testsupport::sourceRoot() + u"/data/"_s + nome + u" Def.Pdp"_s;
        const QByteArray atteso =
            ScriviLayout(*layoutPredefinito(nome + u" Def"_s, kNomiSepa.contains(nome)));
        if (rigenera)
            testsupport::writeBytes(file, atteso);
        ASSERT_TRUE(QFile::exists(file));
        EXPECT_TRUE(testsupport::readBytes(file) == atteso);
        auto letto = std::make_unique<LayoutPdp>();
        EXPECT_EQ(LeggiLayout(testsupport::readBytes(file), *letto).formato,
                  FormatoLayout::Dal2022);
        EXPECT_TRUE(FoglioValido(*letto));
        EXPECT_EQ(letto->TitoloModulo, nome + u" Def"_s);
        EXPECT_EQ(letto->Codici[NumCodici - 1].Inserire, kNomiSepa.contains(nome));
    }
}
