/*
 * Helpers for registrations built from a document held by serviziCassa(). They warn about
 * incomplete automatic-account settings and build row labels and movement codes from category
 * entries, using the hook in serviziCassa() when it is set. They also split a registration into
 * one movement per document row through a writer supplied by the caller. The last group reorders
 * or fills the "|"-separated ParametriRegDoc text, three fields per row.
 */
#include "cashbook/registrazioni_documento.h"

#include "base/impostazioni.h"
#include "base/messaggi.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "base/ultima.h"
#include "cashbook/impostazioni_cassa.h"
#include "cashbook/servizi_cassa.h"

using namespace Qt::StringLiterals;

namespace cashbook {

namespace {

// Without the hook, the entry number becomes its digits, and 0 becomes empty text.
QString categoryEntry(int lista, int voce)
{
    const auto& hook = serviziCassa().testoVoceCategoria;
    if (hook)
        return hook(lista, voce);
    return voce != 0 ? QString::number(voce) : QString();
}

// A field of more than three characters starting with E, U or X is treated as a movement code.
bool looksLikeCode(const QString& f)
{
    return f.size() > 3 && (f.startsWith(u'E') || f.startsWith(u'U') || f.startsWith(u'X'));
}

// Consumes three fields from lista and gives them back in the order first, third, second.
QString convertedRow(QString& lista)
{
    const QString f1 = base::EstraiCampoBarraPulito(lista);
    const QString f2 = base::EstraiCampoBarraPulito(lista);
    const QString f3 = base::EstraiCampoBarraPulito(lista);
    return base::CampoBarra(f1) + base::CampoBarra(f3) + base::CampoBarra(f2);
}

}  // namespace

// Only warns and changes nothing; each of the two settings gives at most one warning.
void ControllaContiAutomatici()
{
    const base::Impostazioni& imp = base::impostazioni();
    if (imp.RegIncassiPagamentiOk) {
        if (imp.ContoIncassiPagamenti <= 0)
            base::AvvisoTr(u"Conto \"Incassi / Pagamenti\" non definito"_s);
        else if (base::StringaVuota(imp.CodMovIncassi) || base::StringaVuota(imp.CodMovPagamenti))
            base::AvvisoTr(u"Codici movimenti \"Incassi / Pagamenti\" non definiti"_s);
    }
    if (imp.IvaCassaOk) {
        if (imp.ContoIvaCassa <= 0)
            base::AvvisoTr(u"Conto \"IVA per cassa\" non definito"_s);
        else if (base::StringaVuota(imp.CodMovIvaCassaPagamenti) ||
                 base::StringaVuota(imp.CodMovIvaCassaIncassi))
            base::AvvisoTr(u"Codici movimenti \"IVA per cassa\" non definiti"_s);
    }
}

QString EtichettaRigaDoc(const RigaDocumentoPN* riga)
{
    const ImpostazioniCassa& ic = impostazioniCassa();
    // The column setting counts from 1, so a value from 1 to 12 maps to colonne indexes 0 to 11.
    if (!ic.RegRigheDocOk || !riga || ic.ColonnaEtichettaRighe < 1 || ic.ColonnaEtichettaRighe > 12)
        return {};
    const QString valore = riga->colonne[std::size_t(ic.ColonnaEtichettaRighe - 1)];
    // A value such as A1 gives the label "<A1> ", and a blank value gives no label.
    return base::StringaPiena(valore) ? u'<' + valore + u"> "_s : QString();
}

QString CodiceDaCategoria(const RigaDocumentoPN& riga, int tipo, const QString& codicePredefinito)
{
    // Each category type reads its own list and code: type 1 reads list 6 with CodProd0, 2 reads 3
    // with CodProd1, 3 reads 4 with CodProd2, and 4 reads 5 with CodProd3.
    QString voce;
    switch (tipo) {
        case 1:
            voce = categoryEntry(6, riga.CodProd0);
            break;
        case 2:
            voce = categoryEntry(3, riga.CodProd1);
            break;
        case 3:
            voce = categoryEntry(4, riga.CodProd2);
            break;
        case 4:
            voce = categoryEntry(5, riga.CodProd3);
            break;
        default:
            break;
    }
    // The bracketed part of the entry, uppercased, completes the default code to five characters:
    // default EIF01 with part AB gives EIF + AB = EIFAB. A five-character part stands alone, and
    // any other length gives empty text, so the caller falls back to its own code.
    const QString parte = base::Maiuscolo(base::TogliSpazi(base::TestoTraQuadre(voce)));
    const qsizetype n = parte.size();
    if (n >= 1 && n <= 4 && !codicePredefinito.isEmpty())
        return codicePredefinito.left(5 - n) + parte;
    if (n == 5)
        return parte;
    return {};
}

void ScriviRegistrazioniRighe(const QString& codice, const QString& annotazione, double importo,
                              const ScriviMovimento& scrivi)
{
    DocumentoPrimaNota* doc = serviziCassa().documento;
    if (!doc)
        return;
    const double fattore = doc->FattoreScontiDoc();
    // Each row's Importo3 is scaled by the document's discount factor and takes the sign of the
    // registration amount. For example, 100 with factor 0.9 and a negative amount gives -90. The
    // amount passed in is used only for its sign.
    const double segno = importo >= 0 ? 1.0 : -1.0;
    const int tipo = impostazioniCassa().TipoCategoriaRighe;
    const int righe = doc->numeroRighe();
    for (int i = 0; i < righe; ++i) {
        const RigaDocumentoPN riga = doc->rigaCalcolata(i);
        const double valore = riga.Importo3 * fattore * segno;
        // Rows whose value is null write no movement.
        if (base::ValoreNullo(valore))
            continue;
        QString c = tipo >= 1 && tipo <= 4 ? CodiceDaCategoria(riga, tipo, codice) : QString();
        if (c.isEmpty())
            c = codice;
        scrivi(c, EtichettaRigaDoc(&riga) + annotazione, valore);
    }
}

QString RiordinaParametriRegDoc(const QString& testo, bool forzato)
{
    // Unless forced, text already in the new order is returned unchanged: the check is whether the
    // second field looks like a code and the third has at most three characters.
    if (!forzato) {
        QString lista = testo;
        (void)base::EstraiCampoBarraPulito(lista);
        const QString f2 = base::EstraiCampoBarraPulito(lista);
        const QString f3 = base::EstraiCampoBarraPulito(lista);
        if (!looksLikeCode(f2) || f3.size() > 3)
            return testo;
    }
    QString lista = testo;
    QString risultato;
    for (int riga = 0; riga < 3; ++riga)
        risultato += convertedRow(lista);
    // A fourth row is converted only when text remains after three rows.
    if (base::StringaPiena(lista))
        risultato += convertedRow(lista);
    return risultato;
}

bool ParametriRegDocVuoti(const QString& testo)
{
    // Fewer than 9 characters, or nothing but bars, counts as empty.
    return testo.size() < 9 || base::StringaVuota(QString(testo).remove(u'|'));
}

void AggiornaParametriRegDoc()
{
    QString& parametri = base::impostazioni().ParametriRegDoc;
    // Filled only when the current parameters are blank apart from bars. The last-session value is
    // then reordered with forcing, or the default is used when that value is empty too.
    if (!base::StringaVuota(QString(parametri).remove(u'|')))
        return;
    const QString& vecchi = base::ultima().ParametriRegDocUltima;
    parametri = ParametriRegDocVuoti(vecchi) ? ParametriRegDocDefault()
                                             : RiordinaParametriRegDoc(vecchi, true);
}

QString ParametriRegDocDefault()
{
    QString s;
    for (const QString& conto : {u"04"_s, u"05"_s, u"06"_s})
        s += u"S|"_s + conto + u"|EIF01|"_s;
    return s;
}

double NumeroTraQuadre(const QString& testo)
{
    const QString t = base::TogliSpazi(testo);
    // The first '[' and the first ']' are used. A missing or reversed pair, or nothing between
    // them, gives 0; otherwise the text inside is parsed with the rounding setting
    // TipoArrImportiPN.
    const qsizetype a = t.indexOf(u'[');
    const qsizetype b = t.indexOf(u']');
    if (a < 0 || b < 0 || a > b)
        return 0;
    const QString dentro = base::TogliSpazi(t.mid(a + 1, b - a - 1));
    if (dentro.isEmpty())
        return 0;
    return base::TestoInNumero(dentro, base::impostazioni().TipoArrImportiPN);
}

}  // namespace cashbook
