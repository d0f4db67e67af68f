/*
 * Sorts an archive's element list in place by one or two fields. It swaps the contents of the list
 * nodes (CodiceInt, NUM_REC, STR_ELEM) and leaves the links as they are. ChiaveOrdinamentoElemento
 * builds each element's key once, and keys are compared as unsigned bytes. Exchange passes with a
 * shrinking limit order the list, and since only strictly smaller keys move, equal keys keep their
 * order. When any exchange happened, the record file is rewritten with SalvaArchivio and loaded
 * again with CaricaArchivioInMemoria. OrdinaArchivioAvvio runs the sort at start-up from the
 * archive's own options.
 */
#include "archive/ordinamento.h"

#include "archive/campi.h"
#include "archive/caricamento.h"
#include "archive/elementi.h"
#include "base/impostazioni.h"
#include "base/log_io.h"
#include "base/nomi_file.h"
#include "base/numeri.h"
#include "base/testo.h"
#include "platform/cp1252.h"

#include <algorithm>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace archive {

namespace {

// The cut is applied after both parts are joined, so a long first field can push part or all of
// the second field out of the key.
constexpr qsizetype kLunghezzaChiave = 254;

bool numerico(const RecArchivio& arc, int pos)
{
    // Only NUMOK 1 takes the zero-filled path; any other value, including the 2 that the search
    // code treats as a date, sorts by the field's raw text.
    return arc.DatiCampi[std::size_t(pos)].NUMOK == 1;
}

QByteArray parteChiave(const RecArchivio& arc, const ELEM* e, int pos)
{
    if (!numerico(arc, pos))
        return TestoCampoPos(&arc, e->STR_ELEM.s, pos);
    // A numeric value is trimmed and then zero-filled on the left to the field's length, so in a
    // length-4 field "7" and "12" become "0007" and "0012", and byte order then matches numeric
    // order.
    const QString valore = TestoCampoPosTrim(&arc, e->STR_ELEM.s, pos);
    return platform::encodeCp1252(
        base::ZeriASinistra(valore, arc.DatiCampi[std::size_t(pos)].LunghCampo));
}

/// Byte by byte as unsigned values; a prefix comes first.
bool minore(const QByteArray& a, const QByteArray& b)
{
    // Comparing as unsigned bytes puts Windows-1252 letters above 127 (accented ones) after the
    // ASCII range, whatever the signedness of char.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
    });
}

}  // namespace

QByteArray ChiaveOrdinamentoElemento(const RecArchivio& arc, const ELEM* e, int posizione1,
                                     int posizione2)
{
    QByteArray chiave = parteChiave(arc, e, posizione1);
    // Equal positions mean a single field, so the key is not that field twice.
    if (posizione2 != posizione1)
        chiave += parteChiave(arc, e, posizione2);
    chiave.truncate(kLunghezzaChiave);
    // The capitals sort form is used only when both fields are text; a key that mixes a numeric
    // and a text part keeps its raw bytes.
    if (!numerico(arc, posizione1) && !numerico(arc, posizione2))
        chiave = platform::encodeCp1252(base::ChiaveOrdinamento(platform::decodeCp1252(chiave)));
    return chiave;
}

void OrdinaArchivio(RecArchivio& arc, int posizione1, int posizione2, bool conBarra, bool crescente)
{
    // conBarra has no effect here.
    Q_UNUSED(conBarra);
    // Another station's sort would rewrite the file under the principal one.
    if (base::impostazioni().MultiutenteOk && base::impostazioni().NumPostazione != 1)
        return;
    // Both positions must be valid, even when they are equal.
    if (!PosizioneValida(posizione1, arc.Arita) || !PosizioneValida(posizione2, arc.Arita))
        return;
    std::vector<ELEM*> elementi;
    std::int64_t passi = 0;
    // The MaxPassiLista bound ends the walk even on a list that does not terminate.
    for (ELEM* e = arc.PE; e && passi < MaxPassiLista; e = e->Psucc, ++passi)
        elementi.push_back(e);
    if (elementi.size() < 2)
        return;
    const QString nome = base::TogliEstensione(arc.NOME_ARCH7);
    const ServiziCaricamento& servizi = serviziCaricamento();
    // The waiting window opens only when both callbacks exist, so an opened window can always be
    // closed at the end.
    const bool finestra = servizi.ApriAttesaTrPiu && servizi.ChiudiAttesa;
    if (finestra)
        servizi.ApriAttesaTrPiu(u"Ordino Archivio "_s, NomeArchivioEsteso(&arc));

    // One key per element, swapped together with the contents, so chiavi[i] keeps matching the
    // record now held by elementi[i].
    std::vector<QByteArray> chiavi;
    chiavi.reserve(elementi.size());
    for (const ELEM* e : elementi)
        chiavi.push_back(ChiaveOrdinamentoElemento(arc, e, posizione1, posizione2));

    // Exchange passes from the last element toward the first, each ending where the
    // previous one made its last exchange.
    bool scambiati = false;
    // Each pass runs from the end down to limite + 1. Example: keys B, A, C. In the first pass,
    // i=2 (C before A) makes no exchange and i=1 swaps A and B, leaving ultimo=1. The next pass
    // checks only i=2, makes no exchange and ends the loop.
    std::size_t limite = 0;
    for (;;) {
        std::size_t ultimo = 0;
        for (std::size_t i = elementi.size() - 1; i > limite; --i) {
            const bool scambia =
                crescente ? minore(chiavi[i], chiavi[i - 1]) : minore(chiavi[i - 1], chiavi[i]);
            if (!scambia)
                continue;
            ELEM* a = elementi[i - 1];
            ELEM* b = elementi[i];
            // Only these three members travel with the record; any other ELEM member (its search
            // flags, for example) stays with its node, and the list links are untouched.
            std::swap(a->CodiceInt, b->CodiceInt);
            std::swap(a->NUM_REC, b->NUM_REC);
            std::swap(a->STR_ELEM, b->STR_ELEM);
            std::swap(chiavi[i - 1], chiavi[i]);
            ultimo = i;
        }
        if (ultimo == 0)
            break;
        scambiati = true;
        limite = ultimo;
    }
    // The file is rewritten only when the order actually changed.
    if (scambiati) {
        base::AccodaLogModulo(1, u"Ordinato l'archivio "_s + arc.NOME_ARCH7, 40);
        (void)SalvaArchivio(arc);
        // Also after a failed rewrite: the list then follows the file again.
        (void)CaricaArchivioInMemoria(arc, nome, false, true);
    }
    if (finestra)
        servizi.ChiudiAttesa();
}

void OrdinaArchivioAvvio(RecArchivio& arc)
{
    if (arc.DAT.TP_ORDINA_AUTO != 1)
        return;
    OrdinaArchivio(arc, arc.DAT.N1CAMPO_ORDINA, arc.DAT.N2CAMPO_ORDINA, false,
                   arc.DAT.ORDINA_CRESCENTE_OK);
    // The flag is cleared whatever OrdinaArchivio did, including when it returned without sorting.
    arc.DAT.ArchModifOk = false;
}

}  // namespace archive
