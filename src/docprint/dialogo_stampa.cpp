/*
 * Serves the document print dialog. OpzioniStampaDocumenti are turned into FiltriDocumenti, so the
 * checks for period, range, list and date go through the shared filter functions. The rest are
 * lookup tables keyed by mode, giving the window caption, the command to run, the help page and
 * the tooltip. There are also the period and export-format choice lists and the name of a simple
 * module.
 */
#include "docprint/dialogo_stampa.h"

#include "cashbook/registrazioni_documento.h"
#include "docprint/stampa_documenti.h"
#include "docstore/archivio_doc.h"

#include <QDate>
#include <QStringList>

using namespace Qt::Literals::StringLiterals;

namespace docprint {

// Opens the archive for the type, year and series on every call, to fill in the last position.
FiltriDocumenti FiltriDocumentiStampa(const OpzioniStampaDocumenti& o, const QDate& lavoro)
{
    FiltriDocumenti f;
    f.unSoloDocumento = o.unSoloDocumento;
    f.numero = o.numero;
    f.da = o.daNumero;
    f.a = o.aNumero;
    f.ultimoEsistente = o.ultimoDocumento;
    f.ultimaPosizione =
        docstore::UltimaPosizioneDoc(docstore::ArchivioDocumenti(o.tipo, o.anno, o.serie));
    f.soloNumeri = o.soloNumeri;
    f.lista = o.listaNumeri;
    f.periodo = o.periodo;
    // The period counts as shown only when one is chosen; index 0 is "< Qualsiasi >".
    f.periodoVisibile = o.periodo > 0;
    f.dataLavoro = lavoro;
    return f;
}

bool FiltroPeriodo(const OpzioniStampaDocumenti& o)
{
    // The wrappers pass a null working date; only DocumentoNelPeriodo supplies one.
    return FiltroPeriodoAttivo(FiltriDocumentiStampa(o, QDate()));
}

IntervalloStampa IntervalloDocumenti(const OpzioniStampaDocumenti& o)
{
    IntervalloStampa r;
    (void)IntervalloDocumenti(FiltriDocumentiStampa(o, QDate()), r.primo, r.ultimo);
    return r;
}

bool NumeroInLista(const OpzioniStampaDocumenti& o, int n)
{
    return NumeroInLista(FiltriDocumentiStampa(o, QDate()), n);
}

bool DocumentoNelPeriodo(const OpzioniStampaDocumenti& o, int giorno, int mese, int anno,
                         const QString& oggi)
{
    // Builds a header record with just the date set, so the shared period check can run on bare
    // numbers. Each value is narrowed to 16 bits.
    docstore::Rec_TestFatt2v t;
    t.DGG = std::uint16_t(giorno);
    t.DMM = std::uint16_t(mese);
    t.DAA = std::uint16_t(anno);
    // oggi must be "dd/MM/yyyy"; any other form gives an invalid QDate.
    return DocumentoNelPeriodo(FiltriDocumentiStampa(o, QDate::fromString(oggi, u"dd/MM/yyyy"_s)),
                               t);
}

}  // namespace docprint

namespace docprint {

// Modes 2 and 9 share a caption; any mode not listed, such as 0 or 8, gets "Esporta".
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
            // Modes 2, 9 and 4 have no command name.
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
    // Mode 0 picks an export page by tipo: 1 gives the invoices page, 2 to 4 the documents page,
    // and anything else the purchases page.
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
    // Every other mode uses the print page for the document type. For example, tipo 5 gives
    // "acquisti\\stampa_fat_ac.html", and a tipo outside 1..7 gives the invoice page.
    if (tipo >= 1 && tipo <= 7)
        return QString::fromUtf16(perTipo[tipo - 1]);
    return QString::fromUtf16(perTipo[0]);
}

QString SuggerimentoApri(int modo)
{
    switch (modo) {
        case 0:
            return u"Apre la Cartella di Scambio dove vengono salvati i documenti esportati"_s;
        case 2:
        case 9:
            return u"Apre la Cartella dove vengono memorizzati i file \"Filconad\""_s;
        case 3:
            return u"Apre la Cartella di Scambio dove vengono salvati i documenti in formato "
                   u"elettronico (Fatture Elettroniche)"_s;
        case 6:
        case 7:
            return u"Apre la Cartella di Scambio dove vengono salvati i file in PDF"_s;
        // Modes without a folder to open get no tooltip.
        default:
            return {};
    }
}

QStringList VociPeriodo()
{
    // Index 0 is any period, 1–12 the months, 13–16 the quarters, 17 the whole year and 18–22 the
    // days from two days ago to two days ahead; EtichettaPeriodo relies on these indices.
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
    // Gives the words that go before the chosen item. For example, 14 gives "solo il", to read
    // with "II° Trimestre"; 0 and 18 onward give "periodo".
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
    // A text that is not in the list (-1) and the first entry both give 0.
    return i > 0 ? int(i) : 0;
}

QString NomeModuloSemplice(const std::array<QString, 6>& nomi, int modulo, bool pdf,
                           bool estensione)
{
    // Modules 1 to 5 pick their own name; any other number uses the sixth.
    const int k = modulo >= 1 && modulo <= 5 ? modulo : 6;
    QString nome = nomi[std::size_t(k - 1)].trimmed();
    if (nome.endsWith(u".pdp"_s, Qt::CaseInsensitive))
        nome.chop(4);
    if (nome == u"-"_s)
        nome.clear();
    // "_Pdf" goes only on a real name, so "-" or a blank name becomes "Vuoto" even for PDF. For
    // example, "Fattura.PDP" with pdf and estensione gives "Fattura_Pdf.Pdp".
    if (pdf && !nome.isEmpty())
        nome += u"_Pdf"_s;
    if (nome.isEmpty())
        nome = u"Vuoto"_s;
    if (estensione)
        nome += u".Pdp"_s;
    return nome;
}

}  // namespace docprint
