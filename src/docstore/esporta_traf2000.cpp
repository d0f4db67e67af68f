/*
 * Turns exported document headers into fixed-width text records and writes them to a file.
 * RecordTraf2000 builds a DatiTraf from the header, the customer or supplier found for it, and the
 * settings. scriviRecord then walks a field table (campiRecord and, with a withholding,
 * campiRitenuta) and drops each field's text or amount into a line pre-filled with blanks. Values
 * come from lambdas in the tables, so a field is one entry at its 1-based position.
 * EsportaTraf2000 writes one document; EsportaTraf2000Documenti formats a range of archive
 * positions into one buffer and writes the file only after all of them succeed.
 */
#include "docstore/esporta_traf2000.h"

#include "base/date.h"
#include "base/lettere.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "platform/cp1252.h"
#include "platform/sync_batch.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace docstore {

/// What the fields of one document's records are taken from.
struct DatiTraf {
    // The header being exported; RecordTraf2000 has already recomputed its NUM_FATT before any
    // field reads it.
    Rec_TestFatt2v& t;
    // Series number of the document; the "Registro" field looks up its decimal text in
    // MappaSerieTraf.
    int serie;
    // True for a sales document (DocVendita); it picks the register code, the causal text and the
    // "v" or "a" suffix of account keys.
    bool vendita;
    const AnagraficheEsportazione& anagrafiche;
    // May be null when no record matches the header's customer name; only anagrafiche.campo
    // receives it.
    const archive::ELEM* cliente;
    const ImpostazioniTraf2000& imp;
    const ParametriEsportazione& p;
    // Held by non-const reference because codiceIva calls it, and one table serves every document
    // of a run.
    TestiIvaEsportazione& testiIva;
    /// The customer's name: field 59 (supplier 42), else fields 1 and 2.
    QString nome;

    /// Customer field n, or m for the suppliers archive.
    QString campo(int n, int m) const { return anagrafiche.campo(cliente, fornitore() ? m : n); }
    // Chooses which of the two field numbers campo reads.
    bool fornitore() const { return anagrafiche.fornitori(); }
    /// The account mapped to the key + "v" (sales) or "a" (purchases), digits only.
    QString conto(const QString& chiave) const
    {
        // Example: key "i" on a purchase looks up "ia"; a mapped value "70.01.001" yields
        // "7001001".
        return base::SoloCifre(imp.MappaContiTraf.valore(chiave + (vendita ? u'v' : u'a')));
    }
    // Gross document total as TotaleDocLordo computes it under the withholding/contribution
    // setting.
    double totale() const { return TotaleDocLordo(t, p.GestRitContrDoc); }
    double imposta(int n) const
    {
        // Only the truncation and rounding settings are copied into ParametriTotali; its other
        // members keep their defaults.
        ParametriTotali pt;
        pt.TroncaDecimaliOk = p.TroncaDecimaliOk;
        pt.TipoArrImporti = p.TipoArrImporti;
        return ImpostaAliquota(t, pt, n);
    }
    QString codiceIva(int n) const
    {
        // n is 1-based as in the field table, so slot 1 reads ALQ_IVA[0].
        const QString testo = testiIva(t.ALQ_IVA[std::size_t(n - 1)]);
        const QString mappato = imp.MappaIvaTraf.valore(testo);
        // A VAT text with no mapping is written unchanged.
        return mappato.isEmpty() ? testo : mappato;
    }
};

namespace {

using Testo = std::optional<QString>;
using T = TipoCampoTraf;

// A zero day marks a missing date and gives an empty text, so the date field is left blank rather
// than refused.
QString dataTraf(int giorno, int mese, int anno)
{
    return giorno == 0 ? QString() : base::DataInGGMMAAAA(giorno, mese, anno);
}

// The VAT slots stand 31 characters apart: taxable amount, VAT code and VAT amount.
const CampoTraf campiRecord[] = {
    {1, 5, T::Destra, u"Codice ditta", u"00001",
     [](const DatiTraf& d) -> Testo { return d.imp.CodiceDittaTraf.trimmed(); }, nullptr},
    {6, 1, T::Testo, u"Tipo", u"3", nullptr, nullptr},
    {7, 1, T::Testo, u"Record", u"0", nullptr, nullptr},
    {8, 5, T::Zeri, u"Codice conto cliente", nullptr,
     [](const DatiTraf& d) -> Testo { return d.campo(60, 43); }, nullptr},
    {13, 32, T::Testo, u"Ragione sociale", nullptr,
     [](const DatiTraf& d) -> Testo { return d.nome; }, nullptr},
    {45, 30, T::Testo, u"Indirizzo", nullptr,
     [](const DatiTraf& d) -> Testo { return d.campo(3, 3); }, nullptr},
    {75, 5, T::Destra, u"CAP", nullptr, [](const DatiTraf& d) -> Testo { return d.campo(6, 6); },
     nullptr},
    {80, 25, T::Testo, u"Citta", nullptr, [](const DatiTraf& d) -> Testo { return d.campo(4, 4); },
     nullptr},
    {105, 2, T::Testo, u"Provincia", nullptr,
     [](const DatiTraf& d) -> Testo { return d.campo(5, 5); }, nullptr},
    {107, 16, T::Testo, u"Codice fiscale", nullptr,
     [](const DatiTraf& d) -> Testo { return d.campo(10, 10); }, nullptr},
    {123, 11, T::Destra, u"Partita IVA", nullptr,
     [](const DatiTraf& d) -> Testo { return d.campo(9, 9); }, nullptr},
    {134, 1, T::Testo, u"Persona fisica", nullptr,
     [](const DatiTraf& d) -> Testo { return base::NormaSN(d.campo(49, 41)); }, nullptr},
    {135, 2, T::Zeri, u"Fine cognome", nullptr,
     [](const DatiTraf& d) -> Testo {
         // The surname-end position is filled only for a natural person; every other name gets
         // "00".
         if (base::NormaSN(d.campo(49, 41)) != u"S"_s)
             return u"00"_s;
         // A local copy is passed, so the call cannot alter d.nome, which the "Ragione sociale"
         // field also writes.
         QString nome = d.nome;
         return base::PosSeparaCognomeTesto(nome);
     },
     nullptr},
    {268, 3, T::Destra, u"Tipo registro", nullptr,
     [](const DatiTraf& d) -> Testo { return d.vendita ? u"001"_s : u"011"_s; }, nullptr},
    {271, 15, T::Testo, u"Causale", nullptr,
     [](const DatiTraf& d) -> Testo {
         // A credit note takes precedence over the sale or purchase wording.
         if (d.t.NotaCreditoOk)
             return d.vendita ? u"N.C. a Cliente"_s : u"N.C.a Fornitore"_s;
         return d.vendita ? u"Fat. di Vendita"_s : u"Fat. d'Acqisto"_s;
     },
     nullptr},
    {372, 8, T::Destra, u"Data registrazione", nullptr,
     [](const DatiTraf& d) -> Testo { return dataTraf(d.t.RgG, d.t.RgM, d.t.RgA); }, nullptr},
    {380, 8, T::Destra, u"Data documento", nullptr,
     [](const DatiTraf& d) -> Testo { return dataTraf(d.t.DGG, d.t.DMM, d.t.DAA); }, nullptr},
    {396, 5, T::Zeri, u"Numero documento", nullptr,
     [](const DatiTraf& d) -> Testo {
         // From 100000 up the 5-digit field stays blank instead of failing the record; the 6-digit
         // field at position 6283 still carries the number.
         if (d.t.NUM_FATT == 0 || d.t.NUM_FATT >= 100000)
             return std::nullopt;
         return QString::number(d.t.NUM_FATT);
     },
     nullptr},
    {401, 2, T::Destra, u"Registro", nullptr,
     [](const DatiTraf& d) -> Testo {
         // A series with no mapping gives an empty text, which leaves the two positions blank.
         return d.imp.MappaSerieTraf.valore(QString::number(d.serie));
     },
     nullptr},
    {475, 12, T::Importo, u"Imponibile 1", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TOTALI_IMP[0]; }},
    {487, 3, T::Destra, u"Codice IVA 1", nullptr,
     [](const DatiTraf& d) -> Testo { return d.codiceIva(1); }, nullptr},
    {495, 11, T::Importo, u"Imposta 1", nullptr, nullptr,
     [](const DatiTraf& d) { return d.imposta(1); }},
    {506, 12, T::Importo, u"Imponibile 2", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TOTALI_IMP[1]; }},
    {518, 3, T::Destra, u"Codice IVA 2", nullptr,
     [](const DatiTraf& d) -> Testo { return d.codiceIva(2); }, nullptr},
    {526, 11, T::Importo, u"Imposta 2", nullptr, nullptr,
     [](const DatiTraf& d) { return d.imposta(2); }},
    {537, 12, T::Importo, u"Imponibile 3", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TOTALI_IMP[2]; }},
    {549, 3, T::Destra, u"Codice IVA 3", nullptr,
     [](const DatiTraf& d) -> Testo { return d.codiceIva(3); }, nullptr},
    {557, 11, T::Importo, u"Imposta 3", nullptr, nullptr,
     [](const DatiTraf& d) { return d.imposta(3); }},
    {568, 12, T::Importo, u"Imponibile 4", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TOTALI_IMP[3]; }},
    {580, 3, T::Destra, u"Codice IVA 4", nullptr,
     [](const DatiTraf& d) -> Testo { return d.codiceIva(4); }, nullptr},
    {588, 11, T::Importo, u"Imposta 4", nullptr, nullptr,
     [](const DatiTraf& d) { return d.imposta(4); }},
    {723, 12, T::Importo, u"Totale documento", nullptr, nullptr,
     [](const DatiTraf& d) { return d.totale(); }},
    {735, 7, T::Zeri, u"Conto ricavi/costi", nullptr,
     [](const DatiTraf& d) -> Testo {
         // The key letter goes before the "v"/"a" suffix: "n" for a credit note, "d" for
         // TipoDocForn2 2 or 10, and "i" otherwise.
         QString chiave = u"i"_s;
         if (d.t.NotaCreditoOk)
             chiave = u"n"_s;
         else if (d.t.TipoDocForn2 == 2 || d.t.TipoDocForn2 == 10)
             chiave = u"d"_s;
         const QString conto = d.conto(chiave);
         // When the specific key maps to nothing, the "r" key is used instead; e.g. an unmapped
         // "dv" on a sale falls back to "rv".
         return conto.isEmpty() ? d.conto(u"r"_s) : conto;
     },
     nullptr},
    {742, 12, T::Importo, u"Importo conto ricavi/costi", nullptr, nullptr,
     [](const DatiTraf& d) {
         // What is left of the gross total after VAT, contributions and the scorporated
         // contribution; e.g. a gross 1220 with 220 VAT and no contributions gives 1000.
         return d.totale() - d.t.TOT_IMPOSTA - d.t.TotaleContrb -
                ContributoScorporato(d.t, d.p.GestRitContrDoc);
     }},
    {754, 7, T::Zeri, u"Conto contributi", nullptr,
     [](const DatiTraf& d) -> Testo {
         // With no contribution there is no account either: the nullopt leaves the seven positions
         // blank.
         if (d.t.TotaleContrb == 0)
             return std::nullopt;
         return d.conto(u"c"_s);
     },
     nullptr},
    {761, 12, T::Importo, u"Contributi", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TotaleContrb; }},
    {6283, 6, T::Zeri, u"Numero documento (6 cifre)", nullptr,
     [](const DatiTraf& d) -> Testo {
         // A zero number leaves the field blank; a number of seven digits or more is refused by
         // the Zeri width check.
         if (d.t.NUM_FATT == 0)
             return std::nullopt;
         return QString::number(d.t.NUM_FATT);
     },
     nullptr},
    {6289, 1, T::Testo, u"Indicatore", u"S", nullptr, nullptr},
    {6290, 1, T::Testo, u"Codice ritenuta", nullptr,
     [](const DatiTraf& d) -> Testo {
         // Only purchases that carry a withholding get a code.
         if (d.vendita || d.t.TotaleRitAcc == 0)
             return std::nullopt;
         // A rate within 0.0000009 of 4 writes "3"; any other rate writes "1".
         return base::NumeriVicini(d.t.PercRitAcc, 4, 0.0000009) ? u"3"_s : u"1"_s;
     },
     nullptr},
    {6466, 12, T::Importo, u"Ritenuta", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TotaleRitAcc; }},
    {6478, 12, T::Importo, u"Contributo scorporato", nullptr, nullptr,
     [](const DatiTraf& d) { return ContributoScorporato(d.t, d.p.GestRitContrDoc); }},
    {6740, 7, T::Zeri, u"Conto ritenuta", nullptr,
     [](const DatiTraf& d) -> Testo {
         // The withholding account ("a" key) here and the pension account ("p" key) below are
         // written only when their amount is nonzero.
         if (d.t.TotaleRitAcc == 0)
             return std::nullopt;
         return d.conto(u"a"_s);
     },
     nullptr},
    {6747, 7, T::Zeri, u"Conto contributi previdenziali", nullptr,
     [](const DatiTraf& d) -> Testo {
         if (d.t.TotaleContrb == 0)
             return std::nullopt;
         return d.conto(u"p"_s);
     },
     nullptr},
    {6783, 1, T::Testo, u"Indicatore N", u"N", nullptr, nullptr},
    {6962, 1, T::Testo, u"Regime IVA", nullptr,
     [](const DatiTraf& d) -> Testo {
         // Split payment wins over cash-basis VAT: "4", then "1" for any nonzero TpIvaPerCassa,
         // else "0".
         if (d.t.SplitPaymentOk)
             return u"4"_s;
         return d.t.TpIvaPerCassa != 0 ? u"1"_s : u"0"_s;
     },
     nullptr},
};

// The second record, written only when TotaleRitAcc is nonzero; it repeats the company code and
// type, with "1" as the record kind.
const CampoTraf campiRitenuta[] = {
    {1, 5, T::Destra, u"Codice ditta", u"00001",
     [](const DatiTraf& d) -> Testo { return d.imp.CodiceDittaTraf.trimmed(); }, nullptr},
    {6, 1, T::Testo, u"Tipo", u"3", nullptr, nullptr},
    {7, 1, T::Testo, u"Record", u"1", nullptr, nullptr},
    {1912, 1, T::Testo, u"Indicatore ritenuta", u"1", nullptr, nullptr},
    {1913, 11, T::Importo, u"Imponibile ritenuta", nullptr, nullptr,
     [](const DatiTraf& d) {
         // The taxable base is derived back from the withholding: 200 withheld at 20 gives 200 *
         // 100 / 20 = 1000. A zero rate gives 0 instead of dividing by zero.
         return d.t.PercRitAcc == 0 ? 0.0 : d.t.TotaleRitAcc * 100 / d.t.PercRitAcc;
     }},
    {1924, 4, T::Zeri, u"Percentuale ritenuta", nullptr,
     [](const DatiTraf& d) -> Testo {
         // The rate's formatted digits, zero-filled to four positions; a longer digit string fails
         // the record.
         return base::SoloCifre(base::FormattaNumero(12, false, d.t.PercRitAcc));
     },
     nullptr},
    {1928, 10, T::Importo, u"Ritenuta", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TotaleRitAcc; }},
    {1938, 11, T::Importo, u"Contributi", nullptr, nullptr,
     [](const DatiTraf& d) { return d.t.TotaleContrb; }},
};

/// Fills one record by its table; a value that does not fit a numeric field is refused.
platform::Result scriviRecord(std::span<const CampoTraf> campi, const DatiTraf& d, int posizione,
                              std::string& out)
{
    // The record starts as 7000 blanks at the end of out, so fields absent from the table or
    // skipped with nullopt stay blank, and each field overwrites only its own span.
    const std::size_t inizio = out.size();
    out.append(std::size_t(LunghezzaRecordTraf), ' ');
    // Taken after the append, since growing out may move its buffer.
    char* riga = out.data() + inizio;
    for (const CampoTraf& c : campi) {
        QString valore;
        if (c.tipo == T::Importo) {
            // Importo fields read only importo; their testo pointer is never called.
            const double x = c.importo(d);
            valore = ImportoTraf(x, c.larghezza);
            // ImportoTraf gives blanks, not an empty text, for a zero amount, so an empty result
            // with a nonzero amount means the cents did not fit.
            if (valore.isEmpty() && !base::ValoreNullo(x))
                return platform::Result::failure(
                    u"Documento N."_s + QString::number(posizione) + u": l'importo "_s +
                        base::FormattaNumero(12, false, x) + u" non entra nel campo \""_s +
                        QString::fromUtf16(c.nome) + u"\" del tracciato TRAF2000 ("_s +
                        QString::number(c.larghezza) + u" caratteri)"_s,
                    u"posizione "_s + QString::number(c.inizio));
        } else {
            // A field with no testo function is a fixed field: it gets an empty text, which the
            // default below then replaces.
            const Testo t = c.testo ? c.testo(d) : Testo(QString());
            // A nullopt skips the field entirely, default included, and leaves its blanks.
            if (!t)
                continue;
            valore = *t;
            // The default also fills fields whose source gave an empty text; e.g. a blank company
            // code becomes "00001".
            if (valore.isEmpty() && c.predefinito)
                valore = QString::fromUtf16(c.predefinito);
            // A line end inside a value would split the record.
            for (QChar& ch : valore) {
                if (ch.unicode() < 32)
                    ch = u' ';
            }
            switch (c.tipo) {
                case T::Testo:
                    // Testo and Destra cut an overlong value to the width instead of failing.
                    valore = base::AllineaSinistraFisso(valore, c.larghezza);
                    break;
                case T::Destra:
                    valore = base::AllineaDestraFisso(valore, c.larghezza);
                    break;
                // Only Zeri reaches this branch, since Importo was handled above.
                default:
                    if (valore.size() > c.larghezza)
                        return platform::Result::failure(
                            u"Documento N."_s + QString::number(posizione) + u": il valore "_s +
                                valore + u" non entra nel campo \""_s + QString::fromUtf16(c.nome) +
                                u"\" del tracciato TRAF2000 ("_s + QString::number(c.larghezza) +
                                u" caratteri)"_s,
                            u"posizione "_s + QString::number(c.inizio));
                    valore = base::ZeriASinistraFisso(valore, c.larghezza);
                    break;
            }
        }
        // copy_n is capped at the width, so an encoding longer than the field cannot spill into
        // the next one; a shorter one leaves the rest blank.
        const QByteArray byte = platform::encodeCp1252(valore);
        Q_ASSERT(byte.size() == c.larghezza);
        std::copy_n(byte.constData(), std::min<qsizetype>(byte.size(), c.larghezza),
                    riga + c.inizio - 1);
    }
    // The line end is appended only after every field succeeded; on failure the partial record
    // stays in out for the caller to cut away.
    out += "\r\n";
    return platform::Result::success();
}

}  // namespace

// Looks the key up in the two "|" lists through ValoreDaChiave.
QString MappaTraf::valore(const QString& chiave) const
{
    return base::ValoreDaChiave(chiave, chiavi, valori);
}

// Read-only views of the same tables scriviRecord uses, for code that needs the layout.
std::span<const CampoTraf> CampiRecordTraf()
{
    return campiRecord;
}

std::span<const CampoTraf> CampiRitenutaTraf()
{
    return campiRitenuta;
}

QString ImportoTraf(double x, int w)
{
    // An amount within the zero tolerance is all blanks.
    if (base::ValoreNullo(x))
        return QString(w, u' ');
    // The digits of the amount as formatted with picture 12.
    const QString cifre = base::SoloCifre(base::FormattaNumero(12, false, x));
    // A negative amount gives one position to the sign; e.g. -12.50 in width 12, if its digits are
    // "1250", becomes "-" plus "00000001250".
    const int spazio = x < 0 ? w - 1 : w;
    // No digits, or more than the room, gives an empty text, which scriviRecord turns into an
    // error when the amount is nonzero.
    if (cifre.isEmpty() || cifre.size() > spazio)
        return {};
    return (x < 0 ? u"-"_s : QString()) + base::ZeriASinistraFisso(cifre, spazio);
}

platform::Result RecordTraf2000(DocumentoEsportato& doc, const AnagraficheEsportazione& anagrafiche,
                                const ImpostazioniTraf2000& impostazioni,
                                const ParametriEsportazione& p, TestiIvaEsportazione& testiIva,
                                std::string& out)
{
    // t is a reference, so the number NumeroDaAlfanumerico recomputes stays in doc after the
    // return.
    Rec_TestFatt2v& t = doc.testata;
    NumeroDaAlfanumerico(t);
    DatiTraf d{t,
               doc.serie,
               DocVendita(doc.tipo),
               anagrafiche,
               anagrafiche.cerca(t.NOMECLIFATT),
               impostazioni,
               p,
               testiIva,
               {}};
    // Field 59 (supplier 42) first; when empty, the first and second fields joined by a blank and
    // trimmed.
    d.nome = d.campo(59, 42);
    if (d.nome.isEmpty())
        d.nome = base::TogliSpazi(d.campo(1, 1) + u' ' + d.campo(2, 2));
    // Remembered so that a refused document removes both of its records from out and leaves
    // earlier documents intact.
    const std::size_t prima = out.size();
    platform::Result r = scriviRecord(campiRecord, d, doc.posizione, out);
    // The withholding record follows the main one only when the main one succeeded.
    if (r && t.TotaleRitAcc != 0)
        r = scriviRecord(campiRitenuta, d, doc.posizione, out);
    if (!r)
        out.resize(prima);
    return r;
}

platform::Result EsportaTraf2000(DocumentoEsportato& doc,
                                 const AnagraficheEsportazione& anagrafiche,
                                 const QString& percorso, bool accoda,
                                 const ImpostazioniTraf2000& impostazioni,
                                 const ParametriEsportazione& p)
{
    // A fresh buffer and VAT text table on each call; nothing is written when formatting fails.
    std::string out;
    TestiIvaEsportazione testiIva(p.opzioneNaturaIva);
    if (platform::Result r = RecordTraf2000(doc, anagrafiche, impostazioni, p, testiIva, out); !r)
        return r;
    // accoda chooses between appending and replacing.
    return ScriviFileEsportazione(percorso, out, accoda);
}

EsitoEsportazione EsportaTraf2000Documenti(const ArchivioDoc& archivio, int da, int a,
                                           const ImpostazioniArchivio& imp,
                                           const AnagraficheEsportazione& anagrafiche,
                                           const QString& percorso,
                                           const ImpostazioniTraf2000& impostazioni,
                                           const ParametriEsportazione& p)
{
    EsitoEsportazione e;
    LettoreDocumenti lettore(archivio, imp);
    // If the archive does not open, the run ends with its error and an empty list.
    if (e.esito = lettore.apri(); !e.esito)
        return e;
    // For the reserve below: positions 1 to 50000 in an archive ending at 300 reserve 300 records
    // of 7002 bytes; the clamp caps it at 10000 records, about 70 MB.
    std::string out;
    // One record a document; a buffer of many megabytes grown step by step is copied and
    // faulted in again each time.
    // A range of many more positions than documents (a sparse KEY file) reserves no more than
    // a large year's.
    out.reserve(std::size_t(std::clamp(std::min(a, lettore.ultimaPosizione()) - std::max(da, 1) + 1,
                                       0, 10000)) *
                (LunghezzaRecordTraf + 2));
    // One VAT text table for the whole run.
    TestiIvaEsportazione testiIva(p.opzioneNaturaIva);
    DocumentoEsportato doc;
    // prossimaPosizione jumps over gaps; the upper bound is the smaller of a and the archive's
    // last position.
    for (int pos = lettore.prossimaPosizione(da); pos <= std::min(a, lettore.ultimaPosizione());
         pos = lettore.prossimaPosizione(pos + 1)) {
        // Empty positions are skipped; a read error returns before anything is written, so the old
        // file stays.
        switch (lettore.leggi(pos, doc, false)) {
            case LettoreDocumenti::Esito::Vuoto:
                continue;
            case LettoreDocumenti::Esito::Errore:
                e.esito = lettore.errore();
                // Cleared so the caller reports no document as exported.
                e.esportati.clear();
                return e;
            case LettoreDocumenti::Esito::Letto:
                break;
        }
        // A refused document stops the whole run, with its message naming the document and the
        // field, and the file is not touched.
        if (e.esito = RecordTraf2000(doc, anagrafiche, impostazioni, p, testiIva, out); !e.esito) {
            e.esportati.clear();
            return e;
        }
        // A position is recorded only after its records are in the buffer.
        e.esportati.push_back(pos);
    }
    // If no document was read, nothing is written.
    if (e.esportati.empty()) {
        e.esito = platform::Result::failure(QString::fromUtf16(MessaggioNessunDocumento), percorso);
        return e;
    }
    // The batch spans the write; flushExportRun runs only after a successful write, and a failure
    // at either step clears the list.
    platform::SyncBatch batch;
    if (e.esito = ScriviFileEsportazione(percorso, out, false); e.esito)
        e.esito = flushExportRun(batch);
    if (!e.esito)
        e.esportati.clear();
    return e;
}

}  // namespace docstore
