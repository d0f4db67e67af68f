/*
 * Works on print layouts only through their file names. A layout's kind comes from the first
 * letter of its name, and its optional features come from codes such as "-im-" written into the
 * name. NomiFileModelli reads the names from a folder. ElencaModelli filters them by kind and by
 * ticked features, or collects the features present. PercorsoModello and CancellaModello map a
 * name back to its ".Pdp" file. The feature table is built once and shared by every lookup, and a
 * feature's number is its table index + 1.
 */
#include "shell/modelli_documento.h"

#include "base/messaggi.h"
#include "base/nomi_file.h"
#include "base/testo.h"
#include "platform/paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace shell {

const std::array<AttributoModello, NumAttributiModello>& AttributiModello()
{
    // Built on the first call and kept for the run; the row order fixes each feature's number, so
    // inserting a row renumbers every row after it.
    static const std::array<AttributoModello, NumAttributiModello> tabella = {{
        {u"-im-"_s, u"Fattura Immediata"_s},
        {u"-ca-"_s, u"Codice Prodotto"_s},
        {u"-pg-"_s, u"Condizioni di Pagamento"_s},
        {u"-vt-"_s, u"Vettore"_s},
        {u"-sz-"_s, u"Scadenze"_s},
        {u"-sf-"_s, u"Sfondo"_s},
        {u"-um-"_s, u"Unità di Misura"_s},
        {u"-sc-"_s, u"Sconti"_s},
        {u"-ft-"_s, u"Foto Prodotti"_s},
        {u"-cl-"_s, u"Numero Colli"_s},
        {u"-cn-"_s, u"Condizioni di Vendita"_s},
        {u"-ra-"_s, u"Ritenuta d'acconto"_s},
        {u"-ag-"_s, u"Agente"_s},
        {u"-sp-"_s, u"Spese / Trasporto / CONAI"_s},
        {u"-lt-"_s, u"Lotti"_s},
        {u"-pe-"_s, u"Peso"_s},
        {u"-cb-"_s, u"Codice a Barre"_s},
        {u"-lg-"_s, u"Logo Azienda"_s},
        {u"-vs-"_s, u"Vuoto / Resi"_s},
        {u"-lo-"_s, u"Lettura Ottica"_s},
        {u"-py-"_s, u"Split Payment"_s},
        {u"-dp-"_s, u"Doppi (2 in A4)"_s},
        {u"-fr-"_s, u"Firma"_s},
        {u"-sm-"_s, u"Seconda Moneta"_s},
        {u"-el-"_s, u"Doc. Elettronico"_s},
        {u"-ms-"_s, u"Misure / Colonne Aggiuntive"_s},
    }};
    return tabella;
}

bool HaAttributo(const QString& nome, int n)
{
    if (n < 1 || n > NumAttributiModello)
        return false;
    // The appended "-" lets a code end the name: "Fattura-im" becomes "Fattura-im-", which
    // contains "-im-".
    return (nome + u'-').contains(AttributiModello()[n - 1].codice);
}

int IndiceAttributo(const QString& descrizione)
{
    // The loop stops before the last row, so a description that matches nothing and one that
    // matches row 26 both give 26.
    for (int n = 1; n < NumAttributiModello; ++n) {
        if (AttributiModello()[n - 1].descrizione == descrizione)
            return n;
    }
    return NumAttributiModello;
}

TipoModello TipoModelloIniziale(int tipoDocumento, bool altri)
{
    if (altri)
        return TipoModello::Altri;
    switch (tipoDocumento) {
        case 1:
        case 5:
            return TipoModello::Fatture;
        case 2:
        case 6:
            return TipoModello::DdT;
        case 3:
        case 7:
            return TipoModello::Ordini;
        case 4:
            return TipoModello::Preventivi;
        default:
            return TipoModello::Altri;
    }
}

bool ModelloDelTipo(const QString& nome, TipoModello tipo)
{
    // An empty name has a null initial, which none of the letters matches; the Altri case accepts
    // it through isNull.
    const QChar iniziale = nome.isEmpty() ? QChar() : nome.front().toUpper();
    switch (tipo) {
        case TipoModello::Preventivi:
            return iniziale == u'P';
        case TipoModello::DdT:
            return iniziale == u'D';
        case TipoModello::Fatture:
            return iniziale == u'F';
        case TipoModello::Ordini:
            return iniziale == u'O';
        case TipoModello::Altri:
            return !u"DFOP"_s.contains(iniziale) || iniziale.isNull();
        // Tutti leaves the switch and accepts every name.
        case TipoModello::Tutti:
            break;
    }
    return true;
}

QStringList NomiFileModelli(const QString& cartella)
{
    QStringList nomi;
    const QDir dir(cartella);
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files, QDir::NoSort)) {
        if (f.suffix().compare(u"pdp"_s, Qt::CaseInsensitive) != 0)
            continue;
        const QString nome = base::MaiuscolaIniziale(f.completeBaseName());
        // The duplicate check runs on the normalized name, so files whose names normalize alike
        // appear once.
        if (nome.trimmed().isEmpty() || nomi.contains(nome))
            continue;
        nomi.append(nome);
    }
    // Sorted after collecting, since the folder is read with NoSort.
    std::sort(nomi.begin(), nomi.end(), [](const QString& a, const QString& b) {
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
    return nomi;
}

ElencoModelli ElencaModelli(const QStringList& nomi, TipoModello tipo, bool ricostruisci,
                            const std::vector<int>& spuntati, bool non)
{
    ElencoModelli e;
    // Indexed by feature number with slot 0 unused, so trovati[n] lines up with HaAttributo(nome,
    // n).
    std::array<bool, NumAttributiModello + 1> trovati{};
    for (const QString& nome : nomi) {
        if (!ModelloDelTipo(nome, tipo))
            continue;
        if (!ricostruisci) {
            // With nothing ticked all_of is true and every name of the kind passes; with non a
            // name passes only when it lacks each ticked feature.
            const bool passa = std::all_of(spuntati.begin(), spuntati.end(),
                                           [&](int n) { return HaAttributo(nome, n) != non; });
            if (!passa)
                continue;
        } else {
            for (int n = 1; n <= NumAttributiModello; ++n)
                trovati[n] = trovati[n] || HaAttributo(nome, n);
        }
        e.nomi.append(nome);
    }
    if (ricostruisci) {
        for (int n = 1; n <= NumAttributiModello; ++n) {
            if (trovati[n])
                e.attributi.append(AttributiModello()[n - 1].descrizione);
        }
        e.attributi.sort(Qt::CaseInsensitive);
    }
    return e;
}

QString NomeModelloMostrato(const QString& nome)
{
    if (nome.contains(u'-') && nome.contains(u"   "_s))
        return base::PrimaParola(nome);
    return nome;
}

QString PercorsoModello(const QString& cartella, const QString& nome)
{
    const QString percorso = base::UnisciPercorso(cartella, nome + u".Pdp"_s);
    const QString esistente = platform::findExistingPath(percorso);
    // An empty result from findExistingPath falls back to the built name ending in ".Pdp".
    return esistente.isEmpty() ? percorso : esistente;
}

bool CancellaModello(const QString& cartella, const QString& nome)
{
    const QString percorso = PercorsoModello(cartella, nome);
    // An empty name is refused even when a file named only ".Pdp" exists.
    if (nome.isEmpty() || !QFileInfo(percorso).isFile())
        return false;
    // Nothing is removed unless the user confirms; a failed removal is reported and gives false.
    if (!base::DomandaTrPiu(u"Confermi cancellazione modello "_s, u'"' + nome + u'"'))
        return false;
    QFile f(percorso);
    if (!f.remove()) {
        base::ErroreTrPiu(u"Nella cancellazione del file "_s, percorso);
        return false;
    }
    return true;
}

}  // namespace shell
