/*
 * Builds the text pair export and keeps the run bookkeeping that the exports share.
 * PerDocumentiDaEsportare walks archive positions through LettoreDocumenti and hands each document
 * it reads to a callback. EsportaTestoDoc turns one document into a main line, VAT lines and at
 * most one registry line per key, appending Windows-1252 bytes to a TestoCoppie and updating a
 * StatoEsportazione. The run functions work on a copy of the state and pass it back only through
 * scriviTestoCoppie, which writes the document file before the registry file. AnnotaEsportazione
 * keeps the short report of exported positions, which each document extends and the end of the run
 * completes.
 */
#include "docstore/esporta_testo.h"

#include "base/numeri.h"
#include "base/routine_varie.h"
#include "docstore/campi_doc.h"
#include "docstore/lettura_esportazione.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "platform/cp1252.h"
#include "platform/file_lock.h"
#include "platform/paths.h"
#include "platform/save_file.h"
#include "platform/sync_batch.h"

#include <QFileInfo>

#include <algorithm>
#include <array>
#include <unordered_set>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// Once the report reaches this many characters, further positions are replaced by " ...".
constexpr qsizetype lunghezzaReportEsportazione = 45;

/// One line of tab-terminated fields, each cut to its maximum.
class RigaTab {
public:
    // Each RigaTab builds one line; chiudi appends it to out without clearing it.
    explicit RigaTab(int campi) { m_riga.reserve(campi * 4); }
    void campo(const QString& valore, int massimo = 0)
    {
        // A massimo of 0 leaves the value whole; otherwise the value is cut to massimo characters,
        // e.g. the document number to 10.
        m_riga += massimo > 0 ? valore.left(massimo) : valore;
        m_riga += u'\t';
    }
    void vuoti(int n)
    {
        for (int i = 0; i < n; ++i)
            m_riga += u'\t';
    }
    void chiudi(QByteArray& out)
    {
        m_riga += u"\r\n"_s;
        out += platform::encodeCp1252(m_riga);
    }

private:
    QString m_riga;
};

QString numero(double x)
{
    // Any blank that FormattaNumero puts into the text is dropped.
    QString s = base::FormattaNumero(10, true, x);
    s.remove(u' ');
    return s;
}

QString intero(int n)
{
    // Zero gives an empty field, not "0", so the sequence and kind fields stay blank when they are
    // 0.
    return n == 0 ? QString() : QString::number(n);
}

QString flag(bool b)
{
    return b ? u"1"_s : u"0"_s;
}

QString data(int giorno, int mese, int anno)
{
    // A day of 0 means no date and gives an empty field; the month is not checked.
    if (giorno == 0)
        return {};
    return base::DueCifre(giorno) + u'/' + base::DueCifre(mese) + u'/' + QString::number(anno);
}

/// The answer named by item n of the export's additional data.
QString voceAggiuntiva(const Rec_TestFatt2v& t, const QString& lista, int n)
{
    // Item n is the nth "|" entry of lista. With "7|12|3|4|5" and n 2, k is 12 and RISPOSTE3[11]
    // is returned. An entry that is missing, not a number, or outside 1..33 gives an empty text.
    const int k = lista.section(u'|', n - 1, n - 1).trimmed().toInt();
    if (k < 1 || k > 33)
        return {};
    return t.RISPOSTE3[std::size_t(k - 1)];
}

/// An empty text is 0; any other text must be a whole number.
bool interoOVuoto(const QString& testo, int& valore)
{
    const QString v = testo.trimmed();
    bool ok = true;
    // Examples: " " gives 0, " 3 " gives 3, and "3a" fails.
    valore = v.isEmpty() ? 0 : v.toInt(&ok);
    return ok;
}

// Gives the key that stops a registry line from repeating within a run: the VAT number, else the
// tax code, else the two name lines joined, each trimmed and upper-cased. The key is empty when
// all three are.
QString chiaveAnagrafica(const Rec_TestFatt2v& t)
{
    QString k = t.PartitaIva.trimmed().toUpper();
    if (k.isEmpty())
        k = t.CodiceFisc.trimmed().toUpper();
    if (k.isEmpty())
        k = (t.DestFattNom1 + t.DestFattNom2).trimmed().toUpper();
    return k;
}

}  // namespace

// Example: positions 1, 2 and 3 give "1 - 2 - 3". Once the report is 45 characters or longer, the
// next position adds " ..." once and later positions are not listed. At the end, a report holding
// " ..." gets the last exported position. UltimaPosizioneEsportata starts at -3, so a run that
// exported nothing adds no number.
void AnnotaEsportazione(StatoEsportazione& s, int posizione, bool chiusura)
{
    QString& r = s.ReportEsportazione;
    if (!chiusura) {
        // "1 - 2 - 3": a hyphen stuck to a number would read as a minus sign.
        if (r.size() < lunghezzaReportEsportazione) {
            if (!r.isEmpty())
                r += u" - "_s;
            r += base::FormattaNumero(1, false, posizione);
        } else if (!r.contains(u" ..."_s)) {
            r += u" ..."_s;
        }
    } else if (r.contains(u" ..."_s) && s.UltimaPosizioneEsportata > 0) {
        r += u' ' + base::FormattaNumero(1, false, s.UltimaPosizioneEsportata);
    }
    // Set on both kinds of call; at the end of the run it takes the posizione passed then.
    s.UltimaPosizioneEsportata = posizione;
}

bool TestataValida(const FileRec_TestFatt2v& t)
{
    return t.Stato2 != u'A';
}

QString EtichettaCodiceConto(int n)
{
    static const std::array<const char16_t*, 5> etichette = {
        u"Cod. Conto Cliente/Forn.", u"Cod. nominativo Cliente/Forn.",
        u"Conti contropartita separati da $", u"Codice Cliente/Forn.",
        u"Tipologia $ Natura Cliente/Forn."};
    // n outside 1..5 gives an empty label. The labels follow the items voceAggiuntiva reads: 1 and
    // 2 on the main line, 3 as counter-accounts, 4 on the registry line, and 5 as kind $ nature.
    if (n < 1 || n > 5)
        return {};
    return QString::fromUtf16(etichette[std::size_t(n - 1)]);
}

platform::Result PerDocumentiDaEsportare(const ArchivioDoc& archivio, int da, int a, bool conRighe,
                                         const ImpostazioniArchivio& imp,
                                         const EsportaDocumento& esporta)
{
    // The documents are walked as every export run walks them.
    LettoreDocumenti lettore(archivio, imp);
    if (platform::Result r = lettore.apri(); !r.ok)
        return r;
    // Positions past the reader's last position are never visited, whatever a says.
    const int ultima = std::min(a, lettore.ultimaPosizione());
    // prossimaPosizione picks each position to read, first from da and then from past the one just
    // handled.
    for (int pos = lettore.prossimaPosizione(da); pos <= ultima;
         pos = lettore.prossimaPosizione(pos + 1)) {
        DocumentoEsportato letto;
        switch (lettore.leggi(pos, letto, conRighe)) {
            // Vuoto skips the position. Errore stops the run with the reader's message, after the
            // earlier documents were already handed on.
            case LettoreDocumenti::Esito::Vuoto:
                continue;
            case LettoreDocumenti::Esito::Errore:
                return lettore.errore();
            case LettoreDocumenti::Esito::Letto:
                break;
        }
        DocumentoDaEsportare d;
        d.tipo = archivio.tipo;
        d.posizione = pos;
        // The header and rows that were read are moved, since letto is not used again.
        d.testata = std::move(letto.testata);
        d.righe = std::move(letto.righe);
        if (platform::Result r = esporta(d); !r.ok)
            return r;
    }
    return platform::Result::success();
}

platform::Result LeggiDocumentiDaEsportare(const ArchivioDoc& archivio, int da, int a,
                                           const ImpostazioniArchivio& imp,
                                           std::vector<DocumentoDaEsportare>& doc)
{
    // doc is cleared first, so after a failure it holds only the documents read before it.
    doc.clear();
    return PerDocumentiDaEsportare(archivio, da, a, true, imp,
                                   [&doc](const DocumentoDaEsportare& d) {
                                       // d is a const reference, so push_back stores a copy.
                                       doc.push_back(d);
                                       return platform::Result::success();
                                   });
}

platform::Result EsportaTestoDoc(const DocumentoDaEsportare& d, int sequenza,
                                 const ParametriEsportazioneTesto& p, StatoEsportazione& s,
                                 TestoCoppie& out)
{
    const Rec_TestFatt2v& t = d.testata;
    const bool vendita = DocVendita(d.tipo);
    // V for sales documents and A otherwise; it prefixes the register codes of every line.
    const QString lettera = vendita ? u"V"_s : u"A"_s;
    const QString seq = intero(sequenza);
    const QString dataReg = data(t.RgG, t.RgM, t.RgA);
    const QString& voci = p.DatiAggiuntiviExport;
    // Kind and nature decide which name fields the registry line fills: a word typed there is
    // no kind 0.
    const QString tipologia = voceAggiuntiva(t, voci, 5);
    int tipo = 0;
    int natura = 0;
    // Item 5 is "kind$nature": "4$2" gives kind 4 and nature 2, an empty item gives 0 and 0, and
    // "x$2" refuses the document. This is checked before any line is appended, so a refusal leaves
    // out untouched.
    if (!interoOVuoto(tipologia.section(u'$', 0, 0), tipo) ||
        !interoOVuoto(tipologia.section(u'$', 1, 1), natura))
        return platform::Result::failure(u"Documento N."_s + QString::number(d.posizione) +
                                         u": \"Tipologia $ Natura "_s +
                                         u"Cliente/Forn.\" vale \""_s + tipologia.trimmed() +
                                         u"\", non due numeri separati da $"_s);

    RigaTab m(55);
    m.campo(seq);
    m.campo(u"1"_s);
    m.campo(lettera + u"05"_s, 4);
    m.campo(u"0"_s, 1);
    m.campo(u"0"_s);
    m.campo(dataReg);
    m.vuoti(2);
    m.campo(data(t.DGG, t.DMM, t.DAA));
    const QString numeroDoc = TestoNumFattura(t, p.NumerazioneAlfaOk);
    m.campo(numeroDoc, 10);
    m.vuoti(1);
    if (t.NotaCreditoOk)
        m.campo(vendita ? u"Nota di Credito emessa"_s : u"Nota di Credito su acquisti"_s, 40);
    else
        m.campo(vendita ? u"Fattura emessa"_s : u"Fattura acquisti"_s, 40);
    m.vuoti(1);
    const bool perCassa = t.TpIvaPerCassa != 0;
    m.campo(flag(perCassa));
    m.campo(perCassa ? u"0"_s : QString(), 10);
    m.vuoti(3);
    m.campo(u"0"_s);
    // The document number and the year, joined by "|" and cut to 15.
    m.campo(numeroDoc + u'|' + QString::number(t.DAA), 15);
    m.campo(ListaScadenzeBarre(t.sScadDoc), 100);
    m.vuoti(1);
    m.campo(lettera + u"1"_s, 4);
    m.vuoti(2);
    // V1 is written only for purchase documents with split payment.
    m.campo(!vendita && t.SplitPaymentOk ? u"V1"_s : QString(), 4);
    m.campo(numero(t.TotaleRitAcc));
    const double contributo = ContributoScorporato(t, p.GestRitContrDoc);
    m.campo(numero(contributo));
    m.vuoti(6);
    m.campo(u"0"_s, 1);
    m.campo(voceAggiuntiva(t, voci, 1), 12);
    m.campo(voceAggiuntiva(t, voci, 2), 8);
    m.campo(t.PartitaIva.isEmpty() ? t.CodiceFisc : t.PartitaIva, 16);
    m.vuoti(1);
    // Example: a total of 1000, withholding of 200 and a contribution of 40 give 1240; with split
    // payment and 220 of VAT, the result is 1460.
    double totale = t.TOT_FATTURA + t.TotaleRitAcc + contributo;
    if (t.SplitPaymentOk)
        totale += t.TOT_IMPOSTA;
    m.campo(numero(totale));
    m.vuoti(15);
    m.chiudi(out.documenti);

    // Item 3 holds the counter-accounts separated by $, and repeating it four times lets each of
    // the four brackets find one. "A$B" gives A, B, A, B; a single "C" gives C to each bracket.
    const QString unaContropartita = voceAggiuntiva(t, voci, 3) + u'$';
    const QString contropartite = unaContropartita.repeated(4);
    int contropartita = 0;
    int numeroRiga = 1;
    // Only brackets with a non-zero taxable amount write a line. numeroRiga starts at 2, since the
    // main line is 1, and contropartita advances only for lines that are written.
    for (std::size_t j = 0; j < 4; ++j) {
        const double imponibile = t.TOTALI_IMP[j];
        if (!base::ValoreNonNullo(imponibile))
            continue;
        ++numeroRiga;
        RigaTab v(55);
        v.campo(seq);
        v.campo(intero(numeroRiga));
        v.campo(lettera + u"05"_s, 4);
        v.vuoti(2);
        v.campo(dataReg);
        v.vuoti(28);
        v.campo(u"2"_s);
        v.campo(contropartite.section(u'$', contropartita, contropartita), 12);
        ++contropartita;
        v.vuoti(3);
        v.campo(numero(imponibile));
        // The rate of the VAT code, not the code: a code 104 means 4 %.
        v.campo(numero(imponibile * base::AliquotaIva(t.ALQ_IVA[j]) / 100));
        v.vuoti(3);
        v.campo(TestoIvaRiga(t.ALQ_IVA[j], p.opzioneNatura), 4);
        v.vuoti(10);
        v.chiudi(out.documenti);
    }
    // The document is noted before the registry check, so it counts even when its key was already
    // written.
    AnnotaEsportazione(s, d.posizione, false);

    const QString chiave = chiaveAnagrafica(t);
    // Keys are stored between bars, so "AB" does not match inside "XAB|". The state starts as "|",
    // so the first key is enclosed too. An empty key writes no registry line.
    if (chiave.isEmpty() || s.ChiaviAnagrafeEsportate.contains(u'|' + chiave + u'|'))
        return platform::Result::success();
    s.ChiaviAnagrafeEsportate += chiave + u'|';
    const int k = tipo;
    const int n = natura;
    RigaTab a(56);
    a.campo(voceAggiuntiva(t, voci, 4), 8);
    a.campo(t.CodiceFisc, 16);
    a.campo(u"0"_s);
    a.campo(u"0"_s);
    a.campo(u"0"_s);
    a.campo(intero(k));
    // Kinds below 4 split the name over two fields. Kinds above 3 join it in one field and add the
    // VAT number.
    a.campo(k < 4 ? t.DestFattNom1 : QString(), 40);
    a.campo(k < 4 ? t.DestFattNom2 : QString(), 20);
    a.campo(k > 3 ? t.DestFattNom1 + u' ' + t.DestFattNom2 : QString(), 60);
    a.vuoti(6);
    a.campo(k > 3 ? t.PartitaIva : QString(), 11);
    a.vuoti(1);
    a.campo(intero(n));
    a.campo(t.DestFattInd, 89);
    a.vuoti(1);
    a.campo(t.DestFattCit, 62);
    a.campo(t.Prov, 2);
    a.vuoti(1);
    a.campo(t.Cap, 5);
    a.vuoti(32);
    a.chiudi(out.anagrafiche);
    return platform::Result::success();
}

// Example: "out\doc.txt" gives "out/Anagraf_doc.txt", with backslashes coming back as forward
// slashes. With no slash, lastIndexOf is -1 and the result is "Anagraf_" plus the whole name.
QString NomeFileAnagrafiche(const QString& percorsoDocumenti)
{
    QString p = percorsoDocumenti;
    p.replace(u'\\', u'/');
    const qsizetype barra = p.lastIndexOf(u'/');
    return p.left(barra + 1) + u"Anagraf_"_s + p.mid(barra + 1);
}

platform::Result ScriviFileEsportazione(const QString& percorso, const QByteArray& byte)
{
    const platform::Result r = ScriviFileEsportazione(percorso, QByteArrayView(byte), false);
    if (!r.ok)
        return platform::Result::failure(
            u"Impossibile scrivere il file "_s + percorso + u": "_s + r.location, percorso);
    return r;
}

namespace {

/// Both files written whole, the registry file only once the document file is there, and
/// synced together.
platform::Result scriviTestoCoppie(const TestoCoppie& out, const QString& percorsoDocumenti,
                                   const StatoEsportazione& nuovo, StatoEsportazione& s)
{
    // The batch stays alive across both writes and reaches flushExportRun only after both have
    // succeeded.
    platform::SyncBatch batch;
    if (platform::Result r = ScriviFileEsportazione(percorsoDocumenti, out.documenti); !r.ok)
        return r;
    // The report names the documents once their file is there, even if the registry fails.
    s = nuovo;
    if (platform::Result r =
            ScriviFileEsportazione(NomeFileAnagrafiche(percorsoDocumenti), out.anagrafiche);
        !r.ok)
        return r;
    return flushExportRun(batch);
}

}  // namespace

platform::Result EsportaTestoArchivio(const ArchivioDoc& archivio, int da, int a,
                                      const ImpostazioniArchivio& imp,
                                      const QString& percorsoDocumenti,
                                      const ParametriEsportazioneTesto& p, StatoEsportazione& s)
{
    TestoCoppie out;
    // The run works on a copy of the state; s changes only once the document file has been
    // written.
    StatoEsportazione nuovo = s;
    // Incremented for each document handed on, so the lines carry 1, 2, 3 in export order.
    int sequenza = 0;
    // conRighe is false, because the text lines use only the header.
    if (platform::Result r = PerDocumentiDaEsportare(archivio, da, a, false, imp,
                                                     [&](const DocumentoDaEsportare& d) {
                                                         return EsportaTestoDoc(d, ++sequenza, p,
                                                                                nuovo, out);
                                                     });
        !r.ok)
        return r;
    return scriviTestoCoppie(out, percorsoDocumenti, nuovo, s);
}

platform::Result EsportaTestoDocumenti(const std::vector<DocumentoDaEsportare>& doc,
                                       const QString& percorsoDocumenti,
                                       const ParametriEsportazioneTesto& p, StatoEsportazione& s)
{
    TestoCoppie out;
    StatoEsportazione nuovo = s;
    int sequenza = 0;
    // The first refused document stops the run before either file is written.
    for (const DocumentoDaEsportare& d : doc) {
        if (platform::Result r = EsportaTestoDoc(d, ++sequenza, p, nuovo, out); !r.ok)
            return r;
    }
    return scriviTestoCoppie(out, percorsoDocumenti, nuovo, s);
}

}  // namespace docstore
