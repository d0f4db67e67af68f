#include "archive/calcolati.h"

#include "archive/campi.h"
#include "archive/macro.h"
#include "archive/trasformazioni.h"
#include "base/calcolatrice.h"
#include "base/log_io.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"

using namespace Qt::StringLiterals;

namespace archive {

namespace {

const INF_CAMPI* campoValido(const RecArchivio* arc, int pos)
{
    if (!arc || !PosizioneValida(pos, qMin(arc->Arita, MaxCampiArchivio)))
        return nullptr;
    return &arc->DatiCampi[std::size_t(pos)];
}

/// Every occurrence of chiave in testo replaced, searching on after each inserted value.
void sostituisciTutte(QString& testo, const QString& chiave, const QString& valore)
{
    qsizetype da = 0;
    for (;;) {
        const qsizetype i = testo.indexOf(chiave, da);
        if (i < 0)
            return;
        testo.replace(i, chiave.size(), valore);
        da = i + valore.size();
    }
}

}  // namespace

void ValutaFormula(const RecArchivio* arc, int pos, const QString& corrente, const QString& formula,
                   QString& risultato, const REC_254& rec)
{
    const INF_CAMPI* campo = campoValido(arc, pos);
    bool numerico = campo && campo->NUMOK == 1;
    bool soloPositivo = false;
    QString f = base::Maiuscolo(formula);

    // A date, time or user macro makes the result a text. The document macros the record
    // editor knows (the signatures among them) are expanded too, so a value the editor
    // showed and saved is not turned into its bare key by a later recalculation.
    if (SostituisciMacroFormula(f))
        numerico = false;
    if (QString conMacro; f.contains(u'[')) {
        SostituisciMacroDoc(f, {}, {}, conMacro, {}, {});
        if (conMacro != f) {
            f = conMacro;
            numerico = false;
        }
    }

    const int arita = arc ? qMin(arc->Arita, MaxCampiArchivio) : 0;
    for (int i = 1; i <= arita && f.contains(u'['); ++i) {
        const QString chiave = u'[' + base::Maiuscolo(NomeCampoPos(arc, i)) + u']';
        if (!f.contains(chiave))
            continue;
        QString valore = TestoCampoPosTrim(arc, rec.s, i).trimmed().remove(u'%');
        if (arc->DatiCampi[std::size_t(i)].NUMOK == 1) {
            valore = base::NormalizzaDecimali(valore);
            if (valore.isEmpty())
                valore = u"0"_s;
        }
        sostituisciTutte(f, chiave, valore);
    }

    if (!f.isEmpty()) {
        if (f.startsWith(u'#'))
            f.remove(0, 1);
        f = f.trimmed();
        if (f.startsWith(u"RISPOS"_s)) {
            f = f.mid(6).trimmed();
            soloPositivo = true;
        } else if (f.startsWith(u"COD("_s)) {
            f = CodificaCifre(f);
            numerico = false;
        } else if (f.startsWith(u'[') || f.startsWith(u'=')) {
            // "=" marks a text as the record editor reads it.
            f = f.mid(1).trimmed();
            numerico = false;
        }
    }

    if (numerico) {
        int posizioneErrore = 0;
        int codice = 0;
        const double valore = base::CalcolaEspressione(f, posizioneErrore, codice);
        if (codice == base::CalcoloOk) {
            if (soloPositivo && valore <= 0)
                f = corrente;
            else
                f = base::FormattaNumero(campo->ARRNM, true, valore);
        }
    }
    risultato = f;
}

namespace {

bool entraNelCampo(const RecArchivio* arc, int pos, QString& valore)
{
    const INF_CAMPI& c = arc->DatiCampi[std::size_t(pos)];
    if (valore.size() <= c.LunghCampo)
        return true;
    // A number that is too long loses its thousands separators, as the record editor does.
    if (c.NUMOK == 1) {
        QString compatto = valore;
        compatto.replace(u'.', u' ');
        compatto.remove(u' ');
        if (compatto.size() <= c.LunghCampo) {
            valore = compatto;
            return true;
        }
    }
    // Nobody sees this record: a value cut short would be stored as if it were right.
    base::ScriviErrDebug(u"Valore calcolato oltre la lunghezza del campo "_s + arc->NOME_ARCH7 +
                             u" -> "_s + c.NomeCampo + u": "_s + valore,
                         pos);
    return false;
}

}  // namespace

void RicalcolaCampiCalcolati(const RecArchivio* arc, REC_254& rec)
{
    if (!arc)
        return;
    const int arita = qMin(arc->Arita, MaxCampiArchivio);
    for (int passata = 0; passata < MaxPassateFormule; ++passata) {
        bool cambiato = false;
        for (int j = 1; j <= arita; ++j) {
            const QString& formula = arc->DatiCampi[std::size_t(j)].LFORM;
            if (formula.isEmpty() || !formula.contains(u'['))
                continue;
            if (formula.startsWith(u'#') &&
                !base::StringaVuota(platform::decodeCp1252(TestoCampoPos(arc, rec.s, j))))
                continue;
            const QString corrente = TestoCampoPosTrim(arc, rec.s, j);
            QString nuovo;
            ValutaFormula(arc, j, corrente, formula, nuovo, rec);
            nuovo = NormalizzaValoreCampo(arc, nuovo, j).trimmed();
            if (!entraNelCampo(arc, j, nuovo))
                continue;
            // An empty value and "0" count as the same value.
            if (nuovo != corrente && corrente + nuovo != u"0"_s) {
                ScriviCampoPos(arc, rec, nuovo, j);
                cambiato = true;
            }
        }
        if (!cambiato)
            return;
    }
}

QString CodificaCifre(const QString& testo)
{
    const QString t = testo.trimmed();
    const QString chiave = t.mid(4, 11);
    if (chiave.size() < 11)
        return t;
    QString s = t.mid(16).trimmed();
    for (QChar& c : s) {
        if (c >= u'0' && c <= u'9')
            c = chiave.at(c.unicode() - u'0');
        else if (c == u',')
            c = chiave.at(10);
    }
    return s;
}

}  // namespace archive
