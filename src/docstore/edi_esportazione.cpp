/*
 * Builds EURITMO flat-file messages (INVOIC, DESADV, ORDERS) from a document and a set of run
 * parameters, and writes them to disk. Each writer first maps the mapping setting's cells to
 * header answers through voci. It then emits records through RecordEdi, one CR LF line each,
 * gathered in Uscita and encoded to Windows-1252 at the end. Helpers split "code$qualifier" texts,
 * convert units and rebuild delivery and store addresses, the store ones from the customer archive
 * through the parameters' callback. EsportaMessaggioEdi names the file, makes its folder, picks
 * the writer and either appends to one shared file or rewrites a file per document.
 * StatoEsportazioneEdi carries that shared file and the stores already reported missing.
 */
#include "docstore/edi_esportazione.h"

#include "base/date.h"
#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/routine_varie.h"
#include "base/testo.h"
#include "docstore/campi_doc.h"
#include "docstore/edi_tracciati.h"
#include "docstore/tipi_documento.h"
#include "docstore/totali_doc.h"
#include "platform/append_file.h"
#include "platform/cp1252.h"
#include "platform/paths.h"
#include "platform/save_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QStringList>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace docstore {

namespace {

// A mapping cell names a header answer by number: " 7 " gives RISPOSTE3[6]. A cell that is not a
// plain integer goes through TestoInInteroMsg; a number outside 1..33 and an empty cell both give
// an empty value.
QString valoreCella(const Rec_TestFatt2v& t, const QString& testo)
{
    const QString cella = testo.trimmed();
    if (cella.isEmpty())
        return {};
    bool ok = false;
    int b = cella.toInt(&ok);
    if (!ok)
        b = base::TestoInInteroMsg(cella);
    return b >= 1 && b <= 33 ? t.RISPOSTE3[std::size_t(b - 1)] : QString();
}

// Lets a note written as "C.O.N.A.I." or "Conai" still match CONAI.
QString soloLettereCifre(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isLetterOrNumber())
            r += c;
    return r;
}

// An index past the end gives an empty text, so short lists need no size check.
QString campoN(const QStringList& l, int i)
{
    return i < l.size() ? l[i].trimmed() : QString();
}

QString dataDoc(const Rec_TestFatt2v& t)
{
    return base::DataInAAAAMMGG(t.DGG, t.DMM, t.DAA);
}

// The answers of a kind's items, looked up once per message.
std::vector<QString> voci(int tipo, const DocumentoEdi& d, const ParametriEdi& p)
{
    QString lista = p.corrispondenze[std::size_t(tipo)];
    // A mapping never saved takes the default answer numbers.
    if (lista.trimmed().isEmpty())
        lista = CorrispondenzaDaGriglia(GrigliaPredefinita(tipo));
    const QStringList celle = lista.split(u'|');
    // Slot 0 stays empty so that v[n] is item n; cells missing from a short list read as empty and
    // give empty values.
    std::vector<QString> v(std::size_t(NumVociEdi(tipo)) + 1);
    for (int n = 1; n <= NumVociEdi(tipo); ++n)
        v[std::size_t(n)] = valoreCella(d.testata, celle.value(n - 1));
    return v;
}

QString risposta6(const Rec_TestFatt2v& t)
{
    // Answer 6, trimmed, is the store code each writer starts from.
    return t.RISPOSTE3[5].trimmed();
}

QString testoIva(double iva, const ParametriEdi& p)
{
    // Zero is written as exempt before any callback; with no callback, DescrCodiceIva is used
    // without the nature option.
    if (iva == 0)
        return u"Esente"_s;
    return p.descrizioneIva ? p.descrizioneIva(iva) : DescrCodiceIva(iva, false);
}

QString categoriaIva(double iva)
{
    // A positive value gives S, zero gives X and a negative value gives G.
    return iva > 0 ? u"S"_s : (iva == 0 ? u"X"_s : u"G"_s);
}

ArticoloEdi articolo(const ARTC& r, const ParametriEdi& p)
{
    return p.articolo ? p.articolo(r) : ArticoloEdi{};
}

double numero42(const ArticoloEdi& a)
{
    // A blank field 42 gives 0 rather than being parsed.
    return a.campo42.trimmed().isEmpty() ? 0.0 : base::TestoInNumero(a.campo42, 30);
}

QString tipoRiga(const ARTC& r, const Rec_TestFatt2v& t, const ParametriEdi& p)
{
    // A free-of-charge row is L03 even in a credit note; otherwise the credit-note flag picks L02
    // over L01.
    if (RigaOmaggio(r, p.OmaggiOk))
        return u"L03"_s;
    return t.NotaCreditoOk ? u"L02"_s : u"L01"_s;
}

double fattoreRiga(const Rec_DettFatt2v& r)
{
    return FattoreSconti(r.SC1, r.SC2, r.SC_3);
}

double prezzoNetto(const Rec_DettFatt2v& r, const ParametriEdi& p)
{
    // VAT is taken out only when prices include it, and rounding by ArrotPrezziDoc applies only
    // when TroncaDecimaliOk is set.
    const double x = base::ScorporaIva(p.PrezziIvaInclusa, r.IVA3, r.PRZ);
    return p.TroncaDecimaliOk ? base::ArrotondaTipo(p.ArrotPrezziDoc, true, x) : x;
}

// The unit of a row with the "PCE" default; the first one met is CNT's unit.
QString unitaDefault(const Rec_DettFatt2v& r, QString& prima)
{
    const QString u = UnitaMisuraEdiDefault(r);
    // An empty unit leaves prima for a later row, so prima ends up as the message's first
    // non-empty unit.
    if (prima.isEmpty())
        prima = u;
    return u;
}

class Uscita {
public:
    // The capacity is only an estimate, 2000 characters plus 700 a row; the text still grows past
    // it.
    explicit Uscita(std::size_t righe) { m_testo.reserve(qsizetype(2000 + righe * 700)); }
    void riga(const QString& r)
    {
        m_testo += r;
        m_testo += u"\r\n";
    }
    QByteArray bytes() const { return platform::encodeCp1252(m_testo); }

private:
    QString m_testo;
};

// A delivery-note reference row: number and date (yyyymmdd) and the store code after "PV";
// conPV tells that the date part carries "PV", even with nothing after it.
bool riferimentoDdt(const QString& descrizione, QString& numero, QString& data, QString& pv,
                    bool& conPV)
{
    // Only a text that starts as a reference can be one, unless a prefix stands in for it.
    const QStringView inizio = QStringView(descrizione).trimmed();
    // The prefix test spares ordinary rows the full parse; with a PrefissoRiferimentoDdt set,
    // every row is tried.
    if (!inizio.startsWith(u"DDT", Qt::CaseInsensitive) &&
        !inizio.startsWith(u"DOC", Qt::CaseInsensitive) &&
        base::impostazioni().PrefissoRiferimentoDdt.isEmpty())
        return false;
    QString n, dt;
    // On failure numero and data are left untouched, which lets the INVOIC writer keep the last
    // reference for the rows after it.
    if (!base::EstraiRiferimentoDdt(descrizione, true, true, n, dt))
        return false;
    pv.clear();
    conPV = false;
    // Everything after "PV", up to 60 characters and trimmed, is the store; only the part before
    // it is converted as the date.
    if (const qsizetype k = dt.indexOf(u"PV"_s); k >= 0) {
        conPV = true;
        pv = dt.mid(k + 2, 60).trimmed();
        dt = dt.left(k);
    }
    numero = n;
    data = base::TestoDataInAAAAMMGG(dt);
    return true;
}

IndirizzoEdi puntoVenditaDescritto(const QString& descrizione)
{
    const QStringList f = descrizione.split(u'|');
    IndirizzoEdi a;
    int i = 1;
    // With "$" in the first field, code and qualifier share it and the name starts at field 1;
    // without it, the qualifier is field 1 and the name starts at field 2. "12$92|N" and "12|92|N"
    // give the same code, qualifier and name.
    if (campoN(f, 0).contains(u'$')) {
        SeparaCodiceEdi(campoN(f, 0), u"VA"_s, a.codice, a.qualificatore);
    } else {
        // The qualifier as typed: only a code with "$" gets the default.
        a.codice = campoN(f, 0);
        a.qualificatore = campoN(f, 1);
        i = 2;
    }
    a.nome = campoN(f, i);
    a.indirizzo = campoN(f, i + 1);
    a.citta = campoN(f, i + 2);
    a.provincia = campoN(f, i + 3);
    a.cap = campoN(f, i + 4);
    a.nazione = campoN(f, i + 5);
    return a;
}

QString loc(const IndirizzoEdi& a, const Rec_DettFatt2v& r, QString& prima)
{
    // Going through unitaDefault also records the message's first unit for CNT.
    const QString u = unitaDefault(r, prima);
    return RecordEdi(TracciatoLoc, {a.codice, a.qualificatore, a.nome, a.indirizzo, a.citta,
                                    a.provincia, a.cap, a.nazione, r.QTA1, u});
}

// LOC of a store row of DESADV and ORDERS; the row's store becomes the message's.
void rigaPuntoVendita(int tipoRiga, const ARTC& r, const ParametriEdi& p,
                      StatoEsportazioneEdi& stato, QString& negozio, QString& prima, Uscita& o)
{
    // A type 1 row carries only a store code, which is looked up in the customer archive; a type 2
    // row carries the whole address in its description.
    if (tipoRiga == 1) {
        negozio = r.REC.DSCR.split(u'|').value(0).trimmed();
        const IndirizzoEdi a = IndirizzoPuntoVenditaEdi(negozio, p, stato);
        // A store that cannot be resolved writes no LOC line, though negozio still changes.
        if (!a.codice.isEmpty())
            o.riga(loc(a, r.REC, prima));
    } else {
        const IndirizzoEdi a = puntoVenditaDescritto(r.REC.DSCR);
        negozio = a.codice;
        if (!a.codice.isEmpty())
            o.riga(loc(a, r.REC, prima));
    }
}

QString bgm(const TracciatoEdi& tr, const DocumentoEdi& d, const ParametriEdi& p,
            const QString& destinatario, const QString& predefinito, const QString& tipo,
            std::initializer_list<QString> conferma = {})
{
    QString codice, qual;
    SeparaCodiceEdi(destinatario, predefinito, codice, qual);
    const MittenteEdi& m = p.mittente;
    const QString numero = TestoNumFattura(d.testata, p.NumerazioneAlfaOk);
    auto c = conferma.begin();
    // Each call takes the next confirmation value, or an empty one once they run out, so the
    // record always gets three.
    auto prossima = [&] { return c != conferma.end() ? *c++ : QString(); };
    return RecordEdi(
        tr, {m.testo(TestoMittente::Edit_Edi_Mitt_1), QualificatoreMittente(m.ComboBox_Edi_Mitt_2),
             codice, qual, tipo, numero, dataDoc(d.testata), prossima(), prossima(), prossima()});
}

}  // namespace

void SeparaCodiceEdi(const QString& testo, const QString& predefinito, QString& codice,
                     QString& qualificatore)
{
    // Only the first '$' splits: "1234$zz" gives code "1234" and qualifier "ZZ", while "1234"
    // alone or "1234$" take the default.
    const qsizetype k = testo.indexOf(u'$');
    if (k < 0) {
        codice = testo.trimmed();
        qualificatore.clear();
    } else {
        codice = testo.left(k).trimmed();
        qualificatore = testo.mid(k + 1).trimmed().toUpper();
    }
    if (qualificatore.isEmpty())
        qualificatore = predefinito;
}

QString UnitaMisuraEdi(const QString& um)
{
    static const QHash<QString, QString> mappa{
        {u"PZ"_s, u"PCE"_s}, {u"KG"_s, u"KGM"_s}, {u"M"_s, u"MTR"_s},  {u"ML"_s, u"MTR"_s},
        {u"MT"_s, u"MTR"_s}, {u"MQ"_s, u"MTK"_s}, {u"M2"_s, u"MTK"_s}, {u"L"_s, u"LTR"_s},
        {u"LT"_s, u"LTR"_s}, {u"CM"_s, u"CMT"_s}, {u"G"_s, u"GRM"_s},  {u"MM"_s, u"MLT"_s},
        {u"%"_s, u"P1"_s},   {u"HL"_s, u"HLT"_s},
    };
    // Unknown units come back upper-cased and trimmed: "kg " gives "KGM" and "box" gives "BOX".
    const QString u = um.toUpper().trimmed();
    return mappa.value(u, u);
}

QString UnitaMisuraEdiDefault(const Rec_DettFatt2v& r)
{
    const QString u = UnitaMisuraEdi(r.UM3);
    // An empty unit becomes PCE only when the row has a quantity; a zero-quantity row keeps it
    // empty.
    if (u.isEmpty() && !base::ValoreNullo(r.QTA1))
        return u"PCE"_s;
    return u;
}

QString RiferimentoOrdineEdi(const QString& testo)
{
    // Texts already coded with '$', or lacking a blank or a slash, are taken as they are.
    if (testo.contains(u'$') || !testo.contains(u' ') || !testo.contains(u'/'))
        return testo;
    // After blanks are collapsed, the first word is the number, the second goes through
    // TestoDataInAAAAMMGG and the rest is kept. "123 dd/mm/yyyy urgent" becomes "ON$123$" plus the
    // converted date, "$urgent".
    const QStringList parole = testo.simplified().split(u' ');
    // A text such as " /" collapses to one word and is returned unchanged.
    if (parole.size() < 2)
        return testo;
    return u"ON$"_s + parole[0] + u'$' + base::TestoDataInAAAAMMGG(parole[1]) + u'$' +
           parole.mid(2).join(u' ');
}

IndirizzoEdi IndirizzoConsegnaEdi(const Rec_TestFatt2v& t, const QString& codice,
                                  const QString& predefinito)
{
    IndirizzoEdi a;
    SeparaCodiceEdi(codice, predefinito, a.codice, a.qualificatore);
    // No code means no address at all, so callers test codice before writing.
    if (a.codice.isEmpty())
        return {};
    a.nome = t.DestMercNom.trimmed();
    a.indirizzo = t.DestMercInd.trimmed();
    QString s = t.DestMercCit.trimmed();
    // A leading all-digit word of the goods city is the postal code. "00100 Alfa (AB)" gives cap
    // "00100", city "Alfa", province "AB" and, with nothing after ')', nation IT.
    if (const qsizetype k = s.indexOf(u' '); k >= 0) {
        const QString primo = s.left(k);
        if (!primo.isEmpty() && std::all_of(primo.begin(), primo.end(),
                                            [](QChar c) { return c >= u'0' && c <= u'9'; })) {
            a.cap = primo;
            s = s.mid(k + 1).trimmed();
        }
    }
    const qsizetype aperta = s.indexOf(u'(');
    const qsizetype chiusa = aperta >= 0 ? s.indexOf(u')', aperta) : -1;
    // Without a ')' after the '(', the whole remainder is the city.
    if (chiusa > aperta) {
        a.provincia = s.mid(aperta + 1, chiusa - aperta - 1).trimmed();
        a.nazione = s.mid(chiusa + 1, 99).trimmed();
        a.citta = s.left(aperta).trimmed();
    } else {
        a.citta = s;
    }
    if (a.nazione.isEmpty())
        a.nazione = u"IT"_s;
    return a;
}

IndirizzoEdi IndirizzoPuntoVenditaEdi(const QString& codice, const ParametriEdi& p,
                                      StatoEsportazioneEdi& stato)
{
    // No callback, an empty code and no match all lead to the report and an empty address.
    const std::optional<ClientePuntoVendita> c =
        p.clientePuntoVendita && !codice.isEmpty() ? p.clientePuntoVendita(codice) : std::nullopt;
    if (!c) {
        // The list reads like "-A-B"; adding a trailing '-' makes the "-code-" test match whole
        // codes only, so each missing store is reported once per message.
        const QString gia = stato.PuntiVenditaMancanti + u'-';
        if (!gia.contains(u'-' + codice + u'-')) {
            base::MostraErrore(u"Punto Vendita (PV=\""_s + codice +
                               u"\") non trovato nell'anagrafica Clienti"_s);
            stato.PuntiVenditaMancanti += u'-' + codice;
        }
        return {};
    }
    IndirizzoEdi a;
    // The callback's fields come in the order 56, 1 to 6, 50. The store code takes qualifier 92 by
    // default, and the name joins fields 1 and 2.
    SeparaCodiceEdi((*c)[0], u"92"_s, a.codice, a.qualificatore);
    a.nome = ((*c)[1].trimmed() + u' ' + (*c)[2].trimmed()).trimmed();
    a.indirizzo = (*c)[3].trimmed();
    a.citta = (*c)[4].trimmed();
    a.provincia = (*c)[5].trimmed();
    a.cap = (*c)[6].trimmed();
    a.nazione = (*c)[7].trimmed();
    if (a.nazione.isEmpty())
        a.nazione = u"IT"_s;
    return a;
}

QString ContoPagamentoEdi(const QString& conto)
{
    QString s = conto;
    s.remove(u' ');
    // Blanks are dropped, and a text longer than 24 characters is cut to its last 12.
    return s.size() > 24 ? s.right(12) : s;
}

QString ValoreEdi(const Rec_TestFatt2v& t, const QString& corrispondenza, int n)
{
    // One item of the mapping, computed as voci does for all of them; n below 1 gives empty.
    return n < 1 ? QString() : valoreCella(t, corrispondenza.split(u'|').value(n - 1));
}

QByteArray ScriviEuritmoInvoic(const DocumentoEdi& d, const ParametriEdi& p,
                               StatoEsportazioneEdi& stato)
{
    const Rec_TestFatt2v& t = d.testata;
    const MittenteEdi& m = p.mittente;
    // v[9] goes to BGM, v[3] to FTX, v[1], v[2] and v[4] to v[7] to each PAT, v[10] to the order
    // reference and v[8] to FTT.
    const std::vector<QString> v = voci(EdiInvoic, d, p);
    using T = TestoMittente;
    Uscita o(d.righe.size());

    o.riga(bgm(TracciatoBgmInvoic, d, p, v[9], QString(),
               t.NotaCreditoOk ? u"NOTACC"_s : u"INVOIC"_s));
    {
        QString codice, qual;
        // The supplier code takes qualifier 92 here but VA in ORDERS.
        SeparaCodiceEdi(p.CodiceFornitoreEDI, u"92"_s, codice, qual);
        o.riga(RecordEdi(
            TracciatoNasInvoic,
            {codice, qual, m.testo(T::Edit_RAGSOCF), m.testo(T::Edit_INDIRF),
             m.testo(T::Edit_CITTAF), m.testo(T::Edit_PROVF), m.testo(T::Edit_CAPF),
             m.testo(T::Edit_NAZIOF), m.testo(T::Edit_PIVANAZF), m.testo(T::Edit_TRIBUNALE),
             m.testo(T::Edit_LICIMPEXP), m.testo(T::Edit_CCIAA), m.testo(T::Edit_CAPSOC),
             m.testo(T::Edit_CODFISC), m.testo(T::Edit_PIVAINT), m.testo(T::Edit_TELEFONO),
             m.testo(T::Edit_TELEFAX), m.testo(T::Edit_TELEX), m.testo(T::Edit_EMAIL)}));
    }
    o.riga(RecordEdi(TracciatoNai, {t.PartitaIva, NomeClienteDoc(t), t.DestFattInd, t.DestFattCit,
                                    t.Prov, t.Cap, t.PartitaIva, t.CodiceFisc}));
    o.riga(RecordEdi(TracciatoFtx, {v[3]}));

    {
        // sScadDoc holds the count first, then a date and an amount per instalment:
        // "2|d1|100|d2|50" gives two PAT lines, and a missing count writes none.
        const QStringList s = t.sScadDoc.split(u'|');
        const int n = campoN(s, 0).toInt();
        const QString mezzo = v[7].trimmed();
        for (int i = 0; i < n; ++i) {
            const QString data = base::TestoDataInAAAAMMGG(campoN(s, 1 + 2 * i));
            const double importo = base::TestoInNumero(campoN(s, 2 + 2 * i), 30);
            // Payment mean "10" maps to "1", and any other to "35".
            o.riga(
                RecordEdi(TracciatoPat, {data, importo, v[1], v[4], v[5], ContoPagamentoEdi(v[6]),
                                         v[2], mezzo == u"10"_s ? u"1"_s : u"35"_s, v[7]}));
        }
    }

    // With answer 6 set, the store comes from the header only, and a "PV" in a delivery-note
    // reference then changes nothing.
    const bool risposta6Ok = !risposta6(t).isEmpty();
    QString negozio = risposta6(t);
    QString numeroDdt, dataDdt;
    QString rifTipo, rifNumero, rifData;
    int statoRif = 0;
    int contatore = 0;
    QString numeroOrdine, dataOrdine;
    {
        const QStringList o10 = RiferimentoOrdineEdi(v[10]).split(u'$');
        const QString tipo = campoN(o10, 0);
        // Only ON or VN references give an order number and date for NAD.
        if (tipo == u"ON"_s || tipo == u"VN"_s) {
            numeroOrdine = campoN(o10, 1);
            dataOrdine = campoN(o10, 2);
        }
    }
    for (const ARTC& r : d.righe) {
        const int tipo = TipoRigaCodice(&r);
        // Store rows have no place in INVOIC and are skipped. Reference rows and delivery-note
        // rows write nothing and only set state for the rows after them.
        if (tipo == 1 || tipo == 2)
            continue;
        if (tipo == 3) {
            const QStringList f = r.REC.DSCR.split(u'|');
            rifTipo = campoN(f, 0);
            rifNumero = campoN(f, 1);
            rifData = campoN(f, 2);
            // statoRif 2 means a reference is waiting. It is written once, after the next
            // article's DES, and then becomes 3 until another reference row comes.
            statoRif = 2;
            continue;
        }
        QString pv;
        bool conPV = false;
        // The delivery-note number and date stay set for every later article until another
        // reference replaces them.
        if (riferimentoDdt(r.REC.DSCR, numeroDdt, dataDdt, pv, conPV)) {
            if (conPV && !risposta6Ok)
                negozio = pv;
            continue;
        }
        ++contatore;
        const Rec_DettFatt2v& x = r.REC;
        const ArticoloEdi a = articolo(r, p);
        const QString u = UnitaMisuraEdi(x.UM3);
        const double prezzo = prezzoNetto(x, p);
        // netto is price times quantity before the row discounts; f is their combined factor,
        // applied in TAX and shown in ALD.
        const double netto = prezzo * x.QTA1;
        const double f = fattoreRiga(x);
        o.riga(RecordEdi(TracciatoDet,
                         {double(contatore), a.campo2, x.CodArt, a.campo14, tipoRiga(r, t, p),
                          x.QTA1, u, x.QTA1, u, numero42(a), u, prezzo, u, netto}));
        o.riga(RecordEdi(TracciatoDes, {x.DSCR}));
        if (statoRif == 2) {
            o.riga(RecordEdi(TracciatoRfn, {rifTipo, rifNumero, rifData}));
            statoRif = 3;
        }
        o.riga(RecordEdi(TracciatoTax, {testoIva(x.IVA3, p), categoriaIva(x.IVA3), x.IVA3,
                                        f * netto * base::AliquotaIva(x.IVA3) / 100}));
        // ALD is written when the factor differs from 1 beyond rounding: f 0.9 on netto 200 writes
        // A, 20, 10, while a factor above 1 writes C.
        if (std::abs(f - 1) > 0.0000009)
            o.riga(RecordEdi(TracciatoAld, {f >= 1 ? u"C"_s : u"A"_s, netto * std::abs(1 - f),
                                            std::abs(1 - f) * 100}));
        if (!negozio.isEmpty()) {
            // A header store is resolved as the goods destination; a store taken from a reference
            // is looked up in the customer archive.
            const IndirizzoEdi n = risposta6Ok ? IndirizzoConsegnaEdi(t, negozio, u"92"_s)
                                               : IndirizzoPuntoVenditaEdi(negozio, p, stato);
            if (!n.codice.isEmpty())
                o.riga(RecordEdi(TracciatoNadInvoic,
                                 {n.codice, n.qualificatore.isEmpty() ? u"92"_s : n.qualificatore,
                                  n.nome, n.indirizzo, n.citta, n.provincia, n.cap, n.nazione,
                                  numeroDdt, dataDdt, numeroOrdine, dataOrdine}));
        }
        // With a header store, NAD follows only the first article, since negozio stays empty from
        // then on.
        if (risposta6Ok)
            negozio.clear();
    }

    if (const QString note = v[8].trimmed(); !note.isEmpty()) {
        // AAI marks a note about CONAI, and ZZZ any other note.
        const bool conai = soloLettereCifre(note).toUpper().contains(u"CONAI"_s);
        o.riga(RecordEdi(TracciatoFtt, {conai ? u"AAI"_s : u"ZZZ"_s, note}));
    }

    auto alt = [&](const QString& tipo, const QString& descr, const QString& codice, double perc,
                   double importo) {
        o.riga(RecordEdi(TracciatoAlt, {tipo, descr, codice, importo, perc}));
    };
    const std::array<QString, 5>& ns = p.nomiSpese;
    // Each charge goes out only when it is non-zero. Withholding and contribution also need a
    // percent, and the contribution percent is written unsigned.
    if (!base::ValoreNullo(t.TotTrasportoDoc))
        alt(u"C"_s, ns[0], u"FG"_s, 0, t.TotTrasportoDoc);
    if (!base::ValoreNullo(t.SPEVARIE))
        alt(u"C"_s, ns[1], p.conai ? u"VEJ"_s : u"SER"_s, 0, t.SPEVARIE);
    if (!base::ValoreNullo(t.SPEBOLLI))
        alt(u"C"_s, ns[2], u"FI"_s, 0, t.SPEBOLLI);
    if (!base::ValoreNullo(t.TotaleRitAcc) && !base::ValoreNullo(t.PercRitAcc))
        alt(u"C"_s, ns[3], u"X13"_s, t.PercRitAcc, t.TotaleRitAcc);
    if (!base::ValoreNullo(t.TotaleContrb) && !base::ValoreNullo(t.PercContrb3))
        alt(u"C"_s, ns[4], QString(), std::abs(t.PercContrb3), t.TotaleContrb);
    if (!base::ValoreNullo(t.ScontoPercAgg))
        alt(u"A"_s, u"Sconto Aggiuntivo"_s, u"TD"_s, t.ScontoPercAgg, 0);
    if (p.ScontiTestataOk) {
        // The three header discounts are combined: a factor of 0.9 gives 10.
        const double sc = (1 - FattoreSconti(t.ScontoPerc1, t.SCONTO2PERC, t.SCONTO3PERC)) * 100;
        if (!base::ValoreNullo(sc))
            alt(u"A"_s, u"Sconto incondizionato"_s, u"DI"_s, sc, 0);
    }

    bool ivaScritta = false;
    for (std::size_t j = 0; j < 4; ++j) {
        const double imponibile = t.TOTALI_IMP[j];
        const double codice = t.ALQ_IVA[j];
        // Slots with neither base nor code are skipped, except the fourth when nothing has been
        // written yet, so at least one IVA line always appears.
        if (imponibile == 0 && codice == 0 && (j < 3 || ivaScritta))
            continue;
        // Tax is recomputed from rate and base, and rounded by TipoArrImporti only when
        // TroncaDecimaliOk is set.
        double imposta = base::AliquotaIva(codice) * imponibile / 100;
        if (p.TroncaDecimaliOk)
            imposta = base::ArrotondaTipo(p.TipoArrImporti, true, imposta);
        o.riga(RecordEdi(TracciatoIva,
                         {testoIva(codice, p), categoriaIva(codice), codice, imponibile, imposta}));
        ivaScritta = true;
    }

    // The first total adds the advances back to the invoice total.
    o.riga(
        RecordEdi(TracciatoTma, {t.TOT_FATTURA + t.TotaleAcconti, t.TOT_IMPOSTA, t.TOT_IMPONIBILE,
                                 t.TotaleMerce, t.TotaleAcconti, t.TOT_FATTURA, t.TotaleRitAcc}));
    return o.bytes();
}

QByteArray ScriviEuritmoDesadv(const DocumentoEdi& d, const ParametriEdi& p,
                               StatoEsportazioneEdi& stato)
{
    const Rec_TestFatt2v& t = d.testata;
    const MittenteEdi& m = p.mittente;
    // v[1] goes to BGM with default qualifier ZZ, v[4] to the order RFF, v[2] to BY and v[3] to
    // DP.
    const std::vector<QString> v = voci(EdiDesadv, d, p);
    using T = TestoMittente;
    Uscita o(d.righe.size());
    const QString data = dataDoc(t);
    const QString numero = TestoNumFattura(t, p.NumerazioneAlfaOk);

    o.riga(bgm(TracciatoBgmDesadv, d, p, v[1], u"ZZ"_s, u"DESADV"_s));
    // Both DTM lines carry the document date, under qualifiers 2 and 95.
    o.riga(RecordEdi(TracciatoDtmDesadv, {u"2"_s, data}));
    o.riga(RecordEdi(TracciatoDtmDesadv, {u"95"_s, data}));
    o.riga(RecordEdi(TracciatoRff, {u"AAS"_s, numero, data, QString()}));
    {
        const QStringList f = RiferimentoOrdineEdi(v[4]).split(u'$');
        // The order RFF is written only when its type or number is present.
        if (!campoN(f, 0).isEmpty() || !campoN(f, 1).isEmpty())
            o.riga(
                RecordEdi(TracciatoRff, {campoN(f, 0), campoN(f, 1), campoN(f, 2), campoN(f, 3)}));
    }
    auto nad = [&](const QString& parte, const IndirizzoEdi& a) {
        o.riga(RecordEdi(TracciatoNadDesadv, {parte, a.codice, a.qualificatore, a.nome, a.indirizzo,
                                              a.citta, a.provincia, a.cap, a.nazione}));
    };
    {
        IndirizzoEdi su{m.testo(T::Edit_Edi_CodNad), QualificatoreCodNad(m.ComboBox_Edi_CodNad),
                        m.testo(T::Edit_RAGSOCF),    m.testo(T::Edit_INDIRF),
                        m.testo(T::Edit_CITTAF),     m.testo(T::Edit_PROVF),
                        m.testo(T::Edit_CAPF),       m.testo(T::Edit_NAZIOF)};
        // SU is written when the sender has a NAD code or a qualifier for it.
        if (!su.codice.trimmed().isEmpty() || !su.qualificatore.isEmpty())
            nad(u"SU"_s, su);
    }
    IndirizzoEdi cliente{QString(),     QString(),     NomeClienteDoc(t),
                         t.DestFattInd, t.DestFattCit, t.Prov,
                         t.Cap,         u"IT"_s};
    SeparaCodiceEdi(v[2], u"VA"_s, cliente.codice, cliente.qualificatore);
    nad(u"BY"_s, cliente);
    // IV reuses the buyer's name and address with the supplier code, whose qualifier is 92 by
    // default.
    SeparaCodiceEdi(p.CodiceFornitoreEDI, u"92"_s, cliente.codice, cliente.qualificatore);
    nad(u"IV"_s, cliente);
    QString negozio = risposta6(t);
    if (!negozio.isEmpty()) {
        const IndirizzoEdi a = IndirizzoConsegnaEdi(t, negozio, u"92"_s);
        if (!a.codice.isEmpty())
            nad(u"UC"_s, a);
    }
    {
        // DP takes up to eight '$' fields: code, qualifier, name, street, city, province, postal
        // code and nation.
        const QStringList f = v[3].split(u'$');
        if (!campoN(f, 0).isEmpty() || !campoN(f, 1).isEmpty())
            nad(u"DP"_s, {campoN(f, 0), campoN(f, 1), campoN(f, 2), campoN(f, 3), campoN(f, 4),
                          campoN(f, 5), campoN(f, 6), campoN(f, 7)});
    }

    QString prima;
    int contatore = 0;
    double somma = 0;
    for (const ARTC& r : d.righe) {
        // The amounts are computed here: the rows as read carry none yet.
        const Rec_DettFatt2v& x = r.REC;
        // The sum runs over every row, store and reference rows included, before any row is
        // skipped.
        somma += x.QTA1 * x.PRZ * fattoreRiga(x);
        const int tipo = TipoRigaCodice(&r);
        if (tipo == 1 || tipo == 2) {
            rigaPuntoVendita(tipo, r, p, stato, negozio, prima, o);
            continue;
        }
        QString n, dt, pv;
        bool conPV = false;
        // Reference rows and delivery-note rows write no line and take no number.
        if (tipo == 3 || riferimentoDdt(x.DSCR, n, dt, pv, conPV))
            continue;
        ++contatore;
        const ArticoloEdi a = articolo(r, p);
        const QString u = unitaDefault(x, prima);
        o.riga(
            RecordEdi(TracciatoLinDesadv, {double(contatore), a.campo2, x.CodArt, a.campo14, x.DSCR,
                                           x.QTA1, u, numero42(a), u, tipoRiga(r, t, p)}));
        // MOA, IMB and CCI follow only when the price, field 63 or field 56 has a value.
        if (!base::ValoreNullo(x.PRZ))
            o.riga(RecordEdi(TracciatoMoa, {x.PRZ}));
        if (!a.campo63.trimmed().isEmpty())
            o.riga(RecordEdi(TracciatoImb, {double(contatore), a.campo2, a.campo63, x.QTA1, u}));
        if (!a.campo56.trimmed().isEmpty())
            o.riga(RecordEdi(TracciatoCci, {double(contatore), a.campo56}));
    }
    // CNT is left out when the sum is zero; its unit is the first non-empty one.
    if (!base::ValoreNullo(somma))
        o.riga(RecordEdi(TracciatoCntDesadv, {somma, prima}));
    return o.bytes();
}

QByteArray ScriviEuritmoOrders(const DocumentoEdi& d, const ParametriEdi& p,
                               StatoEsportazioneEdi& stato)
{
    const Rec_TestFatt2v& t = d.testata;
    const MittenteEdi& m = p.mittente;
    const std::vector<QString> v = voci(EdiOrders, d, p);
    using T = TestoMittente;
    Uscita o(d.righe.size());

    // An empty v[2] means ORDERS. ORDRSP adds three confirmation values from v[3], and an empty
    // v[3] becomes "A$$", giving "A" and two empty ones.
    const QString tipoMessaggio = v[2].trimmed().isEmpty() ? u"ORDERS"_s : v[2].trimmed();
    if (tipoMessaggio == u"ORDRSP"_s) {
        const QStringList c = (v[3].trimmed().isEmpty() ? u"A$$"_s : v[3]).split(u'$');
        o.riga(bgm(TracciatoBgmOrders, d, p, v[1], QString(), tipoMessaggio,
                   {campoN(c, 0), campoN(c, 1), campoN(c, 2)}));
    } else {
        o.riga(bgm(TracciatoBgmOrders, d, p, v[1], QString(), tipoMessaggio));
    }
    {
        QString codice, qual;
        // Here the supplier code defaults to VA, and v[1] gives NAB.
        SeparaCodiceEdi(p.CodiceFornitoreEDI, u"VA"_s, codice, qual);
        o.riga(RecordEdi(TracciatoNasOrders,
                         {codice, qual, m.testo(T::Edit_RAGSOCF), m.testo(T::Edit_INDIRF),
                          m.testo(T::Edit_CITTAF), m.testo(T::Edit_PROVF), m.testo(T::Edit_CAPF),
                          m.testo(T::Edit_NAZIOF)}));
        SeparaCodiceEdi(v[1], u"VA"_s, codice, qual);
        o.riga(RecordEdi(TracciatoNab, {codice, qual}));
    }
    QString negozio = risposta6(t);
    if (!negozio.isEmpty()) {
        const IndirizzoEdi a = IndirizzoConsegnaEdi(t, negozio, u"92"_s);
        if (!a.codice.isEmpty())
            o.riga(RecordEdi(TracciatoNadOrders, {a.codice, a.qualificatore, a.nome, a.indirizzo,
                                                  a.citta, a.provincia, a.cap, a.nazione}));
    }
    {
        // An empty v[4] writes DTM from "069" alone; otherwise up to three '$' fields are used.
        const QStringList f = (v[4].isEmpty() ? u"069"_s : v[4]).split(u'$');
        o.riga(RecordEdi(TracciatoDtmOrders, {campoN(f, 0), campoN(f, 1), campoN(f, 2)}));
    }

    QString prima;
    int contatore = 0;
    for (const ARTC& r : d.righe) {
        const int tipo = TipoRigaCodice(&r);
        if (tipo == 1 || tipo == 2) {
            rigaPuntoVendita(tipo, r, p, stato, negozio, prima, o);
            continue;
        }
        if (tipo == 3)
            continue;
        ++contatore;
        const Rec_DettFatt2v& x = r.REC;
        const ArticoloEdi a = articolo(r, p);
        const QString u = unitaDefault(x, prima);
        // The price is net of VAT when prices include it and carries the row discounts, without
        // the rounding that INVOIC applies.
        const double prezzo = base::ScorporaIva(p.PrezziIvaInclusa, x.IVA3, x.PRZ) * fattoreRiga(x);
        o.riga(RecordEdi(TracciatoLinOrders, {double(contatore), a.campo2, x.CodArt, a.campo14,
                                              x.DSCR, x.QTA1, u, prezzo, u, numero42(a)}));
    }
    // CNT is always written here, even for a zero total quantity.
    o.riga(RecordEdi(TracciatoCntOrders, {SommaQtaRighe(d.righe), prima}));
    return o.bytes();
}

QString CodiceFornitoreDoc(const Rec_TestFatt2v& t, const ParametriEdi& p)
{
    // With several supplier codes, answer 28 holds this document's code; only the text before the
    // first '|' counts.
    const QString s = p.PiuCodiciFornitore ? t.RISPOSTE3[27] : p.CodiceFornitoreGdo;
    return s.split(u'|').value(0).trimmed();
}

namespace {

// A name ending in "." (no extension asked for) is written without the dot.
QString conEstensione(QString nome, bool txt)
{
    if (txt)
        return nome + u".txt"_s;
    return nome;
}

QString siglaFileDoc(int tipo)
{
    // Document types 1 and 30 share FAT, and any type not listed gives PRE.
    switch (tipo) {
        case 1:
        case 30:
            return u"FAT"_s;
        case 2:
            return u"DDT"_s;
        case 3:
            return u"ORC"_s;
        case 5:
            return u"FTF"_s;
        case 6:
            return u"DTF"_s;
        case 7:
            return u"ORF"_s;
        default:
            return u"PRE"_s;
    }
}

}  // namespace

QString NomeFileEdi(int tipoMessaggio, const DocumentoEdi& d, const ParametriEdi& p)
{
    static const char16_t* const tipi[] = {u"INVOIC", u"DESADV", u"ORDERS"};
    // Kinds outside 0..2 are clamped, so an out-of-range value names the file INVOIC or ORDERS.
    const QString tipo = QString::fromUtf16(tipi[std::clamp(tipoMessaggio, 0, 2)]);
    QString base = u"EDI_"_s + tipo;
    if (!p.PiuCodiciFornitore)
        base += u'-' + QString::number(p.TipoTracciatoFilconad);
    // In the one-file case the name is EDI_ plus the kind and, when set, the layout number: the
    // same path for every document of the run.
    if (p.FilconadUnico)
        return base::UnisciPercorso(p.CartellaFileEdi,
                                    conEstensione(base, p.FilconadEstensioneTxt));
    const Rec_TestFatt2v& t = d.testata;
    QString numero = TestoNumFattura(t, p.NumerazioneAlfaOk);
    // Numbers shorter than five characters are padded with leading blanks: "42" becomes "   42".
    if (numero.size() < 5)
        numero = QString(5 - numero.size(), u' ') + numero;
    const QString suffisso =
        p.suffissoFile.trimmed().isEmpty() ? QString() : u' ' + p.suffissoFile.trimmed();
    // The cleaning trims the text first, so an empty prefix leaves no blank in front; a blank
    // left beside a character it drops stays.
    const QString nome = base::SoloCaratteriNome(
        p.PrefissoPdf + u' ' + siglaFileDoc(d.tipo) + u'_' + base::DueCifre(d.anno) + u'_' +
        LetteraSerie(d.serie) + u'_' + numero + suffisso + u'_' + t.DestFattNom1);
    // The kind after the name's dot: the messages of one document, each exported in its
    // turn, never overwrite one another.
    return base::UnisciPercorso(p.CartellaFileEdi,
                                conEstensione(nome + u'.' + tipo, p.FilconadEstensioneTxt));
}

QString NomeFileFilconad(const QString& testo, const ParametriEdi& p)
{
    QString nome = p.PiuCodiciFornitore ? u"FILCONAD"_s
                                        : u"FILCONAD-"_s + QString::number(p.TipoTracciatoFilconad);
    if (!p.PrefissoPdf.isEmpty())
        nome = p.PrefissoPdf + u' ' + nome;
    // Only per-document Filconad names take the text and are cleaned; the shared name is kept as
    // built.
    if (!p.FilconadUnico)
        nome = base::SoloCaratteriNome(nome + u'-' + testo);
    if (!p.suffissoFile.trimmed().isEmpty())
        nome += u' ' + p.suffissoFile.trimmed();
    return base::UnisciPercorso(p.CartellaFileEdi, conEstensione(nome, p.FilconadEstensioneTxt));
}

platform::Result EsportaMessaggioEdi(int tipoMessaggio, int modo, const DocumentoEdi& d,
                                     const ParametriEdi& p, StatoEsportazioneEdi& stato,
                                     QString* percorso)
{
    // Cleared so that each message reports each missing store once.
    stato.PuntiVenditaMancanti.clear();
    QString nome = NomeFileEdi(tipoMessaggio, d, p);
    // A new installation may not have the folder yet; a run into one file makes it once. A
    // folder there in another case than the setting's is the one used, never a second beside it.
    if (!(p.FilconadUnico && nome == stato.file.path())) {
        // Reached unless the run's shared file is already open on this very path.
        const QFileInfo f(nome);
        if (const QString cartella = f.absolutePath(); !QFileInfo::exists(cartella)) {
            // findExistingPath gives the folder in the form it already has on disk, so mkpath
            // creates only what is missing.
            const QString suDisco = platform::findExistingPath(cartella);
            if (!QDir().mkpath(suDisco)) {
                if (percorso)
                    *percorso = nome;
                base::ErroreTrPiu(u"Impossibile creare la cartella "_s, suDisco);
                return platform::Result::failure(u"Impossibile creare la cartella"_s, suDisco);
            }
            // The name is rebuilt inside the folder found, so the write uses its spelling.
            nome = QDir(suDisco).filePath(f.fileName());
        }
    }
    if (percorso)
        *percorso = nome;
    QByteArray bytes;
    switch (tipoMessaggio) {
        case EdiDesadv:
            bytes = ScriviEuritmoDesadv(d, p, stato);
            break;
        case EdiOrders:
            bytes = ScriviEuritmoOrders(d, p, stato);
            break;
        // Any kind other than DESADV or ORDERS writes INVOIC.
        default:
            bytes = ScriviEuritmoInvoic(d, p, stato);
            break;
    }
    platform::Result esito;
    if (p.FilconadUnico) {
        // A failed append is not followed by a rewrite, which would drop the documents
        // already in the file. Synced with the run's other files.
        esito = stato.file.append(nome, bytes, platform::AppendSync::Yes);
    } else {
        // A per-document file gets up to three whole writes, and the last result is the one
        // reported.
        for (int tentativo = 0; tentativo < 3; ++tentativo) {
            esito = platform::writeWholeFile(nome, bytes);
            if (esito.ok)
                break;
        }
    }
    if (!esito.ok) {
        base::ErroreTrPiu(u"Scrittura su "_s, nome);
        return esito;
    }
    if (modo != EdiModoSilenzioso) {
        switch (tipoMessaggio) {
            case EdiDesadv:
                base::MostraMessaggio(u"Fine scrittura su file (Euritmo-DESADV) \r\nsu "_s + nome);
                break;
            case EdiOrders:
                base::MostraMessaggio(u"Fine scrittura su file (Euritmo-ORDER) \r\nsu "_s + nome);
                break;
            default:
                // Only the INVOIC message leaves out the path.
                base::MostraMessaggio(u"Fine scrittura su file (Euritmo-INVOIC)"_s);
                break;
        }
    }
    // The export is noted only after a successful write.
    if (p.annotaEsportazione)
        p.annotaEsportazione();
    return esito;
}

}  // namespace docstore
