/*
 * Turns the older per-document electronic-invoice file into the current creation data.
 * LeggiDatiFEVecchi walks the file's lines in a fixed order through one LettoreParametri, storing
 * the values DatiCreazioneFE still has and reading past the reserved ones. It then fills up to
 * eight grids with leggiGriglia and moves payment rows into the current columns.
 * ConvertiDatiFEVecchi reads the file and passes the result to ComponiDatiFatturaElettronica to
 * get the "~" data string.
 */
#include "docprint/dati_fe_vecchi.h"

#include "base/file_parametri.h"
#include "base/log_io.h"
#include "platform/text_file.h"

#include <QFile>

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

// Upper limit for a grid's stored row count; the lower limit is 3.
constexpr int righeMassime = 999;
const QString fineDati = u"ScNfilVx9Ukj"_s;

// Layout of the file:
//   4 lists (Cb_CasPag4, Cb_CondPag6, Cb_EsCas4, Cb_EsigIva5), 4 reserved integers,
//   4 lists (Cb_TipDoc4, Cb_TipoPag6, Cb_TipRit4, Cb_TpCas4), Cbt_Divisa4, Cbt_TipCod5,
//   CheckBox_CodArt5, 5 reserved flags, 8 reserved texts, Ed_CodUf1, 20 reserved texts,
//   Ed_NumInvio1, 15 reserved texts, CheckBox_Fis6, the 16 ticks of data-string values
//   20-35, Ed_IT6, Ed_TitOnor6, Ed_NumEori6, the texts of values 36-73, Ed_ProgrFile1, an
//   end line, then 8 grids.
void leggiGriglia(base::LettoreParametri& f, GrigliaFE& g, int colonne)
{
    // The count is clamped, so 0 or a negative count gives 3 rows and 5000 gives 999. RowCount
    // takes the clamped count even when the file ends before that many rows are read.
    int conta = f.LeggiIntero();
    conta = std::clamp(conta, 3, righeMassime);
    g.righe.clear();
    g.RowCount = conta;
    for (int r = 0; r < conta; ++r) {
        bool fine = false;
        for (int c = 0; c < colonne; ++c) {
            // Running out of lines stops the whole grid at once, leaving any rows not yet read
            // empty.
            if (f.posizione() >= f.righe().size())
                return;
            const QString t = f.LeggiTesto();
            // An end line before the last column closes the row early; the remaining cells stay
            // empty.
            if (t == fineDati) {
                fine = true;
                break;
            }
            // Row 0 holds the headings, so its cells are read only to move past them.
            if (r > 0)
                g.impostaCella(r, c, t);
        }
        // A row that used all its columns without meeting an end line is moved on with
        // SaltaAFineDati, so the next row starts after its end line.
        if (!fine)
            f.SaltaAFineDati();
    }
}

// Old columns 1-5 -> 11, 1, 2, 3, 4; 6 -> 5; 7-11 -> 12-16; 12-16 -> 6-10; 17-21 stay.
void riordinaPagamenti(GrigliaFE& g)
{
    // Maps old column index to new. For example, old column 1 goes to 11, old 6 to 5 (colImporto),
    // and old 12 to 6 (colBanca).
    static const int nuova[22] = {0,  11, 1, 2, 3, 4,  5,  12, 13, 14, 15,
                                  16, 6,  7, 8, 9, 10, 17, 18, 19, 20, 21};
    for (int r = 1; r < g.RowCount; ++r) {
        // Only rows with text in column 6 are remapped; any other row is left as it is.
        if (g.cella(r, 6).isEmpty())
            continue;
        // The row is copied out first because writing in place would overwrite cells that have not
        // been read yet.
        QStringList vecchia;
        for (int c = 0; c < 22; ++c)
            vecchia.append(g.cella(r, c));
        for (int c = 0; c < 22; ++c)
            g.impostaCella(r, nuova[c], vecchia.at(c));
    }
}

}  // namespace

LetturaDatiFEVecchi LeggiDatiFEVecchi(QByteArrayView bytes, DatiCreazioneFE& d)
{
    // Every read shares this one reader, so the order of the calls below must match the file's
    // layout exactly.
    base::LettoreParametri f(platform::splitCp1252Lines(bytes));
    d.Cb_CasPag4 = f.LeggiIntero();
    d.Cb_CondPag6 = f.LeggiIntero();
    d.Cb_EsCas4 = f.LeggiIntero();
    d.Cb_EsigIva5 = f.LeggiIntero();
    for (int i = 0; i < 4; ++i)
        (void)f.LeggiIntero();
    d.Cb_TipDoc4 = f.LeggiIntero();
    d.Cb_TipoPag6 = f.LeggiIntero();
    d.Cb_TipRit4 = f.LeggiIntero();
    d.Cb_TpCas4 = f.LeggiIntero();
    d.Cbt_Divisa4 = f.LeggiTesto();
    // A blank currency falls back to "EUR", the same default DatiCreazioneFE starts with.
    if (d.Cbt_Divisa4.trimmed().isEmpty())
        d.Cbt_Divisa4 = u"EUR"_s;
    d.Cbt_TipCod5 = f.LeggiTesto();
    d.CheckBox_CodArt5 = f.LeggiBool();
    for (int i = 0; i < 5; ++i)
        (void)f.LeggiBool();
    for (int i = 0; i < 8; ++i)
        (void)f.LeggiTesto();
    d.Ed_CodUf1 = f.LeggiTesto();
    for (int i = 0; i < 20; ++i)
        (void)f.LeggiTesto();
    d.Ed_NumInvio1 = f.LeggiTesto();
    for (int i = 0; i < 15; ++i)
        (void)f.LeggiTesto();
    d.CheckBox_Fis6 = f.LeggiBool();
    for (bool* b : {&d.CheckBox_Art73, &d.CheckBox_BolVirt, &d.CheckBox_2110, &d.CheckBox_2111,
                    &d.CheckBox_212, &d.CheckBox_213, &d.CheckBox_214, &d.CheckBox_215,
                    &d.CheckBox_216, &d.CheckBox_217, &d.CheckBox_218, &d.CheckBox_219,
                    &d.CheckBox_2191, &d.CheckBox_21912, &d.CheckBox_24, &d.CheckBox_FisV})
        *b = f.LeggiBool();
    // The country code is trimmed and upper-cased; an empty one becomes "IT".
    d.Ed_IT6 = f.LeggiTesto().trimmed().toUpper();
    if (d.Ed_IT6.isEmpty())
        d.Ed_IT6 = u"IT"_s;
    d.Ed_TitOnor6 = f.LeggiTesto();
    d.Ed_NumEori6 = f.LeggiTesto();
    for (QString* t :
         {&d.Ed_RifAmm4,  &d.Ed_21161,  &d.Ed_21162,  &d.Ed_Rif_22115, &d.Ed_Causale, &d.Ed_2110,
          &d.Ed_21111,    &d.Ed_21112,  &d.Ed_21910,  &d.Ed_21911,     &d.Ed_219121,  &d.Ed_219122,
          &d.Ed_219123,   &d.Ed_219124, &d.Ed_219125, &d.Ed_219126,    &d.Ed_21913d,  &d.Ed_21913m,
          &d.Ed_21913o,   &d.Ed_21914,  &d.Ed_2192,   &d.Ed_2193,      &d.Ed_2194,    &d.Ed_2195,
          &d.Ed_2196,     &d.Ed_2197,   &d.Ed_2198,   &d.Ed_2199d,     &d.Ed_2199m,   &d.Ed_2199o,
          &d.Ed_CodFiscV, &d.Ed_CognV,  &d.Ed_EoriV,  &d.Ed_ITV,       &d.Ed_NomeV,   &d.Ed_PivaV,
          &d.Ed_RagSocV,  &d.Ed_TitV})
        *t = f.LeggiTesto();
    d.Ed_ProgrFile1 = f.LeggiTesto();
    f.SaltaAFineDati();
    for (GrigliaDatiFE g :
         {GrigliaDatiFE::Ordini, GrigliaDatiFE::Contratti, GrigliaDatiFE::Convenzioni,
          GrigliaDatiFE::Ricezioni, GrigliaDatiFE::FattureCollegate, GrigliaDatiFE::Sal,
          GrigliaDatiFE::Ddt, GrigliaDatiFE::Pagamenti}) {
        // When the lines run out, the remaining grids keep their defaults.
        if (f.posizione() >= f.righe().size())
            break;
        leggiGriglia(f, d.griglia(g), int(IntestazioniGriglia(g).size()));
    }
    // The reordering runs on every read, but it only touches rows that have text in column 6.
    riordinaPagamenti(d.griglia(GrigliaDatiFE::Pagamenti));
    return {f.datiErrati()};
}

platform::Result ConvertiDatiFEVecchi(const QString& percorso, int periodo, QString& datiFE,
                                      LetturaDatiFEVecchi* lettura)
{
    QFile file(percorso);
    // The read check runs with code 1 and its own result is discarded; the failure returned
    // carries the open error and the path.
    if (!file.open(QIODevice::ReadOnly)) {
        (void)base::ControllaIOLettura(u"CaricaDa >>> "_s + percorso, 1);
        return platform::Result::failure(file.errorString(), percorso);
    }
    // Starts from the constructor's defaults, so values the old file does not hold keep them.
    DatiCreazioneFE d;
    const LetturaDatiFEVecchi l = LeggiDatiFEVecchi(file.readAll(), d);
    if (lettura)
        *lettura = l;
    datiFE = ComponiDatiFatturaElettronica(d, periodo);
    return platform::Result::success();
}

}  // namespace docprint
