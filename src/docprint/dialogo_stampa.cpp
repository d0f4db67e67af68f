#include "docprint/dialogo_stampa.h"

#include "cashbook/registrazioni_documento.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace docprint {

namespace {

bool listaAttiva(const OpzioniStampaDocumenti& o)
{
    return o.soloNumeri && !o.listaNumeri.trimmed().isEmpty();
}

QString valorePN(QString v)
{
    QString r;
    r.reserve(v.size());
    for (QChar c : v) {
        if (c.unicode() < 32)
            continue;
        r.append(c == u'|' ? u' ' : c);
    }
    return r;
}

}  // namespace

bool FiltroPeriodo(const OpzioniStampaDocumenti& o)
{
    return o.periodo > 0 || listaAttiva(o);
}

IntervalloStampa IntervalloDocumenti(const OpzioniStampaDocumenti& o)
{
    IntervalloStampa r;
    if (FiltroPeriodo(o)) {
        if (o.soloNumeri) {
            r.primo = o.ultimoDocumento;
            r.ultimo = 1;
            const QStringList parti = o.listaNumeri.split(u' ', Qt::SkipEmptyParts);
            for (const QString& p : parti) {
                bool ok = false;
                int n = p.trimmed().toInt(&ok);
                if (!ok)
                    n = 0;
                if (n > 0 && n < r.primo)
                    r.primo = n;
                if (n > r.ultimo)
                    r.ultimo = n;
            }
        } else {
            r.primo = 1;
            r.ultimo = o.ultimoDocumento;
        }
    } else if (o.unSoloDocumento) {
        r.primo = r.ultimo = o.numero;
    } else {
        r.primo = o.daNumero;
        r.ultimo = o.aNumero;
    }
    return r;
}

bool NumeroInLista(const OpzioniStampaDocumenti& o, int n)
{
    if (!o.soloNumeri)
        return true;
    const QString lista = u" "_s + o.listaNumeri + u" "_s;
    return lista.contains(u" "_s + QString::number(n) + u" "_s);
}

bool DocumentoNelPeriodo(const OpzioniStampaDocumenti& o, int giorno, int mese, int anno,
                         const QString& oggi)
{
    if (!FiltroPeriodo(o) || o.periodo <= 0 || o.periodo == 17)
        return true;
    if (o.periodo >= 1 && o.periodo <= 12)
        return mese == o.periodo;
    if (o.periodo >= 13 && o.periodo <= 16) {
        const int primo = (o.periodo - 13) * 3 + 1;
        return mese >= primo && mese <= primo + 2;
    }
    if (o.periodo >= 18 && o.periodo <= 22) {
        const QDate lavoro = QDate::fromString(oggi, u"dd/MM/yyyy"_s);
        if (!lavoro.isValid())
            return false;
        const QDate d = lavoro.addDays(o.periodo - 20);
        return d.day() == giorno && d.month() == mese && d.year() == anno;
    }
    return true;
}

RegistrazioniPN RigheRegistrazioniPN(const QString& testo)
{
    QString t = testo;
    if (cashbook::ParametriRegDocVuoti(t))
        t = TestoRegistrazioniDefault.toString();
    t = cashbook::RiordinaParametriRegDoc(t, false);
    const QStringList campi = t.split(u'|');
    RegistrazioniPN r;
    for (int i = 0; i < 3; ++i) {
        auto campo = [&](int k) { return 3 * i + k < campi.size() ? campi[3 * i + k] : QString(); };
        r[i].attiva = campo(0).trimmed().toUpper() == u"S"_s;
        r[i].conto = campo(1).trimmed();
        r[i].codice = campo(2).trimmed();
    }
    return r;
}

QString TestoRegistrazioni(const RegistrazioniPN& righe)
{
    QString t;
    for (const RigaRegistrazionePN& r : righe) {
        t += (r.attiva ? u"S"_s : u"N"_s) + u'|';
        t += valorePN(r.conto) + u'|';
        t += valorePN(r.codice) + u'|';
    }
    return t;
}

QString TestoRegistrazioniDaLeggere(const QString& testata, const QString& condiviso)
{
    if (testata.contains(u'|') && testata.count(u'|') != testata.size())
        return testata;
    if (!condiviso.isEmpty())
        return condiviso;
    return TestoRegistrazioniDefault.toString();
}

bool RegistrazioniComplete(const RegistrazioniPN& righe)
{
    bool una = false;
    for (const RigaRegistrazionePN& r : righe) {
        if (!r.attiva)
            continue;
        una = true;
        if (r.conto.trimmed().isEmpty() || r.codice.trimmed().isEmpty())
            return false;
    }
    return una;
}

}  // namespace docprint

namespace docprint {

QString TitoloModo(int modo)
{
    switch (modo) {
        case 1:
            return u"Stampa"_s;
        case 2:
        case 9:
            return u"Creazione Filconad"_s;
        case 3:
            return u"Crea il documento in formato Elettronico -"_s;
        case 4:
            return u"Invia documento tramite pec"_s;
        case 5:
            return u"Contabilizza documento -"_s;
        case 6:
            return u"Crea documento in PDF"_s;
        case 7:
            return u"Invia documento per Email"_s;
        default:
            return u"Esporta"_s;
    }
}

QString ComandoModo(int modo)
{
    switch (modo) {
        case 1:
            return u"BitBtn1_St"_s;
        case 2:
        case 9:
        case 4:
            return {};
        case 3:
            return u"Button_Elct"_s;
        case 5:
            return u"BitBtn6b_ScarDoc"_s;
        case 6:
            return u"BitBtn_Pdf"_s;
        case 7:
            return u"Button_Email"_s;
        default:
            return u"Button_Exp"_s;
    }
}

QString PaginaAiutoStampa(int modo, int tipo)
{
    switch (modo) {
        case 0:
            if (tipo == 1)
                return u"vendite\\esporta_fatture.html"_s;
            if (tipo >= 2 && tipo <= 4)
                return u"vendite\\esporta_documenti.html"_s;
            return u"acquisti\\esporta_documenti_acquisti.html"_s;
        case 2:
        case 9:
            return u"vendite\\crea_file_filconad.html"_s;
        case 3:
            return u"vendite\\crea_formato_ele_xml.html"_s;
        case 6:
            return u"vendite\\crea_doc_pdf.html"_s;
        case 7:
            return u"vendite\\invia_doc_mail.html"_s;
        default:
            break;
    }
    static const char16_t* const perTipo[] = {
        u"vendite\\stampa_fatture.html",     u"vendite\\stampa_ddt.html",
        u"vendite\\stampa_ordine.html",      u"vendite\\stampa_preventivi.html",
        u"acquisti\\stampa_fat_ac.html",     u"acquisti\\stampa_ddt_ac.html",
        u"acquisti\\stampa_ordine_forn.html"};
    if (tipo >= 1 && tipo <= 7)
        return QString::fromUtf16(perTipo[tipo - 1]);
    return QString::fromUtf16(perTipo[0]);
}

QStringList VociPeriodo()
{
    QStringList v{u" < Qualsiasi > "_s};
    v << u"Gennaio"_s << u"Febbraio"_s << u"Marzo"_s << u"Aprile"_s << u"Maggio"_s << u"Giugno"_s
      << u"Luglio"_s << u"Agosto"_s << u"Settembre"_s << u"Ottobre"_s << u"Novembre"_s
      << u"Dicembre"_s;
    v << u"I° Trimestre"_s << u"II° Trimestre"_s << u"III° Trimestre"_s << u"IV° Trimestre"_s;
    v << u"Intero Anno"_s << u"Avantieri"_s << u"Ieri"_s << u"Oggi"_s << u"Domani "_s
      << u"Dopodomani"_s;
    return v;
}

QString EtichettaPeriodo(int periodo)
{
    if (periodo >= 1 && periodo <= 12)
        return u"solo mese di"_s;
    if (periodo >= 13 && periodo <= 16)
        return u"solo il"_s;
    if (periodo == 17)
        return u"solo"_s;
    return u"periodo"_s;
}

QStringList VociFormatoEsporta()
{
    return {u"Tarvo"_s,
            u"xml (Danea)"_s,
            u"txt (TeamSystem)"_s,
            u"csv"_s,
            u"EDI-Invoic (Fat)"_s,
            u"EDI-Desadv (DdT)"_s,
            u"EDI-Orders (Ordini)"_s,
            u"txt (Datev)"_s};
}

int FormatoEsportaDaTesto(const QString& voce)
{
    const qsizetype i = VociFormatoEsporta().indexOf(voce);
    return i > 0 ? int(i) : 0;
}

QString NomeModuloSemplice(const std::array<QString, 6>& nomi, int modulo, bool pdf,
                           bool estensione)
{
    const int k = modulo >= 1 && modulo <= 5 ? modulo : 6;
    QString nome = nomi[std::size_t(k - 1)].trimmed();
    if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
        nome.chop(4);
    if (nome == u"-"_s)
        nome.clear();
    if (pdf && !nome.isEmpty())
        nome += u"_Pdf"_s;
    if (nome.isEmpty())
        nome = u"Vuoto"_s;
    if (estensione)
        nome += u".Pdp"_s;
    return nome;
}

}  // namespace docprint
