/*
 * Turns a document type's parameters into a SceltaModulo, and from it derives the layout file name
 * for each document. Automatic rules apply unless "Disabilita" is both shown and ticked: an
 * additional header datum naming the file, deferred or immediate invoices, and withholding. It
 * also parses, formats and checks three cash-book posting rows kept as a "|"-separated text.
 * SceltaModuloDaParametri builds the choice; the other module functions only read it.
 */
#include "docprint/moduli_stampa.h"

#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "cashbook/registrazioni_documento.h"
#include "platform/paths.h"

using namespace Qt::StringLiterals;

namespace docprint {

namespace {

bool differita(const docstore::Rec_TestFatt2v& t)
{
    // A document counts as deferred when TipoDocForn2 is 2 or 10.
    return t.TipoDocForn2 == 2 || t.TipoDocForn2 == 10;
}

bool regoleSaltate(const SceltaModulo& s)
{
    return s.disabilitaVisibile && s.disabilitaSpuntato;
}

QString nomeModulo(const SceltaModulo& s, int modulo)
{
    // Any module number outside 1..5 reads slot 6, so 0 and 7 both give nomi[5].
    const int i = modulo >= 1 && modulo <= 5 ? modulo : 6;
    return s.nomi[std::size_t(i - 1)].trimmed();
}

/// A rule moves a document only to a module that names a layout: an empty slot (a new
/// installation leaves module 6 so) would print the document with no layout at all.
bool haLayout(const SceltaModulo& s, int modulo)
{
    const QString nome = nomeModulo(s, modulo);
    // A lone "-" counts as no layout, just like an empty name.
    return !nome.isEmpty() && nome != u"-"_s;
}

QString pulito(const QString& valore)
{
    QString out;
    for (const QChar c : valore)
        if (c.unicode() >= 32)
            out += c == u'|' ? QChar(u' ') : c;
    return out;
}

}  // namespace

SceltaModulo SceltaModuloDaParametri(const ParametriDocumento& p, int tipo, int selezionato)
{
    SceltaModulo s;
    s.tipo = tipo;
    for (int k = 1; k <= 6; ++k)
        s.nomi[std::size_t(k - 1)] = NomeModuloStampa(p, k);
    const int predefinito = int(p.numero[134]);
    // A valid request wins, then a valid type default, then module 3. For example, selezionato 0
    // with a stored default of 9 gives module 3.
    s.moduloSelezionato = selezionato >= 1 && selezionato <= 6   ? selezionato
                          : predefinito >= 1 && predefinito <= 6 ? predefinito
                                                                 : 3;
    s.regolaDifferite = p.numero[207] != 0;
    // The withholding rule needs both the type's switch and withholding management for the type.
    s.regolaRitenuta = p.numero[227] != 0 && p.doc.GestRitContrDoc;
    s.datoAggModulo = p.doc.DatoAggModulo;
    return s;
}

QString NomeModuloDocumento(const SceltaModulo& s, const docstore::Rec_TestFatt2v& testata,
                            int modulo, bool pdf, bool conEstensione)
{
    QString nome;
    bool trovato = false;
    // A positive module bypasses every rule; rules run only for the automatic choice and only when
    // they are not disabled.
    if (!regoleSaltate(s) && modulo <= 0) {
        if (s.datoAggModulo >= 1 && s.datoAggModulo <= 33) {
            // The additional-datum rule excludes the other two rules. An empty datum leaves
            // trovato false, so the selected module's name is used below.
            nome = testata.RISPOSTE3[std::size_t(s.datoAggModulo - 1)].trimmed();
            trovato = !nome.isEmpty();
        } else {
            modulo = s.moduloSelezionato;
            bool immediata = false;
            // Applies only to type 1 with module 1 or 2 selected. When the target module names no
            // layout, the selected module stays.
            if (s.regolaDifferite && s.tipo == 1 && (modulo == 1 || modulo == 2)) {
                immediata = !differita(testata);
                if (haLayout(s, immediata ? 2 : 1))
                    modulo = immediata ? 2 : 1;
            }
            // An immediate invoice keeps module 2, but a deferred one can still move to 6. For
            // example, with module 1 selected, a deferred invoice with PercRitAcc 20 and module 6
            // named goes to 6.
            if (!immediata && s.regolaRitenuta && testata.PercRitAcc != 0 && haLayout(s, 6))
                modulo = 6;
        }
    }
    if (!trovato) {
        if (modulo <= 0)
            modulo = s.moduloSelezionato;
        nome = nomeModulo(s, modulo);
    }
    // A name read from a header may carry a folder; only its own name is a layout.
    nome = base::NomeBaseFile(nome);
    // "_Pdf" is added only to a non-empty name, so an empty name becomes "Vuoto" with no suffix.
    if (pdf && !nome.isEmpty())
        nome += u"_Pdf"_s;
    if (base::StringaVuota(nome))
        nome = u"Vuoto"_s;
    if (conEstensione)
        nome = base::CambiaEstensione(nome, u"Pdp"_s);
    return nome;
}

bool ModuloAutomatico(const SceltaModulo& s)
{
    if (regoleSaltate(s))
        return false;
    const bool differite =
        s.regolaDifferite && s.tipo == 1 && (s.moduloSelezionato == 1 || s.moduloSelezionato == 2);
    // Counts the withholding rule without checking whether module 6 names a layout, so true means
    // only that a change is possible.
    return differite || s.regolaRitenuta || (s.datoAggModulo >= 1 && s.datoAggModulo <= 33);
}

QString NomeModuloAnteprima(const SceltaModulo& s, const docstore::Rec_TestFatt2v& testata,
                            int modulo, bool versionePdf, const QString& cartellaParametri)
{
    if (versionePdf) {
        const QString pdf = NomeModuloDocumento(s, testata, modulo, true, true);
        // The file is checked without regard to case, and the "_Pdf" file is used only when it
        // exists.
        if (platform::existsNoCase(base::UnisciPercorso(cartellaParametri, pdf)))
            return pdf;
    }
    return NomeModuloDocumento(s, testata, modulo, false, true);
}

RegistrazioniPN ImpostaRegistrazioniPN(const QString& testo)
{
    // Each row takes three fields in turn from the reordered list: flag, account, then code in
    // upper case.
    QString t = cashbook::ParametriRegDocVuoti(testo) ? cashbook::ParametriRegDocDefault() : testo;
    QString lista = cashbook::RiordinaParametriRegDoc(t, false);
    RegistrazioniPN righe;
    for (RigaRegistrazionePN& r : righe) {
        r.attiva = base::SNBool(base::EstraiCampoBarraPulito(lista));
        r.conto = base::EstraiCampoBarraPulito(lista);
        r.codice = base::Maiuscolo(base::EstraiCampoBarraPulito(lista));
    }
    return righe;
}

QString TestoRegistrazioniPN(const RegistrazioniPN& righe)
{
    QString out;
    for (const RigaRegistrazionePN& r : righe)
        out += base::BoolSN(r.attiva) + u'|' + pulito(r.conto) + u'|' + pulito(r.codice) + u'|';
    return out;
}

RegistrazioniPN LeggiRegistrazioniPN(const QString& testo, const QString& condiviso)
{
    // A header text such as "|||" has nothing besides separators, so the shared setting is used
    // instead.
    if (testo.contains(u'|') && !QString(testo).remove(u'|').isEmpty())
        return ImpostaRegistrazioniPN(testo);
    return ImpostaRegistrazioniPN(condiviso);
}

bool RegistrazioniComplete(const RegistrazioniPN& righe)
{
    // When every row is inactive, the result stays false.
    bool una = false;
    for (const RigaRegistrazionePN& r : righe) {
        if (!r.attiva)
            continue;
        una = true;
        if (base::StringaVuota(r.conto) || base::StringaVuota(r.codice))
            return false;
    }
    return una;
}

bool ControllaContiPN(bool primaNotaSpuntata, const RegistrazioniPN& righe)
{
    // Passes without asking when posting is not ticked or the rows are complete; otherwise the
    // user's answer decides.
    if (!primaNotaSpuntata || RegistrazioniComplete(righe))
        return true;
    return base::Domanda(u"Conti Prima Nota non definiti. Continuo"_s);
}

}  // namespace docprint
