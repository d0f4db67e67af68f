#include "docstore/documento_testo.h"

#include "archive/archivio.h"
#include "archive/campi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

/// Lines of the saved document, each cleaned and swapped as it is added.
class RigheSalvate {
public:
    void testo(const QString& valore)
    {
        const qsizetype inizio = m_testo.size();
        m_testo += pulito(valore) ? valore : base::TestoPulito(valore);
        for (qsizetype i = inizio; i + 1 < m_testo.size(); i += 2)
            std::swap(m_testo[i], m_testo[i + 1]);
        m_testo += u"\r\n"_s;
    }
    void intero(long long n) { testo(QString::number(n)); }
    void booleano(bool b) { testo(b ? u"1"_s : u"0"_s); }
    void reale(double x)
    {
        // No thousands separator: the comma is the only mark besides the digits.
        QString s = base::FormattaNumero(30, true, x);
        s.remove(u'.');
        s.remove(u' ');
        testo(s);
    }
    void fineBlocco(int n)
    {
        for (int i = 0; i < n; ++i)
            m_testo += u"\r\n"_s;
        testo(QString::fromUtf16(MarcaFineBlocco));
    }
    QByteArray byte() const { return platform::encodeCp1252(m_testo); }

private:
    /// Already as TestoPulito gives it: no control character, no blank at either end.
    static bool pulito(const QString& v)
    {
        if (v.isEmpty())
            return true;
        if (v.front().unicode() < 33 || v.back().unicode() < 33)
            return false;
        return std::none_of(v.cbegin(), v.cend(), [](QChar c) { return c.unicode() < 32; });
    }

    QString m_testo;
};

void testata(RigheSalvate& w, const Rec_TestFatt2v& t)
{
    for (const QString* s : {&t.DestFattNom1, &t.DestFattNom2, &t.DestMercNom, &t.DestFattInd,
                             &t.DestFattCit, &t.DestMercInd, &t.DestMercCit})
        w.testo(*s);
    w.intero(t.NUM_FATT);
    w.testo(t.NomeDoc);
    for (int n :
         {int(t.NumDoc), int(t.DGG), int(t.DMM), int(t.DAA), int(t.IncG), int(t.IncM), int(t.IncA)})
        w.intero(n);
    w.testo(t.TipoIncasso);
    for (double x :
         {t.ImpIncasso, t.SPEBOLLI, t.SPEVARIE, t.TrasportoDoc, double(t.TotTrasportoDoc),
          t.ScontoPerc1, t.ScontoForf3, double(t.IVAVARIE), double(t.IVATRASP)})
        w.reale(x);
    w.intero(t.SCONTO2PERC);
    w.intero(t.SCONTO3PERC);
    for (std::size_t j = 0; j < 4; ++j) {
        w.reale(t.TOTALI_IMP[j]);
        w.reale(t.ALQ_IVA[j]);
    }
    for (double x : {t.TOT_IMPONIBILE, t.TOT_NON_SOGG, t.TOT_IMPOSTA, t.TOT_SCONTOF, t.TOT_FATTURA,
                     t.TotaleMerce})
        w.reale(x);
    for (std::size_t i = 0; i < 33; ++i) {
        w.testo(t.DOMANDE3[i]);
        w.testo(t.RISPOSTE3[i]);
    }
    w.intero(t.NOMECLIFATT);
    w.intero(t.COPASC9);
    w.testo(t.ALFN_FATT2);
    w.intero(t.CodCli1);
    w.intero(t.CodCli2);
    w.intero(t.CodCli3);
    w.testo(t.Prov);
    w.testo(t.Cap);
    w.testo(t.Zona);
    w.booleano(t.NuovoCli);
    w.intero(t.Listino);
    w.intero(t.StampatoDoc3);
    w.booleano(t.TrasfIncass);
    w.intero(t.ScaricatoMag);
    w.booleano(t.NotaCreditoOk);
    for (double x : {double(t.PercRitAcc), t.TotaleRitAcc, double(t.PercContrb3), t.TotaleContrb,
                     t.TotalePeso})
        w.reale(x);
    for (int n : {int(t.TipoDocForn2), int(t.RgG), int(t.RgM), int(t.RgA), int(t.CpG), int(t.CpM),
                  int(t.CpA)})
        w.intero(n);
    w.testo(t.PartitaIva);
    w.testo(t.CodiceFisc);
    w.intero(t.TpIvaPerCassa);
    w.intero(t.TpBloccaTot);
    w.booleano(t.FatturaPaOk);
    w.reale(t.TotaleAcconti);
    w.reale(t.IvaContrb3);
    w.intero(t.TipoLavDoc);
    w.intero(t.NumFaseDoc);
    w.booleano(t.FaseDocFineOk);
    w.testo(t.sRegPnotaDoc2);
    w.testo(t.sScadDoc);
    w.reale(t.TotaleOmaggio);
    w.reale(t.ScontoPercAgg);
    w.booleano(t.SplitPaymentOk);
    w.testo(t.nf_Xml);
    w.reale(t.PercImpRit);
    w.intero(t.StatoFE);
    w.testo(t.sVuotiDoc);
    w.intero(t.TpContributi_123);
    w.fineBlocco(90);
    w.testo(t.sFattutaPa);
    w.fineBlocco(120);
}

void cliente(RigheSalvate& w, const SchedaAnagraficaDoc& c, int numeroRighe)
{
    QString numeri;
    QString testi;
    QString secondi;
    for (qsizetype i = 0; i < c.campi.size(); ++i) {
        numeri += QString::number(i + 1) + u'|';
        QString campo = c.campi[i];
        campo.replace(u'|', u' ');
        testi += campo + u'|';
        secondi += u'|';
    }
    w.testo(numeri);
    w.testo(testi);
    w.intero(numeroRighe);
    w.testo(c.record);
    w.testo(secondi);
    w.fineBlocco(30);
}

void riga(RigheSalvate& w, const Rec_DettFatt2v& r)
{
    w.testo(r.CodArt);
    w.testo(r.DSCR);
    w.testo(r.UM3);
    for (double x : {r.PRZ, r.QTA1, r.Ncolli, r.CstUlt, r.IVA3, r.SC1})
        w.reale(x);
    for (int n : {r.SC2, r.SC_3, r.CodProd1, r.CodProd2, r.CodProd3, r.CodProd0, r.nRecDbase})
        w.intero(n);
    for (double x : {r.Numero, r.Larghezza, r.Altezza3, r.Profondita})
        w.reale(x);
    for (const QString& c : r.ColAgg2)
        w.testo(c);
    w.fineBlocco(30);
}

}  // namespace

QString ScambiaCoppie(const QString& testo)
{
    QString s = testo;
    for (qsizetype i = 0; i + 1 < s.size(); i += 2)
        std::swap(s[i], s[i + 1]);
    return s;
}

SchedaAnagraficaDoc SchedaAnagraficaDa(const archive::RecArchivio* arc, int codice)
{
    SchedaAnagraficaDoc c;
    if (!arc || codice < 0)
        return c;
    for (const archive::ELEM* e = arc->PE; e; e = e->Psucc) {
        if (e->CodiceInt == codice) {
            const int n = archive::NumeroCampiStandard(*arc);
            for (int i = 1; i <= n; ++i)
                c.campi.append(archive::TestoCampoNumElemTrim(arc, e, i));
            c.record = platform::decodeCp1252(e->STR_ELEM.s);
            return c;
        }
        if (e->Psucc == arc->PE)
            break;
    }
    return c;
}

QByteArray TestoDocumentoSalvato(const DocumentoDaEsportare& d, const SchedaAnagraficaDoc& c)
{
    RigheSalvate w;
    testata(w, d.testata);
    cliente(w, c, ContaNodiArtc(d.righe));
    for (const ARTC& r : d.righe)
        riga(w, r.REC);
    return w.byte();
}

platform::Result SalvaDocumentoSuFile(const DocumentoDaEsportare& d, const SchedaAnagraficaDoc& c,
                                      const QString& percorso, StatoEsportazione& s)
{
    if (platform::Result r = ScriviFileEsportazione(percorso, TestoDocumentoSalvato(d, c)); !r.ok)
        return r;
    AnnotaEsportazione(s, d.posizione, false);
    return platform::Result::success();
}

}  // namespace docstore
